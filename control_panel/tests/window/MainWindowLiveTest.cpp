// The main window driven against the relay simulator: values in their numbered labels with their formats,
// bars, lamps, speed buttons, power selectors, the journal button, the notification tips and the close.
#include "archive/ArchiveFileName.h"
#include "archive/ArchiveFolder.h"
#include "archive/ArchiveSettingsStore.h"
#include "browser/CDataDlg.h"
#include "widgets/CGraph.h"
#include "settings/CSettingsDlg.h"
#include "widgets/CXLabel.h"
#include "widgets/CXLed.h"
#include "widgets/CXListCtrl.h"
#include "widgets/CXProgressCtrl.h"
#include "MainWindowFixture.h"
#include "platform/PanelFolders.h"
#include "settings/PanelSettingsStore.h"
#include "resources/PanelStrings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace MainWindowControl;

// Each case sets one relay register through the simulator and waits for the poll to bring it to
// the label, so 123 in register 100 must arrive as "12.3 А". The pairs for registers 126, 127 and
// 128 sit on both sides of a limit: 899 in register 127 still shows seconds, while 900 shows
// "Нет".
TEST_F(MainWindowTest, LiveValuesShowInTheirLabelsWithTheirFormats) {
    startRelay();
    openWindow();
    // A bar of 0 means that the case checks the label alone. Where a bar is given, its position is
    // the raw register value, except past the limit: 900 in register 127 empties the bar to 0
    // instead of filling it further.
    const struct {
        int reg;
        int value;
        int label;
        const char* text;
        int bar;
        int barPos;
    } cases[] = {
        {100, 123, phaseCurrent1, "12.3 А", phaseCurrentBar1, 123},
        {125, 500, mainsFrequency, "50.0 Гц", 0, 0},
        {114, 231, phaseVoltage1, "231 В", phaseVoltageBar1, 231},
        {127, 899, autoRecloseTime, "899 сек", autoRecloseBar, 899},
        {127, 900, autoRecloseTime, "Нет", autoRecloseBar, 0},
        {126, 600, timeToOverloadTrip, "600 сек", 0, 0},
        {126, 601, timeToOverloadTrip, "Нет", 0, 0},
        {128, 900, overloadWaitTime, "900 сек", 0, 0},
        {128, 901, overloadWaitTime, "Нет", 0, 0},
        {129, 2345, insulation, "234.5 МОм", 0, 0},
    };
    // The window connects before any register is set, so each case has to travel through a poll of
    // the running link and cannot be satisfied by the values read at the start.
    press(MainWindowControl::connectButton);
    ASSERT_TRUE(waitFor([&] { return text(connectionState) == PanelText::stateConnected; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reg << " = " << c.value);
        ASSERT_EQ(command("set " + std::to_string(c.reg) + " " + std::to_string(c.value)), "ok");
        EXPECT_TRUE(waitFor([&] { return text(c.label) == QString::fromUtf8(c.text); }))
            << text(c.label).toStdString();
        if (c.bar != 0) {
            EXPECT_TRUE(waitFor([&] { return control<CXProgressCtrl>(c.bar)->getPos() == c.barPos; }))
                << control<CXProgressCtrl>(c.bar)->getPos();
        }
    }
    EXPECT_TRUE(window->windowTitle().startsWith(PanelText::mainCaption + PanelText::titleSeparator));
    EXPECT_EQ(text(MainWindowControl::connectButton), PanelText::disconnectButton);
    // While connected, the settings and the device parameters are locked, and the connect button
    // has turned into the disconnect button.
    EXPECT_FALSE(control(MainWindowControl::settings)->isEnabled());
    EXPECT_FALSE(control(deviceParameters)->isEnabled());
    EXPECT_TRUE(control<CGraph>(heatingGraph)->scrollTimer().isActive());
}

TEST_F(MainWindowTest, LampsSpeedButtonsAndAlarmListFollowTheRelay) {
    startRelay();
    openWindow();
    auto* alarm = control<CXLed>(alarmLamp);
    // The blink timer runs from the moment the window opens, before any connection. The lamp's
    // state is separate from it and is checked below, once an alarm is raised.
    EXPECT_TRUE(alarm->blinkTimer().isActive());
    EXPECT_EQ(alarm->blinkTimer().interval(), 500);
    // The two registers get different values so that the bar range below tells which one was used:
    // 30 gives 450, whereas 20 would give 300. They are set before connecting, as is the motor
    // start, so the window has to pick up a motor that is already running.
    ASSERT_EQ(command("set 150 20"), "ok");
    ASSERT_EQ(command("set 151 30"), "ok");
    ASSERT_EQ(command("motor start high"), "ok");
    ASSERT_TRUE(connectAndWaitFor(connectionState, PanelText::stateConnected));
    EXPECT_TRUE(waitFor([&] { return control<QRadioButton>(highSpeed)->isChecked(); }));
    EXPECT_FALSE(control<QRadioButton>(lowSpeed)->isChecked());
    EXPECT_TRUE(waitFor([&] { return control<CXLed>(motorRelayLamp)->getState() == 1; }));
    // The rated current of the high speed sets the phase-current bars: 15 × 30 with the mark at 10 × 30.
    EXPECT_TRUE(waitFor([&] { return control<CXProgressCtrl>(phaseCurrentBar1)->getRangeMax() == 450; }));

    ASSERT_EQ(command("alarm 1 123"), "ok");
    EXPECT_TRUE(waitFor([&] { return alarm->getState() == 1; }));
    auto* list = control<CXListCtrl>(alarmList);
    // The row may arrive later than the lamp, so it has its own wait. The assertion also guards
    // the next line, which would otherwise index an empty list.
    ASSERT_TRUE(waitFor([&] { return list->topLevelItemCount() >= 1; }));
    EXPECT_EQ(list->topLevelItem(list->topLevelItemCount() - 1)->text(0), QStringLiteral("1"));

    // The checks after this press do not wait: disconnecting has to clear the rows, lamp, speed,
    // values and title before the press returns. The bar range falls back from 450 to 6300, so
    // nothing of the last relay's scale remains.
    press(MainWindowControl::connectButton); // disconnect
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(alarm->getState(), 0);
    EXPECT_FALSE(control<QRadioButton>(highSpeed)->isChecked());
    EXPECT_EQ(text(phaseCurrent1), PanelText::zeroCurrent);
    EXPECT_EQ(control<CXProgressCtrl>(phaseCurrentBar1)->getRangeMax(), 6300);
    EXPECT_EQ(window->windowTitle(), PanelText::mainCaption);
}

// The same choice is made against two relays. Firmware 25 supplies the power factor, and 870 shows
// as "0.870"; with firmware 24 the label has to stay at "0" however long the link runs.
TEST_F(MainWindowTest, PowerSelectorsShowTheirChoiceFromFirmware25On) {
    for (const auto& [firmwareNumber, expectedText] : {std::pair{25, "0.870"}, std::pair{24, "0"}}) {
        const int firmware = firmwareNumber; // copies, as the waits below capture them
        const char* expected = expectedText;
        SCOPED_TRACE(firmware);
        startRelay({"--firmware", QString::number(firmware)});
        if (firmware >= 25) {
            ASSERT_EQ(command("set 143 102"), "ok"); // c2 = 3 << 8 | 102 = 870
            ASSERT_EQ(command("set 144 3"), "ok");
        }
        openWindow();
        auto* selector = control<QComboBox>(powerSelector1);
        ASSERT_EQ(selector->count(), 15);
        EXPECT_EQ(selector->itemText(13), QStringLiteral("Фаза 2 Косинус Фи"));
        // The choices are made before connecting, so the first power computation already has to
        // follow them. Two different selectors are changed to show that each one is stored under
        // its own number.
        selector->setCurrentIndex(13);
        control<QComboBox>(powerSelector3)->setCurrentIndex(4);
        press(MainWindowControl::connectButton);
        ASSERT_TRUE(waitFor([&] { return text(connectionState) == PanelText::stateConnected; }));
        // The older firmware can only be tested by something not happening, so that branch waits
        // two seconds for a change and expects the wait to time out. The connection is already up
        // at this point, which gives polls the time to change the label if they were going to.
        if (firmware >= 25)
            EXPECT_TRUE(waitFor([&] { return text(power1) == QString::fromUtf8(expected); }))
                << text(power1).toStdString();
        else
            EXPECT_FALSE(waitFor([&] { return text(power1) != QString::fromUtf8(expected); }, 2000));
        // The second selector was not touched. Its label tells a computed zero, which carries a
        // unit, from the bare "0" that stays when no power is computed.
        EXPECT_EQ(text(power2), QString::fromUtf8(firmware >= 25 ? "0.00 кВА" : "0"));
        // The answer is queued before the close because the window asks for confirmation while it
        // is still connected.
        boxes.answerNext(QMessageBox::Yes);
        window->reject();
        EXPECT_EQ(PanelSettingsStore::power(1), 13);
        EXPECT_EQ(PanelSettingsStore::power(3), 4);
        // The window is destroyed before the next round starts another relay, so each firmware
        // gets a new window and a new connection.
        window.reset();
    }
    openWindow(); // the stored choices come back
    EXPECT_EQ(control<QComboBox>(powerSelector1)->currentIndex(), 13);
    EXPECT_EQ(control<QComboBox>(powerSelector3)->currentIndex(), 4);
}

// "Настройки" opens the settings window, whose address takes effect in the field at once; "База данных" shows
// the archive browser that the window created hidden.
TEST_F(MainWindowTest, SettingsAndArchiveBrowserOpenFromTheirButtons) {
    openWindow();
    // The browser is its own top-level widget, so it is looked up in the application's list and
    // the first match is kept. It has to exist before the button is pressed, since the button only
    // shows it.
    CDataDlg* browser = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        browser = browser ? browser : qobject_cast<CDataDlg*>(top);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isHidden());
    press(MainWindowControl::database);
    EXPECT_TRUE(browser->isVisible());

    bool seen = false;
    // The settings dialog keeps control inside the press until it is closed, so the check is
    // scheduled first and runs from the dialog's own event loop. Scheduled after the press, it
    // would come too late to close the dialog.
    QTimer::singleShot(0, window.get(), [&] {
        auto* dialog = window->findChild<CSettingsDlg*>();
        seen = dialog != nullptr && dialog->isVisible();
        if (dialog) {
            // The address is sent by the signal alone, and the dialog then ends with 0, the
            // rejected result. The 7 in the field therefore shows that the address takes effect
            // without the dialog being accepted.
            emit dialog->deviceAddressSettled(7);
            dialog->done(0);
        }
    });
    press(MainWindowControl::settings);
    EXPECT_TRUE(seen);
    EXPECT_EQ(control<QLineEdit>(MainWindowControl::deviceAddress)->text(), QStringLiteral("7"));
}

