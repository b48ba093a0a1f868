/*
 * Converts between rows of two integers and their checksummed hexadecimal text. encode() appends
 * the words, then the sum over them; decode() checks length, digits and checksum in that order
 * before it builds any row.
 */
#include "files/ValueBlock.h"

#include <cstdint>

namespace {

constexpr std::size_t kRowBytes = 8;

void appendWord(QByteArray& bytes, std::int32_t word) {
    const auto bits = static_cast<std::uint32_t>(word);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>((bits >> shift) & 0xFFu));
}

// Goes from the highest byte down; the unsigned cast keeps a byte such as 0xFF from spreading its
// sign over the other bits.
std::int32_t wordAt(const QByteArray& bytes, qsizetype at) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::int32_t>(bits);
}

unsigned char checksum(const QByteArray& bytes) {
    unsigned sum = 0;
    for (const char byte : bytes)
        sum += static_cast<unsigned char>(byte);
    return static_cast<unsigned char>(sum & 0xFFu);
}

bool allHexDigits(QByteArrayView text) {
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

// One row {0, 1000} gives "00000000E8030000EB": 0xE8 + 0x03 = 0xEB. No rows give "00".
QByteArray ValueBlock::encode(const ValueArray& values) {
    QByteArray bytes;
    for (const _tagSTRUCT_VALUE& value : values) {
        appendWord(bytes, value.nMark);
        appendWord(bytes, value.nValue);
    }
    bytes.append(static_cast<char>(checksum(bytes)));
    return bytes.toHex().toUpper();
}

std::optional<ValueArray> ValueBlock::decode(QByteArrayView text, std::size_t rows) {
    const auto expectedDigits = static_cast<qsizetype>(2 * (kRowBytes * rows + 1));
    // Two rows need 2 * (8 * 2 + 1) = 34 digits. The digits are checked here because fromHex skips
    // invalid characters silently.
    if (text.size() != expectedDigits || !allHexDigits(text))
        return std::nullopt;
    QByteArray bytes = QByteArray::fromHex(text.toByteArray());
    const auto sum = static_cast<unsigned char>(bytes.back());
    bytes.chop(1);
    if (checksum(bytes) != sum)
        return std::nullopt;
    ValueArray values(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        const auto at = static_cast<qsizetype>(row * kRowBytes);
        values[row] = {wordAt(bytes, at), wordAt(bytes, at + 4)};
    }
    return values;
}
