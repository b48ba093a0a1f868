/*
 * Creates the main window's controls at fixed places, given in dialog units and turned into pixels
 * as each is placed. build() sizes the content widget, sets its font and passes one Builder
 * through a function per panel, so that the content widget becomes the parent of all they make.
 * Group boxes are siblings of the controls drawn in them, not their parents, so a box has to be
 * created before its contents to lie beneath them. Numbered controls are later found by that
 * number in MainWindowView.
 */
#include "app/MainWindowLayout.h"

#include "widgets/CGraph.h"
#include "widgets/CIconButton.h"
#include "widgets/CXLabel.h"
#include "widgets/CXLed.h"
#include "widgets/CXListCtrl.h"
#include "widgets/CXProgressCtrl.h"
#include "ControlName.h"
#include "app/DialogUnits.h"
#include "session/MainWindowControls.h"
#include "session/MeasurePresenter.h"
#include "resources/PanelStrings.h"
#include "app/PowerSelection.h"
#include "WheelGuard.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace MainWindowLayout {

namespace {

using namespace MainWindowControl;

// The right-hand panels end at x = 675 and the bottom row at y = 409 + 19 = 428, which leaves a
// margin of 10 units at the right and at the bottom. The content widget is fixed at this size, so
// a control placed beyond it would be cut off.
constexpr QSize kDesignedUnits{685, 438};
constexpr int kDialogFontPoints = 8;

// Pictures drawn at their pixel size: lamps, plates, the activity, clock and alarm pictures.
struct Picture {
    int lit;
    int dark;
    QSize pixels;
};
constexpr Picture kGreenLamp{134, 133, {16, 16}};
constexpr Picture kAlarmPlate{136, 135, {128, 20}};
constexpr Picture kAutoReclosePlate{171, 172, {48, 20}};
constexpr Picture kDisconnectedActivity{138, 0, {40, 40}};
constexpr Picture kClock{142, 0, {24, 24}};
constexpr Picture kAlarmSign{150, 0, {32, 32}};
constexpr int kResetPlate = 181;
constexpr QSize kResetPlatePixels{84, 20};

class Builder {
public:
    explicit Builder(QWidget* content) : content_(content) {}

    // Reparenting hands ownership to the content widget, which deletes the control along with
    // itself. The widget comes back with its own type, so the caller can go on setting it up.
    template <typename Widget> Widget* place(Widget* widget, QRect units) {
        widget->setParent(content_);
        widget->setGeometry(DialogUnits::toPixels(units));
        return widget;
    }

    // A box gets no number, so MainWindowView cannot reach it. Create it before its contents: Qt
    // stacks later siblings on top, and a box made afterwards would lie over the controls and take
    // their mouse clicks.
    void group(const QString& caption, QRect units) { place(new QGroupBox(caption), units); }

