// vkp-scan as a user runs it, against the relay simulator.
#include "OrdinaryUser.h"
#include "ScanStrings.h"
#include "SerialLine.h"
#include "SimulatorProcess.h"
#include "VirtualSerialLine.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>

namespace {

using Clock = std::chrono::steady_clock;

// An exitCode of -1 marks a tool that did not exit normally, which keeps a crash apart from the
// tool's own statuses 0, 1 and 2.
struct ToolRun {
    int exitCode = -1;
    QString out, err;
    Clock::duration took{};
};

ToolRun scan(const QStringList& args) {
    QProcess p;
    // Taken before the start, so the measured time includes launching the process and loading its
    // plugins.
    const auto start = Clock::now();
    p.start(program("vkp-scan"), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()),
            Clock::now() - start};
}

// The request's wire time at `baud` (8 bytes of 11 bits) and the budget, for every address: the least a
// search of a silent line can take.
std::chrono::milliseconds silentLine(int addresses, std::initializer_list<int> bauds, int budgetMs) {
    // For 40 addresses at 9600 and 19200 with a 10 ms budget: 40 x (9.17 + 10) + 40 x (4.58 + 10),
    // about 1350 ms.
    double ms = 0;
    for (int baud : bauds)
        ms += addresses * (8 * 11 * 1000.0 / baud + budgetMs);
    return std::chrono::milliseconds(static_cast<long>(ms));
}

TEST(ScanProcess, FindsExactlyTheRelaysOfTheLine) {
    // Address 247 is the last one of the default range, so finding it shows that the search runs
    // to the very end. The relays given without a model are expected as the lift model with
    // version 30.
    SimulatorProcess sim({"--link", "scan1", "--relay", "3", "--relay", "17:VKP417:25", "--relay", "247"});
    const ToolRun run = scan({sim.link(), "--speeds", "9600", "--budget", "10"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "адрес 3, 9600 бит/с: ВКП-417-01 (лифт), версия 30, поддерживается\n"
                       "адрес 17, 9600 бит/с: ВКП-417, версия 25, поддерживается\n"
                       "адрес 247, 9600 бит/с: ВКП-417-01 (лифт), версия 30, поддерживается\n");
    // The count and the progress go to standard error, so standard output holds nothing but the
    // relays and can be compared whole.
    EXPECT_TRUE(run.err.contains(ScanText::foundCount.arg(3))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(ScanText::progressLine.arg(0).arg(9600).arg(1))) << "plain progress lines";
}

TEST(ScanProcess, FindsARelayAtAnUnusualSpeedAsCsv) {
    // The relay listens at 14400 only, the middle one of the three speeds, so the row must name
    // that speed and appear once.
    SimulatorProcess sim({"--link", "scan2", "--speed", "14400", "--relay", "12:VKP417:26"});
    const ToolRun run =
        scan({sim.link(), "--speeds", "9600,14400,19200", "--to", "20", "--budget", "10", "--csv"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "address,speed,model,firmware,supported\n12,14400,ВКП-417,26,1\n");
}

TEST(ScanProcess, ASilentLineEndsWithStatusOneInTheComputedTime) {
    // The only relay sits at 200, outside the searched 1 to 40, so every step has to run out its
    // budget.
    SimulatorProcess sim({"--link", "scan3", "--address", "200"});
    const ToolRun run =
        scan({sim.link(), "--speeds", "9600,19200", "--from", "1", "--to", "40", "--budget", "10"});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(ScanText::foundCount.arg(0)));
    // Generous: it must end at all, well before a search that waits after every silent address.
    EXPECT_LT(run.took, 3 * silentLine(40, {9600, 19200}, 10) + std::chrono::seconds(5));
}

TEST(ScanProcess, CtrlCEndsTheSearchWithWhatWasFound) {
    // Relay 1 is found at once. Relay 240 lies behind 238 silent addresses of about 109 ms each,
    // some 26 s away, which leaves ample time to interrupt the search before it gets there.
    SimulatorProcess sim({"--link", "scan4", "--relay", "1", "--relay", "240"});
    QProcess p;
    p.start(program("vkp-scan"), {sim.link(), "--speeds", "9600", "--budget", "100"});
    ASSERT_TRUE(p.waitForStarted(10000));
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // Output may arrive in pieces, so the loop waits for a whole line and not just for the first
    // bytes; the deadline keeps a silent tool from hanging the test.
    while (!p.canReadLine() && Clock::now() < deadline)
        p.waitForReadyRead(100);
    const QString first = QString::fromUtf8(p.readLine());
    ASSERT_TRUE(first.startsWith("адрес 1, 9600 бит/с")) << first.toStdString();
    // Lets the search move on into the silent addresses, so the signal arrives in the middle of a
    // wait.
    QThread::msleep(300);
    const auto interrupted = Clock::now();
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_LT(Clock::now() - interrupted, std::chrono::seconds(2))
        << "within a wait step, not after the search";
    // The signal is caught, so the process exits normally, and with 0 because a relay had been
    // found before the interruption.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty()) << "address 240 was not reached";
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains(ScanText::interrupted)) << err.toStdString();
    EXPECT_TRUE(err.contains(ScanText::foundCount.arg(1))) << err.toStdString();
}

