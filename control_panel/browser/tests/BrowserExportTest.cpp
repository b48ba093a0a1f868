/*
 * Exports a generated one-hour recording through the browser's export window and checks the
 * written files with other readers: the vkp-archive program, Python's csv module, Qt's image
 * loader and pdftotext. The fixture writes the archive into its folder before the window is built.
 * Tests then load row 0 and zoom in, and expected values come from recording() cut to the range
 * the graph shows. A scripted file dialog supplies the target path and scripted message boxes
 * collect errors, so no modal dialog waits for a person. The last test works without the fixture
 * and inspects the real Qt save dialog.
 */
#include "ArchiveFiles.h"
#include "ControlName.h"
#include "RealInput.h"
#include "ScriptedMessageBoxes.h"
#include "SimulatorProcess.h"
#include "archive/ArchiveCsv.h"
#include "archive/ArchiveSettings.h"
#include "archive/ArchiveState.h"
#include "browser/BrowserExport.h"
#include "browser/CDataDlg.h"
#include "browser/CGraphMix.h"
#include "browser/DataDlgControls.h"
#include "browser/IExportFileDialog.h"
#include "browser/QtExportFileDialog.h"
#include "journal/QtReportDesktop.h"
#include "platform/PanelSettingsGroup.h"
#include "resources/PanelStrings.h"
#include "settings/PanelSettings.h"
#include "widgets/ColorRef.h"
#include "VKP417DLL.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using archivefiles::file;

// Seconds since midnight. Both ends are recorded, so 08:00:00 to 09:00:00 in steps of 5 s gives
// 3600 / 5 + 1 = 721 records.
constexpr int kFirst = 8 * 3600, kLast = 9 * 3600, kStep = 5;
// A bit number in nAlarmMask counted from 0, hence alarm 4 in the text below. The same number
// indexes dll_nErrInfo for the alarm's name.
constexpr int kAlarm = 3;

// Phase current 1 in tenths of an ampere: stopped, a run at 15.0 A from 08:10 to 08:30, stopped, 20.0 A
// from 08:50 to 08:55; alarm 4 from 08:20 on.
std::int32_t currentAt(int second) {
    // A run includes its first second and leaves out its end: the record at 08:10:00 reads 150,
    // the one at 08:30:00 already reads 0.
    if (second >= kFirst + 600 && second < kFirst + 1800)
        return 150;
    if (second >= kFirst + 3000 && second < kFirst + 3300)
        return 200;
    return 0;
}

std::vector<_tagSTRUCT_DATA> recording() {
    std::vector<_tagSTRUCT_DATA> records;
    for (int second = kFirst; second <= kLast; second += kStep) {
        // Value-initialised, so every measurement not set below stays zero.
        _tagSTRUCT_DATA r{};
        r.nLink = 1;
        // Second 30605 becomes hour 8, minute 510 % 60 = 30 and second 5.
        r.nHour = std::uint16_t(second / 3600);
        r.nMinute = std::uint16_t(second / 60 % 60);
        r.nSecond = std::uint16_t(second % 60);
        // From second 30000 (08:20:00), in the middle of the first run, every record carries the
        // mask 1 << 3 = 8.
        r.nAlarmMask = second >= kFirst + 1200 ? 1u << kAlarm : 0;
        r.nValue[0] = currentAt(second);
        records.push_back(r);
    }
    return records;
}

// Stands in for the save dialog: it returns the prepared answer at once and keeps what it was
// asked with, so a test can check the filter and the suggested name.
class ScriptedExportFile : public IExportFileDialog {
public:
    std::optional<QString> chooseExportFile(QWidget*, const QString& filter, const QString& suffix,
                                            const QString& suggested) override {
        ++asked;
        lastFilter = filter;
        lastSuffix = suffix;
        lastSuggested = suggested;
        return answer;
    }
    // Without a value it plays a cancelled dialog; a test sets it before clicking the save button.
    std::optional<QString> answer;
    int asked = 0;
    QString lastFilter, lastSuffix, lastSuggested;
};

struct ProcessRun {
    int status = -1;
    QByteArray out;
};

// Starts a program with its arguments passed as a list, with no shell to quote for, and waits up
// to 30 s. A timeout or a failed start is a non-fatal failure that names the program, so callers
// check the status as well.
ProcessRun run(const QString& name, const QStringList& args) {
    QProcess process;
    process.start(name, args);
    EXPECT_TRUE(process.waitForFinished(30000)) << name.toStdString();
    return {process.exitCode(), process.readAllStandardOutput()};
}

