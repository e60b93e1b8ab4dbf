// The SQL result window's rows written back, the window's own keys and the
// SQL window.
#include "core/GlobelData.h"
#include "core/SqlResultModel.h"
#include "core/widgets/Frm_SQL.h"
#include "core/widgets/Frm_SqlResult.h"
#include "platform/db/Connection.h"
#include "platform/prompt/Prompter.h"
#include "tests/support/MainDbFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The tests compare what the model shows with what a separate query through Value returns, so a
// change that stays in the model cannot pass as written.
class SqlResultTest : public MainDbFixture {
protected:
    // Changes one cell and leaves the row.
    static bool Edit(SqlResult::Model &model, int row, int column, const QString &text, QString *error = nullptr)
    {
        // setData only changes the cell in the model; the write to the table waits for CommitRow.
        // The result is checked here because some callers expect CommitRow to fail, and a cell
        // that refused the text must not be taken for that.
        EXPECT_TRUE(model.setData(model.index(row, column), text));
        return model.CommitRow(error);
    }
};

TEST_F(SqlResultTest, ATableRowIsWrittenBackByItsOriginalValues)
{
    SqlResult::Model model;
    model.Open(Globel::Deredarion(), "select TestCode, TestName, Rate from Test order by TestID");
    ASSERT_TRUE(model.IsUpdatable());
    EXPECT_EQ(model.Text(0, 0), "WBCHEMO");
    // Rows and columns count from 0: with the order by TestID, row 1 is the test with TestID 2,
    // and column 2 is Rate.
    ASSERT_TRUE(Edit(model, 1, 2, "125"));
    EXPECT_EQ(Value("Select Rate From Test Where TestID = 2"), "125");
    // The neighbouring row keeps its 100, which shows that the update was narrowed to the edited
    // row.
    EXPECT_EQ(Value("Select Rate From Test Where TestID = 1"), "100");
    EXPECT_EQ(model.Text(1, 2), "125");
    // The row is found again with its new values.
    ASSERT_TRUE(Edit(model, 1, 1, "Red Cells"));
    EXPECT_EQ(Value("Select TestName From Test Where TestID = 2"), "Red Cells");
}

TEST_F(SqlResultTest, ASavedQueryIsWrittenThroughItsTriggerAndOnlyForOneRow)
{
    SqlResult::Model model;
    model.Open(Globel::Deredarion(), "SELECT * FROM rptReviseTest");
    ASSERT_TRUE(model.IsUpdatable());
    ASSERT_TRUE(Edit(model, 0, 3, "300"));  // HEMO comes first by its code
    EXPECT_EQ(Value("Select Rate From Test Where TestCode = 'HEMO'"), "300");
    // A second test of the same code and name: the row no longer is one.
    Globel::Deredarion().Execute("Insert Into Test (TestID, TestCode, TestName, Rate) Values (9, 'HEMO', 'Complete Haemogram', 1)");
    QString error;
    EXPECT_FALSE(Edit(model, 0, 3, "400", &error));
    EXPECT_NE(error.indexOf("more than one row"), -1) << error.toStdString();
    // Both HEMO rows match the original values, so neither may be changed. The model then goes
    // back to 300, the last value that was written, and drops the 400.
    EXPECT_EQ(Value("Select Count(*) From Test Where Rate = 400"), "0");
    EXPECT_EQ(model.Text(0, 3), "300");
}

TEST_F(SqlResultTest, AJoinWritesEachChangedColumnIntoItsOwnTable)
{
    SqlResult::Model model;
    // The last argument makes this join writable. It gives the join itself and then one table name
    // for each selected column, in the order of the select list: TestCode belongs to Test,
    // ItemOrder and NormalDefault to TestItem.
    model.Open(Globel::Deredarion(),
               "SELECT Test.TestCode, TestItem.ItemOrder, TestItem.NormalDefault FROM Test INNER JOIN TestItem "
               "ON TestItem.TestID = Test.TestID ORDER BY Test.TestCode, TestItem.ItemOrder",
               SqlResult::Join{"Test JOIN TestItem ON TestItem.TestID = Test.TestID", {"Test", "TestItem", "TestItem"}});
    ASSERT_TRUE(model.IsUpdatable());
    // The old code and the item order are read before the edit, because they are needed afterwards
    // to find the changed rows in the tables.
    const QString code = model.Text(0, 0);
    const QString order = model.Text(0, 1);
    ASSERT_TRUE(model.setData(model.index(0, 2), "1 - 2"));
    // Both cells are changed before the single CommitRow, so one commit has to be split into an
    // update of TestItem and one of Test.
    ASSERT_TRUE(model.setData(model.index(0, 0), "NEWCODE"));
    ASSERT_TRUE(model.CommitRow());
    EXPECT_EQ(Value("Select Count(*) From Test Where TestCode = 'NEWCODE'"), "1");
    EXPECT_EQ(Value("Select TestItem.NormalDefault From TestItem Inner Join Test On Test.TestID = TestItem.TestID "
                    "Where Test.TestCode = 'NEWCODE' And TestItem.ItemOrder = ?",
                    {order}),
              "1 - 2");
    // Exactly one item took the new text, and the old code is gone: the rows were changed in
    // place, not copied, and no other item was touched.
    EXPECT_EQ(Value("Select Count(*) From TestItem Where NormalDefault = '1 - 2'"), "1");
    EXPECT_EQ(Value("Select Count(*) From Test Where TestCode = ?", {code}), "0");
}

