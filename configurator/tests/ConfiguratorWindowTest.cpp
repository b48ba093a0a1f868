// The main window with its table, editor, transfers and files: transfers run on a worker while the window
// stays responsive, closing stops them, questions appear on the GUI thread, files round-trip, refused files
// leave the table alone, "Новый"; on a screen of 1600 by 1000 scaled by 1.5 the parameter and its editor show
// together, and the wheel scrolls the window unless the control under it has the focus.
#include "ConfiguratorTestSupport.h"
#include "settings/DeviceLibraryFolder.h"
#include "DeviceLibraryReader.h"
#include "EventWait.h"
#include "RealInput.h"
#include "ScriptedMessageBoxes.h"
#include "SimulatorProcess.h"
#include "ScaledScreen.h"
#include "app/CconfiguratorApp.h"
#include "files/ConfigurationFile.h"
#include "files/SettingsHistory.h"
#include "resources/ConfiguratorStrings.h"
#include "table/ParameterEditor.h"
#include "table/ParameterModel.h"
#include "table/ParameterUnit.h"
#include "tarvesk_io.h"
#include "window/CconfiguratorDlg.h"
#include "window/ConfiguratorDlgControls.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace Control = ConfiguratorDlgControl;
namespace Text = ConfiguratorText;

// Drives the real main window through its controls, mostly against a simulated relay on a serial
// link, and checks the table, the log, the boxes shown and the files written. The fixture empties
// the stored settings and binds the device library, then each test opens a window that takes its
// boxes, file dialogs and date from the test. Transfers run on a worker thread, so a test starts
// one with a click and then lets the event loop run until the condition it needs holds. Box
// answers are queued before the click that raises the question. Where a test has a simulator, it
// is created before the window and so outlives it.
QByteArray contents(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Boxes that can act while a box is open, as a person closing the window would.
class ActingBoxes : public ScriptedMessageBoxes {
public:
    // The base class records the box and settles its answer before the action runs, so boxes
    // raised by the action come later in the list. The action is taken out of onNext first: if it
    // opens another box, this method is entered again and must not run the same action twice.
    QMessageBox::StandardButton show(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override {
        const auto answer = ScriptedMessageBoxes::show(caption, text, icon, buttons, defaultButton);
        if (auto act = std::exchange(onNext, nullptr))
            act();
        return answer;
    }
    // Runs once, inside the next box shown, on the thread that shows it; set it again for a later
    // box.
    std::function<void()> onNext;
};

class WindowTest : public testing::Test {
protected:
    // The store is shared by the tests of this process, so settings left by an earlier one would
    // change how the next window starts. The library has to be bound before a window is made with
    // it.
    void SetUp() override {
        clearStore();
        ASSERT_EQ(library.bind((deviceLibraryFolder() + "/VKP417L.so").toStdString()),
                  DeviceLibraryReader::Outcome::bound);
    }
    // The window for the newest lift firmware, talking to `sim`.
    std::unique_ptr<CconfiguratorDlg> open(const QString& port = QStringLiteral("/nonexistent/port"),
                                           LinkSettings link = {}) {
        // The port given here replaces the one in link, and the settings are stored before the
        // window is built, which is how it comes to know the port. The default path does not
        // exist, so a test without a simulator cannot reach a device by accident.
        link.port = port;
        link.store();
        auto window = std::make_unique<CconfiguratorDlg>(boxes, files, library, 3, false);
        // The fixed date makes proposed file names and the saved date line the same on each run,
        // for example VKP417L_(050327).
        window->setCalendar([] { return QDate(2027, 3, 5); });
        window->show();
        return window;
    }
    void click(CconfiguratorDlg& window, int id) { RealInput::click(*control<QPushButton>(window, id)); }
    // Scrolls the row into view first, since a row outside the view has no position to click on.
    // The events go to the table's viewport because that is the widget an item view takes its
    // mouse input from, and visualRect gives coordinates in it.
    void clickRow(CconfiguratorDlg& window, int row) {
        auto* table = control<QTableView>(window, Control::parameterTable);
        table->scrollTo(table->model()->index(row, 1));
        const QPoint at = table->visualRect(table->model()->index(row, 1)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, table->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(table->viewport(), &event);
        }
    }
    // Selects the old text so that the first character replaces it, then sends one key press per
    // character. The editor therefore judges each step on its own: "3.5" passes through "3" and
    // "3." before it is complete.
    void type(CconfiguratorDlg& window, const QString& text) {
        auto* entry = control<QLineEdit>(window, Control::valueEditor);
        entry->selectAll();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(entry, &press);
        }
    }
    // Turns a register address, as the simulator's commands use it, into the table row that the
    // model and the editor use. Gives -1 when no row has the address; callers pass registers known
    // to be in the bound library and do not check for it.
    int rowOf(CconfiguratorDlg& window, int reg) {
        const auto& rows = window.model().parameters();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].address == reg)
                return static_cast<int>(i);
        return -1;
    }

    // A test's window is a local variable, so it is destroyed before these members that it was
    // given.
    DeviceLibraryReader library;
    ActingBoxes boxes;
    ScriptedFileDialogs files;
    QTemporaryDir dir;
};

TEST_F(WindowTest, ReadAllRunsOnAWorkerWhileTheWindowShowsProgress) {
    // The line speed slows the simulated link down, so that the read lasts long enough to be
    // caught halfway.
    SimulatorProcess sim({"--link", "w", "--line-speed", "9600"});
    ASSERT_EQ(sim.command("set 150 42"), "ok");
    auto window = open(sim.link());
    auto* progress = control<QProgressBar>(*window, Control::progress);
    click(*window, Control::readAll);
    EXPECT_TRUE(window->transferRunning());
    EXPECT_FALSE(control<QPushButton>(*window, Control::writeAll)->isEnabled()) << "other commands wait";
    EXPECT_TRUE(control<QPushButton>(*window, Control::exit)->isEnabled());
    // The bar stands at 0 both before and after a transfer, so only a value strictly between the
    // ends shows that the window was updated while the worker was still reading.
    EXPECT_TRUE(waitForEvents([&] { return progress->value() > 0 && progress->value() < 100; }))
        << "the GUI thread shows the progress while the worker reads";
    ASSERT_TRUE(waitForEvents([&] { return !window->transferRunning(); }));
    EXPECT_EQ(window->model().value(rowOf(*window, 150)).nValue, 42);
    EXPECT_EQ(window->model().deviceText(rowOf(*window, 150)), QStringLiteral("42"));
    EXPECT_TRUE(window->logText().endsWith(Text::readAllClosing));
    EXPECT_EQ(progress->value(), 0);
    EXPECT_TRUE(control<QPushButton>(*window, Control::writeAll)->isEnabled());
    // Values read from the relay count as unsaved until they are written to a file.
    EXPECT_TRUE(window->model().unsaved());
}

