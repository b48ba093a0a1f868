/*
 * Turns each new reading into view calls for what differs from the reading shown before. present()
 * chooses the reading to compare with, resets the window when there is none or the epoch changed,
 * and then runs one step per group of controls. The steps receive the earlier reading as `before`,
 * except showPause(), which reads last_ itself, so last_ is replaced only after all of them have
 * run. A null `before` makes every known item count as new.
 */
#include "session/ReadingPresenter.h"

#include "session/MainWindowControls.h"
#include "session/MeasurePresenter.h"
#include "resources/PanelStrings.h"
#include "VKP417DLL.h"

#include <array>
#include <utility>

namespace {

using namespace MainWindowControl;
namespace Bit = MeasureDecoding::StateBit;

constexpr int kHeatingElement = 30;

// The bars count tenths of an ampere of the rated current in whole amperes: full scale at one and a half
// times rated, the mark at rated.
constexpr int kCurrentBarFullScale = 15;
constexpr int kCurrentBarMark = 10;

// State-word bits shown by a lamp of their own.
constexpr std::array<std::pair<int, int>, 4> kStateLamps{{
    {Bit::motorRelay, motorRelayLamp},
    {Bit::functionalRelay, functionalRelayLamp},
    {Bit::autoReclose, autoRecloseLamp},
    {Bit::startCommand, startCommandLamp},
}};

// No length is passed, so the text is read up to its terminating zero; every table text given here
// must have one.
QString fromTable(const char16_t* text) { return QString::fromUtf16(text); }

// Whether `now` has the element and `before` did not show it as it is now.
bool valueChanged(const RelayReading& now, const RelayReading* before, int element) {
    const auto i = static_cast<std::size_t>(element);
    if (!now.delivered.test(i))
        return false;
    // An element that `before` did not deliver counts as changed whatever number is stored there,
    // so a first delivered 0 is still drawn.
    return before == nullptr || !before->delivered.test(i) || before->values[i] != now.values[i];
}

// Whether `now` knows the item and `before` did not show it as it is now.
template <typename Item> bool changed(const std::optional<Item>& now, const std::optional<Item>* before) {
    // An empty `*before` differs from a filled `now`, so a first value passes. An item that `now`
    // lacks gives false, which is why callers may dereference `now` after a true result.
    return now && (before == nullptr || *before != now);
}

} // namespace

// The reading is dereferenced at once, so it must not be null.
void ReadingPresenter::present(const RelayReadingPtr& reading) {
    const RelayReading& now = *reading;
    const RelayReading* before = last_.get();
    if (before == nullptr || before->epoch != now.epoch) {
        // The reset has to come before the steps, or it would wipe what they draw.
        MeasurePresenter::resetDisplay(view_);
        before = nullptr;
    }
    showValues(now, before);
    showTemperaturesAndHeating(now, before);
    showPower(now, before);
    showStateWord(now, before);
    showAlarms(now, before);
    showScales(now, before);
    showPause(now);
    // Until this assignment last_ keeps the earlier reading alive, and the raw pointer `before`
    // depends on that.
    last_ = reading;
}

void ReadingPresenter::showValues(const RelayReading& now, const RelayReading* before) {
    // The elements before the temperatures have a label (and a bar) of their own.
    for (int element = 0; element < RelayReading::kFirstTemperature; ++element)
        if (valueChanged(now, before, element))
            MeasurePresenter::show(view_, element, now.values[static_cast<std::size_t>(element)]);
}

void ReadingPresenter::showTemperaturesAndHeating(const RelayReading& now, const RelayReading* before) {
    const std::array<int, 2> labels{temperature1, temperature2};
    for (std::size_t sensor = 0; sensor < labels.size(); ++sensor) {
        const int element = RelayReading::kFirstTemperature + static_cast<int>(sensor);
        // The text is built from both the sensor state and the value, so a change in either
        // redraws it.
        if (valueChanged(now, before, element) || (before && now.sensors[sensor] != before->sensors[sensor]))
            view_.setText(labels[sensor],
                          MeasurePresenter::temperatureText(now.sensors[sensor], now.values[std::size_t(element)]));
    }
    // The optional `heating` decides for both calls below; a change in the element behind the text
    // does not redraw it by itself.
    if (!changed(now.heating, before ? &before->heating : nullptr))
        return;
    view_.setText(heating, PanelText::format(PanelText::heatingFormat, now.values[kHeatingElement]));
    view_.setHeating(*now.heating);
}

// Every computation reaches the power selectors, a new choice shows with the next one.
void ReadingPresenter::showPower(const RelayReading& now, const RelayReading* before) {
    // The counter is compared, not the result: a computation with an equal result still reaches
    // the view, while several between two readings make one call.
    if (now.power && (before == nullptr || before->powerComputations != now.powerComputations))
        view_.setPower(*now.power);
}

