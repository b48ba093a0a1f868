// The main window's parts without widgets: power selector texts, notification tips, the heating tip, the
// archive writer's source and the boxes it posts.
#include "app/HeatingTip.h"
#include "live/PanelArchiveSource.h"
#include "app/PostedMessageBoxes.h"
#include "app/PowerSelection.h"
#include "ScriptedMessageBoxes.h"
#include "app/TrayStatus.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <thread>

namespace {

// With a single loaded phase, the first choice and the fourth give the same 2.20 кВА, while the
// idle second phase gives 0.00 in choice 4.
TEST(PowerSelection, EachItemShowsItsQuantity) {
    // One phase of 10.0 A at 220 V with a power factor of 0.800 (P 1760, Q 1320, S 2200), the others idle.
    const MeasureDecoding::Power power =
        MeasureDecoding::power({100, 0, 0}, {220, 0, 0}, {800, 870, 1000});
    // Choices 12 to 14 are the three power factors in thousandths, so 870 reads "0.870", and they
    // show even for phases without current. The choices run from 0 to 14; -1, which a combo box
    // reports when nothing is selected, and 15 give an empty text.
    const struct {
        int choice;
        const char* text;
    } cases[] = {
        {0, "2.20 кВА"}, {1, "1.76 кВт"}, {2, "1.32 кВАр"}, {3, "2.20 кВА"},  {4, "0.00 кВА"},
        {6, "1.76 кВт"}, {9, "1.32 кВАр"}, {12, "0.800"},    {13, "0.870"},   {14, "1.000"},
        {-1, ""},        {15, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(PowerSelection::text(power, c.choice), QString::fromUtf8(c.text));
    }
}

TEST(TrayStatus, PictureAndTipFollowTheWriterAndBlink) {
    // Each state has two halves that next() returns in turn. Steady states have equal halves, so
    // they do not blink; recording alternates between 177 and 176. A writer that is not running
    // outweighs the record state, as the first case shows.
    const struct {
        int running;
        int record;
        TrayStatus::Shown first, second;
    } cases[] = {
        {0, 1, {178, "Запись базы данных невозможна"}, {178, "Запись базы данных невозможна"}},
        {1, 0, {177, "Запись базы данных отключена"}, {177, "Запись базы данных отключена"}},
        {1, 1, {177, "Запись базы данных отключена"}, {176, "Запись базы данных включена"}},
        {1, 3, {177, "Запись базы данных отключена"}, {178, "Запись базы данных приостановлена"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.running << " " << c.record);
        ArchiveState state;
        state.archiveRunning = c.running;
        state.recordState = c.record;
        // A new object for each case starts the alternation at its first half, and the third call
        // shows that it comes round again.
        TrayStatus tray;
        EXPECT_EQ(tray.next(state), c.first);
        EXPECT_EQ(tray.next(state), c.second);
        EXPECT_EQ(tray.next(state), c.first);
    }
    EXPECT_EQ(TrayStatus::opening(), (TrayStatus::Shown{177, "База данных ВКП-417-01"}));
}

TEST(HeatingTip, ThirtyPixelsBelowTheTopIsAHundredPercent) {
    // At a height of 130, each pixel is one percent: y 134 gives 0, 84 gives 50 and 34 gives 100.
    // Above that point the value is not capped, so y 0 gives 134. A height of 30 leaves nothing
    // below the thirty pixels and gives 0.
    const struct {
        int height, y, percent;
    } cases[] = {{130, 34, 100}, {130, 134, 0}, {130, 84, 50}, {130, 0, 134}, {30, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.y);
        EXPECT_EQ(HeatingTip::percent(c.height, c.y), c.percent);
    }
    EXPECT_EQ(HeatingTip::text(130, 34), QStringLiteral("Нагрев - 100%"));
}

TEST(PanelArchiveSource, CopiesOneWholePollWithTheFlags) {
    RelayState state;
    RelayReading reading;
    // Each value is different, so a shifted or skipped index in the copy would show.
    for (int i = 0; i < RelayReading::kValueCount; ++i)
        reading.values[i] = 1000 + i;
    reading.answered = true;
    state.publish(std::make_shared<const RelayReading>(reading));
    state.isConnected = 1;
    state.alarmMask = 0x4001;
    const ArchiveSnapshot snapshot = PanelArchiveSource(state).snapshot();
    EXPECT_EQ(snapshot.isConnected, 1);
    EXPECT_EQ(snapshot.alarmMask, 0x4001u);
    for (int i = 0; i < RelayReading::kValueCount; ++i)
        EXPECT_EQ(snapshot.nValue[i], 1000 + i);
}

TEST(PostedMessageBoxes, AWorkerGoesOnAndTheBoxShowsOnTheGuiThread) {
    ScriptedMessageBoxes shown;
    GuiTaskQueue tasks;
    PostedMessageBoxes posted(shown, tasks);
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    std::thread worker([&] {
        answer = posted.show("c", "t", QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    });
    // Joining before any event is processed is the point of the test: if show() waited for the GUI
    // thread, the worker would never end and this line would hang. The join also makes the answer
    // readable here without a race.
    worker.join();
    EXPECT_EQ(answer, QMessageBox::No) << "the worker goes on with the default button";
    EXPECT_TRUE(shown.boxes.empty()) << "not shown before the GUI thread runs";
    // This runs the queued task on the test's thread, which is the GUI thread, and the box appears
    // with the arguments the worker gave.
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].caption, QStringLiteral("c"));
    EXPECT_EQ(shown.boxes[0].text, QStringLiteral("t"));
    EXPECT_EQ(shown.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(shown.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(shown.boxes[0].thread, QCoreApplication::instance()->thread());
}

} // namespace
