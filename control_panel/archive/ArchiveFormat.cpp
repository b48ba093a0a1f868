/*
 * Turns archive headers and records into bytes and back, field by field, so that the file does not
 * depend on the machine's byte order. header() and record() append the fields strictly in file
 * order, while the parsing side reads them at fixed offsets, so both sides must change together.
 * Except for judgeHeader(), the functions that read bytes check no length, so a caller judges the
 * header before asking for its day or record length.
 */
#include "archive/ArchiveFormat.h"

#include "VKP417DLL.h"

#include <cstring>

namespace {

// Offsets of the fields as header() lays them out: 2 mark bytes and 4 zeros put the version at 6,
// and its 2 bytes with 2 more zeros put the day at 10.
constexpr int kVersionOffset = 6;
constexpr int kDayOffset = 10;
constexpr int kAlarmSizeOffset = 16;
constexpr int kValueSizeOffset = 20;

void putBig16(QByteArray& out, std::uint32_t value) {
    out.append(char(value >> 8 & 0xFF)).append(char(value & 0xFF));
}

void putBig32(QByteArray& out, std::uint32_t value) {
    putBig16(out, value >> 16);
    putBig16(out, value & 0xFFFF);
}

void putLittle32(QByteArray& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char(value >> shift & 0xFF));
}

// The casts go through an unsigned byte because char may be signed: a byte 0x80 would otherwise
// extend to 0xFFFFFF80 and spoil the upper bits.
std::uint32_t big16(const char* p) {
    return std::uint32_t(std::uint8_t(p[0])) << 8 | std::uint8_t(p[1]);
}

std::uint32_t big32(const char* p) {
    return big16(p) << 16 | big16(p + 2);
}

std::uint32_t little32(const char* p) {
    return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8 |
           std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}

} // namespace

std::uint16_t ArchiveFormat::version() {
    return std::uint16_t(dll_nVerDll & 0xFFFF);
}

QByteArray ArchiveFormat::header(const ArchiveDay& day) {
    QByteArray out("DB");
    out.append(4, '\0');
    putBig16(out, version());
    out.append(2, '\0');
    putBig16(out, std::uint32_t(day.day));
    putBig16(out, std::uint32_t(day.month));
    putBig16(out, std::uint32_t(day.year));
    putLittle32(out, kAlarmFieldSize);
    putLittle32(out, kValueBlockSize);
    // 24 bytes are written by now, so 24 zeros fill up the 48.
    out.append(kHeaderSize - out.size(), '\0');
    return out;
}

QByteArray ArchiveFormat::record(const _tagSTRUCT_DATA& data) {
    QByteArray out;
    out.reserve(kRecordSize);
    out.append('\0').append(char(data.nLink & 0xFF));
    putBig16(out, data.nHour);
    putBig16(out, data.nMinute);
    putBig16(out, data.nSecond);
    putBig32(out, data.nAlarmMask);
    for (std::int32_t value : data.nValue)
        putLittle32(out, std::uint32_t(value));
    return out;
}

ArchiveFormat::HeaderVerdict ArchiveFormat::judgeHeader(const QByteArray& bytes) {
    if (bytes.size() < kHeaderSize || !bytes.startsWith("DB"))
        return HeaderVerdict::damaged;
    return big16(bytes.constData() + kVersionOffset) == version() ? HeaderVerdict::sound
                                                                  : HeaderVerdict::otherVersion;
}

ArchiveDay ArchiveFormat::day(const QByteArray& bytes) {
    const char* p = bytes.constData() + kDayOffset;
    return {int(big16(p)), int(big16(p + 2)), int(big16(p + 4))};
}

int ArchiveFormat::recordLength(const QByteArray& header) {
    const char* p = header.constData();
    // A header from header() gives 4 + 184 + 8 = 196, the 8 being the bytes ahead of the alarm
    // mask.
    return int((little32(p + kAlarmSizeOffset) & 0xFFFF) + (little32(p + kValueSizeOffset) & 0xFFFF) + 8);
}

qint64 ArchiveFormat::wholeRecords(qint64 size) {
    // A file of 450 bytes gives 402 / 196 = 2 records, with 10 bytes left over.
    return size < kHeaderSize ? 0 : (size - kHeaderSize) / kRecordSize;
}

_tagSTRUCT_DATA ArchiveFormat::parseRecord(const char* bytes) {
    _tagSTRUCT_DATA data;
    parseRecord(bytes, data);
    return data;
}

void ArchiveFormat::parseRecord(const char* bytes, _tagSTRUCT_DATA& data) {
    data.nLink = std::uint8_t(bytes[1]);
    data.nHour = std::uint16_t(big16(bytes + 2));
    data.nMinute = std::uint16_t(big16(bytes + 4));
    data.nSecond = std::uint16_t(big16(bytes + 6));
    data.nAlarmMask = big32(bytes + 8);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // The values are little-endian in the file as in memory: one copy of the block.
    std::memcpy(data.nValue, bytes + 12, kValueBlockSize);
#else
    for (int i = 0; i < _tagSTRUCT_DATA::kValueCount; ++i)
        data.nValue[i] = std::int32_t(little32(bytes + 12 + 4 * i));
#endif
}
