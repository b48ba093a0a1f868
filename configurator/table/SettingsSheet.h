#pragma once
// The printable settings sheet of one relay or file: an HTML page in Russian with a head (model, firmware,
// where the values come from, the relay's address, the date) and every row of the table with its name,
// value, unit, limits and default, marked where the value differs from the default. Every text from a
// device library or a file name is HTML-escaped. A value that is not known is shown as a dash.

#include "DeviceLibraryContents.h"
#include "table/SettingsComparison.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class SettingsSheet {
public:
    struct Head {
        QString model;               // the device's full name
        int firmware = 0;
        QString source;              // the file name, or the port the relay was read on
        std::optional<int> address;  // the relay's slave address; none for a file
        QDateTime date;              // of the read or of the file
    };

    // The mark of a row whose value is not its default.
    static const QString kChangedMark;

    static QString html(const Head& head, const std::vector<ParameterRow>& rows,
                        const SettingsComparison::Values& values);
};
