/*
 * Turns the echo on, then answers by the request's second byte, the function code: 0x03 gets one
 * register, anything else counts as a write.
 */
#include "EchoedRelay.h"

#include "ModbusFrames.h"

void startEchoedRelay(VirtualSerialLine& line, std::uint8_t slave, bool answersWrites) {
    line.setEcho(true);
    line.startResponder([slave, answersWrites](const Bytes& request) {
        if (request[1] == 0x03)
            return VirtualSerialLine::Reply{{frames::readReply(slave, {kEchoedRelayValue})}};
        return answersWrites ? VirtualSerialLine::Reply{{request}} : VirtualSerialLine::Reply{};
    });
}
