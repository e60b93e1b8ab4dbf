/*
 * Drives the test master's screen logic against a real database and checks what it asks, shows and
 * stores. The fixture opens the database of a program folder and refreshes the screen; a test then
 * fills logic.Fields and logic.Rows as a user would, calls LoadTest, Save or Delete, and compares
 * the recorded boxes, the screen state and the rows read back by SQL. An answer must be queued
 * before the call that asks for it, because the question is raised inside that call. The TESTID
 * counter in CounterProfile is shared state: it holds the next free number, 5 at the start of a
 * fixture test. The plain TEST cases cover the helper functions for grid lines, typing and age
 * captions, which need no database.
 */
#include "masters/TestMasterLogic.h"

#include "core/GlobelData.h"
#include "core/widgets/GlobelSave.h"
#include "platform/prompt/Prompter.h"
#include "tests/support/TestProgramFolder.h"

#include <functional>
#include <gtest/gtest.h>

using namespace TestMaster;
using Forms::Answer;

namespace {

// Columns 1 to 3 hold the name, default result and unit. Column 0, the row number, and the
// remaining columns stay as BlankLine leaves them, so a line made here has no help code in column
// 13 and no reference values.
Line MakeLine(const QString &name, const QString &value = QString(), const QString &unit = QString())
{
    Line line = BlankLine();
    line[1] = name;
    line[2] = value;
    line[3] = unit;
    return line;
}

// The logic is never handed the prompter, yet its boxes are recorded there and its questions take
// the answers queued there. That is why the prompter has to exist for as long as the logic does.
class TestMasterLogicTest : public ::testing::Test {
protected:
    // When the folder is not valid the fatal assertion ends SetUp, and the test body is then
    // skipped. The database has to be open before Refresh, which reads the next test number from
    // it.
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
        logic.Refresh();
    }
    // Runs before the fixture's members are destroyed, so the database is closed while its folder
    // still exists.
    void TearDown() override { Globel::CloseDeredarions(); }

    // A new test typed on a refreshed screen: header and two finished lines.
    void TypeNewTest(const QString &code = "LIPID")
    {
        // GroupChosen is called besides setting GroupName because the name alone does not set
        // GroupID. The name is given in lower case and still finds HAEMATOLOGY, group 1. The
        // trailing blank line is the entry row, which a save does not store, so three rows here
        // become two TestItem records.
        logic.Fields["TestCode"] = code;
        logic.Fields["TestName"] = "Lipid Profile";
        logic.Fields["GroupName"] = "HAEMATOLOGY";
        logic.GroupChosen("haematology");
        logic.Fields["Rate"] = "350";
        logic.Fields["ReportDays"] = "1";
        logic.Rows = {MakeLine("Cholesterol", "", "mg/dL"), MakeLine("Triglycerides", "", "mg/dL"),
                      BlankLine()};
    }

    // Also used to read a single number such as a TestID. Text that is no number gives 0, so a
    // missing value cannot be told from a real 0 here.
    static int Count(const QString &sql, const QVariantList &params = {})
    {
        return Globel::GetValue(sql, params).toInt();
    }
    // The value is the number the next new test will get, not the last one used. With 5 in the
    // counter a saved test becomes number 5 and the counter moves to 6.
    static QString Series() { return Globel::GetValue("Select CounterValue From CounterProfile Where CounterName = 'TESTID'"); }
    // Stands in for other windows that saved tests. The number already shown in logic.Fields stays
    // as it is until the next Refresh.
    static void SetSeries(int value)
    {
        Globel::Deredarion().Execute("Update CounterProfile Set CounterValue = ? Where CounterName = 'TESTID'", {value});
    }

    // Members are destroyed in reverse order, so the logic goes first, then the prompter, and the
    // folder last.
    TestProgramFolder folder;
    Forms::ScriptedPrompter prompter;
    Logic logic;
};

} // namespace

