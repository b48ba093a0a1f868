/*
 * Damages a finished reply, either by breaking its CRC or by giving it another sender address
 * under a matching CRC.
 */
#include "ReplyFaults.h"

#include "RtuFrameHandler.h"

ReplyFaults::Bytes ReplyFaults::distort(Bytes reply, std::vector<std::string>& applied) const {
    if (reply.size() < 3)
        return reply;
    if (mode_ == Mode::CorruptCrc) {
        reply.back() ^= 0xA5;
        applied.push_back("line-crc");
    } else if (mode_ == Mode::WrongAddress) {
        applied.push_back("line-address");
        // The old CRC goes first, as withCrc() appends a new one over the changed address.
        reply.resize(reply.size() - 2);
        reply[0] = argument_;
        reply = RtuFrameHandler::withCrc(std::move(reply));
    }
    return reply;
}
