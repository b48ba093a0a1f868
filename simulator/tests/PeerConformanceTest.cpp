// The simulator as a Modbus peer, judged by raw frames on its pseudo-terminal and its sockets and by
// libmodbus's own master.
#include "LineTiming.h"
#include "MbapFrame.h"
#include "ModbusMaster.h"
#include "RtuFrameHandler.h"
#include "SerialLine.h"
#include "SimulatorProcess.h"
#include "TimedReader.h"

#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <functional>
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

// The registers' values as a reply of function 03 carries them.
Bytes readPdu(const std::vector<std::uint16_t>& values) {
    Bytes pdu{3, static_cast<std::uint8_t>(values.size() * 2)};
    for (std::uint16_t v : values) {
        pdu.push_back(static_cast<std::uint8_t>(v >> 8));
        pdu.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
    return pdu;
}

Bytes readReply(std::uint8_t address, const std::vector<std::uint16_t>& values) {
    Bytes body{address};
    const Bytes pdu = readPdu(values);
    body.insert(body.end(), pdu.begin(), pdu.end());
    return RtuFrameHandler::withCrc(body);
}

// The port of a gateway's name "…://127.0.0.1:PORT".
int portOf(const QString& portName) { return portName.section(':', -1).toInt(); }

// A raw client of one of the simulator's gateways.
class TcpClient {
public:
    explicit TcpClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;
    ~TcpClient() { ::close(fd_); }
    void send(const Bytes& bytes) {
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // What comes, up to `count` bytes.
    Bytes receive(std::size_t count) const { return TimedReader::bytesOf(TimedReader(fd_).read(count)); }
    // What comes until the line has been quiet for a while.
    Bytes receiveAll() const { return receive(1024); }

private:
    int fd_;
};

// A raw client on the simulator's pseudo-terminal at 9600 bit/s, 8N1.
class PtyClient {
public:
    explicit PtyClient(const QString& link) {
        EXPECT_EQ(line_.open(link.toStdString()), 0);
        EXPECT_EQ(line_.configure(LineSettings{9600, LineSettings::Parity::None, 1}), 0);
        line_.discardQueues();
    }
    void send(const Bytes& bytes) { ASSERT_EQ(line_.write(bytes.data(), bytes.size()), bytes.size()); }
    // Sends the first `split` bytes, pauses for `pause`, then sends the rest.
    void sendBrokenOff(const Bytes& bytes, std::size_t split, std::chrono::milliseconds pause) {
        send(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(split)));
        QThread::msleep(static_cast<unsigned long>(pause.count()));
        send(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(split), bytes.end()));
    }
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

struct PipelineCase {
    const char* name;
    const char* late;           // the relay's lateness
    std::chrono::milliseconds apart; // between the requests; 0: all in one segment
};

const PipelineCase kPipelineCases[] = {
    {"three requests in one segment", "late 0", std::chrono::milliseconds(0)},
    {"each sent while the ones before wait for a late relay", "late 60", std::chrono::milliseconds(10)},
};

// Modbus TCP: every request is answered, in the order sent, each with its own transaction id.
TEST(PeerConformance, PipelinedModbusTcpRequestsAreEachAnsweredInOrder) {
    SimulatorProcess sim({"--modbus-tcp", "0"});
    ASSERT_EQ(sim.command("set 100 111"), "ok");
    ASSERT_EQ(sim.command("set 101 222"), "ok");
    ASSERT_EQ(sim.command("set 102 333"), "ok");
    const Bytes writePdu{6, 0, 153, 0, 20};
    const std::vector<std::pair<Bytes, Bytes>> exchanges = {
        {{3, 0, 100, 0, 1}, readPdu({111})}, {{3, 0, 101, 0, 2}, readPdu({222, 333})}, {writePdu, writePdu}};
    std::uint16_t transaction = 0x0100;
    for (const PipelineCase& c : kPipelineCases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(sim.command(c.late), "ok");
        TcpClient client(portOf(sim.modbusTcp()));
        Bytes segment, expected;
        for (const auto& [request, reply] : exchanges) {
            ++transaction;
            const Bytes frame = MbapFrame::encode(transaction, 1, request);
            segment.insert(segment.end(), frame.begin(), frame.end());
            const Bytes answer = MbapFrame::encode(transaction, 1, reply);
            expected.insert(expected.end(), answer.begin(), answer.end());
            if (c.apart.count() > 0) {
                client.send(segment);
                segment.clear();
                QThread::msleep(static_cast<unsigned long>(c.apart.count()));
            }
        }
        if (!segment.empty())
            client.send(segment);
        EXPECT_EQ(client.receiveAll(), expected);
    }
}

struct TwoClientsCase {
    const char* name;
    bool modbusTcp;
};

const TwoClientsCase kTwoClientsCases[] = {{"RTU over TCP", false}, {"Modbus TCP", true}};

// Two clients ask at the same moment for different registers; each gets the reply to its own request.
TEST(PeerConformance, EachClientOfAGatewayGetsTheReplyToItsOwnRequest) {
    SimulatorProcess sim({"--tcp", "0", "--modbus-tcp", "0"});
    ASSERT_EQ(sim.command("set 100 111"), "ok");
    ASSERT_EQ(sim.command("set 101 222"), "ok");
    const std::uint16_t held[] = {111, 222};
    for (const TwoClientsCase& c : kTwoClientsCases) {
        SCOPED_TRACE(c.name);
        const int port = portOf(c.modbusTcp ? sim.modbusTcp() : sim.rtuOverTcp());
        TcpClient first(port), second(port);
        TcpClient* clients[] = {&first, &second};
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(round);
            Bytes expected[2];
            for (int i = 0; i < 2; ++i) {
                const Bytes rtu = request(1, 3, 100 + i, 1);
                const auto transaction = static_cast<std::uint16_t>(round * 2 + i);
                clients[i]->send(c.modbusTcp ? MbapFrame::fromRtu(transaction, rtu) : rtu);
                expected[i] = c.modbusTcp ? MbapFrame::encode(transaction, 1, readPdu({held[i]}))
                                          : readReply(1, {held[i]});
            }
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(clients[i]->receive(expected[i].size()), expected[i]) << "client " << i;
        }
        EXPECT_TRUE(first.receiveAll().empty());
        EXPECT_TRUE(second.receiveAll().empty());
    }
}

