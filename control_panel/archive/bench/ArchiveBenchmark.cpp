// Loading a whole day of one-second records (86 400 records, 16.9 MB) into records, as the archive
// browser and vkp-archive dump do.
#include "ArchiveFolder.h"
#include "ArchiveFormat.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
    state.SetBytesProcessed(state.iterations() *
                            (ArchiveFormat::kHeaderSize + 86400LL * ArchiveFormat::kRecordSize));
}
BENCHMARK(loadFullDay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