TEST_F(TestMasterLogicTest, RefusedSavesShowTheirMessagesInOrderAndWriteNothing)
{
    // One refused save: the change spoils a correctly typed test, and boxes lists the messages
    // expected, in order. The change also gets the prompter so that it can queue an answer.
    struct Case {
        const char *what;
        std::function<void(Logic &, Forms::ScriptedPrompter &)> change;
        QStringList boxes;
    };
    // Several cases break two things at once to pin down the order of the checks. With the group
    // name blank and no entry mode, only the group name message appears, so that check comes first
    // and stops the save. No mode together with an empty department reports the mode, and an empty
    // department together with an empty code reports the department. Some refusals are followed by
    // the general CheckEntries box and others are not, so the whole list is compared and not just
    // its first text.
    const Case cases[] = {
        {"group name empty", [](Logic &l, auto &) { l.Fields["GroupName"] = "  "; l.EntryMode = Entry::Mode::None; },
         {Text::FillGroupName}},
        {"no entry mode", [](Logic &l, auto &) { l.EntryMode = Entry::Mode::None; l.Fields["DeptID"].clear(); },
         {Text::NoMode, Text::CheckEntries}},
        {"department empty", [](Logic &l, auto &) { l.Fields["DeptID"].clear(); l.Fields["TestCode"].clear(); },
         {QString(Text::FillDeptID) + "\r", Text::CheckEntries}},  // ShowMessage's line end
        {"code empty", [](Logic &l, auto &) { l.Fields["TestCode"].clear(); },
         {Text::FillTestCode, Text::CheckEntries}},
        {"code exists, Cancel", [](Logic &l, auto &p) { l.Fields["TestCode"] = "esr"; p.Answer(Answer::Cancel); },
         {Text::EntryFound, Text::CheckEntries}},
        {"first line empty", [](Logic &l, auto &) { l.Rows[0][1].clear(); l.Rows[0][2].clear(); },
         {Text::FillOneRow}},
        {"only the entry row", [](Logic &l, auto &) { l.Rows = {MakeLine("Typed, never entered")}; },
         {Text::TooFewRows}},
        {"rate not a number", [](Logic &l, auto &) { l.Fields["Rate"] = "1.2.3"; },
         {QString(Text::FillNumber) + "1.2.3"}},
    };
    // Gives the "code exists" case a test to collide with. That case types "esr" in lower case, so
    // the search for an existing code must ignore case.
    Globel::Deredarion().Execute(
        "Insert Into Test (DeptID, TestID, TestCode, TestType, GroupID) Values ('D001', 9, 'ESR', 0, 1)");
    // Counted after the insert above, so the ESR row is part of the starting figures and any
    // difference later comes from a save.
    const int tests = Count("Select Count(*) From Test");
    const int items = Count("Select Count(*) From TestItem");
    for (const Case &c : cases) {
        // Each case starts from a fresh screen, since the previous change would otherwise still be
        // in the fields and rows. The boxes are cleared before the change runs, because the change
        // may queue an answer that this case needs.
        logic.Refresh();
        TypeNewTest();
        prompter.Clear();
        c.change(logic, prompter);
        EXPECT_FALSE(logic.Save().Done()) << c.what;
        EXPECT_EQ(prompter.BoxTexts(), c.boxes) << c.what;
        EXPECT_EQ(Count("Select Count(*) From Test"), tests) << c.what;
        EXPECT_EQ(Count("Select Count(*) From TestItem"), items) << c.what;
        // A refused save must not use up a number either, so the counter stays at 5 through all
        // cases.
        EXPECT_EQ(Series(), "5") << c.what;
    }
}

// The logic is in add mode after the refresh, and there an existing code leads to a question
// first. Ok loads the test and switches to edit mode, which also turns the button caption into
// "&Update". The code is typed in lower case, while the stored one is WBCHEMO.
TEST_F(TestMasterLogicTest, EntryFoundQuestionIsWordedAsTheScreenAsksIt)
{
    logic.Fields["TestCode"] = "wbchemo";
    prompter.Answer(Answer::Ok);
    logic.LoadTest();
    ASSERT_EQ(prompter.Boxes().size(), 1);
    const auto box = prompter.Boxes().first();
    EXPECT_EQ(box.text, "Entry Found !! \r\nChange/Modify Entry");
    EXPECT_EQ(box.title, "Modify Entry");
    EXPECT_EQ(box.buttons, Forms::Buttons::OkCancel);
    EXPECT_EQ(box.icon, Forms::Icon::Question);
    EXPECT_EQ(box.defaultButton, Answer::Ok);
    EXPECT_EQ(logic.EntryMode, Entry::Mode::Edit);
    EXPECT_EQ(logic.SaveCaption(), "&Update");
    EXPECT_EQ(logic.Fields["TestID"], "1");
    EXPECT_EQ(logic.Fields["GroupName"], "HAEMATOLOGY");
    EXPECT_EQ(logic.Rows.size(), 8);  // seven lines and the entry row
    EXPECT_EQ(logic.Rows[0][1], "Total Leucocyte Count");
}

