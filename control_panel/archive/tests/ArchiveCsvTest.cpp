/*
 * Pins the exact text that archive records become in CSV, from the single value up to the whole
 * row. The value tests feed raw integers by measurement index, because the index decides the
 * divisor, the special markers and the empty cells. The field, header and row tests then check
 * quoting, separators and line ends around those values. Two dialects are covered: the default one
 * with commas and a decimal point, and the spreadsheet one with semicolons and a decimal comma,
 * where the caller passes the decimal sign to value() separately from the dialect given to field()
 * and line().
 */
#include "archive/ArchiveCsv.h"
#include "ArchiveFiles.h"
#include "resources/PanelStrings.h"

#include <gtest/gtest.h>

namespace {

TEST(ArchiveCsv, ValuesAreDividedByTheirDivisorWithADecimalPoint) {
    struct Case {
        int index;
        std::int32_t raw;
        const char* shown;
    };
    // Raw -5 with divisor 10 must keep its sign although the whole part is 0, and 7 with divisor
    // 100 needs a padding zero: 0.07. For index 28, 300 is an ordinary number, and so is 200 for
    // index 29: each is a marker only at the other index.
    const Case cases[] = {
        {0, 123, "12.3"},  {0, 0, "0.0"},       {0, -5, "-0.5"},       {0, -15, "-1.5"},
        {23, 500, "50.0"}, {14, 231, "231"},    {31, 1234, "12.34"},   {43, 87, "0.87"},
        {43, 7, "0.07"},   {45, -100, "-1.00"}, {27, 65535, "6553.5"}, {28, 25, "25"},
        {29, -12, "-12"},  {28, 0, "0"},        {28, 300, "300"},      {29, 200, "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.raw));
        EXPECT_EQ(ArchiveCsv::value(c.index, c.raw), c.shown);
    }
}

TEST(ArchiveCsv, SensorMarkersAreWrittenAsTheirTexts) {
    EXPECT_EQ(ArchiveCsv::value(28, -80), PanelText::sensorShorted);
    EXPECT_EQ(ArchiveCsv::value(29, -80), PanelText::sensorShorted);
    EXPECT_EQ(ArchiveCsv::value(28, 200), PanelText::sensorBroken);
    EXPECT_EQ(ArchiveCsv::value(29, 300), PanelText::sensorBroken);
    // Index 27 has no markers, so the same -80 is simply divided by 10.
    EXPECT_EQ(ArchiveCsv::value(27, -80), "-8.0");
}

// The three timers are empty cells exactly where the panel shows "Нет" (the relay sends 65535 then).
TEST(ArchiveCsv, TimerThatStandsForNoTimerIsAnEmptyCell) {
    struct Case {
        int index;
        std::int32_t raw;
        const char* shown;
    };
    // Each timer has its own last valid value: 600 for index 24, 899 for 25 and 900 for 26; one
    // more gives an empty cell. Zero is still a number, and indexes 12 and 27 show that large
    // values elsewhere are kept.
    const Case cases[] = {
        {24, 600, "600"}, {24, 601, ""}, {24, 65535, ""}, {25, 899, "899"}, {25, 900, ""},
        {25, 65535, ""},  {26, 900, "900"}, {26, 901, ""}, {26, 65535, ""}, {24, 0, "0"},
        {12, 65535, "65535"}, {27, 901, "90.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.raw));
        EXPECT_EQ(ArchiveCsv::value(c.index, c.raw), c.shown);
    }
}

TEST(ArchiveCsv, FieldsAreQuotedAsRfc4180Asks) {
    // A comma, a quote or a line break causes quoting, and inner quotes are doubled. A space alone
    // does not, which lets the alarm list "1 18" stay bare.
    const std::pair<QString, QString> cases[] = {
        {"abc", "abc"}, {"a, b", "\"a, b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"a\nb", "\"a\nb\""},
        {"", ""},       {"1 18", "1 18"}};
    for (const auto& [text, field] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ArchiveCsv::field(text), field);
    }
}

TEST(ArchiveCsv, HeaderNamesEveryMeasurementWithItsUnit) {
    const QString header = ArchiveCsv::headerRow();
    EXPECT_TRUE(header.endsWith("\r\n"));
    EXPECT_TRUE(header.startsWith("date,time,link,alarms,\"Действующее значение фазного тока Ф1, А\","));
    EXPECT_TRUE(header.contains(",\"Температура датчика 1, *С\","));
    EXPECT_TRUE(header.endsWith(",Фаза 2 Косинус Фи,Фаза 3 Косинус Фи\r\n"));
}

TEST(ArchiveCsv, RowHoldsDateTimeLinkAlarmsAndTheFortySixValues) {
    _tagSTRUCT_DATA record{};
    record.nLink = 1;
    record.nHour = 8;
    record.nMinute = 5;
    record.nSecond = 9;
    // Bits 0, 17 and 31 are set; alarms are numbered from 1, so the cell reads "1 18 32".
    record.nAlarmMask = 0x80020001;
    record.nValue[0] = 123;
    record.nValue[45] = 95;
    const QString row = ArchiveCsv::row({5, 3, 2024}, record);
    EXPECT_TRUE(row.startsWith("2024-03-05,08:05:09,1,1 18 32,12.3,0.0,")) << row.toStdString();
    EXPECT_TRUE(row.endsWith(",0.95\r\n"));
    // Four leading cells and 46 values make 50 cells, hence 49 commas; a decimal comma slipping
    // into a value would raise the count.
    EXPECT_EQ(row.count(','), 4 + 46 - 1);
}

// The spreadsheet's cells: quoted where they hold its separator, a quote or a line break; a comma alone is no
// reason, and numbers take the decimal comma.
TEST(ArchiveCsv, SpreadsheetCellsQuoteTheSemicolonAndTakeADecimalComma) {
    const std::pair<QString, QString> fields[] = {
        {"a;b", "\"a;b\""},       {"a, b", "a, b"}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\r\nb", "\"a\r\nb\""}, {"12,3", "12,3"}, {"", ""}};
    for (const auto& [text, field] : fields) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(ArchiveCsv::field(text, ArchiveCsv::kSpreadsheet), field);
    }
    EXPECT_EQ(ArchiveCsv::line({"a;b", "1,5", "c"}, ArchiveCsv::kSpreadsheet), "\"a;b\";1,5;c\r\n");
    // The marker text of index 28 takes no part in the decimal sign, while the scaled values
    // change theirs.
    const std::tuple<int, std::int32_t, const char*> values[] = {
        {0, 123, "12,3"}, {0, -5, "-0,5"}, {45, -100, "-1,00"}, {14, 231, "231"}, {28, -80, "К.З."}};
    for (const auto& [index, raw, shown] : values) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(ArchiveCsv::value(index, raw, u','), QString::fromUtf8(shown));
    }
}

} // namespace
