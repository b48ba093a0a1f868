#pragma once
// The settings sheet written out: a path ending in ".pdf" (any letter case) as an A4 PDF document of the
// page, any other as the HTML page itself in UTF-8.

#include <QString>

class SheetFile {
public:
    // False when the file could not be written.
    static bool write(const QString& path, const QString& html);
};