// RTU over TCP carries no transaction id: a client that asks again has given up on its unanswered request,
// and the new one goes on the line at once, not after the gateway's wait for the silent address.
TEST(PeerConformance, ARtuOverTcpClientThatAsksAgainIsServedAtOnce) {
    SimulatorProcess sim({"--tcp", "0"});
    ASSERT_EQ(sim.command("set 100 111"), "ok");
    TcpClient client(portOf(sim.rtuOverTcp()));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        client.send(request(5, 3, 100, 1)); // no relay at 5
        QThread::msleep(20);
        client.send(request(1, 3, 100, 1));
        EXPECT_EQ(client.receive(7), readReply(1, {111}));
    }
}

// A client that closes its connection while the relay is still to answer it leaves that reply to nobody: the
// next client's request waits for the line and gets its own.
TEST(PeerConformance, AReplyToAClientThatHasGoneReachesNoOther) {
    SimulatorProcess sim({"--tcp", "0", "--modbus-tcp", "0"});
    ASSERT_EQ(sim.command("set 100 111"), "ok");
    ASSERT_EQ(sim.command("set 101 222"), "ok");
    ASSERT_EQ(sim.command("late 100"), "ok");
    for (const TwoClientsCase& c : kTwoClientsCases) {
        SCOPED_TRACE(c.name);
        const int port = portOf(c.modbusTcp ? sim.modbusTcp() : sim.rtuOverTcp());
        TcpClient staying(port);
        const auto frame = [&c](int reg, std::uint16_t transaction) {
            const Bytes rtu = request(1, 3, reg, 1);
            return c.modbusTcp ? MbapFrame::fromRtu(transaction, rtu) : rtu;
        };
        {
            TcpClient leaving(port);
            leaving.send(frame(100, 1));
            QThread::msleep(20); // its request is on the line
        }
        QThread::msleep(20);
        staying.send(frame(101, 2));
        const Bytes expected = c.modbusTcp ? MbapFrame::encode(2, 1, readPdu({222})) : readReply(1, {222});
        EXPECT_EQ(staying.receiveAll(), expected);
    }
}

