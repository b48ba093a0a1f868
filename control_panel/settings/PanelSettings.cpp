/*
 * Converts the settings record between its struct in memory and the fixed 1108-byte little-endian
 * form, supplies the factory values and handles the record's texts. One list of fields drives both
 * directions: toBytes walks it with a RecordWriter and fromBytes with a RecordReader, and the
 * overloads of put and get pick the encoding from the field's type. Offsets come from the struct
 * itself, so its layout is the stored layout.
 */
#include "settings/PanelSettings.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

// One field of the record: where it lies and how to move it between memory and the stored bytes.
class RecordWriter {
public:
    // The buffer must already hold the whole record, since put checks no bounds, and must not be
    // resized while the writer is in use, since the pointer is taken once.
    explicit RecordWriter(QByteArray& bytes) : data_(reinterpret_cast<uchar*>(bytes.data())) {}
    void put(std::size_t offset, std::uint32_t value) { qToLittleEndian(value, data_ + offset); }
    void put(std::size_t offset, std::int32_t value) { qToLittleEndian(value, data_ + offset); }
    void put(std::size_t offset, const PanelSettings::TextField& field) {
        // Each unit takes two bytes, so wComPort at offset 16 fills bytes 16 to 535 and nSpeed
        // follows at 536.
        for (int i = 0; i < PanelSettings::kTextUnits; ++i)
            qToLittleEndian(static_cast<quint16>(field[i]), data_ + offset + 2 * i);
    }

private:
    uchar* data_;
};

class RecordReader {
public:
    explicit RecordReader(const QByteArray& bytes) : data_(reinterpret_cast<const uchar*>(bytes.constData())) {}
    void get(std::size_t offset, std::uint32_t& value) const { value = qFromLittleEndian<std::uint32_t>(data_ + offset); }
    void get(std::size_t offset, std::int32_t& value) const { value = qFromLittleEndian<std::int32_t>(data_ + offset); }
    void get(std::size_t offset, PanelSettings::TextField& field) const {
        for (int i = 0; i < PanelSettings::kTextUnits; ++i)
            field[i] = static_cast<char16_t>(qFromLittleEndian<quint16>(data_ + offset + 2 * i));
        field[PanelSettings::kTextUnits - 1] = 0;
    }

private:
    const uchar* data_;
};

// Visits every field with its offset, so writing and reading share one list.
template <typename Record, typename Visitor>
void forEachField(Record& r, Visitor&& visit) {
    // A field missing from this list would be stored as zero and read back as zero, because both
    // directions start from zeroed memory.
    visit(offsetof(PanelSettings, crBackground), r.crBackground);
    visit(offsetof(PanelSettings, crText), r.crText);
    visit(offsetof(PanelSettings, crParam), r.crParam);
    visit(offsetof(PanelSettings, nDevAddress), r.nDevAddress);
    visit(offsetof(PanelSettings, wComPort), r.wComPort);
    visit(offsetof(PanelSettings, nSpeed), r.nSpeed);
    visit(offsetof(PanelSettings, nDataBits), r.nDataBits);
    visit(offsetof(PanelSettings, nParity), r.nParity);
    visit(offsetof(PanelSettings, nStopBits), r.nStopBits);
    visit(offsetof(PanelSettings, nTimeWrite), r.nTimeWrite);
    visit(offsetof(PanelSettings, nTimeRead), r.nTimeRead);
    visit(offsetof(PanelSettings, nPollInterval), r.nPollInterval);
    visit(offsetof(PanelSettings, bTopMost), r.bTopMost);
    visit(offsetof(PanelSettings, bAutostart), r.bAutostart);
    visit(offsetof(PanelSettings, nStyle), r.nStyle);
    visit(offsetof(PanelSettings, bPassword), r.bPassword);
    visit(offsetof(PanelSettings, wPassword), r.wPassword);
    visit(offsetof(PanelSettings, bAutoConnect), r.bAutoConnect);
    visit(offsetof(PanelSettings, nAskPassword), r.nAskPassword);
}

} // namespace

PanelSettings PanelSettings::defaults() {
    PanelSettings s{};
    // In the order 0x00BBGGRR this is red AF, green C6, blue AE.
    s.crBackground = 0x00AEC6AF;
    s.crText = 0x00000000;
    s.crParam = 0x00FF0000;
    s.nDevAddress = 1;
    s.nSpeed = 0;
    s.nDataBits = 0;
    s.nParity = 2;
    s.nStopBits = 1;
    s.nTimeWrite = 50;
    s.nTimeRead = 50;
    s.nPollInterval = 1;
    s.bTopMost = 0;
    s.bAutostart = 0;
    s.nStyle = 1;
    s.bPassword = 0;
    s.bAutoConnect = 0;
    s.nAskPassword = 0;
    return s;
}

QByteArray PanelSettings::toBytes() const {
    QByteArray bytes(kRecordSize, '\0');
    RecordWriter writer(bytes);
    forEachField(*this, [&](std::size_t offset, const auto& field) { writer.put(offset, field); });
    return bytes;
}

std::optional<PanelSettings> PanelSettings::fromBytes(const QByteArray& bytes) {
    // The size is checked before the reader is made because get reads at fixed offsets, up to byte
    // 1107, without a check of its own.
    if (bytes.size() != kRecordSize)
        return std::nullopt;
    PanelSettings s{};
    const RecordReader reader(bytes);
    forEachField(s, [&](std::size_t offset, auto& field) { reader.get(offset, field); });
    return s;
}

QString PanelSettings::text(const TextField& field) {
    // Without a terminator the search stops at the field's end, so the length is at most 260
    // units.
    const auto end = std::find(std::begin(field), std::end(field), u'\0');
    return QString::fromUtf16(field, static_cast<qsizetype>(end - std::begin(field)));
}

void PanelSettings::setText(TextField& field, const QString& value) {
    // Clearing first supplies the terminator and removes leftovers: "COM3" written over "COM12"
    // leaves no trailing "2".
    std::fill(std::begin(field), std::end(field), u'\0');
    const auto units = std::min<qsizetype>(value.size(), kTextUnits - 1);
    std::memcpy(field, value.utf16(), static_cast<std::size_t>(units) * sizeof(char16_t));
}
