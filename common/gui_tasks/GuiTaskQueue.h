#pragma once
// Work that a worker thread hands to the GUI thread. Each task runs there, in the order posted, one an event:
// a box that one task shows lets the next ones run in its own event loop, as separate queued calls would.
// Tasks wait under a mutex, and the event that announces them is posted while that mutex is held, so all the
// worker did before posting is visible to the task once the GUI thread takes it; a queued call alone hands its
// data over under Qt's own lock, which ThreadSanitizer cannot see. Create the queue on the GUI thread; tasks
// still waiting when it is cleared or destroyed never run.

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

class GuiTaskQueue : public QObject {
    Q_OBJECT
public:
    explicit GuiTaskQueue(QObject* parent = nullptr);

    // Any thread.
    void post(std::function<void()> task);
    void clear();

signals:
    // The oldest task waits; connected queued to runNext().
    void taskWaiting(QPrivateSignal);

private:
    // GUI thread: announces the next task, then runs the oldest.
    void runNext();

    std::mutex mutex_; // guards tasks_ and announced_
    std::deque<std::function<void()>> tasks_;
    bool announced_ = false; // a taskWaiting() event is on its way
};
