/*
 * Runs the shared database helpers against real database files: numbered series, row checks,
 * values as text, parameter text, table opening and saved queries. The fixture opens the main and
 * the cell connection before each test, adds four series and closes both afterwards. Helpers
 * called without a connection work on those shared connections, so such calls belong between the
 * opening and the closing. Failures come out in two ways, as a thrown Error or as a box kept by
 * the scripted prompter, and the tests fix which way a helper takes.
 */
#include "core/GlobelData.h"

#include "platform/prompt/Prompter.h"
#include "tests/support/TestProgramFolder.h"

#include <QDate>
#include <QSet>
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

using Db::Error;

namespace {

class GlobelDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here skips the test body, but gtest still runs TearDown.
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
        Globel::OpenCellDeredarion(folder.CellDb());
        // The four rows pair a filled or Null Prefix with a filled or Null formatStr, all at 7.
        // Other tests count on exactly four names starting with 'Ser' and on that start value.
        Globel::Deredarion().Execute(
            "INSERT INTO CounterProfile (CounterName, CounterValue, Prefix, formatStr) VALUES "
            "('SerA', 7, 'B', '000'), ('SerB', 7, Null, '000'), ('SerC', 7, Null, Null), ('SerD', 7, 'B', Null)");
    }
    // Runs before the fixture's members are destroyed, so the connections close while folder still
    // exists.
    void TearDown() override { Globel::CloseDeredarions(); }

    TestProgramFolder folder;
    // Passed to no helper, yet it receives their boxes, so it must be alive before a call that may
    // show one.
    Forms::ScriptedPrompter prompter;
};

} // namespace

TEST_F(GlobelDataTest, CounterTextFromPrefixAndPattern)
{
    // The pattern 000 pads 7 to 007 and the prefix goes in front. A Null pattern gives the bare
    // number, a Null prefix adds nothing.
    EXPECT_EQ(Globel::GetCounter("SerA"), "B007");
    EXPECT_EQ(Globel::GetCounter("SerB"), "007");
    EXPECT_EQ(Globel::GetCounter("SerC"), "7");
    EXPECT_EQ(Globel::GetCounter("SerD"), "B7");
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());
}

TEST_F(GlobelDataTest, CounterIsProposedUntilAdvancedUnderAnySpelling)
{
    // SetUp does not insert this series, so its start value is left open and only the step of one
    // is checked.
    const QString first = Globel::GetCounter("TestId");
    EXPECT_EQ(Globel::GetCounter("TESTID"), first);
    Globel::IncrementCounter("TestID");
    EXPECT_EQ(Globel::GetCounter("testid").toInt(), first.toInt() + 1);

    // Taking hands out the proposal and advances at once.
    EXPECT_EQ(Globel::TakeCounter("sera"), "B007");
    // The series starts at 7: the takes give 7 and 8, and 9 stays as the next proposal.
    EXPECT_EQ(Globel::TakeCounter("SERA"), "B008");
    EXPECT_EQ(Globel::GetCounter("SerA"), "B009");
}

TEST_F(GlobelDataTest, MissingSeriesIsToldAndGivesNothing)
{
    EXPECT_EQ(Globel::GetCounter("NoSuchSeries"), "");
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_FALSE(prompter.Boxes()[0].text.isEmpty());
    EXPECT_EQ(prompter.Boxes()[0].icon, Forms::Icon::None);
    // Reading a missing series shows a box and gives an empty text, but taking from it throws.
    // FAIL leaves the test at once, so the checks below run only after the throw.
    try {
        Globel::TakeCounter("NoSuchSeries");
        FAIL() << "took a number of a missing series";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), Error::Kind::NoCurrentRow);
    }
    // A transaction left open by the failed take would swallow all later work on the shared
    // connection.
    EXPECT_EQ(Globel::Deredarion().TransactionLevel(), 0);
    Globel::IncrementCounter("NoSuchSeries"); // changes no row, no failure
}