TEST_F(WindowTest, ClosingDuringATransferStopsIt) {
    SimulatorProcess sim({"--link", "w", "--line-speed", "9600"});
    auto window = open(sim.link());
    auto* progress = control<QProgressBar>(*window, Control::progress);
    click(*window, Control::readAll);
    // Wait until some rows have arrived: they make the table unsaved, and that is what brings up
    // the question on closing.
    ASSERT_TRUE(waitForEvents([&] { return progress->value() > 10; }));
    boxes.answerNext(QMessageBox::No); // the unsaved-changes question
    QElapsedTimer clock;
    clock.start();
    click(*window, Control::exit);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->transferRunning());
    std::int32_t value = 0;
    // Calls the device library directly, from the test's own thread. Its answer that the port is
    // closed shows that the worker had finished with the port by the time the click returned, and
    // was not merely told to stop.
    EXPECT_EQ(ReadSInt(1, 203, &value), DeviceIoResult::portClosed) << "the worker closed the port";
    // Deliver whatever the worker may have queued for the GUI thread before it ended; without this
    // the check below could pass only because a late report had not arrived yet.
    QApplication::processEvents();
    EXPECT_FALSE(window->logText().contains(Text::readAllClosing)) << "a stopped transfer reports no more";
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, Text::unsavedQuestion);
}

TEST_F(WindowTest, QuestionsComeOnTheGuiThreadAndClosingReleasesTheWorker) {
    SimulatorProcess sim({"--link", "w"});
    // Two registers answer with an error, hence the two error lines counted in the log when the
    // question appears.
    ASSERT_EQ(sim.command("fault 150-151 exception 4"), "ok");
    auto window = open(sim.link());
    // The log as the person sees it when the question appears; once answered, the worker goes on at once.
    QString logAtQuestion;
    boxes.onNext = [&] { logAtQuestion = window->logText(); };
    click(*window, Control::readAll);
    ASSERT_TRUE(waitForEvents([&] { return !boxes.boxes.empty(); }));
    EXPECT_EQ(boxes.boxes[0].text, Text::repeatTableRead);
    // The worker needs the answer, but widgets may only be used on the GUI thread, so the question
    // has to be handed over and the worker has to wait for it.
    EXPECT_EQ(boxes.boxes[0].thread, QThread::currentThread());
    EXPECT_EQ(logAtQuestion.count(QStringLiteral("Ошибка чтения")), 2);

    // The first question was answered Yes (its default): the read runs again and asks again. While that
    // question is open the window is closed; the worker waiting for the answer is released and ends.
    boxes.answerNext(QMessageBox::No); // the unsaved-changes question inside the close
    // Ends the window from inside the open question, at the moment the worker is blocked waiting
    // for the answer. If closing waited for the worker without releasing it, the two would wait
    // for each other for ever.
    boxes.onNext = [&] { window->end(false); };
    ASSERT_TRUE(waitForEvents([&] { return !window->isVisible(); }));
    EXPECT_FALSE(window->transferRunning());
    // The order follows from the recording: the second repeat question is listed first, then the
    // unsaved-changes question raised while it was still open.
    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[1].text, Text::repeatTableRead);
    EXPECT_EQ(boxes.boxes[2].text, Text::unsavedQuestion);
}

TEST_F(WindowTest, TheEditorThroughItsControls) {
    auto window = open();
    const int row = rowOf(*window, 152); // tenths, 1.0 to 10.0
    clickRow(*window, row);
    EXPECT_EQ(window->editor().selectedRow(), row);
    auto* entry = control<QLineEdit>(*window, Control::valueEditor);
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_EQ(entry->text(), QStringLiteral("5.0"));
    // The table holds whole tenths: the default 50 shows as 5.0, and typing 3.5 stores 35.
    type(*window, QStringLiteral("3.5"));
    EXPECT_EQ(window->model().value(row).nValue, 35);
    EXPECT_EQ(entry->palette().color(QPalette::Base), ParameterEditor::kAcceptedColor);
    type(*window, QStringLiteral("x"));
    EXPECT_EQ(entry->palette().color(QPalette::Base), ParameterEditor::kRejectedColor);
    // The value goes back to 50, not to the 35 accepted in between: an edit is counted from when
    // the row was chosen, and one refused text undoes all of it.
    EXPECT_EQ(window->model().value(row).nValue, 50) << "a rejected text leaves the value of before the edit";
    // The scroll bar serves as an up-down control. Its "Sub" action is the upper arrow, which
    // raises the value by one tenth, from 50 to 51.
    control<QScrollBar>(*window, Control::valueStep)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(window->model().value(row).nValue, 51);
    EXPECT_EQ(entry->text(), QStringLiteral("5.1"));

    // Keys that move the list's highlight do not change the edited row; "Следующий" does.
    auto* table = control<QTableView>(*window, Control::parameterTable);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(table, &down);
    EXPECT_EQ(window->editor().selectedRow(), row);
    click(*window, Control::next);
    EXPECT_EQ(window->editor().selectedRow(), row + 1);
    EXPECT_EQ(table->currentIndex().row(), row + 1);
}

