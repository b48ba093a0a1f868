// The communication settings dialog with a running relay simulator as the port that is present.
#include "ConfiguratorTestSupport.h"
#include "RealInput.h"
#include "SimulatorProcess.h"
#include "app/VersionRegister.h"
#include "resources/ConfiguratorStrings.h"
#include "settings/PanelSettingsStore.h"
#include "table/ParameterModel.h"
#include "window/CSettingsDld.h"
#include "window/SettingsDldControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QAbstractItemView>

#include <gtest/gtest.h>

namespace {

namespace Control = SettingsDldControl;

// The simulator's link is a port that is present, and its firmware number 25 is what the tests
// read back from register 203 to prove that stored settings reach the relay. The tests look at
// three places: the controls, the dialog's working() copy, and the store, which must stay
// unchanged until OK is accepted.
class CSettingsDldTest : public testing::Test {
protected:
    void SetUp() override {
        clearStore();
        // Without a link there is no port to offer; a fatal failure here skips the test body.
        ASSERT_FALSE(sim.link().isEmpty());
    }
    // Shows the dialog before each click, so a test can call it again on the same dialog after a
    // refusal.
    void clickOk(CSettingsDld& dialog) {
        dialog.show();
        RealInput::click(*control<QPushButton>(dialog, Control::ok));
    }

    // A short link name: tarvesk_io takes device paths of up to 49 characters.
    SimulatorProcess sim{{"--link", "s", "--firmware", "25"}};
    RecordingBoxes boxes;
};

TEST_F(CSettingsDldTest, OffersTheSimulatorAndSelectsTheStoredPort) {
    ConfiguratorStore().setValue(QStringLiteral("com_port"), sim.link());
    CSettingsDld dialog(boxes, nullptr);
    auto* ports = control<QComboBox>(dialog, Control::port);
    ASSERT_NE(ports, nullptr);
    EXPECT_GE(ports->findText(sim.link()), 0);
    EXPECT_EQ(ports->currentText(), sim.link());
    EXPECT_EQ(dialog.working().port, sim.link());
}

TEST_F(CSettingsDldTest, StoredPortThatIsNotPresentSelectsTheFirstFound) {
    CSettingsDld dialog(boxes, nullptr); // "COM1" by default: no such port here
    auto* ports = control<QComboBox>(dialog, Control::port);
    ASSERT_GT(ports->count(), 0);
    EXPECT_EQ(ports->currentIndex(), 0);
    // The working copy has to follow the fallback; otherwise the dialog would show one port and
    // work with another.
    EXPECT_EQ(dialog.working().port, ports->itemText(0));
}

TEST_F(CSettingsDldTest, ListsShowTheStoredPositions) {
    struct Case {
        int list;
        const char* name;
        int stored;
        QString shown; // empty: no selection
    };
    // The stored numbers are positions in the lists, not the values themselves: speed 3 is "19200"
    // and data bits 0 is "8". A position outside the list, such as 7 or -1, leaves the list
    // without a selection instead of falling back to an entry.
    const Case cases[] = {
        {Control::speed, "com_speed", 3, QStringLiteral("19200")},
        {Control::stopBits, "com_stop", 2, QStringLiteral("2")},
        {Control::parity, "com_parity", 2, QStringLiteral("Чет")},
        {Control::dataBits, "com_bites", 0, QStringLiteral("8")},
        {Control::speed, "com_speed", 7, QString()},
        {Control::parity, "com_parity", -1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.stored));
        // Each case stores one name only, so the name left by the case before has to go.
        clearStore();
        ConfiguratorStore().setValue(QLatin1String(c.name), c.stored);
        CSettingsDld dialog(boxes, nullptr);
        auto* list = control<QComboBox>(dialog, c.list);
        EXPECT_EQ(list->currentText(), c.shown);
        // Tells a list with no selection from one whose selected entry has an empty text.
        EXPECT_EQ(list->currentIndex() < 0, c.shown.isEmpty());
    }
}

