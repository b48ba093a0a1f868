#pragma once

#include <QTreeWidget>

// Report-style list of the panel (the active alarms): a flat list of rows with columns.
class CXListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CXListCtrl(QWidget* parent = nullptr);

    // Deletes every row whose first-column text equals the text, letter case ignored.
    void DeleteItemsByText(const QString& text);
};
