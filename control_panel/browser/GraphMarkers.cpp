/*
 * Keeps up to two marker times and turns them into a text of the graphs' values at and between
 * them. place() and clear() change the markers; readout() asks valueAt() and between() for each
 * graph that is drawn and shown, and does not change them. Both work on raw integers and divide by
 * the graph's divisor at the end, so it must not be 0. A missing value travels as an empty
 * optional until valueOrNone() replaces it with a text.
 */
#include "browser/GraphMarkers.h"

#include "browser/GraphGeometry.h"
#include "browser/TimeWindow.h"
#include "resources/PanelStrings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString valueOrNone(std::optional<double> value) {
    return value ? GraphGeometry::valueText(*value) : PanelText::markerNoValue;
}

} // namespace

void GraphMarkers::place(double seconds) {
    // B is tested first because A is set whenever B is; testing A first would make a third call
    // move B instead of removing both. That third call places no new marker.
    if (b_)
        clear();
    else if (a_)
        b_ = seconds;
    else
        a_ = seconds;
}

void GraphMarkers::clear() {
    a_.reset();
    b_.reset();
}

std::optional<double> GraphMarkers::valueAt(const GraphSeries& series, int graph, int divisor, double seconds) {
    const std::span<const std::int32_t> values = series.values(graph);
    const std::span<const int> times = series.seconds();
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (times[i] <= seconds && (!found || times[i] >= times[*found]))
            found = i;
    // An unlinked latest record means no value; an older linked one is not used in its place.
    if (!found || !series.linked()[*found])
        return std::nullopt;
    return double(values[*found]) / divisor;
}

std::optional<MarkerStatistics> GraphMarkers::between(const GraphSeries& series, int graph, int divisor,
                                                      double from, double to) {
    // B may lie before A, so the bounds are put in order first. Both ends count as inside.
    if (from > to)
        std::swap(from, to);
    const std::span<const std::int32_t> values = series.values(graph);
    const std::span<const int> times = series.seconds();
    std::int32_t least = std::numeric_limits<std::int32_t>::max();
    std::int32_t greatest = std::numeric_limits<std::int32_t>::min();
    // A double, as a sum of many 32-bit values could overflow an integer of that size.
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (times[i] < from || times[i] > to || !series.linked()[i])
            continue;
        least = std::min(least, values[i]);
        greatest = std::max(greatest, values[i]);
        sum += values[i];
        ++count;
    }
    // Without this, the starting limits would come out as minimum and maximum, and the mean would
    // divide by zero.
    if (count == 0)
        return std::nullopt;
    // The mean counts each record once, whatever the time between them: 100, 200 and 600 with
    // divisor 10 give 10, 60 and a mean of 30.
    return MarkerStatistics{double(least) / divisor, double(greatest) / divisor, sum / double(count) / divisor};
}

QString GraphMarkers::readout(const GraphSeries& series, std::span<const GraphScale> scales) const {
    if (!a_)
        return {};
    QStringList lines;
    QString times = PanelText::markerTimeA + TimeWindow::timeText(*a_);
    if (b_)
        times += PanelText::markerTimeB + TimeWindow::timeText(*b_) + PanelText::markerSpan +
                 TimeWindow::timeText(std::abs(*b_ - *a_));
    lines << times;
    // The index in scales is also the graph's index in the series, so the two must match; the
    // printed number is one higher.
    for (std::size_t k = 0; k < scales.size(); ++k) {
        const GraphScale& scale = scales[k];
        if (!scale.drawn() || !scale.shown)
            continue;
        const int graph = int(k);
        QString line = PanelText::format(PanelText::markerGraphFormat, graph + 1) + PanelText::markerValueA +
                       valueOrNone(valueAt(series, graph, scale.divisor, *a_));
        if (b_) {
            line += PanelText::markerValueB + valueOrNone(valueAt(series, graph, scale.divisor, *b_));
            const std::optional<MarkerStatistics> stats = between(series, graph, scale.divisor, *a_, *b_);
            line += PanelText::markerMin + valueOrNone(stats ? std::optional(stats->min) : std::nullopt) +
                    PanelText::markerMax + valueOrNone(stats ? std::optional(stats->max) : std::nullopt) +
                    PanelText::markerMean + valueOrNone(stats ? std::optional(stats->mean) : std::nullopt);
        }
        lines << line;
    }
    return lines.join(u'\n');
}
