// The device transfers against the relay simulator with the real lift device library: every log text,
// code and question, the check read, faults on chosen registers, another firmware, the closed port.
#include "ConfiguratorTestSupport.h"
#include "settings/DeviceLibraryFolder.h"
#include "DeviceLibraryReader.h"
#include "SimulatorProcess.h"
#include "app/CconfiguratorApp.h"
#include "resources/ConfiguratorStrings.h"
#include "tarvesk_io.h"
#include "transfer/DeviceTransfer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

namespace Text = ConfiguratorText;
using Command = DeviceTransfer::Command;

// Everything a transfer did, in the order it did it, on the calling thread.
class RecordingSink : public ITransferSink {
public:
    void clearLog() override { log.clear(); }
    void appendLog(const QString& text) override { log += text; }
    void setProgress(int position) override { progress.push_back(position); }
    // The struct holds the mark first and the value second, the reverse of this method's
    // arguments.
    void setValue(int row, std::int32_t value, std::int32_t mark) override { values[row] = {mark, value}; }
    void setDeviceValue(int row, std::int32_t raw) override { device[row] = raw; }
    void setRowIcon(int row, RowIcon icon) override { icons[row] = icon; }
    // The sink does not know which rows are read-only, so it records none for them as well, where
    // ParameterModel would give such a row its read-only icon. CompareMarksOnlyTheDifferentRows
    // counts on this when it expects none in the whole map.
    void restRowIcon(int row) override { icons[row] = RowIcon::none; }
    void markUnsaved() override { unsaved = true; }
    void refreshEditor() override { ++refreshes; }
    // Called in the middle of run(), so the probe sees the port as the transfer left it. ReadSInt
    // takes no port handle; the library itself holds the state that is checked here.
    void tell(const QString& text) override {
        told.push_back(text);
        EXPECT_EQ(ReadSInt(1, 203, &probe), DeviceIoResult::portClosed) << "the port is closed before a box";
    }
    // Without an onAsk the answer is No. The callback is dropped after one use, so a repeat that
    // fails again gets a No and the command ends instead of repeating forever. It runs while the
    // transfer waits for the answer, which lets a test clear a fault between the first pass and
    // the repeat.
    bool ask(const QString& question) override {
        asked.push_back(question);
        EXPECT_EQ(ReadSInt(1, 203, &probe), DeviceIoResult::portClosed) << "the port is closed before a question";
        const bool yes = onAsk ? onAsk() : false;
        onAsk = nullptr;
        return yes;
    }

    QString log;
    std::vector<int> progress;
    // Maps, so that a row the transfer did not touch differs from one set to 0. Operator [] adds a
    // missing row, so a test that asks whether a row was touched has to use count(), empty() or
    // size() before it indexes that row.
    std::map<int, _tagSTRUCT_VALUE> values;
    std::map<int, std::int32_t> device;
    std::map<int, RowIcon> icons;
    bool unsaved = false;
    int refreshes = 0;
    std::vector<QString> told;
    std::vector<QString> asked;
    std::function<bool()> onAsk;
    std::int32_t probe = 0;
};

