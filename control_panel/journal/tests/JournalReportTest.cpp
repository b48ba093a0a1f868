// The report against a file built here from the documented lines of the template and the row markup,
// converted to code page 1251 by iconv.
#include "Iconv.h"
#include "journal/JournalDecoding.h"
#include "journal/JournalReport.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

const char* const kWebsite = "http://www.tarvesk.ru";

// The template's 34 lines; {n} marks placeholder n, WEBSITE the maker's address.
const char* const kTemplateLines[] = {
    "<html>",
    "<head>",
    "    <title>{1}</title>",
    "</head>",
    ("<body bgcolor=\"#000080\" text=\"#FFFFFF\" link=\"#C1E0FF\" vlink=\"#C1E0FF\" alink=\"#F0FBFF\" "
     "style=\"font-family: Arial\">"), // one line of the template
    "<p><u><strong><big><big>{1}</big></big></strong></u><br>Сгенерирован {2} в {3}</p>",
    "<p>",
    "    Название устройства: {4} <br>",
    "    Версия прошивки: {5} <br>",
    "    Сетевой адрес: {6} <br>",
    "    Общее время работы (часы): {7} <br>",
    "</p>",
    "",
    "<table border=\"0\" width=\"100%\">",
    " <tr>",
    "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF>#</font></strong></td>",
    "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF></font></strong></td>",
    "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF>Наименование аварии</font></strong></td>",
    "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF></font></strong></td>",
    "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF>Время аварии</font></strong></td>",
    "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF></font></strong></td>",
    "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF>Значение</font></strong></td>",
    "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF></font></strong></td>",
    "  <td bgcolor=\"#0040D5\" align=\"left\"><strong><font color=#FFFFFF>Код</font></strong></td> ",
    " </tr>",
    "{8}",
    "</table>",
    "<p>Время аварии - измеряется от момента включения ВКП и до момента возникновения аварии.</p>",
    "<p>Аварии отсортированы с низу вверх по методу стека (т.е. последняя авария находится сверху).</p>",
    "<p>Этот отчет сгенерирован <a href=\"WEBSITE\"><strong>Tarvesk</strong></a>&nbsp;&nbsp;",
    "<a href=\"WEBSITE\"><strong>CPL_VKP-417</strong></a></p>",
    "",
    "</body>",
    "</html>",
};

// The line break stands before the tag, so cells can be joined without a separator and the row
// adds its own break at the end.
QString cell(const QString& content) {
    return "\r\n<td valign=\"middle\" align=\"left\" bgcolor=\"#8080FF\">&nbsp;<font color=#FFFFFF>" + content +
           "</font>&nbsp;</td>";
}

// What one table row should show, with its texts already formatted. The number counts the rows of
// the table; it is neither the slot nor the ring position.
struct Row {
    int number;
    const char* name;
    const char* time;
    const char* value;
    int code;
};

// Five values with an empty cell between each two make nine cells, the same number as the headings
// in the template.
QString rowMarkup(const Row& row) {
    const QString spacer = cell({});
    return "\r\n<tr>" + cell(QString::number(row.number)) + spacer + cell(QString::fromUtf8(row.name)) + spacer +
           cell(QString::fromUtf8(row.time)) + spacer + cell(QString::fromUtf8(row.value)) + spacer +
           cell(QString::number(row.code)) + "\r\n</tr>";
}

// The parts of the page that differ between the tests. The title and the device name are the same
// in each expected file, so expectedFile() holds them.
struct Facts {
    const char* date;
    const char* time;
    int version;
    int address;
    const char* operatingTime;
};

QByteArray expectedFile(const Facts& facts, const std::vector<Row>& rows) {
    QString rowsText;
    for (const Row& row : rows)
        rowsText += rowMarkup(row);
    QString page;
    // The last line gets a line break too. A row begins with its own break, so an empty line
    // stands before the first row, and the same empty line remains when there are no rows.
    for (const char* line : kTemplateLines)
        page += QString::fromUtf8(line) + "\r\n";
    // Placeholder 1 occurs in the title and in the heading, and replace() fills both. The rows go
    // in last: filled in earlier, a text in them that looks like a placeholder would be replaced
    // by the steps after it.
    page.replace("{1}", QString::fromUtf8("Журнал аварий ВКП"))
        .replace("{2}", facts.date)
        .replace("{3}", facts.time)
        .replace("{4}", QString::fromUtf8("ВКП-417-01 (лифт)"))
        .replace("{5}", QString::number(facts.version))
        .replace("{6}", QString::number(facts.address))
        .replace("{7}", QString::fromUtf8(facts.operatingTime))
        .replace("WEBSITE", kWebsite)
        .replace("{8}", rowsText);
    return iconvToCp1251(page);
}

