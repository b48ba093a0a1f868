/*
 * Runs an export from the window to the finished file. Opening keeps a copy of the loaded archive
 * and shows the window, whose save request leads to the file dialog, then to building the bytes
 * and writing them. The shown range and the scales are read from the graph each time they are
 * needed, so the file follows the graph as it is when saving. The window closes only after a
 * successful write.
 */
#include "browser/BrowserExport.h"

#include "IMessageBoxes.h"
#include "archive/ArchiveRangeCsv.h"
#include "archive/FileNameBytes.h"
#include "browser/CGraphMix.h"
#include "browser/QtExportFileDialog.h"
#include "journal/ReportFile.h"
#include "resources/PanelStrings.h"

#include <QPixmap>

namespace {

struct KindFile {
    const QString& filter;
    const char* suffix;
};

KindFile fileOf(ExportKind kind) {
    switch (kind) {
    case ExportKind::csv:
    case ExportKind::spreadsheet:
        return {PanelText::exportCsvFilter, "csv"};
    case ExportKind::png:
        return {PanelText::exportPngFilter, "png"};
    case ExportKind::reportHtml:
        return {PanelText::exportHtmlFilter, "html"};
    // Leaves the switch for the return below, so that every path returns a value without a default
    // label, which would hide a kind that has no case.
    case ExportKind::reportPdf:
        break;
    }
    return {PanelText::exportPdfFilter, "pdf"};
}

} // namespace

// The raw pointer is taken from the owning one, which works because qtFileDialog_ is declared, and
// so initialized, before fileDialog_.
BrowserExport::BrowserExport(QWidget& owner, CGraphMix& graph, IMessageBoxes& boxes)
    : QObject(&owner), owner_(owner), graph_(graph), boxes_(boxes),
      qtFileDialog_(std::make_unique<QtExportFileDialog>()), fileDialog_(qtFileDialog_.get()) {}

// Defined here because the header only declares IExportFileDialog, and the unique_ptr needs the
// complete type to delete it.
BrowserExport::~BrowserExport() = default;

void BrowserExport::open(const LoadedArchive& loaded) {
    loaded_ = loaded;
    // Deleted at once, not later: the old window's destroyed signal clears window_ here, before
    // the new pointer is stored. Coming afterwards, it would clear the new one.
    delete window_;
    window_ = new ExportDialog(&owner_);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    connect(window_, &QObject::destroyed, this, [this] { window_ = nullptr; });
    connect(window_, &ExportDialog::saveRequested, this, &BrowserExport::save);
    // Keeps the note however the window was closed, and while the window still exists to be asked.
    connect(window_, &QDialog::finished, this, [this] { note_ = window_->note(); });
    window_->setNote(note_);
    window_->setRangeText(RangeExport::rangeText(loaded_.day, RangeExport::shownRange(graph_.window())));
    window_->setWindowModality(Qt::WindowModal);
    window_->show();
}

QImage BrowserExport::graphPicture() const {
    return graph_.grab().toImage();
}

QByteArray BrowserExport::bytes(ExportKind kind, const QString& note) const {
    const ArchiveRange range = RangeExport::shownRange(graph_.window());
    std::array<GraphScale, CGraphMix::kGraphCount> scales;
    for (int k = 0; k < CGraphMix::kGraphCount; ++k)
        scales[size_t(k)] = graph_.scale(k);
    switch (kind) {
    case ExportKind::csv:
    case ExportKind::spreadsheet:
        return ArchiveRangeCsv::document(loaded_.day, *loaded_.records, range, kind == ExportKind::spreadsheet)
            .toUtf8();
    case ExportKind::png:
        return ServiceReport::png(graphPicture());
    case ExportKind::reportHtml:
    case ExportKind::reportPdf:
        break;
    }
    const ServiceReport report(RangeExport::report(loaded_, scales, range, note));
    // Both report formats share the same content and picture and differ only in this last step.
    return kind == ExportKind::reportHtml ? report.htmlFile(graphPicture()) : report.pdfFile(graphPicture());
}

void BrowserExport::save(ExportKind kind) {
    const KindFile file = fileOf(kind);
    const QString suffix = QString::fromLatin1(file.suffix);
    const std::optional<QString> path = fileDialog_->chooseExportFile(
        window_, file.filter, suffix,
        RangeExport::suggestedName(loaded_.fileName, RangeExport::shownRange(graph_.window()), suffix));
    // Cancelling the file dialog leaves the export window open for another choice.
    if (!path)
        return;
    QString why;
    if (!ReportFile::write(*path, bytes(kind, window_->note()), why)) {
        boxes_.tell(PanelText::exportFailedCaption, PanelText::exportFailed.arg(FileNameBytes::shown(*path), why),
                    QMessageBox::Warning);
        // The window also stays open after a failed write, so the user can try another place with
        // the note intact.
        return;
    }
    window_->accept();
}
