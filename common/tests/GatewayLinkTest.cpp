// The line layer's Modbus master over network gateways (GatewayLink): RTU frames over TCP and Modbus TCP,
// against scripted gateways, the hostile ones among them, libmodbus's own Modbus TCP server and the relay
// simulator. What the link libraries make of the outcomes is their own tests' business.
#include "DeviceLink.h"
#include "GatewayLink.h"
#include "HostileGatewayCases.h"
#include "LoopbackListener.h"
#include "MbapFrame.h"
#include "ModbusFrames.h"
#include "ModbusMaster.h"
#include "ModbusTcpPeerServer.h"
#include "PanelMaster.h"
#include "PortLine.h"
#include "RtuOverTcpPeerServer.h"
#include "ScriptedGateway.h"
#include "SimulatorProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Behaviour = ScriptedGateway::Behaviour;
using Framing = GatewayAddress::Framing;
using Kind = ModbusMaster::Outcome::Kind;

constexpr Framing kBothFramings[] = {Framing::Rtu, Framing::ModbusTcp};
constexpr std::uint32_t kAddress = 1;
constexpr std::uint32_t kGenerous = 5000;
constexpr std::uint32_t kSilent = 300;

std::string traceName(const std::u16string& name) { return std::string(name.begin(), name.end()); }

// The descriptor of this process's TCP connection to `port` on the loopback, or -1.
int connectionTo(std::uint16_t port) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0 && peer.sin_family == AF_INET &&
            ntohs(peer.sin_port) == port)
            return fd;
    }
    return -1;
}

// A gateway's line with the master of one of the link libraries' rules.
class GatewayLine {
public:
    explicit GatewayLine(const std::u16string& name, const ModbusMaster::Rules& rules = PanelMaster::kRules)
        : master_(rules) {
        const std::optional<GatewayAddress> address = GatewayAddress::parse(name);
        EXPECT_TRUE(address);
        EXPECT_EQ(address ? link_.open(*address) : -1, 0);
    }

    GatewayLink& link() { return link_; }
    ModbusMaster::Outcome read(std::uint32_t reg, std::uint16_t count, std::int32_t attempts = 1,
                               std::uint32_t budget = kGenerous) {
        return master_.transact(link_, ModbusFrame::readHolding(kAddress, reg, count), budget, attempts);
    }
    ModbusMaster::Outcome write(std::uint32_t reg, std::uint16_t value, std::uint32_t budget = kGenerous) {
        return master_.transact(link_, ModbusFrame::writeSingle(kAddress, reg, value), budget, 1);
    }
    // The register's value, or -1 when the read did not end with a reply.
    int readOne(std::uint32_t reg, std::uint32_t budget = kSilent) {
        const ModbusMaster::Outcome outcome = read(reg, 1, 1, budget);
        return outcome.kind == Kind::Reply ? ModbusFrame::registerAt(outcome.reply, 0) : -1;
    }

private:
    GatewayLink link_;
    ModbusMaster master_;
};

TEST(GatewayLink, ReadsAndWritesThroughBothKindsOnOneConnection) {
    for (Framing framing : kBothFramings) {
        ScriptedGateway gateway(framing, Behaviour::Answer);
        SCOPED_TRACE(traceName(gateway.portName()));
        GatewayLine line(gateway.portName());
        EXPECT_TRUE(line.link().isOpen());
        EXPECT_EQ(line.readOne(203, kGenerous), 203 + ScriptedGateway::kValueOffset);
        const ModbusMaster::Outcome ten = line.read(100, 10);
        ASSERT_EQ(ten.kind, Kind::Reply);
        ASSERT_EQ(ModbusFrame::registerCount(ten.reply), 10u);
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_EQ(ModbusFrame::registerAt(ten.reply, i), 100 + i + ScriptedGateway::kValueOffset) << i;
        EXPECT_EQ(line.write(150, 4321).kind, Kind::Reply);
        EXPECT_EQ(gateway.registerValue(150), 4321);
        EXPECT_EQ(gateway.connections(), 1) << "one connection for every request";
    }
}

