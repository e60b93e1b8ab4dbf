// "Owner Profile" driven by the keyboard, opened from the menu as ADMIN.
#include "core/widgets/Frm_SQL.h"
#include "core/widgets/Frm_SqlResult.h"
#include "masters/Frm_Owner.h"
#include "masters/MasterScreens.h"
#include "tests/support/EntryScreenFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

class FrmOwnerTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override { Masters::RegisterScreens(); }

    // Puts the focus on the entry box that edits the current grid row, because the key presses of
    // the tests go to the focused widget. It returns null if the screen did not open, which the
    // tests check.
    Frm_Owner *Open()
    {
        Frm_Owner *form = OpenFromMenu<Frm_Owner>("OwnerProfile", "Frm_Owner");
        if (form)
            form->Txt_Entry()->setFocus();
        return form;
    }
    // The Owner row as texts, column by column.
    QStringList StoredRow() const
    {
        // Reads through a connection of its own, so the row is seen as stored in the database file
        // and not through the connection the program works with.
        Db::Connection fresh;
        fresh.Open(folder.MainDb());
        const Db::Recordset rs = fresh.OpenRecordset("Select * From Owner");
        QStringList out;
        // With no row the list stays empty, and the check for 20 columns stops the test before it
        // reads an index.
        if (!rs.Eof())
            for (int c = 0; c < rs.FieldCount(); ++c)
                out.append(Globel::NullToText(rs.Value(c)));
        return out;
    }
    // Only moves downward, and row may be 18 at most: Down does not go past row 18, so a larger
    // number would keep the loop running for ever.
    void GoToRow(Frm_Owner *form, int row)
    {
        while (form->Grd_Owner()->Row() < row)
            Key(Qt::Key_Down);
    }
};

TEST_F(FrmOwnerTest, OpenedAndLeftByEscRewritesTheRowWithSpacesAndTheFirmName)
{
    // Prepares three cases in one row: a filled field that must survive, an empty one that must
    // turn into a space, and an old firm name that must give way to the one in the settings.
    Globel::Deredarion().Execute("Update Owner Set Owner = 'Dr. Rao', OwnPhone1 = '', FirmName = 'OLD NAME'");
    Frm_Owner *form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    EXPECT_EQ(form->Grd_Owner()->TextMatrix(0, 1), Globel::Settings.FirmName);
    EXPECT_EQ(form->Grd_Owner()->Row(), 1);
    EXPECT_EQ(form->Txt_Entry()->text(), "Dr. Rao");
    Key(Qt::Key_Escape);
    // Lets events still queued after Esc run before the row is read.
    QApplication::processEvents();
    const QStringList row = StoredRow();
    ASSERT_EQ(row.size(), 20);
    EXPECT_EQ(row[0], "C01");
    EXPECT_EQ(row[1], "Dr. Rao");
    EXPECT_EQ(row[12], " ");  // OwnPhone1
    EXPECT_EQ(row[19], Globel::Settings.FirmName);
    EXPECT_TRUE(prompter.Boxes().isEmpty()) << Boxes();
}

TEST_F(FrmOwnerTest, OnlyEnterKeepsATypedValueAndTheEditorStaysInsideTheRows)
{
    Frm_Owner *form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    FlexGrid *grid = form->Grd_Owner();
    Key(Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1);
    GoToRow(form, 11);  // phone 1
    const QString before = grid->TextMatrix(11, 1);
    Type("12345");
    Key(Qt::Key_Down);
    // Leaving the row with Down drops the typed 12345; only Enter takes the text into the grid.
    EXPECT_EQ(grid->TextMatrix(11, 1), before);
    Key(Qt::Key_Up);
    Type("678");
    Enter();
    EXPECT_EQ(grid->TextMatrix(11, 1), "678");
    EXPECT_EQ(grid->Row(), 12);
    GoToRow(form, 18);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 18);
    Enter();
    // Enter on the last row goes back to the first, whereas Down stays on row 18.
    EXPECT_EQ(grid->Row(), 1);

    // Words capitalised, but not in the first three address lines.
    Type("main road");
    Enter();
    // Enter has already moved to row 2, so two Down keys lead to row 4, the first address line.
    GoToRow(form, 4);
    Type("main road");
    Enter();
    EXPECT_EQ(grid->TextMatrix(1, 1), "Main Road");
    EXPECT_EQ(grid->TextMatrix(4, 1), "main road");
    form->Cmd_OK()->click();
    QApplication::processEvents();
    EXPECT_EQ(ReadBack("Select OwnPhone1 & '|' & OwnAdd1 & '|' & Owner From Owner"), "678|main road|Main Road");
}

