/*
 * Drives the profile master's logic against a real database: a profile is a Test row of TestType 1
 * whose members are listed in TestProfile. Tests type a profile through LoadProfile, logic.Fields
 * and MemberEntered, then save or delete it and read the tables back. As in the test master,
 * answers are queued before the call that asks, and the TESTID counter starts at 5 and supplies
 * the number of a new profile.
 */
#include "masters/TestProfileLogic.h"

#include "core/GlobelData.h"
#include "platform/db/Connection.h"
#include "platform/prompt/Prompter.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

using namespace TestProfile;

namespace {

// Each test gets its own folder, prompter and logic. The database is closed in TearDown, before
// the folder is destroyed.
class TestProfileLogicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
        logic.Refresh();
    }
    void TearDown() override { Globel::CloseDeredarions(); }

    static QString Value(const QString &sql, const QVariantList &params = {})
    {
        return Globel::GetValue(sql, params);
    }
    static QString Series() { return Value("Select CounterValue From CounterProfile Where CounterName = 'TESTID'"); }
    // The members of a profile as "order:TestID|...".
    static QString Members(int testId)
    {
        // For example "1:1|2:3" means test 1 in first place and test 3 in second. A profile
        // without members gives an empty string.
        QStringList members;
        Db::Recordset rs = Globel::OpenRecordset(
            "Select ItemOrder, TestProfileItemID, GroupID From TestProfile Where TestID = ? Order By ItemOrder",
            {testId});
        for (; !rs.Eof(); rs.MoveNext())
            members << rs.Value(0).toString() + ":" + rs.Value(1).toString();
        return members.join("|");
    }
    QString Boxes() const { return prompter.BoxTexts().join(" / "); }

    // A new profile LIPID typed with the members given by code.
    void TypeNew(const QStringList &members)
    {
        // The code is loaded first because LoadProfile empties the form for an unknown code and
        // would wipe fields typed earlier.
        logic.Fields["TestCode"] = "LIPID";
        logic.LoadProfile();
        logic.Fields["TestName"] = "Lipid Panel";
        logic.Fields["GroupName"] = "haematology";
        logic.Fields["Rate"] = "300";
        logic.Fields["ReportDays"] = "1";
        // The last row is the entry row and rows count from 1, so Rows.size() is its number. After
        // a member is accepted a new blank row is added for the next one. A failed assertion here
        // ends only this helper, and the calling test goes on.
        for (const QString &code : members) {
            ASSERT_TRUE(logic.MemberEntered(int(logic.Rows.size()), code)) << Boxes().toStdString();
            logic.Rows.last()[2] = code;
            logic.Rows.append(logic.BlankLine());
        }
    }

    TestProgramFolder folder;
    Forms::ScriptedPrompter prompter;
    Logic logic;
};

TEST_F(TestProfileLogicTest, EnterInTheCodeLoadsRefusesOrStartsANewProfile)
{
    // A code no row has: the form is cleared, the code kept and copied.
    logic.Fields["TestName"] = "typed before";
    // Three kinds of code follow: unknown, that of a plain test, and that of a profile. Unlike the
    // test master, loading an existing profile asks no question.
    logic.Fields["TestCode"] = "NEWP";
    logic.LoadProfile();
    EXPECT_EQ(logic.EntryMode, Entry::Mode::Add);
    EXPECT_EQ(logic.Fields["TestCode"], "NEWP");
    EXPECT_EQ(logic.Fields["TestInitial"], "NEWP");
    EXPECT_EQ(logic.Fields["TestName"], "");
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());

    // A plain test's code.
    logic.Fields["TestCode"] = "wbchemo";
    logic.LoadProfile();
    EXPECT_EQ(Boxes(), "Code Already Exist As Test Code \r\n Please Take Another Profile Code");
    EXPECT_EQ(logic.Fields["TestCode"], "");

    // The delivered haemogram.
    logic.Fields["TestCode"] = "hemo";
    logic.LoadProfile();
    EXPECT_EQ(logic.EntryMode, Entry::Mode::Edit);
    EXPECT_EQ(logic.SaveCaption(), "&Update");
    EXPECT_EQ(logic.Fields["TestID"], "4");
    EXPECT_EQ(logic.Fields["GroupName"], "HAEMATOLOGY");
    EXPECT_EQ(logic.Fields["PrintProfileName"], "Yes");
    ASSERT_EQ(logic.Rows.size(), 4);
    // The cells are the order, the member's TestID, its code and its name. The fourth row is the
    // blank entry row.
    EXPECT_EQ(logic.Rows[2], (Entry::Line{"3", "3", "PLTHEMO", "Platelet Count and Indices"}));
    EXPECT_EQ(logic.TakeFocus(), "Rate");

    // A profile row left without members loads with an empty grid.
    Globel::Deredarion().Execute(
        "Insert Into Test (TestID, TestCode, TestName, TestType) Values (30, 'EMPTYP', 'Half made', 1)");
    logic.Fields["TestCode"] = "EMPTYP";
    logic.LoadProfile();
    EXPECT_EQ(logic.EntryMode, Entry::Mode::Edit);
    EXPECT_EQ(logic.Fields["TestName"], "Half made");
    EXPECT_EQ(logic.Rows.size(), 1);
}

