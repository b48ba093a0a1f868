#pragma once

#include "RegisterBank.h"
#include "SettingsTable.h"

#include <bitset>
#include <cstdint>
#include <map>
#include <vector>

// The relay's holding registers: which exist, their values, and the settings rows that guard writes.
class RegisterMap {
public:
    static constexpr int kSize = 65536;

    void add(int reg, std::uint16_t value = 0);
    void addRange(int first, int last);
    // Adds every row as a register holding its default.
    void addSettings(const std::map<int, SettingRow>& rows);

    bool has(int reg) const { return reg >= 0 && reg < kSize && present_[static_cast<std::size_t>(reg)]; }
    std::uint16_t get(int reg) const { return values_[static_cast<std::size_t>(reg)]; }
    void set(int reg, std::uint16_t value) { values_[static_cast<std::size_t>(reg)] = value; }
    // A setting as its row reads it (signed when the row allows negative values); 0 when there is no row.
    int setting(int reg) const;
    const SettingRow* row(int reg) const;

    std::uint8_t read(int start, int count, std::vector<std::uint16_t>& values) const;
    // Writes a setting within its row's rules.
    std::uint8_t writeSetting(int reg, std::uint16_t value);

private:
    std::vector<std::uint16_t> values_ = std::vector<std::uint16_t>(kSize, 0);
    std::bitset<kSize> present_;
    std::map<int, SettingRow> rows_;
};
