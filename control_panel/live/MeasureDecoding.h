#pragma once
// Decoding of the relay's registers into the poll record: temperatures, heating, state word and the
// power computation (made in single precision, square roots in double, as the relay's panel always has).

#include <array>
#include <cstdint>

namespace MeasureDecoding {

// The poll record: 46 raw values, element i in the units of row i of dll_nMeasureInfo times its divisor.
using Values = std::array<std::int32_t, 46>;

// What a temperature sensor's register says: degrees, or that there are none.
enum class Sensor { Reading, Shorted, Open, Off };
struct Temperature {
    std::int32_t element;
    Sensor sensor;
};
// Register 130 (sensor 1) or 131 (sensor 2): shorted, broken, switched off, or signed degrees.
Temperature temperature(std::uint16_t reg, int sensor);

// Heating V from registers 132 (high word) and 133, taken at most as 11000000 (1000 %).
std::uint32_t heating(std::uint16_t high, std::uint16_t low);
// Element 30: V in percent of 1100000.
std::int32_t heatingPercent(std::uint32_t heating);
// The heating graph's current point, in pixels from the top of a graph `height` pixels high.
std::uint32_t heatingGraphRow(std::uint32_t height, std::uint32_t heating);

// Bits of the state word (register 240).
namespace StateBit {
inline constexpr int alarm = 0;
inline constexpr int motorRelay = 1;
inline constexpr int functionalRelay = 2;
inline constexpr int autoReclose = 3;
inline constexpr int highSpeed = 4;
inline constexpr int startCommand = 6;
} // namespace StateBit
inline bool bit(std::uint32_t word, int bit) { return ((word >> bit) & 1u) != 0; }

// The power factor of one phase × 1000 from its register pair (low byte register first).
std::int32_t powerFactor(std::uint16_t lowRegister, std::uint16_t highRegister);

// One power computation: totals, phases and power factors, unrounded (volt-amperes, watts, vars).
struct Power {
    std::int64_t s = 0, p = 0, q = 0;
    std::array<std::int32_t, 3> phaseS{}, phaseP{}, phaseQ{}, factor{};
};
// From the phase currents (tenths of an ampere), phase voltages (volts) and power factors × 1000.
Power power(const std::array<std::int32_t, 3>& current, const std::array<std::int32_t, 3>& voltage,
            const std::array<std::int32_t, 3>& factor);
// Elements 31 to 45 of the record: each quantity divided by 10.
void storePower(const Power& power, Values& measure);

} // namespace MeasureDecoding
