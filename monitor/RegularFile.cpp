/*
 * Decides whether a path is a regular file within a size limit and, if asked, loads its contents.
 * Both public calls go through open(), which judges the path, opens it, judges the descriptor and
 * then reads. The outcome comes back in one Result, either as bytes and mode or as an error text.
 */
#include "RegularFile.h"

#include "MonitorStrings.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Empty for a regular file, else what it is instead.
QString refusedKind(const struct stat& info) {
    if (S_ISREG(info.st_mode))
        return {};
    if (S_ISFIFO(info.st_mode))
        return MonitorText::kindFifo;
    if (S_ISDIR(info.st_mode))
        return MonitorText::kindFolder;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return MonitorText::kindDevice;
    return MonitorText::kindSocket;
}

// unopened is set where stat() or open() itself fails, so a caller can word a missing file
// differently from one refused for its kind or size.
RegularFile::Result refused(const QString& error, bool unopened = false) {
    RegularFile::Result result;
    result.error = error;
    result.unopened = unopened;
    return result;
}

// Empty when the file passes, else why not.
QString judge(const struct stat& info, qint64 limit) {
    if (const QString kind = refusedKind(info); !kind.isEmpty())
        return MonitorText::notRegular.arg(kind);
    // The limit itself is allowed: with a limit of 100, a file of 100 bytes passes and one of 101
    // does not.
    if (info.st_size > limit)
        return MonitorText::tooLarge.arg(limit);
    return {};
}
} // namespace

RegularFile::Result RegularFile::read(const QString& path, qint64 limit) { return open(path, limit, true); }

RegularFile::Result RegularFile::check(const QString& path, qint64 limit) { return open(path, limit, false); }

RegularFile::Result RegularFile::open(const QString& path, qint64 limit, bool readAll) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return refused(MonitorText::cannotOpen.arg(systemText(errno)), true);
    if (QString error = judge(info, limit); !error.isEmpty())
        return refused(error);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return refused(MonitorText::cannotOpen.arg(systemText(errno)), true);
    // Judged again on the descriptor, so a file swapped after the stat is caught.
    QString error = ::fstat(fd, &info) == 0 ? judge(info, limit) : MonitorText::cannotOpen.arg(systemText(errno));
    Result result;
    result.mode = info.st_mode & 07777;
    if (error.isEmpty() && readAll) {
        // At most one byte past the limit: a file that grows after the stat is caught as well.
        result.bytes.resize(limit + 1);
        qint64 got = 0;
        // One read() may return less than was asked for, so the loop runs to the end of the file.
        // With a limit of 100 and a file of 40 bytes, the buffer has 101, got becomes 40, the next
        // read() returns 0 and the buffer is cut to 40.
        while (got <= limit) {
            const ssize_t n = ::read(fd, result.bytes.data() + got, static_cast<size_t>(limit + 1 - got));
            // A signal came before any byte was read; the same offset is tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                error = MonitorText::cannotOpen.arg(systemText(errno));
            if (n <= 0)
                break;
            got += n;
        }
        if (got > limit)
            error = MonitorText::tooLarge.arg(limit);
        // After a read error or an oversized file the bytes read so far remain here, so a caller
        // must look at ok first.
        result.bytes.resize(got);
    }
    ::close(fd);
    result.ok = error.isEmpty();
    result.error = error;
    return result;
}
