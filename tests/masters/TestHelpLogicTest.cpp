/*
 * Tests the editing of a test line's help texts against a fake host that supplies the test and
 * line and receives the code. Open chooses Add when the host has no code, and otherwise Edit with
 * the stored texts loaded. Save numbers the texts from 1, stores them under code and test
 * together, and hands the code back to the host; Delete asks first and then clears it. The counter
 * Helpcode supplies the number for new codes, so the tests watch it as well as the TestHelp rows.
 */
#include "masters/TestHelpLogic.h"

#include "core/GlobelData.h"
#include "platform/db/Connection.h"
#include "platform/prompt/Prompter.h"
#include "tests/support/MainDbFixture.h"

#include <gtest/gtest.h>

namespace {

// The test master as the help-text window sees it.
struct FakeHost : TestHelp::Host {
    // The defaults name a real line, item 1 of test 2, because Save also writes the code into
    // TestItem. The empty helpCode makes Open start in Add.
    QString testId = "2";
    QString testName = "Haemoglobin and Red Cell Indices";
    QString itemOrder = "1";
    QString helpCode;
    QString TestID() const override { return testId; }
    QString TestName() const override { return testName; }
    QString ItemOrder() const override { return itemOrder; }
    QString HelpCode() const override { return helpCode; }
    void SetHelpCode(const QString &code) override { helpCode = code; }
};

// Builds a row with its first cell empty, the plain text in cell 1 and the rich text in cell 2,
// which is why the tests read texts by value(1).
Entry::Line Text(const QString &plain, const QString &rich = QString())
{
    return {QString(), plain, rich};
}

class TestHelpLogicTest : public MainDbFixture {
protected:
    static QString Series() { return Value("Select CounterValue From CounterProfile Where CounterName = 'Helpcode'"); }
    // The texts of a code and test, "1:a|2:b".
    static QString Texts(const QString &code, int testId)
    {
        QStringList texts;
        Db::Recordset rs = Globel::OpenRecordset(
            "Select SNo, Helpdesc From TestHelp Where Helpcode = ? And TestId = ? Order By SNo", {code, testId});
        for (; !rs.Eof(); rs.MoveNext())
            texts << rs.Value("SNo").toString() + ":" + rs.Value("Helpdesc").toString();
        return texts.join("|");
    }
};

TEST_F(TestHelpLogicTest, NewSetIsCodedFromTheTestNameStoredAndLinkedToItsLine)
{
    struct Case {
        QString name;
        QString code;
    };
    // The code is up to three letters of the test name, an H and the counter in four digits:
    // Haemoglobin with counter 1 gives HaeH0001, while Hb has only two letters to give and becomes
    // HbH0001.
    for (const Case &c : {Case{"Hb", "HbH0001"}, Case{"Haemoglobin", "HaeH0001"}}) {
        // Both cases share one database, so the texts and the counter are reset; otherwise the
        // second code would end in 0002.
        Globel::Deredarion().Execute("Delete From TestHelp");
        Globel::Deredarion().Execute("Update CounterProfile Set CounterValue = 1 Where CounterName = 'Helpcode'");
        FakeHost host;
        host.testName = c.name;
        TestHelp::Logic logic(host);
        logic.Open();
        EXPECT_EQ(logic.Mode(), "Add");
        // The last, empty text stands for the entry row and must not be stored, so two rows are
        // expected from three.
        logic.Rows = {Text("Low in anaemia"), Text("Raised", "{\\rtf1 Raised}"), Text("")};
        ASSERT_TRUE(logic.Save().Done()) << prompter.BoxTexts().join(" / ").toStdString();
        EXPECT_TRUE(logic.Finished());
        EXPECT_EQ(host.helpCode, c.code) << c.name.toStdString();
        EXPECT_EQ(Texts(c.code, 2), "1:Low in anaemia|2:Raised");
        EXPECT_EQ(Value("Select HelpdescRtf From TestHelp Where SNo = 2"), "{\\rtf1 Raised}");
        EXPECT_EQ(Value("Select HelpCode From TestItem Where TestID = 2 And ItemOrder = 1"), c.code);
        // The second case links the same line again, so its code replaces the first and the count
        // stays 1.
        EXPECT_EQ(Value("Select Count(*) From TestItem Where HelpCode Is Not Null"), "1");
        EXPECT_EQ(Series(), "2");
    }
}

TEST_F(TestHelpLogicTest, NoFinishedTextSavesNothingAndSaysNothing)
{
    FakeHost host;
    TestHelp::Logic logic(host);
    logic.Open();
    // The single row is the blank one for entry, so Save finds no text to store.
    ASSERT_EQ(logic.Rows.size(), 1);
    EXPECT_FALSE(logic.Save().Done());
    EXPECT_FALSE(logic.Finished());
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());
    EXPECT_EQ(Value("Select Count(*) From TestHelp"), "0");
    EXPECT_EQ(Series(), "1");
    EXPECT_TRUE(host.helpCode.isEmpty());
}

