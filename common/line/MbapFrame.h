#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Modbus TCP framing: the 7-byte MBAP header (transaction id, protocol id 0, length of what follows, unit
// id) before the PDU, and the translation to and from the RTU frame (unit id, PDU, CRC) the link speaks.
class MbapFrame {
public:
    static constexpr std::size_t kHeaderSize = 7;
    // The largest length field a Modbus TCP frame can carry: unit id and a PDU of at most 253 bytes.
    static constexpr std::size_t kMaxLengthField = 254;

    struct Frame {
        std::uint16_t transaction = 0;
        std::uint8_t unit = 0;
        std::vector<std::uint8_t> pdu;
    };

    // The MBAP frame for an RTU frame of at least 4 bytes (its CRC is left out, not checked).
    static std::vector<std::uint8_t> fromRtu(std::uint16_t transaction, std::span<const std::uint8_t> rtu);
    static std::vector<std::uint8_t> encode(std::uint16_t transaction, std::uint8_t unit,
                                            std::span<const std::uint8_t> pdu);
    // The RTU frame carrying `unit` and `pdu`, with its CRC.
    static std::vector<std::uint8_t> toRtu(std::uint8_t unit, std::span<const std::uint8_t> pdu);
    // The size of the Modbus TCP frame that carries an RTU frame of `rtuSize` bytes (at least 4).
    static constexpr std::size_t tcpSize(std::size_t rtuSize) { return rtuSize - kRtuOverhead + kHeaderSize; }

    struct Taken {
        enum Kind { Incomplete, Whole, Malformed } kind = Incomplete;
        Frame frame;
        std::size_t used = 0; // bytes of the stream the whole frame took
    };
    // Takes the first frame from the start of a byte stream. A protocol id other than 0 or a length field
    // outside 2 … kMaxLengthField is malformed: the stream cannot be followed beyond it.
    static Taken take(std::span<const std::uint8_t> stream);
    // Bytes the first frame of a stream still lacks: what its header lacks, then what the frame lacks; 0 once
    // it is whole or its header is malformed. A reader that takes no more never holds more than one frame.
    static std::size_t lacking(std::span<const std::uint8_t> stream);

private:
    static constexpr std::size_t kRtuOverhead = 3; // address before the PDU, CRC after it; the unit id stands
                                                   // for the address
    // The length field of a sound header at the start of `stream` (of at least kHeaderSize bytes).
    static std::optional<std::size_t> soundLength(std::span<const std::uint8_t> stream);
};
