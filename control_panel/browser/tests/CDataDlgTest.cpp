/*
 * Drives the archive browser window over a temporary folder and checks its controls against the
 * files, the stored settings and the shared recording state. Each test writes the archives it
 * needs first, because the window lists the folder while it is constructed, and then finds
 * controls by id to click or change them. ArchiveState links the window with the recording side:
 * the buttons change recordState, and tests also set it directly to act as the writer. Most clicks
 * go straight to the button object; tests about zooming, markers and scaling show the window and
 * send it real input.
 */
#include "ArchiveFiles.h"
#include "archive/ArchiveSettingsStore.h"
#include "archive/ArchiveState.h"
#include "widgets/CColorRect.h"
#include "browser/CDataDlg.h"
#include "browser/CGraphMix.h"
#include "widgets/CIconButton.h"
#include "widgets/CXListCtrl.h"
#include "ControlName.h"
#include "browser/DataDlgControls.h"
#include "GraphEvents.h"
#include "settings/PanelSettings.h"
#include "platform/PanelSettingsGroup.h"
#include "ScaledScreen.h"
#include "RealInput.h"
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QWindow>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using archivefiles::file;

// Builds one record from seconds since midnight: 3601 becomes 01:00:01. Measurements not passed in
// stay zero, and bit n of the mask is alarm n + 1 in the history list.
_tagSTRUCT_DATA record(int seconds, std::int32_t current1, std::int32_t current2, std::uint32_t mask) {
    _tagSTRUCT_DATA r{};
    r.nLink = 1;
    r.nHour = std::uint16_t(seconds / 3600);
    r.nMinute = std::uint16_t(seconds / 60 % 60);
    r.nSecond = std::uint16_t(seconds % 60);
    r.nAlarmMask = mask;
    r.nValue[0] = current1;
    r.nValue[1] = current2;
    // Value 28 is choice 29 in the graph lists, since entry 0 there means no measurement.
    r.nValue[28] = -current1; // temperature below zero
    return r;
}

class CDataDlgTest : public archivefiles::ArchiveFolderTest {
protected:
    // Runs before a test builds its window, so each window starts from default settings, whatever
    // an earlier test saved.
    CDataDlgTest() {
        PanelSettingsGroup group;
        group.remove("pdb");
        group.commit();
    }