TEST_F(SqlResultTest, OtherTextsAreReadOnly)
{
    // In these results a row or a column cannot be written back to a table: groups, a join given
    // without its Join description, distinct rows, a calculated column, and a view that has no
    // trigger to take the update.
    const char *const texts[] = {
        "SELECT TestCode, Count(*) FROM TestItem GROUP BY TestCode",
        "SELECT Test.TestCode, TestItem.Item FROM Test INNER JOIN TestItem ON TestItem.TestID = Test.TestID",
        "SELECT DISTINCT TestCode FROM TestItem",
        "SELECT TestCode, Rate * 2 FROM Test",
        "SELECT * FROM BrowseTestList",  // a saved query without an update trigger
    };
    for (const char *text : texts) {
        SqlResult::Model model;
        model.Open(Globel::Deredarion(), text);
        EXPECT_FALSE(model.IsUpdatable()) << text;
        // Cell (0, 0) is the plain TestCode column even in the text with Rate * 2, so one unfit
        // column makes the whole result read-only, not just itself.
        EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable) << text;
        EXPECT_FALSE(model.setData(model.index(0, 0), "X")) << text;
    }
}

TEST_F(SqlResultTest, ACodeMayNotBeBlankNorTakenByAnotherRow)
{
    SqlResult::Model model;
    model.SetUniqueCode({"Test", "TestCode"});
    model.Open(Globel::Deredarion(), "SELECT * FROM rptReviseTest");
    // Two blanks count as a blank code, and "plthemo" clashes with the stored PLTHEMO because
    // letter case is ignored. Only a part of each message is compared.
    const struct { const char *code; const char *message; } cases[] = {
        {"  ", "Code Can't be left as Blank "},
        {"plthemo", "PLTHEMO"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(Edit(model, 0, 0, c.code, &error)) << c.code;
        EXPECT_NE(error.indexOf(c.message), -1) << error.toStdString();
        // A refused commit puts the old code back into the row, so the second case starts from
        // HEMO again.
        EXPECT_EQ(model.Text(0, 0), "HEMO");
    }
    EXPECT_EQ(Value("Select Count(*) From Test Where TestCode = 'HEMO'"), "1");
    // The row's own code, in other letters, is no clash.
    EXPECT_TRUE(Edit(model, 0, 0, "hemo"));
}

TEST_F(SqlResultTest, AFailingStatementShowsItsDescriptionAndNoRowsShowNothing)
{
    // ShowSqlResult returns false in three different situations here: the statement fails, it
    // gives no rows by its nature, or its result is empty. Only the failure brings up a box.
    EXPECT_FALSE(Globel::ShowSqlResult("SELECT * FROM NoSuchTable"));
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_NE(prompter.Boxes()[0].text.indexOf("NoSuchTable", 0, Qt::CaseInsensitive), -1);
    prompter.Clear();
    // The update is carried out although the return value is false; false means here that no
    // window was shown.
    EXPECT_FALSE(Globel::ShowSqlResult("UPDATE Test SET Rate = 5 WHERE TestID = 1"));
    EXPECT_EQ(Value("Select Rate From Test Where TestID = 1"), "5");
    EXPECT_FALSE(Globel::ShowSqlResult("SELECT * FROM Test WHERE TestID = 99"));
    EXPECT_TRUE(prompter.Boxes().isEmpty());
}

// Drives the result window once it is open: edits the first cell, then
// what `leave` does.
void WhenResultOpen(const QString &text, const std::function<void(Frm_SqlResult *)> &leave, bool *opened)
{
    // ShowSqlResult does not return until its window closes, so this has to be queued before that
    // call and runs inside it. The lambda copies its arguments because this function has ended by
    // then; the flag behind `opened` must still exist.
    QTimer::singleShot(0, [=] {
        Frm_SqlResult *form = Frm_SqlResult::Current();
        if (!form || !form->isVisible())
            return;
        *opened = true;
        QApplication::setActiveWindow(form);
        QTableView *grid = form->DataGrid1();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = grid->indexWidget(grid->currentIndex());
        if (!editor) {
            ADD_FAILURE() << "no cell editor";
            // Without closing the window here, ShowSqlResult would keep waiting and the test would
            // never end.
            form->reject();
            return;
        }
        editor->setFocus();
        // The old text is selected first so that typing replaces it. An empty `text` types
        // nothing, so the selection has to be deleted by its own key.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, text);
        leave(form);
    });
}

TEST_F(SqlResultTest, ExitRefusesABlankFirstCellAndEscClosesAnyway)
{
    bool opened = false;
    WhenResultOpen(
        "",
        [](Frm_SqlResult *form) {
            QTest::mouseClick(form->Cmd_Exit(), Qt::LeftButton);
            EXPECT_TRUE(form->isVisible());
            // Exit has left the window open, so Esc must end it, or the call to ShowSqlResult
            // below would not return.
            QTest::keyClick(form->DataGrid1(), Qt::Key_Escape);
        },
        &opened);
    // True tells that the result was shown, not that something was written: the HEMO row is still
    // stored at the end.
    EXPECT_TRUE(Globel::ShowSqlResult("SELECT * FROM rptReviseTest", "Revise"));
    EXPECT_TRUE(opened);
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(prompter.Boxes()[0].text, "Code Can't be left as Blank \r\n Please Give any code");
    EXPECT_EQ(prompter.Boxes()[0].title, "Blank Test Code");
    EXPECT_EQ(Value("Select Count(*) From Test Where TestCode = 'HEMO'"), "1");
}

TEST_F(SqlResultTest, ExitWritesTheEditedRowEscDropsIt)
{
    bool opened = false;
    WhenResultOpen(
        "ZZ1", [](Frm_SqlResult *form) { QTest::keyClick(form->DataGrid1(), Qt::Key_Escape); },
        &opened);
    EXPECT_TRUE(Globel::ShowSqlResult("SELECT TestCode, Rate FROM Test ORDER BY TestCode"));
    EXPECT_EQ(Value("Select Count(*) From Test Where TestCode = 'ZZ1'"), "0");
    opened = false;
    // The cell editor is still open when Exit is clicked, so the typed text has to be taken from
    // it into the row and written before the window closes.
    WhenResultOpen("ZZ2", [](Frm_SqlResult *form) { QTest::mouseClick(form->Cmd_Exit(), Qt::LeftButton); }, &opened);
    EXPECT_TRUE(Globel::ShowSqlResult("SELECT TestCode, Rate FROM Test ORDER BY TestCode"));
    EXPECT_TRUE(opened);
    EXPECT_EQ(Value("Select Count(*) From Test Where TestCode = 'ZZ2'"), "1");
    EXPECT_TRUE(prompter.Boxes().isEmpty()) << prompter.BoxTexts().join("/").toStdString();
}

TEST_F(SqlResultTest, SqlWindowCapitalisesExecutesAndSaves)
{
    Frm_SQL form;
    form.show();
    QApplication::setActiveWindow(&form);
    form.Txt_Sql()->setFocus();
    EXPECT_FALSE(form.Cmd_Execute()->isEnabled());
    // Capitals are applied to everything typed, the quoted 'hemo' included.
    QTest::keyClicks(form.Txt_Sql(), "select * from test where testcode = 'hemo'");
    EXPECT_EQ(form.Txt_Sql()->toPlainText(), "SELECT * FROM TEST WHERE TESTCODE = 'HEMO'");
    EXPECT_TRUE(form.Cmd_Execute()->isEnabled());
    // Cancel empties the text, which disables Execute again; a single typed letter is enough to
    // enable it.
    form.Cmd_Cancel()->click();
    EXPECT_FALSE(form.Cmd_Execute()->isEnabled());
    QTest::keyClicks(form.Txt_Sql(), "u");
    EXPECT_TRUE(form.Cmd_Execute()->isEnabled());

    // A refused text shows its description and stays for correction.
    form.Txt_Sql()->setPlainText("SELEC * FROM TEST");
    form.Cmd_Execute()->click();
    EXPECT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(form.Txt_Sql()->toPlainText(), "SELEC * FROM TEST");

    form.Txt_Sql()->setPlainText("UPDATE TEST SET RATE = 7");
    form.Cmd_Execute()->click();
    // The update has no Where, so the 4 are all the tests in the table.
    EXPECT_EQ(Value("Select Count(*) From Test Where Rate = 7"), "4");

    // The text has stayed in the box after Execute, so Save still has it to store. Save then
    // empties the box, and the second click, with nothing to store, adds no further row.
    form.Cmd_Save()->click();
    EXPECT_TRUE(form.Txt_Sql()->toPlainText().isEmpty());
    form.Cmd_Save()->click();
    EXPECT_EQ(Value("Select Count(*) From Sqldump"), "1");
    EXPECT_EQ(Value("Select SqlStr From Sqldump"), "UPDATE TEST SET RATE = 7");
}

} // namespace