// gtest builds a new fixture for each test, and with it a simulator process, a bound library, a
// table and a sink. One index serves them: table[i] and the sink's row i belong to device.rows[i].
// Tests steer the simulator through sim.command, apart from the port the transfer uses, and may
// change device, link and table between runs, since run() builds its transfer from them anew.
class DeviceTransferTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with an
        // unbound library.
        ASSERT_EQ(library.bind((deviceLibraryFolder() + "/VKP417L.so").toStdString()),
                  DeviceLibraryReader::Outcome::bound);
        const DeviceLibraryContents& contents = library.contents();
        // The last entry counts as the newest version, and back() needs the list not to be empty.
        // The simulator started without a firmware option has to report this version, or the
        // transfers end at the device check.
        const DeviceVersion& newest = contents.versions.back();
        device = {QString::fromStdU16String(contents.nameLong), contents.versionAddress, newest.number, newest.rows};
        for (const ParameterRow& row : device.rows)
            table.push_back({0, row.defaultValue});
        link.port = sim.link();
    }

    // Runs one command to its end on the test's thread. Whole-table commands leave selected at -1,
    // the single-value ones need a row. The sink is not reset here: except for the log, its
    // records pile up over several runs.
    void run(Command command, int selected = -1, bool writeCheck = true) {
        TransferGate gate;
        DeviceTransfer(device, link, writeCheck, sink, gate).run(command, table, selected);
        std::int32_t value = 0;
        EXPECT_EQ(ReadSInt(1, 203, &value), DeviceIoResult::portClosed) << "every command ends with the port closed";
    }
    // On an unknown register the test is marked as failed, but it goes on with row 0, which is a
    // valid index for the callers that use the result at once.
    int rowOf(int reg) const {
        for (std::size_t i = 0; i < device.rows.size(); ++i)
            if (device.rows[i].address == reg)
                return static_cast<int>(i);
        ADD_FAILURE() << "no row for register " << reg;
        return 0;
    }
    // The register as the relay holds it, a signed 16-bit quantity.
    int simulatorValue(int reg) {
        // Cuts the three characters "ok " and reads the rest as a number, so both 65531 and -5
        // come out as -5. A counter above 32767 would come out negative, which is why the test of
        // large counters states its expected values itself.
        const std::string answer = sim.command("get " + std::to_string(reg));
        EXPECT_EQ(answer.rfind("ok ", 0), 0u) << answer;
        return static_cast<std::int16_t>(std::stoi(answer.substr(3)));
    }
    QString identity() const { return QStringLiteral("ВКП-417-01 (лифт) v%1  OK\r\n").arg(device.version); }
    // The share of rows done after each row, in whole percent rounded down, then 0 once the pass
    // is over. Three rows would give 33, 66, 100, 0.
    std::vector<int> perRowProgress() const {
        std::vector<int> expected;
        const int n = static_cast<int>(device.rows.size());
        for (int k = 0; k < n; ++k)
            expected.push_back(100 * (k + 1) / n);
        expected.push_back(0);
        return expected;
    }

    // Short link names: tarvesk_io takes device paths of up to 49 characters.
    SimulatorProcess sim{{"--link", "t"}};
    DeviceLibraryReader library;
    DeviceTransfer::Device device;
    ValueArray table;
    LinkSettings link;
    RecordingSink sink;
};

// The expected values come from the simulator's command channel, not from the port under test, so
// an error in the transfer cannot hide in both sides of the comparison.
TEST_F(DeviceTransferTest, ReadAllEqualsTheSimulatorsTable) {
    ASSERT_EQ(sim.command("set 150 42"), "ok");
    ASSERT_EQ(sim.command("set 152 -5"), "ok") << "settings outside their limits are taken as they are";
    run(Command::readAll);
    EXPECT_EQ(sink.log, QStringLiteral("\r\nЧтение таблицы параметров:\r\n     Открытие порта... OK\r\n     Прибор... ") +
                            identity() + QStringLiteral("Чтение таблицы завершено.\r\n"));
    ASSERT_EQ(sink.values.size(), device.rows.size());
    for (std::size_t i = 0; i < device.rows.size(); ++i) {
        SCOPED_TRACE(device.rows[i].address);
        const int expected = simulatorValue(device.rows[i].address);
        EXPECT_EQ(sink.values[static_cast<int>(i)].nValue, expected);
        // Reading the whole table leaves the mark at 0, whereas reading a single value sets it to
        // 1, as SingleValues shows.
        EXPECT_EQ(sink.values[static_cast<int>(i)].nMark, 0);
        EXPECT_EQ(sink.device[static_cast<int>(i)], expected);
    }
    EXPECT_EQ(sink.values[rowOf(150)].nValue, 42);
    EXPECT_EQ(sink.values[rowOf(152)].nValue, -5);
    EXPECT_TRUE(sink.unsaved);
    EXPECT_EQ(sink.progress, perRowProgress());
    EXPECT_TRUE(sink.asked.empty());
    EXPECT_TRUE(sink.told.empty());
}

