#include "live/AlarmTracker.h"

#include "live/MainWindowControls.h"
#include "live/MeasureDecoding.h"
#include "PanelStrings.h"
#include "VKP417DLL.h"

#include <QTime>

namespace {

QString fromTable(const char16_t* text) { return QString::fromUtf16(text); }

} // namespace

void AlarmTracker::update(std::uint32_t stateWord, std::uint32_t alarmWord, bool noStart) {
    const bool relayAlarm = MeasureDecoding::bit(stateWord, MeasureDecoding::StateBit::alarm);
    view_.setLamp(MainWindowControl::alarmLamp, relayAlarm);
    if (!relayAlarm && !noStart) {
        if (alarmMask_.exchange(0) != 0)
            view_.deleteAllAlarmRows();
        return;
    }
    if (noStart)
        alarmWord |= 1u << kNoStartRow;
    const std::uint32_t changed = alarmWord ^ alarmMask_.load();
    for (int i = 0; i < 32; ++i) {
        if (!MeasureDecoding::bit(changed, i))
            continue;
        if (MeasureDecoding::bit(alarmWord, i))
            added(i);
        else
            ended(i);
    }
}

void AlarmTracker::reportLostLink() {
    alarmMask_ = 1u << kLostLinkRow;
    view_.setLamp(MainWindowControl::alarmLamp, true);
    view_.insertAlarmRow(row(kLostLinkRow, QString()));
}

void AlarmTracker::added(int index) {
    const _tagSTRUCT_ERR_INFO& info = dll_nErrInfo[index];
    std::optional<std::int32_t> value;
    if (info.nRegister != 0)
        value = readValue_(static_cast<std::uint32_t>(info.nRegister));
    view_.insertAlarmRow(row(index, valueText(info, value)));
    alarmMask_.fetch_or(1u << index);
}

void AlarmTracker::ended(int index) {
    view_.deleteAlarmRows(fromTable(dll_nErrInfo[index].wNumber));
    alarmMask_.fetch_and(~(1u << index));
}

AlarmRow AlarmTracker::row(int index, const QString& value) {
    const _tagSTRUCT_ERR_INFO& info = dll_nErrInfo[index];
    return {fromTable(info.wNumber), fromTable(info.wName), fromTable(info.wCode), value,
            QTime::currentTime().toString(PanelText::alarmTimeFormat)};
}

QString AlarmTracker::valueText(const _tagSTRUCT_ERR_INFO& info, std::optional<std::int32_t> value) {
    if (info.nRegister == 0)
        return PanelText::noValue;
    if (!value)
        return PanelText::alarmValueFailed;
    const QByteArray unit = fromTable(info.wUnit).toUtf8();
    if (info.nDivisor > 0)
        return QString::asprintf(PanelText::alarmValueScaledFormat.toUtf8().constData(),
                                 static_cast<double>(static_cast<float>(*value) / static_cast<float>(info.nDivisor)),
                                 unit.constData());
    return QString::asprintf(PanelText::alarmValueWholeFormat.toUtf8().constData(), *value, unit.constData());
}
