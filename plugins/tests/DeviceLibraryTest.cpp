// Loads each built device library the way the configurator does and checks what it exports.
#include "DeviceLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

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

class DeviceLibraryTest : public testing::TestWithParam<Library> {
protected:
    void SetUp() override {
        std::string path = std::string(VKP_PLUGIN_DIR) + "/" + GetParam().file;
        handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << ::dlerror();
    }
    void TearDown() override {
        if (handle_)
            ::dlclose(handle_);
    }
    template <typename T> const T* symbol(const char* name) {
        return static_cast<const T*>(::dlsym(handle_, name));
    }
    std::vector<_tagSTRUCT_DEVICE_VER> versions() {
        auto count = symbol<std::uint32_t>(device_library::kVerCount);
        auto records = symbol<_tagSTRUCT_DEVICE_VER>(device_library::kDeviceVer);
        if (!count || !records)
            return {};
        return {records, records + *count};
    }

    void* handle_ = nullptr;
};

TEST_P(DeviceLibraryTest, ExportsItsNamesAndVersionRegister) {
    const Library& lib = GetParam();
    for (const char* name : {device_library::kLibNameLong, device_library::kLibNameShort, device_library::kVersionDll,
                             device_library::kVersionAddress, device_library::kVerCount, device_library::kDeviceVer})
        EXPECT_NE(::dlsym(handle_, name), nullptr) << name;
    auto longName = symbol<char16_t>(device_library::kLibNameLong);
    auto shortName = symbol<char16_t>(device_library::kLibNameShort);
    auto versionRegister = symbol<std::int32_t>(device_library::kVersionAddress);
    ASSERT_TRUE(longName && shortName && versionRegister);
    EXPECT_EQ(std::u16string(longName), lib.longName);
    EXPECT_EQ(std::u16string(shortName), lib.shortName);
    EXPECT_EQ(*versionRegister, 203);
}

TEST_P(DeviceLibraryTest, OffersSeveralAscendingFirmwareVersions) {
    auto records = versions();
    ASSERT_GE(records.size(), 3u);
    for (std::size_t i = 1; i < records.size(); ++i)
        EXPECT_GT(records[i].nDeviceVersion, records[i - 1].nDeviceVersion);
    EXPECT_GE(records.front().nDeviceVersion, 20);
    EXPECT_LE(records.back().nDeviceVersion, 50);
}

TEST_P(DeviceLibraryTest, EveryRowIsConsistent) {
    for (const auto& record : versions()) {
        SCOPED_TRACE("firmware " + std::to_string(record.nDeviceVersion));
        ASSERT_GE(record.nParamCount, 30);
        std::set<int> seen;
        int described = 0, readOnly = 0;
        for (int i = 0; i < record.nParamCount; ++i) {
            const _tagSTRUCT_PARAM& row = record.pParams[i];
            SCOPED_TRACE("register " + std::to_string(row.nAddress));
            EXPECT_LE(row.nMin, row.nDefault);
            EXPECT_LE(row.nDefault, row.nMax);
            EXPECT_TRUE(row.nDivisor == 0 || row.nDivisor == 10);
            EXPECT_GE(row.nAddress, 150);
            EXPECT_LE(row.nAddress, 202);
            EXPECT_TRUE(seen.insert(row.nAddress).second) << "register used twice";
            EXPECT_GE(row.nMin, -32768);
            EXPECT_LE(row.nMax, 65535);
            ASSERT_NE(row.wName, nullptr);
            EXPECT_GT(std::u16string(row.wName).size(), 3u);
            ASSERT_NE(row.wTag, nullptr);
            EXPECT_EQ(std::u16string(row.wTag).size(), 3u);
            described += row.wInfo != nullptr && row.wInfo[0] != 0;
            readOnly += row.nReadOnly != 0;
        }
        EXPECT_GT(described * 2, record.nParamCount) << "most rows carry a description";
        EXPECT_GE(readOnly, 1);
    }
}

TEST_P(DeviceLibraryTest, HoldsTheRegistersThePanelReads) {
    for (const auto& record : versions()) {
        SCOPED_TRACE("firmware " + std::to_string(record.nDeviceVersion));
        std::map<int, const _tagSTRUCT_PARAM*> byRegister;
        for (int i = 0; i < record.nParamCount; ++i)
            byRegister[record.pParams[i].nAddress] = &record.pParams[i];
        for (auto [reg, divisor] : kPanelRegisters) {
            ASSERT_TRUE(byRegister.count(reg)) << reg;
            EXPECT_EQ(byRegister[reg]->nDivisor, divisor) << reg;
            EXPECT_EQ(byRegister[reg]->nReadOnly, 0u) << reg;
        }
        EXPECT_EQ(byRegister[184]->nMax, 900);
        // The panel reads 150-153 and 174-177 as blocks: the registers between must exist too.
        for (int reg : {152, 175, 176})
            EXPECT_TRUE(byRegister.count(reg)) << reg;
    }
}

TEST_P(DeviceLibraryTest, StepOfFiveSettingHasLimitsAndDefaultInSteps) {
    const Library& lib = GetParam();
    EXPECT_EQ(device_library::settingStep(lib.shortName, lib.stepRegister), 5);
    EXPECT_EQ(device_library::settingStep(lib.shortName, 150), 1);
    for (const auto& record : versions()) {
        const _tagSTRUCT_PARAM* step = nullptr;
        for (int i = 0; i < record.nParamCount; ++i)
            if (record.pParams[i].nAddress == lib.stepRegister)
                step = &record.pParams[i];
        ASSERT_NE(step, nullptr) << record.nDeviceVersion;
        EXPECT_EQ(step->nReadOnly, 0u);
        EXPECT_EQ(step->nDivisor, 0u);
        EXPECT_EQ(step->nMin % 5, 0);
        EXPECT_EQ(step->nMax % 5, 0);
        EXPECT_EQ(step->nDefault % 5, 0);
    }
}

TEST_P(DeviceLibraryTest, LaterFirmwareKeepsEarlierRowsAndAddsSome) {
    auto records = versions();
    for (std::size_t v = 1; v < records.size(); ++v) {
        const auto& earlier = records[v - 1];
        const auto& later = records[v];
        ASSERT_GT(later.nParamCount, earlier.nParamCount);
        for (int i = 0; i < earlier.nParamCount; ++i) {
            EXPECT_EQ(later.pParams[i].nAddress, earlier.pParams[i].nAddress);
            EXPECT_EQ(later.pParams[i].nDefault, earlier.pParams[i].nDefault);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, DeviceLibraryTest, testing::ValuesIn(kLibraries),
                         [](const auto& info) { return std::string(info.param.shortName.begin(), info.param.shortName.end()); });

} // namespace
