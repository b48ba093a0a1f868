// vkp-config as a user runs it, against the relay simulator with the installed device libraries: reads of
// one and several relays, through both kinds of gateway, a write with its check read, comparisons of a
// relay and of two files, the settings sheet, the refusals, and a write stopped by SIGINT.
#include "Cp1251.h"
#include "MessageBoxStrings.h"
#include "QStringPrinter.h"
#include "SimulatorProcess.h"
#include "TestEnvironment.h"
#include "command_line/AddressList.h"
#include "command_line/ConfigOptions.h"
#include "command_line/ConfigToolStrings.h"
#include "command_line/ConsoleTransferSink.h"
#include "command_line/DeviceTables.h"
#include "files/ConfigurationFile.h"
#include "files/IniDocument.h"
#include "files/SettingsHistory.h"
#include "resources/ConfiguratorStrings.h"
#include "settings/DeviceLibraryFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

namespace Text = ConfigToolText;

// Runs vkp-config as a separate process and compares its exit status, output and files with what
// the relay simulator itself reports. Status 0 means done or equal, 1 means differences were
// found, and 2 means a refusal, failure or stop. Comparison tables arrive on standard output,
// while the transfer log and error lines arrive on standard error. Values in files and in memory
// follow the row order of the device table, so tests find a register's index through the table
// before changing or reading a value. Two further tests call the option and address parsers
// directly, and one drives the console log.
struct ToolRun {
    // Stays -1 for a run that crashed, a value that none of the expected statuses 0, 1 and 2 can
    // match.
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks until the tool ends, for up to two minutes, so it suits only runs that need nothing done
// meanwhile. The interrupted write starts its own QProcess for that reason.
ToolRun vkpConfig(const QStringList& args) {
    QProcess process;
    process.start(program("vkp-config"), args);
    EXPECT_TRUE(process.waitForFinished(120000)) << args.join(' ').toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

DeviceTables::Table tableOf(const char16_t* name, int firmware) {
    const auto table = DeviceTables(deviceLibraryFolder()).find(QString::fromStdU16String(name), firmware);
    // The failure is recorded here and an empty table returned, so the missing optional is not
    // dereferenced.
    EXPECT_TRUE(table);
    return table.value_or(DeviceTables::Table{});
}

const char16_t kLift[] = u"ВКП-417-01 (лифт)";

// Turns a register number into an index into the rows, which is also the index of its value in a
// ValueArray. An unknown register fails the test and gives 0.
int rowOf(const DeviceTables::Table& table, int reg) {
    for (std::size_t i = 0; i < table.device.rows.size(); ++i)
        if (table.device.rows[i].address == reg)
            return static_cast<int>(i);
    ADD_FAILURE() << "no row " << reg;
    return 0;
}

int simulatorValue(SimulatorProcess& sim, int reg, int address = 0) {
    // Address 0 sends the bare command, as in "get 150"; another address is put in front, as in
    // "@4 get 150".
    const std::string prefix = address ? "@" + std::to_string(address) + " " : "";
    const std::string answer = sim.command(prefix + "get " + std::to_string(reg));
    EXPECT_EQ(answer.rfind("ok ", 0), 0u) << answer;
    // The text after "ok " is narrowed to a signed 16-bit number, so an answer of "ok 65535"
    // becomes -1, the way signed rows hold it.
    return static_cast<std::int16_t>(std::stoi(answer.substr(3)));
}

class ConfigToolTest : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    // Every register of the relay at `address`, as the relay holds it.
    std::vector<int> relayValues(SimulatorProcess& sim, const DeviceTables::Table& table, int address = 0) {
        std::vector<int> values;
        // A row whose maximum exceeds 32767 is unsigned and skips the signed narrowing: 40000
        // stays 40000, where simulatorValue would make it -25536. The order is that of the table,
        // so the result can be compared directly with fileValues.
        for (const ParameterRow& row : table.device.rows)
            values.push_back(row.max > 32767 ? std::stoi(sim.command((address ? "@" + std::to_string(address) + " " : std::string()) +
                                                                     "get " + std::to_string(row.address)).substr(3))
                                             : simulatorValue(sim, row.address, address));
        return values;
    }
    // An unreadable file gives an empty list, which then fails the comparison with the relay's
    // values.
    std::vector<int> fileValues(const QString& file, const DeviceTables::Table& table) {
        std::vector<int> values;
        for (const auto& value : ConfigurationFile::readValues(file, table.device.rows.size()).value_or(ValueArray{}))
            values.push_back(value.nValue);
        return values;
    }
    // Each test gets its own folder, removed together with the files in it when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

TEST(AddressList, SingleAddressesRangesAndRefusals) {
    // Addresses run from 1 to 247. The order given is kept and a repeat dropped, so "7-7,2,7"
    // becomes 7, 2. One bad part refuses the whole text: a reversed range, an empty item, an open
    // range, a space or a sign.
    const struct {
        const char* text;
        std::optional<std::vector<int>> addresses;
    } cases[] = {{"5", std::vector<int>{5}},
                 {"1,3,5-8", std::vector<int>{1, 3, 5, 6, 7, 8}},
                 {"7-7,2,7", std::vector<int>{7, 2}},
                 {"246-247", std::vector<int>{246, 247}},
                 {"0", std::nullopt},
                 {"248", std::nullopt},
                 {"8-5", std::nullopt},
                 {"1,,2", std::nullopt},
                 {"1-", std::nullopt},
                 {" 1", std::nullopt},
                 {"+1", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AddressList::parse(QString::fromLatin1(c.text)), c.addresses);
    }
}

TEST(ConfigOptions, LineOptionsBecomeTheLinkSettings) {
    ConfigOptions options;
    QString error;
    // Values are given both as a separate argument and after an equals sign, so one line covers
    // both forms.
    ASSERT_TRUE(options.parse({"write", "rtu+tcp://127.0.0.1:5020", "a.tcf", "--speed", "19200", "--parity=even",
                               "--stop-bits", "1.5", "--budget", "250", "--address", "2-3", "--no-verify"},
                              error))
        << error.toStdString();
    EXPECT_EQ(options.command, ConfigOptions::Command::write);
    EXPECT_EQ(options.link.port, "rtu+tcp://127.0.0.1:5020");
    // The link settings hold codes and not the typed values: 19200 becomes 4, even parity 2 and
    // 1.5 stop bits 1.
    EXPECT_EQ(options.link.speedCode(), 4u) << "19200 bit/s";
    EXPECT_EQ(options.link.parity, 2);
    EXPECT_EQ(options.link.stopBits, 1);
    // One --budget sets both the read and the write timeout.
    EXPECT_EQ(options.link.readTimeout, 250);
    EXPECT_EQ(options.link.writeTimeout, 250);
    EXPECT_EQ(options.addresses, (std::vector<int>{2, 3}));
    EXPECT_FALSE(options.verify);
    EXPECT_EQ(options.files, QStringList{"a.tcf"});

    ConfigOptions defaults;
    // Without options the tool uses address 1, 9600 bit/s and a check read after writing; other
    // tests here rely on that address when they give none.
    ASSERT_TRUE(defaults.parse({"read", "ttyUSB0", "--output", "x.tcf"}, error));
    EXPECT_EQ(defaults.link.speedCode(), 2u) << "9600 bit/s";
    EXPECT_EQ(defaults.link.parity, 0);
    EXPECT_EQ(defaults.link.stopBits, 2);
    EXPECT_EQ(defaults.link.readTimeout, LinkSettings::kDefaultTimeout);
    EXPECT_EQ(defaults.addresses, std::vector<int>{1});
    EXPECT_TRUE(defaults.verify);
}

// The log as the window shows it with terminal line ends; the bar only on a terminal and only between whole
// lines; a question answered No on its own line.
TEST(ConsoleTransferSink, LogBarAndQuestions) {
    // Both cases receive the same calls. Without a terminal the progress bar leaves no trace, so a
    // redirected log holds whole lines only.
    const struct {
        bool terminal;
        QString expected;
    } cases[] = {
        {false, "\nЧтение:\n     Открытие порта... OK\n  -Ошибка\nПовторить? Нет\n"},
        {true, "\nЧтение:\n     Открытие порта... OK\n"
               "\r[###---------------------------] 10%\x1b[K\r\x1b[K  -Ошибка\n"
               "\r[##############################] 100%\x1b[K\r\x1b[KПовторить? Нет\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        QString text;
        QTextStream stream(&text);
        ConsoleTransferSink sink(stream, c.terminal);
        // The line ends become plain "\n", and the last line is left open for the result that
        // follows.
        sink.appendLog("\r\nЧтение:\r\n     Открытие порта...");
        // Drawing now would overwrite the open line, so 70% never appears in the expected text,
        // not even after the line is ended.
        sink.setProgress(70); // the open line is not ended yet
        sink.appendLog(" OK\r\n");
        // The bar has 30 cells, so 10% fills three of them. It begins with a carriage return and
        // ends by clearing the rest of the line.
        sink.setProgress(10);
        // The bar is erased before the log text is printed, so on a terminal the text starts on a
        // clean line.
        sink.appendLog("  -Ошибка\r\n");
        sink.setProgress(100);
        EXPECT_FALSE(sink.ask("Повторить?"));
        // Nothing is drawn for a progress of 0; the expected text ends with the answered question.
        sink.setProgress(0);
        stream.flush();
        EXPECT_EQ(text, c.expected);
    }
}

// Every mistake of the command line, a file or the port: status 2 and one line that says what is wrong.
TEST_F(ConfigToolTest, BadInputEndsWithOneLine) {
    SimulatorProcess sim{{"--link", "b"}};
    const QString damaged = path("damaged.tcf");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes are Windows-1251 and name the lift relay with firmware 30, a table that exists, so
    // the refusal must come from the data, far too short for it. Each run of hex escapes ends
    // before "-" or ")", which are no hex digits; a digit or a letter from a to f there would be
    // taken into the escape.
    file.write("[info]\r\nname=\xc2\xca\xcf-417-01 (\xeb\xe8\xf4\xf2)\r\nversion=30\r\n[data]\r\nparam=00FF\r\n");
    file.close();
    const QString unknown = path("unknown.tcf");
    // This file is readable but names an unknown device; the next one names a known device with a
    // firmware that has no table. One row of data is enough, as the identity is refused first.
    ASSERT_TRUE(ConfigurationFile::save(unknown, "Реле X", 30, QDate(2027, 1, 2), {{0, 1}}));
    const QString other = path("other.tcf");
    ASSERT_TRUE(ConfigurationFile::save(other, QString::fromStdU16String(kLift), 77, QDate(2027, 1, 2), {{0, 1}}));
    const QString output = path("out.tcf");
    // The simulator's port is real, so a refusal comes from the argument under test and not from a
    // missing line. Options that exist but do not belong to a command, such as --output for diff,
    // are refused as well.
    const struct {
        QStringList args;
        QString line;
    } cases[] = {
        {{}, Text::noCommand},
        {{"frob"}, Text::unknownCommand.arg("frob")},
        {{"read", sim.link()}, Text::noOutput.arg("read")},
        {{"read", sim.link(), "--output", output, "--address", "0"}, Text::badValue.arg("--address", "0")},
        {{"read", sim.link(), "--output", output, "--speed", "1234"}, Text::badValue.arg("--speed", "1234")},
        {{"read", sim.link(), "--output", output, "--parity", "чет"}, Text::badValue.arg("--parity", "чет")},
        {{"read", sim.link(), "--output", output, "--budget", "0"}, Text::badValue.arg("--budget", "0")},
        {{"read", sim.link(), "--output"}, Text::needsValue.arg("--output")},
        {{"read", sim.link(), "--output", output, "--fast"}, Text::unknownOption.arg("--fast")},
        {{"read", "rtu+tcp://nowhere", "--output", output}, Text::badPort.arg("rtu+tcp://nowhere")},
        {{"read", "", "--output", output}, Text::badPort.arg("")},
        {{"write", sim.link()}, Text::wrongArguments.arg("write", "ПОРТ ФАЙЛ.tcf")},
        {{"diff", damaged}, Text::wrongArguments.arg("diff", "ФАЙЛ_А.tcf ФАЙЛ_Б.tcf")},
        {{"compare", sim.link(), damaged, "--no-verify"}, Text::notForCommand.arg("--no-verify", "compare")},
        {{"diff", damaged, unknown, "--output", output}, Text::notForCommand.arg("--output", "diff")},
        {{"write", sim.link(), damaged}, ConfiguratorText::loadFailed.arg(damaged)},
        {{"compare", sim.link(), path("missing.tcf")}, ConfiguratorText::loadFailed.arg(path("missing.tcf"))},
        {{"sheet", dir.path(), "--output", output}, ConfiguratorText::loadFailed.arg(dir.path())},
        {{"write", sim.link(), unknown}, Text::unknownDevice.arg(unknown, "Реле X").arg(30)},
        {{"diff", other, unknown}, Text::unknownDevice.arg(other, QString::fromStdU16String(kLift)).arg(77)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun run = vkpConfig(c.args);
        EXPECT_EQ(run.exitCode, 2);
        // Comparing the whole of standard error proves that one line is all that was printed, with
        // no transfer log before it.
        EXPECT_EQ(run.err, Text::prefix + c.line + "\n");
        EXPECT_TRUE(run.out.isEmpty());
    }
    // Checked once after the loop, since the cases that name an output share this path.
    EXPECT_FALSE(QFile::exists(output)) << "nothing is written after a refusal";
}

TEST_F(ConfigToolTest, AMissingPortAndARelayThatIsNotThere) {
    SimulatorProcess sim{{"--link", "m"}};
    const ToolRun missing = vkpConfig({"read", "/dev/ttyVKPnone", "--output", path("a.tcf")});
    EXPECT_EQ(missing.exitCode, 2);
    // Only the beginning is compared, because the system's own reason for the failed opening
    // follows it. The count of line ends below still holds the message to one line.
    EXPECT_TRUE(missing.err.startsWith(Text::prefix + Text::cannotOpen.arg("/dev/ttyVKPnone", "")))
        << missing.err.toStdString();
    EXPECT_EQ(missing.err.count('\n'), 1);

    // The port opens here but the simulator has no relay 9, so the message names the address and
    // not the port.
    const ToolRun absent = vkpConfig({"read", sim.link(), "--address", "9", "--output", path("a.tcf")});
    EXPECT_EQ(absent.exitCode, 2);
    EXPECT_EQ(absent.err, Text::prefix + Text::noRelay.arg(9) + "\n");
    EXPECT_FALSE(QFile::exists(path("a.tcf")));
}

// Read, compare equal, change two registers of the relay, compare different: the table names both.
TEST_F(ConfigToolTest, ReadThenCompareEqualAndDifferent) {
    SimulatorProcess sim{{"--link", "r", "--address", "5"}};
    const DeviceTables::Table lift = tableOf(kLift, 30);
    const QString file = path("lift.tcf");
    const ToolRun read = vkpConfig({"read", sim.link(), "--address", "5", "--output", file});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    // mid(2) leaves out the opening's first two characters, and the line ends are converted
    // because the console log writes "\n" alone.
    EXPECT_TRUE(read.err.contains(ConfiguratorText::readAllOpening.mid(2).replace("\r\n", "\n")));
    EXPECT_TRUE(read.err.contains(ConfiguratorText::deviceIdentity.arg(lift.device.nameLong).arg(30)));
    EXPECT_TRUE(read.err.contains(Text::written.arg(file)));
    EXPECT_EQ(ConfigurationFile::readIdentity(file).name, lift.device.nameLong);
    EXPECT_EQ(ConfigurationFile::readIdentity(file).version, 30);
    // The file is checked against the simulator's own answers, independently of what the tool says
    // it read.
    EXPECT_EQ(fileValues(file, lift), relayValues(sim, lift));

    const ToolRun equal = vkpConfig({"compare", sim.link(), file, "--address", "5"});
    EXPECT_EQ(equal.exitCode, 0) << equal.err.toStdString();
    EXPECT_EQ(equal.out, Text::noDifferences + "\n");

    // The old values are kept because the file still holds them and the table must show them
    // beside the new ones.
    const int amps = simulatorValue(sim, 150);
    const int tenths = simulatorValue(sim, 152);
    ASSERT_EQ(sim.command("set 150 " + std::to_string(amps + 1)), "ok");
    ASSERT_EQ(sim.command("set 152 " + std::to_string(tenths + 3)), "ok");
    const ToolRun different = vkpConfig({"compare", sim.link(), file, "--address", "5"});
    EXPECT_EQ(different.exitCode, 1) << different.err.toStdString();
    EXPECT_TRUE(different.err.contains(ConfiguratorText::valueMismatch.arg(150).replace("\r\n", "\n")));
    const QStringList lines = different.out.split('\n', Qt::SkipEmptyParts);
    // Four lines are the heading, one for each changed register and the count. The size is
    // asserted before the lines are indexed.
    ASSERT_EQ(lines.size(), 4) << different.out.toStdString();
    EXPECT_TRUE(lines[0].contains(Text::deviceColumn) && lines[0].endsWith("lift.tcf")) << lines[0].toStdString();
    const auto& amp = lift.device.rows[static_cast<std::size_t>(rowOf(lift, 150))];
    const auto& mul = lift.device.rows[static_cast<std::size_t>(rowOf(lift, 152))];
    // Register 152 is kept in tenths: a raw 25 is shown as 2.5, so a raw change of 3 appears as
    // 0.3.
    auto tenth = [](int raw) { return QString::number(raw / 10) + "." + QString::number(raw % 10); };
    // The columns are register, name, unit, the relay's value and the file's value. The name is
    // escaped because a character such as a parenthesis would otherwise act as part of the
    // pattern.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^150 +%1 +А +%2 +%3$")
                                       .arg(QRegularExpression::escape(QString::fromStdU16String(amp.name)))
                                       .arg(amps + 1)
                                       .arg(amps))
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();
    // This row has no unit, so the values follow the name directly.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^152 +%1 +%2 +%3$")
                                       .arg(QRegularExpression::escape(QString::fromStdU16String(mul.name)),
                                            QRegularExpression::escape(tenth(tenths + 3)),
                                            QRegularExpression::escape(tenth(tenths))))
                    .match(lines[2])
                    .hasMatch())
        << lines[2].toStdString();
    EXPECT_EQ(lines[3], Text::differenceCount.arg(2));

    // Every command left its stamped copy in the relay's folder, oldest first.
    const QStringList copies = SettingsHistory().copies(sim.link(), 5);
    ASSERT_EQ(copies.size(), 3);
    // The three copies belong to the read, the equal comparison and the different one; only the
    // last records a difference.
    const QString results[] = {ConfiguratorText::snapshotDone, ConfiguratorText::snapshotDone,
                               ConfiguratorText::snapshotDiffers};
    const QString commands[] = {ConfiguratorText::snapshotReadAll, ConfiguratorText::snapshotCompare,
                                ConfiguratorText::snapshotCompare};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QFile copy(copies[i]);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        const IniDocument document(copy.readAll());
        // Values in the copy are Windows-1251 bytes and are converted before comparing. A missing
        // key gives "(none)", which shows up plainly in the failure text.
        auto text = [&](const char* key) {
            return QString::fromStdU16String(
                Cp1251::toUtf16(document.value("snapshot", key).value_or("(none)").toStdString()));
        };
        EXPECT_EQ(text("command"), commands[i]);
        EXPECT_EQ(text("result"), results[i]);
        EXPECT_EQ(text("port"), sim.link());
        EXPECT_EQ(text("address"), "5");
        EXPECT_EQ(text("model"), lift.device.nameLong);
        EXPECT_EQ(text("firmware"), "30");
        EXPECT_TRUE(read.err.contains(Text::snapshotKept.arg(copies[0])));
    }
}

