/*
 * Pins down the stored form of PanelSettings: the factory values, the byte offsets of its fields,
 * and what happens to records of a wrong length and to texts that overrun. The tests build a
 * record with defaults() or distinctRecord(), turn it into bytes with toBytes(), and then either
 * read those bytes through wordAt() and unitAt() or load them back with fromBytes(). The raw
 * offsets matter because a round trip alone would still pass if writer and reader moved a field in
 * the same way, while settings already stored would be misread.
 */
#include "settings/PanelSettings.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Decodes the bytes explicitly, so the result does not depend on the byte order of the machine
// that runs the test. Nothing here checks the offset, so the caller keeps offset + 4 within the
// array.
std::uint32_t wordAt(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<std::uint32_t>(reinterpret_cast<const uchar*>(bytes.constData()) + offset);
}

std::uint16_t unitAt(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<std::uint16_t>(reinterpret_cast<const uchar*>(bytes.constData()) + offset);
}

// A record in which every field has its own value, so that a field written to the wrong place shows.
PanelSettings distinctRecord() {
    PanelSettings s{};
    s.crBackground = 0x00112233;
    s.crText = 0x00445566;
    s.crParam = 0x00778899;
    s.nDevAddress = 247;
    PanelSettings::setText(s.wComPort, QStringLiteral("ttyUSB0"));
    s.nSpeed = 1;
    s.nDataBits = 0;
    s.nParity = 1;
    s.nStopBits = 0;
    s.nTimeWrite = 120;
    s.nTimeRead = 130;
    s.nPollInterval = 40;
    s.bTopMost = 1;
    s.bAutostart = 1;
    s.nStyle = 0;
    s.bPassword = 1;
    PanelSettings::setText(s.wPassword, QStringLiteral("$argon2id$v=19$Пароль"));
    s.bAutoConnect = 1;
    s.nAskPassword = 0x3E;
    return s;
}

TEST(PanelSettings, DefaultsAreTheFactorySettings) {
    const PanelSettings s = PanelSettings::defaults();
    EXPECT_EQ(s.crBackground, 0x00AEC6AFu); // red 175, green 198, blue 174
    EXPECT_EQ(s.crBackground & 0xFF, 175u);
    EXPECT_EQ((s.crBackground >> 8) & 0xFF, 198u);
    EXPECT_EQ((s.crBackground >> 16) & 0xFF, 174u);
    EXPECT_EQ(s.crText, 0x00000000u);
    EXPECT_EQ(s.crParam, 0x00FF0000u);
    EXPECT_EQ(s.nDevAddress, 1);
    EXPECT_EQ(PanelSettings::text(s.wComPort), QString());
    EXPECT_EQ(s.nSpeed, 0);      // "9600"
    EXPECT_EQ(s.nDataBits, 0);   // "8"
    EXPECT_EQ(s.nParity, 2);     // "Нет"
    EXPECT_EQ(s.nStopBits, 1);   // "2"
    EXPECT_EQ(s.nTimeWrite, 50u);
    EXPECT_EQ(s.nTimeRead, 50u);
    EXPECT_EQ(s.nPollInterval, 1u);
    EXPECT_EQ(s.bTopMost, 0);
    EXPECT_EQ(s.bAutostart, 0);
    EXPECT_EQ(s.nStyle, 1); // graphic style
    EXPECT_EQ(s.bPassword, 0);
    EXPECT_EQ(PanelSettings::text(s.wPassword), QString());
    EXPECT_EQ(s.bAutoConnect, 0);
    EXPECT_EQ(s.nAskPassword, 0u);
}