// A stored address outside 1 to 247 (an old setting, an edited file) never reaches the line: the transfer
// works with the default address, and nothing goes to the broadcast (0) or to 300 cut to 44.
TEST_F(DeviceTransferTest, AStoredAddressOutsideTheRangeNeverReachesTheLine) {
    for (const int stored : {0, 300, -1}) {
        SCOPED_TRACE(stored);
        // Each round starts from an empty store, so nothing of the previous address is left. The
        // port has to be stored along with the address, because load() would otherwise fall back
        // to its default port name instead of the simulator's.
        clearStore();
        ConfiguratorStore store;
        store.setValue(QStringLiteral("com_port"), sim.link());
        store.setValue(QStringLiteral("com_adress"), stored);
        store.sync();
        link = LinkSettings::load();
        ASSERT_EQ(sim.command("log on"), "ok");
        // With the check read left on, one writeValue covers the device check, a write and a read,
        // so the address is looked at in each kind of request.
        run(Command::writeValue, rowOf(150));
        ASSERT_EQ(sim.command("log off"), "ok");
        EXPECT_FALSE(sink.log.contains(QStringLiteral("Ошибка"))) << sink.log.toStdString();
        const std::vector<std::string> requests = sim.requestLog();
        // Without this, an empty log would let the loop below pass without having checked
        // anything.
        ASSERT_FALSE(requests.empty());
        // The blanks around addr=1 matter: without the last one, addr=17 would match too.
        for (const std::string& request : requests)
            EXPECT_NE(request.find(" addr=1 "), std::string::npos) << request;
    }
}

// A second simulator with its own link name runs beside the fixture's. Register 150 is set to 43
// in this one alone, which shows that the values came through the gateway and not from the
// fixture's simulator.
TEST_F(DeviceTransferTest, ReadAllThroughBothKindsOfGateway) {
    SimulatorProcess gatewayed({"--link", "g", "--tcp", "0", "--modbus-tcp", "0"});
    ASSERT_EQ(gatewayed.command("set 150 43"), "ok");
    for (const QString& port : {gatewayed.rtuOverTcp(), gatewayed.modbusTcp()}) {
        SCOPED_TRACE(port.toStdString());
        sink = RecordingSink();
        link.port = port;
        run(Command::readAll);
        EXPECT_EQ(
            sink.log,
            QStringLiteral("\r\nЧтение таблицы параметров:\r\n     Открытие порта... OK\r\n     Прибор... ") +
                identity() + QStringLiteral("Чтение таблицы завершено.\r\n"));
        ASSERT_EQ(sink.values.size(), device.rows.size());
        for (std::size_t i = 0; i < device.rows.size(); ++i) {
            // Asks the gatewayed simulator directly, since simulatorValue() speaks to the
            // fixture's; the cut of "ok " and the signed 16-bit cast are the same.
            const std::string answer = gatewayed.command("get " + std::to_string(device.rows[i].address));
            EXPECT_EQ(sink.values[static_cast<int>(i)].nValue,
                      static_cast<std::int16_t>(std::stoi(answer.substr(3))))
                << device.rows[i].address;
        }
        EXPECT_EQ(sink.values[rowOf(150)].nValue, 43);
        EXPECT_TRUE(sink.told.empty());
    }
}