// A row the relay does not give: no file is written, and a comparison shows the row as not read, status 2.
TEST_F(ConfigToolTest, ARowThatCannotBeReadIsNeverWrittenAsANumber) {
    SimulatorProcess sim{{"--link", "u"}};
    const DeviceTables::Table lift = tableOf(kLift, 30);
    const QString file = path("u.tcf");
    // A full read is needed first, so the later comparison has a file that still holds a value for
    // register 160.
    ASSERT_EQ(vkpConfig({"read", sim.link(), "--output", file}).exitCode, 0);
    ASSERT_EQ(sim.command("fault 160 exception 2"), "ok");
    const ToolRun read = vkpConfig({"read", sim.link(), "--output", path("none.tcf")});
    EXPECT_EQ(read.exitCode, 2);
    // The tool answers its own repeat question with No, so an unattended run ends instead of
    // waiting for input.
    EXPECT_TRUE(read.err.contains(ConfiguratorText::repeatTableRead + " " + MessageBoxText::buttonNo));
    EXPECT_TRUE(read.err.endsWith(Text::prefix + Text::incompleteRead.arg(1).arg(path("none.tcf")) + "\n"));
    EXPECT_FALSE(QFile::exists(path("none.tcf")));

    const ToolRun compare = vkpConfig({"compare", sim.link(), file});
    // An unread row outweighs a difference: the table is printed, yet the status is 2 and not 1.
    EXPECT_EQ(compare.exitCode, 2);
    const QStringList lines = compare.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << compare.out.toStdString();
    const auto& row = lift.device.rows[static_cast<std::size_t>(rowOf(lift, 160))];
    // The relay's column says that the row was not read, and the file's column gives its value in
    // tenths, so a raw 305 is shown as 30.5. The simulator's get command still answers, as the
    // fault affects only the tool's requests.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^160 +%1 +%2 +%3$")
                                       .arg(QRegularExpression::escape(QString::fromStdU16String(row.name)),
                                            QRegularExpression::escape(Text::notRead),
                                            QRegularExpression::escape(QString::number(simulatorValue(sim, 160) / 10.0, 'f', 1))))
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();
    const QStringList copies = SettingsHistory().copies(sim.link(), 1);
    ASSERT_FALSE(copies.isEmpty());
    QFile copy(copies.back());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const IniDocument document(copy.readAll());
    // The kept copy lists the register as unknown and gives it no value. The packed table is left
    // out altogether, so the copy cannot pass for a complete configuration.
    EXPECT_EQ(document.value("snapshot", "unknown"), QByteArray("160"));
    EXPECT_FALSE(document.value("values", "160"));
    EXPECT_FALSE(document.value("data", "param"));
}