// A request is a segment of its own that leaves at once: Nagle's wait for the acknowledgement of what went
// before (which the gateway delays) would hold every request but the first.
TEST(GatewayLink, ItsConnectionSendsWithoutNaglesDelay) {
    for (Framing framing : kBothFramings) {
        ScriptedGateway gateway(framing, Behaviour::Answer);
        SCOPED_TRACE(traceName(gateway.portName()));
        GatewayLine line(gateway.portName());
        ASSERT_EQ(line.readOne(203, kGenerous), 203 + ScriptedGateway::kValueOffset);
        const int fd = connectionTo(GatewayAddress::parse(gateway.portName())->port);
        ASSERT_GE(fd, 0) << "the link's connection";
        int noDelay = 0;
        socklen_t size = sizeof noDelay;
        ASSERT_EQ(::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
        EXPECT_NE(noDelay, 0);
    }
}

TEST(GatewayLink, RepliesInOneByteSegmentsAreReassembled) {
    for (Framing framing : kBothFramings) {
        ScriptedGateway gateway(framing, Behaviour::OneByteSegments);
        SCOPED_TRACE(traceName(gateway.portName()));
        GatewayLine line(gateway.portName());
        const ModbusMaster::Outcome ten = line.read(300, 10);
        ASSERT_EQ(ten.kind, Kind::Reply);
        EXPECT_EQ(ModbusFrame::registerAt(ten.reply, 9), 309 + ScriptedGateway::kValueOffset);
        EXPECT_EQ(line.write(151, 77).kind, Kind::Reply);
    }
}

// A Modbus TCP gateway of the test's own, on two connections one after the other: on the first it answers a
// request with an exception reply and, in the same segment, that reply once more (shorter than the read's
// reply, so both come in one read); on the second, every read of ten registers with ten registers of 7.
class DoubledReplyGateway {
public:
    DoubledReplyGateway() : listener_(LoopbackListener::open(port_, 4, SOCK_CLOEXEC)) {
        worker_ = std::thread([this] { serve(); });
    }
    ~DoubledReplyGateway() {
        ::shutdown(listener_, SHUT_RDWR); // ends a wait for the next connection
        worker_.join();
        ::close(listener_);
    }
    std::u16string portName() const {
        const std::string name = "tcp://127.0.0.1:" + std::to_string(port_);
        return std::u16string(name.begin(), name.end());
    }
    int connections() const { return connections_.load(); }

private:
    std::uint16_t port_ = 0;
    int listener_;
    std::atomic<int> connections_{0};
    std::thread worker_;

    void serve() {
        for (int connection = 0; connection < 2; ++connection) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                return;
            ++connections_;
            answer(fd, connection == 0);
            ::close(fd);
        }
    }
    void answer(int fd, bool doubled) {
        std::uint8_t request[12];
        while (::recv(fd, request, sizeof request, MSG_WAITALL) == sizeof request) {
            const std::uint16_t transaction = static_cast<std::uint16_t>((request[0] << 8) | request[1]);
            std::vector<std::uint8_t> pdu{0x83, 0x02};
            if (!doubled) {
                pdu = {0x03, 20};
                for (int i = 0; i < 10; ++i)
                    pdu.insert(pdu.end(), {0, 7});
            }
            const std::vector<std::uint8_t> reply = MbapFrame::encode(transaction, request[6], pdu);
            std::vector<std::uint8_t> segment = reply;
            if (doubled)
                segment.insert(segment.end(), reply.begin(), reply.end());
            ::send(fd, segment.data(), segment.size(), MSG_NOSIGNAL);
        }
    }
};

TEST(GatewayLink, AFrameBehindTheReplyInItsSegmentIsNoAnswerToTheNextRequest) {
    DoubledReplyGateway gateway;
    GatewayLine line(gateway.portName());
    const ModbusMaster::Outcome first = line.read(100, 10);
    EXPECT_EQ(first.kind, Kind::Exception);
    EXPECT_EQ(first.exceptionCode, 2);
    // The copy is beyond what one request can bring: the stream is lost, and the next request goes out on a
    // new connection.
    const ModbusMaster::Outcome second = line.read(100, 10);
    ASSERT_EQ(second.kind, Kind::Reply);
    EXPECT_EQ(second.attempts, 1);
    EXPECT_EQ(ModbusFrame::registerAt(second.reply, 9), 7);
    EXPECT_EQ(gateway.connections(), 2);
}

