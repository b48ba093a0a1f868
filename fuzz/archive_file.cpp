// The archive file reader: loading a file (ArchiveFolder::load), the folder listing, vkp-archive's check and
// the CSV rows of what loaded. Input: the file's bytes.
// Oracles: a file the check finds sound loads as sound; every loaded record re-encodes to its bytes (the
// first byte, which the reader skips, aside); load(save(x)) == x; a file the check finds sound is listed as
// sound, and a file listed as sound loads its listed records.

#include "archive/ArchiveCheck.h"
#include "archive/ArchiveCsv.h"
#include "archive/ArchiveFolder.h"
#include "FuzzInput.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>

namespace {

// One directory serves the whole process: it is made on the first call and keeps its files from
// one case to the next.
const QTemporaryDir& folder() {
    static const QTemporaryDir dir;
    return dir;
}

// Truncating matters because the names are reused: a shorter case would otherwise keep the tail of
// a longer one. The file closes when the function returns, so the caller can load the path at
// once.
QString write(const QString& name, const QByteArray& bytes) {
    const QString path = folder().filePath(name);
    QFile file(path);
    fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
              "cannot write the archive file of the case");
    return path;
}

// Comparing field by field keeps any padding in the structure out of the result.
bool sameRecord(const _tagSTRUCT_DATA& a, const _tagSTRUCT_DATA& b) {
    return a.nLink == b.nLink && a.nHour == b.nHour && a.nMinute == b.nMinute && a.nSecond == b.nSecond &&
           a.nAlarmMask == b.nAlarmMask && std::memcmp(a.nValue, b.nValue, sizeof a.nValue) == 0;
}

// Expects a load with a sound verdict, made from these same bytes.
void checkSound(const QByteArray& bytes, const ArchiveLoad& loaded) {
    QByteArray saved = ArchiveFormat::header(loaded.day);
    for (std::size_t i = 0; i < loaded.records.size(); ++i) {
        const QByteArray record = ArchiveFormat::record(loaded.records[i]);
        // Record 2, for example, starts two record sizes after the header. Past the end of the
        // input the slice comes out short, so a record the file does not hold fails the
        // comparison.
        QByteArray original =
            bytes.mid(ArchiveFormat::kHeaderSize + qsizetype(i) * ArchiveFormat::kRecordSize,
                      ArchiveFormat::kRecordSize);
        // The re-encoded record must therefore start with a zero byte, whatever the file had
        // there.
        original[0] = '\0';
        fuzzCheck(record == original, "record does not re-encode to its bytes");
        saved += record;
        // At most the first four records, 0 to 3, are turned into rows, which bounds this work for
        // long files.
        if (i < 4)
            fuzzCheck(!ArchiveCsv::row(loaded.day, loaded.records[i]).isEmpty(), "empty CSV row");
    }
    const ArchiveLoad again = ArchiveFolder::load(write(QStringLiteral("saved.db"), saved));
    fuzzCheck(again.verdict == ArchiveLoad::Verdict::sound, "saved file does not load");
    fuzzCheck(again.day.day == loaded.day.day && again.day.month == loaded.day.month &&
                  again.day.year == loaded.day.year,
              "load(save(x)) day");
    // The sizes are compared first because std::equal takes no end for the second range.
    fuzzCheck(again.records.size() == loaded.records.size() &&
                  std::equal(again.records.begin(), again.records.end(), loaded.records.begin(), sameRecord),
              "load(save(x)) records");
    // Left in place, this file would still be in the folder when the next case lists it.
    QFile::remove(folder().filePath(QStringLiteral("saved.db")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = write(QStringLiteral("01012024.db"), bytes);
    const ArchiveLoad loaded = ArchiveFolder::load(path);
    fuzzCheck(loaded.verdict != ArchiveLoad::Verdict::cannotOpen, "file cannot be opened");
    const bool checkPasses = ArchiveCheck::problems(path).isEmpty();
    if (checkPasses)
        fuzzCheck(loaded.verdict == ArchiveLoad::Verdict::sound,
                  "a file the check finds sound does not load");

    const std::vector<ArchiveListing> listing = ArchiveFolder::list(folder().path());
    fuzzCheck(listing.size() == 1, "listing size");
    const ArchiveFormat::HeaderVerdict header = ArchiveFormat::judgeHeader(bytes);
    // A sound header only rules out the other-version verdict, as the listing may still object to
    // something else; any other header verdict must be listed unchanged.
    fuzzCheck(header == ArchiveFormat::HeaderVerdict::sound
                  ? listing[0].verdict != ArchiveFormat::HeaderVerdict::otherVersion
                  : listing[0].verdict == header,
              "listing verdict");
    const bool listedSound = listing[0].verdict == ArchiveFormat::HeaderVerdict::sound;
    fuzzCheck(!checkPasses || listedSound, "a file the check finds sound is not listed as sound");
    if (listedSound)
        fuzzCheck(loaded.verdict == ArchiveLoad::Verdict::sound &&
                      listing[0].records == qint64(loaded.records.size()),
                  "a file listed as sound does not load all its listed records");
    // Comes after the listing, which expects one file, because checkSound writes a second one.
    if (loaded.verdict == ArchiveLoad::Verdict::sound)
        checkSound(bytes, loaded);
    return 0;
}
