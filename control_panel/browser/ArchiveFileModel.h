#pragma once
// The browser's list of archive files as a table: name, date of the recording, time of its first record. The
// recording in progress is shown with its mark after the name.

#include <QAbstractTableModel>
#include <vector>

struct ArchiveFileRow {
    QString name;
    QString date;
    QString time;
    bool recording = false; // the temporary file of the recording in progress
};

class ArchiveFileModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { name, date, time, columnCount_ };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<ArchiveFileRow> rows);
    void removeFileRow(int row);
    const ArchiveFileRow& fileRow(int row) const { return rows_[size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ArchiveFileRow> rows_;
};
