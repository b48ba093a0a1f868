/*
 * Checks how a TimeWindow cuts a day, counted in seconds from midnight, into equal columns, and
 * how its start and end move when it is zoomed, scrolled or fitted to a recording. The tests share
 * no window: where one is needed it is built anew and shows the whole day until a call narrows it.
 * Exact comparisons are kept for results that must land on whole seconds or on the ends of the
 * day; zoom steps divide by 1.3 and are compared within 1e-6 s.
 */
#include "browser/TimeWindow.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Takes the label of each tenth column with both edges of the window included, so 60 columns give
// seven texts. Over a whole day ten columns of 1440 s are 14400 s, hence the four-hour spacing.
QStringList labels(const TimeWindow& window) {
    QStringList texts;
    for (int column = 0; column <= TimeWindow::kColumns; column += 10)
        texts << window.columnLabel(column);
    return texts;
}

TEST(TimeWindowTest, WholeDayLabelsReadHoursEveryFourHours) {
    TimeWindow window;
    EXPECT_EQ(window.secondsPerColumn(), 1440);
    EXPECT_EQ(labels(window), QStringList({"00:00час", "04:00час", "08:00час", "12:00час", "16:00час", "20:00час",
                                           "24:00час"}));
}

TEST(TimeWindowTest, ThirtyMinuteWindowLabelsReadMinutesAndSeconds) {
    TimeWindow window;
    window.zoomTo(8 * 3600, 8 * 3600 + 1800);
    EXPECT_EQ(window.secondsPerColumn(), 30);
    EXPECT_EQ(labels(window),
              QStringList({"00:00мин", "05:00мин", "10:00мин", "15:00мин", "20:00мин", "25:00мин", "30:00мин"}));
    // Exactly 3600 s already counts as an hour or more: a column is 60 s, so column 10 lies 600 s
    // after 08:00 and reads 08:10 in hours.
    window.zoomTo(8 * 3600, 8 * 3600 + 3600);
    EXPECT_EQ(window.columnLabel(10), "08:10час");
}

TEST(TimeWindowTest, ZoomInStopsAt78SecondsAndZoomOutAtTheWholeDay) {
    TimeWindow window;
    int steps = 0;
    // Ends only because zoomIn returns false at its limit; the loop would hang if it kept
    // reporting success.
    while (window.zoomIn(50))
        ++steps;
    const double shortest = window.end() - window.start();
    EXPECT_LE(shortest, TimeWindow::kShortestZoom);
    // One step longer than the final window must still exceed the limit, which shows that zooming
    // stopped at the first span to reach it and no earlier.
    EXPECT_GT(shortest * TimeWindow::kZoomFactor, TimeWindow::kShortestZoom - 1e-9);
    EXPECT_EQ(steps, 27); // 86400 / 1.3^26 ≈ 94 s, one more step ≈ 72 s
    EXPECT_NEAR((window.start() + window.end()) / 2, 43200, 1e-6); // the middle keeps its place

    while (window.zoomOut(50))
        ;
    EXPECT_EQ(window.start(), 0);
    EXPECT_EQ(window.end(), TimeWindow::kDay);
}

TEST(TimeWindowTest, ZoomKeepsTheTimeUnderTheCursorAtItsRelativePlace) {
    struct Case {
        int percent;
        double start, end;
    };
    // One step from the whole day removes about 19938 s, shared between the sides by the cursor's
    // place: at 25 percent the start gains about 4985 s and the end loses about 14954 s.
    const double shrink = 86400 - 86400 / 1.3;
    for (const Case& c : {Case{0, 0, 86400 - shrink}, Case{100, shrink, 86400},
                          Case{25, 0.25 * shrink, 86400 - 0.75 * shrink}}) {
        SCOPED_TRACE(c.percent);
        TimeWindow window;
        ASSERT_TRUE(window.zoomIn(c.percent));
        EXPECT_NEAR(window.start(), c.start, 1e-6);
        EXPECT_NEAR(window.end(), c.end, 1e-6);
    }
}

TEST(TimeWindowTest, ZoomOutStaysWithinTheDay) {
    TimeWindow window;
    window.zoomTo(100, 1000);
    ASSERT_TRUE(window.zoomOut(90));
    EXPECT_EQ(window.start(), 0); // 100 − 0.9 × 270 would be before midnight
    // The seconds cut off at midnight are not handed to the other side, so the end is 1027 and the
    // window is shorter than 1.3 × 900 s.
    EXPECT_NEAR(window.end(), 1000 + 0.1 * 270, 1e-6);
}

TEST(TimeWindowTest, NarrowSelectionsBecomeSixtySecondWindows) {
    struct Case {
        int first, last;
        double start, end;
    };
    // Half of the seconds missing from 60, rounded down, goes to each side: 1000 to 1011 lacks 49,
    // gets 24 on each and spans 59 s. What falls outside the day is cut, not shifted, so 10 to 20
    // becomes 0 to 45.
    for (const Case& c : {Case{1000, 1010, 975, 1035}, Case{1000, 1011, 976, 1035}, Case{1000, 1100, 1000, 1100},
                          Case{86390, 86400, 86365, 86400}, Case{10, 20, 0, 45}}) {
        SCOPED_TRACE(c.first);
        TimeWindow window;
        window.zoomTo(c.first, c.last);
        EXPECT_EQ(window.start(), c.start);
        EXPECT_EQ(window.end(), c.end);
    }
}

