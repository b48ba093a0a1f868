#pragma once
// The main window as a worker thread sees it: every update is kept until the GUI thread applies it to
// the real view. Only the latest value per control and operation is kept (alarm rows keep their order),
// and at most one flush waits in the GUI thread's queue, so a fast relay never makes the window fall
// behind. Create it on the GUI thread; it must outlive the worker that writes into it. The flush goes to the
// GUI thread through a GuiTaskQueue.

#include "GuiTaskQueue.h"
#include "live/IPanelView.h"

#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

class QueuedPanelView : public IPanelView {
public:
    explicit QueuedPanelView(IPanelView& target) : target_(target) {}

    void setText(int control, const QString& text) override;
    void setBarPos(int control, int position) override;
    void setBarRange(int control, int fullScale) override;
    void setBarMarks(int control, int upper, int lower) override;
    void setLamp(int control, bool on) override;
    void setSpeed(MotorSpeed speed) override;
    void setHeating(std::uint32_t value) override;
    void setHeatingScroll(bool on) override;
    void setPower(const MeasureDecoding::Power& power) override;
    void insertAlarmRow(const AlarmRow& row) override;
    void deleteAlarmRows(const QString& number) override;
    void deleteAllAlarmRows() override;
    void setActivity(LinkActivity activity) override;
    void setTitle(const QString& title) override;
    void setShown(int control, bool shown) override;
    void setEnabled(int control, bool enabled) override;
    void setWindowEnabled(bool enabled) override;
    void closeWindow() override;

    // GUI thread: applies what is waiting now; drops what is waiting (after the worker has ended).
    void flush();
    void discard();
    // Updates waiting, for tests and the benchmark.
    std::size_t waiting() const;

private:
    using Update = std::function<void(IPanelView&)>;
    enum class Kind { Text, BarPos, BarRange, BarMarks, Lamp, Speed, Heating, HeatingScroll, Power, Activity, Title, Shown,
                      Enabled, Window };

    void latest(Kind kind, int control, Update update);
    void inOrder(Update update, bool dropsEarlierRows = false);
    void postFlushLocked();

    IPanelView& target_;
    GuiTaskQueue flushes_; // a flush still waiting dies with the view
    mutable std::mutex mutex_; // guards updates_, slots_, rowUpdates_ and flushPosted_
    std::vector<Update> updates_;
    std::map<std::pair<Kind, int>, std::size_t> slots_; // latest-value updates: their place in updates_
    std::vector<std::size_t> rowUpdates_;               // alarm-row updates: their places in updates_
    bool flushPosted_ = false;
};
