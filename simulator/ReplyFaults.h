#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Line faults the simulated relay can be told to make: silence, a corrupted CRC, replies from another
// slave address, an exception to every request, late replies.
class ReplyFaults {
public:
    using Bytes = std::vector<std::uint8_t>;
    enum class Mode { None, Silence, CorruptCrc, WrongAddress, Exception };

    void set(Mode mode, std::uint8_t argument = 0) {
        mode_ = mode;
        argument_ = argument;
    }
    void setLate(std::chrono::milliseconds delay) { late_ = delay; }
    void clear() {
        mode_ = Mode::None;
        late_ = std::chrono::milliseconds(0);
    }

    Mode mode() const { return mode_; }
    std::uint8_t exceptionCode() const { return argument_; }
    std::chrono::milliseconds late() const { return late_; }
    // The reply as the faulty relay sends it; `applied` receives the name of the fault that changed it.
    Bytes distort(Bytes reply, std::vector<std::string>& applied) const;

private:
    Mode mode_ = Mode::None;
    std::uint8_t argument_ = 0;
    std::chrono::milliseconds late_{0};
};
