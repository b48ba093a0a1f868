/*
 * Keeps the alarm list as a bit mask with a value and a time for each row, and queues a change for
 * each row listed or cleared.
 */
#include "RelayView.h"

namespace {
// The alarm list names a row by its number, "1" to "32": the row of the alarm table plus one.
int indexOf(const QString& number) { return number.toInt() - 1; }
bool validIndex(int index) { return index >= 0 && index < RelaySnapshot::kAlarmCount; }
} // namespace

void RelayView::insertAlarmRow(const AlarmRow& row) {
    const int index = indexOf(row.number);
    // Text that is not a number becomes 0, then -1, and is dropped here.
    if (!validIndex(index))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    values_[index] = row.value;
    since_[index] = now;
    listed_ |= 1u << index;
    changes_.push_back({index, true, row.value, now});
}

void RelayView::deleteAlarmRows(const QString& number) {
    const int index = indexOf(number);
    // A row that is not listed gives no change.
    if (validIndex(index) && (listed_ & (1u << index)) != 0)
        cleared(index);
}

void RelayView::deleteAllAlarmRows() {
    for (int index = 0; index < RelaySnapshot::kAlarmCount; ++index)
        if ((listed_ & (1u << index)) != 0)
            cleared(index);
}

void RelayView::cleared(int index) {
    listed_ &= ~(1u << index);
    values_[index].clear();
    since_[index] = {};
    changes_.push_back({index, false, {}, QDateTime::currentDateTime()});
}

// Changes already queued stay for the next takeChanges().
void RelayView::reset() {
    listed_ = 0;
    values_ = {};
    since_ = {};
}
