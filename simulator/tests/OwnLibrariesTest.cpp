// The project's own link libraries against a running simulator: what the panel and the configurator do
// with a relay, end to end over the simulator's port.
#include "SettingsTable.h"
#include "SimulatorProcess.h"
#include "VKP417DLL.h"
#include "tarvesk_io.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A line fault the simulator is told to make, and the result code the library must report for it.
struct Fault {
    const char* command;
    std::int32_t code;
};

// Holds the measurement registers 100 to 129 each at its own value, ten times its number.
void holdDistinctMeasurements(SimulatorProcess& sim) {
    for (int reg = 100; reg < 130; ++reg)
        ASSERT_EQ(sim.command("set " + std::to_string(reg) + " " + std::to_string(reg * 10)), "ok");
}

SettingRow settingRow(int reg) {
    SettingsTable table;
    std::string why;
    EXPECT_TRUE(table.load(VKP_PLUGIN_DIR, "VKP417L", 0, why)) << why;
    return table.rows().at(reg);
}

class PanelLinkOnSimulator : public testing::Test {
protected:
    SimulatorProcess sim;
    void SetUp() override {
        dll_SetTimeOuts(200, 200);
        ASSERT_EQ(dll_comOpen(sim.link().toStdU16String().c_str(), 1, 0, 2, 0), 1);
    }
    void TearDown() override { dll_comClose(); }
};

TEST_F(PanelLinkOnSimulator, IdentifiesReadsMeasurementsAndWritesSettings) {
    std::int32_t version = 0;
    ASSERT_EQ(dll_Function03(1, dll_nVerDevAdr, &version, 10), 1);
    EXPECT_GE(static_cast<std::uint32_t>(version), dll_nVerMinor);
    EXPECT_LE(static_cast<std::uint32_t>(version), dll_nVerMajor);

    EXPECT_EQ(sim.command("set 114 231"), "ok");
    std::int32_t values[15];
    std::int32_t count = 10;
    ASSERT_EQ(dll_Function03_mult(1, 110, &count, values, 15, 3), 1);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(values[4], 231);

    const SettingRow delay = settingRow(184);
    std::int32_t value = delay.max;
    ASSERT_EQ(dll_Function06(1, 184, &value, 3), 1);
    EXPECT_EQ(sim.command("get 184"), "ok " + std::to_string(delay.max));
    value = delay.max + 1;
    EXPECT_EQ(dll_Function06(1, 184, &value, 3), 0);
    EXPECT_EQ(value, 5); // the relay refused the value with an exception reply
}

TEST_F(PanelLinkOnSimulator, ReportsLineFaultsWithItsCodes) {
    const Fault faults[] = {{"silence", 7}, {"crc", 3}, {"address 9", 2}, {"exception 4", 5}};
    for (const Fault& fault : faults) {
        ASSERT_EQ(sim.command(fault.command), "ok");
        std::int32_t value = 0;
        EXPECT_EQ(dll_Function03(1, 203, &value, 2), 0) << fault.command;
        EXPECT_EQ(value, fault.code) << fault.command;
        ASSERT_EQ(sim.command("normal"), "ok");
    }
    std::int32_t value = 0;
    EXPECT_EQ(dll_Function03(1, 203, &value, 3), 1);
}

// The relay answers later than the budget (and, half duplex, misses what comes meanwhile) or with fewer
// registers than asked: a read either gets its own registers or fails, never another request's.
TEST_F(PanelLinkOnSimulator, ALateOrShortReplyNeverAnswersAnotherRequest) {
    holdDistinctMeasurements(sim);
    struct Case {
        const char* fault;
        std::int32_t tries;
    };
    const Case cases[] = {{"late 300", 1}, {"late 300", 3}, {"late 700", 3}, {"fault 110-119 fewer 1", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fault << ", tries " << c.tries);
        ASSERT_EQ(sim.command(c.fault), "ok");
        for (int round = 0; round < 2; ++round) {
            for (std::uint32_t first : {100u, 110u, 120u}) {
                std::int32_t values[15] = {};
                std::int32_t count = 10;
                if (dll_Function03_mult(1, first, &count, values, 15, c.tries) != 1)
                    continue;
                EXPECT_EQ(count, 10);
                for (std::uint32_t i = 0; i < 10; ++i)
                    EXPECT_EQ(values[i], static_cast<std::int32_t>((first + i) * 10)) << "register " << first + i;
            }
        }
        ASSERT_EQ(sim.command("normal"), "ok");
    }
    std::int32_t values[15] = {};
    std::int32_t count = 10;
    ASSERT_EQ(sim.command("fault 110-119 fewer 1"), "ok");
    EXPECT_EQ(dll_Function03_mult(1, 110, &count, values, 15, 3), 0);
    EXPECT_EQ(count, PanelLinkResult::portOrLine) << "a short reply is a failed read";
}

class DeviceIoOnSimulator : public testing::Test {
protected:
    // A short link name: the configurator's library takes device paths of at most 49 characters.
    SimulatorProcess sim{{"--link", "io"}};
    void SetUp() override {
        SetupTimeoutRW(200, 200);
        ASSERT_EQ(OpenPort(sim.link().toStdU16String().c_str(), 4, 8, 0, 0), 0);
    }
    void TearDown() override { ClosePort(); }
};

TEST_F(DeviceIoOnSimulator, WritesSettingsAndExplainsTheRelaysRefusals) {
    std::int32_t version = 0;
    ASSERT_EQ(ReadSInt(1, 203, &version), 0);
    EXPECT_GT(version, 0);

    const SettingRow rated = settingRow(150);
    ASSERT_EQ(WriteSInt(1, 150, rated.min), 0);
    std::int32_t value = -1;
    ASSERT_EQ(ReadSInt(1, 150, &value), 0);
    EXPECT_EQ(value, rated.min);

    EXPECT_EQ(WriteSInt(1, 150, rated.max + 1), -103);
    EXPECT_EQ(GetDeviceErr(), 3u);
    char text[128];
    ASSERT_EQ(DeviceErrToStr(text, sizeof text), 0);
    EXPECT_GT(std::strlen(text), 0u);

    EXPECT_EQ(ReadSInt(1, 5000, &value), -103);
    EXPECT_EQ(GetDeviceErr(), 2u);
    EXPECT_EQ(ReadSInt(1, 150, &value), 0);
    EXPECT_EQ(GetDeviceErr(), 0u);
}

TEST_F(DeviceIoOnSimulator, ALateReplyNeverAnswersAnotherRequest) {
    holdDistinctMeasurements(sim);
    ASSERT_EQ(sim.command("late 300"), "ok");
    for (std::uint32_t reg : {100u, 101u, 102u, 103u}) {
        std::uint32_t value = 0;
        const std::int32_t result = ReadUInt(1, reg, &value);
        if (result == 0)
            EXPECT_EQ(value, reg * 10) << "register " << reg;
        else
            EXPECT_EQ(result, -102) << "register " << reg;
    }
}

TEST_F(DeviceIoOnSimulator, ReportsLineFaultsWithItsCodes) {
    const Fault faults[] = {{"silence", -102}, {"crc", -104}, {"address 9", -105}};
    for (const Fault& fault : faults) {
        ASSERT_EQ(sim.command(fault.command), "ok");
        std::int32_t value = 0;
        EXPECT_EQ(ReadSInt(1, 203, &value), fault.code) << fault.command;
        ASSERT_EQ(sim.command("normal"), "ok");
    }
}

} // namespace
