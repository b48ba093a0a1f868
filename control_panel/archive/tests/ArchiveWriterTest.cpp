// The writer's loop on the test's own thread, with a clock that advances by the time slept: exact record
// times, midnight, pauses and every failure path, without waiting in real time.
#include "archive/ArchiveWriter.h"
#include "archive/ArchiveCheck.h"
#include "archive/ArchiveFileName.h"
#include "ArchiveFiles.h"
#include "archive/ArchiveFolder.h"
#include "archive/ArchiveSettingsStore.h"
#include "FakeArchiveClock.h"
#include "FileSizeLimit.h"
#include "archive/IArchiveSource.h"
#include "resources/PanelStrings.h"
#include "archive/ArchiveAlertBoxes.h"
#include "ScriptedMessageBoxes.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Snapshot n (counted from 1) holds n in every value, n's low bit as the link state and n << 8 as the mask.
class CountingSource : public IArchiveSource {
public:
    ArchiveSnapshot snapshot() override {
        // The count goes up before it is used, so the first snapshot carries 1, link state 1 and
        // mask 0x100, and the second carries 2, link state 0 and mask 0x200.
        ++taken;
        ArchiveSnapshot snapshot;
        snapshot.isConnected = taken & 1;
        snapshot.alarmMask = std::uint32_t(taken) << 8;
        std::fill(std::begin(snapshot.nValue), std::end(snapshot.nValue), taken);
        return snapshot;
    }
    // Since each record carries this count, the value in a file also shows whether a snapshot was
    // taken and then lost.
    int taken = 0;
};

QString times(const std::vector<_tagSTRUCT_DATA>& records) {
    QStringList list;
    for (const _tagSTRUCT_DATA& r : records)
        list << QString::asprintf("%.2d:%.2d:%.2d", r.nHour, r.nMinute, r.nSecond);
    return list.join(' ');
}

class ArchiveWriterTest : public testing::Test {
protected:
    QString folder = archivefiles::freshFolder();
    ArchiveState state;
    CountingSource source;
    ScriptedMessageBoxes boxes;
    // Built from boxes, so it has to stay declared after it: members are initialized in the order
    // of their declaration.
    ArchiveAlertBoxes alerts{boxes};
    // A pointer because the start time differs from test to test; it stays null until
    // setUpRecording() makes the clock.
    std::unique_ptr<FakeArchiveClock> clock;

    // Saves the settings and replaces the clock. Actions scheduled on the earlier clock go with
    // it, so clock->at() and stopAt() belong after this call and before run().
    void setUpRecording(const QDateTime& start, std::uint32_t interval, bool autoRecord = true) {
        ArchiveSettings settings = ArchiveSettings::defaults();
        settings.nAutoRecord = autoRecord ? 1 : 0;
        settings.nInterval = interval;
        ASSERT_TRUE(ArchiveSettingsStore::save(settings));
        clock = std::make_unique<FakeArchiveClock>(start);
    }
    // "Стоп" at stopAt, the writer's end a while later.
    void stopAt(std::chrono::milliseconds when) {
        clock->at(when, [this] { state.recordState = 0; });
        // The two flags fall five seconds apart so that the loop first finishes the file because
        // of the stop, not because the writer itself ends. Clearing archiveRunning is what lets
        // run() return.
        clock->at(when + 5s, [this] { state.archiveRunning = 0; });
    }
    // Runs the whole loop on the calling thread; scheduled actions are called from inside the
    // clock's sleep, so the state needs no waiting or locking here. The three checks hold for
    // every way out, a failure included, where the writer has to clear the flags itself.
    void run(const QString& where) {
        ArchiveWriter writer(state, where, {source, *clock, alerts});
        writer.run();
        EXPECT_EQ(state.archiveRunning, 0);
        EXPECT_EQ(state.recordState, 0);
        EXPECT_EQ(state.tempFileOpen, 0);
    }
    void run() { run(folder); }
    // Loads a finished file by its bare name. An unsound verdict is noted as a test failure, yet
    // the records are still returned, so the caller's comparison shows what was read.
    std::vector<_tagSTRUCT_DATA> records(const QString& name) {
        const ArchiveLoad loaded = ArchiveFolder::load(folder + '/' + name);
        EXPECT_EQ(loaded.verdict, ArchiveLoad::Verdict::sound) << name.toStdString();
        return loaded.records;
    }
    // Requires exactly one box, so an error told twice fails as well as one not told. The size is
    // asserted first because the lines after it index the box.
    void expectFailure(const QString& text) {
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, PanelText::errorCaption);
        EXPECT_EQ(boxes.boxes[0].text, text);
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(boxes.boxes[0].buttons, QMessageBox::Ok);
    }
};

// Noon keeps recordings of a few minutes far from midnight, so they stay in files dated 05032024.
const QDateTime kNoon(QDate(2024, 3, 5), QTime(12, 0, 0));

