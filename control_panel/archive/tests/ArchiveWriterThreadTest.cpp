// The writer on its own thread with the real clock, driven as the main window and the browser drive it.
#include "archive/ArchiveWriterThread.h"
#include "archive/ArchiveFileName.h"
#include "ArchiveFiles.h"
#include "archive/ArchiveFolder.h"
#include "archive/ArchiveSettingsStore.h"
#include "archive/IArchiveSource.h"
#include "resources/PanelStrings.h"
#include "archive/ArchiveAlertBoxes.h"
#include "FileModes.h"
#include "ScriptedMessageBoxes.h"
#include "archive/SystemArchiveClock.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

class FixedSource : public IArchiveSource {
public:
    ArchiveSnapshot snapshot() override {
        ArchiveSnapshot snapshot;
        snapshot.isConnected = 1;
        // A value to recognize in the loaded file, which shows that the snapshot went through the
        // writer's thread to disk.
        snapshot.nValue[14] = 231;
        return snapshot;
    }
};

// Tests create their writer as a local, so it is destroyed before the source, clock and alerts
// that its hooks refer to. The state is shared between the test and the writer.
class ArchiveWriterThreadTest : public testing::Test {
protected:
    QString folder = archivefiles::freshFolder();
    FixedSource source;
    SystemArchiveClock clock;
    ScriptedMessageBoxes boxes;
    ArchiveAlertBoxes alerts{boxes};
    std::shared_ptr<ArchiveState> state = std::make_shared<ArchiveState>();

    void SetUp() override {
        ArchiveSettings settings = ArchiveSettings::defaults();
        // The shortest wait for records, since these tests spend real time.
        settings.nInterval = 1;
        ASSERT_TRUE(ArchiveSettingsStore::save(settings));
    }
    ArchiveWriter::Hooks hooks() {
        return {source, clock, alerts};
    }
    QString temporary() const { return folder + '/' + ArchiveFileName::temporary(); }
};

TEST_F(ArchiveWriterThreadTest, RecordThenStopLeavesTheFinishedFileAndNoTemporaryOne) {
    ArchiveWriterThread writer(state, folder, hooks());
    ASSERT_TRUE(writer.start());
    EXPECT_EQ(state->archiveRunning, 1);
    EXPECT_EQ(state->recordState, 0);
    state->record();
    // A header of 48 bytes and two records of 196 make 440 bytes. More may follow before the stop,
    // hence the "at least" in the later check.
    ASSERT_TRUE(archivefiles::eventually([&] { return QFile(temporary()).size() >= 48 + 2 * 196; }));
    // The checks that follow do not poll, so stopRecording() must return only after the file has
    // been closed and renamed.
    state->stopRecording();
    EXPECT_EQ(state->tempFileOpen, 0);
    const auto listed = ArchiveFolder::list(folder);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_GE(listed[0].records, 2);
    EXPECT_FALSE(QFile::exists(temporary()));
    EXPECT_EQ(ArchiveFolder::load(folder + '/' + listed[0].fileName).records[0].nValue[14], 231);
    writer.end();
    EXPECT_EQ(state->archiveRunning, 0);
}

// The real clock, counting how often an idle or paused writer wakes up.
class CountingClock : public SystemArchiveClock {
public:
    void idle(const ArchiveState& state, std::uint64_t seen) override {
        ++wakeUps;
        SystemArchiveClock::idle(state, seen);
    }
    void sleep(std::chrono::milliseconds duration) override {
        // Adds 1 for a sleep of a millisecond or less, which is how polling would show; longer
        // sleeps add 0.
        wakeUps += duration <= std::chrono::milliseconds(1);
        SystemArchiveClock::sleep(duration);
    }
    // Atomic because the writer's thread counts while the test's thread reads.
    std::atomic<int> wakeUps{0};
};

// An idle or paused writer sleeps until the browser or the window changes the state (it used to wake every
// millisecond), and still follows each change at once.
TEST_F(ArchiveWriterThreadTest, AnIdleOrPausedWriterSleepsUntilTheStateChanges) {
    // Declared before the writer so that it outlives the thread using it.
    CountingClock counting;
    ArchiveWriterThread writer(state, folder, {source, counting, alerts});
    ASSERT_TRUE(writer.start());
    // Polling every millisecond would give around 300 wake-ups in this time. The three allowed
    // leave room for the writer to settle after the state change just before.
    const auto idleFor = [&](const char* what) {
        SCOPED_TRACE(what);
        const int before = counting.wakeUps;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_LE(counting.wakeUps - before, 3);
    };
    idleFor("not recording");
    state->record();
    ASSERT_TRUE(archivefiles::eventually([&] { return QFile(temporary()).size() >= 48 + 196; }));
    state->togglePause();
    idleFor("paused");
    // Taken after the paused wait, so any growth beyond it comes from the resumed recording.
    const qint64 pausedSize = QFile(temporary()).size();
    state->togglePause();
    ASSERT_TRUE(archivefiles::eventually([&] { return QFile(temporary()).size() > pausedSize; }));
    state->stopRecording();
    EXPECT_FALSE(QFile::exists(temporary()));
    idleFor("stopped");
    writer.end();
    EXPECT_EQ(state->archiveRunning, 0);
}

