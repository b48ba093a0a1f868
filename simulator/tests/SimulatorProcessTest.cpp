// Drives a started vkp417-sim process with clients nobody here wrote: mbpoll and a libmodbus master.
#include "ModbusMaster.h"
#include "RtuFrameHandler.h"
#include "SerialLine.h"
#include "SettingsTable.h"
#include "SimulatorProcess.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>
#include <modbus/modbus.h>

#include <chrono>
#include <csignal>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

// Registers fetched in one request; {141, 6} covers 141 to 146.
struct Block {
    int start, count;
};

// Every block the control panel reads from the relay.
const Block kBlocks[] = {{98, 2},  {100, 30}, {130, 4},  {141, 6},  {147, 1},  {150, 4},
                         {174, 4}, {184, 1},  {203, 1},  {237, 1},  {240, 3},  {243, 20}, {300, 14}};

// The exit code is -1 if the client crashed or did not finish normally.
struct ClientRun {
    int exitCode;
    QString output;
};

// `values` to write come after the port.
ClientRun mbpoll(const QString& port, QStringList args, QStringList values = {}) {
    QProcess p;
    // Error texts and values land in one output, so a test can search it for either.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // With -0 the register numbers go out as given, without an offset of one, and -1 polls once so
    // that the program ends by itself.
    p.start("mbpoll", QStringList{"-m", "rtu", "-a", "1", "-b", "9600", "-P", "none", "-0", "-1", "-o", "2"} + args +
                          QStringList{port} + values);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

// Picks the lines of the form "[203]: 30" out of the output and maps register to value. Other text
// does not match and is skipped.
std::map<int, int> mbpollValues(const QString& output) {
    std::map<int, int> values;
    QRegularExpression line(R"(\[(\d+)\]:\s+(-?\d+))");
    for (auto it = line.globalMatch(output); it.hasNext();) {
        auto m = it.next();
        values[m.captured(1).toInt()] = m.captured(2).toInt();
    }
    return values;
}

// Repeats the condition until it holds or the limit has passed. The limit is checked between
// calls, so a slow condition can overrun it by one call.
bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
    auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return false;
}

TEST(SimulatorProcess, PublishesItsLinkInTheRuntimeFolder) {
    SimulatorProcess sim;
    QFileInfo link(sim.link());
    EXPECT_EQ(link.absolutePath(), testenv::runtimeDir() + "/vkp417");
    EXPECT_TRUE(link.isSymLink());
    // The link leads to a pseudo terminal, which clients open like a serial port.
    EXPECT_TRUE(link.symLinkTarget().startsWith("/dev/pts/"));
    EXPECT_TRUE(link.fileName().startsWith("VKP417L-"));
}

TEST(SimulatorProcess, MbpollReadsEveryBlock) {
    SimulatorProcess sim;
    for (const Block& b : kBlocks) {
        // Each block is a new mbpoll run, so the simulator also has to cope with its port being
        // opened and closed over and over.
        ClientRun run = mbpoll(sim.link(), {"-r", QString::number(b.start), "-c", QString::number(b.count)});
        ASSERT_EQ(run.exitCode, 0) << b.start << ": " << run.output.toStdString();
        auto values = mbpollValues(run.output);
        ASSERT_EQ(values.size(), static_cast<std::size_t>(b.count)) << b.start;
        // The map is sorted, so its first key is the lowest register. A shift by one in the
        // numbering would show here.
        EXPECT_EQ(values.begin()->first, b.start);
    }
    EXPECT_EQ(mbpollValues(mbpoll(sim.link(), {"-r", "203"}).output)[203], 30);
}

TEST(SimulatorProcess, MbpollWritesWithinLimitsOnly) {
    SimulatorProcess sim;
    ClientRun ok = mbpoll(sim.link(), {"-r", "153"}, {"20"});
    EXPECT_EQ(ok.exitCode, 0) << ok.output.toStdString();
    // Asks the simulator itself over standard input, which checks the stored value without the
    // serial line in between.
    EXPECT_EQ(sim.command("get 153"), "ok 20");
    ClientRun refused = mbpoll(sim.link(), {"-r", "153"}, {"601"});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.output.contains("Illegal data value")) << refused.output.toStdString();
    // 134 comes directly after the block 130 to 133 and does not exist.
    ClientRun missing = mbpoll(sim.link(), {"-r", "134"});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.output.contains("Illegal data address")) << missing.output.toStdString();
    // The refused write must not have changed the setting.
    EXPECT_EQ(sim.command("get 153"), "ok 20");
}

