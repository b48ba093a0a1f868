/*
 * Checks when a relay's state is due to be sent again. Each case copies one published reading,
 * changes a single thing in it and asks StatePacing to compare the two, given the time since the
 * last sending. A reading is due when something that matters differs from the published one or
 * when the interval has passed, and values have to move beyond a deadband to count.
 */
#include "StatePacing.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using namespace std::chrono_literals;

// The state taken as already sent. Its values are chosen so that the cases can test a large value,
// one below zero, a timer and, at the indexes not set here, a zero.
RelayReading published() {
    RelayReading reading;
    reading.delivered.set();
    reading.firmware = 30;
    reading.link = RelayReading::Link::Working;
    reading.stateWord = 1u << 1;
    reading.values[0] = 1000;  // 100.0 A
    reading.values[14] = -50;  // a value below zero moves by its size too
    reading.values[24] = 30;   // a timer at 30 s
    return reading;
}

TEST(StatePacingTest, DueWhenSomethingChangedBeyondTheDeadbandOrTheIntervalPassed) {
    const StatePacing pacing({1, 10s});
    // The deadband is a share of the published value, in percent: 1 % of 1000 is 10, so 1010 is
    // held back while 1011 and 989 are due. For small values that share is below one digit, yet a
    // step of one is still held back: 0 to 1 and -50 to -51 are not due, 0 to 2 and -50 to -52
    // are. The interval is inclusive, so 9999 ms is too early and 10000 ms is due.
    const struct Case {
        const char* what;
        std::function<void(RelayReading&)> change;
        std::chrono::milliseconds since;
        bool due;
    } cases[] = {
        {"nothing changed", [](RelayReading&) {}, 9999ms, false},
        {"nothing changed, the interval passed", [](RelayReading&) {}, 10000ms, true},
        {"a value within the deadband", [](RelayReading& r) { r.values[0] = 1010; }, 0ms, false},
        {"a value beyond it", [](RelayReading& r) { r.values[0] = 1011; }, 0ms, true},
        {"a value beyond it downwards", [](RelayReading& r) { r.values[0] = 989; }, 0ms, true},
        {"a negative value beyond", [](RelayReading& r) { r.values[14] = -52; }, 0ms, true},
        {"a value leaving zero", [](RelayReading& r) { r.values[5] = 2; }, 0ms, true},
        {"the last digit flickers", [](RelayReading& r) { r.values[5] = 1; }, 0ms, false},
        {"the last digit flickers below zero", [](RelayReading& r) { r.values[14] = -51; }, 0ms, false},
        {"a running timer moves on by two", [](RelayReading& r) { r.values[24] = 28; }, 0ms, true},
        {"the timer stops", [](RelayReading& r) { r.values[24] = 65535; }, 0ms, true},
        {"a sensor breaks", [](RelayReading& r) { r.sensors[0] = MeasureDecoding::Sensor::Open; }, 0ms, true},
        {"the link fails", [](RelayReading& r) { r.link = RelayReading::Link::Failing; }, 0ms, true},
        {"the relay is lost", [](RelayReading& r) { r.link = RelayReading::Link::Lost; }, 0ms, true},
        {"an alarm is listed", [](RelayReading& r) { r.alarms.push_back({3, "250 %", 250.0, {}, 1}); }, 0ms, true},
        {"the alarm mask changes", [](RelayReading& r) { r.alarmMask = 8; }, 0ms, true},
        {"the functional relay closes", [](RelayReading& r) { *r.stateWord |= 1u << 2; }, 0ms, true},
        {"the firmware is known", [](RelayReading& r) { r.firmware = 24; }, 0ms, true},
        {"the statistics only", [](RelayReading& r) { r.statistics.requests += 40; }, 0ms, false},
        {"the time only", [](RelayReading& r) { r.time = QDateTime::currentDateTime(); }, 0ms, false},
    };
    const RelayReading before = published();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that changes do not add up and each result has one cause.
        RelayReading now = before;
        c.change(now);
        EXPECT_EQ(pacing.due(now, &before, c.since), c.due);
    }
    // With no earlier reading there is nothing to compare, so the state is due even at 0 ms.
    EXPECT_TRUE(pacing.due(before, nullptr, 0ms)) << "the first state goes out";
}

TEST(StatePacingTest, DeadbandZeroTakesEveryChange) {
    const StatePacing pacing({0, 10s});
    const RelayReading before = published();
    RelayReading now = before;
    // A step of one digit, which a deadband of 1 would hold back. With zero it is due at once,
    // while an equal reading still waits for the interval.
    now.values[0] = 1001;
    EXPECT_TRUE(pacing.due(now, &before, 0ms));
    EXPECT_FALSE(pacing.due(before, &before, 0ms));
}

} // namespace
