#pragma once
// The browser's "Пуски" list: the motor's starts in the loaded records as a table, one row a start with the
// columns and cells of vkp-archive starts, and the summary. A row gives the time span to zoom the graph to:
// the start's run with a quarter of its length on each side, at least kLeastMargin seconds.

#include "archive/MotorStarts.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <utility>
#include <vector>

class MotorStartModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kLeastMargin = 10;

    using QAbstractTableModel::QAbstractTableModel;

    // Finds the starts in a file's records, in file order.
    void setRecords(const std::vector<_tagSTRUCT_DATA>& records);

    // The summary lines joined into one text: count, span, starts an hour, longest run, highest peak.
    const QString& summary() const { return summary_; }
    // Seconds of the day from the margin before the start to the margin after its run, within the day.
    std::pair<int, int> zoomSpan(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<MotorStart> starts_;
    std::vector<QStringList> cells_;
    QString summary_;
};
