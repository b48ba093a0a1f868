#pragma once
// Archive records as CSV (RFC 4180: comma-separated, CRLF line ends, fields with a comma, a quote or a line
// break in double quotes, quotes doubled), UTF-8, decimal point. Columns: date (YYYY-MM-DD), time
// (HH:MM:SS), link (0 or 1), alarms (the numbers of the active alarms, separated by blanks), then the 46
// measurements headed "name, unit", each value divided by its divisor; a temperature that stands for a
// shorted or broken sensor is written as that state's text.

#include "archive/ArchiveFormat.h"

#include <QString>

class ArchiveCsv {
public:
    static QString headerRow();
    static QString row(const ArchiveDay& day, const _tagSTRUCT_DATA& record);

    // One field as RFC 4180 writes it.
    static QString field(const QString& text);
    // Measurement j's raw value as shown: divided by the row's divisor, or a sensor state's text.
    static QString value(int index, std::int32_t raw);
    // raw / divisor with as many decimals as the divisor has zeros (1, 10, 100); 0 means no division.
    static QString scaled(std::int32_t raw, std::int32_t divisor);
};