// A transparent serial server of the test's own with one relay behind it that holds its reply to the first
// read (register 100 holds 1) until release(), and answers every later one at once (register 100 holds 2).
class HeldReplyGateway {
public:
    HeldReplyGateway() : listener_(LoopbackListener::open(port_, 1, SOCK_CLOEXEC)) {
        worker_ = std::thread([this] { serve(); });
    }
    ~HeldReplyGateway() {
        release();
        ::shutdown(listener_, SHUT_RDWR);
        worker_.join();
        ::close(listener_);
    }
    std::u16string portName() const {
        const std::string name = "rtu+tcp://127.0.0.1:" + std::to_string(port_);
        return std::u16string(name.begin(), name.end());
    }
    void awaitFirstRequest() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return requests_ > 0; });
    }
    // Sends the held reply; on the loopback it is in the link's socket when this returns.
    void release() {
        std::unique_lock lock(mutex_);
        released_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return heldReplySent_; });
    }

private:
    std::uint16_t port_ = 0;
    int listener_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int requests_ = 0;
    bool released_ = false;
    bool heldReplySent_ = false;
    std::thread worker_;

    void serve() {
        const int fd = ::accept(listener_, nullptr, nullptr);
        std::uint8_t request[8];
        while (fd >= 0 && ::recv(fd, request, sizeof request, MSG_WAITALL) == sizeof request) {
            std::unique_lock lock(mutex_);
            const bool first = requests_++ == 0;
            changed_.notify_all();
            changed_.wait(lock, [&] { return !first || released_; });
            const Bytes reply = frames::readReply(request[0], {static_cast<std::uint16_t>(first ? 1 : 2)});
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            heldReplySent_ = true;
            changed_.notify_all();
        }
        {
            const std::lock_guard lock(mutex_);
            heldReplySent_ = true; // nothing more to wait for
        }
        changed_.notify_all();
        if (fd >= 0)
            ::close(fd);
    }
};

// A wait cut short between two steps that saw no input leaves nothing behind: the reply that comes late
// afterwards is dropped before the next request goes out, not taken as its answer.
TEST(GatewayLink, AReplyThatComesAfterACutShortIsNoAnswerToTheNextRequest) {
    HeldReplyGateway gateway;
    GatewayLink link;
    ASSERT_EQ(link.open(*GatewayAddress::parse(gateway.portName())), 0);
    ModbusMaster master(DeviceLink::kRules);
    const ModbusFrame::Request read = ModbusFrame::readHolding(kAddress, 100, 1);
    ModbusMaster::Outcome first;
    std::thread caller([&] { first = master.transact(link, read, kGenerous, 1); });
    gateway.awaitFirstRequest();
    std::this_thread::sleep_for(5ms); // a few wait steps without input
    master.cutShort();
    caller.join();
    EXPECT_EQ(first.kind, Kind::CutShort);

    gateway.release();
    master.resume();
    const ModbusMaster::Outcome second = master.transact(link, read, kGenerous, 1);
    ASSERT_EQ(second.kind, Kind::Reply);
    EXPECT_EQ(ModbusFrame::registerAt(second.reply, 0), 2);
}

TEST(GatewayLink, ModbusTcpDropsAReplyToAnEarlierRequest) {
    ScriptedGateway gateway(Framing::ModbusTcp, Behaviour::AnswerLate);
    GatewayLine line(gateway.portName());
    // Each attempt meets the reply to the one before it: same slave, function and length, another transaction.
    const ModbusMaster::Outcome outcome = line.read(203, 1, 3, kSilent);
    EXPECT_EQ(outcome.kind, Kind::NoReply);
    EXPECT_EQ(outcome.attempts, 3);
    EXPECT_EQ(gateway.requests(), 3);
}

