/*
 * Fills the settings table from a device library. load() binds the library, picks a firmware
 * version and copies its parameter rows into a map keyed by register address, adding the step of
 * each setting.
 */
#include "SettingsTable.h"

#include "DeviceLibraryReader.h"
#include "SettingStep.h"

namespace {

// Firmware 0 picks the highest number, so versions 3, 7 and 5 give 7; otherwise the first exact
// match wins. Returns null when nothing fits, and the pointer refers into `versions`.
const DeviceVersion* chooseVersion(const std::vector<DeviceVersion>& versions, int firmware) {
    const DeviceVersion* chosen = nullptr;
    for (const DeviceVersion& version : versions)
        if (firmware == 0 ? (!chosen || version.number > chosen->number)
                          : (!chosen && version.number == firmware))
            chosen = &version;
    return chosen;
}

} // namespace

bool SettingsTable::load(const std::string& pluginDir, const std::string& shortName, int firmware,
                         std::string& error) {
    const std::string path = pluginDir + "/" + shortName + ".so";
    DeviceLibraryReader reader;
    switch (reader.bind(path)) {
    case DeviceLibraryReader::Outcome::cannotLoad:
        error = "cannot load the device library " + path;
        return false;
    case DeviceLibraryReader::Outcome::symbolMissing:
        error = "the device library " + path + " does not describe a relay";
        return false;
    case DeviceLibraryReader::Outcome::bound:
        break;
    }
    const DeviceLibraryContents& library = reader.contents();
    const DeviceVersion* chosen = chooseVersion(library.versions, firmware);
    if (!chosen) {
        error = "the device library " + path + " has no firmware " + std::to_string(firmware);
        return false;
    }
    // Members change only from here on, so a load that returns false leaves the earlier table as
    // it was.
    firmware_ = chosen->number;
    versionRegister_ = library.versionAddress;
    rows_.clear();
    // If two rows share an address, the later one replaces the earlier.
    for (const ParameterRow& p : chosen->rows)
        rows_[p.address] =
            SettingRow{p.address,      p.min,           p.max,
                       p.defaultValue, p.readOnly != 0, settingStep(library.nameShort, p.address)};
    return true;
}
