#pragma once
// The soundness of one archive file as vkp-archive check judges it: a whole header of this version with a
// real date and the record length 196, whole records only, and records whose first byte is zero, whose link
// state is 0 or 1 and whose time lies within the day.

#include <QString>
#include <QStringList>

class ArchiveCheck {
public:
    static constexpr int kReportedRecords = 10;

    // The problems found, one text each; empty for a sound file.
    static QStringList problems(const QString& path);
};
