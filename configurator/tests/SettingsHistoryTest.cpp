// The history of device commands: the stamped copy of a read or write, its name, modes and sections, and
// the copy a configurator transfer leaves against the simulator.
#include "FileModes.h"
#include "QStringPrinter.h"
#include "SimulatorProcess.h"
#include "DeviceLibraryReader.h"
#include "command_line/ConsoleTransferSink.h"
#include "files/ConfigurationFile.h"
#include "files/IniDocument.h"
#include "files/SettingsHistory.h"
#include "resources/ConfiguratorStrings.h"
#include "settings/DeviceLibraryFolder.h"
#include "transfer/DeviceTransfer.h"

#include "Cp1251.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace Text = ConfiguratorText;

// Reads the whole file into a document. EXPECT is used because gtest's ASSERT macros cannot stand
// in a function that returns a value, so a file that does not open is reported with its path and
// the test goes on with an empty document.
IniDocument documentOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return IniDocument(file.readAll());
}

// The bytes of a value are Windows-1251 and are converted before they are compared. A key that is
// absent gives "(none)", which keeps it apart from a key that is present with an empty value; the
// tests rely on that difference.
QString textOf(const IniDocument& document, const char* section, const char* key) {
    const auto value = document.value(section, key);
    return value ? QString::fromStdU16String(Cp1251::toUtf16(value->toStdString())) : QStringLiteral("(none)");
}

// Registers and values run in parallel: 150 holds 12, 151 is not known and 152 holds -3, so one
// sample covers a plain number, a gap and a sign.
SettingsHistory::Snapshot snapshot(const QDateTime& time) {
    return {time, Text::snapshotWriteAll, "rtu+tcp://127.0.0.1:5020", 7, QString::fromStdU16String(u"ВКП-417"), 24,
            {150, 151, 152}, {12, std::nullopt, -3}, Text::snapshotStopped};
}

TEST(SettingsHistory, ACopyHoldsItsStampAndOnlyTheValuesThatAreKnown) {
    QTemporaryDir root;
    const SettingsHistory history(root.path());
    // The offset of three hours separates the two ways the time is written: 03:04:05.067 at +03:00
    // is 00:04:05.067 UTC. The file name carries the UTC time, the stamp inside keeps the local
    // time with its offset.
    const QDateTime time(QDate(2026, 12, 20), QTime(3, 4, 5, 67), Qt::OffsetFromUTC, 3 * 3600);
    const QString path = history.record(snapshot(time));
    ASSERT_FALSE(path.isEmpty());
    // In the folder name each colon and slash of the port becomes an underscore, so "://" turns
    // into three of them, while the plus sign and the dots stay. The device address follows after
    // "@".
    EXPECT_EQ(path, root.path() + "/rtu+tcp___127.0.0.1_5020@7/20261220-000405-067Z.tcf");

    const IniDocument copy = documentOf(path);
    // The "unknown" entry lists the registers whose value is missing, here 151 alone.
    const std::pair<const char*, QString> stamp[] = {
        {"time", "2026-12-20T03:04:05.067+03:00"}, {"command", Text::snapshotWriteAll},
        {"port", "rtu+tcp://127.0.0.1:5020"},      {"address", "7"},
        {"model", QString::fromStdU16String(u"ВКП-417")}, {"firmware", "24"},
        {"result", Text::snapshotStopped},          {"unknown", "151"}};
    for (const auto& [key, value] : stamp) {
        SCOPED_TRACE(key);
        EXPECT_EQ(textOf(copy, "snapshot", key), value);
    }
    EXPECT_EQ(textOf(copy, "values", "150"), "12");
    EXPECT_EQ(textOf(copy, "values", "151"), "(none)") << "no number stands for a value not known";
    EXPECT_EQ(textOf(copy, "values", "152"), "-3");
    // The identity can still be read from an incomplete copy, as the two checks below show; only
    // the value block is left out.
    EXPECT_FALSE(copy.value("data", "param")) << "an incomplete copy carries no value block";
    EXPECT_EQ(ConfigurationFile::readIdentity(path).name, QString::fromStdU16String(u"ВКП-417"));
    EXPECT_EQ(ConfigurationFile::readIdentity(path).version, 24);
}

