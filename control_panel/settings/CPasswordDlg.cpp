/*
 * Shows one dialog in two roles, asking for a password or having a new one typed twice. The text
 * boxes mirror their content into password_ and repetition_ through textChanged, and accept() and
 * reject() work on that state. The checks here concern only the length and the repetition of a new
 * password; an entered one is returned by ask() without being compared with anything.
 */
#include "settings/CPasswordDlg.h"
#include "ControlName.h"
#include "settings/PasswordDlgControls.h"

#include "IMessageBoxes.h"
#include "resources/PanelStrings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The relay's panel masks passwords with "*" rather than the platform's bullet.
const QString kStarMask = QStringLiteral("QLineEdit { lineedit-password-character: 42; }");

QLineEdit* maskedEdit(int id) {
    auto* edit = new QLineEdit;
    edit->setObjectName(controlName(id));
    edit->setMaxLength(CPasswordDlg::kMaxLength);
    CPasswordDlg::maskWithStars(edit);
    edit->setMinimumWidth(180);
    return edit;
}

} // namespace

CPasswordDlg::CPasswordDlg(QWidget* owner, Mode mode, IMessageBoxes& boxes)
    : QDialog(owner), mode_(mode), boxes_(boxes) {
    setWindowTitle(PanelText::passwordCaption);
    buildControls();
    const bool newPassword = mode_ == NewPassword;
    prompt_->setText(newPassword ? PanelText::passwordPromptNew : PanelText::passwordPromptEntry);
    repeatLabel_->setVisible(newPassword);
    repeatEdit_->setVisible(newPassword);
}

void CPasswordDlg::buildControls() {
    prompt_ = new QLabel;
    prompt_->setObjectName(controlName(PasswordDlgControl::prompt));
    passwordEdit_ = maskedEdit(PasswordDlgControl::password);
    repeatLabel_ = new QLabel(PanelText::passwordRepeat);
    repeatLabel_->setObjectName(controlName(PasswordDlgControl::repetitionLabel));
    repeatEdit_ = maskedEdit(PasswordDlgControl::repetition);
    plainBox_ = new QCheckBox(PanelText::passwordShowPlain);
    plainBox_->setObjectName(controlName(PasswordDlgControl::showPlain));

    auto* buttons = new QDialogButtonBox;
    auto* acceptButton = buttons->addButton(PanelText::passwordAccept, QDialogButtonBox::AcceptRole);
    acceptButton->setObjectName(controlName(StandardControl::ok));
    acceptButton->setDefault(true);
    auto* cancelButton = buttons->addButton(PanelText::passwordCancel, QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(controlName(StandardControl::cancel));

    auto* fields = new QGridLayout;
    fields->addWidget(prompt_, 0, 0, Qt::AlignRight);
    fields->addWidget(passwordEdit_, 0, 1);
    fields->addWidget(repeatLabel_, 1, 0, Qt::AlignRight);
    fields->addWidget(repeatEdit_, 1, 1);
    fields->addWidget(plainBox_, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    // The window keeps to its size hint, so it is lower in the entry mode, where the repetition
    // row is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(passwordEdit_, &QLineEdit::textChanged, this, [this](const QString& text) { password_ = text; });
    connect(repeatEdit_, &QLineEdit::textChanged, this, [this](const QString& text) { repetition_ = text; });
    connect(plainBox_, &QCheckBox::toggled, this, &CPasswordDlg::showPlain);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPasswordDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPasswordDlg::reject);
}

void CPasswordDlg::maskWithStars(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    // The style sheet stays on the box when showPlain() changes the echo mode, so masking again
    // brings the stars back.
    edit->setStyleSheet(kStarMask);
}

void CPasswordDlg::showPlain(bool plain) {
    // Clearing the repetition also empties repetition_ through textChanged. After a return to
    // masked text the user must therefore repeat the password again before accept() lets it
    // through.
    if (plain)
        repeatEdit_->clear();
    repeatEdit_->setEnabled(!plain);
    const auto echo = plain ? QLineEdit::Normal : QLineEdit::Password;
    passwordEdit_->setEchoMode(echo);
    repeatEdit_->setEchoMode(echo);
    update();
}

void CPasswordDlg::accept() {
    if (mode_ == NewPassword) {
        // Only a new password is measured: 7 characters are refused and 8 pass, while the entry
        // mode accepts even an empty text.
        if (password_.size() < kMinNewLength) {
            boxes_.tell(PanelText::passwordCaption, PanelText::passwordTooShort, QMessageBox::Warning);
            return;
        }
        // With the text in plain view the repeat box is disabled and empty, so a comparison would
        // refuse the password; it is skipped.
        if (!plainBox_->isChecked() && password_ != repetition_) {
            boxes_.tell(PanelText::passwordCaption, PanelText::passwordMismatch, QMessageBox::Critical);
            return;
        }
    }
    QDialog::accept();
}

void CPasswordDlg::reject() {
    // Clearing the boxes empties password_ and repetition_ as well, so password() returns nothing
    // typed after a cancel.
    passwordEdit_->clear();
    repeatEdit_->clear();
    QDialog::reject();
}

std::optional<QString> CPasswordDlg::ask(QWidget* owner, Mode mode, IMessageBoxes& boxes) {
    CPasswordDlg dialog(owner, mode, boxes);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}
