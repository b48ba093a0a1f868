// export-shots FOLDER OUT: opens the archive browser on FOLDER, loads its first file with three graphs,
// zooms in to an hour around noon and saves into OUT: the browser with its "Экспорт…" button, the export
// window with a typed note, the service report as HTML and as PDF.

#include "archive/ArchiveState.h"
#include "browser/BrowserExport.h"
#include "browser/CDataDlg.h"
#include "browser/CGraphMix.h"
#include "ControlName.h"
#include "browser/DataDlgControls.h"
#include "settings/PanelSettings.h"
#include "StderrMessageBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Phase currents 1 and 2, heating.
constexpr int kMeasurements[] = {0, 1, 30};

void save(QWidget& window, const QString& path) {
    QApplication::processEvents();
    window.grab().save(path);
}

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    ArchiveState state;
    StderrMessageBoxes boxes;
    CDataDlg window(args[1], state, PanelSettings::defaults(), boxes);
    window.showBrowser();
    for (int k = 0; k < int(std::size(kMeasurements)); ++k)
        window.findChild<QComboBox*>(controlName(DataDlgControl::firstSelection + k))
            ->setCurrentIndex(kMeasurements[k] + 1);
    window.loadRow(0);
    auto* graph = window.findChild<CGraphMix*>(controlName(DataDlgControl::graph));
    graph->wholeDay();
    const GraphGeometry& geometry = graph->geometry();
    const int from = geometry.left() + geometry.gridWidth() * 23 / 48; // 11:30
    graph->zoomToColumns(from, from + geometry.gridWidth() / 24);      // an hour
    save(window, args[2] + "/browser.png");

    window.findChild<QPushButton*>(controlName(DataDlgControl::exportButton))->click();
    ExportDialog* dialog = window.exporter().window();
    if (!dialog)
        return 1;
    const QString note = QStringLiteral("Замена контактора К1 <после осмотра>; ток фазы Ф2 в норме.\n"
                                        "Следующий осмотр через 3 месяца.");
    dialog->findChild<QPlainTextEdit*>(controlName(DataDlgControl::exportNote))->setPlainText(note);
    dialog->findChild<QWidget*>(controlName(DataDlgControl::firstExportKind + int(ExportKind::reportPdf)))
        ->setProperty("checked", true);
    save(*dialog, args[2] + "/export_window.png");
    write(args[2] + "/report.html", window.exporter().bytes(ExportKind::reportHtml, note));
    write(args[2] + "/report.pdf", window.exporter().bytes(ExportKind::reportPdf, note));
    return 0;
}
