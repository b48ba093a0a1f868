/*
 * Judges one archive file in stages, each entered only when the one before found nothing: opening,
 * header, records. The record stage goes on past bad records, so one run reports several. The
 * SoundParts callbacks run during the same pass, so a receiver may already hold the day and many
 * records when a later problem turns up; only the returned list tells whether the file was sound
 * as a whole.
 */
#include "archive/ArchiveCheck.h"

#include "archive/ArchiveFileReader.h"
#include "archive/ArchiveFormat.h"
#include "archive/ArchiveToolStrings.h"

#include <QDate>

using namespace ArchiveToolText;

namespace {

QStringList openingProblems(const ArchiveFileReader& file) {
    switch (file.opening()) {
    case ArchiveFileReader::Opening::opened:
        return {};
    case ArchiveFileReader::Opening::missing:
        return {noSuchFile};
    case ArchiveFileReader::Opening::cannotOpen:
        return {cannotOpen.arg(file.errorText())};
    case ArchiveFileReader::Opening::notRegular:
        return {notRegularFile};
    case ArchiveFileReader::Opening::tooLarge:
        return {tooLarge.arg(file.size()).arg(ArchiveFormat::kMaxFileSize)};
    }
    return {};
}

// Returns at the first rule broken, so a record has at most one text even when several of its
// fields are bad.
QString problemOf(const char* bytes, const _tagSTRUCT_DATA& record) {
    if (bytes[0] != 0)
        return badRecordStart;
    if (record.nLink > 1)
        return badLink.arg(record.nLink);
    if (record.nHour > 23 || record.nMinute > 59 || record.nSecond > 59)
        return badTime.arg(QString::asprintf("%.2d:%.2d:%.2d", record.nHour, record.nMinute, record.nSecond));
    return {};
}

QStringList recordProblems(const ArchiveFileReader& file, const ArchiveCheck::SoundParts& sound) {
    QStringList found;
    qint64 bad = 0;
    const bool readWhole = file.forEachRecord([&found, &bad, &sound](const char* bytes, qint64 index) {
        const _tagSTRUCT_DATA record = ArchiveFormat::parseRecord(bytes);
        if (const QString problem = problemOf(bytes, record); !problem.isEmpty()) {
            // Every bad record is counted but only the first ones get a text: with 13 bad records
            // there are 10 texts and one line for the other 3. Records are numbered from 1 in the
            // texts.
            if (++bad <= ArchiveCheck::kReportedRecords)
                found << badRecord.arg(index + 1).arg(problem);
        } else if (sound.record) {
            sound.record(record);
        }
    });
    if (bad > ArchiveCheck::kReportedRecords)
        found << moreBadRecords.arg(bad - ArchiveCheck::kReportedRecords);
    if (!readWhole)
        found << readFailed;
    // With a 48-byte header and 196-byte records, a file of 450 bytes holds two records and 10
    // torn bytes. The header was read whole before this, so the difference is not negative.
    if (const qint64 torn = (file.size() - ArchiveFormat::kHeaderSize) % ArchiveFormat::kRecordSize;
        torn != 0)
        found << tornRecord.arg(torn);
    return found;
}

} // namespace

QStringList ArchiveCheck::headerProblems(const QByteArray& bytes) {
    // The checks below read fixed positions in the header, so a short one must return here.
    if (bytes.size() < ArchiveFormat::kHeaderSize)
        return {shorterThanHeader.arg(bytes.size())};
    if (!bytes.startsWith("DB"))
        return {noMark};
    QStringList found;
    // From here on the findings add up, so a wrong version, length and date can be reported
    // together. The version is stored high byte first, and the casts keep bytes above 127 from
    // turning negative: 1 and 128 give 384.
    if (ArchiveFormat::judgeHeader(bytes) == ArchiveFormat::HeaderVerdict::otherVersion)
        found << otherVersion.arg(std::uint8_t(bytes[6]) << 8 | std::uint8_t(bytes[7]))
                     .arg(ArchiveFormat::version());
    if (const int length = ArchiveFormat::recordLength(bytes); length != ArchiveFormat::kRecordSize)
        found << otherRecordLength.arg(length);
    if (const ArchiveDay day = ArchiveFormat::day(bytes); !QDate(day.year, day.month, day.day).isValid())
        found << invalidDate.arg(QString::asprintf("%.2d.%.2d.%.4d", day.day, day.month, day.year));
    return found;
}

QString ArchiveCheck::recordProblem(const char* bytes) {
    return problemOf(bytes, ArchiveFormat::parseRecord(bytes));
}

QStringList ArchiveCheck::problems(const QString& path, const SoundParts& sound) {
    const ArchiveFileReader file(path);
    if (QStringList found = openingProblems(file); !found.isEmpty())
        return found;
    const QByteArray header = file.read(0, ArchiveFormat::kHeaderSize);
    if (QStringList found = headerProblems(header); !found.isEmpty())
        return found;
    if (sound.header)
        sound.header(ArchiveFormat::day(header));
    return recordProblems(file, sound);
}
