#pragma once
// Ctrl-C (SIGINT), SIGTERM and SIGHUP as a stop request: the signals are blocked in every thread (create
// this object before any other thread) and read from a signalfd by a thread of its own, which calls `stop`
// once for the first of them. The device command then ends between two rows, as it ends for a stop from the
// configurator's window.

#include <functional>
#include <thread>

class StopOnSignals {
public:
    explicit StopOnSignals(std::function<void()> stop);
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    void watch();

    std::function<void()> stop_;
    int signalFd_ = -1;
    int endFd_ = -1; // written by the destructor: the watch ends
    std::thread watcher_;
};
