#include "CXListCtrl.h"

CXListCtrl::CXListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
}

void CXListCtrl::DeleteItemsByText(const QString& text) {
    for (int row = topLevelItemCount() - 1; row >= 0; --row) {
        if (topLevelItem(row)->text(0).compare(text, Qt::CaseInsensitive) == 0)
            delete takeTopLevelItem(row);
    }
}
