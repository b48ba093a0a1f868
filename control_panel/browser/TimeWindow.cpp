/*
 * Holds the visible part of the day as two fractional seconds and derives the time labels from
 * them. Every change ends in update(), which keeps the seconds per column in step for the
 * scrolling that uses it. Zooming and scrolling work on the fractional ends, while labels and
 * column width use the ends cut to whole seconds.
 */
#include "browser/TimeWindow.h"

#include "resources/PanelStrings.h"

#include <algorithm>

namespace {

struct Clock {
    int hours, minutes, seconds;
};

// Cuts fractions off and does not round: 3725.9 gives 1, 2 and 5. The day's end, 86400, gives
// 24:00:00.
Clock clockOf(float seconds) {
    const int hours = int(seconds / 3600);
    const int minutes = int((seconds - float(hours) * 3600) / 60);
    return {hours, minutes, int(seconds - float(hours) * 3600 - float(minutes) * 60)};
}

} // namespace

void TimeWindow::update() {
    perColumn_ = double(float(int(end_) - int(start_)) / float(kColumns));
}

void TimeWindow::wholeDay() {
    start_ = 0;
    end_ = kDay;
    update();
}

bool TimeWindow::zoomIn(int percent) {
    const double span = end_ - start_;
    if (span <= kShortestZoom)
        return false;
    // The cut is shared so that the point at `percent` keeps its place: at 25 a span of 1300 s
    // loses 300 s, 75 at the start and 225 at the end.
    const double shrink = span - span / kZoomFactor;
    end_ -= (100 - percent) * shrink / 100;
    start_ += percent * shrink / 100;
    update();
    return true;
}

bool TimeWindow::zoomOut(int percent) {
    const double span = end_ - start_;
    if (span >= kDay)
        return false;
    const double grow = span * kZoomFactor - span;
    // Each end is held at the day's edge by itself, so near an edge the span grows by less than
    // the factor.
    end_ = std::min(end_ + (100 - percent) * grow / 100, kDay);
    start_ = std::max(start_ - percent * grow / 100, 0.0);
    update();
    return true;
}

// Near the day's edges the window moves by 1 s, and never past the edge.
bool TimeWindow::scrollLeft() {
    if (start_ <= 0)
        return false;
    const double step = start_ > 3 * perColumn_ ? perColumn_ : std::min(1.0, start_);
    start_ -= step;
    end_ -= step;
    update();
    return true;
}

bool TimeWindow::scrollRight() {
    if (end_ >= kDay)
        return false;
    const double step = end_ < kDay - 3 * perColumn_ ? perColumn_ : std::min(1.0, kDay - end_);
    start_ += step;
    end_ += step;
    update();
    return true;
}

void TimeWindow::zoomTo(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, int(kDay));
    // Half of what is lacking goes to each side: 100 to 120 lacks 40 s and becomes 80 to 140.
    if (last - first < kShortestSelection) {
        const int widen = (kShortestSelection - (last - first)) / 2;
        first = std::max(first - widen, 0);
        if (last + widen <= int(kDay))
            last += widen;
    }
    start_ = first;
    end_ = last;
    update();
}

void TimeWindow::fit(int first, int last) {
    // Integer division gives 0 for a span under 50 s, hence the lower limit of 1.
    const int margin = std::max((last - first) / 50, 1);
    zoomTo(first - margin, last + margin);
}

float TimeWindow::labelTime(int column) const {
    return float(int(end_) - int(start_)) * float(column) / float(kColumns) + float(int(start_));
}

// An end exactly on the hour belongs to the next one: 3600 to 7200 is not within one hour.
bool TimeWindow::withinOneHour() const {
    return int(start_) / 3600 == int(end_) / 3600;
}

bool TimeWindow::labelsOnWholeMinutes() const {
    for (int column = 0; column <= kColumns; column += kLabelledEvery)
        if (clockOf(labelTime(column)).seconds != 0)
            return false;
    return true;
}

QString TimeWindow::columnLabel(int column) const {
    const Clock clock = clockOf(labelTime(column));
    // From 3000 to 4800 the labels fall every 300 s, on whole minutes, so the seconds are dropped.
    // From 3000 to 4200 they fall every 200 s, the second at 00:53:20, so the full form is needed.
    if (end_ - start_ >= 3600 || (!withinOneHour() && labelsOnWholeMinutes()))
        return PanelText::format(PanelText::graphHoursLabelFormat, clock.hours, clock.minutes);
    if (withinOneHour())
        return PanelText::format(PanelText::graphMinutesLabelFormat, clock.minutes, clock.seconds);
    return PanelText::format(PanelText::browserTimeFormat, clock.hours, clock.minutes, clock.seconds);
}

QString TimeWindow::timeText(double seconds) {
    const Clock clock = seconds < 0 ? Clock{0, 0, 0} : clockOf(float(seconds));
    return PanelText::format(PanelText::browserTimeFormat, clock.hours, clock.minutes, clock.seconds);
}
