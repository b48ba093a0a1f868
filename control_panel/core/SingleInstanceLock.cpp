/*
 * Keeps a second instance out by holding an exclusive flock on a file for as long as fd_ is open.
 * The kernel drops the lock when the process ends, so a leftover file does not block the next
 * start.
 */
#include "SingleInstanceLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString SingleInstanceLock::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/__CPL_VKP417_LIFT_INITIAL_OWNER__");
}

SingleInstanceLock::SingleInstanceLock(QString path) : path_(std::move(path)) {}

SingleInstanceLock::~SingleInstanceLock() { release(); }

bool SingleInstanceLock::acquire() {
    if (held())
        return true;
    const QByteArray name = QFile::encodeName(path_);
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor and, with it, the
    // lock.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void SingleInstanceLock::release() {
    if (!held())
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}