    // Reports a missing control by id and goes on; EXPECT is used because ASSERT cannot appear in
    // a function returning a value.
    template <typename Widget> Widget* control(CDataDlg& window, int id) {
        auto* widget = window.findChild<Widget*>(controlName(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    // Calls the button directly, so the window need not be shown. Qt ignores click() on a disabled
    // button, so the enabled state still counts.
    void click(CDataDlg& window, int id) { control<QAbstractButton>(window, id)->click(); }

    // Joins the four columns of a row with spaces, so that a whole history can be compared with a
    // list of strings.
    QStringList history(CDataDlg& window) {
        QStringList rows;
        auto* list = control<CXListCtrl>(window, DataDlgControl::alarmHistory);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            rows << item->text(0) + " " + item->text(1) + " " + item->text(2) + " " + item->text(3);
        }
        return rows;
    }

    // These belong to the fixture and the windows are local to the tests, so a window is destroyed
    // before the state and boxes it was given.
    ArchiveState state;
    PanelSettings settings = PanelSettings::defaults();
    ScriptedMessageBoxes boxes;
};

TEST_F(CDataDlgTest, StartsWithItsControlsListsTheFolderAndTheStoredSettings) {
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {}));
    CDataDlg window(folder, state, settings, boxes);
    EXPECT_EQ(window.windowTitle(), "База данных ВКП-417-01");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(control<QTableView>(window, DataDlgControl::fileList)->model()->rowCount(), 1);
    // The controls of one graph have ids that run on from a first id, so + 4 is the fifth graph.
    auto* selection = control<QComboBox>(window, DataDlgControl::firstSelection + 4);
    // Entry 0 for no measurement plus 46 measurements, entries 1 to 46.
    ASSERT_EQ(selection->count(), 47);
    EXPECT_EQ(selection->itemText(0), "Нет");
    EXPECT_EQ(selection->itemText(1), "Действующее значение фазного тока Ф1, iF1, А");
    EXPECT_EQ(selection->itemText(31), "Нагрев, , %");
    EXPECT_EQ(selection->itemText(46), "Фаза 3 Косинус Фи, , ");
    EXPECT_EQ(control<QLineEdit>(window, DataDlgControl::interval)->text(), "1");
    EXPECT_FALSE(control<QCheckBox>(window, DataDlgControl::autoRecord)->isChecked());
    // Nothing has been changed yet, so there is nothing to save.
    EXPECT_FALSE(control<QPushButton>(window, DataDlgControl::save)->isEnabled());
    EXPECT_EQ(control<CColorRect>(window, DataDlgControl::firstColour + 1)->GetColor(), 0x3034DCu);
    EXPECT_TRUE(control<QCheckBox>(window, DataDlgControl::firstShown + 2)->isChecked());
    EXPECT_EQ(control<CGraphMix>(window, DataDlgControl::graph)->tool(), CGraphMix::zoomPoint);
    // The lookup is the whole check here: control() fails the test for an id that has no widget.
    for (int id : {DataDlgControl::refresh, DataDlgControl::deleteFile, DataDlgControl::deleteAll,
                   DataDlgControl::close, DataDlgControl::informationCursor, DataDlgControl::wholeDay,
                   DataDlgControl::zoomPoint, DataDlgControl::zoomSelection, DataDlgControl::scrollLeft,
                   DataDlgControl::scrollRight, DataDlgControl::firstMaximum + 4})
        control<QWidget>(window, id);
}

