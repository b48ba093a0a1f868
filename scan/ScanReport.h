#pragma once

#include "FoundRelay.h"

#include <QString>

// How vkp-scan writes a found device: one line for people, or one CSV row (RFC 4180, UTF-8).
class ScanReport {
public:
    static QString line(const FoundRelay& relay);
    static QString csvRow(const FoundRelay& relay);

private:
    static QString modelText(const FoundRelay& relay);
    static QString csvField(const QString& text);
};
