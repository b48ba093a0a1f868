/*
 * Opens an archive file, settles in the constructor whether it may be read, and then reads through
 * the open descriptor at explicit offsets. The size is taken once at opening and bounds the later
 * reads, so records appended afterwards are not seen.
 */
#include "archive/ArchiveFileReader.h"

#include "archive/FileNameBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// pread until count bytes are in or the file ends; the bytes read, or -1 on an error.
qint64 readFully(int fd, qint64 offset, char* out, qint64 count) {
    qint64 done = 0;
    while (done < count) {
        // pread may return fewer bytes than asked for, so each turn asks for the rest at the
        // advanced offset.
        const ssize_t got = ::pread(fd, out + done, size_t(count - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

} // namespace

ArchiveFileReader::ArchiveFileReader(const QString& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes.
    fd_ = ::open(FileNameBytes::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        opening_ = errno == ENOENT ? Opening::missing : Opening::cannotOpen;
        errorText_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    struct stat status {};
    // Asks the open descriptor, not the path, so the type and size belong to the very file that
    // will be read even if the name is replaced meanwhile.
    if (::fstat(fd_, &status) != 0) {
        opening_ = Opening::cannotOpen;
        errorText_ = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!S_ISREG(status.st_mode)) {
        opening_ = Opening::notRegular;
    } else {
        size_ = status.st_size;
        opening_ = size_ > ArchiveFormat::kMaxFileSize ? Opening::tooLarge : Opening::opened;
    }
}

ArchiveFileReader::~ArchiveFileReader() {
    if (fd_ >= 0)
        ::close(fd_);
}

QByteArray ArchiveFileReader::read(qint64 offset, qint64 count) const {
    if (opening_ != Opening::opened || offset >= size_)
        return {};
    QByteArray bytes(int(std::min(count, size_ - offset)), Qt::Uninitialized);
    const qint64 got = readFully(fd_, offset, bytes.data(), bytes.size());
    // The buffer starts uninitialized, so it is cut to the bytes that were really read.
    bytes.truncate(got < 0 ? 0 : int(got));
    return bytes;
}

bool ArchiveFileReader::readBlock(qint64 first, qint64 count, char* out) const {
    const qint64 bytes = count * ArchiveFormat::kRecordSize;
    // Unlike read, this takes a short read as failure, so forEachRecord visits no record from a
    // block that is incomplete.
    return opening_ == Opening::opened &&
           readFully(fd_, ArchiveFormat::kHeaderSize + first * ArchiveFormat::kRecordSize, out, bytes) ==
               bytes;
}
