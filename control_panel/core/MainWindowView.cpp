/*
 * Applies the live link's updates to the window's widgets, looking each one up by its control name
 * at the time of the call. The search covers nested children too, and a number without a widget is
 * ignored.
 */
#include "MainWindowView.h"

#include "ControlName.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>

namespace {

QWidget* control(QDialog& window, int id) { return window.findChild<QWidget*>(controlName(id)); }

} // namespace

void MainWindowView::setText(int id, const QString& text) {
    QWidget* widget = control(window_, id);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
}

void MainWindowView::setTitle(const QString& title) { window_.setWindowTitle(title); }

void MainWindowView::setShown(int id, bool shown) {
    if (QWidget* widget = control(window_, id))
        widget->setVisible(shown);
}

void MainWindowView::setEnabled(int id, bool enabled) {
    if (QWidget* widget = control(window_, id))
        widget->setEnabled(enabled);
}

void MainWindowView::setWindowEnabled(bool enabled) { window_.setEnabled(enabled); }

// Goes through reject(), so the window's own closing steps run as they do for Escape.
void MainWindowView::closeWindow() { window_.reject(); }
