#pragma once
// A client's end of the simulator's pseudo-terminal or of a socket that notes when each byte arrived.

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <vector>

class TimedReader {
public:
    using Clock = std::chrono::steady_clock;
    struct Arrival {
        Clock::time_point at;
        std::uint8_t byte;
    };

    explicit TimedReader(int fd) : fd_(fd) {}

    // Reads until `count` bytes have come, or until nothing more comes for `quiet` (or `limit` is over).
    std::vector<Arrival> read(std::size_t count, std::chrono::milliseconds quiet = std::chrono::milliseconds(300),
                              std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) const {
        std::vector<Arrival> arrived;
        const auto end = Clock::now() + limit;
        while (arrived.size() < count && Clock::now() < end) {
            pollfd fd{fd_, POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(quiet.count())) <= 0)
                break;
            std::uint8_t buffer[256];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            const auto now = Clock::now();
            for (ssize_t i = 0; i < n; ++i)
                arrived.push_back({now, buffer[i]});
        }
        return arrived;
    }

    static std::vector<std::uint8_t> bytesOf(const std::vector<Arrival>& arrived) {
        std::vector<std::uint8_t> bytes;
        for (const Arrival& a : arrived)
            bytes.push_back(a.byte);
        return bytes;
    }

private:
    int fd_;
};
