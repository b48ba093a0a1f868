#pragma once

#include <cstdint>
#include <map>
#include <string>

// The settings rows of one relay model and firmware version, taken at run time from the model's device
// library plug-in, so the simulated relay and the configurator always agree on registers and limits.
struct SettingRow {
    int address = 0;
    int min = 0;
    int max = 0;
    int defaultValue = 0;
    bool readOnly = false;
    int step = 1; // the value must be a multiple of this
    // Register value as the row's number: signed 16-bit when the row allows negative values.
    int decode(std::uint16_t raw) const { return min < 0 ? static_cast<std::int16_t>(raw) : raw; }
    bool accepts(int value) const { return !readOnly && value >= min && value <= max && value % step == 0; }
};

class SettingsTable {
public:
    // Loads `<pluginDir>/<shortName>.so` and takes the table of `firmware`; firmware 0 takes the newest.
    // On failure returns false and says why in `error`.
    bool load(const std::string& pluginDir, const std::string& shortName, int firmware, std::string& error);

    int firmware() const { return firmware_; }
    int versionRegister() const { return versionRegister_; }
    const std::map<int, SettingRow>& rows() const { return rows_; }

private:
    int firmware_ = 0;
    int versionRegister_ = 0;
    std::map<int, SettingRow> rows_;
};
