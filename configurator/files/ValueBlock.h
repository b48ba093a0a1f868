#pragma once
// The value block of a configuration file: for every row nMark then nValue, each a signed 32-bit integer
// least significant byte first, every byte as two upper-case hexadecimal digits, then one checksum byte
// (the sum of all bytes modulo 256) the same way.

#include "table/ValueArray.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

class ValueBlock {
public:
    static QByteArray encode(const ValueArray& values);
    // The values of exactly `rows` rows; none unless the text has exactly the digits of that block and its
    // checksum, all of them hexadecimal (either letter case), and the checksum matches.
    static std::optional<ValueArray> decode(QByteArrayView text, std::size_t rows);
};
