// The unit of a row, the comparison of two value sets and the printable settings sheet, over the real
// device libraries' tables; the sheet is parsed back as XML.
#include "DeviceLibraryReader.h"
#include "QStringPrinter.h"
#include "resources/ConfiguratorStrings.h"
#include "settings/DeviceLibraryFolder.h"
#include "table/ParameterUnit.h"
#include "table/SettingsComparison.h"
#include "table/SettingsSheet.h"
#include "table/ValueText.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The newest table of the lift relay's library.
std::vector<ParameterRow> liftRows() {
    // The rows are returned as a copy and outlive the reader. If the library does not bind, the
    // failure is reported here and the table is empty, which the tests check before they use it.
    DeviceLibraryReader reader;
    EXPECT_EQ(reader.bind((deviceLibraryFolder() + "/VKP417L.so").toStdString()), DeviceLibraryReader::Outcome::bound);
    return reader.isBound() ? reader.contents().versions.back().rows : std::vector<ParameterRow>{};
}

// Gives the index of the first row with this register address, or -1 if there is none. Tests look
// rows up by address so that they do not depend on a row's position in the table.
int rowOf(const std::vector<ParameterRow>& rows, int address) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [address](const ParameterRow& row) { return row.address == address; });
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

// One known value for each row, in row order; tests then change or clear single entries.
SettingsComparison::Values defaults(const std::vector<ParameterRow>& rows) {
    SettingsComparison::Values values;
    for (const ParameterRow& row : rows)
        values.emplace_back(row.defaultValue);
    return values;
}

// The lists rows and marked run in parallel, and both count the heading row as entry 0, so
// parameter i of the table is found at i + 1.
struct Sheet {
    std::vector<std::pair<QString, QString>> head; // label, value
    std::vector<QStringList> rows;                 // cells of every row of the parameter table, headings first
    std::vector<bool> marked;                      // a row shown as changed
    QString title;
    bool wellFormed = false;
};

// Reads the page as XML: the head table's pairs and the rows table's cells.
Sheet parse(const QString& html) {
    // Text is taken with readElementText, which reads up to the closing tag and raises an error if
    // it meets a nested element. Markup that slips into a cell unescaped therefore shows up as a
    // page that is not well formed.
    Sheet sheet;
    QXmlStreamReader xml(html);
    // The class of the table opened last; it decides which list a finished row goes to.
    QString table;
    QStringList cells;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"table")
                table = xml.attributes().value("class").toString();
            else if (name == u"tr") {
                // The cells are gathered between a row's start and its end. The mark has to be
                // taken at the start, because the attributes belong to the start tag and are gone
                // when the end is reached.
                cells.clear();
                if (table == u"rows")
                    sheet.marked.push_back(xml.attributes().value("class") == u"changed");
            } else if (name == u"td" || name == u"th")
                cells << xml.readElementText();
            else if (name == u"title")
                sheet.title = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == u"tr") {
            // A head row counts only as a pair of label and value; one with another number of
            // cells is dropped and would then be missed by the comparison of the head.
            if (table == u"head" && cells.size() == 2)
                sheet.head.emplace_back(cells[0], cells[1]);
            else if (table == u"rows")
                sheet.rows.push_back(cells);
        }
    }
    // An error also ends the loop above, so a broken page returns what was read before it. Tests
    // must look at wellFormed before they trust the lists.
    sheet.wellFormed = !xml.hasError();
    return sheet;
}