// Typed key by key, a value outside its row's limits leaves the table at the value of before the edit (700
// into 1 to 600 never leaves 70), and while the entry is marked nothing is written: no port is opened.
TEST_F(WindowTest, TypingOutsideTheLimitsLeavesTheValueOfBeforeAndWritesNothing) {
    SimulatorProcess sim({"--link", "w"});
    auto window = open(sim.link());
    auto* entry = control<QLineEdit>(*window, Control::valueEditor);
    const struct {
        int reg;
        const char* text;
    } cases[] = {{153, "700"}, {185, "75"}}; // 1 to 600 s; 0 to 10 attempts
    // Requests are logged from here on, so an empty log at the end means that nothing reached the
    // simulated relay.
    ASSERT_EQ(sim.command("log on"), "ok");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int row = rowOf(*window, c.reg);
        clickRow(*window, row);
        const std::int32_t before = window->model().value(row).nValue;
        // Both texts pass through accepted values: 7 and 70 lie within 1 to 600 before 700 does
        // not, and 7 lies within 0 to 10 before 75 does not. Each of these has to be taken back
        // once the whole text is refused.
        RealInput::typeOver(*entry, QString::fromLatin1(c.text));
        EXPECT_EQ(entry->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(window->model().value(row).nValue, before);
        EXPECT_EQ(window->model().index(row, ParameterModel::valueColumn).data().toString(),
                  window->model().text(row, before));
        // The refusal takes back the row's mark and the unsaved state along with the value, so the
        // half-typed number leaves no trace in the table.
        EXPECT_EQ(window->model().rowIcon(row), RowIcon::none);
        EXPECT_FALSE(window->model().unsaved());
        EXPECT_EQ(entry->palette().color(QPalette::Base), ParameterEditor::kRejectedColor);
        for (int command : {Control::writeAll, Control::writeValue}) {
            SCOPED_TRACE(command);
            const std::size_t shown = boxes.boxes.size();
            RealInput::click(*control<QWidget>(*window, command));
            // Exactly one box: the command stops at the refusal and does not go on to the write
            // warning.
            ASSERT_EQ(boxes.boxes.size(), shown + 1);
            EXPECT_EQ(boxes.boxes.back().text, Text::entryRefused);
            EXPECT_FALSE(window->transferRunning());
        }
    }
    sim.command("log off");
    EXPECT_TRUE(sim.requestLog().empty()) << "no port was opened";
}

// The changed mark follows the table's value: typing the old value back clears it, and the write goes ahead.
TEST_F(WindowTest, TypingTheOldValueBackClearsTheChangedMark) {
    auto window = open();
    const int row = rowOf(*window, 185); // 0 to 10, 3
    clickRow(*window, row);
    auto* entry = control<QLineEdit>(*window, Control::valueEditor);
    RealInput::typeOver(*entry, QStringLiteral("9"));
    EXPECT_EQ(window->model().value(row).nValue, 9);
    EXPECT_EQ(window->model().rowIcon(row), RowIcon::changed);
    EXPECT_TRUE(window->model().unsaved());
    // The entry is empty for a moment here. The 3 that follows is compared with the value from
    // before the edit, not with the 9, and so counts as no change.
    RealInput::key(*entry, Qt::Key_Backspace);
    RealInput::type(*entry, QStringLiteral("3"));
    EXPECT_EQ(window->model().value(row).nValue, 3);
    EXPECT_EQ(window->model().value(row).nMark, 0);
    EXPECT_EQ(window->model().rowIcon(row), RowIcon::none);
    EXPECT_FALSE(window->model().unsaved());
    // Answering No to the warning ends the command there. That the warning appears at all shows
    // that the entry is no longer holding the write back.
    boxes.answerNext(QMessageBox::No);
    RealInput::click(*control<QWidget>(*window, Control::writeAll));
    EXPECT_EQ(boxes.boxes.back().text, Text::writeWarning);
}

// Up and Down in the entry, the wheel over the entry that has the focus and the wheel over the up-down control
// step the value as the control's arrows do, within the limits.
TEST_F(WindowTest, KeysAndTheWheelStepTheValue) {
    auto window = open();
    // Large enough that the window has nothing to scroll, so the wheel can only act on the
    // controls.
    window->resize(CconfiguratorDlg::kDesignedSize + QSize(10, 10));
    QApplication::processEvents();
    ASSERT_EQ(window->findChild<QScrollArea*>()->verticalScrollBar()->maximum(), 0) << "the window does not scroll";
    const int row = rowOf(*window, 185); // 0 to 10, 3
    clickRow(*window, row);
    auto* entry = control<QLineEdit>(*window, Control::valueEditor);
    auto* step = control<QScrollBar>(*window, Control::valueStep);
    RealInput::click(*entry);
    // The inputs build on each other, starting from 3: one up gives 4, two down 2, two notches up
    // 4, one notch down 3. Twelve notches up would reach 15 and stop at the row's limit of 10.
    // Reordering or removing an entry changes the results expected after it.
    const struct {
        const char* input;
        std::function<void()> give;
        std::int32_t after;
    } inputs[] = {
        {"Up", [&] { RealInput::key(*entry, Qt::Key_Up); }, 4},
        {"Down twice", [&] {
             RealInput::key(*entry, Qt::Key_Down);
             RealInput::key(*entry, Qt::Key_Down);
         }, 2},
        {"two notches up over the entry", [&] { RealInput::wheel(*entry, 2); }, 4},
        {"a notch down over the up-down control", [&] { RealInput::wheel(*step, -1); }, 3},
        {"twelve notches up over the entry", [&] { RealInput::wheel(*entry, 12); }, 10},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.input);
        input.give();
        EXPECT_EQ(window->model().value(row).nValue, input.after);
        EXPECT_EQ(entry->text(), QString::number(input.after));
        // The scroll bar has to follow the editor's own position after every kind of input, or the
        // next arrow click would step from a stale place.
        EXPECT_EQ(step->value(), window->editor().view().stepPosition);
        // This holds even for the notch that comes back to 3, the value at the start: steps leave
        // the row marked, while typing the old value over an edit clears the mark.
        EXPECT_EQ(window->model().rowIcon(row), RowIcon::changed);
    }
}

// In a window that scrolls, the wheel over the entry without the focus scrolls the window and leaves the
// value; once the entry has the focus it steps the value and the window stays.
TEST_F(WindowTest, TheWheelOverTheEntryStepsOnlyWithTheFocus) {
    auto window = open();
    // The full width with a height of only 360 makes the window scroll up and down but not
    // sideways.
    window->resize(scaledscreen::client(*window, CconfiguratorDlg::kDesignedSize + QSize(10, 10)).width(), 360);
    QApplication::processEvents();
    auto* area = window->findChild<QScrollArea*>();
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0) << "the window scrolls";
    const int row = rowOf(*window, 185);
    clickRow(*window, row);
    auto* entry = control<QLineEdit>(*window, Control::valueEditor);
    // Choosing a row may leave the focus in the entry, so it is moved away to test the wheel
    // without it.
    control<QTableView>(*window, Control::parameterTable)->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(scaledscreen::wheelScrollsTheWindow(*area, *entry));
    EXPECT_EQ(window->model().value(row).nValue, 3);
    RealInput::click(*entry);
    // Read only now, because the wheel turned above has already moved the window.
    const int scrolled = area->verticalScrollBar()->value();
    RealInput::wheel(*entry, 1);
    EXPECT_EQ(window->model().value(row).nValue, 4);
    EXPECT_EQ(area->verticalScrollBar()->value(), scrolled);
}

