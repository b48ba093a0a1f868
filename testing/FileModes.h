#pragma once
// File modes in tests: the permission bits of a path, and a umask of the test's own for the length of a scope
// (the umask is the process's: set it only while no other thread of the test makes files).

#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace testenv {

// The permission bits of path (a link is followed); -1 when there is nothing there.
inline int fileMode(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : before_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(before_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t before_;
};

} // namespace testenv
