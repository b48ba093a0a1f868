/*
 * Builds the names of archive files and finds the first dated one not yet taken by asking the disk
 * part by part.
 */
#include "archive/ArchiveFileName.h"

#include <QFileInfo>

namespace {

const QString kExtension = QStringLiteral(".db");

} // namespace

QString ArchiveFileName::temporary() {
    return QStringLiteral("~$V") + kExtension;
}

QString ArchiveFileName::dated(const ArchiveDay& day, int part) {
    // Zero padding keeps the stem at eight digits: 5 March 2024 gives 05032024.db, and its part 2
    // gives 05032024p2.db.
    QString stem = QString::asprintf("%.2d%.2d%.4d", day.day, day.month, day.year);
    if (part > 0)
        stem += QStringLiteral("p%1").arg(part);
    return stem + kExtension;
}

std::optional<QString> ArchiveFileName::firstFree(const QString& folder, const ArchiveDay& day) {
    for (int part = 0; part <= kLastPart; ++part) {
        const QString name = dated(day, part);
        if (!QFileInfo::exists(folder + '/' + name))
            return name;
    }
    return std::nullopt;
}