TEST_F(CSettingsDldTest, ChosenSpeed19200IsStoredAsPosition3AndOpensTheLine) {
    ConfiguratorStore().setValue(QStringLiteral("com_port"), sim.link());
    CSettingsDld dialog(boxes, nullptr);
    control<QComboBox>(dialog, Control::speed)->setCurrentIndex(3);
    clickOk(dialog);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const LinkSettings stored = LinkSettings::load();
    EXPECT_EQ(stored.speed, 3);
    // The position in the list (3) and the speed code (4) are different numbers for the same
    // 19200; mixing them up would set another speed.
    EXPECT_EQ(stored.speedCode(), 4u);
    EXPECT_EQ(stored.port, sim.link());
    EXPECT_EQ(VersionRegister::read(stored, 203), 25) << "the stored settings reach the relay";
}

TEST_F(CSettingsDldTest, RefusesZeroOrEmptyNumbersAndStoresNothing) {
    struct Case {
        int box;
        const char* text;
    };
    const Case cases[] = {{Control::writeTimeout, "0"},
                          {Control::readTimeout, "0"},
                          {Control::address, "0"},
                          {Control::writeTimeout, ""},
                          {Control::address, "-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " '" + c.text + "'");
        clearStore();
        // The boxes belong to the fixture and collect messages over all cases, so they are emptied
        // for the count of one below.
        boxes.shown.clear();
        CSettingsDld dialog(boxes, nullptr);
        control<QLineEdit>(dialog, c.box)->setText(QString::fromLatin1(c.text));
        clickOk(dialog);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, ConfiguratorText::programCaption);
        EXPECT_EQ(boxes.shown[0].text, ConfiguratorText::settingsRefused);
        EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
        // A refusal leaves the dialog unaccepted, so the same dialog can be corrected and
        // confirmed below.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(storedNames().isEmpty());

        // 1 is the lowest number that both the time-outs and the address allow.
        control<QLineEdit>(dialog, c.box)->setText(QStringLiteral("1"));
        clickOk(dialog);
        // Still the one message from the refusal: the accepted click adds none.
        EXPECT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(storedNames().isEmpty());
    }
}

// Time-outs outside 1 to 10000 ms, and addresses that are no slave address (1 to 247 in ASCII digits), are
// refused with their box marked while it holds them; the box is clear again once the text is in range. An
// address of 0 would reach every device of the line, 300 would be slave 44 on the wire.
TEST_F(CSettingsDldTest, NumbersOutsideTheirRangeAreMarkedAndRefused) {
    struct Case {
        int box;
        const char* text;
        bool allowed;
    };
    // The pairs 10000 and 10001, and 247 and 248, sit on either side of the upper limits. "+5" is
    // refused although it would convert to 5, because an address may hold digits only.
    const Case cases[] = {{Control::writeTimeout, "10001", false}, {Control::readTimeout, "-1", false},
                          {Control::readTimeout, "99999999", false}, {Control::writeTimeout, "-100", false},
                          {Control::readTimeout, "10000", true},     {Control::writeTimeout, "1", true},
                          {Control::address, "0", false},            {Control::address, "-3", false},
                          {Control::address, "248", false},          {Control::address, "300", false},
                          {Control::address, "+5", false},           {Control::address, "2147483647", false},
                          {Control::address, "1", true},             {Control::address, "247", true}};
    // Returns the stored field that belongs to a box; anything other than the address and the read
    // time-out is taken as the write time-out.
    const auto stored = [](int box) {
        const LinkSettings link = LinkSettings::load();
        return box == Control::address ? link.address : box == Control::readTimeout ? link.readTimeout : link.writeTimeout;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " '" + c.text + "'");
        clearStore();
        boxes.shown.clear();
        CSettingsDld dialog(boxes, nullptr);
        dialog.show();
        auto* box = control<QLineEdit>(dialog, c.box);
        RealInput::typeOver(*box, QString::fromLatin1(c.text));
        // The box must take the text as typed. If it swallowed characters, the checks below would
        // be about another number than the case names.
        ASSERT_EQ(box->text(), QString::fromLatin1(c.text));
        // Compares two booleans, so it checks both directions: a refused text is marked and an
        // allowed one is not.
        EXPECT_EQ(box->palette().color(QPalette::Base) == ParameterModel::kOutsideLimitsBackground, !c.allowed);
        RealInput::click(*control<QPushButton>(dialog, Control::ok));
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.allowed);
        EXPECT_EQ(storedNames().isEmpty(), !c.allowed);
        // Fatal, because the first message is read by index just below.
        ASSERT_EQ(boxes.shown.size(), c.allowed ? 0u : 1u);
        if (!c.allowed) {
            EXPECT_EQ(boxes.shown[0].text, ConfiguratorText::settingsRefused);
            // 12 is in range for all three boxes. The refused dialog is still open, loses its mark
            // and then stores 12, which is the number expected at the end of the loop for each
            // refused case.
            RealInput::typeOver(*box, QStringLiteral("12"));
            EXPECT_NE(box->palette().color(QPalette::Base), ParameterModel::kOutsideLimitsBackground);
            RealInput::click(*control<QPushButton>(dialog, Control::ok));
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
        EXPECT_EQ(stored(c.box), c.allowed ? QString::fromLatin1(c.text).toInt() : 12);
    }
}

