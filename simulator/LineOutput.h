#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// Lines to a descriptor that must never make the simulator wait: the descriptor is switched to
// non-blocking writes, lines wait in a bounded buffer, and a line that does not fit is dropped whole and
// counted. Once there is room again a line "dropped N" tells how many were lost. A reader that has gone
// (a closed pipe) makes every later line a dropped one.
class LineOutput {
public:
    static constexpr std::size_t kCapacity = 64 * 1024;
    // Room beyond the capacity that only answers may take.
    static constexpr std::size_t kAnswerRoom = 4 * 1024;

    // `owned`: the descriptor is closed with the output. The descriptor's flags are restored at the end.
    LineOutput(int fd, bool owned);
    LineOutput(const LineOutput&) = delete;
    LineOutput& operator=(const LineOutput&) = delete;
    ~LineOutput();

    // Queues the line (a newline is added) and writes what the descriptor takes now.
    void write(const std::string& line);
    // The same for a line its reader waits for (a command's answer), which may also take kAnswerRoom beyond
    // the capacity: a flood of log lines never loses an answer, only a reader that leaves its answers unread.
    void writeAnswer(const std::string& line);
    // Writes what the descriptor takes now.
    void flush();
    // Keeps writing for at most `limit`, for the last lines before the program ends.
    void drain(std::chrono::milliseconds limit);

    int fd() const { return fd_; }
    bool pending() const { return !buffer_.empty(); }
    std::uint64_t dropped() const { return dropped_; }

private:
    int fd_;
    bool owned_;
    int flags_;
    std::string buffer_;
    std::uint64_t dropped_ = 0;
    std::uint64_t unreported_ = 0;
    bool gone_ = false;

    bool fits(std::size_t length, std::size_t capacity = kCapacity) const {
        return buffer_.size() + length <= capacity;
    }
    // Queues `line` behind the note of the lines dropped since the last one, when both fit in `capacity`;
    // otherwise drops it too.
    void queue(const std::string& line, std::size_t capacity);
};
