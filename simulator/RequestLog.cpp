/*
 * Builds the text lines of the request log out of a raw frame and the outcome recorded for it.
 * line() adds a field when the frame is long enough or the outcome has something to show, so even
 * a damaged frame gives a readable line. The functions keep no state, and the caller stores the
 * text.
 */
#include "RequestLog.h"

#include "RtuFrameHandler.h"

namespace {

const char* answerName(RequestOutcome::Answer answer) {
    switch (answer) {
    case RequestOutcome::Answer::Reply:
        return "reply";
    case RequestOutcome::Answer::Exception:
        return "exception";
    case RequestOutcome::Answer::None:
        break;
    }
    return "none";
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ",") + name;
    return out;
}

std::string stamp(std::chrono::milliseconds time) {
    return "req t=" + std::to_string(time.count());
}

} // namespace

std::string RequestLog::hex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        // High nibble first, so 0x3C becomes "3c".
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

std::string RequestLog::line(std::chrono::milliseconds time, const Bytes& request,
                             const RequestOutcome& outcome) {
    std::string out = stamp(time);
    // Frames of any length come here, even a single byte, so each field is guarded by its own
    // length test.
    if (!request.empty())
        out += " addr=" + std::to_string(request[0]);
    if (request.size() > 1)
        out += " fn=" + std::to_string(request[1]);
    // isReadOrWrite() holds for 8-byte frames alone, which keeps both words within the frame. It
    // does not check the CRC, so a corrupted request shows its register too.
    if (RtuFrameHandler::isReadOrWrite(request))
        out += " reg=" + std::to_string(RtuFrameHandler::wordAt(request, 2)) +
               (request[1] == RtuFrameHandler::kRead ? " count=" : " value=") +
               std::to_string(RtuFrameHandler::wordAt(request, 4));
    out += std::string(" answer=") + answerName(outcome.answer);
    if (outcome.answer == RequestOutcome::Answer::Exception)
        out += " code=" + std::to_string(outcome.code);
    if (!outcome.why.empty())
        out += " why=" + outcome.why;
    if (!outcome.faults.empty())
        out += " faults=" + joined(outcome.faults);
    out += " rx=" + hex(request);
    // The reply is logged as it stands after the faults, while the answer field keeps what was
    // decided before them.
    if (outcome.answer != RequestOutcome::Answer::None)
        out += " tx=" + hex(outcome.reply);
    return out;
}

std::string RequestLog::tooLong(std::chrono::milliseconds time, std::size_t length) {
    return stamp(time) + " answer=none why=too-long length=" + std::to_string(length);
}
