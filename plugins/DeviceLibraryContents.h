#pragma once
// What a program keeps of a device library plug-in: copies of every exported datum, so nothing points
// into the library once it is unloaded.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A found device library: its file name, full path and full device name.
struct _tagSTRUCT_LIB {
    std::string wFileName;
    std::string wPath;
    std::u16string wNameLong;
};

// One parameter row, all fields as the plug-in exports them.
struct ParameterRow {
    std::uint32_t readOnly = 0;
    std::uint32_t divisor = 0;
    std::int32_t address = 0;
    std::int32_t max = 0;
    std::int32_t min = 0;
    std::int32_t defaultValue = 0;
    std::u16string name;
    std::u16string tag;
    std::optional<std::u16string> info; // the plug-in may leave it out
};

// One firmware version and its parameter table, rows in the plug-in's order.
struct DeviceVersion {
    std::int32_t number = 0;
    std::vector<ParameterRow> rows;
};

struct DeviceLibraryContents {
    std::u16string nameLong;
    std::u16string nameShort;
    std::int32_t versionDll = 0;
    std::int32_t versionAddress = 0;
    std::vector<DeviceVersion> versions; // nVerCount records, in the plug-in's order
};
