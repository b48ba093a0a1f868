/*
 * At most one announcing event is in flight however many tasks wait: post() sends it when none is,
 * and runNext() sends the next while tasks remain.
 */
#include "GuiTaskQueue.h"

GuiTaskQueue::GuiTaskQueue(QObject* parent) : QObject(parent) {
    connect(this, &GuiTaskQueue::taskWaiting, this, &GuiTaskQueue::runNext, Qt::QueuedConnection);
}

void GuiTaskQueue::post(std::function<void()> task) {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (!announced_) {
        announced_ = true;
        emit taskWaiting(QPrivateSignal());
    }
}

void GuiTaskQueue::clear() {
    const std::lock_guard lock(mutex_);
    // An announcement on its way stays valid: runNext() then finds nothing and resets announced_.
    tasks_.clear();
}

void GuiTaskQueue::runNext() {
    std::function<void()> task;
    {
        const std::lock_guard lock(mutex_);
        if (tasks_.empty()) {
            announced_ = false;
            return;
        }
        task = std::move(tasks_.front());
        tasks_.pop_front();
        announced_ = !tasks_.empty();
        if (announced_)
            emit taskWaiting(QPrivateSignal());
    }
    // Run outside the lock, so the task may itself call post() or clear().
    task();
}
