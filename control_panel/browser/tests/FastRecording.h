#pragma once
// A recording in progress for the browser's tests: the panel's archive writer on its own thread, recording
// into a folder about a record a millisecond (its one-second waits shortened), each record's value 0
// counting the records from 0, so that a reader can tell whole records in order from anything else.

#include "ArchiveFiles.h"
#include "ScriptedMessageBoxes.h"
#include "archive/ArchiveAlertBoxes.h"
#include "archive/ArchiveFileName.h"
#include "archive/ArchiveSettingsStore.h"
#include "archive/ArchiveWriterThread.h"
#include "archive/IArchiveSource.h"
#include "archive/SystemArchiveClock.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

class CountingSource : public IArchiveSource {
public:
    ArchiveSnapshot snapshot() override {
        ArchiveSnapshot snapshot;
        snapshot.isConnected = 1;
        snapshot.nValue[0] = taken_++;
        return snapshot;
    }

private:
    std::atomic<std::int32_t> taken_{0};
};

class ShortSleepClock : public SystemArchiveClock {
public:
    void sleep(std::chrono::milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

class FastRecording {
public:
    // Starts recording into folder (made when missing) and returns once records are in the temporary file.
    explicit FastRecording(const QString& folder) : folder_(folder) {
        ArchiveSettings settings = ArchiveSettings::defaults();
        settings.nInterval = 1;
        EXPECT_TRUE(ArchiveSettingsStore::save(settings));
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(writer_.start());
        writer_.state().record();
        EXPECT_TRUE(archivefiles::eventually([this] { return QFile(temporary()).size() >= 48 + 3 * 196; }));
    }
    ~FastRecording() { writer_.end(); }

    // "Стоп": returns once the writer has finished the file.
    void stop() { writer_.finishRecording(); }
    QString temporary() const { return folder_ + '/' + ArchiveFileName::temporary(); }
    // The writer told nothing (no file it could not create, write or finish).
    const ScriptedMessageBoxes& alerts() const { return boxes_; }

private:
    QString folder_;
    CountingSource source_;
    ShortSleepClock clock_;
    ScriptedMessageBoxes boxes_;
    ArchiveAlertBoxes alerts_{boxes_};
    ArchiveWriterThread writer_{std::make_shared<ArchiveState>(), folder_, {source_, clock_, alerts_}};
};
