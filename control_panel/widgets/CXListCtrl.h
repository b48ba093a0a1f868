#pragma once

#include <QTreeWidget>

// Report-style list of the panel (the active alarms): a flat list of rows with columns and grid lines. A cell
// whose text is cut shows the whole text as its tooltip.
class CXListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CXListCtrl(QWidget* parent = nullptr);

    // Deletes every row whose first-column text equals the text, letter case ignored.
    void DeleteItemsByText(const QString& text);

    // The tooltip of the cell at a point of the list's viewport: its whole text when cut, else empty.
    QString cutTextAt(const QPoint& point) const;
    QColor gridColour() const;

    static constexpr double kGridShare = 1.0 / 3;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    bool viewportEvent(QEvent* event) override;
};
