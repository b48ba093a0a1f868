/*
 * Shows a line of text while the caller's own work occupies the thread, repainting from within
 * showText each time the text changes.
 */
#include "window/CSplashDlg.h"

#include "ControlName.h"
#include "resources/ConfiguratorStrings.h"
#include "window/SplashDlgControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

CSplashDlg::CSplashDlg(QWidget* owner) : QDialog(owner), text_(new QLabel(this)) {
    setWindowTitle(ConfiguratorText::programCaption);
    text_->setObjectName(controlName(SplashDlgControl::text));
    text_->setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
}

void CSplashDlg::showText(const QString& text) {
    text_->setText(text);
    if (!isVisible())
        show();
    // Handles pending events so the text gets painted. User input stays queued, so no click starts
    // another command in the middle of the caller's work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CSplashDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}
