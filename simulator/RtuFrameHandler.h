#pragma once

#include "RegisterBank.h"

#include <cstdint>
#include <optional>
#include <vector>

// The relay's Modbus RTU slave: one request frame in, the reply frame out (or none). Serves function 03
// (1 to 125 registers) and 06, answers other functions with exception 01; frames with a bad CRC, for
// another slave or too short to be a request get no answer. A write to the broadcast address is carried
// out without an answer.
class RtuFrameHandler {
public:
    using Bytes = std::vector<std::uint8_t>;

    RtuFrameHandler(RegisterBank& bank, std::uint8_t address) : bank_(bank), address_(address) {}

    std::optional<Bytes> handle(const Bytes& frame);
    // A frame to the broadcast address: a write of one register (function 06) is carried out, nothing is
    // answered.
    void carryOutBroadcast(const Bytes& frame);
    // True for a frame this slave answers: long enough, its address, a good CRC, and the relay is up.
    bool accepts(const Bytes& frame) const;
    std::uint8_t address() const { return address_; }
    void setAddress(std::uint8_t address) { address_ = address; }

    static constexpr std::size_t kFixedRequest = 8; // functions 03 and 06: address, function, two words, CRC
    static constexpr std::uint8_t kRead = 0x03;
    static constexpr std::uint8_t kWrite = 0x06;
    static constexpr std::uint8_t kBroadcast = 0;

    // A request of 8 bytes for function 03 or 06 (its CRC aside).
    static bool isReadOrWrite(const Bytes& frame) {
        return frame.size() == kFixedRequest && (frame[1] == kRead || frame[1] == kWrite);
    }
    // The word at `at`, high byte first: the register at 2, the count or value at 4.
    static int wordAt(const Bytes& frame, std::size_t at) { return (frame[at] << 8) | frame[at + 1]; }
    static Bytes withCrc(Bytes body);
    static bool crcOk(const Bytes& frame);
    static Bytes exceptionReply(std::uint8_t address, std::uint8_t function, std::uint8_t code);

private:
    RegisterBank& bank_;
    std::uint8_t address_;

    Bytes readHolding(const Bytes& frame);
    Bytes writeSingle(const Bytes& frame);
};