// Changes three rows, writes the whole table, then checks four things: the log, what the relay now
// holds, which rows the check read filled in, and the timing of the requests on the line.
TEST_F(DeviceTransferTest, WriteAllThenTheCheckReadWithItsPauses) {
    table[static_cast<std::size_t>(rowOf(150))].nValue = 77;
    table[static_cast<std::size_t>(rowOf(188))].nValue = 45;
    table[static_cast<std::size_t>(rowOf(152))].nValue = 33;
    ASSERT_EQ(sim.command("log on"), "ok");
    run(Command::writeAll);
    EXPECT_EQ(sink.log, QStringLiteral("\r\nЗапись таблицы параметров:\r\n     Открытие порта... OK\r\n     Прибор... ") +
                            identity() +
                            QStringLiteral("Запись таблицы завершена.\r\nКонтрольное чтение параметров:\r\n"
                                           "Открытие порта... OK\r\nКонтрольное чтение завершено.\r\n"));
    EXPECT_EQ(simulatorValue(150), 77);
    EXPECT_EQ(simulatorValue(188), 45);
    EXPECT_EQ(simulatorValue(152), 33);
    for (std::size_t i = 0; i < device.rows.size(); ++i) {
        SCOPED_TRACE(device.rows[i].address);
        const bool writable = device.rows[i].readOnly == 0;
        // Values reach the sink from the check read, which passes over read-only rows. count() has
        // to come before any [] on the row, which would add it.
        EXPECT_EQ(sink.values.count(static_cast<int>(i)), writable ? 1u : 0u);
        if (writable) {
            EXPECT_EQ(sink.device[static_cast<int>(i)], table[i].nValue);
        }
    }
    // The write pass and the check read each run the progress from the start to 100 and back to 0.
    // Both count the read-only rows as well, although nothing is sent for them.
    std::vector<int> twice = perRowProgress();
    // A copy is needed because a vector must not be given a range of itself to insert: growing it
    // would invalidate the iterators.
    const std::vector<int> once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(sink.progress, twice);

    // Every written row, and every row of the check read, is followed by 50 ms.
    std::vector<long> writes;
    std::vector<long> checks;
    const QRegularExpression line(QStringLiteral("^req t=(\\d+) addr=1 fn=(\\d+) reg=(\\d+)"));
    sim.command("log off");
    for (const std::string& entry : sim.requestLog()) {
        // Reads of register 203, the device check, are left out because they are not part of the
        // row passes. Function 6 is the Modbus write of a single register; what remains counts as
        // the check read.
        const auto match = line.match(QString::fromStdString(entry));
        if (!match.hasMatch() || match.captured(3).toInt() == 203)
            continue;
        (match.captured(2) == QStringLiteral("6") ? writes : checks).push_back(match.captured(1).toLong());
    }
    const auto writable = std::count_if(device.rows.begin(), device.rows.end(), [](auto& r) { return r.readOnly == 0; });
    // Equal counts show that each writable row was sent once in each pass, and they make it valid
    // to index both lists with one i below.
    ASSERT_EQ(static_cast<long>(writes.size()), writable);
    ASSERT_EQ(static_cast<long>(checks.size()), writable);
    for (std::size_t i = 1; i < writes.size(); ++i) {
        // The times are those at which requests arrived, so the gap includes the exchange itself
        // as well as the pause. Requests at 1000 and 1050 pass, at 1000 and 1049 they fail.
        EXPECT_GE(writes[i] - writes[i - 1], 50) << i;
        EXPECT_GE(checks[i] - checks[i - 1], 50) << i;
    }
}

// An exception answer gives code -103 and no answer gives -102. The other tests get -103 for
// exceptions 2 and 3 too, so the code does not tell which exception it was. With no onAsk set the
// question is answered No.
TEST_F(DeviceTransferTest, TwoFailingRegistersGiveTwoLinesAndTheRepeatQuestion) {
    ASSERT_EQ(sim.command("fault 152 exception 4"), "ok");
    ASSERT_EQ(sim.command("fault 160 silence"), "ok");
    run(Command::writeAll);
    EXPECT_TRUE(sink.log.contains(
        QStringLiteral("  -Ошибка записи (адрес - Hex: 0x98h, Dec: 152)(код: -103)\r\n")));
    EXPECT_TRUE(sink.log.contains(
        QStringLiteral("  -Ошибка записи (адрес - Hex: 0xa0h, Dec: 160)(код: -102)\r\n")));
    EXPECT_EQ(sink.log.count(QStringLiteral("Ошибка записи")), 2);
    EXPECT_TRUE(sink.log.endsWith(QStringLiteral("Запись таблицы завершена.\r\n"))) << "No: no check read";
    EXPECT_EQ(sink.asked, std::vector<QString>{QStringLiteral("Во время записи произошли ошибки. Повторить запись?")});
    EXPECT_EQ(sink.values.count(rowOf(152)), 0u) << "a failed row keeps what it had";
    EXPECT_EQ(sink.values.count(rowOf(153)), 1u) << "the other rows are done as usual";
}

