#include "archive/ArchiveFolder.h"

#include "archive/ArchiveCheck.h"
#include "archive/ArchiveFileName.h"
#include "archive/ArchiveFileReader.h"
#include "archive/FileNameBytes.h"

#include <dirent.h>
#include <unistd.h>

namespace {

// The checks of vkp-archive check that need no more than the header, the size and the first and last
// records: a file they pass may still hold a bad record in between, which only check finds.
bool passesQuickChecks(const ArchiveFileReader& file, const QByteArray& start) {
    if (!ArchiveCheck::headerProblems(start).isEmpty())
        return false;
    const qint64 records = file.wholeRecords();
    if (ArchiveFormat::kHeaderSize + records * ArchiveFormat::kRecordSize != file.size())
        return false;
    if (records == 0)
        return true;
    const QByteArray last = file.read(ArchiveFormat::kHeaderSize + (records - 1) * ArchiveFormat::kRecordSize,
                                      ArchiveFormat::kRecordSize);
    return start.size() == ArchiveFormat::kHeaderSize + ArchiveFormat::kRecordSize &&
           last.size() == ArchiveFormat::kRecordSize &&
           ArchiveCheck::recordProblem(start.constData() + ArchiveFormat::kHeaderSize).isEmpty() &&
           ArchiveCheck::recordProblem(last.constData()).isEmpty();
}

// The day, the whole records and the first record's time of a file whose start is sound.
void describe(ArchiveListing& entry, const ArchiveFileReader& file, const QByteArray& start) {
    entry.day = ArchiveFormat::day(start);
    entry.records = file.wholeRecords();
    if (start.size() == ArchiveFormat::kHeaderSize + ArchiveFormat::kRecordSize) {
        const _tagSTRUCT_DATA first =
            ArchiveFormat::parseRecord(start.constData() + ArchiveFormat::kHeaderSize);
        entry.hour = first.nHour;
        entry.minute = first.nMinute;
        entry.second = first.nSecond;
    }
}

ArchiveListing inspect(const ArchiveFileReader& file, const QString& name) {
    ArchiveListing entry;
    entry.fileName = name;
    if (file.opening() == ArchiveFileReader::Opening::tooLarge)
        return entry;
    const QByteArray start = file.read(0, ArchiveFormat::kHeaderSize + ArchiveFormat::kRecordSize);
    entry.verdict = ArchiveFormat::judgeHeader(start);
    if (entry.verdict != ArchiveFormat::HeaderVerdict::sound)
        return entry;
    if (!passesQuickChecks(file, start)) {
        entry.verdict = ArchiveFormat::HeaderVerdict::damaged;
        return entry;
    }
    describe(entry, file, start);
    return entry;
}

// The names in folder that end in ".db" in any case, read by the folder's bytes so that a name that is no
// UTF-8 is among them, in the order of their decoded names.
QStringList archiveNames(const QString& folder) {
    QStringList names;
    DIR* const dir = ::opendir(FileNameBytes::encode(folder).constData());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = FileNameBytes::decode(QByteArray(entry->d_name));
        if (name.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
            names << name;
    }
    ::closedir(dir);
    names.sort();
    return names;
}

bool listable(ArchiveFileReader::Opening opening) {
    return opening == ArchiveFileReader::Opening::opened || opening == ArchiveFileReader::Opening::tooLarge;
}

} // namespace

std::vector<ArchiveListing> ArchiveFolder::list(const QString& folder) {
    std::vector<ArchiveListing> entries;
    for (const QString& name : archiveNames(folder)) {
        if (name == ArchiveFileName::temporary())
            continue;
        const ArchiveFileReader file(folder + '/' + name);
        if (listable(file.opening()))
            entries.push_back(inspect(file, name));
    }
    return entries;
}

std::optional<ArchiveListing> ArchiveFolder::recording(const QString& folder) {
    const ArchiveFileReader file(folder + '/' + ArchiveFileName::temporary());
    if (file.opening() != ArchiveFileReader::Opening::opened)
        return std::nullopt;
    const QByteArray start = file.read(0, ArchiveFormat::kHeaderSize + ArchiveFormat::kRecordSize);
    if (!ArchiveCheck::headerProblems(start.left(ArchiveFormat::kHeaderSize)).isEmpty())
        return std::nullopt;
    ArchiveListing entry;
    entry.fileName = ArchiveFileName::temporary();
    entry.verdict = ArchiveFormat::HeaderVerdict::sound;
    describe(entry, file, start);
    return entry;
}

ArchiveLoad ArchiveFolder::load(const QString& path) {
    ArchiveLoad result;
    const ArchiveFileReader file(path);
    if (!listable(file.opening()))
        return result;
    result.verdict = ArchiveLoad::Verdict::damaged;
    if (file.opening() == ArchiveFileReader::Opening::tooLarge)
        return result;
    const QByteArray header = file.read(0, ArchiveFormat::kHeaderSize);
    // Records are decoded at their one layout, so a header that names another record length is damage.
    if (ArchiveFormat::judgeHeader(header) != ArchiveFormat::HeaderVerdict::sound ||
        ArchiveFormat::recordLength(header) != ArchiveFormat::kRecordSize)
        return result;
    std::vector<_tagSTRUCT_DATA> records;
    records.reserve(size_t(file.wholeRecords()));
    if (!file.forEachRecord(
            [&records](const char* bytes, qint64) { ArchiveFormat::parseRecord(bytes, records.emplace_back()); }))
        return result;
    result.verdict = ArchiveLoad::Verdict::sound;
    result.day = ArchiveFormat::day(header);
    result.records = std::move(records);
    return result;
}

bool ArchiveFolder::isArchiveName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".db")) && fileName != ArchiveFileName::temporary() &&
           !fileName.contains('/') && fileName != QStringLiteral(".db");
}

bool ArchiveFolder::remove(const QString& folder, const QString& fileName) {
    return isArchiveName(fileName) &&
           ::unlink(FileNameBytes::encode(folder + '/' + fileName).constData()) == 0;
}
