// Whether each value of a reading exists, and what changed in its alarm list between two readings.
#include "live/AlarmTracker.h"
#include "live/RelayReading.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace {

using Absence = RelayReading::Absence;
using Sensor = MeasureDecoding::Sensor;

// A reading of firmware 30 whose every value was read and whose link works.
RelayReading polled() {
    RelayReading reading;
    // Any firmware from 25 on has the power values, so nothing is absent in this reading until a
    // case spoils it.
    reading.firmware = 30;
    reading.link = RelayReading::Link::Working;
    // One bit for each element: clearing bit 14 makes element 14 alone count as not polled.
    reading.delivered.set();
    return reading;
}

TEST(RelayReading, OneRuleTellsWhyAValueDoesNotExist) {
    // Each case starts from a sound reading and spoils one thing through make, so the absence
    // found can only come from that change.
    struct Case {
        const char* what;
        std::function<void(RelayReading&)> make;
        int element;
        Absence absence;
    };
    // The cases stand on both sides of the limits: firmware 24 has no power values and 25 has
    // them; the overload trip timer still runs at 600 and no longer at 601. Elements 28 and 29
    // follow sensors[0] and sensors[1], each without regard to the other.
    const Case cases[] = {
        {"read", [](RelayReading&) {}, 0, Absence::None},
        {"a power of firmware 25", [](RelayReading& r) { r.firmware = 25; }, 45, Absence::None},
        {"not yet polled", [](RelayReading& r) { r.delivered.reset(14); }, 14, Absence::NotPolled},
        {"never polled", [](RelayReading& r) { r = RelayReading{}; }, 0, Absence::NotPolled},
        {"a power below firmware 25", [](RelayReading& r) { r.firmware = 24; }, 31, Absence::NotForFirmware},
        {"overload trip timer at its largest", [](RelayReading& r) { r.values[24] = 600; }, 24, Absence::None},
        {"overload trip timer not running", [](RelayReading& r) { r.values[24] = 601; }, 24, Absence::TimerNotRunning},
        {"auto-reclose timer not running", [](RelayReading& r) { r.values[25] = 900; }, 25, Absence::TimerNotRunning},
        {"overload wait timer not running", [](RelayReading& r) { r.values[26] = 901; }, 26, Absence::TimerNotRunning},
        {"sensor 1 open", [](RelayReading& r) { r.sensors[0] = Sensor::Open; }, 28, Absence::SensorOpen},
        {"sensor 2 shorted", [](RelayReading& r) { r.sensors[1] = Sensor::Shorted; }, 29, Absence::SensorShorted},
        {"sensor 2 switched off", [](RelayReading& r) { r.sensors[1] = Sensor::Off; }, 29, Absence::SensorOff},
        {"sensor 1 off says nothing of sensor 2", [](RelayReading& r) { r.sensors[0] = Sensor::Off; }, 29,
         Absence::None},
        {"link lost", [](RelayReading& r) { r.link = RelayReading::Link::Lost; }, 0, Absence::LinkLost},
        {"link failing keeps the last values", [](RelayReading& r) { r.link = RelayReading::Link::Failing; }, 0,
         Absence::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RelayReading reading = polled();
        c.make(reading);
        EXPECT_EQ(reading.absence(c.element), c.absence);
        // exists() has to agree with absence() in every case, so callers may use either.
        EXPECT_EQ(reading.exists(c.element), c.absence == Absence::None);
    }
}

// The alarm list of a relay as its tracker keeps it, one reading per update.
class AlarmList {
public:
    RelayReading update(std::uint32_t alarmWord) {
        tracker_.update(1, alarmWord, false);
        return reading();
    }
    // The epoch rises together with the emptying of the list. The last test expects the rows that
    // vanish across such a step to be reported without ends.
    RelayReading lostLink() {
        ++epoch_;
        tracker_.cleared();
        tracker_.reportLostLink();
        return reading();
    }

private:
    // The tracker's register reader is replaced by a formula that gives each row its own value.
    // Bit n belongs to register 300 + n: bit 0 reads 300 - 290 = 10, shown as "1.0 А", and bit 2
    // reads 12, shown as "1.2 А". Bit 1 reads 11 and is shown without a decimal place.
    AlarmTracker tracker_{[](std::uint32_t reg) { return std::optional<std::int32_t>(std::int32_t(reg) - 290); }};
    std::uint64_t epoch_ = 0;

    RelayReading reading() const {
        RelayReading reading;
        reading.epoch = epoch_;
        reading.alarms = tracker_.alarms();
        reading.alarmMask = tracker_.mask();
        reading.time = QDateTime::currentDateTime();
        return reading;
    }
};

// An expected change: the index counts rows from 0, one less than the row numbers in the comments
// below, and an ended alarm has an empty text.
struct Change {
    int index;
    bool raised;
    QString valueText;
};

// A null before stands for no earlier reading, so every listed alarm counts as newly raised.
void expectChanges(const RelayReading& now, const RelayReading* before, const std::vector<Change>& expected) {
    const std::vector<RelayReading::AlarmChange> changes = now.alarmChangesSince(before);
    // The sizes are asserted because the loop indexes changes by the expected count. A failure
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(changes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].index, expected[i].index);
        EXPECT_EQ(changes[i].raised, expected[i].raised);
        EXPECT_EQ(changes[i].valueText, expected[i].valueText);
        // The number has to be the one in the text: "1.2 А" goes with 1.2, and "Нет" with no
        // number.
        EXPECT_EQ(changes[i].value, AlarmTracker::valueNumber(expected[i].valueText));
        EXPECT_TRUE(changes[i].time.isValid());
    }
}

