// A value that changes repaints its control alone, not the group box behind it, as the main window lays them
// out (siblings on one content widget, the group box first); also after the style has polished them.
#include "widgets/CGraph.h"
#include "widgets/CXLabel.h"
#include "widgets/CXProgressCtrl.h"
#include "EventWait.h"

#include <QGroupBox>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

struct Case {
    const char* name;
    std::function<QWidget*(QWidget& content)> make;
    std::function<void(QWidget& control, int step)> change;
};

const Case kCases[] = {
    {"value label", [](QWidget& content) { return new CXLabel(&content); },
     [](QWidget& control, int step) { static_cast<CXLabel&>(control).SetText(QString::number(step)); }},
    {"bar", [](QWidget& content) { return new CXProgressCtrl(&content); },
     [](QWidget& control, int step) { static_cast<CXProgressCtrl&>(control).SetPos(10 * step); }},
    {"heating chart", [](QWidget& content) { return new CGraph(&content); },
     [](QWidget& control, int) { static_cast<CGraph&>(control).onTimer(); }},
};

TEST(OpaquePainting, AChangedValueRepaintsItsControlAloneNotTheGroupBoxBehindIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        QWidget content;
        content.setAutoFillBackground(true);
        auto* group = new QGroupBox(QStringLiteral("Группа"), &content);
        group->setGeometry(0, 0, 300, 200);
        QWidget* control = c.make(content);
        control->setGeometry(40, 40, 160, 60);
        content.resize(300, 200);
        content.show();
        ASSERT_TRUE(waitForEvents(
            [&] { return control->isVisible() && control->testAttribute(Qt::WA_WState_Polished); }));
        waitForEvents([] { return false; }, 100); // the first paints of the window
        PaintCounter groupPaints(*group), controlPaints(*control);
        for (int step = 1; step <= 3; ++step) {
            c.change(*control, step);
            ASSERT_TRUE(waitForEvents([&] { return controlPaints.paints >= step; }));
        }
        EXPECT_EQ(groupPaints.paints, 0);
    }
}

} // namespace