TEST(ParameterUnit, TheUnitThatEndsTheDescriptionsFirstSentence) {
    // The cases fix the limits of the rule. A unit follows a comma at the end of the first
    // sentence, so text after that sentence does not matter. The percent sign counts although
    // words follow it. A list of codes, a clause after a comma, and a description without a
    // closing full stop give no unit.
    const struct {
        const char16_t* info;
        QString unit;
    } cases[] = {
        {u"Пауза перед первым пуском после включения реле, с.", QStringLiteral("с")},
        {u"Номинальный ток двигателя, А. Значение 0 запрещает пуск.", QStringLiteral("А")},
        {u"Сопротивление изоляции обмоток, ниже которого пуск запрещён, МОм.", QStringLiteral("МОм")},
        {u"Ток обратной последовательности, % от номинального тока.", QStringLiteral("%")},
        {u"0 - 9600 бит/с, 1 - 19200 бит/с.", QString()},
        {u"Ожидаемый пусковой ток двигателя в долях номинального тока.", QString()},
        {u"Чем больше класс, тем дольше двигатель выдерживает перегрузку.", QString()},
        {u"Без точки, с", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.info).toStdString());
        ParameterRow row;
        row.info = std::u16string(c.info);
        EXPECT_EQ(parameterUnit(row), c.unit);
    }
    EXPECT_EQ(parameterUnit(ParameterRow{}), QString()) << "a row without a description";

    const std::vector<ParameterRow> rows = liftRows();
    // The same rule over descriptions from the real library, with two rows that must come out
    // without a unit.
    const std::pair<int, QString> real[] = {{150, "А"}, {153, "с"}, {178, "МОм"}, {161, "%"}, {187, ""}, {157, ""}};
    for (const auto& [address, unit] : real) {
        SCOPED_TRACE(address);
        // Checked before indexing, since a missing address gives -1, which is no valid index.
        ASSERT_GE(rowOf(rows, address), 0);
        EXPECT_EQ(parameterUnit(rows[static_cast<std::size_t>(rowOf(rows, address))]), unit);
    }
}

TEST(SettingsComparison, NamesEveryDifferingRowWithBothValuesAsTheTableShowsThem) {
    const std::vector<ParameterRow> rows = liftRows();
    ASSERT_FALSE(rows.empty());
    const SettingsComparison::Values file = defaults(rows);
    SettingsComparison::Values device = file;
    const int current = rowOf(rows, 150);  // whole amperes
    const int multiple = rowOf(rows, 152); // tenths
    const int unread = rowOf(rows, 198);
    // One difference of each kind: a whole number, a number with a divisor and a value that was
    // not read. The stored 47 is shown as "4.7", and the default shown as "5.0" is stored as 50.
    device[static_cast<std::size_t>(current)] = 7;
    device[static_cast<std::size_t>(multiple)] = 47;
    // A value that is not known differs from a known 0; it is shown as empty text and not as a
    // number.
    device[static_cast<std::size_t>(unread)] = std::nullopt;

    // The order of the arguments decides the columns: the device's values come out as first, the
    // file's as second. The differences are expected in the order of the rows.
    const auto found = SettingsComparison::differences(rows, device, file);
    ASSERT_EQ(found.size(), 3u);
    const struct {
        int row;
        QString unit, first, second;
    } expected[] = {{current, "А", "7", "6"}, {multiple, "", "4.7", "5.0"}, {unread, "", "", "0"}};
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& row = rows[static_cast<std::size_t>(expected[i].row)];
        EXPECT_EQ(found[i].row, expected[i].row);
        EXPECT_EQ(found[i].address, row.address);
        EXPECT_EQ(found[i].name, QString::fromStdU16String(row.name));
        EXPECT_EQ(found[i].unit, expected[i].unit);
        EXPECT_EQ(found[i].first, expected[i].first);
        EXPECT_EQ(found[i].second, expected[i].second);
    }
    EXPECT_TRUE(SettingsComparison::differences(rows, file, file).empty());
    // One value fewer than there are rows. The missing one is treated as not known, so the last
    // row is reported even though all the others agree.
    const SettingsComparison::Values shorter(file.begin(), file.end() - 1);
    const auto cut = SettingsComparison::differences(rows, file, shorter);
    ASSERT_EQ(cut.size(), 1u) << "a set shorter than the table has no value for its last row";
    EXPECT_EQ(cut[0].row, static_cast<int>(rows.size()) - 1);
    EXPECT_TRUE(cut[0].second.isEmpty());
}

TEST(SettingsComparison, OfTakesTheValuesOfAValueArray) {
    // Only the second number of each entry, its value, is carried over. The first numbers differ,
    // so a mix-up of the two would show.
    const ValueArray array{{1, 5}, {0, -3}};
    const SettingsComparison::Values values = SettingsComparison::of(array);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(values[1], -3);
}