TEST(SimulatorProcess, LibmodbusReadsEveryBlockAndTheSettingsDefaults) {
    SimulatorProcess sim;
    ModbusMaster master(sim.link());
    for (const Block& b : kBlocks) {
        int error = 0;
        EXPECT_EQ(master.read(b.start, b.count, &error).size(), static_cast<std::size_t>(b.count))
            << b.start << ": " << modbus_strerror(error);
    }
    // The expected defaults are loaded here from the plugin folder, so the comparison does not
    // rely on what the process reports about itself.
    SettingsTable table;
    std::string why;
    ASSERT_TRUE(table.load(VKP_PLUGIN_DIR, "VKP417L", 0, why)) << why;
    for (const auto& [reg, row] : table.rows()) {
        auto value = master.read(reg, 1);
        // Has to stop the test on failure, because the next lines take the first element.
        ASSERT_EQ(value.size(), 1u) << reg;
        if (!row.readOnly) {
            EXPECT_EQ(value[0], row.defaultValue) << reg;
        }
    }
}

TEST(SimulatorProcess, LibmodbusGetsTheRightExceptions) {
    SimulatorProcess sim;
    ModbusMaster master(sim.link());
    EXPECT_EQ(master.write(153, 20), 0);
    // write returns 0 or the libmodbus error number. EMBXILVAL stands for Modbus exception 3,
    // EMBXILADD for 2 and EMBXILFUN for 1.
    EXPECT_EQ(master.write(153, 601), EMBXILVAL);
    EXPECT_EQ(master.write(196, 1), EMBXILVAL) << "read-only row";
    EXPECT_EQ(master.write(188, 27), EMBXILVAL) << "not a step of 5";
    EXPECT_EQ(master.write(188, 35), 0);
    EXPECT_EQ(master.write(100, 1), EMBXILADD);
    int error = 0;
    master.read(134, 1, &error);
    EXPECT_EQ(error, EMBXILADD);
    // 132 and 133 exist but 134 does not: the read is refused as a whole and not shortened.
    master.read(132, 3, &error);
    EXPECT_EQ(error, EMBXILADD);
    std::uint16_t one = 1;
    // libmodbus sends function 16 here even for a single register, and the relay does not offer
    // that function.
    EXPECT_EQ(modbus_write_registers(master.context(), 153, 1, &one), -1);
    EXPECT_EQ(errno, EMBXILFUN);
    // Both settings keep their last accepted values after the refusals.
    EXPECT_EQ(master.read(153, 1), std::vector<std::uint16_t>{20});
    EXPECT_EQ(master.read(188, 1), std::vector<std::uint16_t>{35});
}

TEST(SimulatorProcess, AlarmsFromTheCommandLineReachTheMasterAndResetClearsThem) {
    SimulatorProcess sim;
    ModbusMaster master(sim.link());
    // The command line counts alarms from 1 and the registers from 0. Alarm 3 is therefore bit 2,
    // which makes the alarm word 4, and it is journal code 2 with its value in register 302.
    EXPECT_EQ(sim.command("alarm 3 57"), "ok");
    // State word: alarm (bit 0) and the auto-reclose delay running (bit 3); alarm word: alarm 3.
    EXPECT_EQ(master.read(240, 3), (std::vector<std::uint16_t>{9, 4, 0}));
    EXPECT_EQ(master.read(302, 1), std::vector<std::uint16_t>{57});
    auto journal = master.read(243, 20);
    auto position = master.read(147, 1);
    ASSERT_EQ(position.size(), 1u);
    // The journal position names the oldest slot, so the newest entry is the one after it,
    // wrapping from 4 to 0. An entry takes four registers.
    const std::size_t newest = (position[0] + 1u) % 5u;
    EXPECT_EQ(journal[4 * newest], 2);
    EXPECT_EQ(journal[4 * newest + 1], 57);
    EXPECT_EQ(master.write(237, 55), 0);
    EXPECT_EQ(master.read(240, 3), (std::vector<std::uint16_t>{0, 0, 0}));
    EXPECT_EQ(sim.command("sensor 2 open"), "ok");
    EXPECT_EQ(master.read(131, 1), std::vector<std::uint16_t>{2000});
    // 65486 is -50 as an unsigned register value.
    EXPECT_EQ(sim.command("set 130 65486"), "ok");
    EXPECT_EQ(master.read(130, 1), std::vector<std::uint16_t>{65486});
}

