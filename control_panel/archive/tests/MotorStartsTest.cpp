/*
 * Checks how motor starts are found in recorded data, from the file on disk to the summary. Each
 * recording is described as phases of steady current, turned into records, written to a file and
 * read back through the archive check, which feeds the records one by one to the collector.
 * finish() then closes a run still open, and only after that are the starts and the summary
 * compared. Further tests split a run over two days' files and check the choice among the three
 * phase currents.
 */
#include "archive/MotorStarts.h"
#include "ArchiveFiles.h"
#include "archive/ArchiveCheck.h"

#include <QTime>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <optional>

namespace {

using archivefiles::MotorPhase;
using End = MotorStart::End;

// What one start should yield. Currents are in tenths of an ampere and the duration in seconds;
// the relay's two values are empty when it reported none for this start.
struct ExpectedStart {
    const char* time;
    std::int64_t duration;
    std::int32_t peak;
    std::optional<std::int32_t> relayStartCurrent, relayStartTime;
    std::int32_t heatingBefore, heatingAfter;
    End end;
};

// A phase gives its length in seconds, the link, the current, the heating and, where present, the
// relay's start current and time. firstSecond counts from midnight, so 8 * 3600 is 08:00:00.
struct Recording {
    const char* name;
    int firstSecond;
    std::vector<MotorPhase> phases;
    std::vector<ExpectedStart> starts;
    MotorStartSummary summary;
};

// The file written as the writer writes it and read back as every reader of the archive reads it.
MotorStarts startsInFile(const QString& path, const std::vector<_tagSTRUCT_DATA>& records) {
    // The header carries one fixed date even for records that run past midnight.
    archivefiles::write(path, archivefiles::file({5, 3, 2024}, records));
    MotorStarts found;
    const QStringList problems = ArchiveCheck::problems(
        path, {[](const ArchiveDay&) {}, [&found](const _tagSTRUCT_DATA& record) { found.add(record); }});
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    // Needed after the last record: a run that is still going is closed here with End::fileEnded.
    found.finish();
    return found;
}

QString timeOf(const MotorStart& start) {
    return QTime(start.hour, start.minute, start.second).toString(QStringLiteral("HH:mm:ss"));
}

using MotorStartsTest = archivefiles::ArchiveFolderTest;

TEST_F(MotorStartsTest, EveryRiseFromStoppedIsAStartWithItsRunAndHeating) {
    // A run that stops is timed up to the first stopped record: 08:00:10 to 08:00:30 is 20 s. One
    // cut off by the link or the file's end is timed to its last good record, so ten records from
    // 01:00:05 give 9 s. The summary's rate is in tenths per hour over the span from first to last
    // record: 2 starts in 74 s are 97.3, stored as 973. A single record has no span, so the rate
    // is empty and not 0.
    const Recording recordings[] = {
        {"several starts",
         8 * 3600,
         {{10, 1, 0, 20},
          {2, 1, 300, 25},
          {18, 1, 150, 30, 280, 3},
          {30, 1, 2, 40},
          {5, 1, 80, 45},
          {10, 1, 0, 50}},
         {{"08:00:10", 20, 300, 280, 3, 20, 40, End::stopped},
          {"08:01:00", 5, 80, std::nullopt, std::nullopt, 40, 50, End::stopped}},
         {2, 74, 973, 20, 300, false}},
        {"a run across midnight",
         24 * 3600 - 10,
         {{5, 1, 0, 10}, {10, 1, 120, 12}, {5, 1, 0, 15}},
         {{"23:59:55", 10, 120, std::nullopt, std::nullopt, 10, 15, End::stopped}},
         {1, 19, 1895, 10, 120, false}},
        // The relay's values stand still while it does not answer: the run ends with the link, and the motor
        // found running when the link returns is no start.
        {"a gap in the link",
         3600,
         {{5, 1, 0, 5},
          {10, 1, 150, 10},
          {5, 0, 150, 10},
          {10, 1, 150, 20},
          {5, 1, 0, 25},
          {5, 1, 90, 30},
          {3, 1, 0, 35}},
         {{"01:00:05", 9, 150, std::nullopt, std::nullopt, 5, 10, End::linkLost},
          {"01:00:35", 5, 90, std::nullopt, std::nullopt, 25, 35, End::stopped}},
         {2, 42, 1714, 9, 150, false}},
        {"running when the file begins",
         0,
         {{10, 1, 200, 60}, {5, 1, 0, 55}, {3, 1, 110, 57}, {2, 1, 0, 58}},
         {{"00:00:15", 3, 110, std::nullopt, std::nullopt, 55, 58, End::stopped}},
         {1, 19, 1895, 3, 110, true}},
        // 0.7 A at the start is neither stopped nor running, 0.9 A starts nothing, 1.0 A does, 0.5 A ends
        // nothing; the file ends during the run.
        {"thresholds and the end of the file",
         12 * 3600,
         {{3, 1, 7, 0}, {3, 1, 0, 1}, {3, 1, 9, 1}, {4, 1, 100, 2}, {3, 1, 5, 3}, {2, 1, 60, 4, 350, 2}},
         {{"12:00:09", 8, 100, 350, 2, 1, 4, End::fileEnded}},
         {1, 17, 2118, 8, 100, false}},
        {"a stopped motor", 600, {{5, 1, 0, 0}}, {}, {0, 4, 0, std::nullopt, std::nullopt, false}},
        {"one record", 600, {{1, 1, 150, 0}}, {}, {0, 0, std::nullopt, std::nullopt, std::nullopt, true}},
    };
    for (const Recording& recording : recordings) {
        SCOPED_TRACE(recording.name);
        const MotorStarts found = startsInFile(
            path("motor.db"), archivefiles::motorRecording(recording.firstSecond, recording.phases));
        // Asserted, because the loop indexes both lists by the expected count.
        ASSERT_EQ(found.starts().size(), recording.starts.size());
        for (size_t i = 0; i < recording.starts.size(); ++i) {
            SCOPED_TRACE(i);
            const MotorStart& start = found.starts()[i];
            const ExpectedStart& expected = recording.starts[i];
            EXPECT_EQ(timeOf(start), expected.time);
            EXPECT_EQ(start.duration, expected.duration);
            EXPECT_EQ(start.peak, expected.peak);
            EXPECT_EQ(start.relayStartCurrent, expected.relayStartCurrent);
            EXPECT_EQ(start.relayStartTime, expected.relayStartTime);
            EXPECT_EQ(start.heatingBefore, expected.heatingBefore);
            EXPECT_EQ(start.heatingAfter, expected.heatingAfter);
            EXPECT_EQ(start.end, expected.end);
        }
        const MotorStartSummary summary = found.summary();
        EXPECT_EQ(summary.count, recording.summary.count);
        EXPECT_EQ(summary.span, recording.summary.span);
        EXPECT_EQ(summary.startsPerHourTenths, recording.summary.startsPerHourTenths);
        EXPECT_EQ(summary.longestRun, recording.summary.longestRun);
        EXPECT_EQ(summary.highestPeak, recording.summary.highestPeak);
        EXPECT_EQ(summary.runningAtStart, recording.summary.runningAtStart);
    }
}

// The day ends at midnight as the writer's file does: the run in the evening's file ends with it, the
// morning's file finds the motor running and has no start of its own.
TEST_F(MotorStartsTest, AStartJustBeforeMidnightEndsWithTheDaysFile) {
    // The records begin at 23:59:54 and the motor starts after three of them, at 23:59:57. The
    // first six reach 23:59:59, so the evening holds three running records, a duration of 2 s, and
    // the other three open the morning.
    const std::vector<_tagSTRUCT_DATA> day =
        archivefiles::motorRecording(24 * 3600 - 6, {{3, 1, 0, 10}, {6, 1, 140, 11}, {4, 1, 0, 12}});
    const std::vector<_tagSTRUCT_DATA> evening(day.begin(), day.begin() + 6);
    const std::vector<_tagSTRUCT_DATA> morning(day.begin() + 6, day.end());
    // Makes sure the cut after six records really falls on midnight, on which the rest of the test
    // depends.
    ASSERT_EQ(morning.front().nHour, 0);
    ASSERT_EQ(morning.front().nSecond, 0);

    const MotorStarts first = startsInFile(path("evening.db"), evening);
    ASSERT_EQ(first.starts().size(), 1u);
    EXPECT_EQ(timeOf(first.starts()[0]), "23:59:57");
    EXPECT_EQ(first.starts()[0].duration, 2);
    EXPECT_EQ(first.starts()[0].end, End::fileEnded);

    const MotorStarts second = startsInFile(path("morning.db"), morning);
    EXPECT_TRUE(second.starts().empty());
    EXPECT_TRUE(second.summary().runningAtStart);
}

// The largest phase is the one that counts, wherever the current flows.
TEST(MotorStarts, LargestPhaseCurrentIsTheLargestOfTheThree) {
    // The last case is all negative: the answer is -2, the largest by value, and not -9, the
    // largest in size.
    const std::array<std::int32_t, 3> cases[] = {{5, 0, 0}, {0, 12, 3}, {1, 2, 30}, {-4, -2, -9}};
    for (const auto& phases : cases) {
        SCOPED_TRACE(std::to_string(phases[0]) + " " + std::to_string(phases[1]) + " " +
                     std::to_string(phases[2]));
        // The other values are zero, so in the negative case a search that took in more than the
        // first three, or began from 0, would wrongly give 0.
        _tagSTRUCT_DATA record{};
        std::copy(phases.begin(), phases.end(), record.nValue);
        EXPECT_EQ(MotorStarts::largestPhaseCurrent(record), *std::max_element(phases.begin(), phases.end()));
    }
}

} // namespace
