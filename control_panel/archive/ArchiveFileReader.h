#pragma once
// An archive file opened for reading the way every reader of the archive opens one: the open never waits (a
// FIFO or a device named "*.db" is refused at once, not read), only regular files are read, and none larger
// than the largest file a recording can make. Contents are read at given offsets, records a block at a time,
// so no reader ever holds more than one block of a file beside what it keeps. A path is opened by its bytes
// (FileNameBytes).

#include "archive/ArchiveFormat.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <vector>

class ArchiveFileReader {
public:
    enum class Opening { opened, missing, cannotOpen, notRegular, tooLarge };
    static constexpr qint64 kBlockRecords = 512;

    explicit ArchiveFileReader(const QString& path);
    ~ArchiveFileReader();
    ArchiveFileReader(const ArchiveFileReader&) = delete;
    ArchiveFileReader& operator=(const ArchiveFileReader&) = delete;

    Opening opening() const { return opening_; }
    // The system's text for cannotOpen.
    const QString& errorText() const { return errorText_; }
    qint64 size() const { return size_; }
    qint64 wholeRecords() const { return ArchiveFormat::wholeRecords(size_); }

    // Up to count bytes from offset; fewer at the end of the file, none after an error.
    QByteArray read(qint64 offset, qint64 count) const;
    // Hands every whole record's bytes to visit(bytes, index) in file order; false when a block could not be
    // read whole (the file shrank or a read failed).
    template <typename Visit> bool forEachRecord(Visit visit) const;

private:
    bool readBlock(qint64 first, qint64 count, char* out) const;

    int fd_ = -1;
    Opening opening_ = Opening::missing;
    QString errorText_;
    qint64 size_ = 0;
};

template <typename Visit> bool ArchiveFileReader::forEachRecord(Visit visit) const {
    const qint64 count = wholeRecords();
    std::vector<char> block(size_t(std::min(count, kBlockRecords) * ArchiveFormat::kRecordSize));
    for (qint64 first = 0; first < count; first += kBlockRecords) {
        const qint64 inBlock = std::min(kBlockRecords, count - first);
        if (!readBlock(first, inBlock, block.data()))
            return false;
        for (qint64 i = 0; i < inBlock; ++i)
            visit(block.data() + i * ArchiveFormat::kRecordSize, first + i);
    }
    return true;
}
