// The main window's controls at their designed places, in both interface styles, with their opening texts;
// nothing moves when values change; scroll bars on a small screen; the window on a screen of 1600 by 1000
// scaled by 1.5, where the wheel scrolls it and turns a selector or the alarm list only when it has the focus.
#include "widgets/CIconButton.h"
#include "widgets/CXLabel.h"
#include "widgets/CXListCtrl.h"
#include "widgets/CXProgressCtrl.h"
#include "app/DialogUnits.h"
#include "MainWindowFixture.h"
#include "resources/PanelStrings.h"
#include "RealInput.h"
#include "ScaledScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace MainWindowControl;

// Gives a widget's rectangle in the coordinates of `content`, whatever parents lie between, so
// that places can be compared in one system. `content` must be an ancestor of the widget, as
// mapTo() requires.
QRect inWindow(const QWidget* widget, const QWidget* content) {
    return QRect(widget->mapTo(content, QPoint(0, 0)), widget->size());
}

TEST_F(MainWindowTest, GroupsAndControlsSitAtTheirDesignedPlaces) {
    openWindow();
    QWidget* content = window->content();
    // Expected places are written in dialog units and go through the same DialogUnits conversion
    // as the content size, so the table holds no pixel values that depend on the conversion.
    EXPECT_EQ(content->size(), DialogUnits::toPixels(QSize(685, 438)));
    // Each rectangle is x, y, width, height. The edges line up: the current group ends at 11 + 219
    // = 230 and the voltage group starts at 233; the link group and the last group of the right
    // column both end at y 400 (347 + 53 and 323 + 77), above the button row at 409.
    const struct {
        const QString& caption;
        QRect units;
    } groups[] = {
        {PanelText::groupRelayState, {11, 2, 135, 114}},   {PanelText::groupMotorSpeed, {18, 63, 122, 45}},
        {PanelText::groupAlarmState, {154, 2, 275, 114}},  {PanelText::groupCurrent, {11, 120, 219, 222}},
        {PanelText::groupVoltage, {233, 120, 219, 222}},   {PanelText::groupTime, {456, 120, 219, 126}},
        {PanelText::groupPower, {456, 255, 219, 59}},      {PanelText::groupMore, {456, 323, 219, 77}},
        {PanelText::groupLink, {11, 347, 441, 53}},
    };
    for (const auto& group : groups) {
        SCOPED_TRACE(group.caption.toStdString());
        const QGroupBox* box = nullptr;
        // Groups are looked up by caption. Should two boxes carry the same title, the last one
        // found is compared.
        for (const QGroupBox* candidate : content->findChildren<QGroupBox*>())
            if (candidate->title() == group.caption)
                box = candidate;
        // Must be an ASSERT: the next line dereferences the box, and a missing caption has to end
        // the test instead of crashing it.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(inWindow(box, content), DialogUnits::toPixels(group.units));
    }
    EXPECT_EQ(inWindow(control(alarmList), content), DialogUnits::toPixels(QRect(159, 28, 265, 83)));
    // The bottom row from y 409 to 428, buttons left to right.
    int left = 0;
    // `settings` needs its namespace here, because the fixture's PanelSettings member of the same
    // name would otherwise be found first.
    for (int id : {MainWindowControl::connectButton, database, MainWindowControl::settings, deviceParameters, journal,
                   about, MainWindowControl::exitButton}) {
        SCOPED_TRACE(id);
        const QRect place = inWindow(control(id), content);
        EXPECT_EQ(place.top(), DialogUnits::toPixelsY(409));
        EXPECT_EQ(place.height(), DialogUnits::toPixelsY(19));
        // `left` holds the previous button's left edge, so this checks the order of the buttons
        // but not their exact horizontal places. A button added to the row belongs in the list at
        // its position from left to right.
        EXPECT_GT(place.left(), left);
        left = place.left();
    }
    // Pictures at their drawn sizes.
    for (const auto& [id, size] : {std::pair{alarmLamp, QSize(128, 20)}, std::pair{autoRecloseLamp, QSize(48, 20)},
                                   std::pair{startCommandLamp, QSize(16, 16)}, std::pair{activity, QSize(40, 40)},
                                   std::pair{clockIcon, QSize(24, 24)}, std::pair{alarmPicture, QSize(32, 32)}}) {
        SCOPED_TRACE(id);
        // Picture sizes are compared in pixels directly, without the dialog unit conversion used
        // for the other controls.
        EXPECT_EQ(control(id)->size(), size);
    }
}

