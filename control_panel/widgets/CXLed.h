#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>

// Two-picture lamp of the panel: the lit picture while on, the dark one while off. While on, the blink
// timer (or the owner) calls onTimer to toggle the blink phase, which shows the dark picture every other
// tick. A lamp given only a lit picture and no blink timer is a plain icon. Its state is its accessible
// description ("горит" / "не горит"), so screen readers tell it like the value of a label.
class CXLed : public QLabel {
    Q_OBJECT
public:
    explicit CXLed(QWidget* parent = nullptr);

    // Pictures by icon resource number and size; a dark picture (id not 0) also switches the lamp off.
    void SetIcons(int litId, int litWidth, int litHeight, int darkId = 0, int darkWidth = 0,
                  int darkHeight = 0);
    // 1 lit, 0 dark.
    void SetState(int state);
    int getState() const { return state_; }

    // Starts the repeating blink timer (the main window's alarm lamp uses 500 ms).
    void startBlink(int intervalMs);
    const QTimer& blinkTimer() const { return blinkTimer_; }

    // Room for the larger of the two pictures, so a layout gives the lamp its full size.
    QSize sizeHint() const override;

public slots:
    // One blink step: toggles the phase while lit; nothing while dark.
    void onTimer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describeState();

    // What SetIcons was last given.
    struct Pictures {
        int litId = 0;
        QSize litSize;
        int darkId = 0;
        QSize darkSize;
        bool operator==(const Pictures&) const = default;
    };

    int state_ = 1;
    int blinkPhase_ = 0;
    Pictures pictures_;
    QPixmap litPicture_;
    QPixmap darkPicture_;
    QTimer blinkTimer_;
};
