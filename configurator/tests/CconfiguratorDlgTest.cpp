// The main window's frame: caption, numbered controls and their first state, command buttons, clock, ends.
#include "ConfiguratorTestSupport.h"
#include "settings/DeviceLibraryFolder.h"
#include "DeviceLibraryReader.h"
#include "RealInput.h"
#include "app/CconfiguratorApp.h"
#include "resources/ConfiguratorStrings.h"
#include "window/CAboutDlg.h"
#include "window/CButtonST.h"
#include "window/CconfiguratorDlg.h"
#include "window/ConfiguratorDlgControls.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

namespace Control = ConfiguratorDlgControl;

// Builds the configurator's main window over a bound device library and checks its caption, first
// control states, clock and every tested way of ending. Each window takes the fixture's boxes,
// file dialogs and library by reference, so these members must outlive it; they do, as windows are
// locals of the test bodies. Ending a window unloads the shared library, so a test that opens
// another afterwards must bind it again. Windows built in one test also share the settings store,
// which lets a later window see what an earlier one saved.
class CconfiguratorDlgTest : public testing::Test {
protected:
    void SetUp() override {
        // The store has to be empty before a window is built: a "CRC" value of 0 left by an
        // earlier test would turn the check box off and break the default-state test.
        clearStore();
        // A fatal failure here makes gtest skip the test body, so no window is built over an
        // unbound library.
        ASSERT_EQ(library.bind((deviceLibraryFolder() + "/VKP417L.so").toStdString()),
                  DeviceLibraryReader::Outcome::bound);
    }
    DeviceLibraryReader library;
    RecordingBoxes boxes;
    ScriptedFileDialogs files;
};

TEST_F(CconfiguratorDlgTest, CaptionNamesDeviceVersionAndMode) {
    // The number picks the firmware within the bound library, here 1 for v25 and 3 for v30; the
    // last argument selects the offline or online caption.
    CconfiguratorDlg offline(boxes, files, library, 1, false);
    EXPECT_EQ(offline.windowTitle(), QStringLiteral("Конфигуратор - ВКП-417-01 (лифт) v25 - Оффлайн"));
    CconfiguratorDlg online(boxes, files, library, 3, true);
    EXPECT_EQ(online.windowTitle(), QStringLiteral("Конфигуратор - ВКП-417-01 (лифт) v30 - Онлайн"));
}

TEST_F(CconfiguratorDlgTest, ControlsAndTheirFirstState) {
    CconfiguratorDlg window(boxes, files, library, 0, false);
    const int startDisabled[] = {Control::valueEditor,  Control::valueStep, Control::previous,  Control::next,
                                 Control::defaultValue, Control::readValue, Control::writeValue};
    for (int id : startDisabled) {
        SCOPED_TRACE(id);
        // Looked up as plain QWidget because the ids cover controls of different classes and only
        // the enabled state matters.
        auto* widget = control<QWidget>(window, id);
        ASSERT_NE(widget, nullptr);
        EXPECT_FALSE(widget->isEnabled());
    }
    for (int id : {Control::parameterTable, Control::description, Control::log, Control::editorState}) {
        SCOPED_TRACE(id);
        EXPECT_NE(control<QWidget>(window, id), nullptr);
    }
    auto* progress = control<QProgressBar>(window, Control::progress);
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 100);
    EXPECT_EQ(progress->value(), 0);
    EXPECT_TRUE(control<QCheckBox>(window, Control::writeCheck)->isChecked()) << "\"CRC\" is on by default";
}

TEST_F(CconfiguratorDlgTest, CommandButtonsWithIconsAboveOrBeside) {
    CconfiguratorDlg window(boxes, files, library, 0, false);
    using Place = CButtonST::IconPlace;
    // The five file and device commands carry their icon above the caption, the other seven beside
    // it. Moving a button to the other group means changing its row here too.
    const std::pair<int, Place> buttons[] = {
        {Control::newTable, Place::above},      {Control::open, Place::above},
        {Control::save, Place::above},          {Control::compare, Place::above},
        {Control::selectDevice, Place::above},  {Control::checkLink, Place::beside},
        {Control::linkSettings, Place::beside}, {Control::readAll, Place::beside},
        {Control::writeAll, Place::beside},     {Control::help, Place::beside},
        {Control::about, Place::beside},        {Control::exit, Place::beside},
    };
    for (auto [id, place] : buttons) {
        SCOPED_TRACE(id);
        auto* button = control<CButtonST>(window, id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->iconPlace(), place);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_NE(button->captionColor(), CButtonST::kHoverColor);
        // sendEvent delivers at once, so the hover colour can be checked without showing the
        // window or running an event loop. The colour is compared before entering, inside and
        // after leaving, which catches a highlight that sticks.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(button, &enter);
        EXPECT_EQ(button->captionColor(), CButtonST::kHoverColor);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        EXPECT_NE(button->captionColor(), CButtonST::kHoverColor);
    }
    EXPECT_EQ(control<CButtonST>(window, Control::readAll)->text(), ConfiguratorText::commandReadAll);
}