TEST(SettingsHistory, ACompleteCopyOpensAsAConfigurationFile) {
    QTemporaryDir root;
    const SettingsHistory history(root.path());
    SettingsHistory::Snapshot complete = snapshot(QDateTime::currentDateTime());
    // The middle value is now a known 0. It must count as a value and not as a gap, or the copy
    // would be taken for an incomplete one and could not be read back.
    complete.values = {12, 0, -3};
    const QString path = history.record(complete);
    const auto values = ConfigurationFile::readValues(path, 3);
    ASSERT_TRUE(values);
    EXPECT_EQ((*values)[0].nValue, 12);
    EXPECT_EQ((*values)[1].nValue, 0);
    EXPECT_EQ((*values)[2].nValue, -3);
    // The key is there but empty when nothing is missing; an absent key would give "(none)" here.
    EXPECT_EQ(textOf(documentOf(path), "snapshot", "unknown"), "");
}

TEST(SettingsHistory, CopiesSortByTimeAndAreTheUsersAlone) {
    QTemporaryDir root;
    const SettingsHistory history(root.path());
    // The last millisecond of a year: one more gives 2027-01-01 00:00:00.000, so every field of
    // the time in the name changes and the sort order depends on the year coming first.
    const QDateTime first(QDate(2026, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    // With the usual 0777 and 0666, a umask of 022 would leave 0755 and 0644, and 002 would leave
    // 0775 and 0664. The expected modes are the same in every case, so they must not depend on the
    // umask.
    const struct {
        mode_t umask;
        int folder, file;
    } cases[] = {{022, 0700, 0600}, {002, 0700, 0600}, {077, 0700, 0600}, {027, 0700, 0600}};
    QStringList made;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.umask);
        testenv::ScopedUmask mask(c.umask);
        // Each case gets a root of its own, so its folders are created under the umask being
        // tested and not reused from the case before.
        const SettingsHistory own(root.path() + "/" + QString::number(n++));
        const QString path = own.record(snapshot(first));
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(testenv::fileMode(own.folderOf("rtu+tcp://127.0.0.1:5020", 7)), c.folder);
        EXPECT_EQ(testenv::fileMode(path), c.file);
    }
    // The same millisecond twice, then the next year: the names sort in that order.
    made << history.record(snapshot(first.addMSecs(1))) << history.record(snapshot(first))
         << history.record(snapshot(first));
    // The later time was recorded first, so the order of recording cannot pass for the order of
    // time. The second copy of the same millisecond gets the suffix "_2" and sorts behind the one
    // without it.
    EXPECT_EQ(history.copies("rtu+tcp://127.0.0.1:5020", 7),
              (QStringList{made[1], made[2], made[0]}));
    EXPECT_TRUE(made[2].endsWith("_2.tcf"));
}

