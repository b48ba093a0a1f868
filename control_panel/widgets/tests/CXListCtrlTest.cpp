/*
 * Checks a tree widget used as a table: deleting rows by text, grid lines, and tooltips for cells
 * whose text is cut. The drawing and tooltip tests share GridList, whose fixed column widths and
 * palette decide which texts are cut and what colour the grid has. Positions come from cell, in
 * viewport coordinates, which is also where the image is grabbed and the help event is sent.
 */
#include "widgets/CXListCtrl.h"
#include "widgets/DisabledText.h"
#include "QStringPrinter.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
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
    // A row goes when its whole first text matches, ignoring case: "5" leaves "15" and "51" alone.
    // Three equal rows in a sequence catch a loop that skips the row after each deletion.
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
        // The second column is "5" in every row, so a search that looked beyond the first column
        // would delete too much. The list takes ownership of the items.
        for (const QString& text : c.rows)
            list.addTopLevelItem(new QTreeWidgetItem(QStringList{text, "5"}));
        list.DeleteItemsByText(c.text);
        EXPECT_EQ(firstColumn(list), c.left)
            << c.rows.join(',').toStdString() << " minus " << c.text.toStdString();
    }
}

// Two columns of 40 and 120 pixels, black text on white: the grid is a third of the way to black.
struct GridList {
    GridList() {
        list.setColumnCount(2);
        list.setColumnWidth(0, 40);
        list.setColumnWidth(1, 120);
        QPalette colours = list.palette();
        colours.setColor(QPalette::Base, Qt::white);
        colours.setColor(QPalette::Text, Qt::black);
        list.setPalette(colours);
        // The long text stands once in the wide and once in the narrow column, and is cut in both.
        // The short texts beside it fit, which gives the tooltip test two cells of each kind.
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{"1", "Минимальное линейное напряжение"}));
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{"Минимальное линейное напряжение", "Перегрев"}));
        list.resize(200, 120);
        list.show();
    }
    QRect cell(int row, int column) const { return list.visualRect(list.model()->index(row, column)); }

    // A third of the way from white to black: 255 - 255 / 3 = 170, which is 0xaa in each channel.
    static constexpr QRgb kGrid = 0xffaaaaaa;
    CXListCtrl list;
};

TEST(CXListCtrl, DrawsGridLinesBetweenRowsAndColumns) {
    GridList g;
    // The points below are compared with this constant, so a different grid colour ends the test
    // here.
    ASSERT_EQ(g.list.gridColour().rgb(), GridList::kGrid);
    const QImage image = g.list.viewport()->grab().toImage();
    const QRect first = g.cell(0, 0);
    const QRect second = g.cell(1, 1);
    struct Point {
        const char* where;
        QPoint at;
        bool grid;
    };
    // bottom() and right() of a QRect are its last row and column, so the lines lie inside the
    // cell they close and not between two cells. The last point sits two pixels left of such a
    // line and must stay free of it.
    const Point points[] = {
        {"below row 1, column 1", {first.center().x(), first.bottom()}, true},
        {"right of column 1", {first.right(), first.center().y()}, true},
        {"below row 2, column 2", {second.center().x(), second.bottom()}, true},
        {"right of column 2", {second.right(), second.center().y()}, true},
        {"inside a cell, clear of its text", {first.right() - 2, first.top() + 1}, false},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.where);
        EXPECT_EQ(image.pixel(p.at) == GridList::kGrid, p.grid) << p.at.x() << "," << p.at.y();
    }
}

// The grid shows on the panel's own colours too (the graphic style's background, blue values).
TEST(CXListCtrl, GridLinesStandOutFromTheBackgroundInEitherStyle) {
    // The first pair gives the grid 0xaaaaaa on white, a contrast of about 2.3, well above the 1.5
    // asked for below.
    const std::pair<QColor, QColor> looks[] = {{Qt::white, Qt::black}, {QColor(0xaf, 0xc6, 0xae), Qt::blue}};
    for (const auto& [background, text] : looks) {
        SCOPED_TRACE(background.name().toStdString());
        CXListCtrl list;
        QPalette colours = list.palette();
        colours.setColor(QPalette::Base, background);
        colours.setColor(QPalette::Text, text);
        list.setPalette(colours);
        EXPECT_GE(DisabledText::contrast(list.gridColour(), background), 1.5);
    }
}

// A cut cell shows its whole text as a tooltip; a cell that shows all of its text has none.
TEST(CXListCtrl, CutCellShowsItsWholeTextAsTooltip) {
    GridList g;
    const QPoint cut = g.cell(0, 1).center();
    // Item views receive help events through their viewport, so both the position and the receiver
    // are the viewport's.
    QHelpEvent event(QEvent::ToolTip, cut, g.list.viewport()->mapToGlobal(cut));
    QApplication::sendEvent(g.list.viewport(), &event);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Минимальное линейное напряжение"));
    // The tip belongs to the application and not to the list, so it is dismissed before the test
    // goes on.
    QToolTip::hideText();

    struct Case {
        int row, column;
        QString tip;
    };
    const Case cases[] = {
        {0, 1, "Минимальное линейное напряжение"},
        {1, 0, "Минимальное линейное напряжение"},
        {0, 0, ""},
        {1, 1, ""},
    };
    for (const Case& c : cases) {
        // Row and column make one number in the trace: row 1, column 0 prints as 10.
        SCOPED_TRACE(c.row * 10 + c.column);
        EXPECT_EQ(g.list.cutTextAt(g.cell(c.row, c.column).center()), c.tip);
    }
}

} // namespace