TEST_F(CconfiguratorDlgTest, ClockShowsTheTimeEverySecond) {
    CconfiguratorDlg window(boxes, files, library, 0, false);
    const QString shown = control<QLabel>(window, Control::clock)->text();
    // A text such as "09:05:07 / 02.01.2027" matches; a one-digit hour or a two-digit year does
    // not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d / \\d\\d\\.\\d\\d\\.\\d{4}$"))
                    .match(shown)
                    .hasMatch())
        << shown.toStdString();
    // Parsing with the program's own format proves that day and month stand in the right order,
    // which the digit pattern alone cannot tell.
    EXPECT_EQ(QDateTime::fromString(shown, ConfiguratorText::clockFormat).date(), QDate::currentDate());
    // The test does not wait for a tick; an active timer with a 1000 ms interval stands for the
    // update every second.
    EXPECT_TRUE(window.clockTimer().isActive());
    EXPECT_EQ(window.clockTimer().interval(), 1000);
}

TEST_F(CconfiguratorDlgTest, EnterAndEscapeDoNotEndTheWindow) {
    CconfiguratorDlg window(boxes, files, library, 0, false);
    window.show();
    // By default QDialog rejects on Escape and presses its default button on Return or Enter, so
    // the window has to hold these keys back.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        RealInput::key(window, key);
        EXPECT_TRUE(window.isVisible()) << key;
    }
    EXPECT_TRUE(library.isBound());
}

TEST_F(CconfiguratorDlgTest, EndingPaths) {
    struct Case {
        int button; // 0: the window's close command
        bool restart;
    };
    // Only the device selection asks for a restart; the exit button and the close command both end
    // the window without one.
    for (const Case& c : {Case{Control::exit, false}, Case{Control::selectDevice, true}, Case{0, false}}) {
        SCOPED_TRACE(c.button);
        // Bound anew on each pass, because the window of the pass before unloaded the library when
        // it ended.
        ASSERT_EQ(library.bind((deviceLibraryFolder() + "/VKP417L.so").toStdString()),
                  DeviceLibraryReader::Outcome::bound);
        CconfiguratorDlg window(boxes, files, library, 0, false);
        window.show();
        if (c.button)
            RealInput::click(*control<CButtonST>(window, c.button));
        else
            window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.restartRequested(), c.restart);
        EXPECT_FALSE(library.isBound()) << "the device library is unloaded when the window ends";
    }
}

// The program runs the main window modally: a user's clicks reach it, and those of the modal about box it
// opens; "Выход" ends the run.
TEST_F(CconfiguratorDlgTest, RunModallyItTakesAUsersClicksAndSoDoesItsAboutBox) {
    CconfiguratorDlg window(boxes, files, library, 0, false);
    bool aboutShown = false;
    bool aboutClosed = false;
    // The zero timer fires only once exec() below runs its event loop, so the clicks reach a
    // window that is already modal.
    QTimer::singleShot(0, &window, [&] {
        // Queued before the about button is clicked: that click does not return until the box
        // closes, so this inner step has to run inside the box's own event loop.
        QTimer::singleShot(0, &window, [&] {
            auto* about = window.findChild<CAboutDlg*>();
            aboutShown = about != nullptr && about->isVisible();
            if (!about)
                return;
            RealInput::click(*about->findChild<QPushButton*>());
            aboutClosed = !about->isVisible();
            if (!aboutClosed)
                about->reject(); // ends its run when the click did not
        });
        RealInput::click(*control<CButtonST>(window, Control::about));
        // Reached only after the about box has ended, since the click before it blocks until then.
        RealInput::click(*control<CButtonST>(window, Control::exit));
        if (window.isVisible())
            window.reject(); // ends the run when the click did not
    });
    window.exec();
    EXPECT_TRUE(aboutShown);
    EXPECT_TRUE(aboutClosed);
    // Accepted can come only from the exit button here; the fallback reject() would leave
    // Rejected, so a click that missed still fails the test instead of hanging it.
    EXPECT_EQ(window.result(), QDialog::Accepted) << "\"Выход\" did not end the window";
    EXPECT_FALSE(library.isBound());
}

TEST_F(CconfiguratorDlgTest, WriteCheckIsStoredWhenClicked) {
    CconfiguratorDlg window(boxes, files, library, 0, false);
    // The box starts checked on the cleared store, so one click turns it off and 0 is stored.
    control<QCheckBox>(window, Control::writeCheck)->click();
    EXPECT_EQ(ConfiguratorStore().value(QStringLiteral("CRC")).toInt(), 0);
    EXPECT_FALSE(window.writeCheck());
    // Built while the first window is still open, so the setting must be stored at the click and
    // not when the window ends.
    CconfiguratorDlg next(boxes, files, library, 0, false);
    EXPECT_FALSE(control<QCheckBox>(next, Control::writeCheck)->isChecked());
}

// The panel starts "configurator" from its own folder, and the restart starts the same file.
TEST(ConfiguratorProgram, LivesBesideThePanelWithItsPlugins) {
    // Uses no fixture, as only paths are checked: neither a bound library nor a cleared store is
    // needed.
    const QFileInfo program(CconfiguratorApp::programPath());
    EXPECT_TRUE(program.isExecutable()) << program.filePath().toStdString();
    EXPECT_EQ(program.fileName(), QStringLiteral("configurator"));
    EXPECT_TRUE(QFileInfo::exists(deviceLibraryFolder() + "/VKP417L.so"));
    EXPECT_TRUE(QFileInfo::exists(deviceLibraryFolder() + "/VKP417.so"));
}

} // namespace
