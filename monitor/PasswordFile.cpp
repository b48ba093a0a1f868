#include "PasswordFile.h"

#include "MonitorStrings.h"
#include "RegularFile.h"

PasswordFile::Result PasswordFile::read(const QString& path, qint64 limit) {
    // Judged on the descriptor that is read, so the file cannot be swapped between check and read.
    const RegularFile::Result file = RegularFile::read(path, limit);
    if (file.unopened)
        return {false, {}, MonitorText::passwordFileOpen.arg(path, file.error.section(QStringLiteral(": "), 1))};
    if (!file.ok)
        return {false, {}, MonitorText::passwordFileRefused.arg(path, file.error)};
    if (shared(file.mode))
        return {false, {}, MonitorText::passwordFileShared.arg(path, modeText(file.mode))};
    QByteArray line = file.bytes.left(file.bytes.indexOf('\n'));
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        return {false, {}, MonitorText::passwordEmpty.arg(path)};
    return {true, QString::fromUtf8(line), {}};
}
