#include "PasswordFile.h"

#include "MonitorStrings.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PasswordFile::Result PasswordFile::read(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Checked on the descriptor that is read, so the file cannot be swapped between check and read.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {false, {}, MonitorText::passwordFileOpen.arg(path, QString::fromLocal8Bit(std::strerror(errno)))};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (info.st_mode & (S_IRGRP | S_IROTH)) != 0) {
        ::close(fd);
        return {false, {}, MonitorText::passwordFileShared.arg(path).arg(info.st_mode & 0777, 3, 8, QChar('0'))};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {false, {}, MonitorText::passwordFileOpen.arg(path, file.errorString())};
    }
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return {true, QString::fromUtf8(line), {}};
}