// Members are built in declaration order, and the fixture depends on it: the archive is written
// first, then the window opens over the folder. Destruction runs the other way, so the window goes
// before the dialog, boxes and state it was given.
class BrowserExportTest : public archivefiles::ArchiveFolderTest {
protected:
    BrowserExportTest() {
        window.exporter().setFileDialog(files);
        window.show();
    }

    // Before the window lists the folder.
    bool writeRecording() {
        // Clears the stored "pdb" group, so that settings left there by another test do not reach
        // the window.
        PanelSettingsGroup group;
        group.remove("pdb");
        group.commit();
        archivefiles::write(path("05032024.db"), file({5, 3, 2024}, recording()));
        // The value carries no information; it lets the call serve as the initialiser of a member
        // placed before the window.
        return true;
    }

    // Finds a child by the object name made from its control id. The check is EXPECT because
    // ASSERT cannot be used in a function that returns a value; a missing control is reported with
    // its id.
    template <typename Widget> Widget* control(QWidget& parent, int id) {
        auto* widget = parent.findChild<Widget*>(controlName(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    CGraphMix& graph() { return *control<CGraphMix>(window, DataDlgControl::graph); }

    // Phase current 1 as graph 1, the file loaded and the graph zoomed in twice at its middle by clicks.
    void loadAndZoom() {
        // Entry 0 of the choice draws nothing, so the trace the picture test looks for needs entry
        // 1.
        control<QComboBox>(window, DataDlgControl::firstSelection)->setCurrentIndex(1);
        window.loadRow(0);
        RealInput::click(graph());
        RealInput::click(graph());
    }

    // Through the export window as a user does it: "Экспорт…", the kind, the note, "Сохранить…".
    void exportAs(ExportKind kind, const QString& into, const QString& note = {}) {
        // The answer has to be in place before the save button is clicked, because the scripted
        // dialog replies during that click.
        files.answer = into;
        RealInput::click(*control<QPushButton>(window, DataDlgControl::exportButton));
        ExportDialog* dialog = window.exporter().window();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        // The radio buttons' ids run on from firstExportKind in the order of the ExportKind
        // values, so a new kind must keep the two in step.
        auto* choice = control<QRadioButton>(*dialog, DataDlgControl::firstExportKind + int(kind));
        RealInput::click(*choice, {choice->height() / 2, choice->height() / 2}); // on its round mark
        ASSERT_EQ(dialog->kind(), kind);
        // An empty note leaves the field untouched rather than clearing it; the HTML report test
        // relies on this to find the note typed for the PDF.
        if (!note.isEmpty()) {
            RealInput::click(*control<QPlainTextEdit>(*dialog, DataDlgControl::exportNote));
            RealInput::type(*dialog, note);
        }
        // QPointer turns null if the window is deleted on closing, so the check below accepts a
        // deleted window as well as a hidden one without touching a dangling pointer.
        QPointer<ExportDialog> open = dialog;
        RealInput::click(*control<QPushButton>(*dialog, DataDlgControl::exportSave));
        EXPECT_TRUE(open.isNull() || !open->isVisible()) << "the window closes once the file is written";
    }

    ArchiveRange shown() { return RangeExport::shownRange(graph().window()); }

    // Cuts the generated records, not those read back from the archive, to the shown range, so the
    // expected values do not depend on the window's own loading.
    std::vector<_tagSTRUCT_DATA> covered() { return RangeExport::covered(recording(), shown()); }

    ArchiveState state;
    PanelSettings settings = PanelSettings::defaults();
    ScriptedMessageBoxes boxes;
    ScriptedExportFile files;
    // Must stay above window: its initialiser creates the file that the window lists while it is
    // being constructed.
    bool written = writeRecording();
    CDataDlg window{folder, state, settings, boxes};
};

QByteArray contents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A strict CSV reader: every row as wide as the header; prints the rows, the first row's time and phase
// current 1.
const char* const kCsvReader = R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, delimiter=sys.argv[2], strict=True))
assert all(len(row) == len(rows[0]) for row in rows), 'ragged rows'
print(len(rows))
print(rows[1][1])
print(rows[1][4])
)";

} // namespace

TEST_F(BrowserExportTest, TheExportButtonWaitsForALoadedFile) {
    auto* button = control<QPushButton>(window, DataDlgControl::exportButton);
    EXPECT_FALSE(button->isEnabled());
    window.loadRow(0);
    EXPECT_TRUE(button->isEnabled());
}

