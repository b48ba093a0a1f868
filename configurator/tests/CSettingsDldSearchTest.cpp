// "Поиск…" of the link settings: the search dialog over the simulator playing two relays at 19200 bit/s.
#include "ConfiguratorTestSupport.h"
#include "EventWait.h"
#include "RealInput.h"
#include "RelaySearchControls.h"
#include "RelaySearchDialog.h"
#include "ScanStrings.h"
#include "SearchWindowDriver.h"
#include "SimulatorProcess.h"
#include "resources/ConfiguratorStrings.h"
#include "window/CSettingsDld.h"
#include "window/SettingsDldControls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

namespace Control = SettingsDldControl;

// The simulator plays relays 7 and 12 at 19200, while the stored settings say 9600 and address 1.
// A speed or address taken over from the search therefore always differs from what the dialog
// showed before.
class CSettingsDldSearchTest : public testing::Test {
protected:
    void SetUp() override {
        clearStore();
        // A fatal failure in SetUp() makes the test framework skip the test body, so no test runs
        // without a simulated port.
        ASSERT_FALSE(sim.link().isEmpty());
        ConfiguratorStore store;
        store.setValue(QStringLiteral("com_port"), sim.link());
        store.setValue(QStringLiteral("com_speed"), 2); // 9600: the relays are not where they are thought
        store.setValue(QStringLiteral("com_adress"), 1);
        store.setValue(QStringLiteral("com_timeRd"), 10);
    }

    // Clicks "Поиск…" and runs `inSearch` on the search dialog once it is shown.
    void search(CSettingsDld& dialog, const std::function<void(RelaySearchDialog&)>& inSearch) {
        dialog.show();
        // A failed ASSERT inside `inSearch` leaves only that function; the checks that follow
        // search() in the test still run.
        runSearch(dialog, *control<QPushButton>(dialog, Control::search), inSearch);
    }

    SimulatorProcess sim{{"--link", "q", "--speed", "19200", "--relay", "7", "--relay", "12:VKP417:25"}};
    RecordingBoxes boxes;
};

TEST_F(CSettingsDldSearchTest, TheChosenRelayFillsInSpeedAndAddress) {
    CSettingsDld dialog(boxes, nullptr);
    search(dialog, [](RelaySearchDialog& found) {
        auto* results = control<QListWidget>(found, RelaySearchControl::results);
        // Both relays must be listed before one is picked: relay 12 is expected as the second
        // entry, at index 1.
        ASSERT_TRUE(waitForEvents([results] { return results->count() == 2; }));
        EXPECT_EQ(results->item(1)->text(), "адрес 12, 19200 бит/с: ВКП-417, версия 25, поддерживается");
        // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not
        // to the list widget.
        RealInput::click(*results->viewport(), results->visualItemRect(results->item(1)).center());
        RealInput::click(*control<QPushButton>(found, RelaySearchControl::choose));
        EXPECT_FALSE(found.isVisible());
    });
    EXPECT_EQ(control<QComboBox>(dialog, Control::speed)->currentText(), "19200");
    EXPECT_EQ(control<QLineEdit>(dialog, Control::address)->text(), "12");
    // Speeds are kept as list positions: 3 is 19200, where the stored 2 was 9600.
    EXPECT_EQ(dialog.working().speed, 3);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CSettingsDldSearchTest, CancelEndsTheSearchAndChangesNothing) {
    CSettingsDld dialog(boxes, nullptr);
    search(dialog, [](RelaySearchDialog& found) {
        auto* progress = control<QProgressBar>(found, RelaySearchControl::progress);
        // Waiting for some progress makes sure that the cancel hits a running search and not one
        // that has yet to start.
        ASSERT_TRUE(waitForEvents([progress] { return progress->value() > 10; }));
        EXPECT_TRUE(found.searching());
        RealInput::click(*control<QPushButton>(found, RelaySearchControl::cancel));
        EXPECT_FALSE(found.isVisible());
        EXPECT_FALSE(found.chosen().has_value());
    });
    // Both are the values from SetUp().
    EXPECT_EQ(control<QComboBox>(dialog, Control::speed)->currentText(), "9600");
    EXPECT_EQ(control<QLineEdit>(dialog, Control::address)->text(), "1");
}

TEST_F(CSettingsDldSearchTest, NoSearchWhileATransferHoldsThePort) {
    CSettingsDld dialog(boxes, nullptr);
    // The dialog asks this function whether the port is taken. When it says yes, the click ends in
    // one message and no search dialog is created.
    dialog.setPortInUse([] { return true; });
    dialog.show();
    RealInput::click(*control<QPushButton>(dialog, Control::search));
    EXPECT_EQ(dialog.findChild<RelaySearchDialog*>(), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, ScanText::searchPortBusy);
}

} // namespace
