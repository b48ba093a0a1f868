#include "SettingsTable.h"

#include "DeviceLibrary.h"

#include <dlfcn.h>
#include <memory>

namespace {

struct LibraryCloser {
    void operator()(void* handle) const { ::dlclose(handle); }
};

} // namespace

bool SettingsTable::load(const std::string& pluginDir, const std::string& shortName, int firmware, std::string& error) {
    std::string path = pluginDir + "/" + shortName + ".so";
    std::unique_ptr<void, LibraryCloser> library(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library) {
        error = "cannot load the device library " + path + ": " + ::dlerror();
        return false;
    }
    auto versionRegister = static_cast<const std::int32_t*>(::dlsym(library.get(), device_library::kVersionAddress));
    auto count = static_cast<const std::uint32_t*>(::dlsym(library.get(), device_library::kVerCount));
    auto versions = static_cast<const _tagSTRUCT_DEVICE_VER*>(::dlsym(library.get(), device_library::kDeviceVer));
    auto name = static_cast<const char16_t*>(::dlsym(library.get(), device_library::kLibNameShort));
    if (!versionRegister || !count || !versions || !name || *count == 0) {
        error = "the device library " + path + " does not describe a relay";
        return false;
    }
    const _tagSTRUCT_DEVICE_VER* chosen = nullptr;
    firmwares_.clear();
    for (std::uint32_t i = 0; i < *count; ++i) {
        firmwares_.push_back(versions[i].nDeviceVersion);
        if (firmware == 0 ? (!chosen || versions[i].nDeviceVersion > chosen->nDeviceVersion)
                          : (!chosen && versions[i].nDeviceVersion == firmware))
            chosen = &versions[i];
    }
    if (!chosen) {
        error = "the device library " + path + " has no firmware " + std::to_string(firmware);
        return false;
    }
    firmware_ = chosen->nDeviceVersion;
    versionRegister_ = *versionRegister;
    rows_.clear();
    for (int i = 0; i < chosen->nParamCount; ++i) {
        const _tagSTRUCT_PARAM& p = chosen->pParams[i];
        rows_[p.nAddress] = SettingRow{p.nAddress,      p.nMin, p.nMax, p.nDefault, p.nReadOnly != 0,
                                       device_library::settingStep(name, p.nAddress)};
    }
    return true;
}
