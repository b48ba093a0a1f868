/*
 * Holds a value for every possible address, a bitset of the registers that exist and the rows for
 * settings. Reads need only the bitset, whereas writeSetting also needs a row.
 */
#include "RegisterMap.h"

using namespace ModbusException;

void RegisterMap::add(int reg, std::uint16_t value) {
    present_.set(static_cast<std::size_t>(reg));
    set(reg, value);
}

void RegisterMap::addRange(int first, int last) {
    for (int reg = first; reg <= last; ++reg)
        add(reg);
}

void RegisterMap::addSettings(const std::map<int, SettingRow>& rows) {
    // Replaces the rows of an earlier call, whose registers stay present but are no longer
    // settings.
    rows_ = rows;
    for (const auto& [reg, row] : rows)
        add(reg, static_cast<std::uint16_t>(row.defaultValue));
}

const SettingRow* RegisterMap::row(int reg) const {
    auto it = rows_.find(reg);
    return it == rows_.end() ? nullptr : &it->second;
}

int RegisterMap::setting(int reg) const {
    const SettingRow* r = row(reg);
    return r ? r->decode(get(reg)) : 0;
}

std::uint8_t RegisterMap::read(int start, int count, std::vector<std::uint16_t>& values) const {
    if (count < 1 || count > 125)
        return kIllegalValue;
    values.clear();
    for (int reg = start; reg < start + count; ++reg) {
        // One absent register fails the whole read; `values` then holds the registers before it,
        // so it counts only with kNone.
        if (!has(reg))
            return kIllegalAddress;
        values.push_back(get(reg));
    }
    return kNone;
}

std::uint8_t RegisterMap::writeSetting(int reg, std::uint16_t value) {
    const SettingRow* r = row(reg);
    if (!r)
        return kIllegalAddress;
    // The row judges the decoded value, but the raw word is stored.
    if (!r->accepts(r->decode(value)))
        return kIllegalValue;
    set(reg, value);
    return kNone;
}
