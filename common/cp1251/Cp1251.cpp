/*
 * Converts between code page 1251 and Unicode character by character; the text functions only take
 * their encoding apart or put it together and leave the mapping to fromUnicode and toUnicode.
 * ASCII maps to itself, bytes from 0xC0 up are computed, and the 64 between are looked up in a
 * table. U+FFFD marks both the byte without a character and a broken UTF-8 sequence, and is
 * written as '?'.
 */
#include "Cp1251.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr char32_t kNoCharacter = 0xFFFD;
// Bytes 0x80-0xBF; 0x98 has no character. Bytes 0xC0-0xFF are А-я (U+0410-U+044F) in order.
constexpr std::array<char32_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, kNoCharacter, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};
// These letters have the same order on both sides, so a distance replaces a table: U+0416 is 6
// past the first and becomes byte 0xC6.
constexpr char32_t kFirstLetter = 0x0410;
constexpr char32_t kLastLetter = 0x044F;

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Length of the UTF-8 sequence that `lead` opens, 0 for a byte that opens none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // Continuation bytes (0x80-0xBF) end here too, as they cannot start a character.
    return 0;
}

// The character of a whole UTF-8 sequence of `length` bytes at `at`, or kNoCharacter when it is broken.
char32_t decodeSequence(std::string_view text, std::size_t at, std::size_t length) {
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (length == 0 || at + length > text.size())
        return kNoCharacter;
    // Indexed by sequence length, these keep the payload bits of the lead byte. For 0xD0 0x96 that
    // is 0x10, and the next byte's 0x16 makes it 0x416.
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t character = static_cast<unsigned char>(text[at]) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return kNoCharacter;
        character = (character << 6) | (next & 0x3Fu);
    }
    return character;
}

} // namespace

char Cp1251::fromUnicode(char32_t character) {
    if (character < 0x80)
        return static_cast<char>(character);
    if (character >= kFirstLetter && character <= kLastLetter)
        return static_cast<char>(0xC0 + (character - kFirstLetter));
    const auto found = std::find(kUpperHalf.begin(), kUpperHalf.end(), character);
    // The table itself holds kNoCharacter at 0x98, so the search would find it; the second test
    // turns it into '?' instead.
    if (found == kUpperHalf.end() || character == kNoCharacter)
        return '?';
    // The position in the table is the byte's offset from 0x80: U+20AC stands at index 8 and gives
    // 0x88.
    return static_cast<char>(0x80 + std::distance(kUpperHalf.begin(), found));
}

char32_t Cp1251::toUnicode(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return kFirstLetter + (byte - 0xC0u);
    return kUpperHalf[byte - 0x80u];
}

std::string Cp1251::fromUtf16(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skipping to the low half makes the pair yield one '?', since a surrogate has no byte
        // here; without the skip it would yield two.
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
            ++i;
        bytes += fromUnicode(text[i]);
    }
    return bytes;
}

std::string Cp1251::fromUtf8(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
        const char32_t character = decodeSequence(text, i, length);
        bytes += fromUnicode(character);
        // After a broken sequence only one byte is passed, so a good character right behind it
        // survives: 0xD0 followed by 'A' gives "?A". It also keeps the loop moving when the length
        // is 0.
        i += character == kNoCharacter ? 1 : length;
    }
    return bytes;
}

std::u16string Cp1251::toUtf16(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    // char may be signed, so without the inner cast bytes from 0x80 up could turn into huge
    // values.
    for (const char byte : bytes)
        text += static_cast<char16_t>(toUnicode(static_cast<unsigned char>(byte)));
    return text;
}
