// Names by their bytes: every name comes back to its bytes, and what a terminal would take for a control never
// reaches it raw.
#include "archive/FileNameBytes.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameBytes, EveryNameComesBackToItsBytesAndIsShownEscaped) {
    const std::pair<QByteArray, QString> cases[] = {
        {"05032024.db", QStringLiteral("05032024.db")},
        {"тест.db", QStringLiteral("тест.db")},
        {"\xF0\x9F\x98\x80.db", QStringLiteral("😀.db")},
        {"a\nb.db", QStringLiteral("a\\x0Ab.db")},
        {"\x1B[2J.db", QStringLiteral("\\x1B[2J.db")},
        {"tab\t\r.db", QStringLiteral("tab\\x09\\x0D.db")},
        {"\x7F.db", QStringLiteral("\\x7F.db")},
        {"back\\x0A.db", QStringLiteral("back\\\\x0A.db")},
        {"\xFF\xFE.db", QStringLiteral("\\xFF\\xFE.db")},
        {"\xC3.db", QStringLiteral("\\xC3.db")},                 // cut short
        {"\xC0\xAF.db", QStringLiteral("\\xC0\\xAF.db")},        // an overlong '/'
        {"\xED\xA0\x80.db", QStringLiteral("\\xED\\xA0\\x80.db")}, // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80.db", QStringLiteral("\\xF4\\x90\\x80\\x80.db")}, // beyond U+10FFFF
        {"\xC2\x85.db", QStringLiteral("\\u0085.db")},           // next line, a C1 control
        {"\xE2\x80\xA8.db", QStringLiteral("\\u2028.db")},       // line separator
        {"\xE2\x80\xAE" "bd.exe", QStringLiteral("\\u202Ebd.exe")}, // right-to-left override
        {"\xE2\x81\xA6x.db", QStringLiteral("\\u2066x.db")},     // left-to-right isolate
        {"caf\xC3\xA9\xFF.db", QStringLiteral("café\\xFF.db")},
    };
    for (const auto& [bytes, shown] : cases) {
        SCOPED_TRACE(shown.toStdString());
        const QString name = FileNameBytes::decode(bytes);
        EXPECT_EQ(FileNameBytes::encode(name), bytes);
        EXPECT_EQ(FileNameBytes::shown(name), shown);
    }
    EXPECT_EQ(FileNameBytes::decode("тест"), QStringLiteral("тест")) << "valid UTF-8 is plain text";
}

} // namespace
