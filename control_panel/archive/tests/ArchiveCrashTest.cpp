// A recording process killed with SIGKILL against the relay simulator, then the next start of the writer:
// the leftover temporary file is finished under its own date with every whole record written before the kill.
#include "archive/ArchiveFileName.h"
#include "ArchiveFiles.h"
#include "archive/ArchiveFolder.h"
#include "archive/ArchiveSettingsStore.h"
#include "archive/ArchiveWriterThread.h"
#include "archive/IArchiveSource.h"
#include "archive/ArchiveAlertBoxes.h"
#include "ScriptedMessageBoxes.h"
#include "SimulatorProcess.h"
#include "archive/SystemArchiveClock.h"

#include <QDate>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Feeds the second writer default-built snapshots, so the values 123 and 231 found later in the
// recovered file must come from the killed process.
class SilentSource : public IArchiveSource {
public:
    ArchiveSnapshot snapshot() override { return {}; }
};

TEST(ArchiveCrash, KilledRecordingIsFinishedWithItsWholeRecordsAtTheNextStart) {
    const QString folder = archivefiles::freshFolder();
    ArchiveSettings settings = ArchiveSettings::defaults();
    settings.nAutoRecord = 1;
    // Saved to the store because the recorder is a separate process and takes its auto-record
    // setting from there.
    ASSERT_TRUE(ArchiveSettingsStore::save(settings));
    SimulatorProcess sim;
    ASSERT_EQ(sim.command("set 100 123"), "ok");
    ASSERT_EQ(sim.command("set 114 231"), "ok");

    QProcess recorder;
    recorder.start(program("archive_crash_helper"), {sim.link(), folder});
    ASSERT_TRUE(recorder.waitForStarted(10000));
    const QString temporary = folder + '/' + ArchiveFileName::temporary();
    // Three whole records behind the 48-byte header, 48 + 3 * 196 = 636 bytes, must be in the file
    // before the kill, so that the recovery has something to keep.
    ASSERT_TRUE(archivefiles::eventually([&] { return QFile(temporary).size() >= 48 + 3 * 196; }))
        << recorder.readAllStandardError().toStdString();
    ::kill(pid_t(recorder.processId()), SIGKILL);
    ASSERT_TRUE(recorder.waitForFinished(10000));
    EXPECT_EQ(recorder.exitStatus(), QProcess::CrashExit);

    // Taken only after the process has ended, since the file grows until then. The division drops
    // a torn tail: 700 bytes would give (700 - 48) / 196 = 3 whole records, and the recovered file
    // would have to be 636 bytes long.
    const qint64 size = QFile(temporary).size();
    const qint64 whole = (size - 48) / 196;
    const QDate today = QDate::currentDate();
    const QString recovered = ArchiveFileName::dated({today.day(), today.month(), today.year()}, 0);
    const QString next = ArchiveFileName::dated({today.day(), today.month(), today.year()}, 1);

    SilentSource source;
    SystemArchiveClock clock;
    ScriptedMessageBoxes boxes;
    ArchiveAlertBoxes alerts{boxes};
    ArchiveWriterThread writer(std::make_shared<ArchiveState>(), folder, {source, clock, alerts});
    ASSERT_TRUE(writer.start());
    // This wait comes first: the leftover has the same temporary name and would meet the next
    // condition at once, before the new recording has begun.
    ASSERT_TRUE(archivefiles::eventually([&] { return QFile::exists(folder + '/' + recovered); }));
    // With 48 + 196 = 244 bytes the new recording holds a record, so finishRecording() has a file
    // to turn into the day's second name.
    ASSERT_TRUE(archivefiles::eventually([&] { return QFile(temporary).size() >= 48 + 196; }));
    writer.finishRecording();
    writer.end();
    EXPECT_TRUE(boxes.boxes.empty());

    EXPECT_EQ(archivefiles::names(folder), (QStringList{recovered, next}));
    EXPECT_EQ(QFile(folder + '/' + recovered).size(), 48 + whole * 196);
    const ArchiveLoad loaded = ArchiveFolder::load(folder + '/' + recovered);
    ASSERT_EQ(qint64(loaded.records.size()), whole);
    // The simulator's settings 100 and 114 arrive as values 0 and 14 of each record.
    for (const _tagSTRUCT_DATA& record : loaded.records) {
        EXPECT_EQ(record.nLink, 1);
        EXPECT_EQ(record.nValue[0], 123);
        EXPECT_EQ(record.nValue[14], 231);
    }
}

} // namespace