TEST_F(MainWindowTest, OpensWithTheDocumentedTextsScalesAndButtons) {
    openWindow();
    const struct {
        int id;
        QString text;
    } texts[] = {
        {phaseCurrent1, QStringLiteral("0.0 А")},     {averagingTime, QStringLiteral("0 сек")},
        {startTime, QStringLiteral("0 cек")},          {phaseVoltage1, QStringLiteral("0 В")},
        {autoRecloseTime, QStringLiteral("Откл.")},   {timeToOverloadTrip, QStringLiteral("Нет")},
        {overloadWaitTime, QStringLiteral("Нет")},    {temperature1, QStringLiteral("0 *С")},
        {mainsFrequency, QStringLiteral("0.0 Гц")},   {insulation, QStringLiteral("0.0 МОм")},
        {heating, QStringLiteral("0 %")},             {power1, QStringLiteral("0")},
        {lineSpeed, QStringLiteral("9600 бит/с")},    {connectionState, QStringLiteral("Отключен")},
        {connectionTime, QStringLiteral("00 : 00 : 00")}, {MainWindowControl::connectButton, QStringLiteral("Подключиться")},
        {database, QStringLiteral("База данных")},    {MainWindowControl::settings, QStringLiteral("Настройки")},
        {deviceParameters, QStringLiteral("Параметры ВКП")}, {journal, QStringLiteral("Журнал аварий ВКП")},
        {deviceRestart, QStringLiteral("Перезапуск ВКП")},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.id);
        EXPECT_EQ(text(t.id), t.text);
    }
    // The Latin and Cyrillic letters look the same on screen and in the source, so the literals
    // above cannot show a reader which one is meant. Comparing the character code settles it:
    // position 2 in the start time, position 3 in the temperature.
    EXPECT_EQ(text(startTime).at(2), QChar(u'c')) << "a Latin c";
    EXPECT_EQ(text(temperature1).at(3), QChar(0x0421)) << "a Cyrillic Es";
    const struct {
        int id;
        int fullScale;
    } scales[] = {{phaseCurrentBar1, 6300}, {negativeCurrentBar, 2000}, {zeroCurrentBar, 50},
                  {phaseVoltageBar1, 350},  {lineVoltageBar2, 500},     {negativeVoltageBar, 300},
                  {autoRecloseBar, 900}};
    for (const auto& s : scales) {
        SCOPED_TRACE(s.id);
        EXPECT_EQ(control<CXProgressCtrl>(s.id)->getRangeMax(), s.fullScale);
    }
    // The window is already shown, so a false isVisible() means that the button itself is hidden,
    // not merely that its window has not opened yet.
    EXPECT_FALSE(control(alarmReset)->isVisible());
    EXPECT_FALSE(control(deviceRestart)->isEnabled());
    // Enter presses the default button of a Qt dialog. MainWindowInputTest checks that Enter in
    // the address field still opens no about box, so the two tests have to be kept in agreement.
    EXPECT_TRUE(control<QPushButton>(about)->isDefault());
    EXPECT_EQ(control<CXListCtrl>(alarmList)->columnCount(), 5);
    EXPECT_EQ(control<CXListCtrl>(alarmList)->columnWidth(1), 190);
    const QFont barLabel = control(phaseCurrent1)->font();
    EXPECT_EQ(barLabel.pointSize(), 11);
    EXPECT_TRUE(barLabel.bold());
    // Shows that the 11 point font belongs to certain labels and is not simply the font of the
    // whole window.
    EXPECT_NE(control(averageCurrent1)->font().pointSize(), 11);
}

TEST_F(MainWindowTest, BothStylesColourCaptionsValuesAndBackground) {
    for (int style : {0, 1}) {
        SCOPED_TRACE(style);
        // The settings are filled in before openWindow(), which hands them to the window's
        // constructor. The three colours differ from each other, so a caption painted in the value
        // colour, or the reverse, fails in style 1.
        settings.nStyle = style;
        settings.crBackground = makeColorRef(10, 20, 30);
        settings.crText = makeColorRef(200, 210, 220);
        settings.crParam = makeColorRef(255, 255, 0);
        openWindow();
        const QPalette system = QApplication::palette();
        // Only style 1 uses the stored colours for the window; style 0 has to ignore them and
        // follow the system palette, where captions and values share one colour.
        const ColorRef background = style == 1 ? settings.crBackground : toColorRef(system.color(QPalette::Button));
        const ColorRef captions = style == 1 ? settings.crText : toColorRef(system.color(QPalette::WindowText));
        const ColorRef values = style == 1 ? settings.crParam : toColorRef(system.color(QPalette::WindowText));
        auto* value = control<CXLabel>(phaseCurrent1);
        EXPECT_EQ(value->getBkColor(), background);
        EXPECT_EQ(value->getTextColor(), values);
        EXPECT_EQ(control<CXLabel>(MainWindowControl::clock)->getTextColor(), captions);
        EXPECT_EQ(toColorRef(window->palette().color(QPalette::Window)), background);
        EXPECT_EQ(toColorRef(window->palette().color(QPalette::WindowText)), captions);
        // The alarm list is the exception: it takes the stored background and value colours in
        // both styles, so these expectations do not depend on `style`.
        const QPalette list = control(alarmList)->palette();
        EXPECT_EQ(toColorRef(list.color(QPalette::Base)), settings.crBackground);
        EXPECT_EQ(toColorRef(list.color(QPalette::Text)), settings.crParam);
        // openWindow() builds the new window before its assignment destroys the old one. Without
        // this reset, two windows would exist side by side during the second pass.
        window.reset();
    }
}

