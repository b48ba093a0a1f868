// Loading a whole day of one-second records (86 400 records, 16.9 MB) into records, as the archive
// browser and vkp-archive dump do, beside its floor: a plain sequential read of the same file into memory.
// Both report bytes per second; the load's goal is within three times the plain read's time. Also the
// listing of a folder that holds a year of daily files.
#include "archive/ArchiveFileName.h"
#include "archive/ArchiveFolder.h"
#include "archive/ArchiveFormat.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

QString writeFullDay(const QTemporaryDir& dir) {
    const QString path = dir.path() + "/05032024.db";
    QByteArray bytes = ArchiveFormat::header({5, 3, 2024});
    bytes.reserve(ArchiveFormat::kHeaderSize + 86400 * ArchiveFormat::kRecordSize);
    for (int second = 0; second < 86400; ++second) {
        _tagSTRUCT_DATA record{};
        record.nLink = 1;
        record.nHour = std::uint16_t(second / 3600);
        record.nMinute = std::uint16_t(second / 60 % 60);
        record.nSecond = std::uint16_t(second % 60);
        for (int i = 0; i < _tagSTRUCT_DATA::kValueCount; ++i)
            record.nValue[i] = second + i;
        bytes += ArchiveFormat::record(record);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

constexpr qint64 kDayBytes = ArchiveFormat::kHeaderSize + 86400LL * ArchiveFormat::kRecordSize;

void loadFullDay(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeFullDay(dir);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the day's file");
        return;
    }
    for (auto _ : state) {
        const ArchiveLoad loaded = ArchiveFolder::load(path);
        benchmark::DoNotOptimize(loaded.records.data());
        if (loaded.records.size() != 86400)
            state.SkipWithError("wrong record count");
    }
    state.SetBytesProcessed(state.iterations() * kDayBytes);
}
BENCHMARK(loadFullDay)->Unit(benchmark::kMillisecond);

// The floor: the same file read into a fresh buffer of its size with one read(2) after another.
void plainReadFullDay(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeFullDay(dir);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the day's file");
        return;
    }
    const QByteArray name = QFile::encodeName(path);
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        const std::unique_ptr<char[]> bytes(new char[size_t(kDayBytes)]);
        qint64 done = 0;
        for (ssize_t got = 1; got > 0 && done < kDayBytes; done += got)
            got = ::read(fd, bytes.get() + done, size_t(kDayBytes - done));
        ::close(fd);
        benchmark::DoNotOptimize(bytes.get());
        if (done != kDayBytes)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * kDayBytes);
}
BENCHMARK(plainReadFullDay)->Unit(benchmark::kMillisecond);

// A year of daily files of a whole day each, sparse (a header and the first and last records written) so
// that they take little disk; the listing reads no more of a file than those.
void listYear(benchmark::State& state) {
    QTemporaryDir dir;
    const QDate first(2024, 1, 1);
    for (int day = 0; day < 365; ++day) {
        const QDate date = first.addDays(day);
        QFile file(dir.filePath(ArchiveFileName::dated({date.day(), date.month(), date.year()}, 0)));
        _tagSTRUCT_DATA record{};
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(ArchiveFormat::header({date.day(), date.month(), date.year()}) +
                       ArchiveFormat::record(record)) < 0 ||
            !file.seek(kDayBytes - ArchiveFormat::kRecordSize) ||
            file.write(ArchiveFormat::record(record)) < 0) {
            state.SkipWithError("cannot write the year's files");
            return;
        }
    }
    for (auto _ : state) {
        const std::vector<ArchiveListing> listing = ArchiveFolder::list(dir.path());
        if (listing.size() != 365 || listing.front().records != 86400)
            state.SkipWithError("wrong listing");
    }
}
BENCHMARK(listYear)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
