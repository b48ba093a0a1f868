/*
 * Carries out view operations by looking up the control's number in a hash and calling the control
 * of the expected class. bind() fills that hash from the object names, so it has to run after
 * MainWindowLayout::build and before the first operation. A number that is absent, or belongs to
 * another class, yields a null pointer and the call does nothing. The hash does not own the
 * controls: after one is deleted or replaced, bind() must run again.
 */
#include "app/MainWindowView.h"

#include "widgets/CGraph.h"
#include "widgets/CXLabel.h"
#include "widgets/CXLed.h"
#include "widgets/CXListCtrl.h"
#include "widgets/CXProgressCtrl.h"
#include "session/MainWindowControls.h"
#include "app/PowerSelection.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>

namespace {

using namespace MainWindowControl;

// Pictures of the activity control, 40 by 40.
constexpr int kActivityPixels = 40;
// A value outside the listed cases also ends at 138, the disconnected picture.
int activityPicture(LinkActivity activity) {
    switch (activity) {
    case LinkActivity::Working:
        return 137;
    case LinkActivity::Failing:
        return 139;
    case LinkActivity::Disconnected:
        break;
    }
    return 138;
}

} // namespace

void MainWindowView::bind() {
    // Emptied first, so that a repeated bind() leaves no pointers from the earlier one.
    controls_.clear();
    for (QWidget* widget : window_.findChildren<QWidget*>()) {
        bool numbered = false;
        // Names that are not whole numbers, such as those Qt gives its inner widgets, fail the
        // conversion and are skipped. If two controls share a number, the one found last replaces
        // the other.
        const int id = widget->objectName().toInt(&numbered);
        if (numbered)
            controls_.insert(id, widget);
    }
}

void MainWindowView::setText(int id, const QString& text) {
    if (auto* label = control<CXLabel>(id))
        label->SetText(text);
    else if (auto* button = control<QAbstractButton>(id))
        button->setText(text);
}

void MainWindowView::setBarPos(int id, int position) {
    if (auto* bar = control<CXProgressCtrl>(id))
        bar->SetPos(position);
}

void MainWindowView::setBarRange(int id, int fullScale) {
    if (auto* bar = control<CXProgressCtrl>(id))
        bar->SetRange(fullScale);
}

void MainWindowView::setBarMarks(int id, int upper, int lower) {
    if (auto* bar = control<CXProgressCtrl>(id))
        bar->SetMarks(upper, lower);
}

void MainWindowView::setLamp(int id, bool on) {
    if (auto* lamp = control<CXLed>(id))
        lamp->SetState(on ? 1 : 0);
}

// Any speed other than Low and High leaves both buttons unchecked. This works because the layout
// turns auto-exclusion off; Qt would otherwise refuse to uncheck the checked button.
void MainWindowView::setSpeed(MotorSpeed speed) {
    if (auto* low = control<QAbstractButton>(lowSpeed))
        low->setChecked(speed == MotorSpeed::Low);
    if (auto* high = control<QAbstractButton>(highSpeed))
        high->setChecked(speed == MotorSpeed::High);
}

void MainWindowView::setHeating(std::uint32_t value) {
    if (auto* graph = control<CGraph>(heatingGraph))
        graph->setHeating(value);
}

// Switching off also resets the graph's levels, while switching on leaves them as they are.
void MainWindowView::setHeatingScroll(bool on) {
    auto* graph = control<CGraph>(heatingGraph);
    if (!graph)
        return;
    if (on) {
        graph->startScrolling();
        return;
    }
    graph->stopScrolling();
    graph->resetLevels();
}

// Each label follows its own selector, read at this moment, so a new selection shows at the next
// call.
void MainWindowView::setPower(const MeasureDecoding::Power& power) {
    const std::pair<int, int> selectors[] = {{powerSelector1, power1}, {powerSelector2, power2},
                                             {powerSelector3, power3}};
    for (const auto& [selector, label] : selectors)
        if (auto* combo = control<QComboBox>(selector))
            setText(label, PowerSelection::text(power, combo->currentIndex()));
}

void MainWindowView::insertAlarmRow(const AlarmRow& row) {
    auto* list = control<CXListCtrl>(alarmList);
    if (!list)
        return;
    // Created after the null check, since it has no owner until insertTopLevelItem gives it to the
    // list. Index 0 puts the latest row on top.
    auto* item = new QTreeWidgetItem(QStringList{row.number, row.name, row.code, row.value, row.time});
    for (int column = 2; column < 5; ++column)
        item->setTextAlignment(column, Qt::AlignCenter);
    list->insertTopLevelItem(0, item);
}

void MainWindowView::deleteAlarmRows(const QString& number) {
    if (auto* list = control<CXListCtrl>(alarmList))
        list->DeleteItemsByText(number);
}

// An empty list is left alone: clearing it would repaint it.
void MainWindowView::deleteAllAlarmRows() {
    auto* list = control<CXListCtrl>(alarmList);
    if (list && list->topLevelItemCount() > 0)
        list->clear();
}

void MainWindowView::setActivity(LinkActivity activity) {
    // Qualified because the parameter hides the control number of the same name.
    if (auto* picture = control<CXLed>(MainWindowControl::activity))
        picture->SetIcons(activityPicture(activity), kActivityPixels, kActivityPixels);
}

void MainWindowView::setTitle(const QString& title) { window_.setWindowTitle(title); }

void MainWindowView::setShown(int id, bool shown) {
    if (QWidget* widget = controls_.value(id))
        widget->setVisible(shown);
}

void MainWindowView::setEnabled(int id, bool enabled) {
    if (QWidget* widget = controls_.value(id))
        widget->setEnabled(enabled);
}

void MainWindowView::setWindowEnabled(bool enabled) { window_.setEnabled(enabled); }

// Ends the dialog with the Rejected result, as Escape does by default.
void MainWindowView::closeWindow() { window_.reject(); }