// A stored time-out outside the range (an old setting, an edited file) opens the dialog marked.
TEST_F(CSettingsDldTest, AStoredTimeOutOutsideTheRangeIsMarked) {
    ConfiguratorStore().setValue(QStringLiteral("com_timeRd"), -1);
    CSettingsDld dialog(boxes, nullptr);
    // The dialog is neither shown nor typed into, so the mark must already be set when it is
    // constructed. The write time-out, left at its default, shows that only the box at fault is
    // marked.
    EXPECT_EQ(control<QLineEdit>(dialog, Control::readTimeout)->palette().color(QPalette::Base),
              ParameterModel::kOutsideLimitsBackground);
    EXPECT_NE(control<QLineEdit>(dialog, Control::writeTimeout)->palette().color(QPalette::Base),
              ParameterModel::kOutsideLimitsBackground);
}

// Chooses the port list's last entry, "Сетевой порт…", as a user does: opens the list and picks it by key.
void chooseLastPort(QComboBox& ports) {
    // The click opens the list, which is a view of its own, so the keys go to that view and not to
    // the combo box: End moves to the last entry and Return takes it.
    RealInput::click(ports);
    RealInput::key(*ports.view(), Qt::Key_End);
    RealInput::key(*ports.view(), Qt::Key_Return);
}

TEST_F(CSettingsDldTest, GatewayAddressIsTypedUnderTheNetworkEntryAndABadOneIsRefused) {
    CSettingsDld dialog(boxes, nullptr);
    dialog.show();
    auto* ports = control<QComboBox>(dialog, Control::port);
    auto* gateway = control<QLineEdit>(dialog, Control::gatewayAddress);
    auto* note = control<QLabel>(dialog, Control::networkNote);
    // The address box and the note belong to the network entry alone, so with a serial port
    // selected the box is disabled and the note hidden.
    EXPECT_FALSE(gateway->isEnabled());
    EXPECT_FALSE(note->isVisible());
    chooseLastPort(*ports);
    ASSERT_EQ(ports->currentText(), QStringLiteral("Сетевой порт…"));
    EXPECT_TRUE(gateway->isEnabled());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(),
              QStringLiteral("Для сетевого порта скорость, биты данных, четность и стоповые биты не используются."));
    // RS-485 mode is switched off along with the four serial settings, although the note does not
    // name it.
    for (const int id : {Control::speed, Control::dataBits, Control::parity, Control::stopBits, Control::rs485Mode})
        EXPECT_FALSE(control<QWidget>(dialog, id)->isEnabled()) << id;

    // Port numbers run from 1 to 65535, so 0 and 65536 are the nearest wrong ones. The others are
    // a scheme that the dialog does not take and an empty text.
    for (const char* bad : {"tcp://gw:0", "rtu+tcp://gw:65536", "http://gw:80", ""}) {
        SCOPED_TRACE(bad);
        boxes.shown.clear();
        RealInput::typeOver(*gateway, QString::fromUtf8(bad));
        EXPECT_EQ(gateway->palette().color(QPalette::Base), ParameterModel::kOutsideLimitsBackground);
        RealInput::click(*control<QPushButton>(dialog, Control::ok));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, ConfiguratorText::settingsRefused);
        EXPECT_TRUE(storedNames().isEmpty());
    }
    // Typed into the dialog that has just refused four addresses: a good one clears the mark and
    // OK goes through.
    RealInput::typeOver(*gateway, QStringLiteral("tcp://127.0.0.1:1502"));
    EXPECT_NE(gateway->palette().color(QPalette::Base), ParameterModel::kOutsideLimitsBackground);
    RealInput::click(*control<QPushButton>(dialog, Control::ok));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A network address is stored in the same field as a serial port's path, so there is no
    // separate setting for it.
    EXPECT_EQ(LinkSettings::load().port, QStringLiteral("tcp://127.0.0.1:1502"));

    // A new dialog must recognise the stored port as a network address: the list shows the network
    // entry, the address returns to its own box, and working() holds the address rather than the
    // entry's text.
    CSettingsDld again(boxes, nullptr);
    EXPECT_EQ(control<QComboBox>(again, Control::port)->currentText(), QStringLiteral("Сетевой порт…"));
    EXPECT_EQ(control<QLineEdit>(again, Control::gatewayAddress)->text(), QStringLiteral("tcp://127.0.0.1:1502"));
    EXPECT_EQ(again.working().port, QStringLiteral("tcp://127.0.0.1:1502"));
}

