// Configuration files: the value block, the four keys in code page 1251 with CR LF, saving over a file,
// and every way a file is refused.
#include "files/ConfigurationFile.h"
#include "files/IniDocument.h"
#include "files/ValueBlock.h"

#include "Iconv.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests the configuration file code from the inside out: the hexadecimal value block, the
// line-preserving INI document, then whole files saved to and read back from a temporary folder.
// Expected bytes are spelled out, so the stored format itself is pinned and not just the round
// trip. The fixture gives each file test its own folder and the same three rows, and the fixed
// name and date make the saved bytes predictable. Damaged input has to come back as a false result
// or an empty identity, and a refused save must not alter the size of the file it was aimed at.
const QString kName = QStringLiteral("ВКП-417-01 (лифт)");
const QDate kFifthOfMarch2027(2027, 3, 5);

QByteArray contents(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Writes the bytes exactly as given, replacing earlier contents. The ASSERT only leaves this
// helper: the calling test is marked failed but runs on.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(ValueBlock, BytesLeastSignificantFirstThenTheChecksum) {
    // A row is its mark, then its value, each as four bytes with the low byte first: mark 0 gives
    // 00000000 and 250 gives FA000000. The last two digits are the byte sum modulo 256, here FA.
    EXPECT_EQ(ValueBlock::encode({{0, 250}}), QByteArray("00000000FA000000FA"));
    // The sum wraps: 01 + FE + FF + FF + FF is 3FC, and 04 + 03 + 02 + 01 adds 0A to make 406, of
    // which 06 is kept. No rows leave just the sum 00.
    EXPECT_EQ(ValueBlock::encode({{1, -2}, {0, 0x01020304}}), QByteArray("01000000FEFFFFFF000000000403020106"));
    EXPECT_EQ(ValueBlock::encode({}), QByteArray("00"));
    const ValueArray values{{1, -2}, {0, 0x01020304}, {0, -32768}};
    const auto decoded = ValueBlock::decode(ValueBlock::encode(values), 3);
    ASSERT_TRUE(decoded);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ((*decoded)[i].nMark, values[i].nMark);
        EXPECT_EQ((*decoded)[i].nValue, values[i].nValue);
    }
    EXPECT_TRUE(ValueBlock::decode(ValueBlock::encode(values).toLower(), 3)) << "either letter case";
}

TEST(ValueBlock, DamagedTextsFailAsAWhole) {
    const QByteArray good = ValueBlock::encode({{0, 250}, {1, 7}});
    QByteArray oneDigit = good;
    // Digit 9 is the low half of the first row's low value byte, so FA turns into FB. The text
    // keeps its length and its digits stay valid; only the checksum, 02 against a sum of 103,
    // tells that it is damaged.
    oneDigit[9] = 'B';
    QByteArray notHex = good;
    notHex[3] = 'G';
    // Two rows take 34 digits: 32 for the rows and 2 for the sum. The last case puts a blank in
    // front and drops the final digit, so the length is still 34 and the blank itself has to be
    // refused.
    const QByteArray cases[] = {oneDigit, notHex, good.left(good.size() - 1), good + "0", good + "00",
                                good.left(good.size() - 2), QByteArray(), " " + good.left(good.size() - 1)};
    for (const QByteArray& text : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(ValueBlock::decode(text, 2));
    }
    EXPECT_FALSE(ValueBlock::decode(good, 3)) << "a block of another row count";
    EXPECT_FALSE(ValueBlock::decode(good, 1));
}

TEST(IniDocument, ReplacesValuesWhereTheyStandAndKeepsEveryOtherLine) {
    const QByteArray original = "; comment\n[Info]\r\nNAME = old \r\nowner=Иван\r\n\r\n[extra]\nkey=1";
    IniDocument document(original);
    // Section and key are found in either letter case, and the blanks around the value are
    // dropped.
    EXPECT_EQ(document.value("info", "name"), QByteArray("old"));
    EXPECT_EQ(document.value("extra", "key"), QByteArray("1"));
    EXPECT_FALSE(document.value("info", "date"));
    EXPECT_FALSE(document.value("data", "param"));
    document.setValue("info", "name", "new");
    document.setValue("info", "date", "05.03.2027");
    document.setValue("data", "param", "00");
    // The replaced line takes the key as the caller spelled it but stays in its place. The new
    // date goes after the last filled line of its section, before the blank line. The unfinished
    // last line gets its CR LF before the new section is added, otherwise "[data]" would run on
    // from "key=1".
    EXPECT_EQ(document.bytes(), QByteArray("; comment\n[Info]\r\nname=new\r\nowner=Иван\r\ndate=05.03.2027\r\n\r\n"
                                           "[extra]\nkey=1\r\n[data]\r\nparam=00\r\n"));
}

class ConfigurationFileTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    const ValueArray values{{0, 250}, {1, -5}, {0, 30}};
};

