/*
 * Exercises the two time markers of the graph view: the value a graph has at a marker, the
 * statistics between two markers, the order of placing them and the text shown for them. The
 * fixture keeps five records 10 s apart and a series built over them, which the tests only read.
 * Values come out of the series as raw numbers and are divided by the scale's divisor before they
 * are compared or printed.
 */
#include "browser/GraphMarkers.h"

#include <gtest/gtest.h>
#include <array>
#include <vector>

namespace {

// Value 1 is twice value 0, so a result taken from the wrong graph shows up at once.
_tagSTRUCT_DATA record(int seconds, int value, bool linked = true) {
    _tagSTRUCT_DATA data{};
    data.nLink = linked ? 1 : 0;
    data.nHour = std::uint16_t(seconds / 3600);
    data.nMinute = std::uint16_t(seconds / 60 % 60);
    data.nSecond = std::uint16_t(seconds % 60);
    data.nValue[0] = value;
    data.nValue[1] = 2 * value;
    return data;
}

// Graph 0 draws measurement 0, graph 1 measurement 1, graph 2 none; the link is lost at 120 s.
class GraphMarkersTest : public testing::Test {
protected:
    // The record without link holds 999, far above the others, so it would spoil the maximum and
    // the mean if it were counted.
    GraphMarkersTest()
        : records{record(100, 50), record(110, 150), record(120, 999, false), record(130, -30), record(140, 70)},
          series(records, std::array{0, 1, -1}) {}
    // Members are initialised in the order they are declared, so records has to stand before
    // series, which is built from it.
    std::vector<_tagSTRUCT_DATA> records;
    GraphSeries series;
};

TEST_F(GraphMarkersTest, AMarkerReadsTheRecordAtOrBeforeItsTimeAndNoneWithoutLink) {
    struct Case {
        int graph;
        double seconds;
        std::optional<double> value;
    };
    // At 115.5 s the record of 110 s applies, 150 / 10 = 15.0. At 129.9 s the latest record is the
    // one without link, so there is no value rather than the older 15.0. After the last record its
    // value goes on holding.
    for (const Case& c : {Case{0, 99, std::nullopt}, Case{0, 100, 5.0}, Case{0, 115.5, 15.0},
                          Case{0, 120, std::nullopt}, Case{0, 129.9, std::nullopt}, Case{0, 130, -3.0},
                          Case{0, 86399, 7.0}, Case{1, 110, 30.0}, Case{2, 110, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << "graph " << c.graph << " at " << c.seconds);
        EXPECT_EQ(GraphMarkers::valueAt(series, c.graph, 10, c.seconds), c.value);
    }
}

TEST_F(GraphMarkersTest, BetweenTheMarkersTheRecordsWithLinkGiveLeastGreatestAndMean) {
    struct Case {
        double from, to;
        std::optional<MarkerStatistics> stats;
    };
    // Both ends count and may come in either order. From 100 to 140 the mean is (50 + 150 - 30 +
    // 70) / 4 / 10 = 6.0. Unlike a single marker, a span does not reach back to an earlier record:
    // 111 to 125 holds only the one without link and gives nothing.
    for (const Case& c : {Case{100, 140, MarkerStatistics{-3.0, 15.0, 6.0}},
                          Case{140, 100, MarkerStatistics{-3.0, 15.0, 6.0}},
                          Case{105, 145, MarkerStatistics{-3.0, 15.0, 190.0 / 3 / 10}},
                          Case{110, 110, MarkerStatistics{15.0, 15.0, 15.0}}, Case{111, 125, std::nullopt},
                          Case{0, 99, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const std::optional<MarkerStatistics> stats = GraphMarkers::between(series, 0, 10, c.from, c.to);
        ASSERT_EQ(stats.has_value(), c.stats.has_value());
        // Past this point both optionals hold a value, because the assertion above has matched
        // them.
        if (!stats)
            continue;
        EXPECT_DOUBLE_EQ(stats->min, c.stats->min);
        EXPECT_DOUBLE_EQ(stats->max, c.stats->max);
        EXPECT_DOUBLE_EQ(stats->mean, c.stats->mean);
    }
    EXPECT_FALSE(GraphMarkers::between(series, 2, 1, 0, 86400)); // a graph without a measurement
}

TEST_F(GraphMarkersTest, PlacingGoesAThenBThenNone) {
    GraphMarkers markers;
    EXPECT_FALSE(markers.any());
    markers.place(100);
    EXPECT_EQ(markers.a(), 100.0);
    EXPECT_FALSE(markers.b());
    markers.place(130);
    EXPECT_EQ(markers.a(), 100.0);
    EXPECT_EQ(markers.b(), 130.0);
    // The third placing only clears; it does not become a new A.
    markers.place(150);
    EXPECT_FALSE(markers.any());
    EXPECT_FALSE(markers.b());
}

// Only graphs drawn and shown are read; a value that does not exist reads "нет", never a number.
TEST_F(GraphMarkersTest, TheReadoutListsTimesSpanAndEachShownGraph) {
    std::array<GraphScale, 3> scales;
    scales[0].max = 150;
    scales[0].min = -30;
    scales[0].divisor = 10;
    scales[1].max = 300;
    scales[1].divisor = 1;
    scales[2].max = 0; // not drawn
    GraphMarkers markers;
    EXPECT_EQ(markers.readout(series, scales), "");
    markers.place(115);
    EXPECT_EQ(markers.readout(series, scales), "A: 00:01:55\nГрафик 1:  A 15.0\nГрафик 2:  A 300.0");
    // The statistics use records from 115 s on, raw -30 and 70, so the mean is 2.0. A still reads
    // 15.0 from the record at 110 s, which is why it can exceed the listed maximum of 7.0.
    markers.place(3725);
    EXPECT_EQ(markers.readout(series, scales),
              "A: 00:01:55   B: 01:02:05   Δt: 01:00:10\n"
              "График 1:  A 15.0  B 7.0  мин -3.00  макс 7.0  сред 2.0\n"
              "График 2:  A 300.0  B 140.0  мин -60.00  макс 140.0  сред 40.0");
    scales[0].shown = false;
    // Both markers are set here, so without clearing, the next placing would remove them instead
    // of setting A.
    markers.clear();
    markers.place(125);
    EXPECT_EQ(markers.readout(series, scales), "A: 00:02:05\nГрафик 2:  A нет");
}

} // namespace