// Two connections (two windows or two computers) taking numbers of one
// series at the same time never get the same number.
TEST_F(GlobelDataTest, TwoConnectionsNeverTakeTheSameNumber)
{
    // Each thread writes only its own element, and the elements are read after both joins, so no
    // lock is needed.
    QStringList taken[2];
    QString failures[2];
    auto take = [&](int who) {
        // Each thread opens its own connection to the same file. The Error is caught inside the
        // thread because an exception leaving a std::thread ends the whole program.
        Db::Connection db;
        try {
            db.Open(folder.MainDb());
            // Two windows saving at once: each takes a number, then does
            // other work for a moment. (A loop that takes numbers without
            // pause can starve the other connection past its busy timeout,
            // which no screen does.)
            for (int n = 0; n < 1000; ++n) {
                taken[who] << Globel::TakeCounter(db, "SerC");
                std::this_thread::sleep_for(std::chrono::microseconds(300 + 200 * who));
            }
        } catch (const Error &e) {
            failures[who] = e.Description();
        }
    };
    std::thread a(take, 0), b(take, 1);
    a.join();
    b.join();
    // Checked before the count, since a thread that stopped early also leaves too few numbers.
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(failures[1], "");
    QSet<QString> all;
    for (const QStringList &list : taken)
        for (const QString &v : list)
            all.insert(v);
    // The set drops duplicates, so 2 x 1000 takes reach 2000 only if all differ. Starting from 7
    // they use up 7 to 2006, which leaves 2007.
    EXPECT_EQ(all.size(), 2000);
    EXPECT_EQ(Globel::GetCounter("SerC"), "2007");
}

TEST_F(GlobelDataTest, HasRecordsOfEmptyClosedAndFilledRecordsets)
{
    Db::Recordset empty = Globel::OpenRecordset("Select * From CounterProfile Where CounterName = ?", {"none"});
    EXPECT_FALSE(Globel::HasRecords(empty));
    Db::Recordset none;
    EXPECT_FALSE(Globel::HasRecords(none));
    Db::Recordset closed = Globel::OpenRecordset("Select * From CounterProfile");
    closed.Close();
    EXPECT_FALSE(Globel::HasRecords(closed));

    // MoveNext goes to the second row, and HasRecords puts the recordset back on the first. A
    // caller in the middle of a loop would lose its place.
    Db::Recordset rows = Globel::OpenRecordset("Select CounterName From CounterProfile Where CounterName Like 'Ser*' Order By 1");
    rows.MoveNext();
    EXPECT_TRUE(Globel::HasRecords(rows));
    EXPECT_EQ(rows.AbsolutePosition(), 1); // left on its first row
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());

    EXPECT_TRUE(Globel::RecordExists("Select * From CounterProfile Where CounterName = ?", {"SerB"}));
    EXPECT_FALSE(Globel::HasData("Select * From CounterProfile Where CounterName = ?", {"SerX"}));
    EXPECT_TRUE(Globel::QueryHasRows("Select * From CounterProfile"));
    EXPECT_FALSE(Globel::QueryHasRows("Select * From CounterProfile Where 1 = 0"));
    // An empty query text counts as having no rows, while an unknown table throws.
    EXPECT_FALSE(Globel::QueryHasRows(""));
    EXPECT_THROW(Globel::RecordExists("Select * From NoSuchTable"), Error);
}

TEST_F(GlobelDataTest, GetValueAsText)
{
    // A Null value and a missing row both give an empty text, so the caller cannot tell them
    // apart.
    EXPECT_EQ(Globel::GetValue("Select Prefix From CounterProfile Where CounterName = 'SerC'"), "");
    EXPECT_EQ(Globel::GetValue("Select Prefix From CounterProfile Where CounterName = 'Nothing'"), "");
    // In binary floating point this sum lies slightly above 0.3, and the text must not show the
    // stray digits.
    EXPECT_EQ(Globel::GetValue("Select 0.1 + 0.2"), "0.3");
    EXPECT_EQ(Globel::GetValue("Select CounterValue * 2 From CounterProfile Where CounterName = ?", {"SerA"}), "14");
    EXPECT_EQ(Globel::GetValue("Select #12/31/2024#"), "12/31/2024");
    EXPECT_EQ(Globel::GetCellValue("Select Count(*) From CellData"), "0");
    EXPECT_THROW(Globel::GetValue("Select Nothing From CounterProfile"), Error);
}

TEST(GlobelFieldTypeName, ClassesOfTypeCodes)
{
    struct Case { qint16 code; const char *name; };
    // Codes outside the three classes, here 200, 205 and 72, come back as their own digits.
    const Case cases[] = {{11, "Number"}, {203, "Text"}, {200, "200"}, {3, "Number"}, {5, "Number"}, {7, "Date"},
                          {135, "Date"}, {202, "Text"}, {205, "205"}, {72, "72"}, {131, "Number"}};
    for (const Case &c : cases)
        EXPECT_EQ(Globel::FieldTypeName(c.code), c.name) << c.code;
}

