/*
 * Records one relay into its own folder through a writer thread, which is handed the reading
 * source, the clock and this object for its alerts.
 */
#include "RelayArchive.h"

#include "LogCategories.h"
#include "MonitorStrings.h"
#include "platform/PrivateFiles.h"

#include <memory>

// writer_ is declared after source_ and clock_, so they are built before it and outlive it.
RelayArchive::RelayArchive(const RelayState& relay, const QString& folder)
    : folder_(folder), source_(relay),
      writer_(std::make_shared<ArchiveState>(), folder, ArchiveWriter::Hooks{source_, clock_, *this}) {}

RelayArchive::~RelayArchive() { stop(); }

bool RelayArchive::start() {
    if (!PrivateFiles::makeFolder(folder_) || !writer_.start()) {
        qCWarning(lcArchive).noquote() << MonitorText::logNoArchive.arg(folder_);
        return false;
    }
    writer_.state().record();
    running_ = true;
    return true;
}

void RelayArchive::stop() {
    // The destructor calls stop() too, so a second call must do nothing.
    if (!running_)
        return;
    running_ = false;
    writer_.finishRecording();
    writer_.end();
}

void RelayArchive::alert(const QString& caption, const QString& text, Severity) {
    qCWarning(lcArchive).noquote() << folder_ << caption << text;
}