TEST_F(DeviceTransferTest, YesRepeatsTheWholeCommandThenTheCheckRead) {
    ASSERT_EQ(sim.command("fault 152 exception 2"), "ok");
    // The fault is cleared while the question is open: the first pass has failed by then, and the
    // repeat meets a working register.
    sink.onAsk = [this] { return sim.command("fault off") == "ok"; };
    run(Command::writeAll);
    ASSERT_EQ(sink.asked.size(), 1u);
    EXPECT_TRUE(sink.log.startsWith(QStringLiteral("\r\nЗапись таблицы параметров:"))) << "the log starts anew";
    EXPECT_FALSE(sink.log.contains(QStringLiteral("Ошибка")));
    EXPECT_TRUE(sink.log.endsWith(QStringLiteral("Контрольное чтение завершено.\r\n")));
}

// The simulator accepts the write of 10 but holds 77, so the write itself reports no error and the
// difference shows up only when the register is read back.
TEST_F(DeviceTransferTest, ACheckReadFindsAClampedRegister) {
    ASSERT_EQ(sim.command("fault 153 clamp 77"), "ok");
    table[static_cast<std::size_t>(rowOf(153))].nValue = 10;
    run(Command::writeAll);
    EXPECT_TRUE(sink.log.contains(QStringLiteral("  -Несоответствие параметра (адрес - Dec: 153)\r\n")));
    EXPECT_EQ(sink.icons[rowOf(153)], RowIcon::mismatch);
    EXPECT_EQ(sink.device[rowOf(153)], 77);
    EXPECT_TRUE(sink.asked.empty()) << "a mismatch is no error";
}

// A damaged checksum gives -104, an exception -103. One question covers both failures, and the
// sink's default No ends the command.
TEST_F(DeviceTransferTest, ReadErrorsAndTheRepeatedRead) {
    ASSERT_EQ(sim.command("fault 200 exception 2"), "ok");
    ASSERT_EQ(sim.command("fault 188 crc"), "ok");
    run(Command::readAll);
    EXPECT_TRUE(sink.log.contains(QStringLiteral("  -Ошибка чтения (адрес - Hex: 0xbch, Dec: 188)(код: -104)\r\n")));
    EXPECT_TRUE(sink.log.contains(QStringLiteral("  -Ошибка чтения (адрес - Hex: 0xc8h, Dec: 200)(код: -103)\r\n")));
    EXPECT_EQ(sink.asked, std::vector<QString>{QStringLiteral("Во время чтения произошли ошибки. Повторить чтение?")});
}

TEST_F(DeviceTransferTest, CompareMarksOnlyTheDifferentRows) {
    // The table is filled from the relay for read-only rows as well, because the comparison covers
    // them too.
    for (std::size_t i = 0; i < device.rows.size(); ++i)
        table[i].nValue = simulatorValue(device.rows[i].address);
    run(Command::compare);
    EXPECT_EQ(sink.log, QStringLiteral("\r\nСравнение параметров таблицы и устройства:\r\n     Открытие порта... OK\r\n"
                                       "     Прибор... ") +
                            identity() + QStringLiteral("Сравнение таблицы завершено.\r\n"));
    // A matching row is reported as well, by putting its icon to rest; this clears a mismatch icon
    // left by an earlier comparison.
    EXPECT_EQ(sink.icons.size(), device.rows.size());
    for (const auto& [row, icon] : sink.icons)
        EXPECT_EQ(icon, RowIcon::none) << row;

    // Relative to the value just read, so exactly this row differs whatever the relay holds.
    table[static_cast<std::size_t>(rowOf(157))].nValue += 1;
    run(Command::compare);
    EXPECT_TRUE(sink.log.contains(QStringLiteral("  -Несоответствие параметра (адрес - Dec: 157)\r\n")));
    EXPECT_EQ(sink.icons[rowOf(157)], RowIcon::mismatch);
    EXPECT_TRUE(sink.asked.empty());
    EXPECT_TRUE(sink.values.empty()) << "a comparison changes no value";
}

