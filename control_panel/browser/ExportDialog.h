#pragma once
// The export window of the browser ("Экспорт"): the shown range, what to save of it (its records as CSV,
// plain or for a spreadsheet; the graph as a PNG picture; the service report as HTML or PDF), the
// technician's note for the report, and "Сохранить…". Window-modal over the browser.

#include <QDialog>
#include <array>

class QPlainTextEdit;
class QLabel;
class QRadioButton;

enum class ExportKind { csv, spreadsheet, png, reportHtml, reportPdf };

class ExportDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKindCount = 5;

    explicit ExportDialog(QWidget* parent = nullptr);

    void setRangeText(const QString& text);
    ExportKind kind() const;
    QString note() const;
    void setNote(const QString& note);

signals:
    // "Сохранить…" with the kind chosen.
    void saveRequested(ExportKind kind);

private:
    void kindChanged();

    QLabel* range_ = nullptr;
    std::array<QRadioButton*, kKindCount> kinds_{};
    QPlainTextEdit* note_ = nullptr;
};
