#pragma once
// Names in the archive folder: the temporary file "~$V.db" of the recording in progress, and the finished
// files "DDMMYYYY.db", then "DDMMYYYYp1.db", "DDMMYYYYp2.db" ... for further recordings of the same day.

#include "archive/ArchiveFormat.h"

#include <QString>
#include <optional>

class ArchiveFileName {
public:
    static constexpr int kLastPart = 65534;

    static QString temporary();
    // Part 0 is the day's first file, without a part number.
    static QString dated(const ArchiveDay& day, int part);
    // The first dated name for the day that is not yet taken in folder; none when every part is taken.
    static std::optional<QString> firstFree(const QString& folder, const ArchiveDay& day);
};
