#pragma once
// Reading the archive folder: the list of finished files with their checks, loading one file into records,
// deleting a file. The temporary file of a recording in progress is not among the finished files; recording()
// tells it apart.

#include "archive/ArchiveFormat.h"

#include <QString>
#include <optional>
#include <vector>

struct ArchiveListing {
    QString fileName;
    ArchiveFormat::HeaderVerdict verdict = ArchiveFormat::HeaderVerdict::damaged;
    ArchiveDay day;                       // from the header, when sound
    int hour = 0, minute = 0, second = 0; // of the first record; zero without one
    qint64 records = 0;                   // whole records
};

struct ArchiveLoad {
    enum class Verdict { sound, cannotOpen, damaged };
    Verdict verdict = Verdict::cannotOpen;
    ArchiveDay day; // from the header, when sound
    std::vector<_tagSTRUCT_DATA> records;
};

class ArchiveFolder {
public:
    // Every file of folder whose name ends in ".db" in any case, in the order of the names, except the
    // temporary file, files that cannot be opened and anything but regular files. The folder is read by its
    // bytes, so a name that is no UTF-8 is listed too (decoded, FileNameBytes). A file check would refuse for its header, its size (whole records, at most
    // ArchiveFormat::kMaxFileSize) or its first or last record is damaged; no more of a file is read.
    static std::vector<ArchiveListing> list(const QString& folder);

    // The temporary file of a recording in progress in folder, when it is a regular file with a sound header
    // of this version: its day, the time of its first record and its whole records so far. Its end may hold
    // a record the writer is still writing, so no more than the header and the first record is judged.
    static std::optional<ArchiveListing> recording(const QString& folder);

    // A sound file of this version loads its whole records; a trailing partial record is ignored. Anything
    // but a regular file cannot be opened; a file larger than ArchiveFormat::kMaxFileSize is damaged.
    static ArchiveLoad load(const QString& path);

    // Deletes a finished archive file of the folder by the bytes of its name; false for any other name.
    static bool remove(const QString& folder, const QString& fileName);
    // A name of a finished file in the folder itself: ends in ".db", holds no '/', is not the temporary file.
    static bool isArchiveName(const QString& fileName);
};