// Follows one test through its whole life, so the steps depend on each other: the number 5 given
// by the first save is used in the queries of all later steps.
TEST_F(TestMasterLogicTest, NewTestIsStoredReloadedEditedAndDeleted)
{
    TypeNewTest();
    // The number shown is the counter's present value; the save reads the counter again.
    EXPECT_EQ(logic.Fields["TestID"], "5");
    ASSERT_TRUE(logic.Save().Done()) << prompter.BoxTexts().join(" / ").toStdString();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());

    Db::Recordset test = Globel::OpenRecordset("Select * From Test Where TestCode = 'LIPID'");
    ASSERT_EQ(test.RecordCount(), 1);
    EXPECT_EQ(Globel::NullToText(test.Value("TestID")), "5");
    // TestType 0 marks a test and 1 a profile. GroupID 1 below comes from GroupChosen, and
    // PrintRefValue is stored as "No" although nothing was typed for it.
    EXPECT_EQ(Globel::NullToText(test.Value("TestType")), "0");
    EXPECT_EQ(Globel::NullToText(test.Value("DeptID")), "D001");
    EXPECT_EQ(Globel::NullToText(test.Value("GroupID")), "1");
    EXPECT_EQ(Globel::NullToText(test.Value("Rate")), "350");
    EXPECT_EQ(Globel::NullToText(test.Value("PrintRefValue")), "No");
    // ItemOrder numbers the lines from 1 in grid order, and each line carries the test's code as
    // well as its number, so both must agree with the header row.
    Db::Recordset items = Globel::OpenRecordset("Select ItemOrder, Item, TestCode From TestItem Where TestID = 5 Order By ItemOrder");
    ASSERT_EQ(items.RecordCount(), 2);
    EXPECT_EQ(items.Value(0).toInt(), 1);
    EXPECT_EQ(items.Value(1).toString(), "Cholesterol");
    EXPECT_EQ(items.Value(2).toString(), "LIPID");
    items.MoveNext();
    EXPECT_EQ(items.Value(0).toInt(), 2);
    EXPECT_EQ(items.Value(1).toString(), "Triglycerides");
    EXPECT_EQ(Series(), "6");
    // After the save the screen is back in add mode with the next number.
    EXPECT_EQ(logic.EntryMode, Entry::Mode::Add);
    EXPECT_EQ(logic.Fields["TestID"], "6");
    EXPECT_TRUE(logic.Fields["TestCode"].isEmpty());

    // Reloading through the code shows the same lines.
    logic.Fields["TestCode"] = "lipid";
    prompter.Answer(Answer::Ok);
    logic.LoadTest();
    ASSERT_EQ(logic.EntryMode, Entry::Mode::Edit);
    // Two stored lines and the blank entry row, which loading adds again.
    ASSERT_EQ(logic.Rows.size(), 3);
    EXPECT_EQ(logic.Rows[0][1], "Cholesterol");
    EXPECT_EQ(logic.Rows[1][1], "Triglycerides");
    EXPECT_TRUE(logic.Rows[2][1].isEmpty());
    EXPECT_EQ(logic.Fields["TestInitial"], "LIPID");  // filled from the code on load

    // Editing replaces the lines and advances the series once more.
    logic.Rows = {MakeLine("HDL Cholesterol (Friedewald's)"), BlankLine()};
    ASSERT_TRUE(logic.Save().Done());
    // The test keeps number 5 although the edit moves the counter from 6 to 7. Number 6 is
    // therefore skipped, and the next new test will be 7.
    EXPECT_EQ(Count("Select Count(*) From Test Where TestID = 5"), 1);
    EXPECT_EQ(Globel::GetValue("Select Item From TestItem Where TestID = 5"), "HDL Cholesterol (Friedewald`s)");
    EXPECT_EQ(Count("Select Count(*) From TestItem Where TestID = 5"), 1);
    EXPECT_EQ(Series(), "7");

    // Delete on a loaded test removes its rows after the question.
    Globel::Deredarion().Execute("Insert Into CentreRate (CentreCode, TestID, TestCode, Rate) Values ('NORTH', 5, 'LIPID', 300)");
    Globel::Deredarion().Execute("Insert Into TestHelp (TestId, Helpcode, SNo) Values (5, 'LIP0001', 1), (1, 'LIP0001', 1)");
    Globel::Deredarion().Execute("Insert Into TestAgeCaption (TestID, NormalDefault) Values (5, '01-03 Day')");
    Globel::Deredarion().Execute("Update TestItem Set HelpCode = 'LIP0001' Where TestID = 5");
    logic.Fields["TestCode"] = "LIPID";
    // In edit mode LoadTest asks nothing, so no answer is queued for it. The one queued below
    // belongs to the question of Delete.
    logic.EntryMode = Entry::Mode::Edit;
    logic.LoadTest();
    prompter.Clear();
    prompter.Answer(Answer::Ok);
    EXPECT_TRUE(logic.Delete().Done());
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"Delete/Remove This Entry"});
    EXPECT_EQ(Count("Select Count(*) From Test Where TestID = 5"), 0);
    EXPECT_EQ(Count("Select Count(*) From TestItem Where TestID = 5"), 0);
    EXPECT_EQ(Count("Select Count(*) From CentreRate Where TestID = 5"), 0);
    EXPECT_EQ(Count("Select Count(*) From TestHelp Where Helpcode = 'LIP0001'"), 1);  // test 1's stays
    EXPECT_EQ(Count("Select Count(*) From TestAgeCaption Where TestID = 5"), 1);
    EXPECT_EQ(logic.EntryMode, Entry::Mode::Add);
}

