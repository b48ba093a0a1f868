#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

bool isFolder(const QByteArray& path) {
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool makeOne(const QByteArray& path) {
    return ::mkdir(path.constData(), kFolderMode) == 0 || (errno == EEXIST && isFolder(path));
}

// The folder itself first, its parents only when they are missing, so no folder above is ever touched.
bool makeFolderBytes(const QByteArray& path) {
    if (makeOne(path))
        return true;
    const qsizetype slash = path.lastIndexOf('/');
    if (errno != ENOENT || slash <= 0)
        return false;
    return makeFolderBytes(path.left(slash)) && makeOne(path);
}

} // namespace

bool PrivateFiles::makeFolder(const QString& path) {
    return makeFolderBytes(QFile::encodeName(QDir::cleanPath(path)));
}

bool PrivateFiles::prepareFile(const QString& path) {
    const QByteArray bytes = QFile::encodeName(QDir::cleanPath(path));
    const qsizetype slash = bytes.lastIndexOf('/');
    if (slash > 0 && !makeFolderBytes(bytes.left(slash)))
        return false;
    // Opened for reading only: a file of mode 0400 (a strict umask) is still the owner's to change.
    const int fd =
        ::open(bytes.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kFileMode);
    if (fd < 0)
        return false;
    const bool kept = keepToOwner(fd);
    ::close(fd);
    return kept;
}

bool PrivateFiles::keepToOwner(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return false;
    const mode_t mode = status.st_mode & 07777;
    return (mode & ~kFileMode) == 0 || ::fchmod(fd, mode & kFileMode) == 0;
}
