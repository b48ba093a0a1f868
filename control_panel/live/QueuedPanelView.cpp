/*
 * Collects window updates as closures and replays them on the real view in flush(). Updates go
 * through latest(), which overwrites a waiting one of the same kind and control, or through
 * inOrder(), which appends alarm-row changes. Both store into the one list updates_ and make sure
 * a flush is posted. slots_ and rowUpdates_ hold indexes into that list, so the three are changed
 * together under mutex_.
 */
#include "live/QueuedPanelView.h"

// A replaced update keeps the place of the first one. Text "a" for control 5, a bar position, then
// text "b" for control 5 leave two entries, with "b" applied before the bar.
void QueuedPanelView::latest(Kind kind, int control, Update update) {
    const std::lock_guard lock(mutex_);
    // The current size is the index that the push_back below will fill; if the key is already
    // there, the stored index stays unchanged.
    const auto [slot, added] = slots_.try_emplace({kind, control}, updates_.size());
    if (added)
        updates_.push_back(std::move(update));
    else
        updates_[slot->second] = std::move(update);
    postFlushLocked();
}

void QueuedPanelView::inOrder(Update update, bool dropsEarlierRows) {
    const std::lock_guard lock(mutex_);
    if (dropsEarlierRows) {
        // The entries are emptied, not erased, because erasing would shift the later ones and
        // break the indexes in slots_.
        for (std::size_t place : rowUpdates_)
            updates_[place] = nullptr;
        rowUpdates_.clear();
    }
    rowUpdates_.push_back(updates_.size());
    updates_.push_back(std::move(update));
    postFlushLocked();
}

// The caller must hold mutex_, which guards flushPosted_.
void QueuedPanelView::postFlushLocked() {
    if (flushPosted_)
        return;
    flushPosted_ = true;
    flushes_.post([this] { flush(); });
}

void QueuedPanelView::flush() {
    std::vector<Update> ready;
    {
        const std::lock_guard lock(mutex_);
        // Taken out under the lock but applied after it is released, so a worker is not held up by
        // the window, and an update that calls back into this object does not deadlock.
        ready.swap(updates_);
        slots_.clear();
        rowUpdates_.clear();
        // Cleared together with the swap: an update arriving from now on is not in `ready` and
        // needs a new flush.
        flushPosted_ = false;
    }
    for (const Update& update : ready)
        if (update)
            update(target_);
}

// flushPosted_ is left as it is: a flush already posted still arrives, finds the list empty and
// resets the flag.
void QueuedPanelView::discard() {
    const std::lock_guard lock(mutex_);
    updates_.clear();
    slots_.clear();
    rowUpdates_.clear();
}

std::size_t QueuedPanelView::waiting() const {
    const std::lock_guard lock(mutex_);
    // Counts alarm-row entries that were emptied as well.
    return updates_.size();
}

void QueuedPanelView::setText(int control, const QString& text) {
    // The text is captured by value, since the caller's reference may be gone by the time the
    // flush runs. The other setters do the same.
    latest(Kind::Text, control, [control, text](IPanelView& view) { view.setText(control, text); });
}

void QueuedPanelView::setBarPos(int control, int position) {
    latest(Kind::BarPos, control, [control, position](IPanelView& view) { view.setBarPos(control, position); });
}

void QueuedPanelView::setBarRange(int control, int fullScale) {
    latest(Kind::BarRange, control, [control, fullScale](IPanelView& view) { view.setBarRange(control, fullScale); });
}

void QueuedPanelView::setBarMarks(int control, int upper, int lower) {
    // Both marks travel in one update, so a flush cannot apply one without the other.
    latest(Kind::BarMarks, control,
           [control, upper, lower](IPanelView& view) { view.setBarMarks(control, upper, lower); });
}

void QueuedPanelView::setLamp(int control, bool on) {
    latest(Kind::Lamp, control, [control, on](IPanelView& view) { view.setLamp(control, on); });
}

void QueuedPanelView::setSpeed(MotorSpeed speed) {
    // There is one speed display, so the control part of the key is a constant 0, as in the other
    // calls without a control.
    latest(Kind::Speed, 0, [speed](IPanelView& view) { view.setSpeed(speed); });
}

void QueuedPanelView::setHeating(std::uint32_t value) {
    latest(Kind::Heating, 0, [value](IPanelView& view) { view.setHeating(value); });
}

void QueuedPanelView::setHeatingScroll(bool on) {
    latest(Kind::HeatingScroll, 0, [on](IPanelView& view) { view.setHeatingScroll(on); });
}

void QueuedPanelView::setPower(const MeasureDecoding::Power& power) {
    latest(Kind::Power, 0, [power](IPanelView& view) { view.setPower(power); });
}

void QueuedPanelView::insertAlarmRow(const AlarmRow& row) {
    inOrder([row](IPanelView& view) { view.insertAlarmRow(row); });
}

void QueuedPanelView::deleteAlarmRows(const QString& number) {
    // Earlier row updates stay queued, since they may concern other numbers, and a row still
    // waiting to be inserted must exist before this removes it.
    inOrder([number](IPanelView& view) { view.deleteAlarmRows(number); });
}

void QueuedPanelView::deleteAllAlarmRows() {
    // Drops the waiting row changes, whose effect would be wiped anyway, but is queued itself
    // because the real view may already show rows.
    inOrder([](IPanelView& view) { view.deleteAllAlarmRows(); }, true);
}

void QueuedPanelView::setActivity(LinkActivity activity) {
    latest(Kind::Activity, 0, [activity](IPanelView& view) { view.setActivity(activity); });
}

void QueuedPanelView::setTitle(const QString& title) {
    latest(Kind::Title, 0, [title](IPanelView& view) { view.setTitle(title); });
}

void QueuedPanelView::setShown(int control, bool shown) {
    latest(Kind::Shown, control, [control, shown](IPanelView& view) { view.setShown(control, shown); });
}

void QueuedPanelView::setEnabled(int control, bool enabled) {
    latest(Kind::Enabled, control, [control, enabled](IPanelView& view) { view.setEnabled(control, enabled); });
}

void QueuedPanelView::setWindowEnabled(bool enabled) {
    latest(Kind::Window, 0, [enabled](IPanelView& view) { view.setWindowEnabled(enabled); });
}

void QueuedPanelView::closeWindow() {
    // Uses key 1 where setWindowEnabled() uses 0, so that neither replaces the other while
    // waiting.
    latest(Kind::Window, 1, [](IPanelView& view) { view.closeWindow(); });
}
