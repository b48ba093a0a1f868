// Binding the chosen device library and choosing its version, offline and online against the simulator.
#include "OrdinaryUser.h"
#include "PluginFolder.h"
#include "SerialLine.h"
#include "SimulatorProcess.h"
#include "VirtualSerialLine.h"
#include "app/DeviceStart.h"
#include "app/VersionRegister.h"
#include "resources/ConfiguratorStrings.h"

#include <gtest/gtest.h>

namespace {

// Checks how a device library is bound and one of its version records chosen, comparing the
// resulting index and the failure text meant for the user. Offline cases hand in a version plus
// this callback, which fails the test if it is ever called. Online cases hand in no version, so
// the choice rests on a register read from a simulator process over its serial link. The closing
// tests call the register read and the port failure text directly, without a library.
int noDevice(int) {
    ADD_FAILURE() << "offline starts never ask the device";
    return -1;
}

TEST(DeviceStart, OfflineBindingAndItsFailures) {
    PluginFolder plugins;
    struct Case {
        const char* file;
        std::optional<int> version;
        // Expected position in the library's version list, or -1 when binding fails. In the two
        // rows that load, the requested value comes back unchanged: 2 gives 2.
        int index;
        QString failure;
    };
    const Case cases[] = {
        {"VKP417L.so", 2, 2, {}},
        {"TwinVersions.so", 1, 1, {}},
        {"LacksVersionDll.so", 0, -1, ConfiguratorText::librarySymbolMissing},
        {"LacksNameLong.so", 0, -1, ConfiguratorText::librarySymbolMissing},
        {"notes.txt", 0, -1, ConfiguratorText::libraryNotLoaded},
        {"gone.so", 0, -1, ConfiguratorText::libraryNotLoaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new reader for each row, so a library bound by an earlier row cannot make isBound()
        // true for a failing one.
        DeviceLibraryReader reader;
        const auto outcome =
            DeviceStart::run(reader, plugins.path(c.file).toStdString(), c.version, noDevice);
        EXPECT_EQ(outcome.versionIndex, c.index);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(reader.isBound(), c.failure.isEmpty());
    }
}

// The reader is a member so that tests can look up the chosen record after the start returns. It
// is declared after the plugin folder and so is destroyed before it.
class OnlineStart : public testing::Test {
protected:
    DeviceStart::Outcome start(SimulatorProcess& sim, const char* file) {
        LinkSettings link;
        link.port = sim.link();
        // The empty version makes the start ask the device. The callback holds link by reference,
        // so it is valid only until this function returns.
        return DeviceStart::run(reader, plugins.path(file).toStdString(), std::nullopt,
                                [&link](int reg) { return VersionRegister::read(link, reg); });
    }
    PluginFolder plugins;
    DeviceLibraryReader reader;
};

TEST_F(OnlineStart, PicksTheVersionTheRelayReports) {
    SimulatorProcess sim({"--firmware", "25", "--link", "s"});
    const auto outcome = start(sim, "VKP417L.so");
    // Must stop the test here: an index of -1 cast to size_t would make at() throw below.
    ASSERT_TRUE(outcome.failure.isEmpty()) << outcome.failure.toStdString();
    // The index is a position in the list, while 25 is the number stored in the record, so the two
    // are compared through the lookup.
    EXPECT_EQ(reader.contents().versions.at(static_cast<std::size_t>(outcome.versionIndex)).number, 25);
}

TEST_F(OnlineStart, FirstOfTwoEqualRecordsWins) {
    SimulatorProcess sim({"--firmware", "26", "--link", "s"});
    const auto outcome = start(sim, "TwinVersions.so");
    EXPECT_EQ(outcome.versionIndex, 0);
    EXPECT_EQ(reader.contents().versions[0].rows.size(), 2u);
}

TEST_F(OnlineStart, VersionTheLibraryLacksEndsWithDeviceNotFound) {
    SimulatorProcess sim({"--link", "s"});
    // Has to precede the start, which reads the version from the simulator; 99 matches no record,
    // so no index is chosen.
    ASSERT_EQ(sim.command("set 203 99"), "ok");
    const auto outcome = start(sim, "VKP417L.so");
    EXPECT_EQ(outcome.versionIndex, -1);
    EXPECT_EQ(outcome.failure, ConfiguratorText::deviceNotFound);
}

TEST_F(OnlineStart, SilentRelayEndsWithDeviceNotFound) {
    SimulatorProcess sim({"--link", "s"});
    ASSERT_EQ(sim.command("silence"), "ok");
    EXPECT_EQ(start(sim, "VKP417L.so").failure, ConfiguratorText::deviceNotFound);
}

// The panel holds the port: the start names the busy port with its system error, not a missing device. A
// port that is free but silent, or absent, still gives the documented text.
TEST_F(OnlineStart, APortHeldByAnotherProgramIsNamedAsBusy) {
    SimulatorProcess sim({"--link", "s"});
    struct Case {
        const char* name;
        bool held;
        bool silent;
        QString caption;
        QString text;
    };
    // Row order matters: both rows share one simulator and nothing undoes the silence command, so
    // the silent row comes last.
    const Case cases[] = {
        {"held", true, false, QStringLiteral("Ошибка COM"),
         QStringLiteral("Невозможно открыть COM порт. ") + sim.link() +
             QStringLiteral("\r\nОшибка 16: Device or resource busy")},
        {"silent", false, true, ConfiguratorText::programCaption, ConfiguratorText::deviceNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One holder per pass, so the silent row runs with a holder that never opened the port.
        SerialLine holder;
        if (c.held) {
            ASSERT_EQ(holder.open(sim.link().toStdString()), 0);
        }
        if (c.silent) {
            ASSERT_EQ(sim.command("silence"), "ok");
        }
        LinkSettings link;
        link.port = sim.link();
        // Called directly instead of through the fixture's helper, because online() takes the link
        // itself and can tell a port that fails to open from a device that does not answer.
        const auto outcome = DeviceStart::online(reader, plugins.path("VKP417L.so").toStdString(), link);
        EXPECT_EQ(outcome.versionIndex, -1);
        EXPECT_EQ(outcome.caption, c.caption);
        EXPECT_EQ(outcome.failure, c.text);
    }
    // A path that does not exist also fails to open, yet it must give the device text and not the
    // open error.
    LinkSettings absent;
    absent.port = QStringLiteral("/nonexistent/port");
    EXPECT_EQ(DeviceStart::online(reader, plugins.path("VKP417L.so").toStdString(), absent).failure,
              ConfiguratorText::deviceNotFound);
}

// A port the system refuses to this user: the box names the group that owns it and the command to join it.
TEST(VersionRegister, RefusedPortNamesTheGroupToJoin) {
    VirtualSerialLine line;
    // Takes access away before the port is tried, and returns the group name that the message must
    // contain.
    const QString group = QString::fromStdString(ordinaryuser::refuseDevice(line.devicePath()));
    LinkSettings link;
    link.port = QString::fromStdString(line.devicePath());
    // Runs under an ordinary account because root would bypass the permission check. If no failure
    // is reported, "none" makes the comparison below fail with a readable value.
    const std::string text =
        ordinaryuser::runAs([&link] { return VersionRegister::portFailure(link).value_or("none").toStdString(); });
    EXPECT_EQ(QString::fromStdString(text),
              QStringLiteral("Невозможно открыть COM порт. ") + link.port +
                  QStringLiteral("\r\nОшибка 13: Permission denied\r\nПорт доступен только группе ") + group +
                  QStringLiteral(". Добавьте себя в эту группу командой\r\nsudo usermod -aG ") + group + u' ' +
                  QString::fromStdString(ordinaryuser::userName()) +
                  QStringLiteral("\r\nи войдите в систему заново."));
}

TEST(VersionRegister, RegisterZeroOrAMissingPortGiveMinusOne) {
    LinkSettings link;
    link.port = QStringLiteral("/nonexistent/port");
    // Failure comes back as the value -1, so callers must check for it before using the result as
    // a version number.
    EXPECT_EQ(VersionRegister::read(link, 0), -1);
    EXPECT_EQ(VersionRegister::read(link, 203), -1);
}

} // namespace
