#pragma once
// The heating graph's tip: while the mouse rests over the graph (200 ms), "Нагрев - %d%%" tells the level
// under the pointer, 30 pixels below the top edge being 100 %.

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

class HeatingTip : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 200;

    explicit HeatingTip(QWidget* graph);

    // The level at row y of a graph `height` pixels high: the distance from the bottom edge plus 4 pixels,
    // in percent of height - 30.
    static int percent(int height, int y);
    static QString text(int height, int y);


protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();

    QWidget* graph_;
    QTimer delay_;
    QPoint position_;
};