TEST(RelayReading, AlarmListChangesInTheOrderTheyHappened) {
    AlarmList list;
    const RelayReading first = list.update(0b101); // rows 1 and 3: registers 300 and 302
    expectChanges(first, nullptr, {{0, true, "1.0 А"}, {2, true, "1.2 А"}});
    // The list has its newest entry in front, so alarms[0] is row 3, while the changes name row 1
    // first, in the order of events.
    EXPECT_EQ(first.alarms[0].value, 1.2);

    const RelayReading second = list.update(0b101);
    expectChanges(second, &first, {});

    // Row 1 ends and row 2 begins in one update: by row number, as the list did it.
    const RelayReading third = list.update(0b110);
    // From 0b101 to 0b110 bit 0 goes, bit 1 comes and bit 2 stays, so row 3 is not mentioned.
    expectChanges(third, &second, {{0, false, ""}, {1, true, "11 "}});
    EXPECT_EQ(third.alarms[0].value, 11.0);

    // Row 32 has no register: its value is "Нет", without a number.
    const RelayReading fourth = list.update(0b110 | 1u << 31);
    expectChanges(fourth, &third, {{31, true, "Нет"}});
    EXPECT_FALSE(fourth.alarms[0].value.has_value());

    const RelayReading cleared = list.update(0);
    expectChanges(cleared, &fourth, {{1, false, ""}, {2, false, ""}, {31, false, ""}});
    expectChanges(list.update(0), &cleared, {});
}

TEST(RelayReading, ReadingsOfSeveralUpdatesKeepTheListingOrder) {
    AlarmList list;
    const RelayReading shown = list.update(0);
    list.update(1u << 5);              // row 6 first
    list.update(1u << 5 | 1u << 2);    // then row 3
    // Row 6 came and went between the two readings compared, so neither lists it and no change
    // tells of it.
    const RelayReading now = list.update(1u << 2); // row 6 ended again
    expectChanges(now, &shown, {{2, true, "1.2 А"}});

    const RelayReading before = list.update(1u << 4 | 1u << 2);
    list.update(1u << 2);
    const RelayReading again = list.update(1u << 4 | 1u << 2); // row 5 ended and came back with a new time
    // Both readings have the mask 0b10100, so comparing masks would find nothing. The entry's new
    // time is what gives row 5 away, as an end followed by a new beginning.
    expectChanges(again, &before, {{4, false, ""}, {4, true, "1.4 А"}});
}

TEST(RelayReading, ALostLinkEmptiesTheListWithoutEnds) {
    AlarmList list;
    const RelayReading listed = list.update(0b11);
    const RelayReading lost = list.lostLink();
    // Rows 1 and 2 vanish without an end being reported, since a lost link does not tell that
    // their alarms are over; only row 15, index 14, is new.
    expectChanges(lost, &listed, {{14, true, ""}});
    EXPECT_EQ(lost.alarmMask, 1u << 14);
}

} // namespace