// A row's value with its unit, as the differences name them.
QString valueWithUnit(CconfiguratorDlg& window, int row, std::int32_t raw) {
    const QString unit = parameterUnit(window.model().parameter(row));
    return unit.isEmpty() ? window.model().text(row, raw) : window.model().text(row, raw) + u' ' + unit;
}

// "Сравнить установки" keeps its documented line of each differing register and names those rows after it,
// with the device's and the table's values and units; equal rows are not named.
TEST_F(WindowTest, CompareNamesTheDifferingRows) {
    SimulatorProcess sim({"--link", "c", "--line-speed", "9600"});
    auto window = open(sim.link());
    const int averaging = rowOf(*window, 153); // "Время усреднения тока", 1 to 600 s
    const int attempts = rowOf(*window, 185);  // "Число попыток АПВ", 0 to 10
    // One register is made to differ, 20 against the table's 10. The other is set to the table's
    // own value, so that it is sure to be equal whatever the simulator starts with.
    ASSERT_EQ(sim.command("set 153 20"), "ok");
    ASSERT_EQ(sim.command("set 185 " + std::to_string(window->model().value(attempts).nValue)), "ok");
    click(*window, Control::compare);
    ASSERT_TRUE(window->transferRunning());
    for (int id : {Control::compareFile, Control::settingsSheet})
        EXPECT_FALSE(control<QWidget>(*window, id)->isEnabled()) << id << " waits for the transfer";
    ASSERT_TRUE(waitForEvents([&] { return !window->transferRunning(); }));
    EXPECT_TRUE(control<QWidget>(*window, Control::settingsSheet)->isEnabled());
    const QString& log = window->logText();
    EXPECT_TRUE(log.contains(Text::valueMismatch.arg(153))) << "the documented line stays";
    EXPECT_FALSE(parameterUnit(window->model().parameter(averaging)).isEmpty());
    const QString named = Text::deviceDifference.arg(
        window->model().parameter(averaging).name, valueWithUnit(*window, averaging, 20),
        valueWithUnit(*window, averaging, window->model().value(averaging).nValue));
    ASSERT_TRUE(log.contains(named)) << log.toStdString();
    // The named rows form a part of their own below the usual closing line: first the heading,
    // then the rows. The order is checked because the lines above have to stay as documented.
    EXPECT_GT(log.indexOf(Text::deviceDifferences), log.indexOf(Text::compareClosing));
    EXPECT_GT(log.indexOf(named), log.indexOf(Text::deviceDifferences));
    EXPECT_FALSE(log.contains(QString::fromStdU16String(window->model().parameter(attempts).name)))
        << "an equal row is not named";
}

