#pragma once
// Archive records as CSV (RFC 4180: comma-separated, CRLF line ends, fields with a comma, a quote or a line
// break in double quotes, quotes doubled), UTF-8, decimal point. Columns: date (YYYY-MM-DD), time
// (HH:MM:SS), link (0 or 1), alarms (the numbers of the active alarms, separated by blanks), then the 46
// measurements headed "name, unit", each value divided by its divisor; a temperature that stands for a
// shorted or broken sensor is written as that state's text. The spreadsheet dialect, for a spreadsheet set up
// for Russian, differs in the separator ';' and the decimal comma only; its file begins with a byte-order
// mark.

#include "archive/ArchiveFormat.h"

#include <QString>
#include <QStringList>

class ArchiveCsv {
public:
    struct Dialect {
        QChar separator;
        QChar decimal;
    };
    static constexpr Dialect kPlain{u',', u'.'};
    static constexpr Dialect kSpreadsheet{u';', u','};
    static constexpr QChar kByteOrderMark{0xFEFF};

    static QString headerRow(const Dialect& dialect = kPlain);
    static QString row(const ArchiveDay& day, const _tagSTRUCT_DATA& record, const Dialect& dialect = kPlain);
    // Fields joined into one line, each written as RFC 4180 does.
    static QString line(const QStringList& texts, const Dialect& dialect = kPlain);

    // YYYY-MM-DD and HH:MM:SS, as the rows write them.
    static QString date(const ArchiveDay& day);
    static QString timeOfDay(int hour, int minute, int second);

    // One field as RFC 4180 writes it.
    static QString field(const QString& text, const Dialect& dialect = kPlain);
    // Measurement j's raw value as shown: divided by the row's divisor, or a sensor state's text.
    static QString value(int index, std::int32_t raw, QChar decimal = u'.');
    // raw / divisor with as many decimals as the divisor has zeros (1, 10, 100); 0 means no division.
    static QString scaled(std::int32_t raw, std::int32_t divisor, QChar decimal = u'.');
};
