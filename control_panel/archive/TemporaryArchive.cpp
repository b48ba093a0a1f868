/*
 * Holds the temporary archive file through one locked descriptor and renames it once it is whole.
 * A fresh file takes writeHeader() and then append() at end_; a leftover can go straight to
 * finish(), which relies on the header and size found on disk and not on end_. close() resets fd_
 * and end_ together, so each open() starts from nothing.
 */
#include "archive/TemporaryArchive.h"

#include "archive/ArchiveFileName.h"
#include "LogCategories.h"
#include "platform/PrivateFiles.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TemporaryArchive::TemporaryArchive(QString folder)
    : folder_(std::move(folder)), path_(folder_ + '/' + ArchiveFileName::temporary()) {}

TemporaryArchive::~TemporaryArchive() {
    close();
}

TemporaryArchive::Opening TemporaryArchive::open() {
    close();
    const QByteArray path = QFile::encodeName(path_);
    // O_EXCL makes the creation itself the test for a leftover, with no gap between checking and
    // creating.
    bool existed = false;
    // For the user alone, less what the umask takes; the finished file keeps the mode.
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno == EEXIST) {
        existed = true;
        fd_ = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    }
    if (fd_ < 0) {
        qCDebug(lcArchive) << "cannot open" << path_ << std::strerror(errno);
        return Opening::failed;
    }
    // LOCK_NB makes a second program fail at once instead of waiting. The lock lasts until the
    // descriptor is closed.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        qCDebug(lcArchive) << "held by another program:" << path_;
        close();
        return Opening::failed;
    }
    // A leftover of an older panel (0644) loses the others' bits; one that cannot is finished all the same.
    if (existed && !PrivateFiles::keepToOwner(fd_))
        qCWarning(lcArchive) << "cannot keep" << path_ << "to its owner:" << std::strerror(errno);
    return existed ? Opening::leftover : Opening::fresh;
}

bool TemporaryArchive::writeHeader(const ArchiveDay& day) {
    if (writeAt(0, ArchiveFormat::header(day))) {
        end_ = ArchiveFormat::kHeaderSize;
        return true;
    }
    // Left in place, a file without a whole header would be taken for a leftover by the next
    // open() and then rejected by finish().
    discard();
    return false;
}

bool TemporaryArchive::append(const _tagSTRUCT_DATA& data) {
    if (writeAt(end_, ArchiveFormat::record(data))) {
        // Moves only after a whole record is in, so end_ always marks the end of the last complete
        // one.
        end_ += ArchiveFormat::kRecordSize;
        return true;
    }
    // Cuts back to the last whole record. Should this fail too, the next append() writes over the
    // torn bytes at the same offset, and finish() drops an incomplete tail.
    if (::ftruncate(fd_, end_) != 0)
        qCDebug(lcArchive) << "cannot cut a torn record off:" << std::strerror(errno);
    return false;
}

bool TemporaryArchive::full() const {
    return end_ >= ArchiveFormat::kMaxFileSize;
}

// pwrite until every byte is in; a short write is followed by another for the rest, which names the error.
bool TemporaryArchive::writeAt(qint64 offset, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::pwrite(fd_, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A pwrite that takes no bytes sets no errno, so EIO is reported for it.
            errorText_ = QString::fromLocal8Bit(std::strerror(written < 0 ? errno : EIO));
            return false;
        }
        done += written;
    }
    return true;
}

bool TemporaryArchive::finish() {
    QByteArray header(ArchiveFormat::kHeaderSize, '\0');
    const ssize_t got = ::pread(fd_, header.data(), size_t(header.size()), 0);
    // Cut to the bytes really read, so that the zero fill of a short file is not judged as its
    // content.
    header.truncate(got < 0 ? 0 : int(got));
    if (ArchiveFormat::judgeHeader(header) != ArchiveFormat::HeaderVerdict::sound) {
        qCDebug(lcArchive) << "temporary file without a valid header, deleted";
        discard();
        return false;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !dropTornRecord(status.st_size))
        return false;
    // The day comes from the file's own header, so a leftover is named for the day it was
    // recorded. If naming or renaming fails, the file keeps its temporary name and the descriptor
    // stays open until close().
    const std::optional<QString> name = ArchiveFileName::firstFree(folder_, ArchiveFormat::day(header));
    if (!name ||
        ::rename(QFile::encodeName(path_).constData(), QFile::encodeName(folder_ + '/' + *name)) != 0)
        return false;
    finishedName_ = *name;
    close();
    return true;
}

bool TemporaryArchive::dropTornRecord(qint64 size) {
    // Integer division drops the incomplete record: if records were 10 bytes, 37 bytes after the
    // header would give 3 whole ones and a cut of 7 bytes.
    const qint64 whole = (size - ArchiveFormat::kHeaderSize) / ArchiveFormat::kRecordSize;
    const qint64 end = ArchiveFormat::kHeaderSize + whole * ArchiveFormat::kRecordSize;
    return end == size || ::ftruncate(fd_, end) == 0;
}

void TemporaryArchive::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    end_ = 0;
}

// Unlinks while the descriptor still holds the lock, and only then closes it.
void TemporaryArchive::discard() {
    ::unlink(QFile::encodeName(path_).constData());
    close();
}
