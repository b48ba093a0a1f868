// The simulator as a Modbus peer, judged by raw frames on its pseudo-terminal and its sockets and by
// libmodbus's own master.
#include "RtuFrameHandler.h"
#include "SerialLine.h"
#include "SimulatorProcess.h"
#include "TimedReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes request(std::uint8_t address, std::uint8_t function, int reg, int value) {
    return RtuFrameHandler::withCrc({address, function, static_cast<std::uint8_t>(reg >> 8),
                                     static_cast<std::uint8_t>(reg & 0xFF), static_cast<std::uint8_t>(value >> 8),
                                     static_cast<std::uint8_t>(value & 0xFF)});
}

Bytes joined(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A raw client on the simulator's pseudo-terminal at 9600 bit/s, 8N1.
class PtyClient {
public:
    explicit PtyClient(const QString& link) {
        EXPECT_EQ(line_.open(link.toStdString()), 0);
        EXPECT_EQ(line_.configure(LineSettings{9600, LineSettings::Parity::None, 1}), 0);
        line_.discardQueues();
    }
    void send(const Bytes& bytes) { ASSERT_EQ(line_.write(bytes.data(), bytes.size()), bytes.size()); }
    std::vector<TimedReader::Arrival> receive(std::size_t count) const { return TimedReader(line_.fd()).read(count); }
    Bytes exchange(const Bytes& bytes, std::size_t expected) {
        send(bytes);
        return TimedReader::bytesOf(receive(expected + 1));
    }

private:
    SerialLine line_;
};

struct EchoCase {
    const char* name;
    QStringList args;
};

const EchoCase kEchoCases[] = {
    {"the line as fast as it goes", {"--echo"}},
    {"the line paced at 9600 bit/s", {"--echo", "--line-speed", "9600"}},
};

// A two-wire adapter hands the client its own request back first, then the relay's reply; a write the relay
// leaves unanswered comes back as its echo alone.
TEST(PeerConformance, AnEchoingAdapterReturnsTheRequestBeforeTheReply) {
    const Bytes readVersion = request(1, 3, 203, 1);
    const Bytes write = request(1, 6, 153, 20);
    const Bytes silentWrite = request(1, 6, 153, 25);
    for (const EchoCase& c : kEchoCases) {
        SCOPED_TRACE(c.name);
        SimulatorProcess sim(c.args);
        PtyClient client(sim.link());
        EXPECT_EQ(client.exchange(readVersion, 15), joined(readVersion, RtuFrameHandler::withCrc({1, 3, 2, 0, 30})));
        EXPECT_EQ(client.exchange(write, 16), joined(write, write)) << "the echo, then the relay's own";
        EXPECT_EQ(sim.command("get 153"), "ok 20");
        ASSERT_EQ(sim.command("silence"), "ok");
        EXPECT_EQ(client.exchange(silentWrite, 8), silentWrite) << "the echo only";
        EXPECT_EQ(sim.command("get 153"), "ok 20") << "a silent relay carries out nothing";
        ASSERT_EQ(sim.command("normal"), "ok");
        EXPECT_EQ(client.exchange(Bytes{1, 3}, 2), (Bytes{1, 3})) << "a fragment is echoed as it stands";
    }
}

} // namespace
