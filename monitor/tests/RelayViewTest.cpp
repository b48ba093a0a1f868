/*
 * Feeds alarm list rows and deletions to a RelayView and checks what it makes of them: a queue of
 * raised and cleared changes, and the value and time kept for each alarm. Rows carry their number
 * as text counted from 1, while changes and values are indexed from 0. takeChanges hands out what
 * has gathered since the last call, so each check covers only the steps just before it.
 */
#include "RelayView.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

AlarmRow row(const char* number, const char* value) { return {number, "name", "code", value, "12:00:00"}; }

struct Change {
    int index;
    bool raised;
    QString value;
};

// The sizes must match before the loop, as it indexes both lists by the expected one. A failed
// ASSERT leaves this helper only, and the calling test goes on.
void expectChanges(RelayView& view, const std::vector<Change>& expected) {
    const std::vector<AlarmChange> changes = view.takeChanges();
    ASSERT_EQ(changes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].index, expected[i].index);
        EXPECT_EQ(changes[i].raised, expected[i].raised);
        EXPECT_EQ(changes[i].value, expected[i].value);
        EXPECT_TRUE(changes[i].time.isValid());
    }
}

TEST(RelayViewTest, AlarmListBecomesEvents) {
    RelayView view;
    view.insertAlarmRow(row("1", "12.3 А"));
    view.insertAlarmRow(row("3", "err"));
    expectChanges(view, {{0, true, "12.3 А"}, {2, true, "err"}});
    EXPECT_EQ(view.values()[0], "12.3 А");
    EXPECT_TRUE(view.since()[2].isValid());

    view.deleteAlarmRows("1");
    view.deleteAlarmRows("1"); // no longer listed: nothing more to tell
    expectChanges(view, {{0, false, ""}});
    EXPECT_TRUE(view.values()[0].isEmpty());

    view.insertAlarmRow(row("32", QStringLiteral("Нет").toUtf8().constData()));
    view.deleteAllAlarmRows();
    // Row 3 is still listed from the start of the test, so clearing the list ends both it and row
    // 32, at indexes 2 and 31.
    expectChanges(view, {{31, true, QStringLiteral("Нет")}, {2, false, ""}, {31, false, ""}});
    view.deleteAllAlarmRows();
    expectChanges(view, {});
}

TEST(RelayViewTest, ResetEmptiesTheListSilently) {
    RelayView view;
    view.insertAlarmRow(row("5", "1.0 А"));
    // Takes the raised change out of the way, so that the empty list below speaks for the reset
    // alone.
    view.takeChanges();
    view.reset();
    expectChanges(view, {});
    EXPECT_TRUE(view.values()[4].isEmpty());
    view.deleteAlarmRows("5"); // gone with the reset
    expectChanges(view, {});
}

} // namespace