// After an unanswered read the next one is asked twice where a late reply could pass for its answer (RTU over
// TCP), and once where the transaction id tells it apart (Modbus TCP).
TEST(GatewayLink, ReadAfterAnUnansweredOneIsAskedAgainOnlyWhereALateReplyCouldPassForIt) {
    SimulatorProcess sim({"--tcp", "0", "--modbus-tcp", "0"});
    for (const auto& [port, sentAfterSilence] :
         {std::pair{sim.rtuOverTcp(), std::size_t(2)}, {sim.modbusTcp(), std::size_t(1)}}) {
        SCOPED_TRACE(port.toStdString());
        GatewayLine line(port.toStdU16String());
        ASSERT_EQ(sim.command("silence"), "ok");
        EXPECT_EQ(line.read(203, 1, 1, kSilent).kind, Kind::NoReply);
        ASSERT_EQ(sim.command("normal"), "ok");
        sim.requestLog();
        ASSERT_EQ(sim.command("log on"), "ok");
        EXPECT_EQ(line.read(203, 1).kind, Kind::Reply);
        ASSERT_EQ(sim.command("log off"), "ok");
        EXPECT_EQ(sim.requestLog().size(), sentAfterSilence);
    }
}

TEST(GatewayLink, AConnectionClosedMidReplyIsMadeAgainForTheNextRequest) {
    for (Framing framing : kBothFramings) {
        ScriptedGateway gateway(framing, Behaviour::CloseFirstReplyMidway);
        SCOPED_TRACE(traceName(gateway.portName()));
        GatewayLine line(gateway.portName());
        EXPECT_EQ(line.read(203, 1, 1, kSilent).kind, Kind::NoReply);
        EXPECT_EQ(line.readOne(203), 203 + ScriptedGateway::kValueOffset);
        EXPECT_EQ(gateway.connections(), 2);
    }
}

