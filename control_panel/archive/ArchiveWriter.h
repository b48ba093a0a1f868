#pragma once
// The archive writer's loop: while recording is on, one record of the panel's current values every record
// interval into the temporary file, a new file at each start of recording and at midnight, the file
// finished when recording stops. run() is the body of the writer's thread.
//
// A record that cannot be written (a full disk) is left out and counted in droppedRecords, and the first
// one of a recording is told through the alerts; the recording goes on. A file that holds the most
// records a file may have is finished like one at midnight.
//
// Failures (the temporary file cannot be created or finished) are told through the alerts, after which
// run() returns. The alert is raised on the writer's thread after the shared state has been settled
// (tempFileOpen clear), so a window waiting for the writer never waits for the box; the program's alerts must
// therefore not need that window's thread to return (post them).

#include "archive/ArchiveState.h"
#include "archive/TemporaryArchive.h"

#include <QDate>
#include <QString>
#include <functional>

class IArchiveClock;
class IArchiveSource;
class IArchiveAlerts;

class ArchiveWriter {
public:
    struct Hooks {
        IArchiveSource& source;
        IArchiveClock& clock;
        IArchiveAlerts& alerts;
    };

    ArchiveWriter(ArchiveState& state, QString folder, Hooks hooks);

    // Sets archiveRunning and calls running, reads the stored archive settings (auto-record, interval),
    // records until archiveRunning is cleared or a failure ends it, then clears recordState, tempFileOpen
    // and archiveRunning.
    void run(const std::function<void()>& running = {});

private:
    void loop();
    bool recordingPass();
    bool openFile();
    bool finishFile();
    bool finishAfterStop();
    void appendRecord(const QDateTime& now);
    void dropRecord();
    void waitInterval();
    void waitWhilePaused();
    bool fail(const QString& text);

    ArchiveState& state_;
    Hooks hooks_;
    TemporaryArchive file_;
    QDate fileDate_;
};