// Delete returns an outcome that is not done whenever it removes nothing, whether it refused by
// itself or the user cancelled. The prompter tells the two apart: no box was shown in the first
// case.
TEST_F(TestMasterLogicTest, DeleteNeedsALoadedTestAndSparesTheBloodCountTests)
{
    // A test typed in add mode is not stored: nothing is removed, nothing asked.
    TypeNewTest("WBCHEMO");
    logic.Fields["TestID"] = "1";
    EXPECT_FALSE(logic.Delete().Done());
    // Edit mode alone is not enough, since the code is still WBCHEMO. The next step turns it
    // round: another code, but add mode. Both are refused without a question, so the user is never
    // asked about a delete that cannot happen.
    logic.EntryMode = Entry::Mode::Edit;
    EXPECT_FALSE(logic.Delete().Done());
    logic.Fields["TestCode"] = "ESR";
    logic.EntryMode = Entry::Mode::Add;
    EXPECT_FALSE(logic.Delete().Done());
    EXPECT_TRUE(prompter.Boxes().isEmpty());
    EXPECT_EQ(Count("Select Count(*) From Test Where TestID = 1"), 1);

    // Cancel on the question keeps the test.
    logic.Fields["TestCode"] = "RBCHEMO";
    prompter.Answer(Answer::Ok);
    logic.LoadTest();
    // The code on the screen is changed after loading so that the protection of the blood count
    // codes does not end Delete before its question. What is then tested is the Cancel answer, and
    // the eight lines of test 2 must remain.
    logic.Fields["TestCode"] = "OTHER";
    prompter.Answer(Answer::Cancel);
    EXPECT_FALSE(logic.Delete().Done());
    EXPECT_EQ(Count("Select Count(*) From TestItem Where TestID = 2"), 8);
}

// The highest number allowed is 5724. The counter may move on to 5725 after that number is used,
// but no test can be saved with it.
TEST_F(TestMasterLogicTest, TestIdCapAcceptsTheLastNumberAndRefusesTheNext)
{
    // The counter is set before Refresh so that the screen shows the same number the save will
    // take.
    SetSeries(5724);
    logic.Refresh();
    TypeNewTest("LAST");
    ASSERT_TRUE(logic.Save().Done());
    // Reads the stored TestID, not a count of rows.
    EXPECT_EQ(Count("Select TestID From Test Where TestCode = 'LAST'"), 5724);

    ASSERT_EQ(Series(), "5725");
    logic.Refresh();
    TypeNewTest("ONEMORE");
    // Drops what earlier steps recorded, so that the single box counted below can only come from
    // this save.
    prompter.Clear();
    EXPECT_FALSE(logic.Save().Done());
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(prompter.Boxes()[0].text, "Index Out of Range");
    EXPECT_EQ(prompter.Boxes()[0].icon, Forms::Icon::Information);
    EXPECT_EQ(Count("Select Count(*) From Test Where TestCode = 'ONEMORE'"), 0);
    EXPECT_TRUE(logic.Fields["TestCode"].isEmpty());  // the entry is discarded
    EXPECT_EQ(Series(), "5725");

    // Changing a stored test numbered beyond the cap is refused too.
    Globel::Deredarion().Execute("Update Test Set TestID = 5725 Where TestCode = 'LAST'");
    Globel::Deredarion().Execute("Update TestItem Set TestID = 5725 Where TestCode = 'LAST'");
    logic.Fields["TestCode"] = "LAST";
    prompter.Answer(Answer::Ok);
    logic.LoadTest();
    prompter.Clear();
    EXPECT_FALSE(logic.Save().Done());
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"Index Out of Range"});
}

// The number on the screen is only a preview. Between showing it and saving, another window may
// use it, so Save takes the counter's value at that moment and must carry along whatever was
// stored under the number shown.
TEST_F(TestMasterLogicTest, StoredNumberComesFromTheSeriesAtSaveTime)
{
    TypeNewTest();
    ASSERT_EQ(logic.Fields["TestID"], "5");
    // Help texts made for the first line before the save, under the number
    // shown; test 5 of another window has a set of its own.
    logic.Rows[0][13] = "LipH0001";
    auto &db = Globel::Deredarion();
    db.Execute("Insert Into TestHelp (TestId, Helpcode, SNo, Helpdesc) Values (5, 'LipH0001', 1, 'Fasting')");
    db.Execute("Insert Into TestHelp (TestId, Helpcode, SNo, Helpdesc) Values (5, 'OthH0009', 1, 'Other')");
    SetSeries(40);  // another window saved tests meanwhile
    ASSERT_TRUE(logic.Save().Done());
    // Shown as 5, stored as 40: the header, both lines and the help text LipH0001 get the new
    // number, and the counter goes to 41. OthH0009 is named by no line of this test and so stays
    // with number 5.
    EXPECT_EQ(Count("Select TestID From Test Where TestCode = 'LIPID'"), 40);
    EXPECT_EQ(Count("Select Count(*) From TestItem Where TestID = 40"), 2);
    EXPECT_EQ(Series(), "41");
    EXPECT_EQ(Count("Select TestId From TestHelp Where Helpcode = 'LipH0001'"), 40);
    EXPECT_EQ(Count("Select TestId From TestHelp Where Helpcode = 'OthH0009'"), 5);
}

