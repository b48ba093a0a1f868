#include "ReplyFaults.h"

#include "RtuFrameHandler.h"

ReplyFaults::Bytes ReplyFaults::distort(Bytes reply) const {
    if (reply.size() < 3)
        return reply;
    if (mode_ == Mode::CorruptCrc) {
        reply.back() ^= 0xA5;
    } else if (mode_ == Mode::WrongAddress) {
        reply.resize(reply.size() - 2);
        reply[0] = argument_;
        reply = RtuFrameHandler::withCrc(std::move(reply));
    }
    return reply;
}
