/*
 * Turns lines into non-blocking writes through one string buffer. Both public write methods end in
 * queue, which either appends a whole line and flushes at once or counts the line as dropped.
 * flush moves bytes from the front of the buffer to the descriptor until it takes no more; what is
 * left waits for the next queued line, flush or drain.
 */
#include "LineOutput.h"

#include "SimulatorStrings.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

LineOutput::LineOutput(int fd, bool owned) : fd_(fd), owned_(owned), flags_(::fcntl(fd, F_GETFL)) {
    if (flags_ >= 0)
        ::fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
}

LineOutput::~LineOutput() {
    if (flags_ >= 0)
        ::fcntl(fd_, F_SETFL, flags_); // standard output may be a terminal that the shell shares
    if (owned_)
        ::close(fd_);
}

void LineOutput::queue(const std::string& line, std::size_t capacity) {
    if (unreported_ > 0 && !gone_) {
        std::string note = SimulatorText::droppedLines + std::to_string(unreported_) + "\n";
        if (fits(note.size() + line.size() + 1, capacity)) {
            buffer_ += note;
            unreported_ = 0;
        }
    }
    // unreported_ is still above zero here only when the note did not fit, so the note ends up
    // exactly where the lines are missing.
    if (gone_ || unreported_ > 0 || !fits(line.size() + 1, capacity)) {
        ++dropped_;
        ++unreported_;
        return;
    }
    buffer_ += line;
    buffer_ += '\n';
    flush();
}

void LineOutput::write(const std::string& line) { queue(line, kCapacity); }

void LineOutput::writeAnswer(const std::string& line) { queue(line, kCapacity + kAnswerRoom); }

void LineOutput::flush() {
    while (!buffer_.empty() && !gone_) {
        ssize_t n = ::write(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            // A write may end in the middle of a line; the rest stays in front and goes out first
            // next time.
            buffer_.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && errno != EAGAIN)
                gone_ = true; // no reader any more (EPIPE) or a broken descriptor
            break;
        }
    }
    if (gone_)
        buffer_.clear();
}

void LineOutput::drain(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    flush();
    while (pending() && !gone_) {
        // Rounded up, so that 0.4 ms left still polls for 1 ms instead of counting as 0 and ending
        // the drain early.
        auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd fd{fd_, POLLOUT, 0};
        if (left <= 0 || ::poll(&fd, 1, static_cast<int>(left)) <= 0)
            return;
        flush();
    }
}