// "Сравнить с файлом…" names every row a file holds another value of, with both values and units; its dialog
// starts in the relay's history folder when there is one. A file of another device is refused as "Открыть"
// refuses it.
TEST_F(WindowTest, CompareWithAFileNamesTheDifferingRows) {
    auto window = open();
    const int averaging = rowOf(*window, 153);
    // The file is saved while the row still holds 10, and the table is changed to 42 afterwards.
    // The values in the log line therefore come in the order file, then table.
    files.savePath = dir.filePath("saved.tcf");
    ASSERT_TRUE(window->saveFile());
    window->model().setValue(averaging, 42, 1);
    QStringList starts;
    QString chosen = files.savePath;
    // Takes the place of the file dialog: it notes the folder the dialog would start in and
    // answers with chosen. That variable is captured by reference, so a later part of the test can
    // pick another file without setting the question again.
    window->setComparedFileQuestion([&](QWidget*, const QString& start) {
        starts << start;
        return chosen;
    });
    click(*window, Control::compareFile);
    ASSERT_EQ(starts.size(), 1);
    EXPECT_TRUE(starts[0].isEmpty()) << "no history of this relay yet";
    const QString named = Text::fileDifference.arg(window->model().parameter(averaging).name,
                                                  valueWithUnit(*window, averaging, 10),
                                                  valueWithUnit(*window, averaging, 42));
    // The whole log is compared, not just its end: each command starts the log afresh, and no row
    // but this one may be named.
    EXPECT_EQ(window->logText(), Text::compareFileOpening.arg(QStringLiteral("saved.tcf")) + named +
                                     Text::compareFileClosing);
    EXPECT_EQ(window->model().value(averaging).nValue, 42) << "comparing changes nothing";

    const QString history = SettingsHistory().folderOf(window->linkSettings().port, window->linkSettings().address);
    // An empty folder is enough: the dialog's start depends on the folder being there, not on
    // copies in it.
    ASSERT_TRUE(QDir().mkpath(history));
    // Back to the saved value and mark, so the second comparison finds no differing row and says
    // so.
    window->model().setValue(averaging, 10, 0);
    click(*window, Control::compareFile);
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts[1], history);
    EXPECT_TRUE(window->logText().endsWith(Text::compareFileSame + Text::compareFileClosing));

    QFile other(dir.filePath("other.tcf"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The identity alone decides here. The file has no values at all, yet the message is about the
    // other device, so name and version are checked before the block.
    other.write("[info]\r\nname=Other\r\nversion=7\r\n");
    other.close();
    chosen = other.fileName();
    const std::size_t shown = boxes.boxes.size();
    click(*window, Control::compareFile);
    ASSERT_EQ(boxes.boxes.size(), shown + 1);
    EXPECT_EQ(boxes.boxes.back().text, Text::otherDeviceFile.arg(QStringLiteral("Other"), QStringLiteral("7")));
    EXPECT_TRUE(window->logText().endsWith(Text::fileFailed));
}

// A copy the history keeps of a read is compared as a file: the dialog starts in the relay's folder.
TEST_F(WindowTest, CompareWithACopyFromTheRelaysHistory) {
    SimulatorProcess sim({"--link", "h"});
    ASSERT_EQ(sim.command("set 153 25"), "ok");
    auto window = open(sim.link());
    // A plain read is all it takes for the history to keep a copy; nothing is saved by hand in
    // this test. The copy holds the 25 set in the relay.
    click(*window, Control::readAll);
    ASSERT_TRUE(waitForEvents([&] { return !window->transferRunning(); }));
    const LinkSettings& link = window->linkSettings();
    const QStringList copies = SettingsHistory().copies(link.port, link.address);
    ASSERT_FALSE(copies.isEmpty());
    const int averaging = rowOf(*window, 153);
    // Changed after the read, so the table differs from the copy in this one row: 25 in the file,
    // 42 in the table.
    window->model().setValue(averaging, 42, 1);
    QString start;
    window->setComparedFileQuestion([&](QWidget*, const QString& folder) {
        start = folder;
        return copies.last();
    });
    click(*window, Control::compareFile);
    EXPECT_EQ(start, SettingsHistory().folderOf(link.port, link.address));
    EXPECT_EQ(window->logText(), Text::compareFileOpening.arg(QFileInfo(copies.last()).fileName()) +
                                     Text::fileDifference.arg(window->model().parameter(averaging).name,
                                                              valueWithUnit(*window, averaging, 25),
                                                              valueWithUnit(*window, averaging, 42)) +
                                     Text::compareFileClosing);
}

// "Лист установок…" writes the table's sheet as a PDF document or as the HTML page, by the chosen name.
TEST_F(WindowTest, TheSettingsSheetIsWrittenAsPdfOrHtml) {
    auto window = open();
    // The first bytes tell the two formats apart: a PDF document begins with %PDF and a page with
    // a tag. The proposed name carries no ending; the one in the chosen path decides which format
    // is written.
    const struct {
        const char* name;
        QByteArray starts;
    } cases[] = {{"sheet.pdf", "%PDF"}, {"sheet.html", "<"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString proposed;
        window->setSheetFileQuestion([&](QWidget*, const QString& name) {
            proposed = name;
            return dir.filePath(QString::fromLatin1(c.name));
        });
        click(*window, Control::settingsSheet);
        EXPECT_EQ(proposed, QStringLiteral("VKP417L_(050327)"));
        const QByteArray written = contents(dir.filePath(QString::fromLatin1(c.name)));
        EXPECT_TRUE(written.startsWith(c.starts));
        EXPECT_EQ(boxes.boxes.back().text, Text::sheetSaved.arg(dir.filePath(QString::fromLatin1(c.name))));
    }
    // Read as UTF-8, the page has to hold the first parameter's name as the model gives it.
    EXPECT_TRUE(QString::fromUtf8(contents(dir.filePath("sheet.html"))).contains(window->model().parameter(0).name));
    // A folder that does not exist makes the writing fail, and the box then has to name the path
    // that could not be written.
    window->setSheetFileQuestion([](QWidget*, const QString&) { return QStringLiteral("/nonexistent/sheet.html"); });
    click(*window, Control::settingsSheet);
    EXPECT_EQ(boxes.boxes.back().text, Text::sheetFailed.arg(QStringLiteral("/nonexistent/sheet.html")));
}

TEST_F(WindowTest, SaveAndLoadRoundTrip) {
    auto window = open();
    const QString first = dir.filePath("first.tcf");
    files.savePath = first;
    click(*window, Control::save);
    EXPECT_EQ(files.proposed.back(), QStringLiteral("VKP417L_(050327)"));
    EXPECT_TRUE(contents(first).contains("date=05.03.2027\r\n"));
    EXPECT_EQ(window->logText(), QStringLiteral("Сохранение файла... OK\r\n"));
    EXPECT_EQ(boxes.boxes.back().text, QStringLiteral("Файл сохранен '") + first + u'\'');
    EXPECT_EQ(boxes.boxes.back().icon, QMessageBox::Information);

    const int row = rowOf(*window, 157);
    // Setting a value in the model does not raise the unsaved state by itself, so the next line
    // does it, as an edit by a person would.
    window->model().setValue(row, 29, 1);
    window->model().setUnsaved(true);
    files.openPath = first;
    boxes.answerNext(QMessageBox::No); // do not save the change first
    click(*window, Control::open);
    EXPECT_EQ(window->logText(), QStringLiteral("Открытие файла... OK\r\n"));
    // The file was saved with the defaults, so loading it undoes the 29. The row's mark returns to
    // 0 as well, because marks are stored in the block next to the values.
    EXPECT_EQ(window->model().value(row).nValue, window->model().parameter(row).defaultValue);
    EXPECT_EQ(window->model().value(row).nMark, 0);
    EXPECT_TRUE(window->model().unsaved()) << "a load leaves the unsaved-changes mark as it was";

    const QString second = dir.filePath("second.tcf");
    files.savePath = second;
    click(*window, Control::save);
    // Works only because the date is fixed: the file carries the day of saving, which is otherwise
    // the one thing that could differ.
    EXPECT_EQ(contents(second), contents(first)) << "saved, loaded and saved again: the same bytes";
    EXPECT_FALSE(window->model().unsaved());

    files.savePath = dir.filePath("no/such/folder/x.tcf");
    // The save just before cleared the state. It is set again to show that a failed save does not
    // clear it, so the person is still asked about the changes later.
    window->model().setUnsaved(true);
    click(*window, Control::save);
    EXPECT_EQ(window->logText(), QStringLiteral("Сохранение файла... ОШИБКА\r\n"));
    EXPECT_EQ(boxes.boxes.back().text,
              QStringLiteral("Произошла ошибка во время сохранения файла '") + files.savePath + u'\'');
    EXPECT_TRUE(window->model().unsaved());
}

TEST_F(WindowTest, RefusedFilesLeaveTheTableAlone) {
    auto window = open();
    const QString good = dir.filePath("good.tcf");
    files.savePath = good;
    click(*window, Control::save);
    const QByteArray bytes = contents(good);
    const QByteArray param = bytes.mid(bytes.indexOf("param=") + 6, 16);
    QByteArray damaged = bytes;
    // Digit 9 of the block is the low half of the first row's low value byte. Whatever it is, it
    // is swapped for a different digit, which moves the byte sum by less than 16, so the checksum
    // can never match by chance. The length stays the same.
    damaged.replace(bytes.indexOf("param=") + 6 + 9, 1, param[9] == '1' ? "2" : "1");

    const struct {
        const char* name;
        QByteArray bytes;
        QString message; // %1: the file's path
    } cases[] = {
        {"other-version", QByteArray(bytes).replace("version=30", "version=26"),
         QStringLiteral("Файл предназначен для устройства:\r\nВКП-417-01 (лифт) версия прошивки 26\r\n"
                        "и не может быть загружен для выбранного устройства.")},
        {"no-info", bytes.mid(bytes.indexOf("[data]")),
         QStringLiteral("Файл предназначен для устройства:\r\n версия прошивки 0\r\n"
                        "и не может быть загружен для выбранного устройства.")},
        {"checksum", damaged, QStringLiteral("Не удалось загрузить файл %1")},
        {"short-block", QByteArray(bytes).replace("param=", "param=00"), QStringLiteral("Не удалось загрузить файл %1")},
    };
    const int row = rowOf(*window, 157);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".tcf");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // A value and a mark that the saved file does not hold: if any part of a refused file were
        // applied, this row would show it. The unsaved state is cleared so that no question comes
        // before the file is opened.
        window->model().setValue(row, 29, 1);
        window->model().setUnsaved(false);
        files.openPath = path;
        click(*window, Control::open);
        // Only the load failures name the path. The messages about another device have no place
        // for it, and calling arg on them would make Qt print a warning.
        EXPECT_EQ(boxes.boxes.back().text, c.message.contains(u"%1") ? c.message.arg(path) : c.message);
        EXPECT_EQ(boxes.boxes.back().icon, QMessageBox::Warning);
        EXPECT_EQ(window->logText(), QStringLiteral("Открытие файла... ОШИБКА\r\n"));
        EXPECT_EQ(window->model().value(row).nValue, 29);
        EXPECT_EQ(window->model().value(row).nMark, 1);
    }
}

