#pragma once
// The soundness of one archive file as vkp-archive check judges it: a whole header of this version with a
// real date and the record length 196, whole records only, and records whose first byte is zero, whose link
// state is 0 or 1 and whose time lies within the day. Only regular files no larger than the largest file a
// recording makes are read, a block of records at a time.

#include <QByteArray>
#include <QString>
#include <QStringList>

class ArchiveCheck {
public:
    static constexpr int kReportedRecords = 10;

    // The problems found, one text each; empty for a sound file.
    static QStringList problems(const QString& path);

    // The problems of a file's start (at most 48 bytes of it are judged); empty for a sound header.
    static QStringList headerProblems(const QByteArray& start);
    // The problem of one record (196 bytes); empty for a sound one.
    static QString recordProblem(const char* bytes);
};