TEST_F(CSettingsDldTest, Rs485ModeIsOffByDefaultAndStoredWithTheOthers) {
    // The simulator's link is stored first, so that the settings confirmed here lead to the relay
    // that is read at the end.
    ConfiguratorStore().setValue(QStringLiteral("com_port"), sim.link());
    CSettingsDld dialog(boxes, nullptr);
    dialog.show();
    auto* rs485 = control<QCheckBox>(dialog, Control::rs485Mode);
    EXPECT_EQ(rs485->text(), QStringLiteral("Режим RS-485 (RTS при передаче)"));
    EXPECT_FALSE(rs485->isChecked());
    RealInput::click(*rs485);
    RealInput::click(*control<QPushButton>(dialog, Control::ok));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const LinkSettings stored = LinkSettings::load();
    EXPECT_TRUE(stored.rs485);
    // A pseudo-terminal has no RS-485 mode: the port still opens and the relay answers.
    EXPECT_EQ(VersionRegister::read(stored, 203), 25);
}

// "Как в панели" fills in the link the panel has stored (its own store writer made the file): port, speed,
// parity, stop bits, address and RS-485 mode. Only "OK" stores them, and then the configurator reaches the
// relay the panel talks to.
TEST_F(CSettingsDldTest, AsInThePanelFillsInThePanelsStoredLink) {
    // A second relay beside the fixture's, with its own address and speed, so the final read
    // succeeds only with the link taken from the panel.
    SimulatorProcess relay({"--link", "p", "--firmware", "25", "--address", "17", "--speed", "19200"});
    // The panel counts its positions differently from the configurator: its speed 0 is 9600, which
    // is position 2 in the configurator, and its parity 0 is "Чет", also position 2 there. The
    // numbers must be translated and not copied, so the cases compare the shown texts. The case
    // with 19200 stays last, because the read after the loop uses the link that the last case
    // stored.
    const struct {
        std::int32_t speed, parity, stopBits; // the panel's own positions
        const char* shownSpeed;
        const char* shownParity;
        const char* shownStopBits;
    } cases[] = {{0, 0, 1, "9600", "Чет", "2"}, {0, 2, 0, "9600", "Нет", "1"}, {1, 1, 0, "19200", "Нечет", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownSpeed + std::string(" ") + c.shownParity + " " + c.shownStopBits);
        clearStore();
        PanelSettings panel = PanelSettings::defaults();
        PanelSettings::setText(panel.wComPort, relay.link());
        panel.nSpeed = c.speed;
        panel.nParity = c.parity;
        panel.nStopBits = c.stopBits;
        panel.nDevAddress = 17;
        // Saved before the dialog is constructed, as the button is expected to be enabled from the
        // start. RS-485 mode is not part of the record and is saved by a call of its own.
        ASSERT_TRUE(PanelSettingsStore::save(panel));
        ASSERT_TRUE(PanelSettingsStore::setRs485Mode(true));

        CSettingsDld dialog(boxes, nullptr);
        dialog.show();
        auto* asPanel = control<QPushButton>(dialog, Control::asPanel);
        ASSERT_TRUE(asPanel->isEnabled());
        EXPECT_EQ(asPanel->text(), QStringLiteral("Как в панели"));
        RealInput::click(*asPanel);
        // The device path is taken from the entry's data, not from its text.
        EXPECT_EQ(control<QComboBox>(dialog, Control::port)->currentData().toString(), relay.link());
        EXPECT_EQ(control<QComboBox>(dialog, Control::speed)->currentText(), QString::fromUtf8(c.shownSpeed));
        EXPECT_EQ(control<QComboBox>(dialog, Control::parity)->currentText(), QString::fromUtf8(c.shownParity));
        EXPECT_EQ(control<QComboBox>(dialog, Control::stopBits)->currentText(), QString::fromUtf8(c.shownStopBits));
        EXPECT_EQ(control<QLineEdit>(dialog, Control::address)->text(), QStringLiteral("17"));
        EXPECT_TRUE(control<QCheckBox>(dialog, Control::rs485Mode)->isChecked());
        // storedNames() does not list what the panel has just saved, so an empty result means that
        // the configurator itself has stored nothing yet.
        EXPECT_TRUE(storedNames().isEmpty()) << "the button only fills in the controls";

        RealInput::key(dialog, Qt::Key_Return); // "OK", the dialog's default button
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        const LinkSettings stored = LinkSettings::load();
        EXPECT_EQ(stored.port, relay.link());
        // The stored positions are turned back into texts through the configurator's own lists, so
        // a panel position stored untranslated would give a wrong text here.
        EXPECT_EQ(ConfiguratorText::speeds[stored.speed], QString::fromUtf8(c.shownSpeed));
        EXPECT_EQ(ConfiguratorText::parities[stored.parity], QString::fromUtf8(c.shownParity));
        EXPECT_EQ(ConfiguratorText::stopBits[stored.stopBits], QString::fromUtf8(c.shownStopBits));
        EXPECT_EQ(stored.address, 17);
        EXPECT_TRUE(stored.rs485);
    }
    // The boxes are not emptied in this test, so this covers all three cases.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(VersionRegister::read(LinkSettings::load(), 203), 25) << "the panel's link reaches its relay";
}

