/*
 * Follows the mouse over the graph through an event filter: a move restarts a single-shot timer
 * whose timeout shows the tip, while a tip already visible is updated at once. Leaving the graph
 * stops the timer and hides the tip.
 */
#include "app/HeatingTip.h"

#include "resources/PanelStrings.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

HeatingTip::HeatingTip(QWidget* graph) : QObject(graph), graph_(graph) {
    graph->setMouseTracking(true);
    graph->installEventFilter(this);
    delay_.setSingleShot(true);
    delay_.setInterval(kDelayMs);
    connect(&delay_, &QTimer::timeout, this, &HeatingTip::show);
}

int HeatingTip::percent(int height, int y) {
    const int scale = height - 30;
    // At height 130 the scale is 100: y = 34 gives 100 and the bottom edge gives 4. Heights up to
    // 30 give 0 instead of dividing by zero.
    return scale > 0 ? (height - y + 4) * 100 / scale : 0;
}

QString HeatingTip::text(int height, int y) {
    return PanelText::format(PanelText::heatingTipFormat, percent(height, y));
}

bool HeatingTip::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        position_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (QToolTip::isVisible())
            show();
        else
            delay_.start();
        break;
    case QEvent::Leave:
        delay_.stop();
        QToolTip::hideText();
        break;
    case QEvent::ToolTip:
        return true; // the graph's own tip is this one
    default:
        break;
    }
    return false;
}

void HeatingTip::show() {
    const QString tip = text(graph_->height(), position_.y());
    QToolTip::showText(graph_->mapToGlobal(position_), tip, graph_);
}