TEST_F(FrmOwnerTest, TooFewLabelsShowTheLoadErrorAndKeepTheRow)
{
    Globel::Deredarion().Execute("Update Owner Set Owner = 'Kept'");
    // One label short: the load reports the problem, and the message is recognised by the 19 in
    // it.
    Globel::Deredarion().Execute("Delete From OwnerSetup Where Serial = 18");
    Frm_Owner *form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_NE(prompter.Boxes()[0].text.indexOf("19"), -1) << Boxes();
    form->Cmd_OK()->click();
    QApplication::processEvents();
    // Leaving the screen normally rewrites the Owner row. After a failed load that must not
    // happen, as it would replace the stored values with those of an incomplete grid.
    EXPECT_EQ(ReadBack("Select Owner From Owner"), "Kept");
    EXPECT_EQ(ReadBack("Select Count(*) From Owner"), "1");
}

TEST_F(FrmOwnerTest, ShiftCtrlDeleteEmptiesTheRightsOnlyForAdminAfterOk)
{
    Frm_Owner *form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    const QString rights = ReadBack("Select Count(*) From Authority");
    // With an empty table the later checks that nothing was deleted would prove nothing.
    ASSERT_NE(rights, "0");
    Key(Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);  // Cancel preselected
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(prompter.Boxes()[0].defaultButton, Forms::Answer::Cancel);
    EXPECT_EQ(ReadBack("Select Count(*) From Authority"), rights);

    const QString admin = Globel::Settings.UserCode;
    // The user code is a setting the whole program shares, so the change reaches the open screen
    // at once. It is put back below before the administrator's delete is tried with OK.
    Globel::Settings.UserCode = "CLERK";
    Key(Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
    Key(Qt::Key_F2);
    // Still the one box from before: for another user the keys do not even raise the question, and
    // F2 opens no statement window.
    EXPECT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(Forms::ScreenRegistry::Instance().Instance("Frm_SQL"), nullptr);
    EXPECT_EQ(ReadBack("Select Count(*) From Authority"), rights);

    Globel::Settings.UserCode = admin;
    prompter.Answer(Forms::Answer::Ok);
    Key(Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(ReadBack("Select Count(*) From Authority"), "0");
}

TEST_F(FrmOwnerTest, AdminRunsAStatementFromF2AndEditsACell)
{
    Frm_Owner *form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    Key(Qt::Key_F2);
    auto *sql = qobject_cast<Frm_SQL *>(Forms::ScreenRegistry::Instance().Instance("Frm_SQL"));
    ASSERT_NE(sql, nullptr);
    sql->Txt_Sql()->setFocus();
    Type("select testcode, rate from test order by testcode");
    bool opened = false;
    // Set before the click, because the result window runs inside Cmd_Execute's click. The work on
    // the grid has to happen from the event loop of that window.
    QTimer::singleShot(0, [&opened] {
        Frm_SqlResult *result = Frm_SqlResult::Current();
        if (!result || !result->isVisible())
            return;
        opened = true;
        QApplication::setActiveWindow(result);
        QTableView *grid = result->DataGrid1();
        grid->setFocus();
        // Row 0 and column 1 are the rate of the first test code in the sorted result, HEMO.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = grid->indexWidget(grid->currentIndex());
        if (editor) {
            // Selects the old rate, so that 275 replaces it instead of being added to it.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, "275");
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // Enter only closes the cell editor; the change is written when the current row is left.
        QTest::keyClick(grid, Qt::Key_Down);  // leaves the row: written
        // Closes the result window, which lets the click on Cmd_Execute return.
        result->Cmd_Exit_Click();
    });
    sql->Cmd_Execute()->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(ReadBack("Select Rate From Test Where TestCode = 'HEMO'"), "275");
    EXPECT_TRUE(prompter.Boxes().isEmpty()) << Boxes();
}

} // namespace
