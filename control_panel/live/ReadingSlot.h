#pragma once
// The hand-over of a relay's readings from its polling thread to the GUI thread: one slot holds the latest
// reading, and at most one flush waits in the GUI thread's queue (through a GuiTaskQueue), so a fast relay
// never makes the window fall behind: however many readings come, the GUI thread shows the newest once.
// Create it on the GUI thread; it must outlive the worker that puts into it.

#include "GuiTaskQueue.h"
#include "live/RelayReading.h"

#include <functional>
#include <mutex>

class ReadingSlot {
public:
    // Called on the GUI thread with the reading a flush takes.
    using Show = std::function<void(const RelayReadingPtr&)>;

    explicit ReadingSlot(Show show) : show_(std::move(show)) {}

    // Any thread: the reading replaces the one waiting; a flush is posted unless one waits already.
    void put(RelayReadingPtr reading);
    // GUI thread: shows the reading waiting (if any); drops it (after the worker has ended).
    void flush();
    void discard();
    // Whether a reading waits, for tests and the benchmark.
    bool waiting() const;

private:
    Show show_;
    GuiTaskQueue flushes_; // a flush still waiting dies with the slot
    mutable std::mutex mutex_; // guards latest_ and flushPosted_
    RelayReadingPtr latest_;
    bool flushPosted_ = false;
};
