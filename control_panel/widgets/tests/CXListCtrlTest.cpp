#include "CXListCtrl.h"

#include <gtest/gtest.h>

namespace {

QStringList firstColumn(const CXListCtrl& list) {
    QStringList texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        texts << list.topLevelItem(row)->text(0);
    return texts;
}

TEST(CXListCtrl, DeleteItemsByText) {
    struct Case {
        QStringList rows;
        QString text;
        QStringList left;
    };
    const Case cases[] = {
        {{"5", "12", "5"}, "5", {"12"}},
        {{"5", "12", "5"}, "7", {"5", "12", "5"}},
        {{"5", "5", "5"}, "5", {}},
        {{"Abc", "x", "aBC"}, "ABC", {"x"}},
        {{"15", "5", "51"}, "5", {"15", "51"}},
        {{}, "5", {}},
    };
    for (const Case& c : cases) {
        CXListCtrl list;
        list.setColumnCount(2);
        for (const QString& text : c.rows)
            list.addTopLevelItem(new QTreeWidgetItem(QStringList{text, "5"}));
        list.DeleteItemsByText(c.text);
        EXPECT_EQ(firstColumn(list), c.left)
            << c.rows.join(',').toStdString() << " minus " << c.text.toStdString();
    }
}

} // namespace
