// The simulator behind its network gateways, judged by libmodbus's own Modbus TCP master.
#include "SimulatorProcess.h"

#include <gtest/gtest.h>
#include <modbus.h>

#include <QRegularExpression>

#include <cerrno>
#include <memory>

namespace {

// libmodbus's master connected to the simulator's Modbus TCP port.
std::unique_ptr<modbus_t, void (*)(modbus_t*)> connectTo(const QString& portName) {
    const QStringList hostAndPort = portName.mid(QString("tcp://").size()).split(':');
    modbus_t* context = modbus_new_tcp(hostAndPort[0].toUtf8().constData(), hostAndPort[1].toInt());
    // modbus_free() does not close the connection, so the deleter closes it first.
    std::unique_ptr<modbus_t, void (*)(modbus_t*)> master(context, [](modbus_t* c) {
        modbus_close(c);
        modbus_free(c);
    });
    modbus_set_slave(context, 1);
    // Five seconds, ten times the gateway's kDeviceTimeout of 500 ms, so the gateway's exception
    // arrives before the master gives up by itself.
    modbus_set_response_timeout(context, 5, 0);
    // The failure is recorded but the unconnected master is still returned; the caller's next
    // request then fails as well.
    if (modbus_connect(context) != 0)
        ADD_FAILURE() << "cannot connect to " << portName.toStdString() << ": " << modbus_strerror(errno);
    return master;
}

// The options are given in the reverse order on purpose. Both ask for port 0, and the patterns
// demand a number that starts with 1 to 9, so the name must carry the port really taken.
TEST(SimulatorGateways, PortNamesFollowTheLinkInTheirOrder) {
    SimulatorProcess sim({"--modbus-tcp", "0", "--tcp", "0"});
    EXPECT_TRUE(sim.link().startsWith("/"));
    EXPECT_TRUE(sim.rtuOverTcp().contains(QRegularExpression("^rtu\\+tcp://127\\.0\\.0\\.1:[1-9][0-9]*$")))
        << sim.rtuOverTcp().toStdString();
    EXPECT_TRUE(sim.modbusTcp().contains(QRegularExpression("^tcp://127\\.0\\.0\\.1:[1-9][0-9]*$")))
        << sim.modbusTcp().toStdString();
    EXPECT_EQ(sim.command("set 153 20"), "ok") << "the command line still answers after the port names";
}

// The command line serves as a second view of the registers: what libmodbus reads or writes must
// match what "get" reports.
TEST(SimulatorGateways, LibmodbusReadsAndWritesThroughModbusTcp) {
    SimulatorProcess sim({"--modbus-tcp", "0"});
    auto master = connectTo(sim.modbusTcp());
    std::uint16_t values[10] = {};
    ASSERT_EQ(modbus_read_registers(master.get(), 150, 10, values), 10) << modbus_strerror(errno);
    EXPECT_EQ(sim.command("get 153"), "ok " + std::to_string(values[3]));
    ASSERT_EQ(modbus_write_register(master.get(), 153, 25), 1) << modbus_strerror(errno);
    EXPECT_EQ(sim.command("get 153"), "ok 25");
    // The relay's own exception passes through the gateway.
    EXPECT_EQ(modbus_read_registers(master.get(), 134, 1, values), -1);
    EXPECT_EQ(errno, EMBXILADD);
}

TEST(SimulatorGateways, ASilentRelayGetsTheGatewaysNoAnswerException) {
    SimulatorProcess sim({"--modbus-tcp", "0"});
    auto master = connectTo(sim.modbusTcp());
    EXPECT_EQ(sim.command("silence"), "ok");
    std::uint16_t value = 0;
    EXPECT_EQ(modbus_read_registers(master.get(), 153, 1, &value), -1);
    // EMBXGTAR is libmodbus's error for exception 11. The same connection must work again after
    // "normal", so the timeout may not cost the client its socket.
    EXPECT_EQ(errno, EMBXGTAR) << modbus_strerror(errno);
    EXPECT_EQ(sim.command("normal"), "ok");
    EXPECT_EQ(modbus_read_registers(master.get(), 153, 1, &value), 1) << modbus_strerror(errno);
    EXPECT_EQ(sim.command("get 153"), "ok " + std::to_string(value));
}

// `first` has to stay alive to the end, because it holds the port that the second process is
// refused.
TEST(SimulatorGateways, ABusyPortIsRefusedAtStart) {
    SimulatorProcess first({"--modbus-tcp", "0"});
    const QString port = first.modbusTcp().section(':', -1);
    QProcess second;
    second.start(program("vkp417-sim"), {"--modbus-tcp", port});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("127.0.0.1:" + port.toUtf8()));
}

} // namespace