void ReadingPresenter::showStateWord(const RelayReading& now, const RelayReading* before) {
    if (!changed(now.stateWord, before ? &before->stateWord : nullptr))
        return;
    const std::uint32_t word = *now.stateWord;
    // Without an earlier word this stays empty, and bitChanged() is then true for every bit, so
    // all lamps and the speed are set.
    const std::optional<std::uint32_t> shown = before ? before->stateWord : std::nullopt;
    const auto bitChanged = [&](int bit) {
        // Going from word 2 to word 18 changes bit 4 alone, so no lamp is touched and only the
        // speed is set.
        return !shown || MeasureDecoding::bit(*shown, bit) != MeasureDecoding::bit(word, bit);
    };
    for (const auto& [bit, lamp] : kStateLamps)
        if (bitChanged(bit))
            view_.setLamp(lamp, MeasureDecoding::bit(word, bit));
    if (bitChanged(Bit::highSpeed))
        view_.setSpeed(MeasureDecoding::bit(word, Bit::highSpeed) ? MotorSpeed::High : MotorSpeed::Low);
}

void ReadingPresenter::showAlarms(const RelayReading& now, const RelayReading* before) {
    if (changed(now.alarmLamp, before ? &before->alarmLamp : nullptr))
        view_.setLamp(alarmLamp, *now.alarmLamp);
    // A list that became empty is cleared with one call instead of one deletion per alarm; if it
    // was empty before, nothing is called.
    if (before && now.alarms.empty()) {
        if (!before->alarms.empty())
            view_.deleteAllAlarmRows();
        return;
    }
    // The order of the changes matters, since a row inserted later stands above the earlier ones.
    for (const RelayReading::AlarmChange& change : now.alarmChangesSince(before)) {
        if (change.raised)
            view_.insertAlarmRow(row(change));
        else
            view_.deleteAlarmRows(fromTable(dll_nErrInfo[change.index].wNumber));
    }
}

void ReadingPresenter::showScales(const RelayReading& now, const RelayReading* before) {
    const RelayReading::Scales* shown = before ? &before->scales : nullptr;
    const RelayReading::Scales& scales = now.scales;
    if (changed(scales.currentScale, shown ? &shown->currentScale : nullptr)) {
        const std::int32_t rated = *scales.currentScale;
        for (int bar : {phaseCurrentBar1, phaseCurrentBar2, phaseCurrentBar3}) {
            // With a rated current of 10 A the range becomes 150 and the mark 100, which the bar
            // reads as 15.0 A and 10.0 A.
            view_.setBarRange(bar, kCurrentBarFullScale * rated);
            view_.setBarMarks(bar, kCurrentBarMark * rated, 0);
        }
        view_.setBarRange(negativeCurrentBar, kCurrentBarFullScale * rated);
    }
    if (changed(scales.averagingTime, shown ? &shown->averagingTime : nullptr))
        view_.setText(averagingTime, PanelText::format(PanelText::secondsFormat, *scales.averagingTime));
    // The pair holds the upper mark first and the lower one second, in the order setBarMarks()
    // takes them.
    if (changed(scales.lineVoltageMarks, shown ? &shown->lineVoltageMarks : nullptr))
        for (int bar : {lineVoltageBar1, lineVoltageBar2, lineVoltageBar3})
            view_.setBarMarks(bar, scales.lineVoltageMarks->first, scales.lineVoltageMarks->second);
    if (changed(scales.autoRecloseDelay, shown ? &shown->autoRecloseDelay : nullptr))
        view_.setBarRange(autoRecloseBar, *scales.autoRecloseDelay);
}

// "Ожидание" while a journal read-out holds the line, "Подключен" once it gives it back.
void ReadingPresenter::showPause(const RelayReading& now) {
    // With no earlier reading the link counts as not paused, so a first reading without a pause
    // leaves the connection text alone.
    const bool shownPaused = last_ && last_->paused;
    if (now.paused != shownPaused)
        view_.setText(connectionState, now.paused ? PanelText::stateWaiting : PanelText::stateConnected);
}

// The index must lie within dll_nErrInfo. Number, name and code come from that table, the value
// text and time from the change itself.
AlarmRow ReadingPresenter::row(const RelayReading::AlarmChange& raised) {
    const _tagSTRUCT_ERR_INFO& info = dll_nErrInfo[raised.index];
    return {fromTable(info.wNumber), fromTable(info.wName), fromTable(info.wCode), raised.valueText,
            raised.time.time().toString(PanelText::alarmTimeFormat)};
}
