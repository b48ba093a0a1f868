/*
 * Turns raw poll values into what the main window displays, driven by one table that gives each
 * element its label, text format and optional bar. A live value enters through show, which looks
 * up its row, writes the formatted label and moves the bar by the raw number. resetDisplay walks
 * the same table with the zero texts, then clears the controls that lie outside it. Nothing is
 * stored between calls: all output goes to the IPanelView passed in.
 */
#include "session/MeasurePresenter.h"

#include "session/MainWindowControls.h"
#include "resources/PanelStrings.h"
#include "archive/RelayTimers.h"

#include <array>

namespace MeasurePresenter {

namespace {

using namespace MainWindowControl;

// A new format needs a case in both text and zeroText; without one, each falls through to an empty
// string and the label goes blank.
enum class Format { Current, Voltage, Seconds, Frequency, Insulation, AutoReclose, OverloadTrip, OverloadWait };

struct Shown {
    int label;
    Format format;
    int bar; // 0: none
};

// Elements 0 to 27 of the poll record; label 0 means the element has no control.
constexpr std::array<Shown, 28> kElements{{
    {phaseCurrent1, Format::Current, phaseCurrentBar1},
    {phaseCurrent2, Format::Current, phaseCurrentBar2},
    {phaseCurrent3, Format::Current, phaseCurrentBar3},
    {zeroCurrent, Format::Current, zeroCurrentBar},
    {averageCurrent1, Format::Current, 0},
    {averageCurrent2, Format::Current, 0},
    {averageCurrent3, Format::Current, 0},
    {largestAverage1, Format::Current, 0},
    {largestAverage2, Format::Current, 0},
    {largestAverage3, Format::Current, 0},
    {startCurrent, Format::Current, 0},
    {overloadCurrent, Format::Current, 0},
    {startTime, Format::Seconds, 0},
    {negativeCurrent, Format::Current, negativeCurrentBar},
    {phaseVoltage1, Format::Voltage, phaseVoltageBar1},
    {phaseVoltage2, Format::Voltage, phaseVoltageBar2},
    {phaseVoltage3, Format::Voltage, phaseVoltageBar3},
    {lineVoltage1, Format::Voltage, lineVoltageBar1},
    {lineVoltage2, Format::Voltage, lineVoltageBar2},
    {lineVoltage3, Format::Voltage, lineVoltageBar3},
    {positiveVoltage, Format::Voltage, 0},
    {negativeVoltage, Format::Voltage, negativeVoltageBar},
    {zeroVoltage, Format::Voltage, 0},
    {mainsFrequency, Format::Frequency, 0},
    {timeToOverloadTrip, Format::OverloadTrip, 0},
    {autoRecloseTime, Format::AutoReclose, autoRecloseBar},
    {overloadWaitTime, Format::OverloadWait, 0},
    {insulation, Format::Insulation, 0},
}};

// For values sent in tenths: 123 becomes 12.3. The format must hold exactly one floating-point
// conversion, since asprintf cannot check its argument against it.
QString tenths(const QString& format, std::int32_t value) {
    return QString::asprintf(format.toUtf8().constData(), static_cast<double>(static_cast<float>(value) / 10.0f));
}

// The element number is needed beside the value because RelayTimers decides per timer which value
// means that none is running.
QString secondsOrNone(int element, std::int32_t value) {
    return RelayTimers::isNone(element, value) ? PanelText::noValue
                                                : PanelText::format(PanelText::secondsFormat, value);
}

QString text(Format format, std::int32_t value) {
    switch (format) {
    case Format::Current:
        return tenths(PanelText::currentFormat, value);
    case Format::Voltage:
        return PanelText::format(PanelText::voltageFormat, value);
    case Format::Seconds:
        return PanelText::format(PanelText::secondsFormat, value);
    case Format::Frequency:
        return tenths(PanelText::frequencyFormat, value);
    case Format::Insulation:
        return tenths(PanelText::insulationFormat, value);
    case Format::AutoReclose:
        return secondsOrNone(RelayTimers::kAutoReclose, value);
    case Format::OverloadTrip:
        return secondsOrNone(RelayTimers::kOverloadTrip, value);
    case Format::OverloadWait:
        return secondsOrNone(RelayTimers::kOverloadWait, value);
    }
    return {};
}

// Not the same as text(format, 0): after a reset the auto-reclose label reads as off and the two
// overload timers show the no-value text, not zero seconds.
QString zeroText(Format format) {
    switch (format) {
    case Format::Current:
        return PanelText::zeroCurrent;
    case Format::Voltage:
        return PanelText::zeroVoltage;
    case Format::Seconds:
        return PanelText::zeroSeconds;
    case Format::Frequency:
        return PanelText::zeroFrequency;
    case Format::Insulation:
        return PanelText::zeroInsulation;
    case Format::AutoReclose:
        return PanelText::sensorOff;
    case Format::OverloadTrip:
    case Format::OverloadWait:
        return PanelText::noValue;
    }
    return {};
}

// Bar ranges use the raw units of the poll record, so 6300 on a current bar stands for 630.0 on
// its label. Bars not named here keep the range they had.
void resetScales(IPanelView& view) {
    for (int bar : {phaseCurrentBar1, phaseCurrentBar2, phaseCurrentBar3}) {
        view.setBarRange(bar, kPhaseCurrentResetScale);
        view.setBarMarks(bar, 0, 0);
    }
    view.setBarRange(negativeCurrentBar, kPhaseCurrentResetScale);
    for (int bar : {lineVoltageBar1, lineVoltageBar2, lineVoltageBar3})
        view.setBarMarks(bar, kLineVoltageResetUpper, kLineVoltageResetLower);
    view.setBarRange(autoRecloseBar, kAutoRecloseResetScale);
}

} // namespace

void show(IPanelView& view, int element, std::int32_t value) {
    // The signed check for negatives comes first, and the size is cast to int so that the
    // comparison stays signed. Elements from 28 up are ignored here, so a caller may pass any
    // index.
    if (element < 0 || element >= static_cast<int>(kElements.size()))
        return;
    const Shown& shown = kElements[element];
    view.setText(shown.label, text(shown.format, value));
    if (shown.bar == 0)
        return;
    // A value meaning "none" is no position, so the bar drops to 0 while the label gets the
    // no-value text. This agrees with the label only while RelayTimers::kAutoReclose equals the
    // index of the auto-reclose row, 25.
    const bool autoRecloseOff = shown.format == Format::AutoReclose && RelayTimers::isNone(element, value);
    // The bar takes the undivided number: a current of 123 reads 12.3 on the label but stands at
    // 123 on the bar.
    view.setBarPos(shown.bar, autoRecloseOff ? 0 : value);
}

// The degrees count only for Reading; in the other three states they are ignored and the state's
// text is returned. They are whole degrees, not tenths.
QString temperatureText(MeasureDecoding::Sensor sensor, std::int32_t degrees) {
    switch (sensor) {
    case MeasureDecoding::Sensor::Shorted:
        return PanelText::sensorShorted;
    case MeasureDecoding::Sensor::Open:
        return PanelText::sensorBroken;
    case MeasureDecoding::Sensor::Off:
        return PanelText::sensorOff;
    case MeasureDecoding::Sensor::Reading:
        break;
    }
    return PanelText::format(PanelText::temperatureFormat, degrees);
}

// Touches the view alone: the caller clears its own state, as PanelSession::showDisconnected does
// with alarmMask. That caller first ends the poller, so that no late reading can overwrite the
// zero texts.
void resetDisplay(IPanelView& view) {
    for (const Shown& shown : kElements) {
        view.setText(shown.label, zeroText(shown.format));
        if (shown.bar != 0)
            view.setBarPos(shown.bar, 0);
    }
    // From here on come the controls that have no row in kElements and that the loop above
    // therefore misses.
    view.setText(averagingTime, PanelText::zeroSeconds);
    view.setText(temperature1, PanelText::zeroTemperature);
    view.setText(temperature2, PanelText::zeroTemperature);
    view.setText(heating, PanelText::zeroHeating);
    for (int label : {power1, power2, power3})
        view.setText(label, PanelText::zeroPower);
    resetScales(view);
    view.setHeating(0);
    for (int lamp : {startCommandLamp, motorRelayLamp, functionalRelayLamp, alarmLamp, autoRecloseLamp})
        view.setLamp(lamp, false);
    view.setSpeed(MotorSpeed::None);
    view.deleteAllAlarmRows();
}

} // namespace MeasurePresenter