TEST(SimulatorProcess, FaultsAreInjectedThroughStandardInput) {
    SimulatorProcess sim;
    // The last argument is the reply timeout in milliseconds. Half a second keeps the silent cases
    // quick and is well below the late reply of 1500 ms further down.
    ModbusMaster master(sim.link(), 9600, 1, 500);
    int error = 0;
    // A good read first shows that the line works, so that the errors below come from the injected
    // faults.
    ASSERT_EQ(master.read(203, 1, &error).size(), 1u) << modbus_strerror(error);

    EXPECT_EQ(sim.command("silence"), "ok");
    master.read(203, 1, &error);
    EXPECT_EQ(error, ETIMEDOUT);
    EXPECT_EQ(sim.command("crc"), "ok");
    master.read(203, 1, &error);
    EXPECT_EQ(error, EMBBADCRC);
    EXPECT_EQ(sim.command("address 9"), "ok");
    master.read(203, 1, &error);
    // Which error a reply from the wrong address gives is left to the client library; it just must
    // not pass as a good read.
    EXPECT_NE(error, 0);
    EXPECT_EQ(sim.command("exception 6"), "ok");
    master.read(203, 1, &error);
    EXPECT_EQ(error, EMBXSBUSY);
    EXPECT_EQ(sim.command("normal"), "ok");
    EXPECT_EQ(sim.command("late 1500"), "ok");
    master.read(203, 1, &error);
    EXPECT_EQ(error, ETIMEDOUT);
    EXPECT_EQ(sim.command("normal"), "ok");
    // Without this wait and the flush, the late reply would arrive during the next read and be
    // taken for its answer.
    QThread::msleep(1500); // the late reply is still on its way
    modbus_flush(master.context());
    EXPECT_EQ(master.read(203, 1, &error), std::vector<std::uint16_t>{30}) << modbus_strerror(error);
    EXPECT_EQ(sim.command("late 300"), "ok");
    // With three seconds of patience a reply that is 300 ms late is still a good one.
    ModbusMaster patient(sim.link(), 9600, 1, 3000);
    EXPECT_EQ(patient.read(203, 1, &error), std::vector<std::uint16_t>{30}) << modbus_strerror(error);
}

TEST(SimulatorProcess, RestartCommandSilencesTheRelayForAboutThreeSeconds) {
    SimulatorProcess sim;
    ModbusMaster master(sim.link(), 9600, 1, 300);
    EXPECT_EQ(master.write(237, 88), 0);
    // Taken after the write was answered, so a little of the silence may already be over. The
    // lower limit of 2500 ms below leaves room for that.
    auto silentFrom = Clock::now();
    int error = 0;
    master.read(203, 1, &error);
    EXPECT_EQ(error, ETIMEDOUT);
    // A failed read costs its own timeout of 300 ms, and the generous limit allows for a slow
    // machine.
    EXPECT_TRUE(waitUntil([&] { return master.read(203, 1).size() == 1; }, std::chrono::seconds(20)));
    EXPECT_GE(Clock::now() - silentFrom, std::chrono::milliseconds(2500));
}