TEST_F(TestMasterLogicTest, ProfilesAreNotLoadedAsTests)
{
    // HEMO is a profile (TestType 1) with a report group; a row without a
    // group counts as a profile too.
    Globel::Deredarion().Execute(
        "Insert Into Test (DeptID, TestID, TestCode, TestType, GroupID) Values ('D001', 30, 'NOGROUP', 0, Null)");
    // Both codes exist, so the usual question comes first and the refusal only after Ok. The
    // screen then goes back to add mode with its fields emptied, which is why a name is typed
    // beforehand: it must be gone afterwards.
    for (const char *code : {"HEMO", "NOGROUP"}) {
        logic.Refresh();
        prompter.Clear();
        logic.Fields["TestCode"] = code;
        logic.Fields["TestName"] = "typed";
        prompter.Answer(Answer::Ok);
        logic.LoadTest();
        EXPECT_EQ(prompter.BoxTexts(), (QStringList{Text::EntryFound, Text::Profile})) << code;
        EXPECT_EQ(logic.EntryMode, Entry::Mode::Add) << code;
        EXPECT_TRUE(logic.Fields["TestName"].isEmpty()) << code;
    }
    // Saving over the profile's code never rewrites it as a test.
    TypeNewTest("HEMO");
    // Ok agrees to change the existing entry, yet the save is still refused, because the entry
    // found is a profile. Its TestType must remain 1.
    prompter.Answer(Answer::Ok);
    EXPECT_FALSE(logic.Save().Done());
    EXPECT_EQ(Globel::GetValue("Select TestType From Test Where TestCode = 'HEMO'"), "1");
}

TEST_F(TestMasterLogicTest, EditModeLoadAndCodeOfAnotherTest)
{
    // With edit mode already set LoadTest looks the code up without the question. A code that is
    // not found leaves the typed fields alone, unlike a refused profile, which empties them.
    logic.EntryMode = Entry::Mode::Edit;
    logic.Fields["TestCode"] = "NOSUCH";
    logic.Fields["TestName"] = "kept";
    logic.LoadTest();
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"No entry found"});
    EXPECT_EQ(logic.Fields["TestName"], "kept");
    EXPECT_TRUE(logic.Fields["TestInitial"].isEmpty());  // the loading ended there

    // A stored 0 shows as an empty box, as the form filler shows it.
    Globel::Deredarion().Execute("Update Test Set Rate = 0, ReportDays = 2 Where TestCode = 'PLTHEMO'");
    prompter.Clear();
    logic.Fields["TestCode"] = "PLTHEMO";
    logic.LoadTest();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());
    EXPECT_EQ(logic.Fields["TestID"], "3");
    EXPECT_EQ(logic.Fields["Rate"], "");
    EXPECT_EQ(logic.Fields["ReportDays"], "2");
    // Test 3 is loaded and the code typed belongs to test 1, so leaving the field reports it and
    // empties the code. With PLTHEMO, the loaded test's own code, the same call must stay silent,
    // or a user could not pass through the field while editing.
    logic.Fields["TestCode"] = "WBCHEMO";
    logic.LeaveTestCode();
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"Testcode Exist try another"});
    EXPECT_TRUE(logic.Fields["TestCode"].isEmpty());
    logic.Fields["TestCode"] = "PLTHEMO";
    prompter.Clear();
    logic.LeaveTestCode();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());
    EXPECT_EQ(logic.Fields["TestCode"], "PLTHEMO");
}

TEST_F(TestMasterLogicTest, GroupIdFollowsOnlyANameChosenFromTheList)
{
    EXPECT_EQ(Logic::GroupNames(), QStringList{"HAEMATOLOGY"});
    // The 7 is only a marker: an unknown name must leave it untouched. A known name replaces it
    // with 1, and surrounding blanks and letter case do not matter.
    logic.Fields["GroupID"] = "7";
    logic.GroupChosen("Nowhere");
    EXPECT_EQ(logic.Fields["GroupID"], "7");
    logic.GroupChosen(" haematology ");
    EXPECT_EQ(logic.Fields["GroupID"], "1");
}

// CopyLinesInto counts rows from 1, while the vector is indexed from 0. It returns the row just
// behind the last copied line, which is where typing continues.
TEST(TestMasterLines, CopyIntoTheEntryRowAndIntoTheMiddle)
{
    QVector<Line> copied;
    for (int i = 1; i <= 5; ++i) {
        Line line = BlankLine();
        // The copied lines bring their own row numbers along, so the checks below can show that
        // column 0 is numbered afresh in the target grid.
        line[0] = QString::number(i);
        line[1] = QString("copy %1").arg(i);
        line[13] = "H000" + QString::number(i);
        copied << line;
    }
    // An empty grid: rows 1 to 5 filled, row 6 the blank entry row.
    QVector<Line> rows = {BlankLine()};
    EXPECT_EQ(CopyLinesInto(rows, 1, copied), 6);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0][1], "copy 1");
    EXPECT_EQ(rows[4][1], "copy 5");
    EXPECT_EQ(rows[4][13], "H0005");  // the other test's help codes come along
    EXPECT_EQ(rows[5], BlankLine());

    // Behind two typed lines, from the entry row.
    rows = {MakeLine("A"), MakeLine("B"), BlankLine()};
    // Rows 3 and 4 are filled and 5 is returned. The second copied line came with number 2 and
    // must now read 4, its place in this grid.
    EXPECT_EQ(CopyLinesInto(rows, 3, copied.mid(0, 2)), 5);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[2][1], "copy 1");
    EXPECT_EQ(rows[3][0], "4");
    EXPECT_EQ(rows[4], BlankLine());

    // From a line above the entry row: the lines below move down intact.
    rows = {MakeLine("A"), MakeLine("B"), MakeLine("C"), BlankLine()};
    // Row 2 holds B, which is kept: the copies go behind it as rows 3 and 4. C moves from row 3 to
    // row 5, the returned row, and is renumbered to match. The blank entry row stays last, here as
    // row 6.
    EXPECT_EQ(CopyLinesInto(rows, 2, copied.mid(0, 2)), 5);
    QStringList names;
    for (const Line &row : rows)
        names << row[1];
    EXPECT_EQ(names, (QStringList{"A", "B", "copy 1", "copy 2", "C", ""}));
    EXPECT_EQ(rows[4][0], "5");
}

