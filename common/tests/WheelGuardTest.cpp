/*
 * Checks who gets a wheel turn over a combo box or a list inside a scroll area once WheelGuard is
 * installed on the content. The window scrolls, unless the control has the focus or the window has
 * nothing to scroll. The fixture builds the same window for each test, and show() picks the height
 * that decides whether it scrolls.
 */
#include "WheelGuard.h"

#include "RealInput.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window whose content, taller than the window, holds a selector and a list.
class WheelGuardTest : public testing::Test {
protected:
    void SetUp() override {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        selector = new QComboBox;
        selector->addItems({"a", "b", "c"});
        list = new QListWidget;
        // Fifty rows in 120 pixels give the list a range of its own, so that an unmoved list bar
        // proves something.
        for (int i = 0; i < 50; ++i)
            list->addItem(QString::number(i));
        list->setFixedHeight(120);
        column->addWidget(selector);
        column->addWidget(list);
        // With the list's 120 this makes the content more than 1120 pixels high: it scrolls in a
        // window of 250 and fits in one of 1300.
        column->addSpacing(1000);
        WheelGuard::install(*content);
        area = new QScrollArea;
        area->setWidgetResizable(true);
        area->setWidget(content);
        (new QVBoxLayout(&window))->addWidget(area);
    }
    void show(QSize size) {
        window.resize(size);
        window.show();
        // Lets the layout settle, so that the scroll ranges are right before a test reads them.
        QCoreApplication::processEvents();
    }

    QWidget window;
    QScrollArea* area = nullptr;
    QComboBox* selector = nullptr;
    QListWidget* list = nullptr;
};

TEST_F(WheelGuardTest, WithoutTheFocusTheWheelScrollsTheWindow) {
    show({300, 250});
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    RealInput::wheel(*selector, -1);
    EXPECT_EQ(selector->currentIndex(), 0);
    EXPECT_FALSE(selector->hasFocus()) << "the wheel gives no focus";
    // The second turn is measured from here, since the first has already moved the window.
    const int afterSelector = bar->value();
    EXPECT_GT(afterSelector, 0);
    RealInput::wheel(*list, -1);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_GT(bar->value(), afterSelector);
}

TEST_F(WheelGuardTest, WithTheFocusTheControlTakesTheWheel) {
    show({300, 250});
    QScrollBar* bar = area->verticalScrollBar();
    selector->setFocus(Qt::TabFocusReason);
    RealInput::wheel(*selector, -1);
    EXPECT_EQ(selector->currentIndex(), 1);
    list->setFocus(Qt::TabFocusReason);
    RealInput::wheel(*list, -1);
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
    // Still zero after both turns: neither was passed on to the window as well.
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(WheelGuardTest, AWindowThatDoesNotScrollLeavesTheWheelToTheControls) {
    show({300, 1300});
    ASSERT_EQ(area->verticalScrollBar()->maximum(), 0);
    RealInput::wheel(*selector, -1);
    EXPECT_EQ(selector->currentIndex(), 1);
    RealInput::wheel(*list, -1);
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
}

} // namespace