TEST(GlobelNullTo, TextAndDefaults)
{
    EXPECT_EQ(Globel::NullToText(QVariant()), "");
    EXPECT_EQ(Globel::NullToText(true), "True");
    EXPECT_EQ(Globel::NullToText(QDate(2024, 5, 9)), "5/9/2024");
    EXPECT_EQ(Globel::NullTo(QVariant(), 0), QVariant(0));
    EXPECT_EQ(Globel::NullTo(QStringLiteral("x"), 0), QVariant(QStringLiteral("x")));
}

TEST(GlobelCommandParameters, PiecesOfTheParameterText)
{
    // Only the first "=" divides a piece, so C keeps "a=b". "junk" has none but still yields an
    // empty pair, which keeps the later values in their positions.
    const auto params = Globel::CommandParameters("A=1, B = x,junk, C=a=b");
    ASSERT_EQ(params.size(), 4);
    EXPECT_EQ(params[0].name, "A");
    EXPECT_EQ(params[0].value, "1");
    EXPECT_EQ(params[1].name, "B");
    EXPECT_EQ(params[1].value, "x");
    EXPECT_EQ(params[2].name, "");
    EXPECT_EQ(params[2].value, "");
    EXPECT_EQ(params[3].name, "C");
    EXPECT_EQ(params[3].value, "a=b");
    EXPECT_TRUE(Globel::CommandParameters("   ").isEmpty());
}

TEST_F(GlobelDataTest, ExecuteCommandBindsTheParameterValues)
{
    // The names N and V do not occur in the SQL: the values go to the question marks in order. The
    // 6 comes from text but must still compare as a number with 7.
    Db::Recordset rs = Globel::ExecuteCommand(
        "Select CounterName From CounterProfile Where CounterName Like ? And CounterValue > ? Order By 1", "N=Ser*, V = 6");
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.Value(0).toString(), "SerA");
    EXPECT_THROW(Globel::ExecuteCommand("Select * From CounterProfile Where CounterName = ?", ""), Error);
}

TEST_F(GlobelDataTest, OpenTableGivesColumnsOrShowsTheFailure)
{
    // With 0 as the last argument the recordset opens without rows, although the table holds at
    // least four, and its column types and sizes can still be read.
    Db::Recordset rs = Globel::OpenTable("Select * From CounterProfile", {}, 0);
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_TRUE(rs.IsForwardOnly());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.Fields("CounterName").Type(), 202);
    EXPECT_EQ(rs.Fields("CounterName").DefinedSize(), 30);
    EXPECT_EQ(Globel::FieldTypeName(qint16(rs.Fields("CounterValue").Type())), "Number");

    // Unlike RecordExists, a failure here is shown in a box and a closed recordset comes back.
    Db::Recordset missing = Globel::OpenTable("Select * From NoSuchTable");
    EXPECT_FALSE(missing.IsOpen());
    ASSERT_EQ(prompter.BoxTexts().size(), 1);
    EXPECT_TRUE(prompter.BoxTexts()[0].contains("NoSuchTable"));

    Globel::CloseRecordset(rs);
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_THROW(Globel::CloseRecordset(rs), Error);
}

// The delivered saved queries answer to the qualified names of their base
// tables, as the booking, receipt and report screens filter them.
TEST_F(GlobelDataTest, SavedQueriesAnswerToTheirTablesNames)
{
    // The point is that nothing throws: a filter on a name the query does not know would raise an
    // Error instead of giving false.
    EXPECT_FALSE(Globel::RecordExists("Select * From RptPatientLedger Where Booking.BookingID = ?", {1}));
    EXPECT_FALSE(Globel::RecordExists(
        "Select * From RptPatientLedger Where Booking.Dated Between #1/1/2024# And #12/31/2024# Order By Booking.Dated"));
    EXPECT_FALSE(Globel::RecordExists("Select * From rpttestresult Where testresult.BookingID In (1, 2) And testresult.TestID In (3)"));
    EXPECT_FALSE(Globel::RecordExists("Select * From RptTestResultCul Where testresult.BookingID = ?", {1}));
}
