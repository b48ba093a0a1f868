/*
 * A second thread waits up to 30 seconds for finish(); if that does not come, it opens the FIFO
 * for writing, which frees a reader blocked in its own open.
 */
#include "FifoRelease.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

// thread_ is the last member, so everything watch() uses exists before it starts.
FifoRelease::FifoRelease(QString fifo) : thread_([this, fifo = std::move(fifo)] { watch(fifo); }) {}

FifoRelease::~FifoRelease() {
    if (thread_.joinable())
        finish();
}

bool FifoRelease::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    done_.notify_one();
    thread_.join();
    return needed_;
}

void FifoRelease::watch(const QString& fifo) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (done_.wait_for(lock, std::chrono::seconds(30), [this] { return finished_; }))
        return;
    // With O_NONBLOCK this fails at once when nobody is reading, so needed_ tells whether a reader
    // was there.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    needed_ = fd >= 0;
    if (fd >= 0)
        ::close(fd);
}