TEST(SettingsHistory, AFolderThatCannotBeMadeGivesNoPath) {
    QTemporaryDir root;
    // An ordinary file stands where the root folder should be, so no folder can be made below it.
    // Unlike a removed write permission, this also holds when the tests run as root.
    QFile blocker(root.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_TRUE(SettingsHistory(blocker.fileName()).record(snapshot(QDateTime::currentDateTime())).isEmpty());
}

// A transfer of the configurator against the simulator leaves its copy; the log tells when it cannot.
TEST(SettingsHistory, AConfiguratorReadAndAStoppedWriteLeaveTheirCopies) {
    SimulatorProcess sim{{"--link", "h", "--address", "4"}};
    DeviceLibraryReader library;
    ASSERT_EQ(library.bind((deviceLibraryFolder() + "/VKP417L.so").toStdString()), DeviceLibraryReader::Outcome::bound);
    const DeviceVersion& newest = library.contents().versions.back();
    const DeviceTransfer::Device device{QString::fromStdU16String(library.contents().nameLong),
                                        library.contents().versionAddress, newest.number, newest.rows};
    LinkSettings link;
    link.port = sim.link();
    link.address = 4;
    // The table holds the defaults. Reading does not compare against it, while the write and the
    // comparison further down take their values from it.
    ValueArray table;
    for (const ParameterRow& row : device.rows)
        table.push_back({0, row.defaultValue});
    QTemporaryDir root;
    QString log;
    QTextStream stream(&log);
    ConsoleTransferSink sink(stream, false);

    TransferGate gate;
    DeviceTransfer read(device, link, true, sink, gate);
    // The history has to be set before the run, because the copy is recorded at the end of run.
    read.setHistory(SettingsHistory(root.path()));
    // The row -1 selects nothing, which is allowed here because a command over the whole table
    // does not use the selection.
    read.run(DeviceTransfer::Command::readAll, table, -1);
    ASSERT_EQ(read.outcome(), DeviceTransfer::Outcome::done);
    const QStringList copies = SettingsHistory(root.path()).copies(sim.link(), 4);
    ASSERT_EQ(copies, QStringList{read.snapshotPath()});
    const IniDocument copy = documentOf(copies[0]);
    EXPECT_EQ(textOf(copy, "snapshot", "command"), Text::snapshotReadAll);
    EXPECT_EQ(textOf(copy, "snapshot", "port"), sim.link());
    EXPECT_EQ(textOf(copy, "snapshot", "address"), "4");
    EXPECT_EQ(textOf(copy, "snapshot", "model"), device.nameLong);
    EXPECT_EQ(textOf(copy, "snapshot", "firmware"), QString::number(device.version));
    EXPECT_EQ(textOf(copy, "snapshot", "result"), Text::snapshotDone);
    const auto values = ConfigurationFile::readValues(copies[0], device.rows.size());
    ASSERT_TRUE(values);
    for (std::size_t i = 0; i < device.rows.size(); ++i) {
        SCOPED_TRACE(device.rows[i].address);
        // The expected number comes from the simulator itself and not from the transfer; the first
        // three characters of its answer stand before the number.
        const std::string answer = sim.command("get " + std::to_string(device.rows[i].address));
        EXPECT_EQ((*values)[i].nValue, std::stoi(answer.substr(3)));
    }

    TransferGate stopped;
    // The stop is requested before the run, so opening the port counts as failed and the device is
    // never identified. The copy depends on that identification.
    stopped.requestStop();
    DeviceTransfer write(device, link, true, sink, stopped);
    write.setHistory(SettingsHistory(root.path()));
    write.run(DeviceTransfer::Command::writeAll, table, -1);
    EXPECT_EQ(write.outcome(), DeviceTransfer::Outcome::stopped) << "stopped before the port was open";
    EXPECT_TRUE(write.snapshotPath().isEmpty()) << "a command that never reached the relay leaves no copy";

    QFile blocker(root.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // The first gate is used again, since no stop was requested on it. The comparison therefore
    // reaches the device, and only the recording of its copy fails.
    DeviceTransfer failing(device, link, true, sink, gate);
    failing.setHistory(SettingsHistory(blocker.fileName()));
    failing.run(DeviceTransfer::Command::compare, table, -1);
    EXPECT_TRUE(failing.snapshotPath().isEmpty());
    // The message about the copy must be the last thing in the log. The text's line ends are
    // reduced to a single newline to match what the log holds.
    EXPECT_TRUE(log.endsWith(Text::snapshotFailed.arg(SettingsHistory(blocker.fileName()).folderOf(sim.link(), 4))
                                 .replace("\r\n", "\n")));
}

} // namespace
