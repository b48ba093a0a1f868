#pragma once
// The panel's settings: one packed little-endian record of 1108 bytes, stored whole as the binary value
// "system". Integers are 32-bit, colours 0x00BBGGRR, texts zero-terminated UTF-16 with the rest zero.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

struct PanelSettings {
    static constexpr int kRecordSize = 1108;
    static constexpr int kTextUnits = 260;
    using TextField = char16_t[kTextUnits];

    std::uint32_t crBackground;
    std::uint32_t crText;
    std::uint32_t crParam;
    std::int32_t nDevAddress;
    TextField wComPort;
    std::int32_t nSpeed;
    std::int32_t nDataBits;
    std::int32_t nParity;
    std::int32_t nStopBits;
    std::uint32_t nTimeWrite;
    std::uint32_t nTimeRead;
    std::uint32_t nPollInterval;
    std::int32_t bTopMost;
    std::int32_t bAutostart;
    std::int32_t nStyle;
    std::int32_t bPassword;
    TextField wPassword;
    std::int32_t bAutoConnect;
    std::uint32_t nAskPassword;

    // The factory values: graphic style, address 1, 9600 bit/s, no parity, two stop bits, no password.
    static PanelSettings defaults();

    // The stored form. fromBytes accepts exactly kRecordSize bytes; a text field without a terminator
    // is cut to its first 259 units, so every text in memory ends inside its field.
    QByteArray toBytes() const;
    static std::optional<PanelSettings> fromBytes(const QByteArray& bytes);

    // Texts of the fields, never reading past the field; setText cuts at 259 units and zeroes the rest.
    static QString text(const TextField& field);
    static void setText(TextField& field, const QString& value);
};

static_assert(sizeof(PanelSettings) == PanelSettings::kRecordSize);
static_assert(offsetof(PanelSettings, crBackground) == 0);
static_assert(offsetof(PanelSettings, crText) == 4);
static_assert(offsetof(PanelSettings, crParam) == 8);
static_assert(offsetof(PanelSettings, nDevAddress) == 12);
static_assert(offsetof(PanelSettings, wComPort) == 16);
static_assert(offsetof(PanelSettings, nSpeed) == 536);
static_assert(offsetof(PanelSettings, nDataBits) == 540);
static_assert(offsetof(PanelSettings, nParity) == 544);
static_assert(offsetof(PanelSettings, nStopBits) == 548);
static_assert(offsetof(PanelSettings, nTimeWrite) == 552);
static_assert(offsetof(PanelSettings, nTimeRead) == 556);
static_assert(offsetof(PanelSettings, nPollInterval) == 560);
static_assert(offsetof(PanelSettings, bTopMost) == 564);
static_assert(offsetof(PanelSettings, bAutostart) == 568);
static_assert(offsetof(PanelSettings, nStyle) == 572);
static_assert(offsetof(PanelSettings, bPassword) == 576);
static_assert(offsetof(PanelSettings, wPassword) == 580);
static_assert(offsetof(PanelSettings, bAutoConnect) == 1100);
static_assert(offsetof(PanelSettings, nAskPassword) == 1104);
