#pragma once
// How a raw value is shown everywhere (table, editor, log): "%d" for a divisor of 0, else raw / divisor in
// single precision with one decimal ("%.1f"): 235 with divisor 10 is 23.5, -5 is -0.5.

#include <QString>

#include <cstdint>

QString valueText(std::int32_t raw, std::uint32_t divisor);
