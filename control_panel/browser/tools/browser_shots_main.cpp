// browser-shots FOLDER OUT: opens the archive browser on FOLDER, loads its first file with five graphs and
// saves pictures of the window into OUT: the recorded span as loaded, two markers on it, the whole day,
// zoomed to 30 minutes within an hour and across one, with the information cursor, and zoomed to the
// motor's third start by Enter on its row of "Пуски", an hour around noon with its "Экспорт…" window and a
// typed note, the service report of that hour as HTML and PDF; then the folder dialog of "Другая папка…".

#include "archive/ArchiveState.h"
#include "browser/BrowserExport.h"
#include "browser/CDataDlg.h"
#include "browser/CGraphMix.h"
#include "ControlName.h"
#include "browser/DataDlgControls.h"
#include "browser/QtFolderDialog.h"
#include "QtOwnTranslation.h"
#include "settings/PanelSettings.h"
#include "StderrMessageBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace {

// Phase current 1, line voltage AB, mains frequency, temperature of sensor 1, heating.
constexpr int kMeasurements[] = {0, 17, 23, 28, 30};

void save(QWidget& window, const QString& path) {
    QApplication::processEvents();
    window.grab().save(path);
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An hour around noon, the export window with a note, and the report of that hour in both forms.
bool exportShots(CDataDlg& window, CGraphMix& graph, const QString& out) {
    graph.wholeDay();
    const GraphGeometry& geometry = graph.geometry();
    const int from = geometry.left() + geometry.gridWidth() * 23 / 48; // 11:30
    graph.zoomToColumns(from, from + geometry.gridWidth() / 24);      // an hour
    save(window, out + "/export_range.png");
    window.findChild<QPushButton*>(controlName(DataDlgControl::exportButton))->click();
    ExportDialog* dialog = window.exporter().window();
    if (!dialog)
        return false;
    const QString note = QStringLiteral("Замена контактора К1 <после осмотра>; ток фазы Ф2 в норме.\n"
                                        "Следующий осмотр через 3 месяца.");
    dialog->findChild<QPlainTextEdit*>(controlName(DataDlgControl::exportNote))->setPlainText(note);
    dialog->findChild<QWidget*>(controlName(DataDlgControl::firstExportKind + int(ExportKind::reportPdf)))
        ->setProperty("checked", true);
    save(*dialog, out + "/export_window.png");
    const bool written = write(out + "/report.html", window.exporter().bytes(ExportKind::reportHtml, note)) &&
                         write(out + "/report.pdf", window.exporter().bytes(ExportKind::reportPdf, note));
    dialog->close();
    return written;
}

// A left click with Ctrl on the graph at x, halfway down.
void ctrlClick(CGraphMix& graph, int x) {
    const QPoint at(x, graph.height() / 2);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, graph.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::ControlModifier);
        QApplication::sendEvent(&graph, &event);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtOwnTranslation::install(app);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    ArchiveState state;
    StderrMessageBoxes boxes;
    CDataDlg window(args[1], state, PanelSettings::defaults(), boxes);
    window.showBrowser();
    for (int k = 0; k < CDataDlg::kGraphCount; ++k)
        window.findChild<QComboBox*>(controlName(DataDlgControl::firstSelection + k))
            ->setCurrentIndex(kMeasurements[k] + 1);
    window.loadRow(0);
    save(window, args[2] + "/recorded_span.png");

    auto* graph = window.findChild<CGraphMix*>(controlName(DataDlgControl::graph));
    const GraphGeometry& geometry = graph->geometry();
    ctrlClick(*graph, geometry.left() + geometry.gridWidth() / 4);
    ctrlClick(*graph, geometry.left() + geometry.gridWidth() * 3 / 4);
    save(window, args[2] + "/markers.png");
    ctrlClick(*graph, geometry.left()); // a third click takes them away

    graph->wholeDay();
    save(window, args[2] + "/whole_day.png");
    const int from = geometry.left() + geometry.gridWidth() * 9 / 24; // 09:00
    graph->zoomToColumns(from, from + geometry.gridWidth() / 48);    // 30 minutes
    save(window, args[2] + "/zoom_30min.png");
    graph->wholeDay();
    const int before = geometry.left() + geometry.gridWidth() * 35 / 96; // 08:45
    graph->zoomToColumns(before, before + geometry.gridWidth() / 48);   // 30 minutes across 09:00
    save(window, args[2] + "/zoom_across_hour.png");

    graph->setTool(CGraphMix::informationCursor);
    graph->moveCursor({geometry.left() + geometry.gridWidth() * 2 / 5, geometry.bottom() - geometry.gridHeight() / 3});
    save(window, args[2] + "/cursor.png");

    auto* starts = window.findChild<QTableView*>(controlName(DataDlgControl::startsList));
    window.findChild<QTabWidget*>(controlName(DataDlgControl::listPages))->setCurrentIndex(1);
    if (starts->model()->rowCount() > 2) {
        starts->setFocus();
        starts->selectRow(2);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(starts, &enter);
    }
    save(window, args[2] + "/start.png");
    if (!exportShots(window, *graph, args[2]))
        return 1;

    QTimer::singleShot(1000, [&args] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialog->grab().save(args[2] + "/folder_dialog.png");
            dialog->close();
        }
    });
    QtFolderDialog().chooseFolder(&window, args[1]);
    return 0;
}
