/*
 * Lets a worker wait for its message box without blocking the GUI thread when that needs the link.
 * Both wake-up reasons, a closed box and a GUI use, are changed under one mutex and announced
 * through one condition.
 */
#include "live/LinkBoxGate.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// A count, not a flag, so overlapping scopes stay quiet until the last one ends.
std::atomic<int> quietCalls{0};

// Workers waiting for their boxes: released when a box closes or the GUI thread needs the link.
struct WorkerGate {
    std::mutex mutex; // guards guiUses and every box's closed flag
    std::condition_variable changed;
    int guiUses = 0;
};

WorkerGate& gate() {
    static WorkerGate instance;
    return instance;
}

} // namespace

bool LinkBoxGate::quiet() { return quietCalls > 0; }

bool LinkBoxGate::onGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void LinkBoxGate::waitForBox(const std::shared_ptr<bool>& closed) {
    std::unique_lock lock(gate().mutex);
    // The condition is tested before sleeping, so a box closed earlier does not hang the worker.
    gate().changed.wait(lock, [&closed] { return *closed || gate().guiUses > 0; });
}

void LinkBoxGate::boxClosed(const std::shared_ptr<bool>& closed) {
    const std::lock_guard lock(gate().mutex);
    *closed = true;
    gate().changed.notify_all();
}

LinkBoxGate::QuietBoxes::QuietBoxes() { ++quietCalls; }

LinkBoxGate::QuietBoxes::~QuietBoxes() { --quietCalls; }

// The thread check is kept, so the destructor lowers the count only if it was raised here.
LinkBoxGate::GuiLinkUse::GuiLinkUse() : onGuiThread_(onGuiThread()) {
    if (!onGuiThread_)
        return;
    const std::lock_guard lock(gate().mutex);
    ++gate().guiUses;
    gate().changed.notify_all();
}

LinkBoxGate::GuiLinkUse::~GuiLinkUse() {
    if (!onGuiThread_)
        return;
    const std::lock_guard lock(gate().mutex);
    --gate().guiUses;
}
