#pragma once
// Building blocks of the settings tables the device library plug-ins export: row makers and joining
// of tables, so that a later firmware version is its predecessor's table plus the rows it adds.

#include "DeviceLibrary.h"

#include <array>
#include <cstddef>

namespace ParamTable {

using Row = _tagSTRUCT_PARAM;

// A writable setting. `divisor` 0 shows whole numbers, 10 shows tenths.
constexpr Row setting(int address, unsigned divisor, int min, int max, int defaultValue, const char16_t* name,
                      const char16_t* tag, const char16_t* info = nullptr) {
    return Row{0u, divisor, address, max, min, defaultValue, name, tag, info};
}

// A value the relay keeps itself (counters, identity): shown and read, never written.
constexpr Row readOnly(int address, unsigned divisor, int min, int max, int defaultValue, const char16_t* name,
                       const char16_t* tag, const char16_t* info = nullptr) {
    return Row{1u, divisor, address, max, min, defaultValue, name, tag, info};
}

template <std::size_t N, std::size_t M>
constexpr std::array<Row, N + M> operator+(const std::array<Row, N>& first, const std::array<Row, M>& second) {
    std::array<Row, N + M> joined{};
    for (std::size_t i = 0; i < N; ++i)
        joined[i] = first[i];
    for (std::size_t i = 0; i < M; ++i)
        joined[N + i] = second[i];
    return joined;
}

template <std::size_t N>
constexpr _tagSTRUCT_DEVICE_VER version(int number, const std::array<Row, N>& rows) {
    return _tagSTRUCT_DEVICE_VER{number, rows.data(), static_cast<std::int32_t>(N)};
}

} // namespace ParamTable
