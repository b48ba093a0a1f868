/*
 * Reads a slave address from narrow or UTF-16 text through one shared template.
 */
#include "SlaveAddress.h"

namespace {

template <typename Char> std::optional<int> digitsIn(std::basic_string_view<Char> text) {
    if (text.empty())
        return std::nullopt;
    int value = 0;
    for (const Char c : text) {
        if (c < Char('0') || c > Char('9'))
            return std::nullopt;
        value = value * 10 + static_cast<int>(c - Char('0'));
        // Checked after every digit, so value is at most 247 * 10 + 9 = 2479 and cannot overflow.
        // Leading zeros pass: "007" is 7.
        if (value > SlaveAddress::kHighest)
            return std::nullopt; // however many digits follow
    }
    return SlaveAddress::valid(value) ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<int> SlaveAddress::parse(std::string_view text) { return digitsIn(text); }

std::optional<int> SlaveAddress::parse(std::u16string_view text) { return digitsIn(text); }