TEST(GatewayLink, AGatewayThatRestartsIsReachedAgain) {
    for (Framing framing : kBothFramings) {
        ScriptedGateway gateway(framing, Behaviour::Answer);
        SCOPED_TRACE(traceName(gateway.portName()));
        GatewayLine line(gateway.portName());
        ASSERT_EQ(line.readOne(203), 203 + ScriptedGateway::kValueOffset);

        gateway.stop();
        EXPECT_NE(line.read(203, 1, 1, kSilent).kind, Kind::Reply) << "no gateway, no reply";
        gateway.start();
        // The pause between attempts to connect grows to at most five seconds.
        const auto end = std::chrono::steady_clock::now() + 30s;
        int value = -1;
        while ((value = line.readOne(203)) < 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(50ms);
        EXPECT_EQ(value, 203 + ScriptedGateway::kValueOffset);
        EXPECT_EQ(gateway.connections(), 2);
        EXPECT_TRUE(line.link().isOpen());
    }
}

// What a peer of libmodbus's own holding 0xFF00 + i in registers 100 + i answers: registers, a write, the
// exception for a register outside its map, as a serial slave sends them.
template <class Server> void expectLibmodbusPeerServes(Server& server) {
    for (int i = 0; i < 10; ++i)
        server.setRegister(100 + i, static_cast<std::uint16_t>(0xFF00 + i));
    GatewayLine line(server.portName());
    const ModbusMaster::Outcome ten = line.read(100, 10);
    ASSERT_EQ(ten.kind, Kind::Reply);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(ModbusFrame::registerAt(ten.reply, i), 0xFF00 + i) << i;
    EXPECT_EQ(line.write(120, 1234).kind, Kind::Reply);
    EXPECT_EQ(server.registerValue(120), 1234);
    const ModbusMaster::Outcome outside = line.read(5000, 1);
    EXPECT_EQ(outside.kind, Kind::Exception);
    EXPECT_EQ(outside.exceptionCode, 2);
    EXPECT_EQ(line.readOne(109), 0xFF09) << "the connection still serves after an exception";
}

TEST(GatewayLink, LibmodbusServerAnswersThroughModbusTcp) {
    ModbusTcpPeerServer server;
    expectLibmodbusPeerServes(server);
}

// libmodbus's own RTU slave, its line a TCP connection: frames with their CRC as on the wire.
TEST(GatewayLink, LibmodbusRtuSlaveAnswersThroughRtuOverTcp) {
    RtuOverTcpPeerServer server(kAddress);
    expectLibmodbusPeerServes(server);
}

// The same relay through its serial link and both its gateways, each line chosen from the port's name.
TEST(PortLine, TheSimulatorServesTheSameRelayOnItsLinkAndBothGateways) {
    SimulatorProcess sim({"--tcp", "0", "--modbus-tcp", "0"});
    ASSERT_TRUE(sim.rtuOverTcp().startsWith("rtu+tcp://127.0.0.1:"));
    ASSERT_TRUE(sim.modbusTcp().startsWith("tcp://127.0.0.1:"));
    // A settings register the relay keeps, a different value through each port.
    constexpr std::uint32_t kSetting = 153;
    std::uint16_t written = 20;
    for (const QString& text : {sim.link(), sim.rtuOverTcp(), sim.modbusTcp()}) {
        SCOPED_TRACE(text.toStdString());
        const PortName name(text.toStdU16String());
        EXPECT_EQ(name.isGateway(), text != sim.link());
        PortLine line;
        line.choose(name);
        if (name.isGateway())
            ASSERT_EQ(line.gateway().open(*name.gateway()), 0);
        else
            ASSERT_EQ(line.serial().open(*name.devicePath()), 0);
        ModbusMaster master(PanelMaster::kRules);
        ++written;
        ASSERT_EQ(master.transact(line.transport(), ModbusFrame::writeSingle(kAddress, kSetting, written), kGenerous, 1).kind,
                  Kind::Reply);
        EXPECT_EQ(sim.command("get 153"), "ok " + std::to_string(written));
        const ModbusMaster::Outcome read =
            master.transact(line.transport(), ModbusFrame::readHolding(kAddress, kSetting, 1), kGenerous, 1);
        ASSERT_EQ(read.kind, Kind::Reply);
        EXPECT_EQ(ModbusFrame::registerAt(read.reply, 0), written);
    }
}

std::int32_t kindOf(HostileGatewayCases::Outcome outcome) {
    switch (outcome) {
    case HostileGatewayCases::Outcome::answered: return Kind::Reply;
    case HostileGatewayCases::Outcome::noReply: return Kind::NoReply;
    case HostileGatewayCases::Outcome::foreign: return Kind::WrongAddress; // or WrongFunction, taken as one
    }
    return -1;
}

// Reads with the panel's three attempts, writes with the one of the device I/O library: every call ends
// within its budgets with its outcome, and what the gateway sends beyond a frame costs no memory.
TEST(GatewayLink, EveryCallToAHostileGatewayEndsWithinItsBudgetsAndBoundedMemory) {
    constexpr std::int32_t kReadAttempts = 3;
    HostileGatewayCases::forEach([](const ScriptedGateway& gateway, const HostileGatewayCases::Expected& expected) {
        GatewayLink link;
        ASSERT_EQ(link.open(*GatewayAddress::parse(gateway.portName())), 0);
        ModbusMaster reads(PanelMaster::kRules);
        ModbusMaster writes(DeviceLink::kRules);
        const auto transact = [&](ModbusMaster& master, const ModbusFrame::Request& request, std::int32_t attempts) {
            return [&, request, attempts] {
                const Kind kind = master.transact(link, request, HostileGatewayCases::kBudgetMs, attempts).kind;
                // The table's reply that is not the request's: of another slave or another function.
                return std::int32_t(kind == Kind::WrongFunction ? Kind::WrongAddress : kind);
            };
        };
        HostileGatewayCases::expectCall("one register", transact(reads, ModbusFrame::readHolding(kAddress, 203, 1), kReadAttempts),
                                        kindOf(expected.read), kReadAttempts);
        HostileGatewayCases::expectCall("ten registers", transact(reads, ModbusFrame::readHolding(kAddress, 100, 10), kReadAttempts),
                                        kindOf(expected.read), kReadAttempts);
        HostileGatewayCases::expectCall("a write", transact(writes, ModbusFrame::writeSingle(kAddress, 150, 9), 1),
                                        kindOf(expected.write), 1);
    });
}

} // namespace