// The range's records as vkp-archive dump --from --to writes them, read back by a strict CSV reader.
TEST_F(BrowserExportTest, TheRangesCsvIsWhatTheDumpWritesAndReadsBackRowForRow) {
    loadAndZoom();
    const ArchiveRange range = shown();
    const std::vector<_tagSTRUCT_DATA> inside = covered();
    // The two bounds keep the comparison meaningful: the zoomed range must hold enough rows, yet
    // fewer than the 721 recorded, or an export that ignored the range would pass too.
    ASSERT_GT(inside.size(), 10u);
    ASSERT_LT(inside.size(), recording().size()) << "the zoomed window leaves records out";
    struct Case {
        const char* name;
        ExportKind kind;
        QStringList dumpOptions;
        const char* separator;
        QChar decimal;
    };
    // The spreadsheet form writes a decimal comma, so its fields are separated by semicolons; the
    // plain form uses a point and commas.
    const Case cases[] = {{"plain", ExportKind::csv, {}, ",", u'.'},
                          {"spreadsheet", ExportKind::spreadsheet, {"--spreadsheet"}, ";", u','}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString into = path(QString(c.name) + ".csv");
        exportAs(c.kind, into);
        EXPECT_EQ(files.lastFilter, PanelText::exportCsvFilter);
        EXPECT_EQ(files.lastSuggested, RangeExport::suggestedName("05032024.db", range, "csv"));
        // The same range is handed to the command-line tool as text, so both writers must agree on
        // which records the two ends take in.
        const QStringList dumpArgs{"dump", "--from", TimeWindow::timeText(range.from), "--to",
                                   TimeWindow::timeText(range.to), path("05032024.db")};
        const ProcessRun dump = run(program("vkp-archive"), dumpArgs + c.dumpOptions);
        EXPECT_EQ(dump.status, 0);
        // Compares raw bytes, so line ends, encoding and any byte order mark must match as well as
        // the values.
        EXPECT_EQ(contents(into), dump.out);

        const ProcessRun read = run("python3", {"-c", kCsvReader, into, c.separator});
        EXPECT_EQ(read.status, 0);
        const QStringList lines = QString::fromUtf8(read.out).split('\n', Qt::SkipEmptyParts);
        // The reader prints three lines: the row count, then the time and phase current 1 of the
        // first data row. Ragged rows make its assert fail and the status nonzero.
        ASSERT_EQ(lines.size(), 3);
        // One more than the records, for the header row.
        EXPECT_EQ(lines[0].toInt(), int(inside.size()) + 1);
        EXPECT_EQ(lines[1], ArchiveCsv::timeOfDay(inside[0].nHour, inside[0].nMinute, inside[0].nSecond));
        EXPECT_EQ(lines[2], ArchiveCsv::value(0, inside[0].nValue[0], c.decimal));
    }
}

// The picture is the graph as drawn: its size, and the trace's colour where the run at 15.0 A is drawn.
TEST_F(BrowserExportTest, ThePngIsTheGraphAsDrawnWithTheTraceInItsColour) {
    loadAndZoom();
    const QString into = path("graph.png");
    exportAs(ExportKind::png, into);
    EXPECT_EQ(files.lastFilter, PanelText::exportPngFilter);
    QImage picture;
    ASSERT_TRUE(picture.load(into));
    // The picture is measured in device pixels and the widget in logical ones: at a ratio of 2 a
    // graph 800 wide gives a picture 1600 wide.
    const qreal ratio = graph().devicePixelRatioF();
    EXPECT_EQ(picture.size(), graph().size() * ratio);
    const GraphGeometry& geometry = graph().geometry();
    // Second 28800 + 1500 is 08:25:00, well inside the run from 08:10 to 08:30, where the trace
    // lies level at 150 tenths.
    const int x = geometry.x(kFirst + 1500, graph().window());
    const int y = geometry.y(150, graph().scale(0));
    // The zoom must have kept 08:25 in view, otherwise the pixel looked at would lie outside the
    // grid.
    ASSERT_TRUE(geometry.insidePlot(x));
    const QColor trace = toQColor(ArchiveSettings::defaults().crGraph[0]);
    // The device pixels of one pixel of the graph (one of them at a ratio of 1).
    const auto holdsTrace = [&](int atX, int atY) {
        // At a ratio of 1.5 the graph's pixel 101 covers device pixels 151 and 152, from
        // int(151.5) up to but not including int(153.0).
        for (int px = int(atX * ratio); px < int((atX + 1) * ratio); ++px)
            for (int py = int(atY * ratio); py < int((atY + 1) * ratio); ++py)
                if (picture.pixelColor(px, py).rgb() == trace.rgb())
                    return true;
        return false;
    };
    EXPECT_TRUE(holdsTrace(x, y));
    // Twenty pixels above the level trace the colour must be absent, which shows that the hit
    // above was the line and not the background.
    EXPECT_FALSE(holdsTrace(x, y - 20));
}

