/*
 * Covers how the vertical scales of the five graphs are computed from a day's records. Each graph
 * names a measurement or none; its limits come from the raw values, and the maximum is then shared
 * among graphs whose measurements belong to the same group of three. The text of the maximum stays
 * the graph's own, already divided. A last step copies a computed result into an existing scale
 * without touching the user's display settings.
 */
#include "browser/GraphScales.h"

#include <gtest/gtest.h>

namespace {

// Records whose value j runs through the given numbers.
std::vector<_tagSTRUCT_DATA> records(const std::vector<std::vector<int>>& columns) {
    // Needs at least one column, and each column must be as long as the first, which sets the
    // number of records. Values without a column stay zero.
    std::vector<_tagSTRUCT_DATA> out(columns.front().size(), _tagSTRUCT_DATA{});
    for (size_t i = 0; i < out.size(); ++i)
        for (size_t j = 0; j < columns.size(); ++j)
            out[i].nValue[j] = columns[j][i];
    return out;
}

constexpr int kNone = -1;

TEST(GraphScalesTest, PhaseCurrentsShareTheirMaximumButShowTheirOwn) {
    const auto data = records({{10, 153, 20}, {12, 40, 201}, {0, 5, 3}});
    const auto scales = GraphScales::compute(data, {0, 1, 2, kNone, kNone});
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(scales[k].max, 201);
        EXPECT_EQ(scales[k].min, 0);
        EXPECT_EQ(scales[k].divisor, 10);
    }
    // The text is made from the graph's own maximum, 153 / 10, while the axis above uses the
    // shared 201.
    EXPECT_EQ(scales[0].maxText, "15.3");
    EXPECT_EQ(scales[1].maxText, "20.1");
    EXPECT_EQ(scales[2].maxText, "0.5");
    EXPECT_EQ(scales[3].max, 0);
    EXPECT_EQ(scales[3].maxText, "0");
}

TEST(GraphScalesTest, GroupsAreTheThreePhasesOfOneQuantity) {
    struct Case {
        int row, group;
    };
    // A group is named by its first row, so 14, 15 and 16 all give 14, and -1 means the row shares
    // with no other.
    for (const Case& c : {Case{0, 0}, Case{2, 0}, Case{3, -1}, Case{6, 4}, Case{9, 7}, Case{13, -1}, Case{16, 14},
                          Case{19, 17}, Case{20, -1}, Case{36, -1}, Case{39, 37}, Case{42, 40}, Case{45, 43}}) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(GraphScales::group(c.row), c.group);
    }
}

TEST(GraphScalesTest, OnlyGraphsOfOneGroupShare) {
    std::vector<std::vector<int>> columns(20, std::vector<int>{0, 0});
    columns[3] = {70, 90};   // zero-sequence current: no group
    columns[0] = {300, 100}; // phase current 1
    columns[14] = {230, 231};
    columns[15] = {229, 240};
    // Results follow the order of the graphs, not of the rows. Rows 14 and 15 peak at 231 and 240,
    // so each graph showing either gets 240, while rows 3 and 0 keep 90 and 300.
    const auto scales = GraphScales::compute(records(columns), {3, 0, 14, 15, 14});
    EXPECT_EQ(scales[0].max, 90);
    EXPECT_EQ(scales[1].max, 300);
    EXPECT_EQ(scales[2].max, 240);
    EXPECT_EQ(scales[3].max, 240);
    EXPECT_EQ(scales[4].max, 240); // the same measurement twice: the same scale
    EXPECT_EQ(scales[2].maxText, "231");
}

TEST(GraphScalesTest, NegativeOnlyMeasurementKeepsMaxZeroAndItsMinimum) {
    std::vector<std::vector<int>> columns(29, std::vector<int>{0, 0, 0});
    columns[28] = {-12, -40, -3}; // temperature of sensor 1 below freezing all day
    columns[27] = {5, 9, 7};
    const auto scales = GraphScales::compute(records(columns), {28, 27, kNone, kNone, kNone});
    // Zero belongs to the range even if no record reaches it: values from -40 to -3 keep 0 as the
    // maximum, and values from 5 to 9 keep 0 as the minimum.
    EXPECT_EQ(scales[0].max, 0);
    EXPECT_EQ(scales[0].min, -40);
    EXPECT_EQ(scales[0].maxText, "0");
    EXPECT_EQ(scales[1].min, 0);
}

TEST(GraphScalesTest, MaximumTextHasSixSignificantDigits) {
    std::vector<std::vector<int>> columns(32, std::vector<int>{0});
    columns[31] = {123456789};
    columns[23] = {501};
    const auto scales = GraphScales::compute(records(columns), {31, 23, kNone, kNone, kNone});
    // Divided by 100 the value is 1234567.89, which needs more than six digits before the point
    // and so turns to exponent form.
    EXPECT_EQ(scales[0].maxText, "1.23457e+06");
    EXPECT_EQ(scales[1].maxText, "50.1");
}

TEST(GraphScalesTest, NoRecordsGiveZeroScales) {
    const auto scales = GraphScales::compute({}, {0, 1, 2, 3, 4});
    for (const auto& s : scales) {
        EXPECT_EQ(s.max, 0);
        EXPECT_EQ(s.min, 0);
        // The divisor is 1 here even though the graphs name measurements, so dividing by it stays
        // defined without data.
        EXPECT_EQ(s.divisor, 1);
    }
}

TEST(GraphScalesTest, AppliedScaleTakesMeasurementLimitsAndDivisorAndKeepsColourAndShown) {
    GraphScale before;
    before.measurement = 4;
    before.colour = makeColorRef(1, 2, 3);
    before.shown = false;
    GraphScaleResult result;
    result.max = 540;
    result.min = -20;
    result.divisor = 100;
    // Colour and visibility belong to the graph rather than to its data, so they must survive a
    // change of measurement.
    const GraphScale after = GraphScales::applied(before, 17, result);
    EXPECT_EQ(after.measurement, 17);
    EXPECT_EQ(after.max, 540);
    EXPECT_EQ(after.min, -20);
    EXPECT_EQ(after.divisor, 100);
    EXPECT_EQ(after.colour, before.colour);
    EXPECT_FALSE(after.shown);
}

} // namespace