// The result is -1 whenever nothing was copied: for an unknown or empty code, which is not asked
// about, and for Cancel. The code is matched without regard to case or trailing blanks, as
// "pltHemo " shows by reaching the question.
TEST_F(TestMasterLogicTest, LineCopyAsksAndCopiesAnotherTestsLines)
{
    EXPECT_EQ(logic.OfferLineCopy(1, "NOSUCH"), -1);
    EXPECT_EQ(logic.OfferLineCopy(1, ""), -1);
    EXPECT_TRUE(prompter.Boxes().isEmpty());

    prompter.Answer(Answer::Cancel);
    EXPECT_EQ(logic.OfferLineCopy(1, "pltHemo "), -1);
    EXPECT_EQ(logic.Rows.size(), 1);

    prompter.Answer(Answer::Ok);
    // Four lines are copied into rows 1 to 4, so the entry row becomes row 5. Column 4 is checked
    // too, because the reference values have to come along with the names.
    EXPECT_EQ(logic.OfferLineCopy(1, "PLTHEMO"), 5);
    EXPECT_EQ(prompter.BoxTexts(), (QStringList{"Add this Test", "Add this Test"}));
    ASSERT_EQ(logic.Rows.size(), 5);
    EXPECT_EQ(logic.Rows[0][1], "Platelet Count");
    EXPECT_EQ(logic.Rows[3][1], "PDW");
    EXPECT_EQ(logic.Rows[0][4], "150 - 410");
}

// The arguments are the column, the length of the text so far and a flag that lifts the limit. At
// 49 characters one more is accepted, making 50; at 50 the next is refused. Only columns 1 and 2
// are limited, so column 3 still accepts at 80.
TEST(TestMasterLines, TypingStopsAtFiftyInNameAndDefaultResult)
{
    EXPECT_TRUE(AcceptsTypedKey(1, 49, false));
    EXPECT_FALSE(AcceptsTypedKey(1, 50, false));
    EXPECT_FALSE(AcceptsTypedKey(2, 50, false));
    EXPECT_TRUE(AcceptsTypedKey(2, 50, true));
    EXPECT_TRUE(AcceptsTypedKey(3, 80, false));
}

TEST(TestMasterCaptions, CheckOfTheFrame)
{
    // The two results are indexes from 0, with -1 for nothing wrong.
    struct Case {
        QStringList boxes, units;
        int emptyBox, badUnit;
    };
    const QStringList filled = {"00-00", "01-03", "04-12", "01-06", "06-12"};
    const QStringList days = {"Day", "Month", "Month", "Year", "Year"};
    // Only the first fault is reported. In the third case two boxes are empty and every unit is
    // wrong, yet the result is box 0 and no bad unit, so the units are looked at only once the
    // boxes pass. An empty unit is as bad as an unknown one.
    const Case cases[] = {
        {filled, days, -1, -1},
        {{"00-00", "__-__", "04-12", "01-06", "06-12"}, days, 1, -1},
        {{"__-__", "__-__", "04-12", "01-06", "06-12"}, {"x", "x", "x", "x", "x"}, 0, -1},
        {{"1_-__", "01-03", "04-12", "01-06", "06-12"}, days, -1, -1},  // only the bare mask is refused
        {filled, {"Day", " month ", "MONTH", "year", "Week"}, -1, 4},
        {filled, {"", "Month", "Month", "Year", "Year"}, -1, 0},
    };
    for (const Case &c : cases) {
        AgeCaptions captions;
        // Only the rows shown in the frame are filled. The hidden ones keep their default mask,
        // and the first case proves that the check does not report them.
        for (int i = 0; i < ShownAgeCaptionRows; ++i)
            captions[i] = {c.boxes[i], c.units[i]};
        const CaptionCheck check = CheckCaptions(captions);
        EXPECT_EQ(check.emptyBox, c.emptyBox) << c.boxes.join(",").toStdString();
        EXPECT_EQ(check.badUnit, c.badUnit) << c.units.join(",").toStdString();
        // The check also tidies what it accepts: " month " is written back to the captions as
        // "Month", so the stored text has one spelling.
        if (c.units[1] == " month ") {
            EXPECT_EQ(captions[1].unit, "Month");
        }
    }
}

