/*
 * Pins down the order and completeness of the steps ScanPlan::make produces, and the speeds
 * ScanPlan::speedsFor keeps for a port. Small plans are compared step by step; the whole line is
 * checked by counting, because its list is too long to write out.
 */
#include "ScanPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using Step = ScanPlan::Step;

// A stored step moves to the front and is not repeated later: with speeds 9600 and 19200,
// addresses 1 to 3 and 19200/3 stored, the plan still has six steps and the last speed ends at
// address 2. A stored step whose address or speed is not being searched is ignored.
TEST(ScanPlan, StoredStepThenAddressOneAtEverySpeedThenTheRestSpeedBySpeed) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> speeds;
        int from, to;
        std::optional<Step> first;
        std::vector<Step> expected;
    } cases[] = {
        {"plain",
         {9600, 19200},
         1,
         3,
         {},
         {{9600, 1}, {19200, 1}, {9600, 2}, {9600, 3}, {19200, 2}, {19200, 3}}},
        {"stored first",
         {9600, 19200},
         1,
         3,
         Step{19200, 3},
         {{19200, 3}, {9600, 1}, {19200, 1}, {9600, 2}, {9600, 3}, {19200, 2}}},
        {"stored at address 1",
         {9600, 19200},
         1,
         2,
         Step{19200, 1},
         {{19200, 1}, {9600, 1}, {9600, 2}, {19200, 2}}},
        {"range without 1", {4800}, 5, 7, {}, {{4800, 5}, {4800, 6}, {4800, 7}}},
        {"stored outside the range", {4800}, 5, 6, Step{4800, 9}, {{4800, 5}, {4800, 6}}},
        {"stored at a speed not searched", {4800}, 5, 5, Step{9600, 5}, {{4800, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScanPlan::make(c.speeds, c.from, c.to, c.first), c.expected);
    }
}

TEST(ScanPlan, EveryStepOfTheWholeLineOnce) {
    const auto steps = ScanPlan::make(ScanPlan::relaySpeeds(), 1, 247, Step{19200, 17});
    EXPECT_EQ(steps.size(), 247 * ScanPlan::relaySpeeds().size());
    std::set<std::pair<std::uint32_t, int>> distinct;
    for (const Step& s : steps)
        distinct.insert({s.baud, s.address});
    // A set drops repeats, so equal sizes prove that no step occurs twice; with the total above,
    // every speed and address pair is covered.
    EXPECT_EQ(distinct.size(), steps.size());
    EXPECT_EQ(steps.front(), (Step{19200, 17}));
    EXPECT_EQ(ScanPlan::relaySpeeds().front(), 9600u) << "the common speed first";
}

TEST(ScanPlan, BehindAGatewayOneSpeed) {
    const std::vector<std::uint32_t> speeds = {9600, 19200};
    // A serial device keeps the whole list. Both TCP forms keep only its first speed, because
    // repeating the search would not change the speed of the line behind the gateway.
    EXPECT_EQ(ScanPlan::speedsFor("/dev/ttyUSB0", speeds), speeds);
    EXPECT_EQ(ScanPlan::speedsFor("rtu+tcp://10.0.0.5:4001", speeds), std::vector<std::uint32_t>{9600});
    EXPECT_EQ(ScanPlan::speedsFor("tcp://gw:502", speeds), std::vector<std::uint32_t>{9600});
}

} // namespace
