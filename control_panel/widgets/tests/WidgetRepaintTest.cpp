// Every control repaints only when what it shows changes, and then only inside its own rectangle: given what
// it already shows it paints nothing at all; given something new it paints itself and nothing beside or
// behind it outside that rectangle. The controls sit in a shown window as the main window places them: on
// one content widget, over a group box, with a neighbour beside them.
#include "widgets/CColorRect.h"
#include "widgets/CGraph.h"
#include "widgets/CIconButton.h"
#include "widgets/CXLabel.h"
#include "widgets/CXLed.h"
#include "widgets/CXListCtrl.h"
#include "widgets/CXProgressCtrl.h"
#include "PaintRecorder.h"

#include <QGroupBox>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string_view>

namespace {

const ColorRef kBack = makeColorRef(0, 40, 90);
const ColorRef kText = makeColorRef(255, 255, 0);

// One row drives both of the tests over kCases. A fresh control is made for each test, and `same`
// or `change` runs only after its window has settled, so the paints of showing it are not held
// against the setter.
struct Case {
    const char* kind;
    QRect geometry;
    // The new control belongs to `content`, which deletes it. Its place comes later, from
    // `geometry`.
    std::function<QWidget*(QWidget& content)> make;
    // Setters given what the control shows already.
    std::function<void(QWidget& control)> same;
    // A setter given something new.
    std::function<void(QWidget& control)> change;
    // Whether the control covers its area itself, so that nothing behind it paints either.
    bool opaque = true;
};

// The cast is unchecked: it holds because each case's setters receive the control that the same
// case's `make` returned.
template <typename Control> Control& as(QWidget& control) { return static_cast<Control&>(control); }

// Also makes the neighbour in every Scene. The value label's `same` repeats these values, so
// change both together or it no longer tests an unchanged label.
CXLabel* makeLabel(QWidget& content) {
    auto* label = new CXLabel(QStringLiteral("12.3 А"), &content);
    label->SetBold();
    label->SetFontSize(11);
    label->SetBkColor(kBack);
    label->SetTextColor(kText);
    return label;
}

// The three level bar cases start from these values, and each changes one of them: position 220 to
// 230, range 500 to 600, first mark 380 to 390.
CXProgressCtrl* makeBar(QWidget& content) {
    auto* bar = new CXProgressCtrl(&content);
    bar->SetRange(500);
    bar->SetMarks(380, 100);
    bar->SetPos(220);
    return bar;
}

CXLed* makeLamp(QWidget& content) {
    auto* lamp = new CXLed(&content);
    lamp->SetIcons(134, 16, 16, 133, 16, 16);
    lamp->startBlink(60000); // the test gives the ticks itself
    return lamp;
}

CXListCtrl* makeList(QWidget& content) {
    auto* list = new CXListCtrl(&content);
    list->setHeaderLabels({QStringLiteral("№"), QStringLiteral("Наименование")});
    // No row holds "99", so the alarm list's `same` has nothing to delete, while its `change`
    // deletes by "12", the text of the middle row.
    for (const char* number : {"5", "12", "7"})
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(number), QStringLiteral("авария")}));
    return list;
}