TEST(SimulatorProcess, BadInputNeverStopsIt) {
    SimulatorProcess sim;
    ModbusMaster master(sim.link());
    // 600 bytes are more than a Modbus frame can hold. The pattern is computed, so each run sends
    // the same bytes.
    std::vector<std::uint8_t> garbage(600);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    master.sendRaw(garbage);
    // The pauses let the line fall quiet, so that the simulator sees separate pieces and not one
    // long run.
    QThread::msleep(100);
    master.sendRaw({0x01, 0x03, 0x00, 0xCB}); // a request cut short
    QThread::msleep(100);
    master.sendRaw({0x01, 0x10, 0x00}); // a stray piece
    QThread::msleep(100);
    // Drops whatever the garbage may have provoked, so that the read below sees its own reply.
    modbus_flush(master.context());
    int error = 0;
    EXPECT_EQ(master.read(203, 1, &error), std::vector<std::uint16_t>{30}) << modbus_strerror(error);
    EXPECT_EQ(sim.command("no such command"), "error: unknown command (try help)");
    EXPECT_EQ(sim.process().state(), QProcess::Running);
}

TEST(SimulatorProcess, KeepsServingWhenStandardInputEnds) {
    SimulatorProcess sim;
    sim.process().closeWriteChannel();
    // Gives the process time to notice the end of its input, which must not count as a quit
    // command.
    QThread::msleep(300);
    ModbusMaster master(sim.link());
    EXPECT_EQ(master.read(203, 1), std::vector<std::uint16_t>{30});
    EXPECT_EQ(sim.process().state(), QProcess::Running);
}

TEST(SimulatorProcess, QuitAndSignalsRemoveTheLink) {
    {
        SimulatorProcess sim;
        QString link = sim.link();
        EXPECT_EQ(sim.command("quit"), "ok");
        EXPECT_TRUE(sim.process().waitForFinished(10000));
        EXPECT_EQ(sim.process().exitCode(), 0);
        // exists() follows the link and says false for one that points nowhere. isSymLink() is
        // needed to catch such a leftover.
        EXPECT_FALSE(QFileInfo::exists(link) || QFileInfo(link).isSymLink());
    }
    for (int signal : {SIGTERM, SIGINT}) {
        SimulatorProcess sim;
        QString link = sim.link();
        ASSERT_TRUE(QFileInfo(link).isSymLink());
        ::kill(static_cast<pid_t>(sim.process().processId()), signal);
        EXPECT_TRUE(sim.process().waitForFinished(10000));
        // NormalExit means the process caught the signal and ended by itself; dying from the
        // signal would be reported as a crash and could leave the link behind.
        EXPECT_EQ(sim.process().exitStatus(), QProcess::NormalExit);
        EXPECT_FALSE(QFileInfo(link).isSymLink()) << signal;
    }
}

// The configurator opens the port exclusively for every command and closes it again.
TEST(SimulatorProcess, ServesOneExclusiveOpenAfterAnother) {
    SimulatorProcess sim;
    const auto request = RtuFrameHandler::withCrc({1, 3, 0, 203, 0, 1});
    for (int open = 0; open < 3; ++open) {
        // The line belongs to one round of the loop and is released at its end, so the next round
        // can open the port again.
        SerialLine line;
        ASSERT_EQ(line.open(sim.link().toStdString()), 0) << open;
        // 19200 with even parity differs from the 9600 without parity used by mbpoll above. A
        // simulator started without a fixed speed answers here too.
        ASSERT_EQ(line.configure(LineSettings{19200, LineSettings::Parity::Even, 1}), 0);
        SerialLine second;
        EXPECT_NE(second.open(sim.link().toStdString()), 0) << "the port is held";
        line.discardQueues();
        ASSERT_EQ(line.write(request.data(), request.size()), request.size());
        std::vector<std::uint8_t> reply;
        auto deadline = Clock::now() + std::chrono::seconds(5);
        // Seven bytes are the full reply: address, function, byte count, two data bytes and the
        // CRC. They may arrive in pieces, so the loop gathers them until the deadline.
        while (reply.size() < 7 && Clock::now() < deadline) {
            line.waitStep();
            std::uint8_t buffer[16];
            long n = line.readAvailable(buffer, sizeof buffer);
            if (n > 0)
                reply.insert(reply.end(), buffer, buffer + n);
        }
        EXPECT_EQ(reply, RtuFrameHandler::withCrc({1, 3, 2, 0, 30})) << open;
    }
}

