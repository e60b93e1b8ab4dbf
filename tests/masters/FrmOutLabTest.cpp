/*
 * Drives the outsource laboratory screen with its rate list, and tests the grid's code check both
 * by direct call and inside the screen. The tests fill the head boxes and the grid, by keyboard or
 * by setting texts, save, and read OutsourceLab, OutsourceLabRate and the number series back from
 * the database. Replies for the prompter and picks for the search list are set up before the click
 * that needs them, because the window is answered inside that call. A laboratory and its rates
 * belong together through OutsourceLabID, so they are saved, loaded, printed and deleted as one.
 */
#include "masters/Frm_OutLab.h"
#include "masters/MasterScreens.h"
#include "masters/RateGrid.h"

#include "core/widgets/GlobelKeys.h"
#include "platform/grid/FlexGrid.h"
#include "tests/masters/ViewerWatch.h"
#include "tests/support/EntryScreenFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Forms::Answer;

class FrmOutLabTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override { Masters::RegisterScreens(); }

    Frm_OutLab *Open()
    {
        Frm_OutLab *form = OpenScreen<Frm_OutLab>("Frm_OutLab");
        EXPECT_NE(form, nullptr) << Boxes();
        return form;
    }
    FlexGrid *Grid(Frm_OutLab *form) { return form->findChild<FlexGrid *>("Grd_Lab"); }
    QPushButton *Button(Frm_OutLab *form, const char *name) { return form->findChild<QPushButton *>(name); }
    // Gives the number the next new laboratory will take. It reads 1 until a new one is saved or,
    // as a test below shows, until a save is refused for its rate list.
    QString Counter() { return ReadBack("Select CounterValue From CounterProfile Where CounterName = 'OutsourceLabID'"); }
    // One rate line typed into the grid's editor: code, Enter, rate, days.
    static void TypeLine(const QString &code, const QString &rate, const QString &days)
    {
        // The grid's editor must have the focus on the code column. Each Enter moves it on, and
        // the last one leaves it ready for the code of the next line.
        Type(code);
        Enter();
        // Selects what the accepted code has put into the cell, so that typing replaces it. For
        // PLTHEMO the catalogue gives rate 80 and days 0; without the selection the typed 70 would
        // be added to that 80.
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(rate);
        Enter();
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(days);
        Enter();
    }
};

} // namespace

TEST_F(FrmOutLabTest, LaboratoryTypedByKeyboardIsSavedAndFoundAgainByEnter)
{
    Frm_OutLab *form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Outsource Lab Creation / Rate List");
    EXPECT_TRUE(form->isModal() || form->windowModality() == Qt::ApplicationModal);
    FlexGrid *grid = Grid(form);
    EXPECT_EQ(grid->Cols(), 5);
    EXPECT_EQ(grid->TextMatrix(0, 4), "ReportDays");
    ASSERT_EQ(Focused(), "OutLabCode");

    Type("city");
    Enter();
    EXPECT_EQ(form->OutLabCode()->text(), "CITY");
    ASSERT_EQ(Focused(), "OutLabName");
    Type("city diagnostics");
    Enter();
    Enter(4);  // the addresses and phones left empty
    ASSERT_EQ(Focused(), "RType");
    // One step down from the first entry. "% Type" is the choice that shows the Percentage box, so
    // the next Enter leads there instead of straight into the grid.
    Key(Qt::Key_Down);  // "% Type"
    EXPECT_EQ(form->RType()->currentText(), "% Type");
    EXPECT_TRUE(form->Percentage()->isVisible());
    Enter();
    Type("40");
    Enter();
    ASSERT_EQ(Focused(), "Txt_GrdLab");
    TypeLine("wbchemo", "90", "2");
    EXPECT_EQ(grid->TextMatrix(1, 0), "1");  // the TestID from the catalogue
    EXPECT_EQ(grid->TextMatrix(1, 1), "WBCHEMO");
    EXPECT_EQ(grid->TextMatrix(1, 2), "Total and Differential Leucocyte Count");
    TypeLine("pltHemo", "70", "1");
    // Four rows are the headings, the two typed lines and the empty entry row that follows them.
    ASSERT_EQ(grid->Rows(), 4);
    form->Cmd_Save()->click();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();

    // The rate type is stored as Yes for "% Type" and No for "Actual Rate".
    EXPECT_EQ(ReadBack("Select OutLabName & '|' & RateType & '|' & Percentage From OutsourceLab Where "
                       "OutLabCode = 'CITY'"),
              "City Diagnostics|Yes|40");
    EXPECT_EQ(ReadBack("Select OutsourceLabID From OutsourceLab Where OutLabCode = 'CITY'"), "1");
    EXPECT_EQ(ReadBack("Select Rate & '|' & ReportDays From OutsourceLabRate Where OutsourceLabID = 1 And "
                       "TestCode = 'PLTHEMO'"),
              "70|1");
    EXPECT_EQ(ReadBack("Select Count(*) From OutsourceLabRate Where OutsourceLabID = 1"), "2");
    EXPECT_EQ(Counter(), "2");
    // The save emptied the screen: only the headings and one entry row are left.
    EXPECT_EQ(grid->Rows(), 2);

    // Enter on the code loads it, the rates by name.
    form->OutLabCode()->setFocus();
    Type("city");
    // No reply is prepared, as Enter on a stored code is expected to load it and change the
    // caption to "&Update".
    Enter();
    EXPECT_EQ(form->Cmd_Save()->text(), "&Update");
    EXPECT_EQ(form->OutsourceLabID()->text(), "1");
    ASSERT_EQ(grid->Rows(), 4);
    // The rates come back ordered by test name, not as typed: "Platelet Count..." stands before
    // "Total and Differential...", so PLTHEMO moves to row 1 and WBCHEMO, with its 90, to row 2.
    EXPECT_EQ(grid->TextMatrix(1, 1), "PLTHEMO");
    EXPECT_EQ(grid->TextMatrix(2, 3), "90");
    EXPECT_EQ(form->RType()->currentText(), "% Type");
}

