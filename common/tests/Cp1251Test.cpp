// Code page 1251 against iconv: every byte of the upper half both ways, ASCII, UTF-16 and UTF-8 input, and
// what the code page lacks.
#include "Cp1251.h"
#include "Iconv.h"

#include <gtest/gtest.h>

namespace {

std::string fromQString(const QString& text) { return Cp1251::fromUtf16(text.toStdU16String()); }
QByteArray bytesOf(const std::string& text) { return QByteArray::fromStdString(text); }

TEST(Cp1251, EveryCharacterOfTheUpperHalfGivesItsByteAndBack) {
    // The counter is an int because an unsigned char could never exceed 0xFF, and the loop would
    // not end.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const QByteArray single(1, static_cast<char>(byte));
        const QByteArray utf8 = iconvConvert(single, "UTF-8", "CP1251");
        // An empty result from iconv marks a byte without a character. There is no text to convert
        // back then, so only the replacement character is checked and the round trip is skipped.
        if (utf8.isEmpty()) { // 0x98 has no character
            EXPECT_EQ(Cp1251::toUnicode(static_cast<unsigned char>(byte)), U'\uFFFD');
            continue;
        }
        EXPECT_EQ(bytesOf(fromQString(QString::fromUtf8(utf8))), single);
        EXPECT_EQ(bytesOf(Cp1251::fromUtf8(utf8.toStdString())), single);
        EXPECT_EQ(QString::fromStdU16String(Cp1251::toUtf16(single.toStdString())), QString::fromUtf8(utf8));
    }
}

TEST(Cp1251, TextsMatchIconv) {
    const QString texts[] = {
        QStringLiteral("Журнал аварий ВКП-417-01 (лифт) \r\n <td bgcolor=\"#0040D5\">"),
        QStringLiteral("Ёлка, ёж, № 5 — «кавычки» … 12.3 А, 5 *С"),
        QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray expected = iconvToCp1251(text);
        EXPECT_EQ(bytesOf(fromQString(text)), expected);
        EXPECT_EQ(bytesOf(Cp1251::fromUtf8(text.toStdString())), expected);
        // The way back works only because every character of these texts is in the code page; one
        // that is not would return as a question mark.
        EXPECT_EQ(QString::fromStdU16String(Cp1251::toUtf16(expected.toStdString())), text);
    }
}

TEST(Cp1251, CharactersTheCodePageLacksBecomeQuestionMarks) {
    EXPECT_EQ(bytesOf(fromQString(QStringLiteral("a\u00E9b\u4E2Dc"))), QByteArray("a?b?c"));
    // U+1F600 takes two UTF-16 units here and four bytes in the next check, yet gives a single
    // mark: the count follows characters, not units.
    EXPECT_EQ(bytesOf(fromQString(QString::fromUcs4(U"x\U0001F600y"))), QByteArray("x?y"));
    EXPECT_EQ(bytesOf(Cp1251::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y"));
    // The literal is split because "b" is a hex digit and would be read as part of the \xD800
    // escape. Neither surrogate swallows its neighbour, so "b" survives.
    EXPECT_EQ(Cp1251::fromUtf16(u"a\xD800" u"b\xDC00"), "a?b?") << "lone surrogates";
    // 0xD0 opens a two-byte sequence that "b" does not continue: one mark, and "b" is kept. The
    // stray 0x80 and 0xFF then give one mark each.
    EXPECT_EQ(Cp1251::fromUtf8("a\xD0" "b\x80\xFF"), "a?b??") << "broken UTF-8 sequences";
    EXPECT_EQ(Cp1251::fromUtf8("\xE2\x84"), "??") << "a sequence cut off at the end";
}

} // namespace