TEST_F(MainWindowTest, NothingMovesWhenValuesChange) {
    openWindow();
    // Places are recorded for all descendants and not just the labels, so a neighbour pushed aside
    // by a growing label is noticed too.
    std::vector<std::pair<const QWidget*, QRect>> before;
    for (const QWidget* widget : window->content()->findChildren<QWidget*>())
        before.emplace_back(widget, widget->geometry());
    for (CXLabel* label : window->content()->findChildren<CXLabel*>())
        label->SetText(QStringLiteral("ШШШШШШШШШШШШШШШШШШШШШШШШШШ 12345.6 А"));
    // Qt posts layout requests as events. Without this call the places would be compared before a
    // new layout had any chance to move something.
    QCoreApplication::processEvents();
    for (const auto& [widget, place] : before) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_EQ(widget->geometry(), place);
    }
}

TEST_F(MainWindowTest, ScrollBarsAppearOnlyWhenTheWindowIsSmaller) {
    openWindow();
    auto* area = window->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    window->resize(DialogUnits::toPixels(CCPL_VKP417Dlg::kDesignedUnits)); // it opens smaller on a small screen
    QCoreApplication::processEvents();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    window->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    // The bar's maximum is the distance the content can be moved, which is the width that does not
    // fit. One step is a tenth of it in whole pixels: 57 hidden pixels would give a step of 5.
    const int hidden = area->horizontalScrollBar()->maximum();
    EXPECT_GT(hidden, 0);
    EXPECT_EQ(area->horizontalScrollBar()->singleStep(), hidden / 10);
}

TEST_F(MainWindowTest, OnAScaledScreenEveryControlCanBeScrolledIntoView) {
    openWindow();
    auto* area = window->findChild<QScrollArea*>();
    window->resize(scaledscreen::client(*window, DialogUnits::toPixels(CCPL_VKP417Dlg::kDesignedUnits)));
    QCoreApplication::processEvents();
    // Only vertical scrolling is acceptable on this screen: with a maximum of 0 the full width
    // fits, and whatever is out of sight can be reached by moving down.
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "nothing lies off to the right";
    const QStringList outside = scaledscreen::controlsOutOfView(*area);
    EXPECT_TRUE(outside.isEmpty()) << outside.join(' ').toStdString();
}

// Turning the wheel over a power selector or the alarm list scrolls the window while they have no focus;
// a selector with the focus takes the wheel.
TEST_F(MainWindowTest, OnAScaledScreenTheWheelScrollsTheWindowUnlessTheControlHasTheFocus) {
    openWindow();
    auto* area = window->findChild<QScrollArea*>();
    window->resize(scaledscreen::client(*window, DialogUnits::toPixels(CCPL_VKP417Dlg::kDesignedUnits)));
    QCoreApplication::processEvents();
    QScrollBar* bar = area->verticalScrollBar();
    // Without any scroll range the wheel could not move the window, and the checks below would say
    // nothing about who receives it.
    ASSERT_GT(bar->maximum(), 0) << "the window scrolls";
    auto* selector = control<QComboBox>(powerSelector2);
    // The cast gives both list entries the same pointer type, which the braced list needs.
    for (QWidget* target : {static_cast<QWidget*>(selector), control(alarmList)}) {
        SCOPED_TRACE(target->objectName().toStdString());
        EXPECT_TRUE(scaledscreen::wheelScrollsTheWindow(*area, *target));
        // The selector starts at index 0 and must stay there, also when the wheel turns right over
        // it: a user scrolling past must not change the selection by accident.
        EXPECT_EQ(selector->currentIndex(), 0);
        EXPECT_FALSE(target->hasFocus());
    }
    // Bringing the selector into view and focusing it may scroll the window, so the bar's position
    // is read only after both. Any later change could then come only from the wheel.
    area->ensureWidgetVisible(selector, 0, 0);
    selector->setFocus(Qt::TabFocusReason);
    const int scrolled = bar->value();
    // The turn goes towards the next entry, since at index 0 a turn the other way would have
    // nothing to change.
    RealInput::wheel(*selector, -1);
    EXPECT_EQ(selector->currentIndex(), 1) << "the selector with the focus takes the wheel";
    EXPECT_EQ(bar->value(), scrolled);
}

} // namespace
