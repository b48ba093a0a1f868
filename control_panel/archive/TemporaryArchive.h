#pragma once
// The temporary file "~$V.db" that a recording writes into, held open with an exclusive flock so that no
// second panel records into it, and its finishing into a dated archive file. The file is the user's alone
// (0600, less what the umask takes), and so is the dated file it becomes.
//
// Every record goes to the file in one write(2) before the next one is taken: nothing is buffered in the
// program, so a killed panel leaves whole records behind (at most the last one torn), and the next recording
// finishes that leftover file first. Each record is written at the end of the last whole one: a record that
// went in only in part (a full disk) is cut off again, or overwritten by the next one should the cut fail,
// so the file never holds a record out of step.

#include "archive/ArchiveFormat.h"

#include <QString>

class TemporaryArchive {
public:
    enum class Opening {
        failed,   // cannot be created or opened, or another panel holds it
        leftover, // it existed already: left from an earlier run, to be finished first
        fresh,    // newly created and empty
    };

    explicit TemporaryArchive(QString folder);
    ~TemporaryArchive();
    TemporaryArchive(const TemporaryArchive&) = delete;
    TemporaryArchive& operator=(const TemporaryArchive&) = delete;

    Opening open();
    bool isOpen() const { return fd_ >= 0; }

    // Writes the header of a fresh file. On failure the file is closed and deleted.
    bool writeHeader(const ArchiveDay& day);
    // Appends one record after the last whole one; false when it did not go whole, the file then ending at
    // its last whole record again.
    bool append(const _tagSTRUCT_DATA& data);
    // The file holds the most records a file may have; the recording goes on in a further file.
    bool full() const;
    // The system's text for the last failed write.
    const QString& errorText() const { return errorText_; }

    // Renames the open file to the first free dated name of the day in its header, without a torn last
    // record, and closes it. A file whose header is not a whole header of this version is deleted instead
    // and the result is false; false too when no name is free or the rename fails (the file stays).
    bool finish();
    // The name finish() gave the file.
    const QString& finishedName() const { return finishedName_; }

private:
    bool writeAt(qint64 offset, const QByteArray& bytes);
    bool dropTornRecord(qint64 size);
    void close();
    void discard();

    QString folder_;
    QString path_;
    QString finishedName_;
    QString errorText_;
    int fd_ = -1;
    qint64 end_ = 0; // the end of the last whole record (or of the header)
};
