// Grid helpers and the in-cell editor, driven with real key events on an
// entry screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "core/widgets/GlobelGrid.h"
#include "core/widgets/GlobelKeys.h"
#include "platform/prompt/Prompter.h"
#include "platform/grid/FlexGrid.h"

namespace {

// An entry screen with a grid of three rows (heading, one line, the blank
// entry row) whose editable columns are "1,3", and its in-cell editor.
class GridScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen.resize(600, 300);
        grid = new FlexGrid(&screen);
        grid->setObjectName("Grd_Test");
        grid->setGeometry(10, 20, 560, 260);
        editor = new QLineEdit(&screen);
        editor->setObjectName("Txt_GrdTest");
        editor->setFrame(false);
        keys = new Globel::EntryFormKeys(&screen);
        int row = 1;
        Globel::SetupGrid(grid, 5, "S.No|Code|Name|Rate|Unit", row);
        grid->SetRows(3);
        grid->SetTextMatrix(1, 1, "HB");
        grid->SetTextMatrix(1, 3, "120");
        Globel::AttachGridEditor(editor, grid, "1,3");
        screen.show();
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    void PlaceAt(int row, int col)
    {
        grid->SetRow(row);
        grid->SetCol(col);
        Globel::ShowGridEditor(editor, grid);
    }

    void Type(const QString &text)
    {
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(editor, key, mods);
    }

    // Where the editor is, with its text.
    void ExpectAt(int row, int col, const QString &text, int line)
    {
        EXPECT_EQ(grid->Row(), row) << "line " << line;
        EXPECT_EQ(grid->Col(), col) << "line " << line;
        EXPECT_EQ(editor->text(), text) << "line " << line;
        EXPECT_EQ(QApplication::focusWidget(), editor) << "line " << line;
        EXPECT_TRUE(Globel::GridEditorShown(editor, grid)) << "line " << line;
    }

    Forms::ScriptedPrompter prompter;
    QWidget screen;
    FlexGrid *grid = nullptr;
    QLineEdit *editor = nullptr;
    Globel::EntryFormKeys *keys = nullptr;
};

} // namespace

TEST_F(GridScreen, EditorLiesOverItsCell)
{
    PlaceAt(1, 3);
    EXPECT_EQ(editor->text(), "120");
    EXPECT_EQ(editor->selectedText(), "120");
    const QRect cell = grid->CellRect(1, 3, false);
    EXPECT_EQ(editor->geometry(), QRect(grid->geometry().topLeft() + cell.topLeft(), cell.size()));
}

TEST_F(GridScreen, EnterWritesAndMovesThroughTheListedColumns)
{
    PlaceAt(2, 1);
    Type("cbc");
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(2, 1), "cbc");
    ExpectAt(2, 3, "", __LINE__);

    // Enter in the last listed column of the last row appends a row.
    Type("250");
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(2, 3), "250");
    EXPECT_EQ(grid->Rows(), 4);
    ExpectAt(3, 1, "", __LINE__);

    // In a column that is not listed Enter writes nothing.
    PlaceAt(1, 2);
    Type("Zz");
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 2), "");
    ExpectAt(1, 3, "120", __LINE__);

    // Enter in the last listed column of another row appends nothing.
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->Rows(), 4);
    ExpectAt(2, 1, "cbc", __LINE__);
}

