/*
 * Drives the group master's logic without its window: the tests set Rows, Fields and CurrentLine
 * as the screen would, call one step, then read back the message boxes, the focus wanted next and
 * the database. The list always ends in a blank entry row, which takes part in the duplicate
 * checks but stands for no stored group. It opens in print order and is in name order after a save
 * or an update. Filling the list or changing the group also loads the group's tests, and a group
 * that has tests sets off the catalogue upkeep.
 */
#include "masters/TestGroupLogic.h"

#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "platform/db/Connection.h"
#include "tests/support/MainDbFixture.h"

#include <gtest/gtest.h>

using namespace TestGroup;

namespace {

// The delivered HAEMATOLOGY (GroupID 1, SNo 1, the haemogram's tests) and
// two groups without tests: SEROLOGY (SNo 3) and BIOCHEMISTRY (SNo 2).
class TestGroupLogicTest : public MainDbFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to go first, because the inserts below need the open main database.
        MainDbFixture::SetUp();
        // The group with the lower GroupID gets the higher serial number, so an order by ID cannot
        // pass for the print order.
        Globel::Deredarion().Execute("Insert Into TestGroup (GroupID, GroupSNo, GroupName) Values (7, 3, 'SEROLOGY')");
        Globel::Deredarion().Execute(
            "Insert Into TestGroup (GroupID, GroupSNo, GroupName) Values (8, 2, 'BIOCHEMISTRY')");
        Globel::Settings.FirmName = "TARVO";
        logic.Open();
        // Drops any box raised while opening, so each test sees only its own.
        prompter.Clear();
    }

    // The list's names, in order, without the blank entry row.
    QString Names() const
    {
        QStringList names;
        // Stops one short of the end to leave out the entry row: with three groups Rows has four
        // lines and i runs from 0 to 2.
        for (int i = 0; i + 1 < logic.Rows.size(); ++i)
            names << logic.Rows.at(i).value(NameColumn);
        return names.join(",");
    }
    int LineOf(const QString &name) const
    {
        // Gives the first line of that name, so it cannot tell two groups of one name apart.
        for (int i = 0; i < logic.Rows.size(); ++i)
            if (logic.Rows.at(i).value(NameColumn) == name)
                return i;
        return -1;
    }
    QString Boxes() const { return prompter.BoxTexts().join(" / "); }

    Logic logic;
};

TEST_F(TestGroupLogicTest, OpensByPrintOrderWithItsBlankEntryRow)
{
    EXPECT_EQ(Names(), "HAEMATOLOGY,BIOCHEMISTRY,SEROLOGY");
    EXPECT_EQ(logic.Rows.last(), logic.BlankLine());
    EXPECT_EQ(logic.TakeFocus(), "Txt_GroupSNo");
}

// Every row is compared, its own and the blank entry row included.
TEST_F(TestGroupLogicTest, SerialNumberShownInTheListIsRefused)
{
    struct Case {
        int line;
        QString typed;
        // The expected return of EditorEntered: true when the entry ends there, false when the
        // number may go on into the cell.
        bool ends;
        QString box;
    };
    const Case cases[] = {
        {0, "1", true, Text::SNoExists},   // Enter on an unchanged number
        {0, " 2 ", true, Text::SNoExists}, // another row's
        {1, "", true, Text::SNoExists},    // like the blank entry row
        {0, "9", false, ""},               // goes on into the cell
        {3, "9", true, ""},                // the blank entry row: nothing
    };
    for (const Case &c : cases) {
        prompter.Clear();
        logic.CurrentLine = c.line;
        EXPECT_EQ(logic.EditorEntered(c.typed), c.ends) << c.typed.toStdString();
        EXPECT_EQ(Boxes(), c.box) << c.typed.toStdString();
    }

    // The entry field is held to the same list: 3 belongs to SEROLOGY and is refused, 4 is free
    // and moves on to the name.
    logic.Fields["Txt_GroupSNo"] = "3";
    logic.SerialEntered();
    EXPECT_EQ(Boxes(), Text::SNoExists);
    // Takes away any focus left by the refusal, so the next call answers for the number 4 alone.
    logic.TakeFocus();
    logic.Fields["Txt_GroupSNo"] = "4";
    logic.SerialEntered();
    EXPECT_EQ(logic.TakeFocus(), "NewGroupName");
}

