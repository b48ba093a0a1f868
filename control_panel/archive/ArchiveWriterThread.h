#pragma once
// The archive writer's thread, from the main window's opening to its close. The shared state is held
// apart from the thread and the windows, so the archive browser may outlive the thread and the other way
// round.
//
// The main window's close: finishRecording() (recording off, the temporary file finished before the
// program ends), later end() (the loop ends, the thread is joined).

#include "archive/ArchiveWriter.h"

#include <memory>
#include <thread>

class ArchiveWriterThread {
public:
    ArchiveWriterThread(std::shared_ptr<ArchiveState> state, QString folder, ArchiveWriter::Hooks hooks);
    ~ArchiveWriterThread();
    ArchiveWriterThread(const ArchiveWriterThread&) = delete;
    ArchiveWriterThread& operator=(const ArchiveWriterThread&) = delete;

    // Starts a writer unless one runs; returns once it has set archiveRunning. False when no thread could
    // be started (the main window then asks whether to try again).
    bool start();
    void finishRecording() { state_->stopRecording(); }
    void end();

    ArchiveState& state() { return *state_; }

private:
    std::shared_ptr<ArchiveState> state_;
    QString folder_;
    ArchiveWriter::Hooks hooks_;
    std::unique_ptr<ArchiveWriter> writer_;
    std::thread thread_;
};
