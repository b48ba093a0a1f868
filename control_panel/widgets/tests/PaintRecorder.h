#pragma once
// The paint events of every widget of a shown window, with their areas in the window's coordinates, and a
// sentinel label whose repaint closes a paint pass: the window paints every change that waits in one pass,
// so once the sentinel's new text is painted nothing else is pending.

#include "widgets/CXLabel.h"
#include "EventWait.h"

#include <QPaintEvent>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>

class PaintRecorder : public QObject {
public:
    // Records `window`'s widgets as they are now, with a sentinel of its own at `sentinelArea` of `parent`.
    PaintRecorder(QWidget& window, QWidget& parent, const QRect& sentinelArea) : window_(window) {
        sentinel_ = new CXLabel(&parent);
        sentinel_->setGeometry(sentinelArea);
        sentinel_->show();
        window.installEventFilter(this);
        for (QWidget* widget : window.findChildren<QWidget*>())
            widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            const QPoint offset = widget->mapTo(&window_, QPoint());
            areas_[widget] += static_cast<QPaintEvent*>(event)->region().translated(offset);
            ++paints_[widget];
        }
        return false;
    }

    // Forgets what was painted and lets the window paint what waits.
    void settle() {
        areas_.clear();
        paints_.clear();
        paintPass();
    }
    // Lets the window paint what waits, keeping what was painted.
    void paintPass() {
        const int before = paints_[sentinel_];
        sentinel_->SetText(QString::number(++sentinelText_));
        ASSERT_TRUE(waitForEvents([&] { return paints_[sentinel_] > before; }));
    }

    // What `widget` and the widgets inside it painted.
    QRegion paintedBy(const QWidget& widget) const {
        QRegion painted;
        for (const auto& [painter, area] : areas_)
            if (&widget == painter || widget.isAncestorOf(painter))
                painted += area;
        return painted;
    }
    // What every other widget painted: neither the sentinel nor those given, nor the widgets inside them.
    QRegion paintedBesides(std::initializer_list<const QWidget*> apart) const {
        QRegion painted;
        const auto inside = [&](const QWidget* painter) {
            return std::any_of(apart.begin(), apart.end(),
                               [&](const QWidget* w) { return w == painter || w->isAncestorOf(painter); });
        };
        for (const auto& [painter, area] : areas_)
            if (painter != sentinel_ && !inside(painter))
                painted += area;
        return painted;
    }

private:
    QWidget& window_;
    CXLabel* sentinel_ = nullptr;
    int sentinelText_ = 0;
    std::map<const QWidget*, QRegion> areas_;
    std::map<const QWidget*, int> paints_;
};