TEST_F(FrmOutLabTest, CodeIsStoredInCapitalsOnlyAfterEnter)
{
    Frm_OutLab *form = Open();
    ASSERT_NE(form, nullptr);
    // Typing alone capitalises the first letter, giving "Abc"; the step to full capitals happens
    // on Enter. A save without Enter stores the code as it stands in the box.
    const struct {
        bool enter;
        const char *stored;
    } cases[] = {{true, "ABC"}, {false, "Abc"}};
    for (const auto &c : cases) {
        form->Cmd_Refresh_Click();
        form->OutLabCode()->setFocus();
        Type("abc");
        if (c.enter)
            Enter();
        form->findChild<QLineEdit *>("OutLabName")->setText("Name");
        // Three rows are the headings, one rate line and the entry row. With two rows the save
        // would be refused for an empty rate list.
        Grid(form)->SetRows(3);
        Grid(form)->SetTextMatrix(1, 1, "HEMO");
        form->Cmd_Save()->click();
        EXPECT_EQ(ReadBack("Select OutLabCode From OutsourceLab Where OutLabCode = ?", {c.stored}), c.stored) << Boxes();
        // Removes the laboratory, so that the next case starts with an empty table.
        Globel::Deredarion().Execute("Delete From OutsourceLab");
    }
}

TEST_F(FrmOutLabTest, RefusedRateListWritesNothingButUsesTheNumber)
{
    Frm_OutLab *form = Open();
    ASSERT_NE(form, nullptr);
    form->OutLabCode()->setText("NEW");
    form->findChild<QLineEdit *>("OutLabName")->setText("New Lab");
    form->Cmd_Save()->click();
    EXPECT_EQ(prompter.BoxTexts().value(0), "Number of rows must be more then two rows \r") << Boxes();
    // The number is taken from the series before the rate list is checked, so a refused save
    // leaves a gap: the series stands at 2 with no laboratory stored.
    EXPECT_EQ(Counter(), "2");
    EXPECT_EQ(ReadBack("Select Count(*) From OutsourceLab"), "0");
    EXPECT_EQ(form->OutLabCode()->text(), "NEW");  // the screen stays for correction
    EXPECT_EQ(form->findChild<QLineEdit *>("OutLabName")->text(), "New Lab");

    // Delete and Print with no laboratory loaded do nothing.
    prompter.Clear();
    ViewerWatch watch;
    Button(form, "Cmd_Delete")->click();
    Button(form, "Cmd_Print")->click();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
    EXPECT_TRUE(watch.shown.isEmpty());
}

