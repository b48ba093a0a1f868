/*
 * Stores faults by register and shapes finished replies with them. touchedBy merges the faults of
 * the requested registers into one map of kind and argument, and distort edits the reply by that
 * map. The order in distort matters: edits of the body get a fresh CRC, so spoiling the CRC and
 * cutting the reply come after them, or a later edit would undo the damage.
 */
#include "RegisterFaults.h"

#include "RtuFrameHandler.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using Kind = RegisterFaults::Kind;

constexpr std::uint8_t kRead = RtuFrameHandler::kRead;
constexpr std::uint8_t kWrite = RtuFrameHandler::kWrite;
constexpr int kMaxReadCount = 125;

// Used in both directions: a kind without an entry here could not be found by kindNamed and would
// have an empty name in nameOf.
constexpr std::array<std::pair<Kind, const char*>, 8> kNames{{{Kind::Exception, "exception"},
                                                              {Kind::Silence, "silence"},
                                                              {Kind::CorruptCrc, "crc"},
                                                              {Kind::WrongFunction, "function"},
                                                              {Kind::Truncate, "truncate"},
                                                              {Kind::Fewer, "fewer"},
                                                              {Kind::Clamp, "clamp"},
                                                              {Kind::Echo, "echo"}}};

// Modbus sets the top bit of the function code in an exception reply, so such a reply fails the
// comparison and Echo and Fewer leave it alone.
bool isNormalReply(const RegisterFaults::Bytes& reply, std::uint8_t function) {
    return reply.size() > 3 && reply[1] == function;
}

// Replaces the reply's body (everything before the CRC) and puts a right CRC behind it.
template <typename Edit> RegisterFaults::Bytes rewritten(RegisterFaults::Bytes reply, Edit edit) {
    // Needs a reply of at least the two CRC bytes; the callers in distort check for more than
    // three.
    reply.resize(reply.size() - 2);
    edit(reply);
    return RtuFrameHandler::withCrc(std::move(reply));
}

} // namespace

void RegisterFaults::set(int first, int last, Kind kind, int argument) {
    for (int reg = first; reg <= last; ++reg)
        byRegister_[reg][kind] = argument;
}

void RegisterFaults::clear(int first, int last, Kind kind) {
    for (auto it = byRegister_.lower_bound(first); it != byRegister_.end() && it->first <= last;) {
        it->second.erase(kind);
        // A register left without faults is removed too. erase returns the next entry, which keeps
        // the loop's iterator valid.
        it = it->second.empty() ? byRegister_.erase(it) : std::next(it);
    }
}

RegisterFaults::Found RegisterFaults::touchedBy(const Bytes& request) const {
    Found found;
    if (!RtuFrameHandler::isReadOrWrite(request))
        return found;
    int first = RtuFrameHandler::wordAt(request, 2);
    // The count comes from the request unchecked, so 0 is treated as 1 and 65535 as 125. A write
    // touches one register.
    int count = request[1] == kRead ? std::clamp(RtuFrameHandler::wordAt(request, 4), 1, kMaxReadCount) : 1;
    // Registers come in ascending order and insert keeps a kind already found: with Fewer 1 on
    // register 10 and Fewer 3 on 11, a read of both finds Fewer 1.
    for (auto it = byRegister_.lower_bound(first); it != byRegister_.end() && it->first < first + count; ++it)
        found.insert(it->second.begin(), it->second.end());
    return found;
}

RegisterFaults::Bytes RegisterFaults::distort(const Found& faults, Bytes reply,
                                              std::vector<std::string>& applied) {
    auto has = [&](Kind kind) { return faults.count(kind) != 0; };
    auto apply = [&](Kind kind, auto edit) {
        reply = rewritten(std::move(reply), edit);
        applied.push_back(nameOf(kind));
    };
    if (has(Kind::Echo) && isNormalReply(reply, kWrite))
        apply(Kind::Echo, [v = faults.at(Kind::Echo)](Bytes& r) {
            r[4] = static_cast<std::uint8_t>(v >> 8);
            r[5] = static_cast<std::uint8_t>(v & 0xFF);
        });
    if (has(Kind::Fewer) && isNormalReply(reply, kRead))
        apply(Kind::Fewer, [n = faults.at(Kind::Fewer)](Bytes& r) {
            // r[2] is the byte count, two per register. With 5 registers (10 bytes) and n = 2,
            // keep is 6 and the body 9 bytes; n = 7 gives 0 registers, not a negative count.
            std::size_t keep = static_cast<std::size_t>(std::max(0, r[2] / 2 - n)) * 2;
            r.resize(3 + keep);
            r[2] = static_cast<std::uint8_t>(keep);
        });
    // Comes after Echo and Fewer because both look for the original function code. Exception
    // replies are changed as well.
    if (has(Kind::WrongFunction) && reply.size() > 3)
        apply(Kind::WrongFunction,
              [f = faults.at(Kind::WrongFunction)](Bytes& r) { r[1] = static_cast<std::uint8_t>(f); });
    if (has(Kind::CorruptCrc) && reply.size() > 2) {
        // XOR with a nonzero value changes the byte whatever it was, so the CRC cannot stay right
        // by chance.
        reply.back() ^= 0xA5;
        applied.push_back(nameOf(Kind::CorruptCrc));
    }
    // The length includes the CRC: an 8-byte reply cut to 5 loses it, while an argument of 8 or
    // more changes nothing and is not reported as applied.
    if (has(Kind::Truncate) && static_cast<std::size_t>(faults.at(Kind::Truncate)) < reply.size()) {
        reply.resize(static_cast<std::size_t>(faults.at(Kind::Truncate)));
        applied.push_back(nameOf(Kind::Truncate));
    }
    return reply;
}

std::optional<RegisterFaults::Kind> RegisterFaults::kindNamed(std::string_view name) {
    for (const auto& [kind, text] : kNames)
        if (name == text)
            return kind;
    return std::nullopt;
}

const char* RegisterFaults::nameOf(Kind kind) {
    for (const auto& [k, text] : kNames)
        if (k == kind)
            return text;
    return "";
}
