#pragma once
// What a device library plug-in exports: six data symbols with C linkage, looked up by name.
// Shared by the configurator, the plug-ins and the relay simulator.

#include <cstdint>

#define DEVICE_LIBRARY_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" {

// One settings parameter of a firmware version's table.
struct _tagSTRUCT_PARAM {
    std::uint32_t nReadOnly; // nonzero: shown, read and compared, never written
    std::uint32_t nDivisor;  // 0 whole number, otherwise raw / nDivisor with one decimal
    std::int32_t nAddress;   // holding register
    std::int32_t nMax;       // raw limits and default
    std::int32_t nMin;
    std::int32_t nDefault;
    const char16_t* wName;
    const char16_t* wTag;  // short tag as the relay's display shows it
    const char16_t* wInfo; // description, may be null
};

// One supported firmware version and its parameter table.
struct _tagSTRUCT_DEVICE_VER {
    std::int32_t nDeviceVersion;
    const _tagSTRUCT_PARAM* pParams;
    std::int32_t nParamCount;
};

} // extern "C"

// Symbol names the loaders look up.
namespace DeviceLibrarySymbol {
inline constexpr const char* kLibNameLong = "wLibNameLong";     // const char16_t[]
inline constexpr const char* kLibNameShort = "wLibNameShort";   // const char16_t[]
inline constexpr const char* kVersionDll = "nVersionDll";       // std::int32_t
inline constexpr const char* kVersionAddress = "nVersionAdress"; // std::int32_t
inline constexpr const char* kVerCount = "nVerCount";           // std::uint32_t
inline constexpr const char* kDeviceVer = "stDeviceVer";        // _tagSTRUCT_DEVICE_VER[nVerCount]
} // namespace DeviceLibrarySymbol