TEST_F(GridScreen, EscLeftUpDownAndRight)
{
    // Esc in the first listed column of row 1 goes to the last listed one.
    PlaceAt(1, 1);
    Press(Qt::Key_Escape);
    ExpectAt(1, 3, "120", __LINE__);
    // Left with the whole text selected goes back.
    Press(Qt::Key_Left);
    ExpectAt(1, 1, "HB", __LINE__);
    // Up on row 1 stays.
    Press(Qt::Key_Up);
    ExpectAt(1, 1, "HB", __LINE__);

    // Left with the caret at the start of the text goes back too.
    PlaceAt(1, 3);
    editor->setCursorPosition(0);
    Press(Qt::Key_Left);
    ExpectAt(1, 1, "HB", __LINE__);

    // Left with the caret inside the text moves the caret only.
    PlaceAt(1, 3);
    editor->setCursorPosition(2);
    Press(Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(editor->cursorPosition(), 1);

    // Right at the end of the last listed column of the last row wraps to
    // the first listed column of the same row.
    PlaceAt(2, 3);
    editor->end(false);
    Press(Qt::Key_Right);
    ExpectAt(2, 1, "", __LINE__);
    EXPECT_EQ(grid->Rows(), 3);

    // A new value and Down: the cell keeps its old value.
    PlaceAt(1, 1);
    Type("xyz");
    Press(Qt::Key_Down);
    EXPECT_EQ(grid->TextMatrix(1, 1), "HB");
    ExpectAt(2, 1, "", __LINE__);
    Press(Qt::Key_Down);  // the last row
    EXPECT_EQ(grid->Row(), 2);
    Press(Qt::Key_Up);
    ExpectAt(1, 1, "HB", __LINE__);
}

TEST_F(GridScreen, EscHasItsOwnListAndBadListsAreReported)
{
    Globel::AttachGridEditor(editor, grid, "1,3", "3");
    PlaceAt(2, 3);
    Press(Qt::Key_Escape);
    ExpectAt(1, 3, "120", __LINE__);

    Globel::AttachGridEditor(editor, grid, "1,x");
    Press(Qt::Key_Return);
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(prompter.Boxes().first().icon, Forms::Icon::Information);
    ExpectAt(1, 3, "120", __LINE__);  // the editor stays
}

TEST_F(GridScreen, TypedKeysInTheEditorFollowTheGridList)
{
    keys->SetGridFilterList(editor, "3/validnum");
    PlaceAt(1, 3);
    Type("1a2");
    EXPECT_EQ(editor->text(), "12");
    EXPECT_EQ(prompter.StatusText(), "Ready to use   ");
    QTest::keyClicks(editor, "b");
    EXPECT_EQ(prompter.StatusText(), "Please fill only   0123456789.\r");
    PlaceAt(1, 1);
    Type("ab");  // not listed; an editor's keys are not capitalised
    EXPECT_EQ(editor->text(), "ab");
}

TEST_F(GridScreen, InsertAndDeleteRows)
{
    // Three rows: Shift+Ctrl+Delete asks nothing and removes nothing.
    PlaceAt(1, 1);
    Press(Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(prompter.Boxes().isEmpty());
    EXPECT_EQ(grid->Rows(), 3);

    grid->SetRows(5);
    grid->SetTextMatrix(4, 1, "LAST");
    PlaceAt(4, 1);
    prompter.Answer(Forms::Answer::Ok);
    Press(Qt::Key_Insert, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(prompter.Boxes().size(), 1);
    Forms::ScriptedPrompter::Record box = prompter.Boxes().first();
    EXPECT_EQ(box.text, "Insert a Row before  4");
    EXPECT_EQ(box.title, "Add Rows");
    EXPECT_EQ(box.buttons, Forms::Buttons::OkCancel);
    EXPECT_EQ(grid->Rows(), 6);
    EXPECT_EQ(grid->TextMatrix(4, 1), "");
    EXPECT_EQ(grid->TextMatrix(5, 1), "LAST");
    EXPECT_FALSE(Globel::GridEditorShown(editor, grid));  // the grid came in front

    prompter.Clear();
    prompter.Answer(Forms::Answer::Cancel);
    Globel::GridInsertDeleteRow(Globel::KeyDelete, grid, 2);
    ASSERT_EQ(prompter.Boxes().size(), 1);
    box = prompter.Boxes().first();
    EXPECT_EQ(box.text, "Remove  Row No 2");
    EXPECT_EQ(box.title, "Delete Rows");
    EXPECT_EQ(grid->Rows(), 6);

    prompter.Answer(Forms::Answer::Ok);
    Globel::GridInsertDeleteRow(Globel::KeyDelete, grid, 1);
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->TextMatrix(1, 1), "");  // row 2 moved up

    prompter.Clear();
    Globel::GridInsertDeleteRow('A', grid, 1);
    EXPECT_TRUE(prompter.Boxes().isEmpty());
}

TEST_F(GridScreen, EditorFollowsScrollingAndResizing)
{
    grid->SetRows(40);
    PlaceAt(3, 3);
    const QPoint before = editor->pos();
    grid->verticalScrollBar()->setValue(1);
    EXPECT_LT(editor->y(), before.y());
    EXPECT_EQ(editor->geometry().topLeft(), grid->geometry().topLeft() + grid->CellRect(3, 3, false).topLeft());

    grid->setColumnWidth(3, grid->columnWidth(3) + 40);
    EXPECT_EQ(editor->width(), grid->CellRect(3, 3, false).width());

    // Scrolled out of view the editor goes behind the grid, and comes back.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    EXPECT_FALSE(Globel::GridEditorShown(editor, grid));
    grid->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(Globel::GridEditorShown(editor, grid));
    EXPECT_EQ(editor->geometry().topLeft(), grid->geometry().topLeft() + grid->CellRect(3, 3, false).topLeft());
}

TEST(GridHelpers, SetupHeadersAndClearing)
{
    Forms::ScriptedPrompter prompter;
    FlexGrid grid;
    int row = 0;
    int col = 2;
    Globel::SetupGrid(&grid, 4, "TestID|Testcode|TestName|Rate", col, row);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.GridLines(), 2);
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(grid.CellBold(0, c));
        EXPECT_EQ(grid.ColAlignment(c), 0);
    }
    EXPECT_EQ(grid.TextMatrix(0, 2), "TestName");

    // A start row the grid does not have is a failure in a plain box.
    row = 7;
    Globel::SetupGrid(&grid, 4, "A|B", row);
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(prompter.Boxes().first().icon, Forms::Icon::None);

    Globel::SetGridHeaders(&grid, {"Tests|2500", "OK|0", "Tests|abc", "GroupID"});
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.ColWidth(0), 2500);
    EXPECT_TRUE(grid.isColumnHidden(1));
    EXPECT_EQ(grid.TextMatrix(0, 2), "Tests");
    const int width = grid.ColWidth(3);
    Globel::SetGridCaptions(&grid, {});
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.ColWidth(3), width);

    grid.SetRows(6);
    grid.SetTextMatrix(1, 1, "x");
    grid.SetTextMatrix(5, 1, "y");
    Globel::ClearGrid(&grid);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 1), "");
    EXPECT_EQ(grid.TextMatrix(0, 0), "Tests");
    Globel::ClearGrid(&grid, false);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.TextMatrix(0, 3), "GroupID");

    Globel::BoldFirstColumn(&grid);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_TRUE(grid.CellBold(0, 0));
}