TEST(SettingsSheet, EveryRowWithNameValueUnitLimitsDefaultAndTheMark) {
    const std::vector<ParameterRow> rows = liftRows();
    ASSERT_FALSE(rows.empty());
    SettingsComparison::Values values = defaults(rows);
    const int changed = rowOf(rows, 189);
    const int unread = rowOf(rows, 196);
    // The divisor of this row is 10, so the stored 12 must appear as "1.2", which the last check
    // of the test spells out.
    values[static_cast<std::size_t>(changed)] = 12;
    // A row that was not read shows the text for no value. It must not be marked as changed,
    // although it has no value equal to its default.
    values[static_cast<std::size_t>(unread)] = std::nullopt;
    // The address is given, so the source is labelled as a port and an address line follows it.
    const SettingsSheet::Head head{QString::fromStdU16String(u"ВКП-417-01 (лифт)"), 30, "rtu+tcp://127.0.0.1:5020", 7,
                                   QDateTime(QDate(2026, 12, 20), QTime(3, 4, 5))};

    const Sheet sheet = parse(SettingsSheet::html(head, rows, values));
    ASSERT_TRUE(sheet.wellFormed);
    const std::vector<std::pair<QString, QString>> expectedHead = {
        {ConfiguratorText::sheetModel, head.model}, {ConfiguratorText::sheetFirmware, "30"},
        {ConfiguratorText::sheetPort, head.source}, {ConfiguratorText::sheetAddress, "7"},
        {ConfiguratorText::sheetDate, "20.12.2026 03:04:05"}};
    EXPECT_EQ(sheet.head, expectedHead);
    ASSERT_EQ(sheet.rows.size(), rows.size() + 1) << "the headings and every row";
    EXPECT_EQ(sheet.rows[0], QStringList(std::begin(ConfiguratorText::sheetHeadings),
                                         std::end(ConfiguratorText::sheetHeadings)));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].address);
        const ParameterRow& row = rows[i];
        const bool isChanged = static_cast<int>(i) == changed;
        // The expected text is built with the same divisor for the value, both limits and the
        // default.
        const QString value = values[i] ? valueText(*values[i], row.divisor) : ConfiguratorText::sheetNoValue;
        const QStringList expected = {QString::number(i + 1),         QString::number(row.address),
                                      QString::fromStdU16String(row.name), value,
                                      parameterUnit(row),             valueText(row.min, row.divisor),
                                      valueText(row.max, row.divisor), valueText(row.defaultValue, row.divisor),
                                      isChanged ? SettingsSheet::kChangedMark : QString()};
        EXPECT_EQ(sheet.rows[i + 1], expected);
        EXPECT_EQ(sheet.marked[i + 1], isChanged);
    }
    EXPECT_EQ(sheet.rows[static_cast<std::size_t>(changed) + 1][3], "1.2");
}

TEST(SettingsSheet, TextsFromLibrariesAndFileNamesAreEscaped) {
    ParameterRow row;
    // The name holds a tag, quotes and text that already looks like an entity. All of it must come
    // back letter for letter, so the ampersand of "&amp;" has to be escaped as well.
    row.name = u"Ток <b>&amp; \"фаз\"";
    row.divisor = 10;
    row.max = 100;
    // Without an address the source is labelled as a file, and the address line is left out.
    const SettingsSheet::Head head{"<script>", 24, "/tmp/a&b <c>.tcf", std::nullopt, QDateTime(QDate(2027, 1, 2), QTime(0, 0))};
    // With the divisor 10 this value lies between -1 and 0. Its whole part is 0, which has no sign
    // of its own, so the minus of "-0.5" must be kept separately.
    const QString html = SettingsSheet::html(head, {row}, {std::optional<std::int32_t>(-5)});
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_FALSE(html.contains("<b>"));
    const Sheet sheet = parse(html);
    ASSERT_TRUE(sheet.wellFormed);
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.rows[1][2], QString::fromStdU16String(row.name));
    EXPECT_EQ(sheet.rows[1][3], "-0.5");
    EXPECT_EQ(sheet.title, ConfiguratorText::sheetTitle + " - <script>");
    const std::vector<std::pair<QString, QString>> expectedHead = {
        {ConfiguratorText::sheetModel, "<script>"}, {ConfiguratorText::sheetFirmware, "24"},
        {ConfiguratorText::sheetFile, head.source}, {ConfiguratorText::sheetDate, "02.01.2027 00:00:00"}};
    EXPECT_EQ(sheet.head, expectedHead) << "a file's sheet names the file and no address";
}

} // namespace
