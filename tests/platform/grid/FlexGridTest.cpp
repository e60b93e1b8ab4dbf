// The flex grid's model: heading row, sizes in twips, rows, cell looks and
// dates that keep their value.
#include <gtest/gtest.h>

#include <stdexcept>

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"

TEST(FlexGrid, RowZeroIsTheHeadingRow)
{
    FlexGrid grid;
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    grid.SetRows(4);
    grid.SetCols(3);
    grid.SetTextMatrix(0, 1, "TestName");
    grid.SetTextMatrix(3, 2, "HB");
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "TestName");
    EXPECT_EQ(grid.item(2, 2)->text(), "HB");
    EXPECT_EQ(grid.TextMatrix(3, 2), "HB");
    EXPECT_EQ(grid.TextMatrix(2, 0), "");

    EXPECT_THROW(grid.TextMatrix(4, 0), std::out_of_range);
    EXPECT_THROW(grid.SetTextMatrix(1, 3, "x"), std::out_of_range);
    EXPECT_THROW(grid.SetRow(4), std::out_of_range);
    EXPECT_THROW(grid.SetRows(0), std::out_of_range);

    // The heading row can be current; a data row is the table's current cell.
    grid.SetRow(0);
    grid.SetCol(1);
    grid.SetCellFontBold(true);
    EXPECT_TRUE(grid.CellBold(0, 1));
    EXPECT_TRUE(grid.horizontalHeaderItem(1)->font().bold());
    grid.SetRow(2);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 1);

    // Cutting rows keeps the current row inside the grid.
    grid.SetRows(2);
    EXPECT_EQ(grid.Row(), 1);
}

TEST(FlexGrid, ClickedCellBecomesCurrent)
{
    FlexGrid grid;
    grid.SetRows(3);
    grid.resize(300, 200);
    grid.show();
    const QRect cell = grid.visualRect(grid.model()->index(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
}

TEST(FlexGrid, WidthsInTwipsAndHiddenColumns)
{
    FlexGrid grid;
    grid.SetCols(3);
    grid.SetColWidth(0, 100);
    grid.SetColWidth(1, 101);
    grid.SetColWidth(2, 1500);
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_FALSE(grid.isColumnHidden(1));
    EXPECT_EQ(grid.ColWidth(0), 100);
    EXPECT_EQ(grid.ColWidth(2), 1500);
    EXPECT_EQ(grid.columnWidth(2), Forms::TwipsToPixels(1500, &grid));
    grid.SetColWidth(0, 2000);
    EXPECT_FALSE(grid.isColumnHidden(0));
}

TEST(FlexGrid, FormatStringGivesCaptionsAndWidths)
{
    FlexGrid grid;
    grid.SetCols(6);
    grid.SetFormatString("S.No|TestCode|TestID|TestName|Unit");
    EXPECT_EQ(grid.Cols(), 6);  // fewer captions than columns: the last stays empty
    EXPECT_EQ(grid.TextMatrix(0, 3), "TestName");
    EXPECT_EQ(grid.TextMatrix(0, 5), "");
    EXPECT_GT(grid.columnWidth(3), grid.columnWidth(4));  // sized to the caption

    grid.SetFormatString("A|B|C|D|E|F|G");
    EXPECT_EQ(grid.Cols(), 7);
    grid.SetFormatString("^Rate");
    EXPECT_EQ(grid.TextMatrix(0, 0), "Rate");
}

TEST(FlexGrid, AddAndRemoveRows)
{
    FlexGrid grid;
    grid.SetCols(3);
    grid.SetTextMatrix(1, 0, "first");
    grid.AddItem("a\tb\tc");
    grid.AddItem("x\ty", 1);
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(1, 1), "y");
    EXPECT_EQ(grid.TextMatrix(1, 2), "");
    EXPECT_EQ(grid.TextMatrix(2, 0), "first");
    EXPECT_EQ(grid.TextMatrix(3, 2), "c");
    EXPECT_THROW(grid.AddItem("", 0), std::out_of_range);

    grid.RemoveItem(2);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 0), "a");
    grid.RemoveItem(1);
    EXPECT_THROW(grid.RemoveItem(1), std::out_of_range);  // the last data row stays
    EXPECT_EQ(grid.Rows(), 2);
}

TEST(FlexGrid, DatesKeepTheirValue)
{
    FlexGrid grid;
    grid.SetRows(4);
    grid.SetCellValue(1, 0, QDate(2024, 1, 12));
    EXPECT_EQ(grid.TextMatrix(1, 0), "1/12/2024");
    EXPECT_EQ(grid.CellDateValue(1, 0).date(), QDate(2024, 1, 12));

    grid.SetCellDate(2, 0, QDate(2024, 1, 12));
    EXPECT_EQ(grid.TextMatrix(2, 0), "12/01/2024");
    EXPECT_EQ(grid.CellValue(2, 0).toDateTime().date(), QDate(2024, 1, 12));

    // Typing over a date leaves a text.
    grid.SetTextMatrix(2, 0, "13/01/2024");
    EXPECT_FALSE(grid.CellDateValue(2, 0).isValid());
    EXPECT_EQ(grid.CellValue(2, 0).toString(), "13/01/2024");

    grid.SetCellValue(3, 0, QVariant());
    EXPECT_EQ(grid.TextMatrix(3, 0), "");
    grid.SetCellValue(3, 1, 12.5);
    EXPECT_EQ(grid.TextMatrix(3, 1), "12.5");
}

TEST(FlexGrid, CellRectScrollsTheCellIntoView)
{
    FlexGrid grid;
    grid.SetRows(60);
    grid.SetCols(8);
    for (int c = 0; c < 8; ++c)
        grid.SetColWidth(c, 1500);
    grid.resize(250, 150);
    grid.show();
    const QRect cell = grid.CellRect(55, 7);
    const QRect view(grid.viewport()->mapTo(&grid, QPoint(0, 0)), grid.viewport()->size());
    EXPECT_TRUE(view.contains(cell.center())) << cell.x() << "," << cell.y();
    EXPECT_NEAR(cell.width(), grid.columnWidth(7), 1);  // inside the grid line

    // Back to column 0 scrolls back to the left edge.
    grid.CellRect(55, 0);
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);

    // A hidden key column 0 still brings the grid back to its left edge.
    grid.SetColWidth(0, 0);
    grid.CellRect(55, 7);
    ASSERT_GT(grid.horizontalScrollBar()->value(), 0);
    grid.CellRect(55, 0);
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);

    // Row 0 is the heading cell, above the viewport.
    const QRect heading = grid.CellRect(0, 0, false);
    EXPECT_LT(heading.top(), view.top());
}
