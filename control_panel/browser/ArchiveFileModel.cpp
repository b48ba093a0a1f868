/*
 * Holds the listed files and serves them to Qt's views as a flat, read-only table. Changes go
 * through setRows and removeFileRow, which wrap them in the begin and end calls by which Qt keeps
 * attached views and their indexes in step. The cells are made from the rows on request, so
 * nothing else has to be updated.
 */
#include "browser/ArchiveFileModel.h"

#include "archive/FileNameBytes.h"
#include "resources/PanelStrings.h"

void ArchiveFileModel::setRows(std::vector<ArchiveFileRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ArchiveFileModel::removeFileRow(int row) {
    // Must be called before the erase, with the row's present number; first and last are
    // inclusive, so one row is given twice.
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

int ArchiveFileModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ArchiveFileModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant ArchiveFileModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == name ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const ArchiveFileRow& row = rows_[size_t(index.row())];
    switch (index.column()) {
    case name: // the name keeps its bytes for loading and deleting
        return row.recording ? FileNameBytes::shown(row.name) + ' ' + PanelText::browserRecordingMark
                             : FileNameBytes::shown(row.name);
    case date:
        return row.date;
    default:
        return row.time;
    }
}

QVariant ArchiveFileModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const QString titles[] = {PanelText::browserColumnName, PanelText::browserColumnDate,
                              PanelText::browserColumnTime};
    // The section is used unchecked, so it must be below columnCount_, and a new column needs a
    // title here.
    return titles[section];
}