TEST_F(ArchiveWriterTest, TenSecondIntervalGivesSixRecordsAMinuteTheFirstAtTheStart) {
    setUpRecording(kNoon, 10);
    // The stop runs within the sleep that reaches 12:01:00, before the loop can take the record
    // due then; that is why six records are expected and not seven.
    stopAt(60s);
    run();
    EXPECT_EQ(archivefiles::names(folder), QStringList{"05032024.db"});
    const auto written = records("05032024.db");
    EXPECT_EQ(times(written), "12:00:00 12:00:10 12:00:20 12:00:30 12:00:40 12:00:50");
    ASSERT_EQ(written.size(), 6u);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const _tagSTRUCT_DATA& r = written[size_t(n - 1)];
        EXPECT_EQ(r.nLink, n & 1);
        EXPECT_EQ(r.nAlarmMask, std::uint32_t(n) << 8);
        EXPECT_EQ(r.nValue[0], n);
        EXPECT_EQ(r.nValue[45], n);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ArchiveWriterTest, MidnightStartsANewFileWithoutLosingARecord) {
    // Steps of two seconds from 23:59:55 pass over midnight itself: 23:59:59 is followed by
    // 00:00:01. The stop at ten seconds, 00:00:05, comes before the record due at that moment.
    setUpRecording(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 55)), 2);
    stopAt(10s);
    run();
    EXPECT_EQ(archivefiles::names(folder), (QStringList{"01012025.db", "31122024.db"}));
    EXPECT_EQ(times(records("31122024.db")), "23:59:55 23:59:57 23:59:59");
    EXPECT_EQ(times(records("01012025.db")), "00:00:01 00:00:03");
    // Three records went into the old file, so the new one must begin with the fourth snapshot; a
    // 5 would mean that one was taken at midnight and dropped.
    EXPECT_EQ(records("01012025.db").front().nValue[0], 4);
}

TEST_F(ArchiveWriterTest, PauseLetsTheIntervalRunOutAndHoldsRecordsBack) {
    struct Case {
        std::chrono::milliseconds pause, resume;
        const char* times;
    };
    // The second record is due at 12:01:00. A resume at 100 s finds it overdue and gives 12:01:40;
    // a resume at 30 s still has to wait for 12:01:00. The stop at 110 s precedes a third record
    // in both cases.
    const Case cases[] = {
        {10s, 100s, "12:00:00 12:01:40"}, // resumed after the interval: the next record at once
        {10s, 30s, "12:00:00 12:01:00"},  // resumed within it: the next record when it runs out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times);
        // Without a new folder the second case would find 05032024.db taken by the first.
        folder = archivefiles::freshFolder();
        setUpRecording(kNoon, 60);
        clock->at(c.pause, [this] { state.togglePause(); });
        clock->at(c.resume, [this] { state.togglePause(); });
        stopAt(110s);
        run();
        EXPECT_EQ(times(records("05032024.db")), c.times);
    }
}

TEST_F(ArchiveWriterTest, StopFinishesTheFileWithinASecond) {
    setUpRecording(kNoon, 60);
    // Half a second past a full one and in the middle of a 60-second interval, so a writer that
    // slept through to the next record would be caught.
    clock->at(30500ms, [this] { state.recordState = 0; });
    bool finished = false;
    clock->at(31600ms, [&] {
        // Looked at while the writer still runs and only then is archiveRunning cleared, so the
        // file cannot owe its finishing to the writer's end. If the action never ran, finished
        // would stay false.
        finished = state.tempFileOpen == 0 && archivefiles::names(folder) == QStringList{"05032024.db"};
        state.archiveRunning = 0;
    });
    run();
    EXPECT_TRUE(finished);
}

TEST_F(ArchiveWriterTest, WithoutAutoRecordNothingIsWrittenUntilRecordIsPressed) {
    setUpRecording(kNoon, 1, false);
    bool idle = false;
    // The folder is inspected before record() in the same action, so the first record, at
    // 12:00:05, cannot disturb the check.
    clock->at(5s, [&] {
        idle = archivefiles::names(folder).isEmpty() && state.tempFileOpen == 0;
        state.record();
    });
    stopAt(8s);
    run();
    EXPECT_TRUE(idle);
    EXPECT_EQ(times(records("05032024.db")), "12:00:05 12:00:06 12:00:07");
}

TEST_F(ArchiveWriterTest, LeftoverTemporaryFileIsFinishedUnderItsOwnDateFirst) {
    // Two whole records and 77 bytes of a third, as a broken-off write leaves them. The 77 bytes
    // are less than a record of 196 and must be cut off, leaving two records in a sound file.
    archivefiles::write(
        folder + '/' + ArchiveFileName::temporary(),
        archivefiles::file({30, 12, 2023}, {archivefiles::sample(1), archivefiles::sample(2)}) +
            QByteArray(77, '\1'));
    // The leftover's own date is already taken, which forces the name 30122023p1.db.
    archivefiles::write(folder + "/30122023.db", ArchiveFormat::header({30, 12, 2023}));
    setUpRecording(kNoon, 1);
    stopAt(2s);
    run();
    EXPECT_EQ(archivefiles::names(folder), (QStringList{"05032024.db", "30122023.db", "30122023p1.db"}));
    EXPECT_EQ(records("30122023p1.db").size(), 2u);
    EXPECT_EQ(times(records("05032024.db")), "12:00:00 12:00:01");
    EXPECT_TRUE(boxes.boxes.empty());
}

