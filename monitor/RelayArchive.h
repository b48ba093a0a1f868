#pragma once
// A relay's measurement archive in the panel's format, in a folder of its own: the panel's archive writer on
// its own thread, recording from start to stop with the panel's stored record interval, reading the relay's
// last whole poll. A temporary file left by a killed monitor is finished by the next start, as the panel
// does with its own.

#include "archive/ArchiveWriterThread.h"
#include "archive/IArchiveAlerts.h"
#include "archive/SystemArchiveClock.h"
#include "live/PanelArchiveSource.h"
#include "live/RelayState.h"

#include <QString>

class RelayArchive : private IArchiveAlerts {
public:
    RelayArchive(const RelayState& relay, const QString& folder);
    ~RelayArchive() override;
    RelayArchive(const RelayArchive&) = delete;
    RelayArchive& operator=(const RelayArchive&) = delete;

    // False when the folder cannot be made or no thread started.
    bool start();
    // Finishes the temporary file and ends the writer's thread.
    void stop();

private:
    QString folder_;
    PanelArchiveSource source_;
    SystemArchiveClock clock_;
    ArchiveWriterThread writer_;
    bool running_ = false;

    void alert(const QString& caption, const QString& text, Severity severity) override;
};
