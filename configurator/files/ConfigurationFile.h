#pragma once
// A configuration file (.tcf): section "info" with "name" (the device's full name), "version" (the
// firmware version) and "date" (of saving), section "data" with "param" (the value block), in code page
// 1251 with CR LF line ends. Saving over a file replaces these four values where they stand and keeps
// every other line. Reading never trusts the file: anything unreadable reads as absent.

#include "table/ValueArray.h"

#include <QDate>
#include <QString>

#include <optional>

class ConfigurationFile {
public:
    // Files larger than this are not read: no configuration file comes near it.
    static constexpr qint64 kMaxBytes = 1 << 20;
    // "name" and "version" are read as at most this many characters.
    static constexpr qsizetype kMaxValueCharacters = 255;

    struct Identity {
        QString name;    // empty when absent
        int version = 0; // the text as a decimal number: blanks and a sign first, up to the first non-digit
    };

    // "%s_(%d%m%y)": VKP417_(141226) for VKP417 on 14 December 2026.
    static QString proposedName(const QString& shortName, QDate date);
    // "%d.%m.%Y".
    static QString dateText(QDate date);

    // Writes the four values into `path` (a new file, or over an existing one); false when the file could
    // not be read or written.
    static bool save(const QString& path, const QString& name, int version, QDate date, const ValueArray& values);

    // Whether `path` is a regular file (or a link to one): only such files are read.
    static bool isRegularFile(const QString& path);
    static Identity readIdentity(const QString& path);
    // The value block of `rows` rows; none when it is absent, damaged or of another size.
    static std::optional<ValueArray> readValues(const QString& path, std::size_t rows);

    // "version" as the file holds it, converted as a decimal number.
    static int versionNumber(const QByteArray& text);
};
