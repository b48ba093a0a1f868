#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// One single-register Modbus RTU request (function 03 reads one holding register, function 06 writes
// one) and the judging of the reply collected for it.
class RegisterRequest {
public:
    static constexpr std::uint8_t kReadFunction = 0x03;
    static constexpr std::uint8_t kWriteFunction = 0x06;
    static constexpr std::size_t kFrameSize = 8;

    // The frame carries the low 8 bits of `address` and the low 16 bits of `reg`; the reply is judged
    // against the full numbers, so a device can never confirm an address or register that did not fit.
    static RegisterRequest read(std::uint32_t address, std::uint32_t reg);
    static RegisterRequest write(std::uint32_t address, std::uint32_t reg, std::uint16_t value);

    const std::array<std::uint8_t, kFrameSize>& frame() const { return frame_; }

    struct Verdict {
        std::int32_t result = 0;        // a read: its data byte count; a write: 0; else a negative result code
        std::uint8_t exceptionCode = 0; // the device's exception code when result is exceptionReply
    };
    // Judges the reply bytes collected so far; nothing while more bytes are needed. A read reply with
    // more data bytes than `dataCapacity` is refused.
    std::optional<Verdict> judge(std::span<const std::uint8_t> reply, std::size_t dataCapacity) const;

private:
    RegisterRequest(std::uint32_t address, std::uint32_t reg, std::uint8_t function, std::uint16_t word);

    std::uint32_t address_;
    std::uint32_t reg_;
    std::array<std::uint8_t, kFrameSize> frame_{};

    std::uint8_t function() const { return frame_[1]; }
    std::size_t expectedLength(std::span<const std::uint8_t> reply) const;
    Verdict judgeComplete(std::span<const std::uint8_t> reply, std::size_t dataCapacity) const;
};
