// "Поиск…" of the settings window: the search dialog over the panel's own link (PanelScanLink) and the relay
// simulator playing two relays at 9600 bit/s while the record says 19200.
#include "settings/CSettingsDlg.h"
#include "ControlName.h"
#include "EventWait.h"
#include "live/PanelLinkState.h"
#include "live/PanelScanLink.h"
#include "RealInput.h"
#include "RelaySearchControls.h"
#include "RelaySearchDialog.h"
#include "ScanStrings.h"
#include "ScriptedMessageBoxes.h"
#include "settings/SettingsDlgControls.h"
#include "SearchWindowDriver.h"
#include "SimulatorProcess.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

namespace Control = SettingsDlgControl;

// Takes the window as an argument because the tests look up controls in both the settings window
// and the search dialog.
template <typename T> T* control(const QWidget& window, int id) {
    T* found = window.findChild<T*>(controlName(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// Holds a running relay simulator and a settings window wired to it, so that a search goes through
// the real scan link to simulated relays.
class CSettingsDlgSearchTest : public testing::Test {
protected:
    void SetUp() override {
        // Without a simulator port there is nothing to search; a fatal failure in SetUp keeps the
        // test body from running.
        ASSERT_FALSE(sim.link().isEmpty());
        PanelSettings::setText(record.wComPort, sim.link());
        record.nSpeed = 1; // 19200: the relays are not where the record thinks
        // Neither simulated relay has address 1, so the field shows whether a search changed it.
        record.nDevAddress = 1;
        record.nTimeRead = 10;
        dialog = std::make_unique<CSettingsDlg>(
            record, boxes, AutostartEntry{testenv::home() + "/search-autostart/e.desktop", QStringLiteral("/bin/true")});
        // The first function makes the scan link for the port it is given; the second tells
        // whether the panel is connected. Both capture the fixture, so a test may change
        // `connected` after this point and the window sees the new value.
        dialog->setRelaySearch(
            [this](const QString& port) {
                return std::make_unique<PanelScanLink>(state, port.toStdU16String(), PanelScanLink::Line{});
            },
            [this] { return connected; });
        dialog->show();
    }

    // Clicks "Поиск…" and runs `inSearch` on the search dialog once it is shown.
    void search(const std::function<void(RelaySearchDialog&)>& inSearch) {
        runSearch(*dialog, *control<QPushButton>(*dialog, Control::search), inSearch);
    }

    // The second relay is the one chosen below: address 6, with the version 26 that its list entry
    // shows.
    SimulatorProcess sim{{"--link", "p", "--speed", "9600", "--relay", "4", "--relay", "6:VKP417:26"}};
    PanelSettings record = PanelSettings::defaults();
    ScriptedMessageBoxes boxes;
    PanelLinkState state;
    bool connected = false;
    // Declared last and so destroyed first, while the state, the boxes and the simulator it was
    // wired to still exist.
    std::unique_ptr<CSettingsDlg> dialog;
};

TEST_F(CSettingsDlgSearchTest, TheChosenRelayFillsInSpeedAndAddress) {
    search([](RelaySearchDialog& found) {
        auto* results = control<QListWidget>(found, RelaySearchControl::results);
        // The relays turn up while events are processed, so the entry at index 1 may be read only
        // once both are listed.
        ASSERT_TRUE(waitForEvents([results] { return results->count() == 2; }));
        EXPECT_EQ(results->item(1)->text(), "адрес 6, 9600 бит/с: ВКП-417, версия 26, поддерживается");
        // A double click on the entry chooses it.
        const QPoint at = results->visualItemRect(results->item(1)).center();
        RealInput::click(*results->viewport(), at);
        // This click goes to the native window and not to the list, so the point is converted from
        // the viewport's coordinates to the window's.
        QTest::mouseDClick(results->viewport()->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           results->viewport()->mapTo(results->window(), at));
        EXPECT_FALSE(found.isVisible());
    });
    EXPECT_EQ(control<QComboBox>(*dialog, Control::speed)->currentText(), "9600");
    EXPECT_EQ(control<QLineEdit>(*dialog, Control::deviceAddress)->text(), "6");
    EXPECT_EQ(dialog->working().devAddress, 6);
    // Position 0 in the speed list is 9600 and position 1 is 19200. The working copy must follow
    // the box, as it is what gets saved.
    EXPECT_EQ(dialog->working().speed, 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CSettingsDlgSearchTest, NoSearchWhileThePanelIsConnected) {
    connected = true;
    RealInput::click(*control<QPushButton>(*dialog, Control::search));
    // The refusal must come before any search dialog is made, and the address stays the record's
    // 1.
    EXPECT_EQ(dialog->findChild<RelaySearchDialog*>(), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, ScanText::searchPortBusy);
    EXPECT_EQ(control<QLineEdit>(*dialog, Control::deviceAddress)->text(), "1");
}

} // namespace
