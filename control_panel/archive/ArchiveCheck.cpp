#include "ArchiveCheck.h"

#include "ArchiveFormat.h"
#include "ArchiveToolStrings.h"

#include <QDate>
#include <QFile>

using namespace ArchiveToolText;

namespace {

QStringList headerProblems(const QByteArray& bytes) {
    if (bytes.size() < ArchiveFormat::kHeaderSize)
        return {shorterThanHeader.arg(bytes.size())};
    if (!bytes.startsWith("DB"))
        return {noMark};
    QStringList found;
    if (ArchiveFormat::judgeHeader(bytes) == ArchiveFormat::HeaderVerdict::otherVersion)
        found << otherVersion.arg(std::uint8_t(bytes[6]) << 8 | std::uint8_t(bytes[7]))
                     .arg(ArchiveFormat::version());
    if (const int length = ArchiveFormat::recordLength(bytes); length != ArchiveFormat::kRecordSize)
        found << otherRecordLength.arg(length);
    if (const ArchiveDay day = ArchiveFormat::day(bytes); !QDate(day.year, day.month, day.day).isValid())
        found << invalidDate.arg(QString::asprintf("%.2d.%.2d.%.4d", day.day, day.month, day.year));
    return found;
}

QString recordProblem(const char* bytes) {
    const _tagSTRUCT_DATA record = ArchiveFormat::parseRecord(bytes);
    if (bytes[0] != 0)
        return badRecordStart;
    if (record.nLink > 1)
        return badLink.arg(record.nLink);
    if (record.nHour > 23 || record.nMinute > 59 || record.nSecond > 59)
        return badTime.arg(QString::asprintf("%.2d:%.2d:%.2d", record.nHour, record.nMinute, record.nSecond));
    return {};
}

QStringList recordProblems(const QByteArray& bytes) {
    QStringList found;
    int bad = 0;
    const qint64 count = (bytes.size() - ArchiveFormat::kHeaderSize) / ArchiveFormat::kRecordSize;
    for (qint64 i = 0; i < count; ++i) {
        const QString problem =
            recordProblem(bytes.constData() + ArchiveFormat::kHeaderSize + i * ArchiveFormat::kRecordSize);
        if (!problem.isEmpty() && ++bad <= ArchiveCheck::kReportedRecords)
            found << badRecord.arg(i + 1).arg(problem);
    }
    if (bad > ArchiveCheck::kReportedRecords)
        found << moreBadRecords.arg(bad - ArchiveCheck::kReportedRecords);
    if (const qint64 torn = (bytes.size() - ArchiveFormat::kHeaderSize) % ArchiveFormat::kRecordSize;
        torn != 0)
        found << tornRecord.arg(torn);
    return found;
}

} // namespace

QStringList ArchiveCheck::problems(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {noSuchFile};
    if (!file.open(QIODevice::ReadOnly))
        return {cannotOpen.arg(file.errorString())};
    const QByteArray bytes = file.readAll();
    QStringList found = headerProblems(bytes);
    if (found.isEmpty())
        found = recordProblems(bytes);
    return found;
}