TEST(TestMasterCaptions, StoredFormAndCaptionedHeader)
{
    EXPECT_EQ(CaptionText({"01-03", "Month"}), "01-03 Month");
    const AgeCaption split = SplitCaption("01-03 Month");
    EXPECT_EQ(split.box, "01-03");
    EXPECT_EQ(split.unit, "Month");
    EXPECT_EQ(SplitCaption("__-__").unit, "");

    // Captions 0, 1 and 2 go to columns 4, 5 and 6. The third is left unset here to show that its
    // default mask still produces a heading.
    AgeCaptions captions;
    captions[0] = {"00-00", "Day"};
    captions[1] = {"01-03", "Month"};
    const QStringList parts = CaptionedGridHeader(captions).split('|');
    ASSERT_EQ(parts.size(), GridCols);
    // The number of blanks behind a caption is fixed for each column and does not fill up to a
    // common width: 11 behind the first and 6 behind the second.
    EXPECT_EQ(parts[4], "00-00 Day" + QString(11, ' '));
    EXPECT_EQ(parts[5], "01-03 Month" + QString(6, ' '));
    EXPECT_EQ(parts[6], "__-__ Day" + QString(13, ' '));
    EXPECT_EQ(parts[10], "N-Female" + QString(13, ' '));
    // Column 9 keeps its text from the default header even when captions are in use.
    EXPECT_EQ(parts[9], QString::fromLatin1(DefaultGridHeader).split('|')[9]);
    EXPECT_EQ(QString::fromLatin1(DefaultGridHeader).split('|')[1].trimmed(), "Test Name");
}

TEST_F(TestMasterLogicTest, AgeCaptionsAreSavedOnlyWhenConfirmed)
{
    logic.UseAgeCaptions = true;
    TypeNewTest();
    logic.ShowCaptionFrame();
    EXPECT_EQ(logic.TakeFocus(), "Txt_Caption1");
    // Gives "00-01", "01-02", "02-03" and so on, with the unit in lower case. Confirming turns it
    // into "Day", as the header and the stored row show.
    for (int i = 0; i < ShownAgeCaptionRows; ++i)
        logic.Captions[i] = {QString("0%1-0%2").arg(i).arg(i + 1), "day"};
    // Index 2 is the third box, so the refused confirmation must send the focus to Txt_Caption3.
    logic.Captions[2].box = EmptyCaptionMask;
    EXPECT_FALSE(logic.ConfirmCaptions());
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"Please Fill Valid Caption"});
    EXPECT_EQ(logic.TakeFocus(), "Txt_Caption3");
    logic.Captions[2].box = "02-03";
    ASSERT_TRUE(logic.ConfirmCaptions());
    EXPECT_FALSE(logic.CaptionFrameShown);
    EXPECT_TRUE(logic.GridHeader().contains("02-03 Day"));
    ASSERT_TRUE(logic.Save().Done());
    Db::Recordset row = Globel::OpenRecordset("Select * From TestAgeCaption Where TestID = 5");
    ASSERT_EQ(row.RecordCount(), 1);
    EXPECT_EQ(row.Value("NormalDefault").toString(), "00-01 Day");
    // Normal1 takes the third caption, index 2, and not the second. The column names do not follow
    // the index, so a change to the mapping has to be checked against these values.
    EXPECT_EQ(row.Value("Normal1").toString(), "02-03 Day");
    EXPECT_EQ(row.Value("Normalmale").toString(), "__-__ Day");  // the hidden rows of a new test
    EXPECT_FALSE(logic.GridHeader().contains("02-03"));  // refreshed

    // Loading shows them without confirming; a save then leaves the row alone.
    Globel::Deredarion().Execute("Update TestAgeCaption Set Normalmale = '12-99 Year' Where TestID = 5");
    logic.Fields["TestCode"] = "LIPID";
    prompter.Answer(Answer::Ok);
    logic.LoadTest();
    EXPECT_EQ(logic.Captions[2].box, "02-03");
    EXPECT_EQ(logic.Captions[5].unit, "Year");
    EXPECT_FALSE(logic.CaptionsConfirmed);
    EXPECT_TRUE(logic.GridHeader().contains("02-03 Day"));
    // Changed but not confirmed, so the save must drop it and the stored "00-01 Day" remains.
    logic.Captions[0].box = "55-55";
    ASSERT_TRUE(logic.Save().Done());
    EXPECT_EQ(Globel::GetValue("Select NormalDefault From TestAgeCaption Where TestID = 5"), "00-01 Day");

    // Confirmed again, the row is replaced and keeps the hidden captions.
    logic.Fields["TestCode"] = "LIPID";
    prompter.Answer(Answer::Ok);
    logic.LoadTest();
    // The same kind of change, this time confirmed. The count of 1 below shows that the old row is
    // replaced and not joined by a second one.
    logic.Captions[0].box = "00-02";
    ASSERT_TRUE(logic.ConfirmCaptions());
    ASSERT_TRUE(logic.Save().Done());
    EXPECT_EQ(Count("Select Count(*) From TestAgeCaption Where TestID = 5"), 1);
    EXPECT_EQ(Globel::GetValue("Select NormalDefault From TestAgeCaption Where TestID = 5"), "00-02 Day");
    EXPECT_EQ(Globel::GetValue("Select Normalmale From TestAgeCaption Where TestID = 5"), "12-99 Year");
}