// Every relay of the line carries out a broadcast write; none answers it, nor a broadcast read.
TEST(PeerConformance, ABroadcastWriteIsCarriedOutByEveryRelayAndAnsweredByNone) {
    SimulatorProcess sim({"--relay", "3", "--relay", "17:VKP417:25", "--relay", "200", "--tcp", "0"});
    struct Case {
        const char* name;
        int value;
        std::function<void(int)> write;              // a broadcast write of register 153
        std::function<void(const Bytes&)> sendFrame; // a raw frame
        std::function<Bytes()> heard;                // what came back
    };
    ModbusMaster master(sim.link(), 9600, 0, 300);
    TcpClient gateway(portOf(sim.rtuOverTcp()));
    const Case cases[] = {
        {"libmodbus's master on the pseudo-terminal", 25,
         [&master](int value) {
             // This libmodbus waits for an answer to a broadcast too, and hears none.
             const int error = master.write(153, value);
             EXPECT_TRUE(error == 0 || error == ETIMEDOUT) << modbus_strerror(error);
         },
         [&master](const Bytes& frame) { master.sendRaw(frame); },
         [&master] { return TimedReader::bytesOf(TimedReader(modbus_get_socket(master.context())).read(1)); }},
        {"raw frames through RTU over TCP", 35,
         [&gateway](int value) { gateway.send(request(0, 6, 153, value)); },
         [&gateway](const Bytes& frame) { gateway.send(frame); }, [&gateway] { return gateway.receiveAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(c.value);
        EXPECT_TRUE(c.heard().empty()) << "no relay answers";
        for (const char* relay : {"@3 ", "@17 ", "@200 "})
            EXPECT_EQ(sim.command(std::string(relay) + "get 153"), "ok " + std::to_string(c.value)) << relay;
        c.sendFrame(request(0, 3, 153, 1));
        EXPECT_TRUE(c.heard().empty()) << "a broadcast read";
    }
    ModbusMaster relay17(sim.link(), 9600, 17);
    EXPECT_EQ(relay17.read(153, 1), std::vector<std::uint16_t>{35}) << "the line goes on as before";
}

struct TimingCase {
    const char* name;
    QStringList args;
    std::size_t echoed; // bytes of the request's echo ahead of the reply
};

const TimingCase kTimingCases[] = {
    {"a plain line", {"--line-speed", "9600"}, 0},
    {"through an echoing adapter", {"--line-speed", "9600", "--echo"}, 8},
};

// At 9600 bit/s the request takes 8 characters on the line, the relay keeps it quiet for 3.5 characters
// (4.0 ms) and then sends the reply's first character: none of it can come sooner after the request was
// written, however busy the machine, which can only make it later.
TEST(PeerConformance, APacedReplyComesOnlyAfterTheFrameSilence) {
    const auto character = characterTime(9600);
    for (const TimingCase& c : kTimingCases) {
        SCOPED_TRACE(c.name);
        SimulatorProcess sim(c.args);
        PtyClient client(sim.link());
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(round);
            const auto written = TimedReader::Clock::now();
            client.send(request(1, 3, 100, 10));
            const auto arrived = client.receive(c.echoed + 25);
            ASSERT_EQ(arrived.size(), c.echoed + 25);
            if (c.echoed > 0) {
                EXPECT_GE(arrived[c.echoed - 1].at - written, character * 8) << "the echo's last character";
            }
            EXPECT_GE(arrived[c.echoed].at - written, character * 8 + character * 7 / 2 + character)
                << "the reply's first character";
        }
    }
}

// A request that pauses on a paced line for longer than 1.5 characters (1.7 ms at 9600 bit/s) is dropped;
// the next whole one is answered.
TEST(PeerConformance, ARequestThatBreaksOffOnAPacedLineIsDropped) {
    SimulatorProcess sim({"--line-speed", "9600", "--log", "-"});
    ASSERT_EQ(sim.command("set 100 111"), "ok");
    PtyClient client(sim.link());
    const Bytes readCurrent = request(1, 3, 100, 1);
    // Its first half is on the line for 4.6 ms: the rest, written 7 ms after it, follows after a pause.
    client.sendBrokenOff(readCurrent, 4, std::chrono::milliseconds(7));
    EXPECT_TRUE(TimedReader::bytesOf(client.receive(1)).empty());
    EXPECT_EQ(client.exchange(readCurrent, 7), readReply(1, {111}));
    ASSERT_EQ(sim.command("get 100"), "ok 111");
    const auto log = sim.requestLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log.front().find("answer=none"), std::string::npos) << log.front();
    EXPECT_NE(log.back().find("answer=reply"), std::string::npos) << log.back();
}

} // namespace