TEST_F(ArchiveWriterThreadTest, CloseWhileRecordingOrPausedFinishesTheFileBeforeTheEnd) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "recording");
        // Each pass expects a single file, so the one from the pass before has to be gone.
        archivefiles::freshFolder();
        {
            ArchiveWriterThread writer(state, folder, hooks());
            ASSERT_TRUE(writer.start());
            state->record();
            ASSERT_TRUE(archivefiles::eventually([&] { return QFile(temporary()).size() >= 48 + 196; }));
            if (paused)
                state->togglePause();
            // Must finish the file before it returns, paused or not, as the next line looks for
            // the temporary file without waiting.
            writer.finishRecording();
            EXPECT_FALSE(QFile::exists(temporary()));
            writer.end();
        }
        EXPECT_EQ(ArchiveFolder::list(folder).size(), 1u);
        EXPECT_EQ(state->recordState, 0);
    }
}

// The temporary file and the dated file it becomes are the user's alone (less what the umask takes), and so is
// the dated file made from a leftover that an older panel left readable to others.
TEST_F(ArchiveWriterThreadTest, TheFilesOfARecordingAreTheUsersAlone) {
    // With umask 022 a file made with the usual 0666 would show up as 0644. With 077 it would come
    // out as 0600 anyway, so there the leftover's 0644 is the telling part.
    const std::pair<mode_t, int> cases[] = {{022, 0644}, {077, 0644}}; // the umask, the leftover's mode
    for (const auto& [mask, leftover] : cases) {
        SCOPED_TRACE("umask 0" + QString::number(mask, 8).toStdString());
        archivefiles::freshFolder();
        archivefiles::write(temporary(), archivefiles::file({4, 3, 2024}, {archivefiles::sample(1)}));
        // Set explicitly, since the mode a new file gets depends on the umask in force.
        ASSERT_EQ(::chmod(QFile::encodeName(temporary()).constData(), mode_t(leftover)), 0);
        // The umask belongs to the whole process, so it is set before the writer's thread starts
        // and, declared first, is restored only after the writer is gone.
        const testenv::ScopedUmask umask(mask);
        ArchiveWriterThread writer(state, folder, hooks());
        ASSERT_TRUE(writer.start());
        state->record();
        // The recording's own file, made after the leftover has been finished.
        ASSERT_TRUE(archivefiles::eventually([&] {
            // The size alone proves nothing: the leftover with its one record is 244 bytes too.
            // Only once its dated file exists is the temporary file the new recording's.
            return QFile::exists(folder + "/04032024.db") && QFile(temporary()).size() >= 48 + 196;
        }));
        // Checked while recording goes on, as the file must be private from the start and not just
        // after finishing.
        EXPECT_EQ(testenv::fileMode(temporary()), 0600) << std::oct << testenv::fileMode(temporary());
        writer.finishRecording();
        writer.end();
        const QStringList names = archivefiles::names(folder);
        EXPECT_GE(names.size(), 2); // more after a midnight
        EXPECT_TRUE(names.contains("04032024.db"));
        for (const QString& name : names)
            EXPECT_EQ(testenv::fileMode(folder + '/' + name), 0600)
                << name.toStdString() << " " << std::oct << testenv::fileMode(folder + '/' + name);
    }
}

TEST_F(ArchiveWriterThreadTest, AfterAFailureTheStateOutlivesTheThreadAndANewStartRecordsAgain) {
    const QString missing = folder + "/missing";
    ArchiveWriterThread writer(state, missing, hooks());
    ASSERT_TRUE(writer.start());
    state->record();
    // The thread ends by itself here, without end(). The box is read right after this, so it has
    // to be shown before archiveRunning falls to 0.
    ASSERT_TRUE(archivefiles::eventually([&] { return state->archiveRunning == 0; }));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, PanelText::archiveCreateFailed);
    EXPECT_EQ(state->recordState, 0);

    ASSERT_TRUE(QDir().mkpath(missing));
    // The same writer and state serve again: start() must cope with a thread that has already run
    // out.
    ASSERT_TRUE(writer.start());
    state->record();
    ASSERT_TRUE(archivefiles::eventually(
        [&] { return QFile(missing + '/' + ArchiveFileName::temporary()).size() >= 48 + 196; }));
    writer.finishRecording();
    writer.end();
    EXPECT_EQ(ArchiveFolder::list(missing).size(), 1u);
}

} // namespace