TEST_F(CDataDlgTest, RecordingButtonsFollowTheRecordState) {
    CDataDlg window(folder, state, settings, boxes);
    // In the order record, pause, stop; read afresh at each call.
    const auto enabled = [&] {
        return std::array<bool, 3>{control<CIconButton>(window, DataDlgControl::record)->isEnabled(),
                                   control<CIconButton>(window, DataDlgControl::pause)->isEnabled(),
                                   control<CIconButton>(window, DataDlgControl::stop)->isEnabled()};
    };
    EXPECT_EQ(enabled(), (std::array<bool, 3>{true, false, false}));
    click(window, DataDlgControl::record);
    // The states seen in this test are 0 for stopped, 1 for recording and 3 for paused.
    EXPECT_EQ(state.recordState, 1);
    EXPECT_EQ(enabled(), (std::array<bool, 3>{false, true, true}));
    click(window, DataDlgControl::pause);
    EXPECT_EQ(state.recordState, 3);
    // While paused only the pause button works, so a recording has to be resumed before it can be
    // stopped.
    EXPECT_EQ(enabled(), (std::array<bool, 3>{false, true, false}));
    click(window, DataDlgControl::pause);
    EXPECT_EQ(state.recordState, 1);
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {})); // as if the writer had just finished
    // Stopping also reads the folder again, which is how the file written just above reaches the
    // list.
    click(window, DataDlgControl::stop);
    EXPECT_EQ(state.recordState, 0);
    EXPECT_EQ(enabled(), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(control<QTableView>(window, DataDlgControl::fileList)->model()->rowCount(), 1);

    state.recordState = 1; // auto-record started while hidden
    // The state was changed behind the window's back, so showing it has to bring the buttons up to
    // date.
    window.showBrowser();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(enabled(), (std::array<bool, 3>{false, true, true}));
    // Closing only hides the window; the object stays usable.
    click(window, DataDlgControl::close);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CDataDlgTest, IntervalIsClampedAndSavedWithTheOtherSettings) {
    CDataDlg window(folder, state, settings, boxes);
    auto* interval = control<QLineEdit>(window, DataDlgControl::interval);
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The interval is kept within 1 and 86400 s, the length of a day: 0 is raised to 1, 100000 is
    // cut to 86400 and 60 stays. The valid value comes last because it is the one saved below.
    for (const Case& c : {Case{"0", "1"}, Case{"100000", "86400"}, Case{"60", "60"}}) {
        SCOPED_TRACE(c.typed);
        // Selecting everything first makes insert() replace the old text rather than add to it.
        interval->selectAll();
        interval->insert(c.typed);
        // Read straight after the insertion, so the correction must happen on the change itself
        // and not when the field loses focus.
        EXPECT_EQ(interval->text(), c.shown);
    }
    EXPECT_TRUE(control<QPushButton>(window, DataDlgControl::save)->isEnabled());
    control<QCheckBox>(window, DataDlgControl::autoRecord)->setChecked(true);
    // The picker replaces the modal colour dialog and must be set before the click that calls it.
    control<CColorRect>(window, DataDlgControl::firstColour + 2)->setPicker(
        [](QWidget*, ColorRef) { return std::optional<ColorRef>(0x123456); });
    graphevents::click(*control<CColorRect>(window, DataDlgControl::firstColour + 2), {5, 5});
    // The graph takes the new colour at once, before anything is saved.
    EXPECT_EQ(control<CGraphMix>(window, DataDlgControl::graph)->scale(2).colour, 0x123456u);
    click(window, DataDlgControl::save);

    // Loaded anew from the store, so this checks what was written and not what the window
    // remembers.
    const ArchiveSettings stored = ArchiveSettingsStore::load();
    EXPECT_EQ(stored.nInterval, 60u);
    EXPECT_EQ(stored.nAutoRecord, 1u);
    EXPECT_EQ(stored.crGraph[2], 0x123456u);
    // A colour that was not touched keeps its default.
    EXPECT_EQ(stored.crGraph[0], 0x43B251u);
    // Saving also passes the interval on to the shared state.
    EXPECT_EQ(state.recordInterval, 60);
    EXPECT_FALSE(control<QPushButton>(window, DataDlgControl::save)->isEnabled());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CDataDlgTest, SaveFailureIsToldAndTheButtonStaysEnabled) {
    CDataDlg window(folder, state, settings, boxes);
    // A folder where the store's file should be: the store cannot write.
    const QString storeFile = testenv::configHome() + "/Tarvesk/CPL_VKP417_Lift.conf";
    // The real store is moved aside so that a folder can take its name. If there is no store yet
    // the rename fails, which does no harm, and its result is not checked.
    const QString kept = storeFile + ".kept";
    QFile::rename(storeFile, kept);
    ASSERT_TRUE(QDir().mkpath(storeFile));
    // A change is needed first, because the save button is disabled until something differs.
    control<QCheckBox>(window, DataDlgControl::autoRecord)->setChecked(true);
    click(window, DataDlgControl::save);
    // The store is put back before the checks, so a failed ASSERT below cannot leave the folder in
    // its place for later tests.
    QDir(storeFile).removeRecursively();
    QFile::rename(kept, storeFile);

    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Неудалося сохранить изменения.");
    EXPECT_EQ(boxes.boxes[0].caption, "Ошибка");
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
    // The change is still unsaved, so the user can try again.
    EXPECT_TRUE(control<QPushButton>(window, DataDlgControl::save)->isEnabled());
}