TEST_F(MainWindowTest, TrayTipsAlternateWhileRecording) {
    openWindow();
    QSystemTrayIcon* tray = window->trayIcon();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->toolTip(), PanelText::trayArchive);
    ASSERT_EQ(window->archive().archiveRunning, 1);
    EXPECT_TRUE(control(database)->isEnabled());
    window->archive().record();
    // The writer opens its temporary file some time after record() returns, so the tips are
    // sampled only once the file is open.
    ASSERT_TRUE(waitFor([&] { return window->archive().tempFileOpen != 0; }));
    QStringList tips;
    // The ticks are called directly with no event loop between them, so the window's own timer
    // cannot slip one in and shift the alternation.
    for (int tick = 0; tick < 4; ++tick) {
        window->onTick();
        tips << tray->toolTip();
    }
    EXPECT_EQ(tips, (QStringList{PanelText::trayRecordingOff, PanelText::trayRecordingOn,
                                 PanelText::trayRecordingOff, PanelText::trayRecordingOn}));
    // The same tick also sets the clock, which therefore no longer shows its initial text.
    EXPECT_NE(text(MainWindowControl::clock), PanelText::initialClock);
}

// The order of the close is tested: the recording is finished first, then the question is asked,
// and only Yes ends the link and the archive writer. Answering No leaves the window connected, but
// the recording stays off.
TEST_F(MainWindowTest, ClosingWhileConnectedAsksAndNoKeepsItConnectedWithRecordingOff) {
    startRelay();
    ASSERT_EQ(command("set 100 123"), "ok");
    // The folder is emptied so that the archive read at the end comes from this test. The interval
    // is saved before the window opens, and a value of 1 keeps the wait for records short.
    QDir(PanelFolders::archiveFolder()).removeRecursively();
    ASSERT_TRUE(PanelFolders::create(PanelFolders::archiveFolder()));
    ArchiveSettings archiveSettings = ArchiveSettings::defaults();
    archiveSettings.nInterval = 1;
    ASSERT_TRUE(ArchiveSettingsStore::save(archiveSettings));
    openWindow();
    window->archive().record();
    ASSERT_TRUE(connectAndWaitFor(phaseCurrent1, QStringLiteral("12.3 А")));
    const QString temporary = PanelFolders::archiveFolder() + '/' + ArchiveFileName::temporary();
    // The file has 48 bytes ahead of its records and 196 for each record, so the wait ends at 440
    // bytes, with two whole records written.
    ASSERT_TRUE(waitFor([&] { return QFile(temporary).size() >= 48 + 2 * 196; }));

    boxes.answerNext(QMessageBox::No);
    window->reject();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Внимание"));
    EXPECT_EQ(
        boxes.boxes[0].text,
        QStringLiteral("Внимание: ВКП подключен, вы действительно хотите выйти и разорвать соединение?"));
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->session().state().isConnected, 1);
    EXPECT_EQ(window->archive().recordState, 0);
    EXPECT_FALSE(QFile::exists(temporary)) << "the recording is finished before the question";

    boxes.answerNext(QMessageBox::Yes);
    window->reject();
    EXPECT_FALSE(window->isVisible());
    // Closing hides the window without destroying it, so its session and archive can still be
    // examined for threads that have not ended.
    const PanelLinkState& state = window->session().state();
    EXPECT_FALSE(state.pollerRunning());
    EXPECT_FALSE(state.journalRunning());
    EXPECT_EQ(window->archive().archiveRunning, 0);
    EXPECT_EQ(window->trayIcon(), nullptr);

    // The finished file holds the live values the session published.
    const QStringList files =
        QDir(PanelFolders::archiveFolder()).entryList({"*.db"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    const ArchiveLoad loaded = ArchiveFolder::load(PanelFolders::archiveFolder() + '/' + files.last());
    ASSERT_FALSE(loaded.records.empty());
    // The recording was finished while the link was still up, so the last record has to be a
    // connected one with the raw current 123, which the label showed as 12.3.
    EXPECT_EQ(loaded.records.back().nLink, 1);
    EXPECT_EQ(loaded.records.back().nValue[0], 123);
}

// With a connection up, the journal is read over the poller's link: the poller pauses, the
// read-out runs, and polling then resumes. Connecting, disconnecting and the alarm reset are
// locked for that time.
TEST_F(MainWindowTest, JournalButtonBorrowsThePollersLinkAndWritesTheReport) {
    startRelay();
    openWindow();
    ASSERT_TRUE(connectAndWaitFor(connectionState, PanelText::stateConnected));
    QTemporaryDir folder;
    const QString report = folder.filePath("event_vkp.html");
    // Both answers are queued before the click: the path for the report, and the refusal to open
    // it afterwards. The read-out reaches these questions by itself, when the test can no longer
    // step in.
    desktop.answers.push_back(report);
    boxes.answerNext(QMessageBox::No); // do not open it
    bool sawWaiting = false;
    auto* connectButton = control<QPushButton>(MainWindowControl::connectButton);
    auto* reset = control<QPushButton>(alarmReset);
    ASSERT_FALSE(reset->isHidden()) << "a relay that takes commands";
    clickOnWindow(control<QPushButton>(journal));
    EXPECT_TRUE(window->session().state().journalRunning());
    EXPECT_FALSE(connectButton->isEnabled()) << "the read-out owns the link until it ends";
    EXPECT_FALSE(reset->isEnabled());
    // A click on the disabled button must do nothing. If it went through, it would disconnect and
    // take the link away from the read-out.
    clickOnWindow(connectButton);
    EXPECT_EQ(window->session().state().isConnected, 1);
    // The waiting text is shown only for a while, so each pass of the wait samples it into a flag.
    // Checking the label after the read-out could find it already replaced.
    ASSERT_TRUE(waitFor([&] {
        sawWaiting |= text(connectionState) == PanelText::stateWaiting;
        return !window->session().state().journalRunning();
    }));
    EXPECT_TRUE(sawWaiting) << "the poller shows its pause";
    EXPECT_TRUE(connectButton->isEnabled());
    EXPECT_TRUE(reset->isEnabled());
    EXPECT_FALSE(reset->isHidden()) << "the alarm reset keeps its state";
    EXPECT_TRUE(QFile::exists(report));
    EXPECT_TRUE(waitFor([&] { return text(connectionState) == PanelText::stateConnected; }));
    // The pause request has to be withdrawn at the end, or the poller would stay stopped.
    EXPECT_FALSE(window->session().state().pauseRequested());
}

TEST_F(MainWindowTest, ConnectWaitsWhileAJournalReadOutHoldsThePortItself) {
    startRelay();
    openWindow();
    PanelLinkState& state = window->session().state();
    ASSERT_FALSE(state.pausePolling()); // as a read-out without a poller: the port is lent to it
    // The press is ignored rather than queued: the state stays disconnected and the button keeps
    // its connect caption. Once resumePolling() has given the port back, a new press is needed to
    // connect.
    press(MainWindowControl::connectButton);
    EXPECT_EQ(state.isConnected, 0);
    EXPECT_EQ(text(MainWindowControl::connectButton), PanelText::connectButton);
    state.resumePolling();
    ASSERT_TRUE(connectAndWaitFor(connectionState, PanelText::stateConnected));
}

// The relay answers at address 12, so a successful connection, a polled value and the alarm reset
// show in turn that identification, polling and commands use the address held in the settings and
// not the text in the field.
TEST_F(MainWindowTest, AddressFieldTakes1To247AndPollsIdentificationAndCommandsUseTheAddressInUse) {
    startRelay({"--address", "12"});
    openWindow();
    auto* field = control<QLineEdit>(deviceAddress);
    const QColor normal = field->palette().color(QPalette::Base);
    // Each case selects what the field holds and types over it, key by key: every good address on the way
    // is taken at once, anything else leaves the one in use.
    struct Case {
        const char* typed;
        const char* shown; // the field takes digits only
        bool refused;
        int inUse;
    };
    // The order of the cases matters, since a refused one keeps the address left by what came
    // before it. Typing 248 passes through 2 and 24, both taken, and the final 248 is refused, so
    // 24 stays in use. 257 leaves 25 in the same way, and "abc" enters no digits and keeps that
    // 25. The last case goes back to 12, the address the relay needs.
    const Case cases[] = {{"12", "12", false, 12},  {"", "", true, 12},       {"0", "0", true, 12},
                          {"248", "248", true, 24}, {"257", "257", true, 25}, {"abc", "", true, 25},
                          {"999", "999", true, 99}, {"1", "1", false, 1},     {"247", "247", false, 247},
                          {"12", "12", false, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeOnWindow(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(field->palette().color(QPalette::Base) != normal, c.refused) << "refused visibly";
        EXPECT_EQ(settings.nDevAddress, c.inUse);
    }
    ASSERT_TRUE(connectAndWaitFor(connectionState, PanelText::stateConnected)) << "identified at 12";
    typeOnWindow(field, QStringLiteral("0")); // the broadcast address: refused, 12 stays in use
    ASSERT_EQ(command("set 114 231"), "ok");
    // Index 14 of the measured values holds register 114, as the registers here count from 100.
    EXPECT_TRUE(waitFor([&] { return window->session().state().measure()[14] == 231; })) << "polls still go to 12";
    clickOnWindow(control<QPushButton>(alarmReset));
    EXPECT_TRUE(boxes.boxes.empty()) << "the reset command goes to 12 as well";
}

} // namespace