TEST(TimeWindowTest, ScrollingRightNearTheEndMovesBySecondsUntilTheDayEnds) {
    TimeWindow window;
    window.zoomTo(86400 - 1800 - 100, 86400 - 100); // c = 30 s
    int columnSteps = 0;
    // The span test comes first, so no scroll is made once the end is within three columns (90 s)
    // of midnight. From 86300 one column step passes the mark at 86310 and stops at 86330.
    while (window.end() < 86400 - 3 * window.secondsPerColumn() && window.scrollRight())
        ++columnSteps;
    EXPECT_EQ(columnSteps, 1);
    int secondSteps = 0;
    while (window.scrollRight())
        ++secondSteps;
    EXPECT_EQ(secondSteps, 70); // from 86330 s to the end of the day
    EXPECT_EQ(window.end(), 86400);
    EXPECT_FALSE(window.scrollRight());
}

TEST(TimeWindowTest, ScrollingLeftStopsAtMidnight) {
    TimeWindow window;
    window.zoomTo(200, 2000); // c = 30 s
    ASSERT_TRUE(window.scrollLeft());
    EXPECT_EQ(window.start(), 170);
    while (window.scrollLeft())
        ;
    EXPECT_EQ(window.start(), 0);
    // The length survives the stop at midnight: the window still spans 1800 s.
    EXPECT_EQ(window.end(), 1800);
    TimeWindow whole;
    EXPECT_FALSE(whole.scrollLeft());
}

TEST(TimeWindowTest, TimeTexts) {
    EXPECT_EQ(TimeWindow::timeText(0), "00:00:00");
    EXPECT_EQ(TimeWindow::timeText(-5), "00:00:00");
    // Fractions of a second are dropped, not rounded. Negative times read as midnight, and the end
    // of the day reads 24:00:00 instead of wrapping to zero.
    EXPECT_EQ(TimeWindow::timeText(13 * 3600 + 4 * 60 + 5.9), "13:04:05");
    EXPECT_EQ(TimeWindow::timeText(86400), "24:00:00");
}

// A window shorter than an hour that crosses an hour names the hour in its labels; within one hour of the
// clock the labels stay minutes and seconds, an hour or more hours and minutes.
TEST(TimeWindowTest, LabelsNameTheHourWheneverTheWindowCrossesOne) {
    struct Case {
        int first, last;
        QStringList labels;
    };
    const int h15 = 15 * 3600, h16 = 16 * 3600;
    for (const Case& c : {
             // Label times are cut to whole seconds: column 20 lies 30⅔ s after 15:59:20 and reads
             // 15:59:50.
             Case{h16 - 40, h16 + 52, // 92 s, a label every 15⅓ s
                  {"15:59:20", "15:59:35", "15:59:50", "16:00:06", "16:00:21", "16:00:36", "16:00:52"}},
             Case{h15 + 45 * 60, h16 + 15 * 60,
                  {"15:45час", "15:50час", "15:55час", "16:00час", "16:05час", "16:10час", "16:15час"}},
             Case{h15 + 30 * 60, h16, // ends on the hour
                  {"15:30час", "15:35час", "15:40час", "15:45час", "15:50час", "15:55час", "16:00час"}},
             Case{h16 + 5 * 60 + 30, h16 + 6 * 60 + 30,
                  {"05:30мин", "05:40мин", "05:50мин", "06:00мин", "06:10мин", "06:20мин", "06:30мин"}},
             Case{h15 + 30 * 60, h16 + 30 * 60,
                  {"15:30час", "15:40час", "15:50час", "16:00час", "16:10час", "16:20час", "16:30час"}},
         }) {
        SCOPED_TRACE(testing::Message() << c.first << " to " << c.last);
        TimeWindow window;
        window.zoomTo(c.first, c.last);
        EXPECT_EQ(labels(window), c.labels);
    }
}

// Fitting a recorded span leaves a fiftieth of it (at least 1 s) each side, at least 60 s in all, within the day.
TEST(TimeWindowTest, FitSpansTheRecordsWithASmallMargin) {
    struct Case {
        int first, last;
        double start, end;
    };
    // The margin comes first, then the widening to 60 s, then the cut at the day's ends. For 5 to
    // 5 the margin gives 4 to 6, 29 s more on each side gives -25 to 35, and the cut leaves 0 to
    // 35. For 57600 to 57870 a fiftieth is 5.4 s, taken as 5.
    for (const Case& c : {Case{57600, 57870, 57595, 57875}, Case{100, 110, 75, 135}, Case{0, 86399, 0, 86400},
                          Case{5, 5, 0, 35}, Case{3600, 7200, 3528, 7272}}) {
        SCOPED_TRACE(testing::Message() << c.first << " to " << c.last);
        TimeWindow window;
        window.fit(c.first, c.last);
        EXPECT_EQ(window.start(), c.start);
        EXPECT_EQ(window.end(), c.end);
    }
}

} // namespace
