/*
 * Owns one ArchiveWriter and the thread it runs on. start() blocks until run() reports that
 * archiveRunning is set, and end() signals the state before it joins.
 */
#include "archive/ArchiveWriterThread.h"

#include <future>
#include <system_error>

ArchiveWriterThread::ArchiveWriterThread(std::shared_ptr<ArchiveState> state, QString folder,
                                         ArchiveWriter::Hooks hooks)
    : state_(std::move(state)), folder_(std::move(folder)), hooks_(std::move(hooks)) {}

ArchiveWriterThread::~ArchiveWriterThread() {
    end();
}

bool ArchiveWriterThread::start() {
    if (state_->archiveRunning)
        return true;
    // A writer that ended by itself (after a failure) is joined before the next one starts.
    if (thread_.joinable())
        thread_.join();
    // Destroys the previous writer, whose run() was the old thread's body, so the join above has
    // to come first.
    writer_ = std::make_unique<ArchiveWriter>(*state_, folder_, hooks_);
    std::promise<void> running;
    std::future<void> started = running.get_future();
    try {
        thread_ = std::thread([this, &running] { writer_->run([&running] { running.set_value(); }); });
    } catch (const std::system_error&) {
        return false;
    }
    started.wait();
    return true;
}

void ArchiveWriterThread::end() {
    // Must precede the join, which waits for the loop to end. A second call finds nothing to join,
    // so the destructor may follow an explicit end().
    state_->endWriter();
    if (thread_.joinable())
        thread_.join();
}