// Several relays of two models and firmwares on one line: a file each, named after the address; a file
// for one firmware is refused by a relay of another and leaves it as it was.
TEST_F(ConfigToolTest, SeveralRelaysAndARelayOfAnotherFirmware) {
    // Each extra relay is given as address, library and firmware. Relay 1 names neither and is the
    // lift model with firmware 30, as the table below expects.
    SimulatorProcess sim{{"--link", "s", "--relay", "1", "--relay", "3:VKP417:24", "--relay", "4:VKP417L:25"}};
    // With several addresses the output names a folder, and each relay gets a file in it such as
    // "3.tcf".
    const ToolRun read = vkpConfig({"read", sim.link(), "--address", "1,3-4", "--output", path("line")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const struct {
        int address;
        DeviceTables::Table table;
    } relays[] = {{1, tableOf(kLift, 30)}, {3, tableOf(u"ВКП-417", 24)}, {4, tableOf(kLift, 25)}};
    for (const auto& relay : relays) {
        SCOPED_TRACE(relay.address);
        const QString file = path("line/" + QString::number(relay.address) + ".tcf");
        EXPECT_EQ(ConfigurationFile::readIdentity(file).name, relay.table.device.nameLong);
        EXPECT_EQ(ConfigurationFile::readIdentity(file).version, relay.table.device.version);
        EXPECT_EQ(fileValues(file, relay.table), relayValues(sim, relay.table, relay.address));
        EXPECT_TRUE(read.err.contains(Text::relayHeading.arg(relay.address)));
    }

    const std::vector<int> before = relayValues(sim, relays[2].table, 4);
    // Both relays are lift models, so only the firmware differs, 30 in the file against 25 in
    // relay 4. That alone must be enough to refuse the write.
    const ToolRun refused = vkpConfig({"write", sim.link(), path("line/1.tcf"), "--address", "4"});
    EXPECT_EQ(refused.exitCode, 2);
    const QString why = ConfiguratorText::otherDeviceFile.arg(relays[0].table.device.nameLong).arg(30);
    // replace() changes the string it is called on, so it works on a copy of the constant text.
    EXPECT_TRUE(refused.err.endsWith(Text::prefix + Text::commandFailed.arg(4).arg(QString(why).replace("\r\n", "\n")) +
                                     "\n"))
        << refused.err.toStdString();
    // Read back from the simulator to prove that the refusal came before a single register was
    // changed.
    EXPECT_EQ(relayValues(sim, relays[2].table, 4), before);

    // Register 203 is where the tool reads the firmware, so setting it to 99 makes relay 3 report
    // a version that has no table.
    ASSERT_EQ(sim.command("@3 set 203 99"), "ok");
    const ToolRun unsupported = vkpConfig({"read", sim.link(), "--address", "3", "--output", path("x.tcf")});
    EXPECT_EQ(unsupported.exitCode, 2);
    EXPECT_EQ(unsupported.err, Text::prefix + Text::unsupportedFirmware.arg(3).arg(99) + "\n");
}

// Both kinds of gateway by their port names.
TEST_F(ConfigToolTest, ReadThroughBothKindsOfGateway) {
    SimulatorProcess sim{{"--link", "g", "--tcp", "0", "--modbus-tcp", "0"}};
    const DeviceTables::Table lift = tableOf(kLift, 30);
    for (const QString& port : {sim.rtuOverTcp(), sim.modbusTcp()}) {
        SCOPED_TRACE(port.toStdString());
        // The length of the port name serves as the file name, because the name itself contains
        // slashes and colons.
        const QString file = path(QString::number(port.size()) + ".tcf");
        const ToolRun read = vkpConfig({"read", port, "--output", file});
        ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
        EXPECT_EQ(fileValues(file, lift), relayValues(sim, lift));
        // Copies are kept by port and address, so each gateway has one of its own although both
        // lead to the same relay.
        EXPECT_EQ(SettingsHistory().copies(port, 1).size(), 1);
    }
}

// A changed file written and checked, then compared equal; without the check read the write still holds.
TEST_F(ConfigToolTest, WriteWithAndWithoutTheCheckRead) {
    SimulatorProcess sim{{"--link", "w"}};
    const DeviceTables::Table lift = tableOf(kLift, 30);
    const QString file = path("w.tcf");
    ASSERT_EQ(vkpConfig({"read", sim.link(), "--output", file}).exitCode, 0);
    ValueArray values = *ConfigurationFile::readValues(file, lift.device.rows.size());
    // Values are changed by row index, not by register number, so every change goes through rowOf.
    values[static_cast<std::size_t>(rowOf(lift, 153))].nValue = 77;
    values[static_cast<std::size_t>(rowOf(lift, 189))].nValue = 12;
    ASSERT_TRUE(ConfigurationFile::save(file, lift.device.nameLong, 30, QDate::currentDate(), values));

    const ToolRun write = vkpConfig({"write", sim.link(), file});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    // mid(0) makes a copy that replace() can change. This closing text belongs to the check read,
    // so its presence shows that the read ran.
    EXPECT_TRUE(write.err.contains(ConfiguratorText::checkTableClosing.mid(0).replace("\r\n", "\n")));
    EXPECT_EQ(simulatorValue(sim, 153), 77);
    EXPECT_EQ(simulatorValue(sim, 189), 12);
    EXPECT_EQ(vkpConfig({"compare", sim.link(), file}).exitCode, 0);

    // A third value is used so that a write without effect is noticed: the relay would still hold
    // 77.
    values[static_cast<std::size_t>(rowOf(lift, 153))].nValue = 88;
    ASSERT_TRUE(ConfigurationFile::save(file, lift.device.nameLong, 30, QDate::currentDate(), values));
    const ToolRun unchecked = vkpConfig({"write", sim.link(), file, "--no-verify"});
    ASSERT_EQ(unchecked.exitCode, 0) << unchecked.err.toStdString();
    EXPECT_FALSE(unchecked.err.contains(ConfiguratorText::checkTableClosing.mid(0).replace("\r\n", "\n")));
    EXPECT_EQ(simulatorValue(sim, 153), 88);

    // A register the relay stores otherwise fails the check read: status 2, the mismatch named.
    ASSERT_EQ(sim.command("fault 153 clamp 40"), "ok");
    // 60 lies above the clamp of 40, so the relay accepts the write but stores another value, and
    // only the check read can notice it.
    values[static_cast<std::size_t>(rowOf(lift, 153))].nValue = 60;
    ASSERT_TRUE(ConfigurationFile::save(file, lift.device.nameLong, 30, QDate::currentDate(), values));
    const ToolRun clamped = vkpConfig({"write", sim.link(), file});
    EXPECT_EQ(clamped.exitCode, 2);
    EXPECT_TRUE(clamped.err.contains(ConfiguratorText::valueMismatch.arg(153).replace("\r\n", "\n")));
    EXPECT_TRUE(clamped.err.endsWith(
        Text::prefix + Text::commandFailed.arg(1).arg(ConfiguratorText::snapshotDiffers) + "\n"));

    // A value outside its limits is refused before the line is used, as in the configurator.
    values[static_cast<std::size_t>(rowOf(lift, 153))].nValue = 100000;
    // Saving does not check limits, so 100000 reaches the file and the refusal has to come from
    // the write command.
    ASSERT_TRUE(ConfigurationFile::save(file, lift.device.nameLong, 30, QDate::currentDate(), values));
    const ToolRun outside = vkpConfig({"write", sim.link(), file});
    EXPECT_EQ(outside.exitCode, 2);
    // The equality covers all of standard error, so a transfer log printed before the refusal
    // would fail the test.
    EXPECT_EQ(outside.err,
              Text::prefix + QString(ConfiguratorText::outsideLimitsRefused).replace("\r\n", "\n") + "\n");
}

// Two files: equal, then different in one row; the sheet of one of them.
TEST_F(ConfigToolTest, DiffOfTwoFilesAndTheSheet) {
    const DeviceTables::Table lift = tableOf(kLift, 26);
    ValueArray values;
    // The factory defaults fill the table, so no simulator is needed, and the sheet later marks
    // just the one row that is changed.
    for (const ParameterRow& row : lift.device.rows)
        values.push_back({0, row.defaultValue});
    const QString a = path("a.tcf"), b = path("b.tcf");
    ASSERT_TRUE(ConfigurationFile::save(a, lift.device.nameLong, 26, QDate(2027, 1, 2), values));
    // The second file is a day younger than the first, which shows that the date does not count as
    // a difference.
    ASSERT_TRUE(ConfigurationFile::save(b, lift.device.nameLong, 26, QDate(2027, 1, 3), values));
    const ToolRun equal = vkpConfig({"diff", a, b});
    EXPECT_EQ(equal.exitCode, 0);
    EXPECT_EQ(equal.out, Text::noDifferences + "\n");

    const int row = rowOf(lift, 158);
    values[static_cast<std::size_t>(row)].nValue = 301;
    ASSERT_TRUE(ConfigurationFile::save(b, lift.device.nameLong, 26, QDate(2027, 1, 3), values));
    const ToolRun different = vkpConfig({"diff", a, b});
    EXPECT_EQ(different.exitCode, 1);
    const QStringList lines = different.out.split('\n', Qt::SkipEmptyParts);
    // The three lines are the heading, the changed row and the count.
    ASSERT_EQ(lines.size(), 3) << different.out.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^158 +%1 +с +%2 +301$")
                                       .arg(QRegularExpression::escape(
                                           QString::fromStdU16String(lift.device.rows[static_cast<std::size_t>(row)].name)))
                                       .arg(lift.device.rows[static_cast<std::size_t>(row)].defaultValue))
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();

    const ToolRun sheet = vkpConfig({"sheet", b, "--output", path("b.html")});
    ASSERT_EQ(sheet.exitCode, 0) << sheet.err.toStdString();
    QFile html(path("b.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    // Only register 158 differs from its default, so a single row carries the mark.
    EXPECT_EQ(page.count("<tr class=\"changed\">"), 1);
    // The search for "<tr" also finds the marked row: one for each register, one for the column
    // headings and four for the head.
    EXPECT_EQ(page.count("<tr"), static_cast<int>(lift.device.rows.size()) + 1 + 4)
        << "the head (model, firmware, file, date), the headings and the rows";
    // The path is escaped because the page holds it as HTML text, where a character such as "&" is
    // written differently.
    EXPECT_TRUE(page.contains(b.toHtmlEscaped()));
}

// SIGINT in the middle of a write: the write ends between two rows, status 2; every row the relay holds is
// either the file's or what it had, the file's up to some row and the old ones after it; the copy says so.
TEST_F(ConfigToolTest, AnInterruptedWriteStopsBetweenRows) {
    SimulatorProcess sim{{"--link", "i"}};
    const DeviceTables::Table lift = tableOf(kLift, 30);
    const std::vector<int> before = relayValues(sim, lift);
    ValueArray values;
    for (std::size_t i = 0; i < lift.device.rows.size(); ++i) {
        const ParameterRow& row = lift.device.rows[i];
        // Every value must differ from the relay's, or a written row could not be told from an old
        // one. It goes up by one, or down by one at the maximum: with a limit of 100, 40 becomes
        // 41 and 100 becomes 99.
        values.push_back({0, before[i] < row.max ? before[i] + 1 : before[i] - 1});
    }
    const QString file = path("i.tcf");
    ASSERT_TRUE(ConfigurationFile::save(file, lift.device.nameLong, 30, QDate::currentDate(), values));

    // With the log on, the simulator prints the requests it receives, which lets the test follow
    // the write from outside.
    ASSERT_EQ(sim.command("log on"), "ok");
    QProcess tool;
    // Started without waiting, because the signal has to arrive while the write is still running.
    tool.start(program("vkp-config"), {"write", sim.link(), file});
    ASSERT_TRUE(tool.waitForStarted());
    // The fifth written register is the cue.
    int writes = 0;
    while (writes < 5) {
        // Lines already buffered are looked for first: waiting for new data while one lies unread
        // could run into the timeout. Function 6 in these lines is the Modbus write of a single
        // register.
        ASSERT_TRUE(sim.process().canReadLine() || sim.process().waitForReadyRead(30000));
        while (sim.process().canReadLine())
            if (sim.process().readLine().contains("fn=6"))
                ++writes;
    }
    ::kill(static_cast<pid_t>(tool.processId()), SIGINT);
    // The signal has just been sent. More than five rows may be written by the time it acts, so
    // the checks below set bounds and not an exact count.
    ASSERT_TRUE(tool.waitForFinished(60000));
    // A normal exit shows that the tool handled the signal and ended by itself; a default SIGINT
    // would count as a crash.
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 2);
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_TRUE(err.contains(Text::prefix + Text::interrupted.arg(Text::relayHeading.arg(1)))) << err.toStdString();
    EXPECT_FALSE(err.contains(ConfiguratorText::writeAllClosing.mid(0).replace("\r\n", "\n")));
    ASSERT_EQ(sim.command("log off"), "ok");

    const std::vector<int> after = relayValues(sim, lift);
    std::size_t written = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(lift.device.rows[i].address);
        // A write passes over read-only rows, so they must be unchanged and do not count towards
        // the written ones.
        if (lift.device.rows[i].readOnly != 0) {
            EXPECT_EQ(after[i], before[i]);
            continue;
        }
        const bool isNew = after[i] == values[i].nValue;
        EXPECT_TRUE(isNew || after[i] == before[i]);
        if (isNew) {
            // A new row's place among the writable rows must equal the number of new rows before
            // it. With rows 0 and 1 writable, 2 read-only and 3 writable, row 3 needs two written
            // before it. An old value among the earlier writable rows makes the counts differ,
            // which reveals a gap.
            EXPECT_EQ(written++, static_cast<std::size_t>(std::count_if(
                                     lift.device.rows.begin(), lift.device.rows.begin() + static_cast<long>(i),
                                     [](const ParameterRow& r) { return r.readOnly == 0; })))
                << "the written rows come first";
        }
    }
    // Five writes were seen before the signal, so at least that many must have stayed in the
    // relay.
    EXPECT_GE(written, 5u);
    EXPECT_LT(written, after.size() - 5) << "stopped well before the end";

    const QStringList copies = SettingsHistory().copies(sim.link(), 1);
    ASSERT_FALSE(copies.isEmpty());
    QFile copy(copies.back());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const IniDocument document(copy.readAll());
    // The newest copy comes last, and its result must say that the write was stopped, not that it
    // was done.
    EXPECT_EQ(QString::fromStdU16String(Cp1251::toUtf16(document.value("snapshot", "result").value_or("").toStdString())),
              ConfiguratorText::snapshotStopped);
    EXPECT_FALSE(document.value("data", "param")) << "a stopped write is no complete table";
    // Register 150 is the table's first row and was written before the stop, so the copy has to
    // hold the file's value and not the old one.
    EXPECT_EQ(document.value("values", "150"), QByteArray::number(values[0].nValue));
}

} // namespace
