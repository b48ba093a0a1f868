#include "TemporaryArchive.h"

#include "ArchiveFileName.h"
#include "LogCategories.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeWhole(int fd, const QByteArray& bytes) {
    ssize_t written;
    do
        written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    while (written < 0 && errno == EINTR);
    return written == bytes.size();
}

} // namespace

TemporaryArchive::TemporaryArchive(QString folder)
    : folder_(std::move(folder)), path_(folder_ + '/' + ArchiveFileName::temporary()) {}

TemporaryArchive::~TemporaryArchive() {
    close();
}

TemporaryArchive::Opening TemporaryArchive::open() {
    close();
    const QByteArray path = QFile::encodeName(path_);
    bool existed = false;
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0 && errno == EEXIST) {
        existed = true;
        fd_ = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    }
    if (fd_ < 0) {
        qCDebug(lcArchive) << "cannot open" << path_ << std::strerror(errno);
        return Opening::failed;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        qCDebug(lcArchive) << "held by another program:" << path_;
        close();
        return Opening::failed;
    }
    return existed ? Opening::leftover : Opening::fresh;
}

bool TemporaryArchive::writeHeader(const ArchiveDay& day) {
    if (::lseek(fd_, 0, SEEK_SET) == 0 && writeWhole(fd_, ArchiveFormat::header(day)))
        return true;
    discard();
    return false;
}

bool TemporaryArchive::append(const _tagSTRUCT_DATA& data) {
    return ::lseek(fd_, 0, SEEK_END) >= 0 && writeWhole(fd_, ArchiveFormat::record(data));
}

bool TemporaryArchive::finish() {
    QByteArray header(ArchiveFormat::kHeaderSize, '\0');
    const ssize_t got = ::pread(fd_, header.data(), size_t(header.size()), 0);
    header.truncate(got < 0 ? 0 : int(got));
    if (ArchiveFormat::judgeHeader(header) != ArchiveFormat::HeaderVerdict::sound) {
        qCDebug(lcArchive) << "temporary file without a valid header, deleted";
        discard();
        return false;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !dropTornRecord(status.st_size))
        return false;
    const std::optional<QString> name = ArchiveFileName::firstFree(folder_, ArchiveFormat::day(header));
    if (!name ||
        ::rename(QFile::encodeName(path_).constData(), QFile::encodeName(folder_ + '/' + *name)) != 0)
        return false;
    finishedName_ = *name;
    close();
    return true;
}

bool TemporaryArchive::dropTornRecord(qint64 size) {
    const qint64 whole = (size - ArchiveFormat::kHeaderSize) / ArchiveFormat::kRecordSize;
    const qint64 end = ArchiveFormat::kHeaderSize + whole * ArchiveFormat::kRecordSize;
    return end == size || ::ftruncate(fd_, end) == 0;
}

void TemporaryArchive::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void TemporaryArchive::discard() {
    ::unlink(QFile::encodeName(path_).constData());
    close();
}
