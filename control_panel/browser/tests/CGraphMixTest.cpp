#include "browser/CGraphMix.h"
#include "browser/GraphScales.h"
#include "EveryPointJoined.h"
#include "GraphEvents.h"
#include "SimulatedDay.h"
#include "RealInput.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using namespace graphevents;

_tagSTRUCT_DATA at(int seconds, int value) {
    _tagSTRUCT_DATA record{};
    record.nLink = 1;
    record.nHour = std::uint16_t(seconds / 3600);
    record.nMinute = std::uint16_t(seconds / 60 % 60);
    record.nSecond = std::uint16_t(seconds % 60);
    record.nValue[0] = value;
    record.nValue[1] = 100; // what graph 2 draws in its test
    return record;
}

const ColorRef kRed = makeColorRef(255, 0, 0);

class CGraphMixTest : public testing::Test {
protected:
    // A plot 600 by 200 px: w = 10, h = 20.
    CGraphMixTest() {
        graph.resize(630, 230);
        graph.show();
        for (int t = 0; t <= 86400; t += 60)
            records.push_back(at(std::min(t, 86399), 300));
        graph.setRecords(&records);
        GraphScale scale;
        scale.measurement = 0;
        scale.max = 500;
        scale.divisor = 10;
        scale.colour = kRed;
        graph.setScale(0, scale);
        graph.recompute();
    }
    std::vector<_tagSTRUCT_DATA> records;
    CGraphMix graph;
};

TEST_F(CGraphMixTest, DrawsTheValueOnItsLayerAndInTheFrame) {
    // 300 of 500 lies 120 px above the bottom of the plot (y = 210).
    EXPECT_EQ(graph.layer(0).pixelColor(320, 90), toQColor(kRed));
    EXPECT_EQ(graph.frame().pixelColor(320, 90), toQColor(kRed));
    EXPECT_EQ(graph.frame().pixelColor(320, 100), toQColor(0x00F0FFFF));
    EXPECT_EQ(graph.frame().pixelColor(20, 150), Qt::black); // the value axis
    graph.setShown(0, false);
    EXPECT_EQ(graph.frame().pixelColor(320, 90), toQColor(0x00F0FFFF));
    EXPECT_EQ(graph.layer(0).pixelColor(320, 90), toQColor(kRed)); // hidden, not dropped
}

TEST_F(CGraphMixTest, EachGraphDrawsItsOwnMeasurementOnItsOwnLayer) {
    const ColorRef green = makeColorRef(0, 160, 0);
    GraphScale scale;
    scale.measurement = 1;
    scale.max = 500;
    scale.colour = green;
    graph.setScale(2, scale);
    graph.recompute();
    // 100 of 500 lies 40 px above the bottom of the plot (y = 210); graph 0 stays at 300 (y = 90).
    EXPECT_EQ(graph.layer(2).pixelColor(320, 170), toQColor(green));
    EXPECT_EQ(graph.layer(2).pixelColor(320, 90).alpha(), 0);
    EXPECT_EQ(graph.layer(0).pixelColor(320, 90), toQColor(kRed));
    EXPECT_EQ(graph.layer(0).pixelColor(320, 170).alpha(), 0);
    EXPECT_EQ(graph.frame().pixelColor(320, 170), toQColor(green));
}

TEST_F(CGraphMixTest, CursorMovesOnlyComposeWhileWindowChangesRebuildTheLayers) {
    graph.setTool(CGraphMix::informationCursor);
    const qint64 base = graph.baseLayer().cacheKey();
    const qint64 layer = graph.layer(0).cacheKey();
    drag(graph, {100, 100}, {300, 150});
    EXPECT_EQ(graph.cursorPoint(), QPoint(300, 150));
    EXPECT_EQ(graph.frame().pixelColor(300, 5), toQColor(0x00FF0000)); // the cursor's vertical line
    EXPECT_EQ(graph.baseLayer().cacheKey(), base);
    EXPECT_EQ(graph.layer(0).cacheKey(), layer);
    graph.scrollRight(); // the whole day: nothing to scroll, nothing rebuilt
    EXPECT_EQ(graph.layer(0).cacheKey(), layer);
    graph.zoomInAt({320, 100});
    EXPECT_NE(graph.baseLayer().cacheKey(), base);
    EXPECT_NE(graph.layer(0).cacheKey(), layer);
}