TEST_F(CDataDlgTest, LoadingAFileFillsHistoryScalesAndGraphs) {
    archivefiles::write(path("05032024.db"),
                        file({5, 3, 2024}, {record(3600, 100, 40, 0), record(3601, 153, 201, 1u << 1),
                                            record(3602, 120, 50, 0), record(7200, 90, 60, 1u << 1)}));
    CDataDlg window(folder, state, settings, boxes);
    control<QComboBox>(window, DataDlgControl::firstSelection)->setCurrentIndex(1);     // phase current 1
    control<QComboBox>(window, DataDlgControl::firstSelection + 1)->setCurrentIndex(2); // phase current 2
    control<QComboBox>(window, DataDlgControl::firstSelection + 2)->setCurrentIndex(29); // sensor 1
    window.loadRow(0);

    EXPECT_EQ(window.windowTitle(), "База данных");
    EXPECT_EQ(window.records().size(), 4u);
    // Bit 1 is set at 01:00:01, clear at 01:00:02 and set again at 02:00:00, so the same alarm
    // gives two rows, each with the time it came on.
    EXPECT_EQ(history(window), QStringList({"2 Тепловая перегрузка Adt 01:00:01", "2 Тепловая перегрузка Adt 02:00:00"}));
    // Currents are stored in tenths: the largest of 100, 153, 120 and 90 is shown as 15.3.
    EXPECT_EQ(control<QLineEdit>(window, DataDlgControl::firstMaximum)->text(), "15.3");
    EXPECT_EQ(control<QLineEdit>(window, DataDlgControl::firstMaximum + 1)->text(), "20.1");
    // The sensor's values run from -153 to -90, yet the maximum shown is 0: a series wholly below
    // zero does not lower it.
    EXPECT_EQ(control<QLineEdit>(window, DataDlgControl::firstMaximum + 2)->text(), "0");
    const auto* graph = control<CGraphMix>(window, DataDlgControl::graph);
    // Both phase currents share one scale, so graph 0 reaches 201, the peak of graph 1, though its
    // own peak is 153.
    EXPECT_EQ(graph->scale(0).max, 201);
    EXPECT_EQ(graph->scale(1).max, 201);
    EXPECT_EQ(graph->scale(2).max, 0);
    // The lower end does follow the values below zero, here down to -153.
    EXPECT_EQ(graph->scale(2).min, -153);
    EXPECT_EQ(graph->scale(0).divisor, 10);

    // A hidden graph is shown again when its measurement is chosen anew.
    auto* shown = control<QCheckBox>(window, DataDlgControl::firstShown);
    shown->setChecked(false);
    EXPECT_FALSE(graph->scale(0).shown);
    // Picking another measurement ticks the box again, so a newly chosen graph is never left
    // hidden.
    control<QComboBox>(window, DataDlgControl::firstSelection)->setCurrentIndex(4);
    EXPECT_TRUE(shown->isChecked());
    EXPECT_TRUE(graph->scale(0).shown);
}

TEST_F(CDataDlgTest, DeleteAsksAboutTheSelectedRowOnly) {
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {}));
    CDataDlg window(folder, state, settings, boxes);
    click(window, DataDlgControl::deleteFile); // nothing selected: no question
    EXPECT_TRUE(boxes.boxes.empty());
    control<QTableView>(window, DataDlgControl::fileList)->selectRow(0);
    // The answer is queued before the click, because the question is asked and answered inside it.
    boxes.answerNext(QMessageBox::Yes);
    click(window, DataDlgControl::deleteFile);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The file has to be gone from the disk as well as from the list.
    EXPECT_TRUE(archivefiles::names(folder).isEmpty());
    EXPECT_EQ(control<QTableView>(window, DataDlgControl::fileList)->model()->rowCount(), 0);
}

// On a screen of 1600 by 1000 scaled by 1.5 the graph narrows and nothing lies off to the right; every control can be scrolled into view, and the wheel
// over a graph choice scrolls the window instead of changing the choice.
TEST_F(CDataDlgTest, OnAScaledScreenNothingLiesOffToTheRightAndTheWheelScrollsTheWindow) {
    CDataDlg window(folder, state, settings, boxes);
    window.show();
    auto* area = window.findChild<QScrollArea*>();
    // Asks for the size the contents would like; scaledscreen::client gives the size used for this
    // window.
    window.resize(scaledscreen::client(window, area->widget()->sizeHint()));
    // Lets the pending resize and layout run, otherwise the scroll bars would still show their old
    // ranges.
    QCoreApplication::processEvents();
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    const QStringList outside = scaledscreen::controlsOutOfView(*area);
    EXPECT_TRUE(outside.isEmpty()) << outside.join(' ').toStdString();
    // Made low on purpose, so that there is something to scroll when the wheel is turned.
    window.resize(window.width(), 400);
    QCoreApplication::processEvents();
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    auto* selection = control<QComboBox>(window, DataDlgControl::firstSelection);
    EXPECT_TRUE(scaledscreen::wheelScrollsTheWindow(*area, *selection));
    // The choice under the wheel still stands at its first entry.
    EXPECT_EQ(selection->currentIndex(), 0);
}

