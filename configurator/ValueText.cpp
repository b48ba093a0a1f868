/*
 * Shows a raw value as it is for divisor 0, otherwise divided with one decimal: 125 by 10 gives
 * 12.5.
 */
#include "ValueText.h"

#include <cstdio>

QString valueText(std::int32_t raw, std::uint32_t divisor) {
    if (divisor == 0)
        return QString::number(raw);
    const float quotient = static_cast<float>(raw) / static_cast<float>(divisor);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(quotient));
    return QString::fromLatin1(text);
}
