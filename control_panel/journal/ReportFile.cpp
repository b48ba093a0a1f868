/*
 * A short write counts as a failure too; the reason is saved before the temporary file is dropped.
 */
#include "journal/ReportFile.h"

#include <QSaveFile>

bool ReportFile::write(const QString& path, const QByteArray& bytes, QString& why) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        why = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
