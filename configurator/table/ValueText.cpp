#include "table/ValueText.h"

#include <charconv>

// to_chars prints as "%.1f" does in the C locale: a point, whatever the desktop's language.
QString valueText(std::int32_t raw, std::uint32_t divisor) {
    if (divisor == 0)
        return QString::number(raw);
    const float quotient = static_cast<float>(raw) / static_cast<float>(divisor);
    char text[64];
    const char* end =
        std::to_chars(text, text + sizeof text, static_cast<double>(quotient), std::chars_format::fixed, 1).ptr;
    return QString::fromLatin1(text, end - text);
}