TEST_F(TestHelpLogicTest, EditRewritesOnlyThisTestsTextsOfTheCode)
{
    auto &db = Globel::Deredarion();
    // The third text has the same test but another code, to show that rewriting one set leaves the
    // test's other sets alone.
    db.Execute("Insert Into TestHelp (TestId, Helpcode, SNo, Helpdesc) Values (2, 'HaeH0001', 1, 'Old one'), "
               "(2, 'HaeH0001', 2, 'Old two'), (2, 'HaeH0002', 1, 'Other line')");
    FakeHost host;
    host.helpCode = "HaeH0001";
    TestHelp::Logic logic(host);
    logic.Open();
    EXPECT_EQ(logic.Mode(), "Edit");
    // Two stored texts and the blank entry row.
    ASSERT_EQ(logic.Rows.size(), 3);
    EXPECT_EQ(logic.Rows[1].value(1), "Old two");
    // One text replaces two, so Old two must disappear as well; overwriting by number alone would
    // leave it behind.
    logic.Rows = {Text("New one"), Text("")};
    ASSERT_TRUE(logic.Save().Done());
    EXPECT_EQ(Texts("HaeH0001", 2), "1:New one");
    EXPECT_EQ(Texts("HaeH0002", 2), "1:Other line");
    EXPECT_EQ(Series(), "1");  // an edit takes no new code
}

// A line copied from test 1 brings that test's code: its texts are shown,
// saved again under this test, and removed again only for this test.
TEST_F(TestHelpLogicTest, CopiedLineGetsASetOfItsOwnAndLeavesTheOtherTestsSet)
{
    auto &db = Globel::Deredarion();
    db.Execute("Insert Into TestHelp (TestId, Helpcode, SNo, Helpdesc) Values (1, 'TotH0001', 1, 'High'), "
               "(1, 'TotH0001', 2, 'Low')");
    FakeHost host;
    host.helpCode = "TotH0001";
    TestHelp::Logic logic(host);
    logic.Open();
    EXPECT_EQ(logic.Mode(), "Edit");
    ASSERT_EQ(logic.Rows.size(), 3);
    EXPECT_EQ(logic.Rows[0].value(1), "High");
    // Saved without a change: the texts loaded from test 1 are written for test 2 under the same
    // code.
    ASSERT_TRUE(logic.Save().Done());
    EXPECT_EQ(host.helpCode, "TotH0001");
    EXPECT_EQ(Texts("TotH0001", 2), "1:High|2:Low");
    EXPECT_EQ(Texts("TotH0001", 1), "1:High|2:Low");
    EXPECT_EQ(Series(), "2");  // the series advances all the same

    // A new Logic loads the set again, now that test 2 has texts of its own under the code.
    TestHelp::Logic again(host);
    again.Open();
    // The answer has to be ready before Delete asks its question.
    prompter.Answer(Forms::Answer::Ok);
    ASSERT_TRUE(again.Delete().Done());
    EXPECT_TRUE(again.Finished());
    EXPECT_TRUE(host.helpCode.isEmpty());
    EXPECT_EQ(Texts("TotH0001", 2), "");
    EXPECT_EQ(Texts("TotH0001", 1), "1:High|2:Low");
}

TEST_F(TestHelpLogicTest, DeleteCancelledKeepsEverything)
{
    Globel::Deredarion().Execute(
        "Insert Into TestHelp (TestId, Helpcode, SNo, Helpdesc) Values (2, 'HaeH0001', 1, 'Kept')");
    FakeHost host;
    host.helpCode = "HaeH0001";
    TestHelp::Logic logic(host);
    logic.Open();
    // Cancel must leave the texts, the host's code and the window's unfinished state as they were.
    prompter.Answer(Forms::Answer::Cancel);
    EXPECT_FALSE(logic.Delete().Done());
    EXPECT_FALSE(logic.Finished());
    EXPECT_EQ(host.helpCode, "HaeH0001");
    EXPECT_EQ(Texts("HaeH0001", 2), "1:Kept");
}

} // namespace
