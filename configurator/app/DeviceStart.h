#pragma once
// The main window's start with a device: binding the chosen library and choosing its version record,
// offline as chosen in the selection dialog, online by the version the device reports.

#include "DeviceLibraryReader.h"
#include "resources/ConfiguratorStrings.h"
#include "settings/LinkSettings.h"

#include <QString>

#include <functional>
#include <optional>

class DeviceStart {
public:
    struct Outcome {
        int versionIndex = -1; // the chosen record in stDeviceVer; -1 on failure
        QString failure;       // the text of the box that ends the program; empty on success
        QString caption = ConfiguratorText::programCaption; // and its caption
    };
    // Reads the version register of the device; -1 when it cannot.
    using VersionReader = std::function<int(int reg)>;

    // Binds `path` into `reader` and chooses the version record: `offlineIndex` when given, else the first
    // record whose number the device reports.
    static Outcome run(DeviceLibraryReader& reader, const std::string& path, std::optional<int> offlineIndex,
                       const VersionReader& readVersion);

    // Online with the device read through `link`: as run(), but a port that is held by another program or
    // refused is named as such ("Ошибка COM") instead of the device being reported missing.
    static Outcome online(DeviceLibraryReader& reader, const std::string& path, const LinkSettings& link);

    // The first record, in order, with version `number`.
    static std::optional<int> firstMatching(const std::vector<DeviceVersion>& versions, int number);
};