// Without a port stored by the panel (its record's defaults are what it reads when it has stored nothing) the
// button is disabled and says why; a stored port that is not present now is named, and none is chosen.
TEST_F(CSettingsDldTest, AsInThePanelWithoutTheStoredPort) {
    // A saved record that holds only the defaults must count the same as no record at all.
    ASSERT_TRUE(PanelSettingsStore::save(PanelSettings::defaults()));
    {
        // The button's state is checked on a fresh dialog, and the block ends its life before the
        // panel's record is changed below.
        CSettingsDld dialog(boxes, nullptr);
        auto* asPanel = control<QPushButton>(dialog, Control::asPanel);
        EXPECT_FALSE(asPanel->isEnabled());
        EXPECT_EQ(asPanel->toolTip(), ConfiguratorText::panelStoredNothing);
    }
    PanelSettings panel = PanelSettings::defaults();
    PanelSettings::setText(panel.wComPort, QStringLiteral("/dev/ttyUSB-nowhere"));
    ASSERT_TRUE(PanelSettingsStore::save(panel));
    CSettingsDld dialog(boxes, nullptr);
    dialog.show();
    RealInput::click(*control<QPushButton>(dialog, Control::asPanel));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, ConfiguratorText::panelPortMissing.arg(QStringLiteral("/dev/ttyUSB-nowhere")));
    // The missing port leaves the list without a selection rather than at some port that is
    // present, so the user cannot confirm a wrong one unnoticed. OK is then refused with a second
    // message, which is why the last one is read.
    EXPECT_EQ(control<QComboBox>(dialog, Control::port)->currentIndex(), -1);
    RealInput::click(*control<QPushButton>(dialog, Control::ok));
    EXPECT_EQ(boxes.shown.back().text, ConfiguratorText::settingsRefused);
    EXPECT_TRUE(storedNames().isEmpty());
}

TEST_F(CSettingsDldTest, CancelStoresNothing) {
    CSettingsDld dialog(boxes, nullptr);
    // Two controls are changed without OK. The store was emptied by SetUp(), so any name found
    // after the cancel would come from this dialog.
    control<QComboBox>(dialog, Control::speed)->setCurrentIndex(0);
    control<QLineEdit>(dialog, Control::readTimeout)->setText(QStringLiteral("500"));
    dialog.show();
    RealInput::click(*control<QPushButton>(dialog, Control::cancel));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(storedNames().isEmpty());
}

} // namespace