// A loaded file opens over its recorded span, "График целиком" (1005) gives the whole day back; Ctrl+click on
// the graph places the markers, whose readout shows under the graph until Escape takes them away (the window
// stays open).
TEST_F(CDataDlgTest, ALoadedFileOpensOverItsRecordsAndTheMarkersReadoutShowsUnderTheGraph) {
    archivefiles::write(path("05032024.db"),
                        file({5, 3, 2024}, {record(3600, 100, 40, 0), record(3601, 153, 201, 0),
                                            record(3602, 120, 50, 0), record(7200, 90, 60, 0)}));
    CDataDlg window(folder, state, settings, boxes);
    window.show();
    control<QComboBox>(window, DataDlgControl::firstSelection)->setCurrentIndex(1); // phase current 1
    window.loadRow(0);
    auto* graph = control<CGraphMix>(window, DataDlgControl::graph);
    // The records span 3600 s and the window adds 72 s, a fiftieth of that, on each side: 00:58:48
    // to 02:01:12.
    EXPECT_EQ(graph->window().start(), 3600 - 72);
    EXPECT_EQ(graph->window().end(), 7200 + 72);
    RealInput::click(*control<QWidget>(window, DataDlgControl::wholeDay));
    EXPECT_EQ(graph->window().start(), 0);
    EXPECT_EQ(graph->window().end(), 86400);
    // Loading the same row again must leave the whole-day view and return to the recorded span.
    window.loadRow(0);
    EXPECT_EQ(graph->window().start(), 3600 - 72);

    auto* readout = control<QLabel>(window, DataDlgControl::markerReadout);
    EXPECT_FALSE(readout->isVisible());
    const QPoint grid(graph->geometry().left() + 1, graph->height() / 2); // 1 px into the grid: after 00:58:48
    // Sent to the QWindow, so the point is mapped from the graph to window coordinates and Qt
    // finds the widget under it, as with a real mouse.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::ControlModifier, graph->mapTo(&window, grid));
    EXPECT_TRUE(readout->isVisible());
    // The expected time comes from the graph's own geometry, since the seconds in one pixel depend
    // on how wide the graph turned out.
    const QString time = TimeWindow::timeText(graph->geometry().timeAt(grid.x(), graph->window()));
    EXPECT_TRUE(time.startsWith("00:58:")) << time.toStdString();
    EXPECT_TRUE(readout->text().startsWith("A: " + time + "\n")) << readout->text().toStdString();
    EXPECT_TRUE(readout->text().endsWith("График 1:  A нет")) << readout->text().toStdString(); // before the records
    RealInput::key(window, Qt::Key_Escape);
    EXPECT_FALSE(readout->isVisible());
    // Escape would close a plain dialog; here it takes away the markers and nothing else.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(graph->window().start(), 3600 - 72); // the click with Ctrl zoomed nowhere
}

// A file without records opens over the whole day, whatever the window was before.
TEST_F(CDataDlgTest, AFileWithoutRecordsOpensOverTheWholeDay) {
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {}));
    CDataDlg window(folder, state, settings, boxes);
    window.show();
    auto* graph = control<CGraphMix>(window, DataDlgControl::graph);
    RealInput::click(*graph); // the zoom tool zooms in
    // Confirms that the click did zoom in; without it the checks below would pass on a window that
    // had shown the whole day all along.
    ASSERT_LT(graph->window().end() - graph->window().start(), 86400);
    window.loadRow(0);
    // With no records there is no span to fit, so the view falls back to 0 to 86400.
    EXPECT_EQ(graph->window().start(), 0);
    EXPECT_EQ(graph->window().end(), 86400);
}

} // namespace