TEST_F(CGraphMixTest, ZoomToolZoomsInWithTheLeftAndOutWithTheRightButton) {
    EXPECT_EQ(graph.tool(), CGraphMix::zoomPoint);
    click(graph, {320, 100});
    EXPECT_NEAR(graph.window().end() - graph.window().start(), 86400 / 1.3, 1e-6);
    EXPECT_EQ(graph.cursorPoint(), QPoint(320, 100));
    click(graph, {320, 100}, Qt::RightButton);
    EXPECT_NEAR(graph.window().end() - graph.window().start(), 86400, 1e-6);
    click(graph, {320, 100}, Qt::RightButton);
    EXPECT_EQ(graph.window().start(), 0);
    EXPECT_EQ(graph.window().end(), 86400);
}

TEST_F(CGraphMixTest, WheelScrollsAndCtrlWheelZooms) {
    wheel(graph, {320, 100}, 120, Qt::ControlModifier);
    const double span = graph.window().end() - graph.window().start();
    EXPECT_NEAR(span, 86400 / 1.3, 1e-6);
    const double start = graph.window().start();
    const double column = graph.window().secondsPerColumn();
    wheel(graph, {320, 100}, -120);
    EXPECT_NEAR(graph.window().start(), start + column, 1e-6);
    wheel(graph, {320, 100}, 120);
    EXPECT_NEAR(graph.window().start(), start, 0.1); // c follows the window's whole seconds
    wheel(graph, {320, 100}, -120, Qt::ControlModifier);
    EXPECT_NEAR(graph.window().end() - graph.window().start(), 86400, 1);
}

