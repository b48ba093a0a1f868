/*
 * Checks the queue between a worker thread and the panel view: calls wait in QueuedPanelView and
 * reach the target only when the receiving thread processes its events. Values are merged per
 * control, while alarm row operations are kept in order.
 */
#include "live/QueuedPanelView.h"
#include "RecordingView.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(QueuedPanelView, KeepsTheLatestValuePerControlAndOneFlush) {
    RecordingView target;
    QueuedPanelView queued(target);
    std::thread worker([&] {
        for (int i = 0; i <= 10000; ++i) {
            queued.setText(1061, QString::number(i));
            queued.setBarPos(1035, i);
            queued.setLamp(1059, i % 2 == 0);
        }
    });
    // No events run here before the join, so nothing is delivered midway and the count is final:
    // 30003 calls have merged into three entries.
    worker.join();
    EXPECT_EQ(queued.waiting(), 3u);
    QCoreApplication::processEvents();
    EXPECT_EQ(queued.waiting(), 0u);
    EXPECT_EQ(target.text(1061), QStringLiteral("10000"));
    EXPECT_EQ(target.barPos[1035], 10000);
    // The last round has i = 10000, which is even, so the lamp ends lit.
    EXPECT_TRUE(target.lamps[1059]);
    EXPECT_EQ(target.updates, 3);
}

TEST(QueuedPanelView, AlarmRowsKeepTheirOrderAndAClearDropsEarlierOnes) {
    RecordingView target;
    QueuedPanelView queued(target);
    queued.insertAlarmRow({"1", "", "", "", ""});
    queued.deleteAllAlarmRows();
    queued.insertAlarmRow({"3", "", "", "", ""});
    queued.insertAlarmRow({"5", "", "", "", ""});
    queued.deleteAlarmRows("3");
    // All five calls are still queued; the row ahead of the clear is dropped only on delivery,
    // leaving four updates.
    EXPECT_EQ(queued.waiting(), 5u);
    QCoreApplication::processEvents();
    EXPECT_EQ(target.rowNumbers(), (QStringList{"5"}));
    EXPECT_EQ(target.updates, 4); // the first row never reached the window
}

TEST(QueuedPanelView, DiscardDropsWhatWaits) {
    RecordingView target;
    QueuedPanelView queued(target);
    queued.setText(1081, "x");
    queued.discard();
    // Events run after the discard, so a flush that was already posted would show up here if it
    // still delivered something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(target.texts.empty());
}

} // namespace