TEST_F(WindowTest, NewTable) {
    auto window = open();
    const int row = rowOf(*window, 157);
    clickRow(*window, row);
    window->model().setValue(row, 29, 1);
    window->model().setDeviceValue(row, 29);
    // Value, mark, device text and icon are all set, so that the test can tell which of them a new
    // table resets.
    window->model().setRowIcon(row, RowIcon::mismatch);

    boxes.answerNext(QMessageBox::Cancel);
    click(*window, Control::newTable);
    // Cancel leaves the log line without a result. The values stay, but the selection is already
    // gone, so the editor no longer points to a row.
    EXPECT_EQ(window->logText(), QStringLiteral("Создание нового файла..."));
    EXPECT_EQ(window->editor().selectedRow(), -1);
    EXPECT_EQ(window->model().value(row).nValue, 29);

    boxes.answerNext(QMessageBox::No);
    click(*window, Control::newTable);
    const auto& question = boxes.boxes.back();
    EXPECT_EQ(question.text, Text::newTableQuestion);
    EXPECT_EQ(question.icon, QMessageBox::Question);
    // No is the default button and also the answer that loads the factory values, as the log and
    // the row's default value below show.
    EXPECT_EQ(question.defaultButton, QMessageBox::No);
    EXPECT_EQ(window->logText(),
              QStringLiteral("Создание нового файла... ОК\r\nЗагрузка заводских установок... ОК\r\n"));
    EXPECT_EQ(window->model().value(row).nValue, window->model().parameter(row).defaultValue);
    EXPECT_TRUE(window->model().deviceText(row).isEmpty());
    EXPECT_EQ(window->model().rowIcon(row), RowIcon::none);
    EXPECT_FALSE(window->model().unsaved()) << "\"Новый\" leaves the unsaved-changes mark";

    // Unsaved changes: the question comes first; Cancel ends "Новый" there.
    window->model().setUnsaved(true);
    // Boxes are counted from here on. The cancelled attempt adds one, and the next attempt adds
    // the unsaved question and the new-table question, which makes before + 3.
    const std::size_t before = boxes.boxes.size();
    boxes.answerNext(QMessageBox::Cancel);
    click(*window, Control::newTable);
    ASSERT_EQ(boxes.boxes.size(), before + 1);
    EXPECT_EQ(boxes.boxes.back().text, Text::unsavedQuestion);

    // Not saved ("Нет"), then the factory values ("Нет"): the unsaved-changes mark stays.
    boxes.answerNext(QMessageBox::No);
    boxes.answerNext(QMessageBox::No);
    click(*window, Control::newTable);
    ASSERT_EQ(boxes.boxes.size(), before + 3);
    EXPECT_EQ(boxes.boxes.back().text, Text::newTableQuestion);
    EXPECT_EQ(window->model().value(row).nValue, window->model().parameter(row).defaultValue);
    EXPECT_TRUE(window->model().unsaved()) << "\"Новый\" leaves the unsaved-changes mark";
}

TEST_F(WindowTest, WriteAllAnsweredNoOpensNoPort) {
    SimulatorProcess sim({"--link", "w"});
    auto window = open(sim.link());
    ASSERT_EQ(sim.command("log on"), "ok");
    boxes.answerNext(QMessageBox::No);
    click(*window, Control::writeAll);
    EXPECT_EQ(boxes.boxes.back().caption, Text::writeWarningCaption);
    EXPECT_EQ(boxes.boxes.back().defaultButton, QMessageBox::No);
    EXPECT_FALSE(window->transferRunning());
    // The warning comes before anything else: a declined write neither starts a worker nor adds a
    // line to the log.
    EXPECT_TRUE(window->logText().isEmpty());
    sim.command("log off");
    EXPECT_TRUE(sim.requestLog().empty());
}