TEST(PanelSettings, StoredBytesLieAtTheirOffsetsLittleEndian) {
    const QByteArray bytes = distinctRecord().toBytes();
    // The reads below reach offset 1104 plus 4 bytes, so a shorter result has to stop the test
    // here.
    ASSERT_EQ(bytes.size(), 1108);
    EXPECT_EQ(wordAt(bytes, 0), 0x00112233u);
    EXPECT_EQ(static_cast<uchar>(bytes[0]), 0x33); // low byte first
    EXPECT_EQ(wordAt(bytes, 4), 0x00445566u);
    EXPECT_EQ(wordAt(bytes, 8), 0x00778899u);
    EXPECT_EQ(wordAt(bytes, 12), 247u);
    EXPECT_EQ(unitAt(bytes, 16), u't');
    EXPECT_EQ(unitAt(bytes, 16 + 2 * 6), u'0');
    EXPECT_EQ(unitAt(bytes, 16 + 2 * 7), 0u);
    // The port text takes 260 units of 2 bytes from offset 16, so the next field starts at 16 +
    // 520 = 536. In the same way the password text runs from 580 to 1100.
    EXPECT_EQ(wordAt(bytes, 536), 1u);
    EXPECT_EQ(wordAt(bytes, 544), 1u);
    EXPECT_EQ(wordAt(bytes, 548), 0u);
    EXPECT_EQ(wordAt(bytes, 552), 120u);
    EXPECT_EQ(wordAt(bytes, 556), 130u);
    EXPECT_EQ(wordAt(bytes, 560), 40u);
    EXPECT_EQ(wordAt(bytes, 564), 1u);
    EXPECT_EQ(wordAt(bytes, 568), 1u);
    EXPECT_EQ(wordAt(bytes, 572), 0u);
    EXPECT_EQ(wordAt(bytes, 576), 1u);
    EXPECT_EQ(unitAt(bytes, 580), u'$');
    // 15 ASCII characters come before this letter, which puts it at 580 + 30 = 610. It needs both
    // bytes of its unit, unlike those before it.
    EXPECT_EQ(unitAt(bytes, 580 + 2 * 15), u'П');
    EXPECT_EQ(wordAt(bytes, 1100), 1u);
    EXPECT_EQ(wordAt(bytes, 1104), 0x3Eu);
}

TEST(PanelSettings, RecordSurvivesTheRoundTrip) {
    const PanelSettings original = distinctRecord();
    const auto loaded = PanelSettings::fromBytes(original.toBytes());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->toBytes(), original.toBytes());
    EXPECT_EQ(PanelSettings::text(loaded->wComPort), QStringLiteral("ttyUSB0"));
    EXPECT_EQ(loaded->nAskPassword, 0x3Eu);
}

TEST(PanelSettings, OnlyExactly1108BytesAreARecord) {
    // One byte short, one byte long and two records in a row (2 x 1108 = 2216) are refused alike.
    for (const int size : {0, 4, 1107, 1109, 2216})
        EXPECT_FALSE(PanelSettings::fromBytes(QByteArray(size, '\x01')).has_value()) << size;
    // Each number field becomes 0x01010101 here and the record still loads, so judging the values
    // is left to the code that uses them.
    EXPECT_TRUE(PanelSettings::fromBytes(QByteArray(1108, '\x01')).has_value());
}

TEST(PanelSettings, TextFieldWithoutTerminatorIsCutInsideItsField) {
    QByteArray bytes = PanelSettings::defaults().toBytes();
    // Fills all 260 units and leaves no room for a terminator. Just the low bytes are written; the
    // high bytes stay zero from the empty default texts, so a unit reads as 0x0041 or 0x0042.
    for (int i = 0; i < 260; ++i) {
        bytes[16 + 2 * i] = 'A';
        bytes[580 + 2 * i] = 'B';
    }
    const auto loaded = PanelSettings::fromBytes(bytes);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(PanelSettings::text(loaded->wComPort), QString(259, u'A'));
    EXPECT_EQ(loaded->wComPort[259], u'\0');
    EXPECT_EQ(PanelSettings::text(loaded->wPassword), QString(259, u'B'));
    EXPECT_EQ(loaded->nSpeed, 0); // the field after the text is read as itself
    EXPECT_EQ(loaded->bAutoConnect, 0);
}

TEST(PanelSettings, SetTextCutsAt259UnitsAndClearsTheRest) {
    PanelSettings s = PanelSettings::defaults();
    PanelSettings::setText(s.wComPort, QString(300, u'x'));
    EXPECT_EQ(PanelSettings::text(s.wComPort).size(), 259);
    PanelSettings::setText(s.wComPort, QStringLiteral("ttyS1"));
    EXPECT_EQ(PanelSettings::text(s.wComPort), QStringLiteral("ttyS1"));
    // Unit 5 is the terminator right after ttyS1, and unit 200 held an x from the first call.
    EXPECT_EQ(s.wComPort[5], u'\0');
    EXPECT_EQ(s.wComPort[200], u'\0'); // no leftovers of the longer text
}

} // namespace