TEST(SimulatorProcess, ServesTheAddressAndModelItIsGiven) {
    SimulatorProcess sim({"--address", "17", "--model", "VKP417", "--firmware", "25", "--link", "general"});
    EXPECT_EQ(QFileInfo(sim.link()).fileName(), "general");
    ModbusMaster other(sim.link(), 9600, 1, 300);
    int error = 0;
    // A master that calls address 1 hears nothing from a relay at 17.
    other.read(203, 1, &error);
    EXPECT_EQ(error, ETIMEDOUT);
    ModbusMaster master(sim.link(), 9600, 17);
    EXPECT_EQ(master.read(203, 1), std::vector<std::uint16_t>{25});
    EXPECT_EQ(master.write(201, 33), EMBXILVAL) << "the general relay's step of 5";
    EXPECT_EQ(master.write(201, 35), 0);
    // On this firmware the command register does not exist, so the refusal names the address and
    // not the value.
    EXPECT_EQ(master.write(237, 55), EMBXILADD) << "firmware 25 takes no commands";
}

TEST(SimulatorProcess, LineTimeFollowsTheSpeedTheClientSet) {
    SimulatorProcess sim({"--line-speed", "auto"});
    // At 1200 bit/s a reply takes long, so the timeout is raised to five seconds.
    ModbusMaster master(sim.link(), 1200, 1, 5000);
    auto start = Clock::now();
    // 30 registers make 60 data bytes, and with three header and two CRC bytes the reply has 65
    // characters.
    EXPECT_EQ(master.read(100, 30).size(), 30u);
    // 65 reply characters of 11 bits at 1200 bit/s take 596 ms on the line.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(550));
}

TEST(SimulatorProcess, PlaysSeveralRelaysOnOneLine) {
    // A relay is given as address, model and firmware with colons between; where just the address
    // stands, the defaults apply, here firmware 30.
    SimulatorProcess sim({"--relay", "3", "--relay", "17:VKP417:25", "--relay", "200"});
    // The prefix @17 picks the relay by address. A command without a prefix goes to the first
    // relay, here address 3.
    EXPECT_EQ(sim.command("@17 set 100 123"), "ok");
    EXPECT_EQ(sim.command("set 100 77"), "ok");
    // What a master at one address should read from registers 203 and 100. Empty lists expect
    // silence, as for address 1, where no relay was set up.
    struct Case {
        int address;
        std::vector<std::uint16_t> version, current;
    } cases[] = {{3, {30}, {77}}, {17, {25}, {123}}, {200, {30}, {0}}, {1, {}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        ModbusMaster master(sim.link(), 9600, c.address, 300);
        EXPECT_EQ(master.read(203, 1), c.version);
        EXPECT_EQ(master.read(100, 1), c.current);
    }
}

TEST(SimulatorProcess, ALineAtAFixedSpeedAnswersOnlyThatSpeed) {
    SimulatorProcess sim({"--speed", "38400", "--address", "9"});
    for (int baud : {9600, 19200, 38400}) {
        SCOPED_TRACE(baud);
        ModbusMaster master(sim.link(), baud, 9, 300);
        // At a wrong speed the read must come back empty, as it would on a real line with
        // mismatched settings.
        EXPECT_EQ(master.read(203, 1).size(), baud == 38400 ? 1u : 0u);
    }
}

TEST(SimulatorProcess, RefusesBadOptions) {
    // Covers values out of range, an unknown model, firmware or option, and two relays at the same
    // address.
    for (QStringList args : {QStringList{"--address", "0"}, QStringList{"--model", "VKP999"},
                             QStringList{"--firmware", "99"}, QStringList{"--bogus"},
                             QStringList{"--relay", "4", "--relay", "4"}, QStringList{"--relay", "5:VKP417:99"}}) {
        QProcess p;
        p.start(program("vkp417-sim"), args);
        // A simulator that accepted the options would keep running, and this wait would fail.
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_NE(p.exitCode(), 0) << args.join(' ').toStdString();
        // The complaint goes to standard error alone, leaving standard output empty.
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(p.readAllStandardError().isEmpty());
    }
}

} // namespace
