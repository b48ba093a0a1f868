// One relay of the monitor against the simulator: what its sink and its archive get from each cycle.
#include "RelayWatch.h"
#include "live/PanelArchiveSource.h"

#include "PolledLine.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Keeps what the watch reports, in order of arrival. Readings stay one per cycle, while the
// changes of all cycles run together in one list, so a test can count alarms without knowing which
// cycle brought them.
class RecordingSink : public IRelaySink {
public:
    std::vector<bool> availabilities;
    std::vector<RelayReading> readings;
    std::vector<RelayReading::AlarmChange> changes;
    std::vector<QString> models;

    void availability(const RelayConfig&, bool online) override { availabilities.push_back(online); }
    void identified(const RelayConfig&, const QString& model) override { models.push_back(model); }
    void cycleDone(const RelayConfig&, const RelayReading& reading,
                   const std::vector<RelayReading::AlarmChange>& cycleChanges) override {
        readings.push_back(reading);
        changes.insert(changes.end(), cycleChanges.begin(), cycleChanges.end());
    }
};

TEST(RelayWatch, EachCycleHandsItsReadingAndTheAlarmsThatChanged) {
    PolledLine line;
    ASSERT_TRUE(line.open());
    const RelayConfig config{"lift1", 1, QStringLiteral("Лифт 1"), {}};
    RecordingSink sink;
    const RelayCatalog catalog = RelayCatalog::load(VKP_PLUGIN_DIR);
    RelayWatch watch(config, line.link, sink, catalog, [] { return false; });
    // The archive reads the state the watch writes, so a poll shows in the next snapshot with no
    // step in between.
    PanelArchiveSource archive(watch.state());
    EXPECT_EQ(archive.snapshot().isConnected, 0) << "no record of zeros marked connected before the first cycle";

    ASSERT_EQ(line.relay.command("set 114 231"), "ok");
    watch.poll();
    EXPECT_EQ(archive.snapshot().isConnected, 1);
    EXPECT_EQ(archive.snapshot().nValue[14], 231);
    ASSERT_EQ(sink.readings.size(), 1u);
    EXPECT_EQ(sink.readings[0].firmware, watch.state().deviceVersion.load());
    EXPECT_EQ(sink.readings[0].link, RelayReading::Link::Working);
    EXPECT_EQ(sink.availabilities, std::vector<bool>{true});
    EXPECT_TRUE(sink.changes.empty());

    ASSERT_EQ(line.relay.command("alarm 1 123"), "ok");
    // The alarm need not show in the first cycle after it is set. The loop stops at the first
    // change and gives up after four cycles, so a missing alarm fails the check below instead of
    // hanging the test.
    for (int cycle = 0; cycle < 4 && sink.changes.empty(); ++cycle)
        watch.poll();
    ASSERT_EQ(sink.changes.size(), 1u);
    // Alarm 1 has index 0 and bit 0 of the mask, hence the mask of 1. The 123 given to the
    // simulator is in tenths and comes out as 12.3.
    EXPECT_EQ(sink.changes[0].index, 0);
    EXPECT_TRUE(sink.changes[0].raised);
    EXPECT_EQ(sink.changes[0].valueText, QStringLiteral("12.3 А"));
    EXPECT_EQ(sink.changes[0].value, 12.3);
    EXPECT_EQ(sink.readings.back().alarmMask, 1u);
    // The alarm stays set through eight more cycles, and the list must not grow with them.
    for (int cycle = 0; cycle < 8; ++cycle)
        watch.poll();
    EXPECT_EQ(sink.changes.size(), 1u) << "an alarm that stays is told once";
}

} // namespace
