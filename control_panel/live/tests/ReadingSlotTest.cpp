// The readings' way from a polling thread to the GUI thread.
#include "live/ReadingSlot.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Only values[0] is set, as a mark to tell one reading from another.
RelayReadingPtr readingOf(std::int32_t value) {
    RelayReading reading;
    reading.values[0] = value;
    return std::make_shared<const RelayReading>(reading);
}

TEST(ReadingSlot, KeepsTheLatestReadingAndOneFlush) {
    std::vector<std::int32_t> shown;
    ReadingSlot slot([&](const RelayReadingPtr& reading) { shown.push_back(reading->values[0]); });
    std::thread worker([&] {
        // This thread runs no events until the worker is joined, so 10001 readings pile up behind
        // one flush and only the last, 10000, is shown.
        for (int i = 0; i <= 10000; ++i)
            slot.put(readingOf(i));
    });
    worker.join();
    EXPECT_TRUE(slot.waiting());
    QCoreApplication::processEvents();
    EXPECT_FALSE(slot.waiting());
    EXPECT_EQ(shown, std::vector<std::int32_t>{10000}) << "one flush, the newest reading";
    // Running the events once more proves that no second flush was left in the queue.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 1u);

    slot.put(readingOf(7)); // the next reading posts the next flush
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, (std::vector<std::int32_t>{10000, 7}));
}

TEST(ReadingSlot, DiscardDropsWhatWaits) {
    int shown = 0;
    ReadingSlot slot([&](const RelayReadingPtr&) { ++shown; });
    slot.put(readingOf(1));
    slot.discard();
    // The put may have left a flush in the event queue; running the events shows that it finds
    // nothing to deliver.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(slot.waiting());
}

} // namespace