TEST_F(DeviceTransferTest, SingleValues) {
    const int counter = rowOf(196);
    ASSERT_EQ(sim.command("set 196 1234"), "ok");
    run(Command::readValue, counter);
    EXPECT_EQ(sink.log, QStringLiteral("\r\nЧтение параметра:\r\n     Открытие порта... OK\r\n     Прибор... ") +
                            identity() + QStringLiteral("Чтение параметра завершено.\r\n"));
    EXPECT_EQ(sink.values[counter].nValue, 1234);
    // A single read sets the mark to 1 and refreshes the editor once; its progress is a lone 0,
    // without steps per row.
    EXPECT_EQ(sink.values[counter].nMark, 1);
    EXPECT_EQ(sink.refreshes, 1);
    EXPECT_EQ(sink.progress, std::vector<int>{0});

    const int row = rowOf(157);
    table[static_cast<std::size_t>(row)].nValue = 20;
    run(Command::writeValue, row);
    EXPECT_EQ(simulatorValue(157), 20);
    EXPECT_TRUE(sink.log.endsWith(QStringLiteral("Запись параметра завершена.\r\nКонтрольное чтение параметра:\r\n"
                                                 "Открытие порта... OK\r\nЧтение параметра завершено.\r\n")));
    // The check read after the write leaves the mark at 0, unlike the plain single read above.
    EXPECT_EQ(sink.values[row].nMark, 0);

    ASSERT_EQ(sim.command("fault 157 exception 3"), "ok");
    // With the check read turned off the log ends at the write. The question is in the singular
    // here, while a failed writeAll asks about errors in the plural.
    run(Command::writeValue, row, false);
    EXPECT_TRUE(sink.log.endsWith(QStringLiteral("(код: -103)\r\nЗапись параметра завершена.\r\n")));
    EXPECT_EQ(sink.asked.back(), QStringLiteral("Во время записи произошла ошибка. Повторить запись?"));
}

// The relay's counters run up to 65535: they are read as unsigned words, the settings as signed ones.
TEST_F(DeviceTransferTest, CountersAboveThirtyTwoThousandAreReadUnsigned) {
    struct Case {
        int reg;
        int set;
        int expected;
    };
    // Read as signed words, 40000 would be -25536, 65535 would be -1 and 32768 would be -32768.
    // The last case guards the other side: -5 read as unsigned would be 65531.
    const Case cases[] = {{196, 40000, 40000}, {197, 65535, 65535}, {198, 32768, 32768}, {196, 1234, 1234},
                          {152, -5, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reg) + " " + std::to_string(c.set));
        ASSERT_EQ(sim.command("set " + std::to_string(c.reg) + " " + std::to_string(c.set)), "ok");
        const int row = rowOf(c.reg);
        for (Command command : {Command::readAll, Command::readValue}) {
            sink = RecordingSink();
            run(command, row);
            EXPECT_EQ(sink.values[row].nValue, c.expected);
            EXPECT_EQ(sink.device[row], c.expected);
        }
        sink = RecordingSink();
        // The table now holds what the relay holds for this row. Other rows may differ and get
        // mismatch icons, so only this row is judged.
        table[static_cast<std::size_t>(row)].nValue = c.expected;
        run(Command::compare);
        // count() comes first so that [] does not add the row; a row without an icon passes as
        // well as one at rest.
        EXPECT_FALSE(sink.icons.count(row) && sink.icons[row] == RowIcon::mismatch) << "equal to the table";
    }
}

// The second simulator reports version 26 while device still holds the newest one. The command
// ends at the device check: one box, no question, and no value handed to the sink.
TEST_F(DeviceTransferTest, AnotherFirmwareStopsEveryCommand) {
    SimulatorProcess older({"--firmware", "26", "--link", "o"});
    link.port = older.link();
    for (Command command : {Command::readAll, Command::writeAll, Command::compare, Command::readValue}) {
        SCOPED_TRACE(static_cast<int>(command));
        sink = RecordingSink();
        run(command, 0);
        EXPECT_TRUE(sink.log.endsWith(QStringLiteral("     Прибор... ОШИБКА\r\n")));
        EXPECT_EQ(sink.told, std::vector<QString>{QStringLiteral("Несоответствие устройства!")});
        EXPECT_TRUE(sink.values.empty());
        EXPECT_TRUE(sink.asked.empty());
    }
}

