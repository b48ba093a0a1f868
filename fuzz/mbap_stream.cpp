// The Modbus TCP framing of a gateway's byte stream (MbapFrame::take), as the network link and the
// simulator's gateway follow it. Input: the stream bytes.
// Oracles: a whole frame takes exactly its header and the length field's bytes, has protocol id 0 and a
// length within 2 … 254, and turned into RTU form and back gives the same bytes; a malformed head is
// malformed whatever follows; an incomplete stream stays incomplete or becomes whole as bytes are added;
// a stream lacks bytes exactly while its first frame is incomplete.

#include "FuzzInput.h"
#include "MbapFrame.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const auto bytes = in.rest();
    std::vector<std::uint8_t> stream(bytes.begin(), bytes.end());
    std::span<const std::uint8_t> rest(stream);
    while (!rest.empty()) {
        const MbapFrame::Taken taken = MbapFrame::take(rest);
        fuzzCheck((MbapFrame::lacking(rest) == 0) == (taken.kind != MbapFrame::Taken::Incomplete),
                  "what the first frame lacks disagrees with its verdict");
        if (taken.kind == MbapFrame::Taken::Incomplete) {
            for (std::size_t length = 0; length < rest.size(); ++length)
                fuzzCheck(MbapFrame::take(rest.first(length)).kind == MbapFrame::Taken::Incomplete,
                          "a shorter stream is complete");
            break;
        }
        if (taken.kind == MbapFrame::Taken::Malformed) {
            const std::size_t length = rest.size() >= 6 ? (rest[4] << 8 | rest[5]) : 0;
            fuzzCheck(rest.size() >= 6 && (rest[2] != 0 || rest[3] != 0 || length < 2 ||
                                           length > MbapFrame::kMaxLengthField),
                      "a sound header judged malformed");
            break;
        }
        const std::size_t length = rest[4] << 8 | rest[5];
        fuzzCheck(taken.used == MbapFrame::kHeaderSize - 1 + length && taken.used <= rest.size(), "frame length");
        fuzzCheck(taken.frame.pdu.size() == length - 1, "PDU length");
        const std::vector<std::uint8_t> rtu = MbapFrame::toRtu(taken.frame.unit, taken.frame.pdu);
        const std::vector<std::uint8_t> again = MbapFrame::fromRtu(taken.frame.transaction, rtu);
        fuzzCheck(std::equal(again.begin(), again.end(), rest.begin(), rest.begin() + taken.used),
                  "RTU form and back changes the frame");
        rest = rest.subspan(taken.used);
    }
    return 0;
}
