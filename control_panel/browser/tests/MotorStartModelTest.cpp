/*
 * Feeds made-up motor recordings to the table model that lists motor starts and checks what a view
 * would read from it: headers, cells, the summary line and the time span to zoom to for a row. A
 * recording is a first second plus a list of phases, each lasting a number of records one second
 * apart. Setting records replaces the rows and the summary together, so a model can be reused for
 * another recording.
 */
#include "browser/MotorStartModel.h"
#include "ArchiveFiles.h"
#include "archive/ArchiveToolStrings.h"

#include <gtest/gtest.h>

namespace {

using archivefiles::motorRecording;

// Reads the cells through the display role, the same texts that a table view shows.
QStringList rowCells(const MotorStartModel& model, int row) {
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells << model.data(model.index(row, column), Qt::DisplayRole).toString();
    return cells;
}

QStringList headers(const MotorStartModel& model) {
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return texts;
}

// Made-up recordings, one record a second: each row as vkp-archive starts writes it (decimal point, "нет"
// where the relay recorded no start current or time), and the summary in one line.
TEST(MotorStartModelTest, ListsEachStartWithTheToolsCellsAndTheSummary) {
    struct Case {
        const char* name;
        int firstSecond;
        std::vector<archivefiles::MotorPhase> phases;
        std::vector<QStringList> rows;
        QString summary;
    };
    // A duration runs from the first running record to the record that ends the run. Ten running
    // records followed by a stop last 10 s; six running records cut off by the lost link last 5 s,
    // since the last linked one is the end. Recording time is last minus first record, so 40
    // records make 39 s, and one start in it gives 3600 / 39 = 92.3 an hour.
    const Case cases[] = {
        {"a start and its run to the stop",
         10 * 3600,
         {{5, 1, 0, 20}, {30, 1, 140, 21, 135, 3}, {5, 1, 0, 25}},
         {{"10:00:05", "30", "14.0", "13.5", "3", "20", "25", "останов"}},
         "Пусков: 1; Время записи, с: 39; Пусков в час: 92.3; Самый долгий пуск, с: 30; Наибольший ток, А: "
         "14.0"},
        {"two starts, the second cut short by the link",
         3600,
         {{5, 1, 0, 5}, {10, 1, 150, 10}, {4, 1, 0, 12}, {6, 1, 95, 14}, {3, 0, 0, 0}},
         {{"01:00:05", "10", "15.0", "нет", "нет", "5", "12", "останов"},
          {"01:00:19", "5", "9.5", "нет", "нет", "12", "14", "обрыв связи"}},
         "Пусков: 2; Время записи, с: 27; Пусков в час: 266.7; Самый долгий пуск, с: 10; Наибольший ток, А: "
         "15.0"},
        {"a stopped motor",
         600,
         {{5, 1, 0, 0}},
         {},
         "Пусков: 0; Время записи, с: 4; Пусков в час: 0.0; Самый долгий пуск, с: нет; Наибольший ток, А: "
         "нет"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotorStartModel model;
        model.setRecords(motorRecording(c.firstSecond, c.phases));
        EXPECT_EQ(headers(model), ArchiveToolText::startsColumns);
        // Stops on a mismatch, because the loop below uses the model's row number as an index into
        // the expected rows.
        ASSERT_EQ(model.rowCount(), int(c.rows.size()));
        for (int row = 0; row < model.rowCount(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(rowCells(model, row), c.rows[size_t(row)]);
        }
        EXPECT_EQ(model.summary(), c.summary);
    }
}

TEST(MotorStartModelTest, NoRecordsListNoStartAndNoSummary) {
    MotorStartModel model;
    model.setRecords(motorRecording(3600, {{5, 1, 0, 5}, {10, 1, 150, 10}, {4, 1, 0, 12}}));
    // Makes sure there was a row to lose, otherwise the empty result below would prove nothing.
    ASSERT_EQ(model.rowCount(), 1);
    model.setRecords({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.summary().isEmpty());
}

// The span to zoom to: the run with a quarter of its length on each side, at least 10 s, within the day.
TEST(MotorStartModelTest, SpanIsTheRunWithItsMarginWithinTheDay) {
    struct Case {
        const char* name;
        int firstSecond;
        std::vector<archivefiles::MotorPhase> phases;
        std::pair<int, int> span;
    };
    // The short run goes from 36001 to 36021; a quarter is 5 s, so the least margin of 10 s
    // applies and gives 35991 to 36031. The long one lasts 400 s and gets 100 s on each side.
    // After midnight 1 - 10 would be negative and becomes 0, and at the day's end 86399 + 10 is
    // cut to 86400.
    const Case cases[] = {
        {"a short run gets the least margin", 36000, {{1, 1, 0}, {20, 1, 120}, {1, 1, 0}}, {35991, 36031}},
        {"a long run a quarter of it", 36000, {{1, 1, 0}, {400, 1, 120}, {1, 1, 0}}, {35901, 36501}},
        {"just after midnight", 0, {{1, 1, 0}, {20, 1, 120}, {1, 1, 0}}, {0, 31}},
        {"until the end of the day", 86400 - 22, {{1, 1, 0}, {20, 1, 120}, {1, 1, 0}}, {86400 - 31, 86400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotorStartModel model;
        model.setRecords(motorRecording(c.firstSecond, c.phases));
        ASSERT_EQ(model.rowCount(), 1);
        EXPECT_EQ(model.zoomSpan(0), c.span);
    }
}

} // namespace