    // Captions that wrap are given 20 units of height for two lines, the others 9 or 10; the text
    // is centred vertically in both cases.
    void caption(const QString& text, QRect units, bool wraps = false) {
        auto* label = place(new QLabel(text), units);
        label->setWordWrap(wraps);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    // With 0 points the label keeps the font size it already has; the labels beside bars pass
    // kBarLabelPoints.
    CXLabel* value(int id, const QString& text, QRect units, int points = 0) {
        auto* label = place(numbered(new CXLabel(text), id), units);
        label->SetBold();
        if (points != 0)
            label->SetFontSize(points);
        return label;
    }

    void bar(int id, QRect units, int fullScale, int upperMark = 0, int lowerMark = 0) {
        auto* bar = place(numbered(new CXProgressCtrl, id), units);
        bar->SetRange(fullScale);
        bar->SetMarks(upperMark, lowerMark);
    }

    // A caption, a bar and its 11-point label on one row of an inner group whose left edge is `left`.
    void barRow(const QString& text, int left, int top, int barId, int labelId, const QString& initial,
                int fullScale, int upperMark = 0, int lowerMark = 0) {
        // With left = 16 the caption starts at 21, the bar covers 50 to 160 and the label 163 to
        // 221, all inside an inner group that is 209 wide and ends at 225.
        caption(text, {left + 5, top + 1, 28, 9});
        bar(barId, {left + 34, top, 110, 11}, fullScale, upperMark, lowerMark);
        value(labelId, initial, {left + 147, top, 58, 11}, kBarLabelPoints);
    }

    CXLed* picture(int id, const Picture& picture, QPoint units) {
        auto* led = numbered(new CXLed, id);
        led->setParent(content_);
        // Just the corner is converted from dialog units. The size stays in pixels, so a different
        // dialog font moves the picture but does not stretch it.
        led->setGeometry(QRect(DialogUnits::toPixels(QRect(units, QSize())).topLeft(), picture.pixels));
        led->SetIcons(picture.lit, picture.pixels.width(), picture.pixels.height(), picture.dark,
                      picture.pixels.width(), picture.pixels.height());
        return led;
    }

    QPushButton* button(int id, const QString& text, QRect units) {
        auto* button = place(numbered(new QPushButton(text), id), units);
        // In a dialog Qt makes push buttons auto-default, so Enter pressed in the address field
        // could click one of them.
        button->setAutoDefault(false);
        return button;
    }

private:
    QWidget* content_;
};

void buildRelayState(Builder& b) {
    b.group(PanelText::groupRelayState, {11, 2, 135, 114});
    const struct {
        int id;
        const QString& text;
        int top;
    } lamps[] = {{startCommandLamp, PanelText::captionStartCommand, 16},
                 {functionalRelayLamp, PanelText::captionFunctionalRelay, 32},
                 {motorRelayLamp, PanelText::captionMotorRelay, 48}};
    for (const auto& lamp : lamps) {
        b.picture(lamp.id, kGreenLamp, {20, lamp.top});
        b.caption(lamp.text, {35, lamp.top, 100, 10});
    }
    b.group(PanelText::groupMotorSpeed, {18, 63, 122, 45});
    // Given the text itself, std::tuple would deduce a QString and copy it, so each entry holds
    // the address and the loop dereferences it.
    for (const auto& [id, text, top] : {std::tuple{lowSpeed, &PanelText::lowSpeed, 76},
                                        std::tuple{highSpeed, &PanelText::highSpeed, 91}}) {
        auto* radio = b.place(numbered(new QRadioButton(*text), id), {28, top, 105, 11});
        radio->setAutoExclusive(false);       // both are unchecked after a reset
        radio->setFocusPolicy(Qt::NoFocus);   // the program sets them, never the user
        // Refusing the focus shuts out the keyboard alone; this lets clicks pass through as well,
        // so the user cannot toggle the shown speed.
        radio->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void buildAlarmState(Builder& b) {
    b.group(PanelText::groupAlarmState, {154, 2, 275, 114});
    b.picture(alarmLamp, kAlarmPlate, {160, 11})->startBlink(kAlarmBlinkMs);
    b.picture(autoRecloseLamp, kAutoReclosePlate, {250, 11});
    auto* reset = b.place(numbered(new CIconButton, alarmReset), {290, 10, 60, 15});
    reset->setText(PanelText::buttonAlarmReset);
    reset->SetIcon(kResetPlate, kResetPlatePixels.width(), kResetPlatePixels.height());
    // Hidden explicitly, because showing the window would otherwise show this button with its
    // siblings. MainWindowView::setShown can bring it up later.
    reset->hide();
    b.picture(alarmPicture, kAlarmSign, {400, 7});
    auto* list = b.place(numbered(new CXListCtrl, alarmList), {159, 28, 265, 83});
    // The labels come first because they give the list its five columns, which the widths and
    // alignments below refer to by index.
    list->setHeaderLabels({PanelText::alarmColumnNumber, PanelText::alarmColumnName, PanelText::alarmColumnCode,
                           PanelText::alarmColumnValue, PanelText::alarmColumnTime});
    const struct {
        int width;
        Qt::Alignment alignment;
    } columns[] = {{25, Qt::AlignLeft}, {190, Qt::AlignLeft}, {40, Qt::AlignHCenter}, {65, Qt::AlignHCenter},
                   {65, Qt::AlignHCenter}};
    // These widths are pixels, unlike the places: 25 + 190 + 40 + 65 + 65 = 385 in all. The header
    // alignment agrees with the rows, where MainWindowView::insertAlarmRow centres columns 2 to 4
    // and leaves the first two at the default.
    for (int i = 0; i < 5; ++i) {
        list->setColumnWidth(i, columns[i].width);
        list->headerItem()->setTextAlignment(i, columns[i].alignment | Qt::AlignVCenter);
    }
    // By default the last column would stretch to fill the view and lose its 65 pixels.
    list->header()->setStretchLastSection(false);
}

void buildHeating(Builder& b) {
    b.caption(PanelText::captionHeating, {434, 3, 30, 9});
    b.value(heating, PanelText::initialHeating, {466, 2, 40, 10});
    b.caption(PanelText::captionHeatingStep, {630, 3, 40, 9});
    // An untitled frame. The graph sits inside it by 5 units at the sides, 6 at the top and 4 at
    // the bottom, so the border stays visible.
    b.group(QString(), {432, 13, 243, 103});
    b.place(numbered(new CGraph, heatingGraph), {437, 19, 233, 93});
}

// Fills the left one of three columns, x = 11 to 230. The inner groups run from 16 to 225, which
// leaves 5 units on each side.
void buildCurrents(Builder& b) {
    b.group(PanelText::groupCurrent, {11, 120, 219, 222});
    constexpr int left = 16;
    b.group(PanelText::groupPhaseCurrents, {left, 130, 209, 53});
    // C++ has no arrays of references, so the captions are held by pointer. The arrays here are
    // read with one common index, so they must keep the same phase order.
    const QString* phases[] = {&PanelText::captionPhase1, &PanelText::captionPhase2, &PanelText::captionPhase3};
    const int phaseBars[] = {phaseCurrentBar1, phaseCurrentBar2, phaseCurrentBar3};
    const int phaseLabels[] = {phaseCurrent1, phaseCurrent2, phaseCurrent3};
    // The rows start at 142, 155 and 168: 11 units of bar and a gap of 2. The last one ends at
    // 179, inside the group's end at 183.
    for (int i = 0; i < 3; ++i)
        b.barRow(*phases[i], left, 142 + 13 * i, phaseBars[i], phaseLabels[i], PanelText::zeroCurrent, 6300);
    b.group(PanelText::groupNegativeCurrent, {left, 185, 209, 26});
    b.barRow(QString(), left, 197, negativeCurrentBar, negativeCurrent, PanelText::zeroCurrent, 2000);
    b.group(PanelText::groupZeroCurrent, {left, 213, 209, 26});
    b.barRow(QString(), left, 225, zeroCurrentBar, zeroCurrent, PanelText::zeroCurrent, 50);

    b.group(PanelText::groupAverageCurrent, {left, 241, 209, 60});
    const int averages[] = {averageCurrent1, averageCurrent2, averageCurrent3};
    const int largest[] = {largestAverage1, largestAverage2, largestAverage3};
    for (int i = 0; i < 3; ++i) {
        // The tops are 253, 264 and 275, so the last 10-unit row ends at 285, just above the
        // averaging time at 287.
        const int top = 253 + 11 * i;
        b.caption(*phases[i], {left + 5, top, 28, 10});
        b.value(averages[i], PanelText::zeroCurrent, {left + 34, top, 60, 10});
        b.value(largest[i], PanelText::zeroCurrent, {left + 140, top, 60, 10});
    }
    b.caption(PanelText::captionAveragingTime, {left + 5, 287, 40, 10});
    b.value(averagingTime, PanelText::zeroSeconds, {left + 46, 287, 60, 10});

    b.group(QString(), {left, 303, 209, 36});
    b.caption(PanelText::captionStartCurrent, {left + 5, 311, 120, 10});
    b.value(startCurrent, PanelText::zeroCurrent, {left + 140, 311, 60, 10});
    b.caption(PanelText::captionOverloadCurrent, {left + 5, 324, 120, 10});
    b.value(overloadCurrent, PanelText::zeroCurrent, {left + 140, 324, 60, 10});
}

// The middle column repeats the left one's inner widths from x = 238, so barRow puts bars and
// labels at the same offsets in both.
void buildVoltages(Builder& b) {
    b.group(PanelText::groupVoltage, {233, 120, 219, 222});
    constexpr int left = 238;
    b.group(PanelText::groupPhaseVoltages, {left, 130, 209, 53});
    const QString* phases[] = {&PanelText::captionPhase1, &PanelText::captionPhase2, &PanelText::captionPhase3};
    const int phaseBars[] = {phaseVoltageBar1, phaseVoltageBar2, phaseVoltageBar3};
    const int phaseLabels[] = {phaseVoltage1, phaseVoltage2, phaseVoltage3};
    for (int i = 0; i < 3; ++i)
        b.barRow(*phases[i], left, 142 + 13 * i, phaseBars[i], phaseLabels[i], PanelText::zeroVoltage, 350, 220);
    b.group(PanelText::groupLineVoltages, {left, 185, 209, 53});
    const QString* lines[] = {&PanelText::captionLineAB, &PanelText::captionLineBC, &PanelText::captionLineCA};
    const int lineBars[] = {lineVoltageBar1, lineVoltageBar2, lineVoltageBar3};
    const int lineLabels[] = {lineVoltage1, lineVoltage2, lineVoltage3};
    // These bars set both marks, 380 and 100 on a scale of 500. The phase bars above pass just the
    // upper one, 220 of 350, and leave the lower at its default of 0.
    for (int i = 0; i < 3; ++i)
        b.barRow(*lines[i], left, 197 + 13 * i, lineBars[i], lineLabels[i], PanelText::zeroVoltage, 500, 380, 100);
    b.group(PanelText::groupNegativeVoltage, {left, 240, 209, 26});
    b.barRow(QString(), left, 252, negativeVoltageBar, negativeVoltage, PanelText::zeroVoltage, 300);

    b.group(QString(), {left, 268, 209, 71});
    // The two-line caption runs from 276 to 296, so its value, 10 units high, starts 5 lower at
    // 281 to share the same middle.
    b.caption(PanelText::captionPositiveVoltage, {left + 5, 276, 145, 20}, true);
    b.value(positiveVoltage, PanelText::zeroVoltage, {left + 150, 281, 54, 10});
    b.caption(PanelText::captionZeroVoltage, {left + 5, 308, 145, 20}, true);
    b.value(zeroVoltage, PanelText::zeroVoltage, {left + 150, 313, 54, 10});
}

void buildTimes(Builder& b) {
    b.group(PanelText::groupTime, {456, 120, 219, 126});
    constexpr int left = 461;
    b.group(PanelText::groupAutoRecloseTime, {left, 130, 209, 27});
    // The opening scale is the presenter's own constant, so the two cannot drift apart;
    // MainWindowView::setBarRange can change it afterwards.
    b.bar(autoRecloseBar, {left + 5, 142, 140, 11}, MeasurePresenter::kAutoRecloseResetScale);
    b.value(autoRecloseTime, PanelText::sensorOff, {left + 148, 142, 57, 11}, kBarLabelPoints);
    b.caption(PanelText::captionStartTime, {left + 5, 165, 135, 10});
    b.value(startTime, PanelText::initialStartTime, {left + 148, 165, 57, 10});
    b.caption(PanelText::captionTimeToOverloadTrip, {left + 5, 182, 135, 20}, true);
    b.value(timeToOverloadTrip, PanelText::noValue, {left + 148, 187, 57, 10});
    b.caption(PanelText::captionOverloadWait, {left + 5, 208, 135, 20}, true);
    b.value(overloadWaitTime, PanelText::noValue, {left + 148, 213, 57, 10});
}

void buildPowers(Builder& b) {
    b.group(PanelText::groupPower, {456, 255, 219, 59});
    const int selectors[] = {powerSelector1, powerSelector2, powerSelector3};
    const int labels[] = {power1, power2, power3};
    QStringList items;
    // The three selectors get the same list. MainWindowView::setPower hands the chosen index to
    // PowerSelection::text, so the order of these items has a meaning there and must not be
    // changed on its own.
    for (const QString& item : PanelText::powerItems)
        items << item;
    for (int i = 0; i < 3; ++i) {
        // The rows start at 265, 280 and 295. The 11-unit label lies one unit lower than its
        // 13-unit selector, so their middles agree.
        const int top = 265 + 15 * i;
        auto* combo = b.place(numbered(new QComboBox, selectors[i]), {462, top, 140, 13});
        combo->addItems(items);
        // Qt shows at most 10 rows of an opened list by default and scrolls the rest; this makes
        // the limit kItemCount.
        combo->setMaxVisibleItems(PowerSelection::kItemCount);
        b.value(labels[i], PanelText::zeroPower, {606, top + 1, 63, 11});
    }
}

void buildMore(Builder& b) {
    b.group(PanelText::groupMore, {456, 323, 219, 77});
    const struct {
        const QString& caption;
        int id;
        const QString& initial;
    } rows[] = {{PanelText::captionTemperature1, temperature1, PanelText::initialTemperature},
                {PanelText::captionTemperature2, temperature2, PanelText::initialTemperature},
                {PanelText::captionMainsFrequency, mainsFrequency, PanelText::zeroFrequency},
                {PanelText::captionInsulation, insulation, PanelText::zeroInsulation}};
    int top = 335;
    for (const auto& row : rows) {
        b.caption(row.caption, {462, top, 130, 10});
        b.value(row.id, row.initial, {606, top, 63, 10});
        // The tops run 335, 350, 365 and 380. A fifth row would reach from 395 to 405, past the
        // group's end at 400.
        top += 15;
    }
}

void buildLink(Builder& b) {
    b.group(PanelText::groupLink, {11, 347, 441, 53});
    b.caption(PanelText::captionActivity, {17, 369, 50, 10});
    // The opening picture is number 138, the one activityPicture in MainWindowView.cpp gives for a
    // disconnected link; keep the two equal.
    b.picture(activity, kDisconnectedActivity, {68, 358});
    b.caption(PanelText::captionState, {100, 360, 46, 10});
    b.value(connectionState, PanelText::stateDisconnected, {147, 360, 60, 10});
    b.caption(PanelText::captionLineSpeed, {100, 378, 46, 10});
    b.value(lineSpeed, PanelText::initialLineSpeed, {147, 378, 60, 10});
    b.caption(PanelText::captionConnectionTime, {212, 360, 82, 10});
    b.value(connectionTime, PanelText::initialConnectionTime, {294, 360, 54, 10});
    // Disabled to go with the disconnected opening state, until MainWindowView::setEnabled turns
    // it on.
    b.button(deviceRestart, PanelText::buttonDeviceRestart, {212, 376, 135, 15})->setEnabled(false);
    b.caption(PanelText::captionDeviceAddress, {354, 360, 48, 10});
    auto* address = b.place(numbered(new QLineEdit, deviceAddress), {403, 358, 42, 13});
    address->setAlignment(Qt::AlignCenter);
    // The field owns the validator. An empty field is merely incomplete to a QIntValidator, not
    // refused, so whoever reads the address can still meet an empty text.
    address->setValidator(new QIntValidator(0, 999999, address));
}

void buildBottomRow(Builder& b) {
    b.picture(clockIcon, kClock, {11, 410});
    // The name is qualified because a plain clock would be ambiguous with the C library's clock()
    // function.
    b.value(MainWindowControl::clock, PanelText::initialClock, {29, 412, 112, 13});
    const struct {
        int id;
        const QString& text;
        int width;
    } buttons[] = {{MainWindowControl::connectButton, PanelText::connectButton, 70},
                   {database, PanelText::buttonDatabase, 66},
                   {MainWindowControl::settings, PanelText::buttonSettings, 60},
                   {deviceParameters, PanelText::buttonDeviceParameters, 70},
                   {journal, PanelText::journalTitle, 84},
                   {about, PanelText::buttonAbout, 70},
                   {MainWindowControl::exitButton, PanelText::buttonExit, 60}};
    // The row is aligned to the right edge at 675. The widths add up to 480 and seven gaps to 21,
    // so the loop brings left down to 174.
    int left = 675;
    for (const auto& button : buttons)
        left -= button.width + 3;
    // Seven buttons have six gaps between them, so one gap is given back and the row starts at
    // 177. The last button then starts at 615 and, 60 wide, ends exactly at 675.
    left += 3;
    for (const auto& button : buttons) {
        b.button(button.id, button.text, {left, 409, button.width, 19});
        left += button.width + 3;
    }
}

} // namespace

void build(QWidget* content) {
    content->setFixedSize(DialogUnits::toPixels(kDesignedUnits));
    // The dialog font the units are measured in: 8 points.
    QFont dialogFont = content->font();
    // Children inherit this font from the content widget, so the captions are drawn at the size
    // their places are measured for.
    dialogFont.setPointSize(kDialogFontPoints);
    content->setFont(dialogFont);
    Builder b(content);
    buildRelayState(b);
    buildAlarmState(b);
    buildHeating(b);
    buildCurrents(b);
    buildVoltages(b);
    buildTimes(b);
    buildPowers(b);
    buildMore(b);
    buildLink(b);
    buildBottomRow(b);
    WheelGuard::install(*content); // on a small screen the wheel scrolls the window, not a power selector
}

} // namespace MainWindowLayout
