#pragma once
// Archive files for tests: a fresh archive folder, records with recognisable values, files of chosen bytes.

#include "archive/ArchiveFormat.h"
#include "QStringPrinter.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <gtest/gtest.h>
#include <ostream>
#include <thread>
#include <vector>

namespace archivefiles {

// The panel's archive folder, emptied.
QString freshFolder();

// A record whose values, mask and time follow from seed.
_tagSTRUCT_DATA sample(int seed);

// A header of day followed by the records.
QByteArray file(const ArchiveDay& day, const std::vector<_tagSTRUCT_DATA>& records);

void write(const QString& path, const QByteArray& bytes);
QByteArray read(const QString& path);

// The names in folder, sorted.
QStringList names(const QString& folder);

// Files named "*.db" that no reader may read: a FIFO without a writer and a link to it, a link to /dev/zero,
// a folder, and a sparse file of 100 GiB that starts with a sound header and record. Made in folder; their
// names.
struct OddFiles {
    QString fifo = QStringLiteral("fifo.db");
    QString fifoLink = QStringLiteral("fifolink.db");
    QString zero = QStringLiteral("zero.db");
    QString folder = QStringLiteral("folder.db");
    QString huge = QStringLiteral("huge.db");
    static constexpr qint64 kHugeSize = 100LL << 30;
};
OddFiles makeOddFiles(const QString& folder);

// A stretch of a made-up recording of the motor: records one second apart with the link state, the largest
// phase current (tenths of an ampere; it moves from phase to phase, the other two carry half of it), the
// heating (%) and the relay's own start current and start time.
struct MotorPhase {
    int records;
    int link;
    std::int32_t current;
    std::int32_t heating = 0;
    std::int32_t startCurrent = 0;
    std::int32_t startTime = 0;
};
// The stretches one after the other, the first record at firstSecond of the day; times wrap at midnight.
std::vector<_tagSTRUCT_DATA> motorRecording(int firstSecond, const std::vector<MotorPhase>& phases);

// Field by field.
bool equal(const _tagSTRUCT_DATA& a, const _tagSTRUCT_DATA& b);

// Waits up to a generous budget for a condition that another thread or process makes true.
template <typename Condition> bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A test in a fresh archive folder.
class ArchiveFolderTest : public testing::Test {
protected:
    QString folder = freshFolder();
    QString path(const QString& name) const { return folder + '/' + name; }
};

} // namespace archivefiles