TEST_F(TestGroupLogicTest, NewGroupIsRefusedWhenListedOrBlank)
{
    struct Case {
        QString serial;
        QString name;
        QString box;
        // Whether the refusal must also clear the name that was typed.
        bool emptied;
    };
    // The name is compared with the list before blanks are looked for, which is why an empty name
    // is reported as existing. Virology is not listed, so only its missing number stops it.
    const Case cases[] = {
        {"4", "serology ", Text::NameExists, false},  // trimmed, in capitals
        {"4", "", Text::NameExists, false},           // like the blank entry row
        {"", "Virology", Text::BlankField, true},
    };
    for (const Case &c : cases) {
        prompter.Clear();
        logic.Fields["Txt_GroupSNo"] = c.serial;
        logic.Fields["NewGroupName"] = c.name;
        EXPECT_FALSE(logic.Save().Done());
        EXPECT_EQ(Boxes(), c.box);
        // In the second case the name was empty from the start, so the field is expected empty
        // although nothing cleared it.
        EXPECT_EQ(logic.Fields["NewGroupName"].isEmpty(), c.emptied || c.name.isEmpty());
    }
    EXPECT_EQ(Value("Select Count(*) From TestGroup"), "3");
}

TEST_F(TestGroupLogicTest, AddedGroupIsStoredAndTheListGoesByName)
{
    logic.Fields["Txt_GroupSNo"] = "4";
    logic.Fields["NewGroupName"] = "Virology";
    ASSERT_TRUE(logic.Save().Done()) << Boxes().toStdString();
    EXPECT_EQ(Value("Select GroupSNo From TestGroup Where GroupName = 'Virology'"), "4");
    // BIOCHEMISTRY, number 2, now stands before HAEMATOLOGY, number 1: the list filled again after
    // a save goes by name and no longer by print order.
    EXPECT_EQ(Names(), "BIOCHEMISTRY,HAEMATOLOGY,SEROLOGY,Virology");
    EXPECT_TRUE(logic.Fields["Txt_GroupSNo"].isEmpty());
    EXPECT_TRUE(logic.Fields["NewGroupName"].isEmpty());
    EXPECT_EQ(logic.TakeFocus(), "Txt_GroupSNo");
    EXPECT_TRUE(logic.TakeTestsChanged()) << "the first group's step";
    EXPECT_EQ(logic.Tests.size(), 0);  // BIOCHEMISTRY has none
}

TEST_F(TestGroupLogicTest, UpdateListWritesEachRowByItsGroupId)
{
    logic.Rows[LineOf("SEROLOGY")][SNoColumn] = "5";
    // The extra line moves the others down by one, so writing by position would give groups the
    // wrong numbers. Having no GroupID, it is neither stored nor an obstacle, and the count stays
    // 3.
    logic.Rows.insert(0, logic.BlankLine());  // a line inserted into the list: no group
    logic.UpdateList();
    EXPECT_EQ(Boxes(), Text::Updated);
    EXPECT_EQ(Value("Select GroupSNo From TestGroup Where GroupID = 7"), "5");
    EXPECT_EQ(Value("Select GroupSNo From TestGroup Where GroupID = 8"), "2");
    EXPECT_EQ(Value("Select Count(*) From TestGroup"), "3");
    EXPECT_EQ(Names(), "BIOCHEMISTRY,HAEMATOLOGY,SEROLOGY");
}

TEST_F(TestGroupLogicTest, DeleteTakesOnlyAnUnusedGroupAtOnce)
{
    logic.CurrentLine = LineOf("HAEMATOLOGY");
    EXPECT_FALSE(logic.Delete().Done());
    EXPECT_EQ(Boxes(), "You Can't Delete  HAEMATOLOGY\r\n First Delete all Test of this Group");

    prompter.Clear();
    logic.CurrentLine = int(logic.Rows.size()) - 1;  // the blank entry row
    logic.Delete();
    EXPECT_EQ(Boxes(), "");

    logic.CurrentLine = LineOf("BIOCHEMISTRY");
    ASSERT_TRUE(logic.Delete().Done()) << Boxes().toStdString();
    EXPECT_EQ(Boxes(), "");  // no question
    EXPECT_EQ(Value("Select Count(*) From TestGroup Where GroupID = 8"), "0");
    EXPECT_EQ(Names(), "HAEMATOLOGY,SEROLOGY");
    EXPECT_EQ(logic.Rows.at(logic.CurrentLine).value(NameColumn), "SEROLOGY");
}