TEST_F(TestProfileLogicTest, MemberCodesThatAreRefusedLeaveTheRowAsItWas)
{
    TypeNew({"WBCHEMO"});
    struct Case {
        QString typed;
        QString box;
    };
    // "hemo" exists but is itself a profile, and it is reported as not found: a profile cannot be
    // a member of another. The repeat is typed in lower case, so the comparison with rows already
    // present ignores case.
    for (const Case &c : {Case{"hemo", "Testcode not found  "}, Case{"NOSUCH", "Testcode not found  "},
                          Case{"wbchemo", "Test all ready Added"}}) {
        prompter.Clear();
        EXPECT_FALSE(logic.MemberEntered(2, c.typed)) << c.typed.toStdString();
        EXPECT_EQ(Boxes(), c.box);
        EXPECT_EQ(logic.Rows[1], logic.BlankLine());
    }
    // The row's own code entered again is no repeat.
    EXPECT_TRUE(logic.MemberEntered(1, "WBCHEMO"));
    EXPECT_EQ(logic.Rows[0].value(3), "Total and Differential Leucocyte Count");
}

TEST_F(TestProfileLogicTest, NewProfileIsStoredWithItsMembersAndEditedInPlace)
{
    TypeNew({"WBCHEMO", "PLTHEMO"});
    ASSERT_EQ(Series(), "5");
    ASSERT_TRUE(logic.Save().Done()) << Boxes().toStdString();
    EXPECT_EQ(Series(), "6");
    EXPECT_EQ(Value("Select TestType From Test Where TestID = 5"), "1");
    EXPECT_EQ(Value("Select TestCode From Test Where TestID = 5"), "LIPID");
    EXPECT_EQ(Value("Select GroupID From Test Where TestID = 5"), "1");
    // The members keep the order in which they were typed, not the order of their numbers.
    EXPECT_EQ(Members(5), "1:1|2:3");
    EXPECT_EQ(Value("Select Count(*) From TestProfile Where TestID = 5 And GroupID = 1"), "2");
    EXPECT_EQ(logic.EntryMode, Entry::Mode::Add);  // refreshed

    // Loaded again, a blank row left between members and one more added:
    // the members are renumbered, the number stays.
    logic.Fields["TestCode"] = "LIPID";
    logic.LoadProfile();
    ASSERT_EQ(logic.Rows.size(), 3);
    // The rows are now WBCHEMO, blank, PLTHEMO and the entry row, which makes the entry row number
    // 4. The save skips the blank one, so the order stored is 1, 2, 3 without a gap.
    logic.Rows.insert(1, logic.BlankLine());
    ASSERT_TRUE(logic.MemberEntered(4, "RBCHEMO"));
    logic.Rows.append(logic.BlankLine());
    ASSERT_TRUE(logic.Save().Done()) << Boxes().toStdString();
    EXPECT_EQ(Members(5), "1:1|2:3|3:2");
    // Editing a profile leaves the counter alone, whereas saving an edited test in the test master
    // advances it.
    EXPECT_EQ(Series(), "6");
    EXPECT_EQ(Value("Select Count(*) From Test Where TestCode = 'LIPID'"), "1");
    // The other profile's row must not be touched by this save.
    EXPECT_EQ(Value("Select PrintProfileName From Test Where TestID = 4"), "Yes");
}

