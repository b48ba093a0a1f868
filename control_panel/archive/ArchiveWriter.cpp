/*
 * Turns the shared recording state into calls on one TemporaryArchive. Each turn of the loop takes
 * one small step (open, finish or append one record), and a step that returns false ends run(). A
 * change of date or a full file only finishes the file; the next turn finds it closed and opens a
 * new one. All of it runs on the thread that calls run(), and other threads steer it through
 * ArchiveState alone.
 */
#include "archive/ArchiveWriter.h"

#include "archive/ArchiveSettingsStore.h"
#include "archive/IArchiveClock.h"
#include "archive/IArchiveSource.h"
#include "archive/IArchiveAlerts.h"
#include "LogCategories.h"
#include "resources/PanelStrings.h"

#include <cstring>

using namespace std::chrono_literals;

ArchiveWriter::ArchiveWriter(ArchiveState& state, QString folder, Hooks hooks)
    : state_(state), hooks_(std::move(hooks)), file_(std::move(folder)) {}

void ArchiveWriter::run(const std::function<void()>& running) {
    state_.archiveRunning = 1;
    if (running)
        running();
    loop();
    // Reached both when archiveRunning was cleared and when a step failed. archiveRunning goes
    // last, so the writer counts as running until the other two fields are settled.
    state_.recordState = 0;
    state_.tempFileOpen = 0;
    state_.archiveRunning = 0;
}

void ArchiveWriter::loop() {
    const ArchiveSettings settings = ArchiveSettingsStore::load();
    state_.recordInterval = std::int32_t(settings.intervalSeconds());
    if (settings.nAutoRecord == 1)
        state_.recordState = ArchiveState::kRecording;
    while (state_.archiveRunning) {
        // The change count is read before the state, so a change that falls between the two reads
        // ends idle() at once instead of being slept through.
        const std::uint64_t seen = state_.changes();
        const bool recording = state_.recording();
        if (!(recording ? recordingPass() : finishAfterStop()))
            return;
        // The record interval is spent in waitInterval(); this short sleep keeps the loop from
        // spinning when the interval is 0.
        if (recording)
            hooks_.clock.sleep(1ms);
        else
            hooks_.clock.idle(state_, seen);
        waitWhilePaused();
    }
}

bool ArchiveWriter::recordingPass() {
    if (!file_.isOpen())
        return openFile();
    const QDateTime now = hooks_.clock.now();
    // A file belongs to the day it was opened. One opened at 23:59:58 is finished by the first
    // pass after midnight, which writes no record; the next record goes into the file the
    // following turn opens.
    if (now.date() != fileDate_ || file_.full())
        return finishFile();
    appendRecord(now);
    waitInterval();
    return true;
}

bool ArchiveWriter::openFile() {
    // Set before the attempt, so it also covers the finishing of a leftover; finishFile() or
    // fail() clears it.
    state_.tempFileOpen = 1;
    switch (file_.open()) {
    case TemporaryArchive::Opening::failed:
        return fail(PanelText::archiveCreateFailed);
    case TemporaryArchive::Opening::leftover:
        qCDebug(lcArchive) << "finishing a temporary file left from an earlier run";
        return finishFile();
    case TemporaryArchive::Opening::fresh:
        break;
    }
    // The date is read once for both the header and fileDate_, so the two agree even if midnight
    // passes during the write.
    const QDate today = hooks_.clock.now().date();
    if (!file_.writeHeader({today.day(), today.month(), today.year()}))
        return fail(PanelText::archiveCreateFailed);
    fileDate_ = today;
    qCDebug(lcArchive) << "recording into a new temporary file dated" << today;
    return true;
}

// Leaves droppedRecords alone: it counts over a whole recording, which may span several files, and
// finishAfterStop() resets it.
bool ArchiveWriter::finishFile() {
    if (!file_.finish())
        return fail(PanelText::archiveSaveFailed);
    qCDebug(lcArchive) << "finished as" << file_.finishedName() << "with" << state_.droppedRecords
                       << "records of the recording lost so far";
    state_.tempFileOpen = 0;
    return true;
}

// Runs on every turn without recording; once the file is closed it only resets the two fields
// again.
bool ArchiveWriter::finishAfterStop() {
    if (file_.isOpen() && !file_.finish()) {
        state_.recordState = 0;
        return fail(PanelText::archiveSaveFailed);
    }
    state_.tempFileOpen = 0;
    state_.droppedRecords = 0;
    return true;
}

void ArchiveWriter::appendRecord(const QDateTime& now) {
    const ArchiveSnapshot snapshot = hooks_.source.snapshot();
    _tagSTRUCT_DATA record;
    record.nLink = snapshot.isConnected & 0xFF;
    record.nHour = std::uint16_t(now.time().hour());
    record.nMinute = std::uint16_t(now.time().minute());
    record.nSecond = std::uint16_t(now.time().second());
    record.nAlarmMask = snapshot.alarmMask;
    // Copies as many bytes as the record's array holds, so the snapshot's array must be at least
    // that large and have the same element type.
    std::memcpy(record.nValue, snapshot.nValue, sizeof record.nValue);
    if (!file_.append(record))
        dropRecord();
}

// The user hears of the first record a recording loses; the count goes on, for the log and the windows.
void ArchiveWriter::dropRecord() {
    const std::int32_t dropped = ++state_.droppedRecords;
    qCDebug(lcArchive) << "record" << dropped
                       << "of this recording did not reach the file:" << file_.errorText();
    if (dropped == 1)
        hooks_.alerts.alert(PanelText::errorCaption, PanelText::archiveRecordsDropped.arg(file_.errorText()),
                            IArchiveAlerts::Severity::Warning);
}

// The record interval in 1 s steps, ended early when recording is switched off; a pause does not end it.
void ArchiveWriter::waitInterval() {
    // recordInterval is read again before each step, so a new value already applies to the current
    // wait: raised from 5 to 10 in the third second, it makes the wait ten steps long.
    for (std::int32_t second = 0;
         second < state_.recordInterval && state_.recording() && state_.archiveRunning; ++second)
        hooks_.clock.sleep(1000ms);
}

void ArchiveWriter::waitWhilePaused() {
    // As in loop(), the change count is taken before paused() is tested. The file stays open
    // during a pause.
    for (std::uint64_t seen = state_.changes(); state_.paused() && state_.archiveRunning;
         seen = state_.changes())
        hooks_.clock.idle(state_, seen);
}

bool ArchiveWriter::fail(const QString& text) {
    state_.tempFileOpen = 0;
    hooks_.alerts.alert(PanelText::errorCaption, text, IArchiveAlerts::Severity::Critical);
    return false;
}
