#include "platform/SingleInstanceLock.h"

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
    // Exclusive only for the test: held shared, so that "-copy" starts can join and later plain starts
    // still find a holder.
    if (!lockFile(LOCK_EX | LOCK_NB))
        return false;
    ::flock(fd_, LOCK_SH); // giving up exclusivity never waits
    return true;
}

bool SingleInstanceLock::share() { return held() || lockFile(LOCK_SH | LOCK_NB); }

bool SingleInstanceLock::lockFile(int operation) {
    const QByteArray name = QFile::encodeName(path_);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, operation) != 0) {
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