// A clock that gives the listed moments one after another.
JournalReport::Clock clockOf(std::vector<QDateTime> moments) {
    // The counter is held through a shared pointer, so copies of the clock go on in the same list
    // instead of starting again at the first moment.
    auto next = std::make_shared<std::size_t>(0);
    // When the list is used up the last moment repeats, so a single moment serves both the date
    // and the time. The list must not be empty, or at() throws on the first call.
    return [moments = std::move(moments), next] { return moments.at(std::min((*next)++, moments.size() - 1)); };
}

// Day, month, hour, minute and second each have one digit, so the expected texts 07.03.2024 and
// 09:05:02 also check the leading zeros.
const QDateTime kMoment(QDate(2024, 3, 7), QTime(9, 5, 2));

// The heading and the facts above the table appear even when there is no valid entry; only the
// place of the rows stays empty.
TEST(JournalReport, WithoutEntriesTheTableHasItsHeadingOnly) {
    AlarmJournal journal;
    journal.firmwareVersion = 27;
    journal.deviceAddress = 1;
    journal.operatingMinutes = 300;
    const QByteArray page = JournalReport::render(journal, clockOf({kMoment}));
    EXPECT_EQ(page, expectedFile({"07.03.2024", "09:05:02", 27, 1, "5 ч : 00 м"}, {}));
    EXPECT_TRUE(page.endsWith("</html>\r\n"));
}

// Slots 1, 2 and 4 are filled, but code 40 in slot 2 has no alarm row and gives no table row. The
// numbering counts the rows that are left, so slot 4 becomes row 2 without a gap. Its time is 125
// - 65 = 60 minutes.
TEST(JournalReport, RowsListTheValidEntriesNumberedFromOne) {
    AlarmJournal journal;
    journal.firmwareVersion = 50;
    journal.deviceAddress = 247;
    journal.operatingMinutes = 125;
    journal.entries[1] = JournalDecoding::entry({0, 123, 0, 0}, 125);
    journal.entries[2] = JournalDecoding::entry({40, 1, 0, 0}, 125);
    journal.entries[4] = JournalDecoding::entry({1, 5, 0, 65}, 125);
    const QByteArray page = JournalReport::render(journal, clockOf({kMoment}));
    EXPECT_EQ(page, expectedFile({"07.03.2024", "09:05:02", 50, 247, "2 ч : 05 м"},
                                 {{1, "максимальный ток фазы", "2 ч : 05 м", "12.3 А", 0},
                                  {2, "Тепловая перегрузка", "1 ч : 00 м", "5 ", 1}}));
}

// The clock is asked first for the date and again for the time. When midnight falls between the
// two calls, the page shows the old date, 31.12.2023, with the new time, 00:00:00.
TEST(JournalReport, DateAndTimeAreTakenEachWhenTheirPlaceIsReached) {
    const QDateTime beforeMidnight(QDate(2023, 12, 31), QTime(23, 59, 59));
    const QDateTime afterMidnight(QDate(2024, 1, 1), QTime(0, 0, 0));
    const QByteArray page = JournalReport::render(AlarmJournal{}, clockOf({beforeMidnight, afterMidnight}));
    // A journal that was not filled in shows 0 for the version, the address and the operating
    // time.
    EXPECT_EQ(page, expectedFile({"31.12.2023", "00:00:00", 0, 0, "0 ч : 00 м"}, {}));
}

TEST(JournalReport, ValuesOfAFilledEntryAreInsertedAsTheyStand) {
    AlarmJournal journal;
    // The time and the value look like placeholders 1 and 8. Filling in the page must not treat
    // them as such, so both have to appear in the row exactly as they are here.
    journal.entries[0] = {QStringLiteral("<b>&"), QStringLiteral("{1}"), QStringLiteral("{8}"), 3};
    const QByteArray page = JournalReport::render(journal, clockOf({kMoment}));
    // Only the one row is looked for; the rest of the page is covered by the tests above.
    EXPECT_TRUE(page.contains(iconvToCp1251(rowMarkup({1, "<b>&", "{1}", "{8}", 3}))));
}

} // namespace