// A profile names its group through its Test row too; of two groups of one
// name only the one no test names goes.
TEST_F(TestGroupLogicTest, GroupsOfOneNameAreTold)
{
    Globel::Deredarion().Execute("Insert Into TestGroup (GroupID, GroupSNo, GroupName) Values (9, 9, 'SEROLOGY')");
    // Only the profiles' own Test rows are moved to group 9, leaving group 7 with no test naming
    // it.
    Globel::Deredarion().Execute("Update Test Set GroupID = 9 Where TestType = 1");
    logic.Open();
    prompter.Clear();
    int used = -1;
    int unused = -1;
    // The rows are found by GroupID, because LineOf would give the same line for both groups.
    for (int i = 0; i < logic.Rows.size(); ++i) {
        if (logic.Rows.at(i).value(GroupIdColumn) == "9")
            used = i;
        if (logic.Rows.at(i).value(GroupIdColumn) == "7")
            unused = i;
    }
    logic.CurrentLine = used;
    EXPECT_FALSE(logic.Delete().Done());
    EXPECT_EQ(Boxes(), "You Can't Delete  SEROLOGY\r\n First Delete all Test of this Group");
    logic.CurrentLine = unused;
    ASSERT_TRUE(logic.Delete().Done());
    EXPECT_EQ(Value("Select Count(*) From TestGroup Where GroupID = 7"), "0");
    EXPECT_EQ(Value("Select Count(*) From TestGroup Where GroupID = 9"), "1");
}

TEST_F(TestGroupLogicTest, GroupWithTestsListsThemAndRunsTheUpkeep)
{
    // Both marks are set after Open, so a new LAB row and the vanished OLD codes can only come
    // from the group change below.
    Globel::Deredarion().Execute("Delete From Centre Where CentreCode = 'LAB'");
    Globel::Deredarion().Execute("Update TestItem Set TestCode = 'OLD'");

    logic.CurrentLine = LineOf("SEROLOGY");
    // Setting CurrentLine alone loads nothing; this call reads the tests of the group on that
    // line.
    logic.CurrentGroupChanged();
    EXPECT_TRUE(logic.Tests.isEmpty());
    EXPECT_EQ(Value("Select Count(*) From Centre Where CentreCode = 'LAB'"), "0");  // no tests: no upkeep

    logic.CurrentLine = LineOf("HAEMATOLOGY");
    logic.CurrentGroupChanged();
    ASSERT_FALSE(logic.Tests.isEmpty());
    EXPECT_TRUE(logic.TakeTestsChanged());
    QStringList names;
    for (const QStringList &test : logic.Tests)
        names << test.value(0);
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, sorted);
    // The query's first row is the group's first test by name, so this ties the codes to the same
    // order as the names.
    EXPECT_EQ(logic.TestCodeAt(0),
              Value("Select TestCode From Test Where GroupID = 1 Order By TestName"));
    EXPECT_EQ(Value("Select CentreName From Centre Where CentreCode = 'LAB' And Centretype = 0"), "TARVO");
    EXPECT_EQ(Value("Select Count(*) From TestItem Where TestCode = 'OLD'"), "0");
}

// The upkeep failing (the centres locked by another program, say) is shown
// as its description; the step that filled the list again goes on.
TEST_F(TestGroupLogicTest, FailingUpkeepIsShownAndTheStepGoesOn)
{
    Db::Connection &db = Globel::Deredarion();
    // The list filled again starts with BIOCHEMISTRY, which has no tests. Without this one the
    // upkeep would not run and nothing could fail.
    db.Execute("Update Test Set GroupID = 8 Where TestID = (Select Min(TestID) From Test)");  // BIOCHEMISTRY first by name
    // Both ways of writing the laboratory are blocked, renaming its row and adding one. The arg
    // call fills both %1 places, giving LockedUpdate before Update and LockedInsert before Insert.
    for (const char *event : {"Update", "Insert"})
        db.ExecuteNative(QString("Create Trigger Locked%1 Before %1 On Centre "
                                 "Begin Select Raise(Abort, 'Centre is locked'); End")
                             .arg(event));

    logic.Rows[LineOf("SEROLOGY")][SNoColumn] = "5";
    logic.UpdateList();
    // The order matters: the upkeep fails while the list is being filled again, and the update is
    // reported after that.
    EXPECT_EQ(Boxes(), "Centre is locked / " + QString(Text::Updated));
    EXPECT_EQ(Value("Select GroupSNo From TestGroup Where GroupID = 7"), "5");
    EXPECT_FALSE(logic.Tests.isEmpty());

    prompter.Clear();
    logic.Fields["Txt_GroupSNo"] = "4";
    logic.Fields["NewGroupName"] = "Virology";
    EXPECT_TRUE(logic.Save().Done());
    EXPECT_EQ(Boxes(), "Centre is locked");
    EXPECT_EQ(Value("Select GroupSNo From TestGroup Where GroupName = 'Virology'"), "4");
    EXPECT_TRUE(logic.Fields["NewGroupName"].isEmpty());
    EXPECT_EQ(logic.TakeFocus(), "Txt_GroupSNo");
}

} // namespace