// A relay that stays silent and the longest read time-out the settings allow: however the window is closed,
// the read waiting for its reply is cut short and the window is gone at once.
TEST_F(WindowTest, ClosingCutsAWaitingReadShort) {
    SimulatorProcess sim({"--link", "w"});
    ASSERT_EQ(sim.command("silence"), "ok");
    const struct {
        // Three ways out that must behave alike: the exit button, a close request on the native
        // window as a window manager sends it, and the button that goes back to choosing a device.
        const char* name;
        std::function<void(CconfiguratorDlg&)> close;
    } cases[] = {
        {"Выход", [](CconfiguratorDlg& window) { RealInput::click(*control<QWidget>(window, Control::exit)); }},
        {"window close", [](CconfiguratorDlg& window) { window.windowHandle()->close(); }},
        {"Выбрать устройство",
         [](CconfiguratorDlg& window) { RealInput::click(*control<QWidget>(window, Control::selectDevice)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(library.bind((deviceLibraryFolder() + "/VKP417L.so").toStdString()),
                  DeviceLibraryReader::Outcome::bound) << "each ending unbinds the library";
        LinkSettings link;
        link.readTimeout = LinkSettings::kLongestTimeout;
        auto window = open(sim.link(), link);
        RealInput::click(*control<QWidget>(*window, Control::readAll));
        // The log ends with this line once the worker has begun to check the device. Closing
        // earlier could catch it before the read, and the test would not show that a waiting read
        // is cut short.
        ASSERT_TRUE(waitForEvents([&] { return window->logText().endsWith(Text::deviceCheck); }))
            << "the worker waits for the version register";
        QElapsedTimer clock;
        clock.start();
        c.close(*window);
        EXPECT_LT(clock.elapsed(), 2000) << "generous: the read alone would wait 10 s";
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->transferRunning());
        // The list is never cleared between the cases, so it being empty also covers the endings
        // before this one.
        EXPECT_TRUE(boxes.boxes.empty()) << "a read without unsaved changes is stopped without a question";
    }
}

// A write is stopped only when the person agrees, and the log says it was left unfinished.
TEST_F(WindowTest, ClosingDuringAWriteAsksFirst) {
    SimulatorProcess sim({"--link", "w", "--line-speed", "9600"});
    auto window = open(sim.link());
    auto* progress = control<QProgressBar>(*window, Control::progress);
    boxes.answerNext(QMessageBox::Yes); // the write warning
    RealInput::click(*control<QWidget>(*window, Control::writeAll));
    // The stop question belongs to a write that is under way, so wait for visible progress. The
    // slow line leaves enough of the write for it to be still running after the first answer of
    // No.
    ASSERT_TRUE(waitForEvents([&] { return progress->value() > 10; }));

    boxes.answerNext(QMessageBox::No); // go on writing
    RealInput::click(*control<QWidget>(*window, Control::exit));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text, Text::stopWritingQuestion);
    EXPECT_EQ(boxes.boxes[1].defaultButton, QMessageBox::No);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->transferRunning()) << "No: the write goes on";

    // Stopped, but the unsaved-changes question answered Cancel: the window stays and says what happened.
    window->model().setUnsaved(true);
    // Two answers for one click: Yes stops the write, then Cancel keeps the window open. The stop
    // cannot be taken back by the second answer, so the window has to return to its idle state:
    // commands enabled, the progress bar at 0 and the log ending with the note that writing was
    // stopped.
    boxes.answerNext(QMessageBox::Yes);
    boxes.answerNext(QMessageBox::Cancel);
    RealInput::click(*control<QWidget>(*window, Control::exit));
    ASSERT_EQ(boxes.boxes.size(), 4u);
    EXPECT_EQ(boxes.boxes[3].text, Text::unsavedQuestion);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->transferRunning());
    EXPECT_TRUE(window->logText().endsWith(Text::writingStopped)) << window->logText().toStdString();
    EXPECT_FALSE(window->logText().contains(Text::writeAllClosing));
    EXPECT_TRUE(control<QWidget>(*window, Control::writeAll)->isEnabled());
    EXPECT_EQ(progress->value(), 0);
}

// "Да" to the unsaved-changes question while the table is being read saves the whole table, once read.
TEST_F(WindowTest, SavingDuringAReadWaitsForIt) {
    SimulatorProcess sim({"--link", "w", "--line-speed", "9600"});
    auto window = open(sim.link());
    const int last = window->model().rowCount() - 1;
    const ParameterRow& lastRow = window->model().parameter(last);
    // A value within the row's limits that is sure to differ from the default: the maximum, or the
    // minimum when the default is the maximum. The last row is used because it is read late, so a
    // file saved too early would still hold its default.
    const int relayValue = lastRow.defaultValue == lastRow.max ? lastRow.min : lastRow.max;
    ASSERT_EQ(sim.command("set " + std::to_string(lastRow.address) + " " + std::to_string(relayValue)), "ok");
    auto* progress = control<QProgressBar>(*window, Control::progress);
    RealInput::click(*control<QWidget>(*window, Control::readAll));
    // Both conditions matter: without an unsaved change the exit asks nothing, and without
    // progress the read might not have got going.
    ASSERT_TRUE(waitForEvents([&] { return progress->value() > 10 && window->model().unsaved(); }));
    files.savePath = dir.filePath("during-read.tcf");
    boxes.answerNext(QMessageBox::Yes);
    RealInput::click(*control<QWidget>(*window, Control::exit));
    // The click returns while the read is still going on, so the window's end has to be waited
    // for; the file is complete by then.
    ASSERT_TRUE(waitForEvents([&] { return !window->isVisible(); }));
    const auto saved = ConfigurationFile::readValues(files.savePath, window->model().parameters().size());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)[static_cast<std::size_t>(last)].nValue, relayValue) << "the last row was read before saving";
    EXPECT_EQ(boxes.boxes.front().text, Text::unsavedQuestion);
}

// "Открыть" takes only regular files: a FIFO (which would block the open for ever) or a folder named like a
// configuration file is refused as a file that cannot be loaded.
TEST_F(WindowTest, OnlyRegularFilesAreOpened) {
    auto window = open();
    const QString fifo = dir.filePath("pipe.tcf");
    // Nobody opens the other end for writing, so a plain open for reading would hang this test
    // rather than fail it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.tcf");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {fifo, folder}) {
        SCOPED_TRACE(path.toStdString());
        files.openPath = path;
        RealInput::click(*control<QWidget>(*window, Control::open));
        EXPECT_EQ(window->logText(), QStringLiteral("Открытие файла... ОШИБКА\r\n"));
        EXPECT_EQ(boxes.boxes.back().text, Text::loadFailed.arg(path));
    }
}

