// The browser's "Пуски" list and another archive folder with its recording in progress, driven as a user
// drives them: clicks, a double-click and Enter through the window's QWindow.
#include "ArchiveFiles.h"
#include "ControlName.h"
#include "FastRecording.h"
#include "RealInput.h"
#include "ScriptedMessageBoxes.h"
#include "archive/ArchiveFileName.h"
#include "archive/ArchiveSettingsStore.h"
#include "archive/ArchiveState.h"
#include "archive/ArchiveToolStrings.h"
#include "browser/CDataDlg.h"
#include "browser/CGraphMix.h"
#include "browser/DataDlgControls.h"
#include "browser/IFolderDialog.h"
#include "resources/PanelStrings.h"
#include "settings/PanelSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

using archivefiles::file;
using archivefiles::motorRecording;

class ScriptedFolderDialog : public IFolderDialog {
public:
    std::optional<QString> chooseFolder(QWidget*, const QString& start) override {
        starts.push_back(start);
        return answer;
    }
    std::optional<QString> answer;
    QStringList starts;
};

class BrowserStartsAndFoldersTest : public archivefiles::ArchiveFolderTest {
protected:
    template <typename Widget> Widget* control(int id) {
        auto* widget = window_->findChild<Widget*>(controlName(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    QStringList shownRows(int list) {
        QStringList rows;
        const QAbstractItemModel* model = control<QTableView>(list)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->data(model->index(row, 0)).toString();
        return rows;
    }

    // The window brought to the row, then a double-click at its place, as the window system hands it over.
    void doubleClickRow(int list, int row) {
        auto* view = control<QTableView>(list);
        window_->findChild<QScrollArea*>()->ensureWidgetVisible(view);
        view->scrollTo(view->model()->index(row, 0));
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseDClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                           view->viewport()->mapTo(window_.get(), at));
    }

    // A click on the tab "Пуски".
    void showStarts() {
        auto* bar = control<QTabWidget>(DataDlgControl::listPages)->tabBar();
        ASSERT_EQ(bar->tabText(1), PanelText::browserStartsGroup);
        RealInput::click(*bar, bar->tabRect(1).center());
        ASSERT_TRUE(control<QTableView>(DataDlgControl::startsList)->isVisible());
    }

    void clickRow(int list, int row) {
        auto* view = control<QTableView>(list);
        RealInput::click(*view->viewport(), view->visualRect(view->model()->index(row, 0)).center());
    }

    ArchiveState state;
    ScriptedMessageBoxes boxes;
    // The browser over the folder as the test has written it.
    void open() {
        window_ = std::make_unique<CDataDlg>(folder, state, PanelSettings::defaults(), boxes);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    std::unique_ptr<CDataDlg> window_;
};

// Two starts ten minutes apart, one record a second from 10:00:00: a run of 30 s at 10:00:05 and one of 20 s
// at 10:10:40. Either row, activated by a double-click or by Enter, zooms the graph to its start.
TEST_F(BrowserStartsAndFoldersTest, AStartsRowZoomsTheGraphToTheStart) {
    archivefiles::write(
        path("05032024.db"),
        file({5, 3, 2024},
             motorRecording(
                 36000,
                 {{5, 1, 0, 20}, {30, 1, 140, 21}, {605, 1, 0, 25}, {20, 1, 120, 26}, {60, 1, 0, 27}})));
    open();
    doubleClickRow(DataDlgControl::fileList, 0);
    ASSERT_EQ(window_->records().size(), 720u);
    showStarts();
    EXPECT_EQ(shownRows(DataDlgControl::startsList), QStringList({"10:00:05", "10:10:40"}));
    const QAbstractItemModel* starts = control<QTableView>(DataDlgControl::startsList)->model();
    for (int column = 0; column < starts->columnCount(); ++column)
        EXPECT_EQ(starts->headerData(column, Qt::Horizontal), ArchiveToolText::startsColumns[column]);
    EXPECT_TRUE(control<QLabel>(DataDlgControl::startsSummary)->text().startsWith("Пусков: 2; "))
        << control<QLabel>(DataDlgControl::startsSummary)->text().toStdString();
    const auto* graph = control<CGraphMix>(DataDlgControl::graph);
    ASSERT_GT(graph->window().end() - graph->window().start(), 600); // the whole recording

    struct Case {
        const char* how;
        int row;
        int start, run;
    };
    const Case cases[] = {{"double-click", 1, 36640, 20}, {"Enter", 0, 36005, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        RealInput::click(*control<QWidget>(DataDlgControl::wholeDay));
        ASSERT_EQ(graph->window().end() - graph->window().start(), 86400);
        if (c.row == 1) {
            doubleClickRow(DataDlgControl::startsList, c.row);
        } else {
            clickRow(DataDlgControl::startsList, c.row);
            RealInput::key(*window_, Qt::Key_Return);
        }
        EXPECT_LE(graph->window().start(), c.start - MotorStartModel::kLeastMargin);
        EXPECT_GE(graph->window().end(), c.start + c.run + MotorStartModel::kLeastMargin);
        EXPECT_LE(graph->window().end() - graph->window().start(),
                  2 * (c.run + 2 * MotorStartModel::kLeastMargin));
        EXPECT_EQ(window_->records().size(), 720u) << "the graph still draws the whole file";
    }
}

// A relay's folder as vkp-monitor keeps it: a finished file of today and today's recording going on. It is
// listed instead of the panel's own folder and named; the recording loads as what is written so far; "Папка
// панели" gives the panel's folder back.
TEST_F(BrowserStartsAndFoldersTest, AnotherFolderListsARelaysFilesAndItsRecordingAndGoesBack) {
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {}));
    const QString relay = folder + "/ARCHIVE/relay-7";
    FastRecording(relay).stop();
    FastRecording recording(relay);
    ScriptedFolderDialog dialog;
    open();
    window_->setFolderDialog(dialog);
    auto* other = control<QPushButton>(DataDlgControl::otherFolder);
    auto* own = control<QPushButton>(DataDlgControl::ownFolder);
    auto* shown = control<QLineEdit>(DataDlgControl::folderShown);
    EXPECT_EQ(shown->text(), folder);
    EXPECT_FALSE(own->isEnabled());

    RealInput::click(*other); // cancelled: nothing changes
    EXPECT_EQ(dialog.starts, QStringList({folder}));
    EXPECT_EQ(shownRows(DataDlgControl::fileList), QStringList({"05032024.db"}));

    dialog.answer = relay;
    RealInput::click(*other);
    EXPECT_EQ(window_->folder(), relay);
    EXPECT_EQ(shown->text(), relay);
    EXPECT_TRUE(own->isEnabled());
    const QStringList rows = shownRows(DataDlgControl::fileList);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].endsWith(".db") && !rows[0].contains(PanelText::browserRecordingMark));
    EXPECT_EQ(rows[1], "~$V.db " + PanelText::browserRecordingMark);

