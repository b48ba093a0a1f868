/*
 * Converts raw register words into degrees, heating figures and power values. The functions keep
 * no state and depend only on their arguments. For power, the result of power() is passed to
 * storePower(), which scales it into the poll record. Fractions are cut off, not rounded.
 */
#include "live/MeasureDecoding.h"

#include <cmath>

namespace MeasureDecoding {

namespace {

constexpr std::uint32_t kHeatingFull = 1100000;
constexpr std::uint32_t kHeatingLimit = 11000000;
constexpr std::uint32_t kGraphTopRows = 30;

// Both ends are exclusive: for code 1000 the registers 991 to 1009 match. The bands used below do
// not overlap, so the order of the tests does not matter.
bool near(std::uint16_t reg, int code) { return reg > code - 10 && reg < code + 10; }

std::int32_t truncatedNonNegative(double value) {
    const auto whole = static_cast<std::int64_t>(value);
    return whole < 0 ? 0 : static_cast<std::int32_t>(whole);
}

struct Phase {
    std::int32_t s, p, q;
};

// Example: current 50 (5.0 A), 230 V and factor 800 give an apparent power of 1150, p = 920, q =
// 0.6 * 1150 = 690 and s = 1150.
Phase phase(std::int32_t current, std::int32_t voltage, std::int32_t factor) {
    const float apparent = static_cast<float>(current) / 10.0f * static_cast<float>(voltage);
    const std::int32_t p = truncatedNonNegative(static_cast<float>(factor) / 1000.0f * apparent);
    std::int32_t q = 0;
    // Above 1000 the number under the root would be negative, so q stays 0.
    if (factor <= 1000) {
        const auto root = static_cast<float>(std::sqrt(1000000.0 - static_cast<double>(factor) * factor));
        q = truncatedNonNegative(root / 1000.0f * apparent);
    }
    // Computed from the already truncated p and q, so it can come out slightly below `apparent`.
    const double s = std::sqrt(static_cast<double>(p) * p + static_cast<double>(q) * q);
    return {truncatedNonNegative(s), p, q};
}

} // namespace

Temperature temperature(std::uint16_t reg, int sensor) {
    if (near(reg, 1000))
        return {-80, Sensor::Shorted};
    if (near(reg, 2000))
        return {sensor == 1 ? 200 : 300, Sensor::Open};
    if (near(reg, 5000))
        return {0, Sensor::Off};
    // The register is read as two's complement: 0xFFFB becomes -5.
    return {static_cast<std::int16_t>(reg), Sensor::Reading};
}

std::uint32_t heating(std::uint16_t high, std::uint16_t low) {
    // Widened before the shift, as a 16-bit value would otherwise be shifted as a signed int. High
    // 16 and low 51424 give 1100000.
    const std::uint32_t value = (static_cast<std::uint32_t>(high) << 16) | low;
    return value > kHeatingLimit ? kHeatingLimit : value;
}

std::int32_t heatingPercent(std::uint32_t heating) {
    // Stays within 32 bits for values limited by heating(): 11000000 * 100 is 1100000000. 550000
    // gives 50.
    return static_cast<std::int32_t>(heating * 100u / kHeatingFull);
}

std::uint32_t heatingGraphRow(std::uint32_t height, std::uint32_t heating) {
    // The full-heating mark lies 30 rows below the top. With height 230, heating 0 gives row 230
    // and 1100000 gives row 30. The product is formed in 64 bits because it can exceed 32.
    const auto scaled = static_cast<std::uint64_t>(height - kGraphTopRows) * heating / kHeatingFull;
    return height - static_cast<std::uint32_t>(scaled);
}

std::int32_t powerFactor(std::uint16_t lowRegister, std::uint16_t highRegister) {
    // High 3 and low 232 give 3 * 256 + 232 = 1000.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(highRegister) << 8) | lowRegister);
}

Power power(const std::array<std::int32_t, 3>& current, const std::array<std::int32_t, 3>& voltage,
            const std::array<std::int32_t, 3>& factor) {
    Power result;
    for (int k = 0; k < 3; ++k) {
        const Phase one = phase(current[k], voltage[k], factor[k]);
        result.phaseS[k] = one.s;
        result.phaseP[k] = one.p;
        result.phaseQ[k] = one.q;
        result.factor[k] = factor[k];
        result.p += one.p;
        result.q += one.q;
    }
    // Taken from the summed p and q, not by adding the phase values. Phases of 920 W with 690 var
    // and 1150 W with 0 var give 2181, while their own s values add up to 2300.
    result.s = static_cast<std::int64_t>(std::sqrt(static_cast<double>(result.p) * result.p +
                                                   static_cast<double>(result.q) * result.q));
    return result;
}

void storePower(const Power& power, Values& measure) {
    measure[31] = static_cast<std::int32_t>(power.s / 10);
    measure[32] = static_cast<std::int32_t>(power.p / 10);
    measure[33] = static_cast<std::int32_t>(power.q / 10);
    // Each quantity fills three neighbouring elements, one per phase. A factor of 800 is stored as
    // 80.
    for (int k = 0; k < 3; ++k) {
        measure[34 + k] = power.phaseS[k] / 10;
        measure[37 + k] = power.phaseP[k] / 10;
        measure[40 + k] = power.phaseQ[k] / 10;
        measure[43 + k] = power.factor[k] / 10;
    }
}

} // namespace MeasureDecoding