// Runs each query against the real tables, so a misspelt column would fail here. The four records
// include the profile HEMO: these lists do not leave profiles out.
TEST_F(TestMasterLogicTest, PickListQueriesRun)
{
    Db::Recordset all = Globel::OpenRecordset(AllTestsBrowseSql());
    EXPECT_EQ(all.RecordCount(), 4);
    // The first record is read right after opening. Here the code is the first cell, while the
    // search list below has it in the second.
    EXPECT_EQ(all.Value(0).toString(), "HEMO");
    EXPECT_EQ(all.Value(3).toString(), "HAEMATOLOGY");
    EXPECT_EQ(Globel::OpenRecordset(GroupTestsBrowseSql(), {1}).RecordCount(), 4);
    EXPECT_EQ(Globel::OpenRecordset(GroupTestsBrowseSql(), {2}).RecordCount(), 0);
    Db::Recordset search = Globel::OpenRecordset(SearchBrowseSql());
    EXPECT_EQ(search.Value(1).toString(), "HEMO");  // the second cell is the code
}

TEST_F(TestMasterLogicTest, ARefusedLineLeavesNothingOfTheTestWritten)
{
    // A failed save runs the handler set here. Counting the calls shows that the end was requested
    // once for each failure, while the test itself keeps running.
    int ends = 0;
    const Globel::ProgramEnd before = Globel::SetSaveFailureEnd([&ends] { ++ends; });
    // Makes the database refuse one particular line, which gives a failure in the middle of a save
    // that the logic's own checks cannot foresee.
    Globel::Deredarion().ExecuteNative(
        "CREATE TRIGGER RefuseLine BEFORE INSERT ON TestItem WHEN NEW.Item = 'refused' "
        "BEGIN SELECT RAISE(ABORT, 'line refused'); END");
    TypeNewTest();
    // Placed second, so that Cholesterol has already been written when the failure comes. The save
    // must then undo that line as well as the header and the counter.
    logic.Rows.insert(1, MakeLine("refused"));
    EXPECT_FALSE(logic.Save().Done());
    EXPECT_EQ(prompter.BoxTexts().last(), "Close and Re open Program\r");  // with its line end
    EXPECT_EQ(ends, 1);
    // A transaction left open would keep later work from being committed, so the level has to be
    // back at 0.
    EXPECT_EQ(Globel::Deredarion().TransactionLevel(), 0);
    EXPECT_EQ(Count("Select Count(*) From Test Where TestCode = 'LIPID'"), 0);
    EXPECT_EQ(Count("Select Count(*) From TestItem Where TestCode = 'LIPID'"), 0);
    EXPECT_EQ(Series(), "5");

    // Editing a stored test: its old row and lines stay as they were.
    prompter.Clear();
    logic.Refresh();
    logic.Fields["TestCode"] = "WBCHEMO";
    prompter.Answer(Answer::Ok);
    logic.LoadTest();
    ASSERT_EQ(logic.EntryMode, Entry::Mode::Edit);
    // Counted before the save. An edit replaces the lines, so a failure on the way must bring back
    // those already removed.
    const int lines = Count("Select Count(*) From TestItem Where TestCode = 'WBCHEMO'");
    logic.Fields["TestName"] = "renamed";
    logic.Rows.insert(0, MakeLine("refused"));
    EXPECT_FALSE(logic.Save().Done());
    EXPECT_EQ(ends, 2);
    EXPECT_NE(Globel::GetValue("Select TestName From Test Where TestCode = 'WBCHEMO'"), "renamed");
    EXPECT_EQ(Count("Select Count(*) From TestItem Where TestCode = 'WBCHEMO'"), lines);
    // The handler refers to the local variable ends, so the previous one has to be back in place
    // before this function returns.
    Globel::SetSaveFailureEnd(before);
}

TEST_F(TestMasterLogicTest, RichTextIsStoredAsItStandsAndTypedApostrophesAsBackquotes)
{
    // RTF writes special characters as an apostrophe and two hex digits, here \'b0 for the degree
    // sign. Turning that apostrophe into a backquote would break the text, so rich text is exempt
    // from the replacement that typed text gets. Both places that can hold it are checked: a
    // line's default result and the ResultPass field.
    const QString rich = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 37 \\'b0C\\par}";
    TypeNewTest();
    logic.Rows[0][2] = rich;
    logic.Rows[1][2] = "Patient's own";
    logic.Fields["ResultPass"] = rich;
    ASSERT_TRUE(logic.Save().Done()) << prompter.BoxTexts().join(" / ").toStdString();
    EXPECT_EQ(Globel::GetValue("Select TestValue From TestItem Where TestID = 5 And ItemOrder = 1"), rich);
    EXPECT_EQ(Globel::GetValue("Select TestValue From TestItem Where TestID = 5 And ItemOrder = 2"), "Patient`s own");
    EXPECT_EQ(Globel::GetValue("Select ResultPass From Test Where TestID = 5"), rich);
}