// The disk fills during two recordings in turn and frees again: the records of the full time are missing
// and counted, the user hears of it once per recording, the recording goes on and every file passes check.
TEST_F(ArchiveWriterTest, FullDiskDropsRecordsCountedAndToldOncePerRecording) {
    setUpRecording(kNoon, 1);
    FileSizeLimit limit;
    // Room for 100 more bytes is less than one record of 196, so the next record cannot be written
    // whole.
    const auto fillDisk = [&] { limit.set(QFile(folder + '/' + ArchiveFileName::temporary()).size() + 100); };
    std::vector<int> dropped;
    // Read just before each stop, because the count starts anew with the next recording: 2 the
    // second time, not 6.
    const auto countDropped = [&] { dropped.push_back(state.droppedRecords); };
    clock->at(3500ms, fillDisk);
    clock->at(7500ms, [&] { limit.lift(); });
    clock->at(9900ms, countDropped);
    clock->at(10s, [this] { state.recordState = 0; });
    clock->at(15s, [this] { state.record(); });
    clock->at(16500ms, fillDisk);
    clock->at(18500ms, [&] { limit.lift(); });
    clock->at(19900ms, countDropped);
    stopAt(20s);
    run();

    // Full from 3.5 s to 7.5 s loses the seconds 4, 5, 6 and 7; full from 16.5 s to 18.5 s loses
    // 17 and 18.
    EXPECT_EQ(dropped, (std::vector<int>{4, 2}));
    EXPECT_EQ(times(records("05032024.db")), "12:00:00 12:00:01 12:00:02 12:00:03 12:00:08 12:00:09");
    EXPECT_EQ(times(records("05032024p1.db")), "12:00:15 12:00:16 12:00:19");
    for (const QString name : {"05032024.db", "05032024p1.db"})
        EXPECT_EQ(ArchiveCheck::problems(folder + '/' + name), QStringList()) << name.toStdString();
    // Six lost records give two boxes, one for each recording.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    for (const auto& box : boxes.boxes) {
        EXPECT_EQ(box.caption, PanelText::errorCaption);
        EXPECT_EQ(box.text,
                  PanelText::archiveRecordsDropped.arg(QString::fromLocal8Bit(std::strerror(EFBIG))));
        EXPECT_EQ(box.icon, QMessageBox::Warning);
    }
}

TEST_F(ArchiveWriterTest, MissingFolderIsACreationErrorThatEndsTheWriter) {
    setUpRecording(kNoon, 1);
    // A backstop: a writer that failed to end by itself would stop after an hour of the fake
    // clock, and the time check below would fail instead of the test hanging.
    clock->at(1h, [this] { state.archiveRunning = 0; });
    run(folder + "/missing");
    expectFailure(PanelText::archiveCreateFailed);
    EXPECT_LT(clock->now(), kNoon.addSecs(1));
}

TEST_F(ArchiveWriterTest, LeftoverWithABadHeaderIsDeletedAndAFinishingError) {
    // Two bytes are too few for a header, so there is no date to finish the file under.
    archivefiles::write(folder + '/' + ArchiveFileName::temporary(), QByteArray("XB"));
    setUpRecording(kNoon, 1);
    clock->at(1h, [this] { state.archiveRunning = 0; });
    run();
    expectFailure(PanelText::archiveSaveFailed);
    EXPECT_TRUE(archivefiles::names(folder).isEmpty());
    EXPECT_LT(clock->now(), kNoon.addSecs(1));
}

TEST_F(ArchiveWriterTest, FinishingErrorsAtStopAndAtMidnightEndTheWriter) {
    struct Case {
        const char* what;
        QDateTime start;
        bool stop;
    };
    // Both cases meet the damaged file at three seconds: one through the stop, the other because
    // 23:59:57 plus three seconds is midnight.
    const Case cases[] = {{"stop", kNoon, true},
                          {"midnight", QDateTime(QDate(2024, 3, 5), QTime(23, 59, 57)), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder = archivefiles::freshFolder();
        // expectFailure() wants exactly one box, so the first case's box must not remain.
        boxes.boxes.clear();
        setUpRecording(c.start, 1);
        clock->at(2500ms, [this] {
            QFile temporary(folder + '/' + ArchiveFileName::temporary());
            // ReadWrite keeps the contents and starts at the first byte, so only the header's
            // first two bytes are spoiled; WriteOnly alone would empty the file.
            ASSERT_TRUE(temporary.open(QIODevice::ReadWrite));
            temporary.write("XX");
        });
        if (c.stop)
            clock->at(3s, [this] { state.recordState = 0; });
        clock->at(1h, [this] { state.archiveRunning = 0; });
        run();
        expectFailure(PanelText::archiveSaveFailed);
        EXPECT_TRUE(archivefiles::names(folder).isEmpty());
        EXPECT_LT(clock->now(), c.start.addSecs(5));
    }
}

} // namespace