TEST(ScanProcess, WrongCommandLinesEndWithStatusTwo) {
    // None of these needs a real port: main returns on the parse error before it creates a link.
    for (const QStringList& args :
         {QStringList{}, QStringList{"p", "--speeds", "9601"}, QStringList{"p", "--bogus"},
          QStringList{"p", "--from", "10", "--to", "9"}, QStringList{"p", "q"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolRun run = scan(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(ScanText::usage));
    }
    // Help that was asked for is a success and goes to standard output, while the same text after
    // a wrong command line goes to standard error with status 2.
    const ToolRun help = scan({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out, ScanText::usage);
}

// strerror answers in the encoding of the locale, hence the local 8-bit conversion before the text
// is compared with the tool's message.
QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A port that does not open: status 1 and one line that names the port and the system's reason.
TEST(ScanProcess, APortThatCannotBeOpenedIsNamedWithTheReason) {
    const QTemporaryDir folder;
    const QString plainFile = folder.filePath("ttyFile");
    // An ordinary file exists and can be opened, but it is no terminal, so the expected reason is
    // ENOTTY and not ENOENT.
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    VirtualSerialLine held;
    SerialLine holder; // another program's hold: exclusive open and lock
    // holder has to stay open until the loop below is done; once it is released, the last case
    // would no longer meet EBUSY.
    ASSERT_EQ(holder.open(held.devicePath()), 0);
    const std::pair<QString, int> cases[] = {{"/nonexistent/ttyX", ENOENT},
                                             {plainFile, ENOTTY},
                                             {"/dev/null", ENOTTY},
                                             {QString::fromStdString(held.devicePath()), EBUSY}};
    for (const auto& [port, error] : cases) {
        SCOPED_TRACE(port.toStdString());
        const ToolRun run = scan({port, "--speeds", "9600"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        // Compared as a whole: a port that never opened must produce no progress and no count
        // beside this one line.
        EXPECT_EQ(run.err, ScanText::prefix + ScanText::cannotOpen.arg(port, systemText(error)) + '\n');
    }
}

// vkp-scan run as a user the device refuses (as "nobody" when the test runs as root): its exit status and
// standard error.
std::string scanAsOrdinaryUser(const std::string& port) {
    return ordinaryuser::runAs([&port] {
        const std::string command =
            program("vkp-scan").toStdString() + " '" + port + "' --speeds 9600 2>&1 >/dev/null";
        // The order of the redirections matters: standard error is first pointed at the pipe, and
        // only then is standard output discarded. The other way round both would be lost.
        FILE* tool = ::popen(command.c_str(), "r");
        if (!tool)
            return std::string("popen failed");
        std::string text;
        char buffer[512];
        // Reads to the end of the output before pclose, so the tool cannot be cut off while it
        // still has text to write.
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, tool)) > 0;)
            text.append(buffer, got);
        // pclose returns a wait status, not an exit code; a tool ended by a signal is shown as -1.
        const int status = ::pclose(tool);
        return "status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + '\n' + text;
    });
}

// refuseDevice has to run before the scan: it makes the device refuse the ordinary user and
// returns the group that the advice must name. The whole text is compared, including the command
// with that group and the user's name.
TEST(ScanProcess, ARefusedPortNamesTheGroupToJoin) {
    VirtualSerialLine line;
    const QString group = QString::fromStdString(ordinaryuser::refuseDevice(line.devicePath()));
    const QString port = QString::fromStdString(line.devicePath());
    EXPECT_EQ(QString::fromStdString(scanAsOrdinaryUser(line.devicePath())),
              "status 1\n" + ScanText::prefix + ScanText::cannotOpen.arg(port, systemText(EACCES)) +
                  QStringLiteral("\nПорт доступен только группе ") + group +
                  QStringLiteral(". Добавьте себя в эту группу командой\nsudo usermod -aG ") + group + u' ' +
                  QString::fromStdString(ordinaryuser::userName()) +
                  QStringLiteral("\nи войдите в систему заново.\n"));
}

} // namespace

namespace {

// Both kinds of gateway: the relays are found once each (the gateway sets the line's speed), and the Modbus
// TCP gateway's "target failed to respond" for the silent addresses is no device. A Modbus TCP gateway
// answers one request at a time and waits for a silent relay itself, so the budget must outlast that wait.
TEST(ScanProcess, FindsTheRelaysBehindBothKindsOfGateway) {
    // Relay 9 is given its own model and version, so the output also shows that the right device
    // was read through each gateway.
    SimulatorProcess sim({"--link", "scan5", "--relay", "2", "--relay", "9:VKP417:25", "--tcp", "0", "--modbus-tcp", "0"});
    for (const QString& port : {sim.rtuOverTcp(), sim.modbusTcp()}) {
        SCOPED_TRACE(port.toStdString());
        ASSERT_FALSE(port.isEmpty());
        // No speeds are given, yet both rows show 9600: a gateway port is searched at the first
        // speed of the list only. With ten of the twelve addresses silent, the large budget costs
        // about ten seconds per port at most.
        const ToolRun run = scan({port, "--to", "12", "--budget", "1000", "--csv"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, "address,speed,model,firmware,supported\n"
                           "2,9600,ВКП-417-01 (лифт),30,1\n"
                           "9,9600,ВКП-417,25,1\n");
    }
}

} // namespace