// The report through the window with a typed note: the PDF read back by pdftotext, the HTML with the
// picture inside and the note escaped.
TEST_F(BrowserExportTest, TheServiceReportCarriesTheRangeItsValuesAndTheTypedNote) {
    loadAndZoom();
    // The stored values are tenths, so a greatest value of 150 is looked for in the report as the
    // text of 15.0.
    std::int32_t greatest = 0;
    for (const _tagSTRUCT_DATA& record : covered())
        greatest = std::max(greatest, record.nValue[0]);
    const QString max = GraphGeometry::valueText(greatest / 10.0);
    // The angle brackets need escaping in HTML but must come out unchanged in the PDF, and the
    // Cyrillic letters test the text encoding of both.
    const QString note = "Контактор <K2> заменён";

    exportAs(ExportKind::reportPdf, path("report.pdf"), note);
    EXPECT_EQ(files.lastFilter, PanelText::exportPdfFilter);
    // The final dash sends the text to standard output, where run() collects it.
    const ProcessRun text = run("pdftotext", {"-enc", "UTF-8", "-layout", path("report.pdf"), "-"});
    ASSERT_EQ(text.status, 0) << "pdftotext (poppler-utils) is needed";
    const QString pdf = QString::fromUtf8(text.out);
    for (const QString& expected :
         {PanelText::reportTitle, PanelText::reportStatisticsHeading, PanelText::reportStartsHeading,
          PanelText::reportHistoryHeading, PanelText::reportNoteHeading, note, max,
          RangeExport::rangeText({5, 3, 2024}, shown()).mid(QString("Диапазон: 05.03.2024, ").size()),
          QString::fromUtf16(dll_nErrInfo[kAlarm].wName)}) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_TRUE(pdf.contains(expected)) << pdf.toStdString();
    }

    // No note is passed, so the one typed for the PDF has to be still in the field.
    exportAs(ExportKind::reportHtml, path("report.html"));
    const QString html = QString::fromUtf8(contents(path("report.html")));
    // The picture is embedded as a data URI, so the HTML needs no image file beside it.
    EXPECT_TRUE(html.contains("src=\"data:image/png;base64,"));
    EXPECT_TRUE(html.contains("Контактор &lt;K2&gt; заменён")) << "the note stays typed in the window";
    EXPECT_FALSE(html.contains("<K2>"));
}

TEST_F(BrowserExportTest, ACancelledDialogWritesNothingAndAFailedWriteIsTold) {
    loadAndZoom();
    // With no answer the scripted dialog behaves as cancelled: it is asked once, the export window
    // stays open and no message appears.
    files.answer.reset();
    RealInput::click(*control<QPushButton>(window, DataDlgControl::exportButton));
    ExportDialog* dialog = window.exporter().window();
    ASSERT_NE(dialog, nullptr);
    RealInput::click(*control<QPushButton>(*dialog, DataDlgControl::exportSave));
    EXPECT_EQ(files.asked, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(boxes.boxes.empty());

    // Neither folder in this path exists, so the file cannot be created.
    const QString nowhere = path("missing/folder/range.csv");
    files.answer = nowhere;
    RealInput::click(*control<QPushButton>(*dialog, DataDlgControl::exportSave));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, PanelText::exportFailedCaption);
    // The second argument is left empty and only the start is compared, so whatever the message
    // adds after it may vary.
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(PanelText::exportFailed.arg(nowhere, QString()))) << boxes.boxes[0].text.toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(QFile::exists(nowhere));
}

// The real save dialog: the one kind of file, its suffix, the suggested name in the user's documents, and
// Qt's question before an existing file is replaced.
TEST(QtExportFileDialog, OffersTheOneKindOfFileAndAsksBeforeReplacingOne) {
    struct Case {
        const QString& filter;
        const char* suffix;
    };
    const Case cases[] = {{PanelText::exportCsvFilter, "csv"}, {PanelText::exportPngFilter, "png"},
                          {PanelText::exportHtmlFilter, "html"}, {PanelText::exportPdfFilter, "pdf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        const QString name = QString("05032024_080000-090000.") + c.suffix;
        // The dialog is built without a parent and never shown; the checks read only its
        // properties.
        const auto dialog = QtExportFileDialog::makeDialog(nullptr, c.filter, c.suffix, name);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->nameFilters(), QStringList{c.filter});
        EXPECT_EQ(dialog->defaultSuffix(), c.suffix);
        // Qt asks before replacing a file as long as this option is off.
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // Both sides go through absolutePath, so a difference in how the folder is spelled does
        // not matter.
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(QtReportDesktop::startFolder()).absolutePath());
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), PanelText::journalSaveButton);
    }
}
