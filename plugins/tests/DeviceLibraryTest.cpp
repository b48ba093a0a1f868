// Reads each built device library the way the configurator and the simulator do and checks its tables.
#include "DeviceLibraryReader.h"
#include "SettingStep.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// One plug-in and what it should export. stepRegister is the register for which settingStep()
// gives 5 on this model; shortName is both the expected export and the key passed to
// settingStep().
struct Library {
    const char* file;
    std::u16string longName;
    std::u16string shortName;
    int stepRegister;
};

const Library kLibraries[] = {
    {"VKP417L.so", u"ВКП-417-01 (лифт)", u"VKP417L", 188},
    {"VKP417.so", u"ВКП-417", u"VKP417", 201},
};

// Registers the control panel reads from the relay's settings, with the divisor of their unit: the rated
// currents 150 and 151 are whole amperes (the panel scales its current bars, in tenths, to 15 and 10 times them).
const std::map<int, unsigned> kPanelRegisters = {{150, 0}, {151, 0}, {153, 0}, {174, 0}, {177, 0}, {184, 0}};

// Runs each test once per library, binding it afresh. A failed assertion in SetUp() keeps the test
// body from running on empty contents, and the reader unloads the library when the fixture is
// destroyed.
class DeviceLibraryTest : public testing::TestWithParam<Library> {
protected:
    void SetUp() override {
        ASSERT_EQ(reader_.bind(std::string(VKP_PLUGIN_DIR) + "/" + GetParam().file),
                  DeviceLibraryReader::Outcome::bound);
    }
    const std::vector<DeviceVersion>& versions() const { return reader_.contents().versions; }

    DeviceLibraryReader reader_;
};

TEST_P(DeviceLibraryTest, ExportsItsNamesAndVersionRegister) {
    const Library& lib = GetParam();
    EXPECT_EQ(reader_.contents().nameLong, lib.longName);
    EXPECT_EQ(reader_.contents().nameShort, lib.shortName);
    EXPECT_EQ(reader_.contents().versionAddress, 203);
    EXPECT_EQ(reader_.contents().versionDll, 1);
}

// Strictly greater, so a firmware number listed twice fails as well. The numbers 24, 25, 26 and 30
// of both models lie within the range 20 to 50 checked here.
TEST_P(DeviceLibraryTest, OffersSeveralAscendingFirmwareVersions) {
    const auto& records = versions();
    ASSERT_GE(records.size(), 3u);
    for (std::size_t i = 1; i < records.size(); ++i)
        EXPECT_GT(records[i].number, records[i - 1].number);
    EXPECT_GE(records.front().number, 20);
    EXPECT_LE(records.back().number, 50);
}

TEST_P(DeviceLibraryTest, EveryRowIsConsistent) {
    for (const auto& record : versions()) {
        SCOPED_TRACE("firmware " + std::to_string(record.number));
        ASSERT_GE(record.rows.size(), 30u);
        // Made anew for each firmware: a register must be unique within one table but comes back
        // in the next one.
        std::set<int> seen;
        int described = 0, readOnly = 0;
        for (const ParameterRow& row : record.rows) {
            SCOPED_TRACE("register " + std::to_string(row.address));
            EXPECT_LE(row.min, row.defaultValue);
            EXPECT_LE(row.defaultValue, row.max);
            EXPECT_TRUE(row.divisor == 0 || row.divisor == 10);
            EXPECT_GE(row.address, 150);
            EXPECT_LE(row.address, 202);
            // insert() returns false in second when the address is already in the set, which
            // reveals a duplicate within this table.
            EXPECT_TRUE(seen.insert(row.address).second) << "register used twice";
            // Together the two bounds admit raw values of a 16-bit register, whether it is read as
            // signed or as unsigned.
            EXPECT_GE(row.min, -32768);
            EXPECT_LE(row.max, 65535);
            EXPECT_GT(row.name.size(), 3u);
            EXPECT_EQ(row.tag.size(), 3u);
            // Adds 0 or 1. A missing description and an empty one both count as none, and testing
            // row.info first keeps the dereference valid.
            described += row.info && !row.info->empty();
            readOnly += row.readOnly != 0;
        }
        // Doubling avoids integer division and asks for strictly more than half: of 30 rows, 16
        // described ones pass (32 > 30) and 15 fail (30 > 30).
        EXPECT_GT(described * 2, static_cast<int>(record.rows.size())) << "most rows carry a description";
        EXPECT_GE(readOnly, 1);
    }
}

