#pragma once
// The graph's time window [S, E] in seconds after midnight, [0, 86400] at start, and what changes it: zoom
// in and out by the factor 1.3 around a point given as a percentage of the grid's width, zoom to a span of
// seconds, scrolling by one column, the whole day. c, the seconds per grid column, follows every change.

#include <QString>

class TimeWindow {
public:
    static constexpr double kDay = 86400;
    static constexpr int kColumns = 60;
    static constexpr int kLabelledEvery = 10; // columns between two time labels
    static constexpr double kZoomFactor = 1.3;
    static constexpr double kShortestZoom = 78;  // zooming in stops at this span or shorter
    static constexpr int kShortestSelection = 60; // a narrower selection is widened to this

    TimeWindow() { update(); }

    double start() const { return start_; }
    double end() const { return end_; }
    // ⌊S⌋, the time at the grid's left edge.
    int startSecond() const { return int(start_); }
    // c = (⌊E⌋ − ⌊S⌋) / 60, in single precision.
    double secondsPerColumn() const { return perColumn_; }

    void wholeDay();
    // Each returns whether the window changed.
    bool zoomIn(int percent);
    bool zoomOut(int percent);
    bool scrollLeft();
    bool scrollRight();
    // The window becomes [first, last] seconds, widened around its middle to 60 s when narrower.
    void zoomTo(int first, int last);
    // The window becomes the recorded span [first, last] with a margin of a fiftieth of it (at least 1 s)
    // on each side, taken as zoomTo() takes a span.
    void fit(int first, int last);

    // The time label under grid column g (0 to 60): hours and minutes for a window of an hour or more;
    // minutes and seconds for a shorter window within one hour of the clock; for a shorter window across an
    // hour, hours and minutes when every label falls on a whole minute, else hours, minutes and seconds.
    QString columnLabel(int column) const;
    // A time of day as "HH:MM:SS"; "00:00:00" for a negative time.
    static QString timeText(double seconds);

private:
    void update();
    float labelTime(int column) const;
    bool withinOneHour() const;
    bool labelsOnWholeMinutes() const;

    double start_ = 0;
    double end_ = kDay;
    double perColumn_ = 0;
};
