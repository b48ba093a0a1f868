#pragma once
// Password dialog (dialog 130): entry of the password before a guarded action (mode 0) or choice of a
// new one in the settings window (mode 1).

#include <QDialog>
#include <QString>
#include <optional>

class IMessageBoxes;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CPasswordDlg : public QDialog {
    Q_OBJECT
public:
    enum Mode { Entry = 0, NewPassword = 1 };
    static constexpr int kMaxLength = 255;
    static constexpr int kMinNewLength = 8;

    CPasswordDlg(QWidget* owner, Mode mode, IMessageBoxes& boxes);

    // The password text once the dialog ended with "Ввод".
    QString password() const { return password_; }

    // Masks the box's characters with "*", as both password boxes of the panel do.
    static void maskWithStars(QLineEdit* edit);

    // Runs the dialog modally; the password when it ended with "Ввод", nullopt when cancelled.
    static std::optional<QString> ask(QWidget* owner, Mode mode, IMessageBoxes& boxes);

public slots:
    void accept() override;
    void reject() override;

private:
    void buildControls();
    void showPlain(bool plain);

    Mode mode_;
    IMessageBoxes& boxes_;
    QString password_;
    QString repetition_;
    QLabel* prompt_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QLabel* repeatLabel_ = nullptr;
    QLineEdit* repeatEdit_ = nullptr;
    QCheckBox* plainBox_ = nullptr;
};
