/*
 * Turns successive alarm words into a list of rows by comparing each word with the mask of rows
 * already listed. A newly set bit reads the alarm's register, formats the value and puts a row on
 * top; a cleared bit removes its row. The mask and the list must change together, or a row would
 * be added twice or never removed.
 */
#include "live/AlarmTracker.h"

#include "live/MeasureDecoding.h"
#include "resources/PanelStrings.h"
#include "VKP417DLL.h"

#include <algorithm>

namespace {

QString fromTable(const char16_t* text) { return QString::fromUtf16(text); }

} // namespace

void AlarmTracker::update(std::uint32_t stateWord, std::uint32_t alarmWord, bool noStart) {
    const bool relayAlarm = MeasureDecoding::bit(stateWord, MeasureDecoding::StateBit::alarm);
    // The lamp follows the relay's own alarm bit, so a no-start row alone leaves it off.
    lamp_ = relayAlarm;
    if (!relayAlarm && !noStart) {
        mask_ = 0;
        alarms_.clear();
        return;
    }
    if (noStart)
        alarmWord |= 1u << kNoStartRow;
    // Only differing bits are handled: mask 0101 and word 0110 give 0011, so row 0 ends, row 1 is
    // added, and row 2 keeps its value and time.
    const std::uint32_t changed = alarmWord ^ mask_;
    for (int i = 0; i < RelayReading::kAlarmCount; ++i) {
        if (!MeasureDecoding::bit(changed, i))
            continue;
        if (MeasureDecoding::bit(alarmWord, i))
            added(i);
        else
            ended(i);
    }
}

void AlarmTracker::cleared() {
    mask_ = 0;
    alarms_.clear();
    lamp_.reset();
}

void AlarmTracker::reportLostLink() {
    // Assigned, not or-ed: this matches the list only if it was emptied before.
    mask_ = 1u << kLostLinkRow;
    lamp_ = true;
    list(kLostLinkRow, QString());
}

void AlarmTracker::added(int index) {
    const _tagSTRUCT_ERR_INFO& info = dll_nErrInfo[index];
    std::optional<std::int32_t> value;
    if (info.nRegister != 0)
        value = readValue_(static_cast<std::uint32_t>(info.nRegister));
    list(index, valueText(info, value));
    mask_ |= 1u << index;
}

void AlarmTracker::list(int index, const QString& valueText) {
    alarms_.insert(alarms_.begin(),
                   {index, valueText, valueNumber(valueText), QDateTime::currentDateTime(), ++serial_});
}

void AlarmTracker::ended(int index) {
    std::erase_if(alarms_, [index](const RelayReading::Alarm& alarm) { return alarm.index == index; });
    mask_ &= ~(1u << index);
}

QString AlarmTracker::valueText(const _tagSTRUCT_ERR_INFO& info, std::optional<std::int32_t> value) {
    if (info.nRegister == 0)
        return PanelText::noValue;
    if (!value)
        return PanelText::alarmValueFailed;
    const QByteArray unit = fromTable(info.wUnit).toUtf8();
    // A reading of 125 with divisor 10 is shown as 12.5; a divisor of zero or less selects the
    // whole-number format, which also avoids dividing by zero.
    if (info.nDivisor > 0)
        return QString::asprintf(PanelText::alarmValueScaledFormat.toUtf8().constData(),
                                 static_cast<double>(static_cast<float>(*value) / static_cast<float>(info.nDivisor)),
                                 unit.constData());
    return QString::asprintf(PanelText::alarmValueWholeFormat.toUtf8().constData(), *value, unit.constData());
}

std::optional<double> AlarmTracker::valueNumber(const QString& text) {
    bool ok = false;
    // Only the part before the first space is converted: "12.5 A" gives 12.5.
    const double value = text.section(' ', 0, 0).toDouble(&ok); // the list writes a decimal point
    return ok ? std::optional(value) : std::nullopt;
}
