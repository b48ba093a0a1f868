/*
 * Opens the password dialog in its entry and new-password modes, fills the boxes, clicks the
 * buttons and compares the result, the password handed back and the boxes raised. Entry mode takes
 * any text, while a new password must have eight characters and, as long as it is masked, an equal
 * repetition. A refusal leaves the dialog open with one more recorded box, so the tests count
 * boxes to tell a refusal from an acceptance. Controls are found by their numbers.
 */
#include "settings/CPasswordDlg.h"
#include "ControlName.h"
#include "resources/PanelStrings.h"
#include "settings/PasswordDlgControls.h"
#include "RealInput.h"
#include "ScriptedMessageBoxes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One open password dialog and its numbered controls.
struct OpenDialog {
    // Declared before the dialog because the dialog's constructor takes it: members are built in
    // this order and destroyed in reverse, so the boxes outlive the dialog.
    ScriptedMessageBoxes boxes;
    std::unique_ptr<CPasswordDlg> dialog;

    explicit OpenDialog(CPasswordDlg::Mode mode)
        : dialog(std::make_unique<CPasswordDlg>(nullptr, mode, boxes)) {
        // The dialog has to be shown, since isVisible() of a control is false while its window is
        // hidden.
        dialog->open();
    }
    template <typename T> T* control(int id) const {
        T* found = dialog->findChild<T*>(controlName(id));
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT.
        // The number in the message tells which control is missing.
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    QLineEdit* password() const { return control<QLineEdit>(PasswordDlgControl::password); }
    QLineEdit* repetition() const { return control<QLineEdit>(PasswordDlgControl::repetition); }
    QCheckBox* showPlain() const { return control<QCheckBox>(PasswordDlgControl::showPlain); }
    void enter() const { RealInput::click(*control<QPushButton>(StandardControl::ok)); }
    void cancel() const { RealInput::click(*control<QPushButton>(StandardControl::cancel)); }
};

TEST(CPasswordDlg, EntryModeAsksForThePasswordOnly) {
    OpenDialog d(CPasswordDlg::Entry);
    EXPECT_EQ(d.dialog->windowTitle(), PanelText::passwordCaption);
    EXPECT_EQ(d.control<QLabel>(PasswordDlgControl::prompt)->text(),
              QStringLiteral("Введите пароль:"));
    EXPECT_FALSE(d.control<QLabel>(PasswordDlgControl::repetitionLabel)->isVisible());
    // Hidden, not absent: the repetition box exists in both modes, so the lookup succeeds here
    // too.
    EXPECT_FALSE(d.repetition()->isVisible());
    EXPECT_EQ(d.showPlain()->text(), QStringLiteral("Отображать пароль при вводе"));
    EXPECT_EQ(d.control<QPushButton>(StandardControl::ok)->text(), QStringLiteral("Ввод"));
    EXPECT_TRUE(d.control<QPushButton>(StandardControl::ok)->isDefault());
    EXPECT_EQ(d.control<QPushButton>(StandardControl::cancel)->text(), QStringLiteral("Отмена"));
}

TEST(CPasswordDlg, NewPasswordModeShowsTheRepetition) {
    OpenDialog d(CPasswordDlg::NewPassword);
    EXPECT_EQ(d.control<QLabel>(PasswordDlgControl::prompt)->text(),
              QStringLiteral("  Новый пароль:"));
    EXPECT_TRUE(d.control<QLabel>(PasswordDlgControl::repetitionLabel)->isVisible());
    EXPECT_EQ(d.control<QLabel>(PasswordDlgControl::repetitionLabel)->text(),
              QStringLiteral("Повторите:"));
    EXPECT_TRUE(d.repetition()->isVisible());
}

TEST(CPasswordDlg, BoxesAreMaskedWithStarsAndHold255Characters) {
    OpenDialog d(CPasswordDlg::NewPassword);
    for (QLineEdit* edit : {d.password(), d.repetition()}) {
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // The mask character comes from the style, so the style is asked for it with the edit as
        // the widget concerned.
        EXPECT_EQ(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit), u'*');
        // The text is longer than the limit on purpose; setText cuts it, so 255 of the 300
        // characters remain.
        edit->setText(QString(300, u'a'));
        EXPECT_EQ(edit->text().size(), 255);
    }
}

TEST(CPasswordDlg, EntryModeAcceptsAnyTextAtOnce) {
    // Each text gets a dialog of its own. The empty one shows that this mode applies no length
    // rule.
    for (const QString& text : {QString(), QStringLiteral("abc")}) {
        OpenDialog d(CPasswordDlg::Entry);
        d.password()->setText(text);
        d.enter();
        EXPECT_EQ(d.dialog->result(), QDialog::Accepted);
        EXPECT_EQ(d.dialog->password(), text);
        EXPECT_TRUE(d.boxes.boxes.empty());
    }
}