TEST_F(ConfigurationFileTest, ANewFileByteForByte) {
    const QString file = path("new.tcf");
    ASSERT_TRUE(ConfigurationFile::save(file, kName, 30, kFifthOfMarch2027, values));
    const QByteArray expected = "[info]\r\nname=" + iconvToCp1251(kName) +
                                "\r\nversion=30\r\ndate=05.03.2027\r\n[data]\r\nparam=" +
                                ValueBlock::encode(values) + "\r\n";
    EXPECT_EQ(contents(file), expected);

    // Saved again over itself: the same bytes.
    ASSERT_TRUE(ConfigurationFile::save(file, kName, 30, kFifthOfMarch2027, values));
    EXPECT_EQ(contents(file), expected);

    const ConfigurationFile::Identity identity = ConfigurationFile::readIdentity(file);
    EXPECT_EQ(identity.name, kName);
    EXPECT_EQ(identity.version, 30);
    const auto read = ConfigurationFile::readValues(file, values.size());
    ASSERT_TRUE(read);
    // Comparing the encoded texts checks the marks and values of all the rows at once.
    EXPECT_EQ(ValueBlock::encode(*read), ValueBlock::encode(values));
}

TEST_F(ConfigurationFileTest, ProposedNameAndDate) {
    // The date in the name is day, month and year with two digits each: 14 December 2026 gives
    // 141226.
    EXPECT_EQ(ConfigurationFile::proposedName(QStringLiteral("VKP417"), QDate(2026, 12, 14)),
              QStringLiteral("VKP417_(141226)"));
    EXPECT_EQ(ConfigurationFile::proposedName(QStringLiteral("VKP417L"), kFifthOfMarch2027),
              QStringLiteral("VKP417L_(050327)"));
    EXPECT_EQ(ConfigurationFile::dateText(kFifthOfMarch2027), QStringLiteral("05.03.2027"));
}

TEST_F(ConfigurationFileTest, SavingOverAFileKeepsItsOtherLines) {
    const QString file = path("kept.tcf");
    // The keys stand in another order than in a new file, date is missing, and param=FF is no
    // valid block for three rows. A save has to replace each key where it stands, add the missing
    // one at the end of its section and not depend on the old block being readable. The note keeps
    // its bytes although the name beside it is written in code page 1251, and [mine] keeps its
    // bare LF.
    write(file, "; prepared by hand\r\n[info]\r\nversion=24\r\nnote=первая\r\nname=старое\r\n[data]\r\nparam=FF\r\n"
                "[mine]\nx=1\n");
    ASSERT_TRUE(ConfigurationFile::save(file, kName, 30, kFifthOfMarch2027, values));
    EXPECT_EQ(contents(file), "; prepared by hand\r\n[info]\r\nversion=30\r\nnote=первая\r\nname=" +
                                  iconvToCp1251(kName) + "\r\ndate=05.03.2027\r\n[data]\r\nparam=" +
                                  ValueBlock::encode(values) + "\r\n[mine]\nx=1\n");
}

TEST_F(ConfigurationFileTest, SavingFailsCleanly) {
    EXPECT_FALSE(ConfigurationFile::save(path("no/such/folder/x.tcf"), kName, 30, kFifthOfMarch2027, values));
    const QString huge = path("huge.tcf");
    // One byte over the limit. The save needs the old lines to keep them, so a file too large to
    // take in is refused rather than overwritten.
    write(huge, QByteArray(ConfigurationFile::kMaxBytes + 1, 'x'));
    EXPECT_FALSE(ConfigurationFile::save(huge, kName, 30, kFifthOfMarch2027, values));
    EXPECT_EQ(QFile(huge).size(), ConfigurationFile::kMaxBytes + 1) << "a refused save leaves the file";
}

TEST_F(ConfigurationFileTest, IdentityOfDamagedAndForeignFiles) {
    // The version is read as leading blanks, an optional sign and digits up to the first other
    // character, so "  +25abc" gives 25 and "v30" gives 0. A number too large stops at 2147483647,
    // and a name is cut to 255 characters. Whatever is missing reads as an empty name or version
    // 0.
    const struct {
        const char* name;
        QByteArray bytes;
        QString expectedName;
        int expectedVersion;
    } cases[] = {
        {"no-info", "[data]\r\nparam=00\r\n", QString(), 0},
        {"other-version", "[info]\r\nname=" + iconvToCp1251(kName) + "\r\nversion=26\r\n", kName, 26},
        {"blanks-and-sign", "[info]\r\nversion=  +25abc\r\n", QString(), 25},
        {"negative", "[info]\r\nversion=-7\r\n", QString(), -7},
        {"no-digits", "[info]\r\nversion=v30\r\n", QString(), 0},
        {"overflow", "[info]\r\nversion=99999999999999999999\r\n", QString(), 2147483647},
        {"binary", QByteArray("\0\xff[\x01\n=\n[info\n", 13), QString(), 0},
        {"long-name", "[info]\r\nname=" + QByteArray(300, 'A') + "\r\n", QString(255, u'A'), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        write(file, c.bytes);
        const ConfigurationFile::Identity identity = ConfigurationFile::readIdentity(file);
        EXPECT_EQ(identity.name, c.expectedName);
        EXPECT_EQ(identity.version, c.expectedVersion);
        // The first case does hold a param, and its "00" is a valid block, but of no rows; asking
        // for one row has to fail.
        EXPECT_FALSE(ConfigurationFile::readValues(file, 1));
    }
    EXPECT_EQ(ConfigurationFile::readIdentity(path("missing.tcf")).name, QString());
}

} // namespace