// A file can bring in a value outside its row's limits: it is marked like a rejected entry and nothing is
// written while it stays; once corrected, "Записать все" goes ahead.
TEST_F(WindowTest, LoadedValuesOutsideTheirLimitsAreMarkedAndNotWritten) {
    SimulatorProcess sim({"--link", "w"});
    auto window = open(sim.link());
    const int row = rowOf(*window, 158); // 10 to 3600 s
    // The model takes the value although it lies above 3600, and the save writes it as it stands.
    // That gives a file with a valid block and a value outside the limits.
    window->model().setValue(row, 9999, 0);
    files.savePath = dir.filePath("outside.tcf");
    ASSERT_TRUE(window->saveFile());
    // Clears the 9999 from the table, so that finding it again below proves it came from the file.
    window->model().resetToDefaults();
    files.openPath = files.savePath;
    RealInput::click(*control<QWidget>(*window, Control::open));
    ASSERT_EQ(window->model().value(row).nValue, 9999);
    const QModelIndex cell = window->model().index(row, ParameterModel::valueColumn);
    EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>(), ParameterModel::kOutsideLimitsBackground);
    clickRow(*window, row);
    EXPECT_EQ(control<QLineEdit>(*window, Control::valueEditor)->palette().color(QPalette::Base),
              ParameterEditor::kRejectedColor);

    ASSERT_EQ(sim.command("log on"), "ok");
    for (int command : {Control::writeAll, Control::writeValue}) {
        SCOPED_TRACE(command);
        const std::size_t before = boxes.boxes.size();
        RealInput::click(*control<QWidget>(*window, command));
        ASSERT_EQ(boxes.boxes.size(), before + 1);
        // This is another refusal than the one for a mistyped entry: here the value is in the
        // table itself, so the reason given is the limits.
        EXPECT_EQ(boxes.boxes.back().text, Text::outsideLimitsRefused);
        EXPECT_FALSE(window->transferRunning());
    }
    sim.command("log off");
    EXPECT_TRUE(sim.requestLog().empty()) << "no port was opened";

    // On the way to 300 the text is 3, which is below the minimum of 10 and still refused; 30 and
    // 300 are accepted. The row's background goes back to normal with the value.
    RealInput::typeOver(*control<QWidget>(*window, Control::valueEditor), QStringLiteral("300"));
    EXPECT_EQ(window->model().value(row).nValue, 300);
    EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>(), ParameterModel::kBackground);
    boxes.answerNext(QMessageBox::No);
    RealInput::click(*control<QWidget>(*window, Control::writeAll));
    EXPECT_EQ(boxes.boxes.back().text, Text::writeWarning) << "corrected: the write goes ahead to its warning";
}

// Gives a rectangle of a widget in the coordinates of the scroll area's viewport, so that it can
// be compared with the visible part. The widget has to lie inside that viewport, since mapTo only
// works towards a parent.
QRect inView(const QWidget& widget, const QRect& rect, const QScrollArea& area) {
    return QRect(widget.mapTo(area.viewport(), rect.topLeft()), rect.size());
}

TEST_F(WindowTest, OnAScaledScreenTheParameterAndItsEditorShowTogether) {
    auto window = open();
    // The client helper limits the wished size to what the scaled screen has room for, so the
    // window may end up smaller than designed and scroll downwards.
    window->resize(scaledscreen::client(*window, CconfiguratorDlg::kDesignedSize + QSize(10, 10)));
    QApplication::processEvents();
    auto* area = window->findChild<QScrollArea*>();
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "nothing lies off to the right";
    const QRect visible = area->viewport()->rect();
    const int row = rowOf(*window, 152);
    clickRow(*window, row);
    auto* table = control<QTableView>(*window, Control::parameterTable);
    // Scrolls once, to the entry, and not again: everything checked below has to be visible at
    // this one position. That is what "together" means here.
    area->ensureWidgetVisible(control<QWidget>(*window, Control::valueEditor), 0, 0);
    for (int column : {ParameterModel::nameColumn, ParameterModel::valueColumn}) {
        SCOPED_TRACE(column);
        const QRect cell = table->visualRect(window->model().index(row, column));
        // A cell can be hidden in two ways: scrolled out of the table, or lying in a part of the
        // table that the window has scrolled away. Hence one check against the table's viewport
        // and one against the window's.
        EXPECT_TRUE(table->viewport()->rect().contains(cell));
        EXPECT_TRUE(visible.contains(inView(*table->viewport(), cell, *area)));
    }
    for (int id : {Control::valueEditor, Control::valueStep, Control::editorState, Control::previous, Control::next,
                   Control::defaultValue, Control::readValue, Control::writeValue, Control::writeCheck}) {
        SCOPED_TRACE(id);
        const QWidget* widget = control<QWidget>(*window, id);
        EXPECT_TRUE(visible.contains(inView(*widget, widget->rect(), *area)));
    }
    const QStringList outside = scaledscreen::controlsOutOfView(*area);
    EXPECT_TRUE(outside.isEmpty()) << outside.join(' ').toStdString();
}

// A window smaller still scrolls; turning the wheel over the step control or the table scrolls the window
// until they have the focus.
TEST_F(WindowTest, TheWheelScrollsTheWindowUnlessTheControlHasTheFocus) {
    auto window = open();
    window->resize(scaledscreen::client(*window, CconfiguratorDlg::kDesignedSize + QSize(10, 10)).width(), 360);
    QApplication::processEvents();
    auto* area = window->findChild<QScrollArea*>();
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the window scrolls";
    const int row = rowOf(*window, 152);
    clickRow(*window, row);
    auto* table = control<QTableView>(*window, Control::parameterTable);
    auto* step = control<QScrollBar>(*window, Control::valueStep);
    // Taken after the click, because choosing the row may already have scrolled the table.
    const int tableAt = table->verticalScrollBar()->value();
    for (QWidget* target : {static_cast<QWidget*>(step), static_cast<QWidget*>(table)}) {
        SCOPED_TRACE(target->objectName().toStdString());
        // Without the focus, both controls have to pass the wheel on to the window. The two checks
        // below make sure that they did not also act on it themselves, which would change a
        // setting unnoticed while the person is only scrolling.
        EXPECT_TRUE(scaledscreen::wheelScrollsTheWindow(*area, *target));
        EXPECT_EQ(window->model().value(row).nValue, 50) << "the value did not step";
        EXPECT_EQ(table->verticalScrollBar()->value(), tableAt) << "the table did not scroll";
    }
    // The focus comes as if by the Tab key, without a click that might choose another row. The
    // window's position is read again because the turns above have moved it.
    table->setFocus(Qt::TabFocusReason);
    const int scrolled = bar->value();
    RealInput::wheel(*table, -1);
    // One notch down now moves the table's own bar and leaves the window where it was.
    EXPECT_GT(table->verticalScrollBar()->value(), tableAt) << "the table with the focus takes the wheel";
    EXPECT_EQ(bar->value(), scrolled);
}

} // namespace