TEST(CPasswordDlg, NewPasswordOfSevenCharactersIsRefusedAndEightAccepted) {
    OpenDialog d(CPasswordDlg::NewPassword);
    d.password()->setText(QStringLiteral("1234567"));
    // The repetition is equal, so the length is the only ground for a refusal: seven characters
    // fail and eight pass.
    d.repetition()->setText(QStringLiteral("1234567"));
    d.enter();
    ASSERT_EQ(d.boxes.boxes.size(), 1u);
    EXPECT_EQ(d.boxes.boxes[0].caption, QStringLiteral("Ввод пароля"));
    EXPECT_EQ(d.boxes.boxes[0].text, QStringLiteral("Длина пароля должна составлять не менее 8 символов"));
    EXPECT_EQ(d.boxes.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(d.dialog->isVisible());
    EXPECT_EQ(d.password()->text(), QStringLiteral("1234567")); // the texts stay

    d.password()->setText(QStringLiteral("12345678"));
    d.repetition()->setText(QStringLiteral("12345678"));
    d.enter();
    // Still the one box from the first attempt, so the second raised none.
    EXPECT_EQ(d.boxes.boxes.size(), 1u);
    EXPECT_EQ(d.dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(d.dialog->isVisible());
    EXPECT_EQ(d.dialog->password(), QStringLiteral("12345678"));
}

TEST(CPasswordDlg, DifferentRepetitionIsRefused) {
    // The password has eight characters, so only the comparison can refuse. The first text would
    // slip through a comparison of the beginning alone, the second through one that ignores letter
    // case, and the third is a repetition left out.
    for (const QString& repetition : {QStringLiteral("abcdefgh1"), QStringLiteral("ABCDEFGH"), QString()}) {
        OpenDialog d(CPasswordDlg::NewPassword);
        d.password()->setText(QStringLiteral("abcdefgh"));
        d.repetition()->setText(repetition);
        d.enter();
        ASSERT_EQ(d.boxes.boxes.size(), 1u) << repetition.toStdString();
        EXPECT_EQ(d.boxes.boxes[0].caption, QStringLiteral("Ввод пароля"));
        EXPECT_EQ(d.boxes.boxes[0].text, QStringLiteral("Ошибка при вводе пароля."));
        EXPECT_EQ(d.boxes.boxes[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(d.dialog->isVisible());
    }
}

TEST(CPasswordDlg, PlainDisplayDropsTheRepetition) {
    OpenDialog d(CPasswordDlg::NewPassword);
    // Fourteen characters with a space and Cyrillic letters, which must come back unchanged.
    d.password()->setText(QStringLiteral("Длинный пароль"));
    // It differs from the password, so the later acceptance proves that the repetition no longer
    // counts.
    d.repetition()->setText(QStringLiteral("something"));
    d.showPlain()->setChecked(true);
    EXPECT_FALSE(d.repetition()->isEnabled());
    EXPECT_EQ(d.repetition()->text(), QString());
    EXPECT_EQ(d.password()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(d.repetition()->echoMode(), QLineEdit::Normal);

    // Going back to masking enables the box again and hides both texts.
    d.showPlain()->setChecked(false);
    EXPECT_TRUE(d.repetition()->isEnabled());
    EXPECT_EQ(d.password()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.repetition()->echoMode(), QLineEdit::Password);

    d.showPlain()->setChecked(true);
    // The repetition is empty at this point and the password is not. With the masked display that
    // would be refused as a difference.
    d.enter();
    EXPECT_TRUE(d.boxes.boxes.empty());
    EXPECT_EQ(d.dialog->result(), QDialog::Accepted);
    EXPECT_EQ(d.dialog->password(), QStringLiteral("Длинный пароль"));
}

TEST(CPasswordDlg, PlainDisplayStillNeedsEightCharacters) {
    OpenDialog d(CPasswordDlg::NewPassword);
    d.showPlain()->setChecked(true);
    // Set after the box is ticked, so there is no repetition to compare and the five characters
    // alone cause the refusal.
    d.password()->setText(QStringLiteral("short"));
    d.enter();
    ASSERT_EQ(d.boxes.boxes.size(), 1u);
    EXPECT_EQ(d.boxes.boxes[0].text, PanelText::passwordTooShort);
}

TEST(CPasswordDlg, CancelEmptiesBothTexts) {
    OpenDialog d(CPasswordDlg::NewPassword);
    d.password()->setText(QStringLiteral("abcdefgh"));
    d.repetition()->setText(QStringLiteral("abcdefgh"));
    d.cancel();
    EXPECT_EQ(d.dialog->result(), QDialog::Rejected);
    // The dialog object outlives its closing, so a text not emptied would remain readable in it
    // and in its edits.
    EXPECT_EQ(d.dialog->password(), QString());
    EXPECT_EQ(d.password()->text(), QString());
    EXPECT_EQ(d.repetition()->text(), QString());
}

} // namespace
