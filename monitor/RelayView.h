#pragma once
// The view a relay's poll cycle writes into when no window shows it: the monitor keeps only the alarm list,
// as the changes of this cycle and the alarms listed with the value each showed. Lamps, bars and labels have
// no reader here.

#include "RelaySnapshot.h"
#include "live/IPanelView.h"

#include <vector>

class RelayView : public IPanelView {
public:
    // The alarms that changed since the last call, oldest first.
    std::vector<AlarmChange> takeChanges() { return std::exchange(changes_, {}); }
    // Each listed alarm's value text and the time it was listed.
    const std::array<QString, RelaySnapshot::kAlarmCount>& values() const { return values_; }
    const std::array<QDateTime, RelaySnapshot::kAlarmCount>& since() const { return since_; }

    // Empties the list without telling of each alarm (the reset of a lost link).
    void reset();

    void insertAlarmRow(const AlarmRow& row) override;
    void deleteAlarmRows(const QString& number) override;
    void deleteAllAlarmRows() override;

    void setText(int, const QString&) override {}
    void setBarPos(int, int) override {}
    void setBarRange(int, int) override {}
    void setBarMarks(int, int, int) override {}
    void setLamp(int, bool) override {}
    void setSpeed(MotorSpeed) override {}
    void setHeating(std::uint32_t) override {}
    void setHeatingScroll(bool) override {}
    void setPower(const MeasureDecoding::Power&) override {}
    void setActivity(LinkActivity) override {}
    void setTitle(const QString&) override {}
    void setShown(int, bool) override {}
    void setEnabled(int, bool) override {}
    void setWindowEnabled(bool) override {}
    void closeWindow() override {}

private:
    std::vector<AlarmChange> changes_;
    std::array<QString, RelaySnapshot::kAlarmCount> values_{};
    std::array<QDateTime, RelaySnapshot::kAlarmCount> since_{};
    std::uint32_t listed_ = 0;

    void cleared(int index);
};
