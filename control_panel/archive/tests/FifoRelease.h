#pragma once
// Releases a reader stuck in opening a FIFO (by opening the FIFO's other end) should one still wait after a
// generous time, so that a reader that waits fails its test instead of hanging it.

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

class FifoRelease {
public:
    explicit FifoRelease(QString fifo);
    ~FifoRelease();
    FifoRelease(const FifoRelease&) = delete;
    FifoRelease& operator=(const FifoRelease&) = delete;

    // Ends the watch; true when a reader had to be released.
    bool finish();

private:
    void watch(const QString& fifo);

    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool needed_ = false;
    std::thread thread_;
};
