/*
 * Builds a dialog where one of five export kinds is picked and a note typed, and passes the choice
 * on by signal. The radio buttons are the only store of the choice: kind() reads them afresh for
 * both the save signal and kindChanged(). The save button writes nothing and does not close the
 * dialog itself, while cancel rejects it.
 */
#include "browser/ExportDialog.h"

#include "ControlName.h"
#include "browser/DataDlgControls.h"
#include "resources/PanelStrings.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kNoteLines = 5;

bool isReport(ExportKind kind) {
    return kind == ExportKind::reportHtml || kind == ExportKind::reportPdf;
}

QPushButton* button(const QString& text, int id) {
    auto* pushButton = numbered(new QPushButton(text), id);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
    // one of them.
    pushButton->setAutoDefault(false);
    return pushButton;
}

} // namespace

ExportDialog::ExportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(controlName(DataDlgControl::exportDialog));
    setWindowTitle(PanelText::exportCaption);
    range_ = numbered(new QLabel, DataDlgControl::exportRange);

    // Must keep the order of ExportKind, since kind() casts the index back: k = 3 is the HTML
    // report, with control number 1203 + 3 = 1206.
    const QString* texts[kKindCount] = {&PanelText::exportCsv, &PanelText::exportSpreadsheet, &PanelText::exportPng,
                                        &PanelText::exportReportHtml, &PanelText::exportReportPdf};
    auto* what = new QGroupBox(PanelText::exportWhatGroup);
    auto* choices = new QVBoxLayout(what);
    for (int k = 0; k < kKindCount; ++k) {
        kinds_[k] = numbered(new QRadioButton(*texts[k]), DataDlgControl::firstExportKind + k);
        choices->addWidget(kinds_[k]);
    }

    note_ = numbered(new QPlainTextEdit, DataDlgControl::exportNote);
    note_->setTabChangesFocus(true);
    note_->setMinimumHeight(note_->fontMetrics().lineSpacing() * kNoteLines);
    auto* noteLabel = new QLabel(PanelText::exportNoteLabel);
    noteLabel->setBuddy(note_);
    kinds_[0]->setChecked(true);
    // Connected after the first button is checked, so the initial state is set by the
    // kindChanged() call at the end. A later switch toggles two buttons and runs the slot twice,
    // which does no harm.
    for (QRadioButton* kind : kinds_)
        connect(kind, &QRadioButton::toggled, this, &ExportDialog::kindChanged);

    auto* save = button(PanelText::exportSave, DataDlgControl::exportSave);
    auto* cancel = button(PanelText::buttonCancel, StandardControl::cancel);
    connect(save, &QPushButton::clicked, this, [this] { emit saveRequested(kind()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(range_);
    layout->addWidget(what);
    layout->addWidget(noteLabel);
    layout->addWidget(note_, 1);
    layout->addLayout(buttons);
    kindChanged();
}

void ExportDialog::setRangeText(const QString& text) {
    range_->setText(text);
}

ExportKind ExportDialog::kind() const {
    for (int k = 0; k < kKindCount; ++k)
        if (kinds_[k]->isChecked())
            return ExportKind(k);
    return ExportKind::csv;
}

QString ExportDialog::note() const {
    return note_->toPlainText();
}

void ExportDialog::setNote(const QString& note) {
    note_->setPlainText(note);
}

void ExportDialog::kindChanged() {
    // Disabling the field keeps its text, so note() still returns it for a kind that is not a
    // report.
    note_->setEnabled(isReport(kind()));
}
