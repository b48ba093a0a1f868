#pragma once
// "Экспорт…" of the browser: the export window over the loaded file's shown range, the file dialog, and the
// file written whole (or a box that says why not): the range's records as CSV (what `vkp-archive dump
// --from --to` writes), the graph as drawn as a PNG, the service report as HTML or PDF.

#include "browser/ExportDialog.h"
#include "browser/RangeExport.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <memory>

class CGraphMix;
class IExportFileDialog;
class IMessageBoxes;
class QWidget;

class BrowserExport : public QObject {
    Q_OBJECT
public:
    // A child of `owner`, which it dies with.
    BrowserExport(QWidget& owner, CGraphMix& graph, IMessageBoxes& boxes);
    ~BrowserExport() override;

    // How the file is chosen; Qt's save dialog until set. Kept by the caller.
    void setFileDialog(IExportFileDialog& dialog) { fileDialog_ = &dialog; }

    // Opens the export window over the file as loaded now, with the note typed last.
    void open(const LoadedArchive& loaded);
    // The window while it is open, else none.
    ExportDialog* window() const { return window_; }

    // The graph as drawn: the control's size at its device pixel ratio.
    QImage graphPicture() const;
    // The file's bytes for a kind of export of the shown range.
    QByteArray bytes(ExportKind kind, const QString& note) const;

private:
    void save(ExportKind kind);

    QWidget& owner_;
    CGraphMix& graph_;
    IMessageBoxes& boxes_;
    std::unique_ptr<IExportFileDialog> qtFileDialog_;
    IExportFileDialog* fileDialog_;
    LoadedArchive loaded_;
    QString note_; // typed last, offered again
    ExportDialog* window_ = nullptr;
};