TEST_P(DeviceLibraryTest, HoldsTheRegistersThePanelReads) {
    for (const auto& record : versions()) {
        SCOPED_TRACE("firmware " + std::to_string(record.number));
        // Points into the rows held by the reader, which stay put because nothing binds or unbinds
        // during the test.
        std::map<int, const ParameterRow*> byRegister;
        for (const ParameterRow& row : record.rows)
            byRegister[row.address] = &row;
        for (auto [reg, divisor] : kPanelRegisters) {
            // Has to stop the test here: operator[] on an absent register would insert a null
            // pointer, and the next lines would dereference it.
            ASSERT_TRUE(byRegister.count(reg)) << reg;
            EXPECT_EQ(byRegister[reg]->divisor, divisor) << reg;
            EXPECT_EQ(byRegister[reg]->readOnly, 0u) << reg;
        }
        // Register 184 is one of kPanelRegisters, so the loop has already made sure that it is
        // present.
        EXPECT_EQ(byRegister[184]->max, 900);
        // The panel reads 150-153 and 174-177 as blocks: the registers between must exist too.
        for (int reg : {152, 175, 176})
            EXPECT_TRUE(byRegister.count(reg)) << reg;
    }
}

TEST_P(DeviceLibraryTest, StepOfFiveSettingHasLimitsAndDefaultInSteps) {
    const Library& lib = GetParam();
    EXPECT_EQ(settingStep(lib.shortName, lib.stepRegister), 5);
    // Register 150 stands for the ordinary settings, which must keep a step of 1 even on a model
    // that has a step-of-5 setting.
    EXPECT_EQ(settingStep(lib.shortName, 150), 1);
    for (const auto& record : versions()) {
        // Looked up again in each firmware's table; it stays null if the register is absent, and
        // the assertion below stops before it is used.
        const ParameterRow* step = nullptr;
        for (const ParameterRow& row : record.rows)
            if (row.address == lib.stepRegister)
                step = &row;
        ASSERT_NE(step, nullptr) << record.number;
        EXPECT_EQ(step->readOnly, 0u);
        EXPECT_EQ(step->divisor, 0u);
        // If a limit or the default were off the step, an editor moving by 5 could not land on it.
        // The values are 0, 300 and 30 for VKP417L and 5, 600 and 30 for VKP417.
        EXPECT_EQ(step->min % 5, 0);
        EXPECT_EQ(step->max % 5, 0);
        EXPECT_EQ(step->defaultValue % 5, 0);
    }
}

// Compares neighbouring versions by row index, so a row inserted in the middle or moved fails, not
// just a removed one. Checking each pair covers the whole chain.
TEST_P(DeviceLibraryTest, LaterFirmwareKeepsEarlierRowsAndAddsSome) {
    const auto& records = versions();
    for (std::size_t v = 1; v < records.size(); ++v) {
        const auto& earlier = records[v - 1];
        const auto& later = records[v];
        // Also protects the loop, which reads later.rows at every index of the earlier table.
        ASSERT_GT(later.rows.size(), earlier.rows.size());
        for (std::size_t i = 0; i < earlier.rows.size(); ++i) {
            EXPECT_EQ(later.rows[i].address, earlier.rows[i].address);
            EXPECT_EQ(later.rows[i].defaultValue, earlier.rows[i].defaultValue);
        }
    }
}

// Names each instance after the short name, for example VKP417L. Each char16_t is narrowed to
// char, which works because short names are ASCII letters and digits; GoogleTest accepts no spaces
// or dashes here, and names must be unique.
INSTANTIATE_TEST_SUITE_P(Models, DeviceLibraryTest, testing::ValuesIn(kLibraries), [](const auto& info) {
    return std::string(info.param.shortName.begin(), info.param.shortName.end());
});

} // namespace
