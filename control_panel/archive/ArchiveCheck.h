#pragma once
// The soundness of one archive file as vkp-archive check judges it: a whole header of this version with a
// real date and the record length 196, whole records only, and records whose first byte is zero, whose link
// state is 0 or 1 and whose time lies within the day. Only regular files no larger than the largest file a
// recording makes are read, a block of records at a time. The one judgement of check, of list (which reads
// no more than the header, the size and the first and last records) and of dump.

#include "archive/ArchiveFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class ArchiveCheck {
public:
    static constexpr int kReportedRecords = 10;

    // What a reader of a file receives while it is judged: the day once the header is sound, then every
    // sound record in file order.
    struct SoundParts {
        std::function<void(const ArchiveDay&)> header;
        std::function<void(const _tagSTRUCT_DATA&)> record;
    };

    // The problems found, one text each, in file order; empty for a sound file.
    static QStringList problems(const QString& path, const SoundParts& sound = {});

    // The problems of a file's start (at most 48 bytes of it are judged); empty for a sound header.
    static QStringList headerProblems(const QByteArray& start);
    // The problem of one record (196 bytes); empty for a sound one.
    static QString recordProblem(const char* bytes);
};