// The log stops at the stage that failed. A silent relay fails on the read of register 203, with
// two blanks before ОШИБКА where a wrong version has one, and adds the read error line. Neither
// case opens a box or asks; the checks at the end cover both runs.
TEST_F(DeviceTransferTest, NoPortAndNoDevice) {
    link.port = QStringLiteral("/nonexistent/port");
    run(Command::readAll);
    EXPECT_EQ(sink.log, QStringLiteral("\r\nЧтение таблицы параметров:\r\n     Открытие порта... ОШИБКА\r\n"));
    link.port = sim.link();
    ASSERT_EQ(sim.command("silence"), "ok");
    run(Command::readAll);
    EXPECT_EQ(sink.log, QStringLiteral("\r\nЧтение таблицы параметров:\r\n     Открытие порта... OK\r\n     Прибор...  "
                                       "ОШИБКА\r\n  -Ошибка чтения (адрес - Hex: 0xcbh, Dec: 203)(код: -102)\r\n"));
    EXPECT_TRUE(sink.asked.empty());
    EXPECT_TRUE(sink.told.empty());
    EXPECT_TRUE(sink.values.empty());
}

// Goes through the stages of the link check by making the link, then the version, then the port
// fail. Unlike the table commands, it opens a box when the relay is silent and when the port
// cannot be opened.
TEST_F(DeviceTransferTest, LinkCheck) {
    link.port = sim.link();
    run(Command::checkLink);
    EXPECT_EQ(sink.log, QStringLiteral("\r\nПроверка связи с устройством:\r\n          Порт... ") + sim.link() +
                            QStringLiteral(" OK\r\n          Связь... OK\r\n          Прибор... ") + identity());
    ASSERT_EQ(sim.command("silence"), "ok");
    run(Command::checkLink);
    EXPECT_TRUE(sink.log.endsWith(QStringLiteral(" OK\r\n          Связь... ОШИБКА\r\n")));
    EXPECT_EQ(sink.told.back(), QStringLiteral("Ошибка! связь с прибором отсутствует."));
    ASSERT_EQ(sim.command("normal"), "ok");
    // Here the expected version is changed instead of the simulator's, which gives the same
    // mismatch without a second process.
    device.version = 26;
    run(Command::checkLink);
    EXPECT_TRUE(sink.log.endsWith(QStringLiteral("OK\r\n          Прибор... ОШИБКА\r\n")));
    EXPECT_EQ(sink.told.back(), QStringLiteral("Несоответствие устройства!"));
    link.port = QStringLiteral("/nonexistent/port");
    run(Command::checkLink);
    EXPECT_TRUE(sink.log.endsWith(QStringLiteral("/nonexistent/port ОШИБКА\r\n")));
    // One box for each of the three failed checks; the first, successful one opened none.
    EXPECT_EQ(sink.told.size(), 3u);
    EXPECT_TRUE(sink.asked.empty());
}

TEST(TransferGate, AStopReleasesEveryWait) {
    TransferGate gate;
    // The answer is announced before the thread starts, so a stop that comes before awaitAnswer()
    // is still seen: the wait ends with false whichever thread is first.
    gate.expectAnswer();
    std::thread asker([&gate] { EXPECT_FALSE(gate.awaitAnswer()); });
    gate.requestStop();
    asker.join();
    // After a stop a pause returns false at once; if it did not, the test would hang for an hour.
    EXPECT_FALSE(gate.pause(std::chrono::hours(1)));

    TransferGate answered;
    answered.expectAnswer();
    std::thread waiter([&answered] { EXPECT_TRUE(answered.awaitAnswer()); });
    answered.answer(true);
    waiter.join();
    // Without a stop the pause runs its full time and returns true.
    EXPECT_TRUE(answered.pause(std::chrono::milliseconds(1)));
}

} // namespace
