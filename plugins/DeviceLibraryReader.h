#pragma once
// Finds and reads device library plug-ins with dlopen (RTLD_NOW | RTLD_LOCAL) and dlsym. The same reader
// serves the configurator and the relay simulator, so both see the same tables.

#include "DeviceLibraryContents.h"

#include <string>
#include <vector>

class DeviceLibraryReader {
public:
    enum class Outcome { bound, cannotLoad, symbolMissing };

    DeviceLibraryReader() = default;
    DeviceLibraryReader(const DeviceLibraryReader&) = delete;
    DeviceLibraryReader& operator=(const DeviceLibraryReader&) = delete;
    ~DeviceLibraryReader();

    // Every entry of `folder` in name order, dot names skipped, that loads and exports wLibNameLong; each
    // is unloaded again. Entries that are no library or lack the name are passed over; a missing folder
    // gives an empty list.
    static std::vector<_tagSTRUCT_LIB> scan(const std::string& folder);

    // The nDeviceVersion of every version record of the library at `path`; empty when it does not load
    // or lacks stDeviceVer or nVerCount.
    static std::vector<int> versionNumbers(const std::string& path);

    // Loads the library at `path`, keeps it loaded until unbind() or the reader's end, and copies all
    // six exported data. Any earlier library is unbound first.
    Outcome bind(const std::string& path);
    void unbind();

    bool isBound() const { return handle_ != nullptr; }
    // What the bound library exports; empty when nothing is bound.
    const DeviceLibraryContents& contents() const { return contents_; }

private:
    void* handle_ = nullptr;
    DeviceLibraryContents contents_;
};
