#pragma once
// The splash window (dialog 155): one line of text, no buttons, shown without blocking while a longer
// piece of work runs. Enter and Escape do nothing in it.

#include <QDialog>

class QLabel;

class CSplashDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSplashDlg(QWidget* owner = nullptr);

    // Shows the window (if hidden) with `text` and lets it paint before the work goes on.
    void showText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* text_;
};