// A case with an empty `same` shares its `make` with an earlier case that already repeats the
// setters, and is here for its `change`. In the first test it still shows that a settled window
// stays quiet.
const Case kCases[] = {
    {"value label", {40, 40, 90, 17}, makeLabel,
     [](QWidget& c) {
         auto& label = as<CXLabel>(c);
         label.SetText(QStringLiteral("12.3 А"));
         label.SetBold();
         label.SetFontSize(11);
         label.SetBkColor(kBack);
         label.SetTextColor(kText);
     },
     [](QWidget& c) { as<CXLabel>(c).SetText(QStringLiteral("12.4 А")); }},
    {"value label colour", {40, 40, 90, 17}, makeLabel, [](QWidget&) {},
     [](QWidget& c) { as<CXLabel>(c).SetTextColor(kBack); }},
    {"value label background", {40, 40, 90, 17}, makeLabel, [](QWidget&) {},
     [](QWidget& c) { as<CXLabel>(c).SetBkColor(kText); }},
    {"level bar position", {40, 40, 165, 17}, makeBar,
     [](QWidget& c) {
         auto& bar = as<CXProgressCtrl>(c);
         bar.SetPos(220);
         bar.SetRange(500);
         bar.SetMarks(380, 100);
     },
     [](QWidget& c) { as<CXProgressCtrl>(c).SetPos(230); }},
    {"level bar scale", {40, 40, 165, 17}, makeBar, [](QWidget&) {},
     [](QWidget& c) { as<CXProgressCtrl>(c).SetRange(600); }},
    {"level bar marks", {40, 40, 165, 17}, makeBar, [](QWidget&) {},
     [](QWidget& c) { as<CXProgressCtrl>(c).SetMarks(390, 100); }},
    {"lamp switched on", {40, 40, 16, 16}, makeLamp,
     [](QWidget& c) {
         auto& lamp = as<CXLed>(c);
         lamp.SetState(0);
         lamp.SetIcons(134, 16, 16, 133, 16, 16);
         lamp.onTimer(); // a dark lamp does not blink
     },
     [](QWidget& c) { as<CXLed>(c).SetState(1); }, false},
    {"lamp blinking", {40, 40, 16, 16},
     [](QWidget& content) {
         CXLed* lamp = makeLamp(content);
         // Lit before the window settles, so that SetState(1) repeats the state and the tick in
         // `change` meets a lamp that is on.
         lamp->SetState(1);
         return lamp;
     },
     [](QWidget& c) { as<CXLed>(c).SetState(1); }, [](QWidget& c) { as<CXLed>(c).onTimer(); }, false},
    {"activity picture", {40, 40, 40, 40},
     [](QWidget& content) {
         auto* picture = new CXLed(&content);
         picture->SetIcons(137, 40, 40);
         return picture;
     },
     [](QWidget& c) { as<CXLed>(c).SetIcons(137, 40, 40); }, [](QWidget& c) { as<CXLed>(c).SetIcons(139, 40, 40); },
     false},
    {"heating chart", {40, 40, 200, 100},
     [](QWidget& content) {
         auto* chart = new CGraph(&content);
         // The size equals the one in `geometry`, so placing the chart later does not resize it
         // after its first tick.
         chart->resize(200, 100);
         chart->onTimer();
         return chart;
     },
     [](QWidget& c) {
         auto& chart = as<CGraph>(c);
         chart.setHeating(550000); // shows with the next tick
         chart.resetLevels();
         chart.stopScrolling();
     },
     [](QWidget& c) { as<CGraph>(c).onTimer(); }},
    {"colour swatch", {40, 40, 40, 20},
     [](QWidget& content) {
         auto* swatch = new CColorRect(&content);
         swatch->SetColor(kBack);
         return swatch;
     },
     [](QWidget& c) { as<CColorRect>(c).SetColor(kBack); }, [](QWidget& c) { as<CColorRect>(c).SetColor(kText); }},
    {"icon button", {40, 40, 90, 23},
     [](QWidget& content) {
         auto* button = new CIconButton(&content);
         button->resize(90, 23);
         button->SetIcon(181, 84, 20);
         button->SetBkColor(kBack);
         return button;
     },
     [](QWidget& c) {
         auto& button = as<CIconButton>(c);
         button.SetIcon(181, 84, 20);
         button.SetBkColor(kBack);
         // Even an explicit redraw has to stay silent while the icon and the background are the
         // same.
         button.Redraw();
     },
     [](QWidget& c) { as<CIconButton>(c).SetBkColor(kText); }},
    {"alarm list", {40, 40, 250, 90}, makeList, [](QWidget& c) { as<CXListCtrl>(c).DeleteItemsByText("99"); },
     [](QWidget& c) { as<CXListCtrl>(c).DeleteItemsByText("12"); }},
};

