// Code page 1251 against iconv: every byte of the upper half, ASCII, and what the code page lacks.
#include "Cp1251.h"
#include "Iconv.h"

#include <gtest/gtest.h>

namespace {

// A round trip: iconv turns each byte into its character, and encode() has to give the same byte
// back.
TEST(Cp1251, EveryCharacterOfTheUpperHalfGivesItsByte) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const QByteArray utf8 = iconvConvert(QByteArray(1, static_cast<char>(byte)), "UTF-8", "CP1251");
        if (utf8.isEmpty()) // 0x98 has no character
            continue;
        EXPECT_EQ(Cp1251::encode(QString::fromUtf8(utf8)), QByteArray(1, static_cast<char>(byte)));
    }
}

// Whole strings, so that letters of both cases, digits, line ends and typographic signs are also
// checked next to each other.
TEST(Cp1251, TextsMatchIconv) {
    const QString texts[] = {
        QStringLiteral("Журнал аварий ВКП-417-01 (лифт) \r\n <td bgcolor=\"#0040D5\">"),
        QStringLiteral("Ёлка, ёж, № 5 — «кавычки» … 12.3 А, 5 *С"),
        QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Cp1251::encode(text), iconvToCp1251(text));
    }
}

TEST(Cp1251, CharactersTheCodePageLacksBecomeQuestionMarks) {
    EXPECT_EQ(Cp1251::encode(QStringLiteral("a\u00E9b\u4E2Dc")), QByteArray("a?b?c"));
    // U+1F600 takes two UTF-16 units in a QString but is one character, so it has to give one
    // question mark, not two.
    EXPECT_EQ(Cp1251::encode(QString::fromUcs4(U"x\U0001F600y")), QByteArray("x?y"));
}

} // namespace