TEST(GridHelpers, ContainsComparesTrimmedCapitals)
{
    FlexGrid grid;
    grid.SetRows(4);
    grid.SetTextMatrix(0, 1, "hb");  // the heading row is not searched
    grid.SetTextMatrix(2, 1, "HB");
    EXPECT_TRUE(Globel::GridContains("  hb ", &grid, 1));
    EXPECT_FALSE(Globel::GridContains("hb", &grid, 0));
    EXPECT_FALSE(Globel::GridContains("h", &grid, 1));
}

TEST(GridHelpers, DateColumnsKeepTheirDatesOnASecondRun)
{
    FlexGrid grid;
    grid.SetCols(5);
    grid.SetRows(6);
    Globel::SetGridHeaders(&grid, {"Dated", "Cap_date", "DelivaryDate", "Name", "Up"});
    grid.SetCellValue(1, 0, QDate(2024, 1, 12));           // a date value
    grid.SetTextMatrix(2, 0, "2024-03-05");                  // as stored
    grid.SetTextMatrix(3, 0, "1/5/2024");                    // as the system shows a value
    grid.SetTextMatrix(4, 0, "not a date");
    grid.SetTextMatrix(5, 0, "05/03/2024");                  // already dd/mm/yyyy
    grid.SetTextMatrix(1, 1, "2/29/2024 10:30:00");
    grid.SetTextMatrix(1, 2, "12/31/2024");
    grid.SetCellValue(1, 3, QDate(2024, 1, 12));             // no date heading
    grid.SetTextMatrix(1, 4, "2024-03-05");

    for (int run = 0; run < 2; ++run) {
        Globel::FormatGridDates(&grid);
        EXPECT_EQ(grid.TextMatrix(1, 0), "12/01/2024") << run;
        EXPECT_EQ(grid.TextMatrix(2, 0), "05/03/2024") << run;
        EXPECT_EQ(grid.TextMatrix(3, 0), "05/01/2024") << run;
        EXPECT_EQ(grid.TextMatrix(4, 0), "not a date") << run;
        EXPECT_EQ(grid.TextMatrix(5, 0), "05/03/2024") << run;
        EXPECT_EQ(grid.TextMatrix(1, 1), "29/02/2024") << run;
        EXPECT_EQ(grid.TextMatrix(1, 2), "31/12/2024") << run;
        EXPECT_EQ(grid.TextMatrix(1, 3), "1/12/2024") << run;
        EXPECT_EQ(grid.TextMatrix(1, 4), "2024-03-05") << run;
    }
    EXPECT_EQ(grid.CellDateValue(1, 1).time(), QTime(10, 30));
}
