#include "browser/GraphTrace.h"
#include "EveryPointJoined.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

const GraphGeometry kGeometry(QSize(630, 230));

_tagSTRUCT_DATA at(int seconds, int value, int link = 1) {
    _tagSTRUCT_DATA record{};
    record.nLink = link;
    record.nHour = std::uint16_t(seconds / 3600);
    record.nMinute = std::uint16_t(seconds / 60 % 60);
    record.nSecond = std::uint16_t(seconds % 60);
    record.nValue[3] = value;
    return record;
}

GraphScale scale(int max, int min = 0) {
    GraphScale s;
    s.measurement = 3;
    s.max = max;
    s.min = min;
    return s;
}

// One graph's lines straight from the records, as the graph view draws its graph 0.
GraphTrace::Lines build(const std::vector<_tagSTRUCT_DATA>& records, const GraphScale& s, const TimeWindow& window) {
    const int measurement[] = {s.measurement};
    const GraphSeries series(records, measurement);
    return GraphTrace::build(series, 0, GraphTrace::columns(series, kGeometry, window), s, kGeometry);
}

// Every point joined to the pen one by one, as the graph is defined.
QImage pointByPoint(const std::vector<_tagSTRUCT_DATA>& records, const GraphScale& s, const TimeWindow& window) {
    QImage image(kGeometry.client(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    everypoint::drawJoined(painter, records, s, window, kGeometry);
    return image;
}

QImage traced(const std::vector<_tagSTRUCT_DATA>& records, const GraphScale& s, const TimeWindow& window) {
    QImage image(kGeometry.client(), QImage::Format_RGB32);
    image.fill(Qt::white);
    GraphTrace::draw(image, build(records, s, window), Qt::black);
    return image;
}

// A noisy day with link losses: a sawtooth plus a pseudo-random wobble every second.
std::vector<_tagSTRUCT_DATA> noisyDay() {
    std::vector<_tagSTRUCT_DATA> records;
    std::uint32_t noise = 12345;
    for (int t = 0; t < 86400; t += 1) {
        noise = noise * 1103515245u + 12345u;
        const int link = (t > 30000 && t < 31000) || t == 50000 ? 0 : 1;
        records.push_back(at(t, (t % 7200) / 10 + int(noise >> 24) % 60 - 30, link));
    }
    return records;
}

TEST(GraphTraceTest, ReducedColumnsDrawTheSamePixelsAsEveryPoint) {
    const std::vector<_tagSTRUCT_DATA> records = noisyDay();
    const GraphScale s = scale(800, -30);
    TimeWindow window;
    struct Window {
        int first, last;
    };
    for (const Window& w : {Window{0, 86400}, Window{29000, 32000}, Window{49990, 50050}, Window{40000, 41800}}) {
        SCOPED_TRACE(w.first);
        window.zoomTo(w.first, w.last);
        EXPECT_TRUE(traced(records, s, window) == pointByPoint(records, s, window));
    }
    window.wholeDay();
    // One stroke in a pixel column and one line into the next; a lift leaves two columns a second stroke.
    const GraphTrace::Lines lines = build(records, s, window);
    EXPECT_LE(lines.vertical.size(), 600u + 2u);
    EXPECT_LE(lines.slanted.size(), 600u);
}

// Values beyond the scale put strokes above the image and below it: those parts are left out, as Qt leaves out
// the parts of its lines there.
TEST(GraphTraceTest, StrokesBeyondTheImageAreCutAtItsEdges) {
    const std::vector<_tagSTRUCT_DATA> records = noisyDay();
    for (const GraphScale& s : {scale(200, -30), scale(10, -1)}) {
        SCOPED_TRACE(testing::Message() << s.max << ", " << s.min);
        const TimeWindow window;
        const GraphTrace::Lines lines = build(records, s, window);
        ASSERT_FALSE(lines.vertical.empty());
        const bool beyond = std::any_of(lines.vertical.begin(), lines.vertical.end(), [](const QLine& line) {
            return line.y1() < 0 || line.y2() >= kGeometry.client().height();
        });
        EXPECT_TRUE(beyond);
        EXPECT_TRUE(traced(records, s, window) == pointByPoint(records, s, window));
    }
}

TEST(GraphTraceTest, NothingIsDrawnWithoutLinkScaleOrMeasurement) {
    std::vector<_tagSTRUCT_DATA> offline;
    for (int t = 0; t < 600; ++t)
        offline.push_back(at(t * 100, t, 0));
    const TimeWindow window;
    EXPECT_TRUE(build(offline, scale(600), window).empty());

    std::vector<_tagSTRUCT_DATA> online = offline;
    for (auto& record : online)
        record.nLink = 1;
    EXPECT_FALSE(build(online, scale(600), window).empty());
    EXPECT_TRUE(build(online, scale(0, 0), window).empty());
    GraphScale none = scale(600);
    none.measurement = GraphScale::kNone;
    EXPECT_TRUE(build(online, none, window).empty());
}

TEST(GraphTraceTest, TheLineStartsFromTheBottomAfterTheLinkReturns) {
    const std::vector<_tagSTRUCT_DATA> records = {at(14400, 500), at(28800, 500, 0), at(43200, 500),
                                                  at(57600, 250)};
    const GraphTrace::Lines drawn = build(records, scale(500), TimeWindow());
    EXPECT_TRUE(drawn.vertical.empty());
    const std::vector<QLine>& lines = drawn.slanted;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], QLine(QPoint(220, 210), QPoint(320, 10)));
    EXPECT_EQ(lines[1], QLine(QPoint(320, 10), QPoint(420, 110)));
}

} // namespace