// A shown window with one case's control over a group box and a label below it, settled and ready
// for a setter. Tests call a setter, then settle(), then read what was painted.
class Scene {
public:
    explicit Scene(const Case& c) {
        content_.setAutoFillBackground(true);
        // Created before the control, as later siblings are stacked on top: the control has to lie
        // over the group box for paints behind it to be noticed.
        auto* group = new QGroupBox(QStringLiteral("Группа"), &content_);
        group->setGeometry(10, 10, 330, 200);
        control_ = c.make(content_);
        control_->setGeometry(c.geometry);
        auto* neighbour = makeLabel(content_);
        // The neighbour touches the control without overlapping it: QRect::bottom() is the last
        // row inside, so a control at y = 40, 17 high, ends at 56 and the label starts at 57.
        neighbour->setGeometry(c.geometry.left(), c.geometry.bottom() + 1, c.geometry.width(), 17);
        content_.resize(400, 250);
        content_.show();
        // Made last, because the recorder watches only the widgets that exist at that moment. Its
        // sentinel lies clear of the group box, which ends at x = 339 and y = 209, and of the
        // controls and neighbours, so its repaints do not touch them.
        recorder_ = std::make_unique<PaintRecorder>(content_, content_, QRect(350, 220, 40, 17));
        // The window's first paints end up in the record here; the test's own settle() clears them
        // before it lets the setter's paints through.
        settle();
    }

    QWidget& control() { return *control_; }
    const PaintRecorder& recorder() const { return *recorder_; }
    // The control is a direct child of the window, so its geometry is in the same coordinates as
    // the recorder's areas.
    QRect controlArea() const { return control_->geometry(); }
    void settle() { recorder_->settle(); }
    QRegion paintedBesides() const { return recorder_->paintedBesides({control_}); }

private:
    // Declared before recorder_, so it is destroyed after it: the recorder holds a reference to
    // this window.
    QWidget content_;
    QWidget* control_ = nullptr;
    std::unique_ptr<PaintRecorder> recorder_;
};

TEST(WidgetRepaint, TheSameValueAgainPaintsNothing) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        Scene scene(c);
        c.same(scene.control());
        scene.settle();
        EXPECT_TRUE(scene.recorder().paintedBy(scene.control()).isEmpty());
        EXPECT_TRUE(scene.paintedBesides().isEmpty());
    }
}

TEST(WidgetRepaint, ANewValuePaintsTheControlAndNothingOutsideIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        Scene scene(c);
        c.change(scene.control());
        scene.settle();
        const QRegion own = scene.recorder().paintedBy(scene.control());
        EXPECT_FALSE(own.isEmpty()) << "the control shows its new value";
        // Subtracting the control's rectangle leaves only what was painted outside it.
        EXPECT_TRUE((own - scene.controlArea()).isEmpty());
        const QRegion besides = scene.paintedBesides();
        EXPECT_TRUE((besides - scene.controlArea()).isEmpty()) << "nothing beside the control paints";
        // The lamps and the picture are not opaque, so what lies behind them may paint too, but by
        // the check above only within their rectangle.
        if (c.opaque) {
            EXPECT_TRUE(besides.isEmpty()) << "nothing behind the control paints";
        }
    }
}

// A tick scrolls the chart's picture on the screen and paints only its new columns at the right edge and
// its two labels, which stay in place; the rest of it moves as it is.
TEST(WidgetRepaint, AChartTickPaintsItsNewColumnsAndLabelsOnly) {
    // Found by its text, so renaming the case in kCases needs the same change here.
    const auto chartCase = std::find_if(std::begin(kCases), std::end(kCases),
                                        [](const Case& c) { return std::string_view(c.kind) == "heating chart"; });
    ASSERT_NE(chartCase, std::end(kCases));
    Scene scene(*chartCase);
    auto& chart = as<CGraph>(scene.control());
    for (int tick = 0; tick < 12; ++tick) {
        SCOPED_TRACE(tick);
        chart.onTimer();
        // Clears the record each time, so every tick is judged on its own paints.
        scene.settle();
        // Moves the areas from the window's coordinates to the chart's: with the chart at (40,
        // 40), a strip at x = 230 becomes x = 190.
        const QRegion painted = scene.recorder().paintedBy(chart).translated(-scene.controlArea().topLeft());
        // For the chart's width of 200 these are columns 190 to 199, over the full height.
        const QRect newColumns(chart.width() - 10, 0, 10, chart.height());
        const QRegion expected = QRegion(newColumns) + QRect(0, 15, 50, 15) + QRect(0, 39, 50, 15);
        // The expected region is an upper limit: painting less of it passes, a single pixel beyond
        // it fails.
        EXPECT_TRUE((painted - expected).isEmpty()) << "painted " << painted.boundingRect().width() << " by "
                                                    << painted.boundingRect().height();
    }
}

} // namespace