TEST_F(FrmOutLabTest, ExistingCodeIsRewrittenAndPrinted)
{
    // Stored past the screen with number 5, so the series stays at 1. The percentage 25 goes with
    // rate type No, a pair in which the screen hides the percentage and could lose it on saving.
    Globel::Deredarion().Execute(
        "Insert Into OutsourceLab (OutsourceLabID, OutLabCode, OutLabName, RateType, Percentage) "
        "Values (5, 'REF', 'Reference Lab', 'No', 25)");
    Globel::Deredarion().Execute("Insert Into OutsourceLabRate (OutsourceLabID, TestID, TestCode, TestName, Rate, "
                                 "ReportDays) Values (5, 2, 'RBCHEMO', 'Haemoglobin and Red Cell Indices', 150, 3)");
    Frm_OutLab *form = Open();
    ASSERT_NE(form, nullptr);
    form->OutLabCode()->setText("ref");
    form->findChild<QLineEdit *>("OutLabName")->setText("Typed Name");
    // Enter was never pressed on the code, so the save itself finds that REF exists and asks. OK
    // loads the stored laboratory over the typed values, which is why "Typed Name" does not
    // survive.
    prompter.Answer(Answer::Ok);
    form->Cmd_Save()->click();
    ASSERT_FALSE(prompter.Boxes().isEmpty());
    EXPECT_EQ(prompter.Boxes().first().text, "Entry Found !! \r\nChange/Modify Entry");
    // OK is preselected in this question, unlike the one on the doctor screen, where it is Cancel.
    EXPECT_EQ(prompter.Boxes().first().defaultButton, Answer::Ok);
    // The stored laboratory was loaded and saved back: one laboratory, its
    // percentage kept though "Actual Rate" hides it.
    EXPECT_EQ(ReadBack("Select Count(*) From OutsourceLab"), "1");
    EXPECT_EQ(ReadBack("Select OutLabName & '|' & RateType & '|' & Percentage From OutsourceLab"),
              "Reference Lab|No|25");
    EXPECT_EQ(ReadBack("Select Rate From OutsourceLabRate Where OutsourceLabID = 5"), "150");
    // Rewriting an existing laboratory takes no number from the series.
    EXPECT_EQ(Counter(), "1");

    // Loaded by the search list, printed with its rates.
    bool opened = false;
    PickWhenOpen("REF", &opened);
    form->Cmd_Search_Click();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(form->Percentage()->isVisible());
    ViewerWatch watch;
    Button(form, "Cmd_Print")->click();
    ASSERT_EQ(watch.shown.size(), 1) << Boxes();
    EXPECT_TRUE(watch.shown[0].contains("Reference Lab"));
    EXPECT_TRUE(watch.shown[0].contains("Haemoglobin and Red Cell Indices"));

    // Delete removes it with its rates.
    prompter.Answer(Answer::Ok);
    Button(form, "Cmd_Delete")->click();
    EXPECT_EQ(ReadBack("Select Count(*) From OutsourceLab"), "0");
    EXPECT_EQ(ReadBack("Select Count(*) From OutsourceLabRate"), "0");
}

TEST_F(FrmOutLabTest, RateGridChecksTheCodeTypedInARow)
{
    // The check looks codes up in the test catalogue, so the log-in has to come before the first
    // CheckCode() call.
    ASSERT_TRUE(LogIn());
    const RateGrid::Columns &columns = OutLab::GridRules();
    // The row passed to CheckCode() is an index into this list, counted from zero. Row 1 holds
    // RBCHEMO, so WBCHEMO typed there is already used by row 0, while RBCHEMO is accepted as its
    // own code. Row 2 lies past the end and stands for the entry row.
    const QStringList codes = {"WBCHEMO", "RBCHEMO"};
    using R = RateGrid::CodeCheck;
    const struct {
        int row;
        const char *typed;
        R::Result result;
    } cases[] = {
        {1, "wbchemo", R::InList},    // another row's code
        {1, "rbchemo ", R::Accepted},  // the row's own
        {2, "NOSUCH", R::NotFound},
        {2, "plthemo", R::Accepted},  // the entry row
    };
    for (const auto &c : cases) {
        const R check = RateGrid::CheckCode(codes, c.row, c.typed, columns);
        EXPECT_EQ(check.result, c.result) << c.typed;
    }
    const R found = RateGrid::CheckCode(codes, 2, "plthemo", columns);
    EXPECT_EQ(found.code, "PLTHEMO");
    // The cells an accepted code fills, as column and text: TestID, name, rate and report days.
    // Column 1 is absent because the code itself comes back in found.code, in capitals.
    const QVector<std::pair<int, QString>> cells = {
        {0, "3"}, {2, "Platelet Count and Indices"}, {3, "80"}, {4, "0"}};
    EXPECT_EQ(found.cells, cells);

    // In the screen: an unknown code stays in the editor, a letter never
    // reaches the days.
    Frm_OutLab *form = OpenScreen<Frm_OutLab>("Frm_OutLab");
    ASSERT_NE(form, nullptr);
    form->GridEditor()->setFocus();
    Type("nosuch");
    Enter();
    EXPECT_EQ(prompter.Boxes().value(0).text, "Testcode not found  ");
    EXPECT_EQ(prompter.Boxes().value(0).title, "Error");
    // The refused text stays as typed and the cell stays on the code column, so the user can
    // correct it.
    EXPECT_EQ(form->GridEditor()->text(), "nosuch");
    EXPECT_EQ(Grid(form)->Col(), 1);
    // The filter takes the key by reference and swallows it by setting it to 0. The rule depends
    // on the grid's current column, so SetCol() has to come before the call.
    int days = 'x';
    Grid(form)->SetCol(4);
    Globel::FilterGridKey(Grid(form), days, columns.filter);
    EXPECT_EQ(days, 0);
    // The rate column accepts a decimal point, so this key comes back unchanged.
    int rate = '.';
    Grid(form)->SetCol(3);
    Globel::FilterGridKey(Grid(form), rate, columns.filter);
    EXPECT_EQ(rate, '.');
}