    doubleClickRow(DataDlgControl::fileList, 1);
    ASSERT_GE(window_->records().size(), 3u);
    for (size_t i = 0; i < window_->records().size(); ++i)
        ASSERT_EQ(window_->records()[i].nValue[0], std::int32_t(i));
    doubleClickRow(DataDlgControl::fileList, 0);
    EXPECT_GE(window_->records().size(), 3u);
    EXPECT_TRUE(boxes.boxes.empty());

    RealInput::click(*own);
    EXPECT_EQ(window_->folder(), folder);
    EXPECT_EQ(shown->text(), folder);
    EXPECT_FALSE(own->isEnabled());
    EXPECT_EQ(shownRows(DataDlgControl::fileList), QStringList({"05032024.db"}));
    recording.stop();
    EXPECT_TRUE(recording.alerts().boxes.empty());
}

// The writer finished the recording (and another file went) since the list was read: the double-click on its
// row tells so, loads nothing and lists the folder as it is now.
TEST_F(BrowserStartsAndFoldersTest, ARecordingFinishedSinceTheListingLoadsNothingAndIsListedAgain) {
    archivefiles::write(path("05032024.db"), file({5, 3, 2024}, {}));
    archivefiles::write(path(ArchiveFileName::temporary()), file({6, 3, 2024}, {archivefiles::sample(1)}));
    open();
    ASSERT_EQ(shownRows(DataDlgControl::fileList).size(), 2);
    ASSERT_TRUE(QFile::remove(path("05032024.db")));
    ASSERT_TRUE(QFile::rename(path(ArchiveFileName::temporary()), path("06032024.db")));

    doubleClickRow(DataDlgControl::fileList, 1);
    EXPECT_TRUE(window_->records().empty());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, PanelText::browserRecordingFinished.arg(ArchiveFileName::temporary()));
    EXPECT_EQ(shownRows(DataDlgControl::fileList), QStringList({"06032024.db"}));
}

// "Запись" lists the recording the panel's writer has just started, marked; "Стоп" its finished file.
TEST_F(BrowserStartsAndFoldersTest, RecordListsTheNewRecordingAndStopItsFinishedFile) {
    ArchiveSettings settings = ArchiveSettings::defaults();
    settings.nInterval = 1;
    ASSERT_TRUE(ArchiveSettingsStore::save(settings));
    auto writerState = std::make_shared<ArchiveState>();
    CountingSource source;
    ShortSleepClock clock;
    ScriptedMessageBoxes writerBoxes;
    ArchiveAlertBoxes alerts{writerBoxes};
    ArchiveWriterThread writer(writerState, folder, {source, clock, alerts});
    ASSERT_TRUE(writer.start());
    CDataDlg window(folder, *writerState, PanelSettings::defaults(), boxes);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto rows = [&window] {
        const QAbstractItemModel* model =
            window.findChild<QTableView*>(controlName(DataDlgControl::fileList))->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->data(model->index(row, 0)).toString();
        return texts;
    };
    ASSERT_TRUE(rows().isEmpty());

    RealInput::click(*window.findChild<QWidget*>(controlName(DataDlgControl::record)));
    EXPECT_EQ(rows(), QStringList({"~$V.db " + PanelText::browserRecordingMark}));
    RealInput::click(*window.findChild<QWidget*>(controlName(DataDlgControl::stop)));
    const QStringList finished = rows();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(ArchiveFolder::isArchiveName(finished[0])) << finished[0].toStdString();
    writer.end();
    EXPECT_TRUE(writerBoxes.boxes.empty());
}

} // namespace