TEST_F(CGraphMixTest, SelectionToolZoomsToTheDraggedColumns) {
    graph.setTool(CGraphMix::zoomSelection);
    drag(graph, {80, 100}, {20 + 150, 150}); // columns 6 to 15: 02:24 to 06:00
    EXPECT_EQ(graph.window().start(), 6 * 1440);
    EXPECT_EQ(graph.window().end(), 15 * 1440);
    EXPECT_TRUE(graph.selection().isNull());
    // A selection dropped by leaving the graph zooms nowhere.
    mouse(graph, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    mouse(graph, QEvent::MouseMove, {200, 100}, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(graph.selection().isNull());
    mouse(graph, QEvent::MouseMove, {700, 100}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(graph.selection().isNull());
    mouse(graph, QEvent::MouseButtonRelease, {200, 100}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(graph.window().start(), 6 * 1440);
}

TEST_F(CGraphMixTest, SelectionInTheLeftMarginNeverReversesTheWindow) {
    graph.setTool(CGraphMix::zoomSelection);
    struct Case {
        QPoint from, to;
        double start, end;
    };
    // A selection within the margin shrinks to the grid's left edge and is widened to 60 s from there.
    for (const Case& c : {Case{{3, 100}, {15, 150}, 0, 30}, Case{{2, 60}, {80, 150}, 0, 6 * 1440}}) {
        SCOPED_TRACE(testing::Message() << c.from.x() << " to " << c.to.x());
        graph.wholeDay();
        QWindow* window = graph.windowHandle();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, c.from);
        QTest::mouseMove(window, c.from + QPoint(1, 0));
        QTest::mouseMove(window, c.to);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, c.to);
        EXPECT_EQ(graph.window().start(), c.start);
        EXPECT_EQ(graph.window().end(), c.end);
        for (int column = 0; column <= TimeWindow::kColumns; ++column)
            EXPECT_FALSE(graph.window().columnLabel(column).contains(u'-')) << column;
    }
}

TEST_F(CGraphMixTest, ToolsPutTheCursorBackAndPickTheirShape) {
    graph.setTool(CGraphMix::informationCursor);
    click(graph, {250, 60});
    EXPECT_EQ(graph.cursorPoint(), QPoint(250, 60));
    EXPECT_EQ(graph.cursor().shape(), Qt::ArrowCursor);
    graph.setTool(CGraphMix::zoomSelection);
    EXPECT_EQ(graph.cursorPoint(), CGraphMix::kCursorStart);
    EXPECT_EQ(graph.cursor().shape(), Qt::BitmapCursor);
}

// The five graphs of a loaded day at the benchmark's size, scaled as the browser scales them.
class LoadedDay {
public:
    static constexpr GraphScales::Selection kSelection = {0, 1, 17, 28, 30};

    explicit LoadedDay(std::vector<_tagSTRUCT_DATA> records) : records_(std::move(records)) {
        graph.resize(700, 330);
        graph.show();
        const GraphScales::Result scales = GraphScales::compute(records_, kSelection);
        for (int k = 0; k < CGraphMix::kGraphCount; ++k) {
            GraphScale scale;
            scale.colour = makeColorRef(40 * k, 255 - 50 * k, 60 + 30 * k);
            graph.setScale(k, GraphScales::applied(scale, kSelection[size_t(k)], scales[size_t(k)]));
        }
        graph.setRecords(&records_);
        graph.recompute();
    }

    // Each layer against its graph drawn point by point in the window the graph shows now.
    void expectEveryLayerAsEveryPointJoined() const {
        for (int k = 0; k < CGraphMix::kGraphCount; ++k) {
            SCOPED_TRACE(testing::Message() << "graph " << k << ", window " << graph.window().start() << " to "
                                            << graph.window().end());
            const QImage expected = everypoint::layer(records_, graph.scale(k), graph.window(), graph.geometry());
            ASSERT_EQ(graph.layer(k).size(), expected.size());
            EXPECT_EQ(everypoint::difference(graph.layer(k), expected), "");
        }
    }

    CGraphMix graph;

private:
    std::vector<_tagSTRUCT_DATA> records_;
};

// A whole day that swings between nothing and full scale every two and a half minutes, with a wobble and two
// link breaks: at the whole day most pixel columns hold a full-height line and neighbouring columns jump.
std::vector<_tagSTRUCT_DATA> swingingDay() {
    std::vector<_tagSTRUCT_DATA> records;
    std::uint32_t noise = 4321;
    for (int t = 0; t < 86400; ++t) {
        noise = noise * 1103515245u + 12345u;
        _tagSTRUCT_DATA record = at(t, 0);
        record.nLink = (t >= 46800 && t < 48000) || t == 67320 ? 0 : 1;
        for (int row : LoadedDay::kSelection)
            record.nValue[row] = ((t + 37 * row) / 150 % 2 != 0 ? 5000 : 0) + int(noise >> (row % 8 + 20)) % 400;
        records.push_back(record);
    }
    return records;
}

// Drives the graph through zoom and scroll steps and the selection zoom, checking every layer after each.
void expectTheDefinedPixelsThroughZoomAndScroll(LoadedDay& day, int firstColumn, int lastColumn) {
    day.graph.zoomToColumns(firstColumn, lastColumn);
    day.expectEveryLayerAsEveryPointJoined();
    day.graph.zoomInAt({350, 150});
    day.expectEveryLayerAsEveryPointJoined();
    day.graph.scrollRight();
    day.expectEveryLayerAsEveryPointJoined();
    day.graph.zoomOutAt({120, 150});
    day.expectEveryLayerAsEveryPointJoined();
    day.graph.zoomToColumns(firstColumn + 5, firstColumn + 6); // a few records a column: lines between them
    day.expectEveryLayerAsEveryPointJoined();
}

TEST(CGraphMixDrawingTest, LayersOfASwingingDayHoldThePixelsOfEveryPointJoined) {
    LoadedDay day(swingingDay());
    day.expectEveryLayerAsEveryPointJoined(); // the whole day
    expectTheDefinedPixelsThroughZoomAndScroll(day, 200, 300);
}

TEST(CGraphMixDrawingTest, LayersOfTheSimulatedRelayHoldThePixelsOfEveryPointJoined) {
    SimulatedDayPlan plan;
    plan.pluginDir = VKP_PLUGIN_DIR;
    plan.seconds = 3 * 3600;
    plan.breaks = {{3600, 3900}, {7000, 7030}};
    std::vector<_tagSTRUCT_DATA> records = SimulatedDay::record(plan);
    ASSERT_EQ(records.size(), size_t(plan.seconds));
    LoadedDay day(std::move(records));
    // Three hours over the grid's width: 18 s a pixel column.
    expectTheDefinedPixelsThroughZoomAndScroll(day, 20, 95);
}

// A left click with Ctrl, as the window system delivers it to the graph's window.
void ctrlClick(CGraphMix& graph, QPoint at) {
    QTest::mouseClick(graph.QWidget::window()->windowHandle(), Qt::LeftButton, Qt::ControlModifier,
                      graph.mapTo(graph.QWidget::window(), at));
}

int pixelsOf(const QImage& image, QRect area, QColor colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

// Ctrl+click places A, then B, whatever the tool, without zooming; a third click or Escape takes them away.
TEST_F(CGraphMixTest, CtrlClicksPlaceTwoMarkersThatReadTheRecords) {
    const QColor marker = toQColor(0x00800000);
    for (const CGraphMix::Tool tool : {CGraphMix::zoomPoint, CGraphMix::zoomSelection, CGraphMix::informationCursor}) {
        SCOPED_TRACE(int(tool));
        graph.setTool(tool);
        int changes = 0;
        const auto counted = QObject::connect(&graph, &CGraphMix::markersChanged, [&] { ++changes; });
        ctrlClick(graph, {320, 100}); // column 30: 12:00:00
        EXPECT_EQ(graph.markerReadout(), "A: 12:00:00\nГрафик 1:  A 30.0");
        ctrlClick(graph, {420, 100}); // column 40: 16:00:00
        EXPECT_EQ(graph.markerReadout(), "A: 12:00:00   B: 16:00:00   Δt: 04:00:00\n"
                                         "График 1:  A 30.0  B 30.0  мин 30.0  макс 30.0  сред 30.0");
        EXPECT_EQ(graph.window().start(), 0);
        EXPECT_EQ(graph.window().end(), 86400);
        EXPECT_EQ(graph.frame().pixelColor(320, 50), marker);
        EXPECT_EQ(graph.frame().pixelColor(420, 50), marker);
        EXPECT_EQ(changes, 2);
        ctrlClick(graph, {500, 100});
        EXPECT_EQ(graph.markerReadout(), "");
        EXPECT_NE(graph.frame().pixelColor(320, 50), marker);
        ctrlClick(graph, {320, 100});
        RealInput::key(graph, Qt::Key_Escape);
        EXPECT_EQ(graph.markerReadout(), "");
        EXPECT_NE(graph.frame().pixelColor(320, 50), marker);
        QObject::disconnect(counted);
    }
}

// The first shown graph's values are printed by the value axis: at the top, the middle and the bottom line.
TEST_F(CGraphMixTest, TheValueAxisCarriesTheFirstShownGraphsNumbers) {
    const QColor red = toQColor(kRed);
    const QRect topNumber(21, 11, 60, 20), middleNumber(21, 85, 60, 24), bottomNumber(21, 185, 60, 24);
    for (const QRect& area : {topNumber, middleNumber, bottomNumber}) {
        SCOPED_TRACE(testing::Message() << area.top());
        EXPECT_GT(pixelsOf(graph.baseLayer(), area, red), 0);
    }
    graph.setShown(0, false);
    for (const QRect& area : {topNumber, middleNumber, bottomNumber}) {
        SCOPED_TRACE(testing::Message() << area.top());
        EXPECT_EQ(pixelsOf(graph.baseLayer(), area, red), 0);
    }
}

// A graph at 0 lies on the time axis: its line is drawn over the axis, not hidden under it.
TEST_F(CGraphMixTest, AGraphAtZeroIsDrawnOverTheTimeAxis) {
    const ColorRef green = makeColorRef(0, 160, 0);
    GraphScale scale;
    scale.measurement = 2; // 0 in every record
    scale.max = 500;
    scale.colour = green;
    graph.setScale(3, scale);
    graph.recompute();
    EXPECT_EQ(graph.baseLayer().pixelColor(320, 210), Qt::black);
    EXPECT_EQ(graph.frame().pixelColor(320, 210), toQColor(green));
}

} // namespace
