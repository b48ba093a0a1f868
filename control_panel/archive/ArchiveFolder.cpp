#include "ArchiveFolder.h"

#include "ArchiveFileName.h"

#include <QDir>
#include <QFile>

namespace {

qint64 wholeRecords(qint64 size) {
    return size < ArchiveFormat::kHeaderSize
               ? 0
               : (size - ArchiveFormat::kHeaderSize) / ArchiveFormat::kRecordSize;
}

ArchiveListing inspect(QFile& file) {
    ArchiveListing entry;
    entry.fileName = QFileInfo(file.fileName()).fileName();
    const QByteArray start = file.read(ArchiveFormat::kHeaderSize + 8);
    entry.verdict = ArchiveFormat::judgeHeader(start);
    if (entry.verdict != ArchiveFormat::HeaderVerdict::sound)
        return entry;
    entry.day = ArchiveFormat::day(start);
    entry.records = wholeRecords(file.size());
    // The first record's time (file bytes 50-55) when the file reaches that far; zero otherwise.
    const QByteArray first =
        start.mid(ArchiveFormat::kHeaderSize).leftJustified(ArchiveFormat::kRecordSize, '\0');
    const _tagSTRUCT_DATA record = ArchiveFormat::parseRecord(first.constData());
    entry.hour = record.nHour;
    entry.minute = record.nMinute;
    entry.second = record.nSecond;
    return entry;
}

} // namespace

std::vector<ArchiveListing> ArchiveFolder::list(const QString& folder) {
    std::vector<ArchiveListing> entries;
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (name == ArchiveFileName::temporary())
            continue;
        QFile file(folder + '/' + name);
        if (file.open(QIODevice::ReadOnly))
            entries.push_back(inspect(file));
    }
    return entries;
}

ArchiveLoad ArchiveFolder::load(const QString& path) {
    ArchiveLoad result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    result.verdict = ArchiveLoad::Verdict::damaged;
    // Records are decoded at their one layout, so a header that names another record length is damage.
    if (ArchiveFormat::judgeHeader(bytes) != ArchiveFormat::HeaderVerdict::sound ||
        ArchiveFormat::recordLength(bytes) != ArchiveFormat::kRecordSize)
        return result;
    result.verdict = ArchiveLoad::Verdict::sound;
    result.day = ArchiveFormat::day(bytes);
    const qint64 count = wholeRecords(bytes.size());
    result.records.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i)
        result.records.push_back(ArchiveFormat::parseRecord(bytes.constData() + ArchiveFormat::kHeaderSize +
                                                            i * ArchiveFormat::kRecordSize));
    return result;
}

bool ArchiveFolder::isArchiveName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".db")) && fileName != ArchiveFileName::temporary() &&
           !fileName.contains('/') && fileName != QStringLiteral(".db");
}

bool ArchiveFolder::remove(const QString& folder, const QString& fileName) {
    return isArchiveName(fileName) && QFile::remove(folder + '/' + fileName);
}
