/*
 * Feeds the records through MotorStarts and keeps the starts, their ready-made cell texts and a
 * one-line summary. The view reads only the cached cells, while zoomSpan() goes back to the start
 * of the same row, so both lists are always replaced together inside one model reset.
 */
#include "browser/MotorStartModel.h"

#include "archive/ArchiveToolStrings.h"
#include "archive/MotorStartText.h"
#include "browser/TimeWindow.h"

#include <algorithm>

namespace {

constexpr int kMarginShare = 4; // a quarter of the run on each side

} // namespace

void MotorStartModel::setRecords(const std::vector<_tagSTRUCT_DATA>& records) {
    MotorStarts found;
    for (const _tagSTRUCT_DATA& record : records)
        found.add(record);
    // The starts and the summary are read only after finish(), once every record has been added.
    found.finish();
    beginResetModel();
    starts_ = found.starts();
    cells_.clear();
    for (const MotorStart& start : starts_)
        cells_.push_back(MotorStartText::cells(start, ArchiveToolText::noValue));
    summary_ = records.empty()
                   ? QString()
                   : MotorStartText::summary(found.summary()).trimmed().replace('\n', QStringLiteral("; "));
    endResetModel();
}

std::pair<int, int> MotorStartModel::zoomSpan(int row) const {
    const MotorStart& start = starts_[size_t(row)];
    const int first = start.hour * 3600 + start.minute * 60 + start.second;
    // A run of 100 s gets 25 s on each side; one of 20 s would get 5 and is raised to 10.
    const int margin = std::max(int(start.duration / kMarginShare), kLeastMargin);
    const int day = int(TimeWindow::kDay);
    // With a start at 28800 and a run of 100 s the span is 28775 to 28925. The end is limited as a
    // 64-bit number before it is narrowed to int.
    return {std::max(first - margin, 0), int(std::min<std::int64_t>(first + start.duration + margin, day))};
}

int MotorStartModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a cell has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(cells_.size());
}

int MotorStartModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(ArchiveToolText::startsColumns.size());
}

QVariant MotorStartModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    return cells_[size_t(index.row())][index.column()];
}

QVariant MotorStartModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return ArchiveToolText::startsColumns[section];
}