TEST_F(TestProfileLogicTest, RefusedSavesWriteNothing)
{
    // Without members.
    TypeNew({});
    EXPECT_FALSE(logic.Save().Done());
    EXPECT_EQ(Boxes(), "Fill atleast one Testcode  / Please check your entries ");
    EXPECT_EQ(Series(), "5");

    // The code of a stored test in add mode.
    logic.Refresh();
    prompter.Clear();
    TypeNew({"WBCHEMO"});
    // Set after TypeNew, because loading this code would already refuse it and empty the field.
    // This way the check made by Save itself is reached.
    logic.Fields["TestCode"] = "RBCHEMO";
    EXPECT_FALSE(logic.Save().Done());
    EXPECT_EQ(Boxes(), "Profile Code exist in test Profile try another Profile Code / Please check your entries ");

    // No code.
    prompter.Clear();
    // A single blank counts as no code.
    logic.Fields["TestCode"] = " ";
    EXPECT_FALSE(logic.Save().Done());
    EXPECT_EQ(Boxes(), "Please fill profile code \r / Please check your entries ");
    EXPECT_EQ(logic.TakeFocus(), "TestCode");

    // A rate the saver cannot read: refused, but the number was taken.
    logic.Refresh();
    prompter.Clear();
    TypeNew({"WBCHEMO"});
    // This fault is found later than the others, after the number was drawn. The counter therefore
    // goes from 5 to 6 although neither the header nor a member is stored, and the message appears
    // in the status text.
    logic.Fields["Rate"] = "1.2.3";
    const Entry::Outcome outcome = logic.Save();
    EXPECT_FALSE(outcome.Done());
    EXPECT_EQ(prompter.StatusText(), "Fill number only !!   Your input is  1.2.3\r");
    EXPECT_EQ(Series(), "6");
    EXPECT_EQ(Value("Select Count(*) From Test Where TestCode = 'LIPID'"), "0");
    EXPECT_EQ(Value("Select Count(*) From TestProfile Where TestID = 5"), "0");
}

TEST_F(TestProfileLogicTest, DeleteSparesTheHaemogramAndRemovesAProfileWithItsMembers)
{
    logic.Fields["TestCode"] = "HEMO";
    logic.LoadProfile();
    // Retyped in lower case to show that the protection ignores case. The queued Ok must not be
    // used, since Delete refuses before it would ask.
    logic.Fields["TestCode"] = "hemo";
    prompter.Answer(Forms::Answer::Ok);
    EXPECT_FALSE(logic.Delete().Done());
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());
    EXPECT_EQ(Members(4), "1:1|2:2|3:3");

    // LIPID is unknown, so loading it inside TypeNew leaves edit mode and the haemogram behind,
    // and the save creates number 5.
    TypeNew({"WBCHEMO"});
    ASSERT_TRUE(logic.Save().Done());
    logic.Fields["TestCode"] = "LIPID";
    logic.LoadProfile();
    prompter.Answer(Forms::Answer::Ok);
    ASSERT_TRUE(logic.Delete().Done());
    EXPECT_EQ(Value("Select Count(*) From Test Where TestID = 5"), "0");
    EXPECT_EQ(Members(5), "");
    EXPECT_EQ(Value("Select Count(*) From Test Where TestID = 1"), "1");  // the member test stays
}

TEST_F(TestProfileLogicTest, EmptyEnterInTheGridAsksToSave)
{
    // With no member present there is nothing to save, so the message appears in place of the
    // question.
    EXPECT_FALSE(logic.MemberEntered(1, ""));
    EXPECT_EQ(Boxes(), "Fill atleast one Testcode ");
    TypeNew({"WBCHEMO"});
    prompter.Clear();
    prompter.Answer(Forms::Answer::Ok);
    // The result is false even though Ok saved the profile: it only tells whether a member was
    // entered in the row. The stored member below is the proof of the save.
    EXPECT_FALSE(logic.MemberEntered(2, " "));
    EXPECT_EQ(Boxes(), "Do you want to save");
    EXPECT_EQ(Members(5), "1:1");
}

} // namespace
