// Statements of the query dialect give the same rows from a database file
// and from the server (a private one of this test program), over the same
// bookings.
#include "DbFixture.h"

#include "platform/db/ServerFunctions.h"

#include "tests/support/RecordsetText.h"
#include "tests/support/TestDbServer.h"

using Db::Connection;

namespace {

// The server's form of the bookings. Text columns carry the tarvo_nocase collation so that they
// compare without regard to case, and that collation must exist before this script runs. The view
// gives a computed column, Twice, for a statement to read.
constexpr char kServerSchema[] = R"(
CREATE TABLE "Booking" (
  "BookingID" SERIAL PRIMARY KEY,
  "Patient" VARCHAR(50) COLLATE tarvo_nocase,
  "Notes" TEXT COLLATE tarvo_nocase,
  "Age" INTEGER,
  "Amount" DOUBLE PRECISION,
  "Dated" TIMESTAMP,
  "IsOk" SMALLINT,
  "Photo" BYTEA);
CREATE TABLE "BookingItem" ("BookingID" INTEGER, "TestCode" VARCHAR(10) COLLATE tarvo_nocase);
CREATE VIEW "BookingList" AS SELECT "Booking"."BookingID", "Patient", "Dated", "Amount" * 2 AS "Twice" FROM "Booking";
)";

// Keeps two connections with the same content, one to a database file and one to the server, and
// compares what they answer to one dialect statement. The file's answer is the standard: most
// tests write down no expected rows, so a difference means the server strays from the file.
class ServerDialectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TARVO_REQUIRE_DB_SERVER();
        ASSERT_TRUE(dir.isValid());
        file.Open(DbTest::MakeDatabase(dir, "Data.mdb", DbTest::kBookingSchema));
        server.OpenServer(TestDbServer::FreshDatabase());
        // Runs before the tables are made, because their columns name a collation that has to be
        // there already.
        server.ExecuteScript(Db::ServerFunctionsScript());
        server.ExecuteScript(kServerSchema);
        // Chosen for their edges: names that differ only in case, the last second of a year, a
        // leap day, two equal amounts, and Nulls in each column but Patient. The rows are numbered
        // 1 to 5 in this order, and the statements below rely on those numbers.
        const QVariantList bookings[] = {
            {QStringLiteral("Adams"), QStringLiteral("first"), 30, 100.0, QDate(2024, 1, 15), true},
            {QStringLiteral("adams"), QVariant(), 41, 250.5, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), false},
            {QStringLiteral("Brown"), QStringLiteral("x"), 41, 80.0, QDate(2025, 1, 1), true},
            {QStringLiteral("Chen"), QStringLiteral("Second one"), QVariant(), QVariant(), QVariant(), false},
            {QStringLiteral("Díaz"), QStringLiteral("y"), 7, 80.0, QDate(2024, 2, 29), QVariant()},
        };
        // Both engines are filled through the dialect's own Execute, with the same statements and
        // bound values, so the writing path is used on each before any comparison.
        for (Connection *db : {&file, &server}) {
            for (const QVariantList &b : bookings)
                db->Execute(QStringLiteral("Insert Into Booking (Patient, Notes, Age, Amount, Dated, IsOk) "
                                           "Values (?, ?, ?, ?, ?, ?)"),
                            b);
            // Booking 4 gets no item, which gives the left join a row without a partner. CBC
            // appears in both cases, so Distinct and conditions on TestCode depend on the
            // collation.
            for (const auto &item : {std::pair{1, "CBC"}, {1, "esr"}, {2, "CBC"}, {3, "LFT"}, {5, "cbc"}})
                db->Execute(QStringLiteral("Insert Into BookingItem Values (?, ?)"), {item.first, QString::fromLatin1(item.second)});
        }
    }
    // The statement gives the same rows, column names and type codes on
    // both engines, or (a failure given) fails on both with that description.
    void expectSameRows(const char *statement, const QVariantList &params = {}, const char *failure = "", bool sameTypes = true)
    {
        const QString sql = QString::fromUtf8(statement);
        QString rows[2], failures[2];
        QVector<int> types[2];
        QStringList names[2];
        Connection *engines[2] = {&file, &server};
        // Index 0 is the file and 1 the server. A failure is caught for each engine separately, so
        // the second still runs when the first fails, and the failed one keeps empty rows, names
        // and types.
        for (int k = 0; k < 2; ++k) {
            try {
                const Db::Recordset rs = engines[k]->OpenRecordset(sql, params);
                rows[k] = RecordsetText::Rows(rs);
                for (const Db::ColumnInfo &col : rs.Data()->columns)
                    types[k] << col.type, names[k] << col.name;
            } catch (const Db::Error &e) {
                failures[k] = e.Description();
            }
        }
        // The translated statement serves only to explain a mismatch in the messages below.
        // Translating may itself fail for statements that are meant to fail, so that error's text
        // is shown in its place.
        QString translated;
        try {
            translated = server.Translate(sql);
        } catch (const Db::Error &e) {
            translated = e.Description();
        }
        // Only the file is held against the expected failure, where an empty text means it must
        // succeed; the server is then held against the file. Together they require the same
        // description from both.
        EXPECT_EQ(failures[0].toStdString(), failure) << statement;
        EXPECT_EQ(failures[1].toStdString(), failures[0].toStdString()) << statement << "\n" << translated.toStdString();
        EXPECT_EQ(rows[1].toStdString(), rows[0].toStdString()) << statement << "\n" << translated.toStdString();
        EXPECT_EQ(names[1], names[0]) << statement;
        // Left out for columns that mix texts and numbers, where the two engines may report
        // different types for equal rows.
        if (sameTypes)
            EXPECT_EQ(types[1], types[0]) << statement;
    }

    QTemporaryDir dir;
    Connection file, server;
};

} // namespace

TEST_F(ServerDialectTest, StatementsReturnTheSameRowsOnBothEngines)
{
    // Some rows to know when a case fails: 'ADAMS' finds bookings 1 and 2, and the year 2024 finds
    // 1, 2 and 5, of which only 2 is in December. Between 80 and 100 includes both ends, so with
    // the names 'brown' and 'adams' it gives 1 and 3. The Top statements depend on where Nulls
    // sort, as Chen has neither Age nor Amount, and PostgreSQL places Nulls last in ascending
    // order unless told otherwise.
    const struct {
        const char *sql;
        QVariantList params;
    } cases[] = {
        {"Select * From Booking Order By BookingID", {}},
        {"Select BookingID From Booking Where Patient = 'ADAMS' Order By 1", {}},
        {"Select BookingID From Booking Where Patient Like 'a*' Or Notes Like '*ONE' Order By BookingID", {}},
        {"Select BookingID From Booking Where Patient Like '[!a-b]*' Order By BookingID", {}},
        {"Select Patient & ' (' & Age & ')' As Shown, Patient + '!' As Loud From Booking Order By BookingID", {}},
        {"Select Top 2 Patient, Amount From Booking Order By Amount", {}},
        {"Select Top 1 Age From Booking Order By Age Desc", {}},
        {"Select Count(*) As N, Sum(Amount) As Total, Max(Dated) As Last From Booking", {}},
        {"Select Patient, Count(*) As N From Booking Group By Patient Order By Patient", {}},
        {"Select BookingID From Booking Where Year(Dated) = 2024 Order By BookingID", {}},
        {"Select BookingID From Booking Where Year(Dated) = 2024 And Month(Dated) = 12", {}},
        {"Select BookingID From Booking Where Year(Dated) = ? Order By BookingID", {2025}},
        {"Select BookingID, Dated + 1 As Tomorrow, Dated - #2024-01-01# As Days From Booking Where Dated Is Not Null "
         "Order By BookingID",
         {}},
        {"Select Nz(Age, 0) + 1 As A, IIf(IsOk, 'yes', 'no') As Ok, UCase(Left(Patient, 2)) As P, Mid(Patient, 2, 2) As M "
         "From Booking Order By BookingID",
         {}},
        {"Select BookingID From Booking Where Amount Between 80 And 100 And Patient In ('brown', 'adams') "
         "Order By BookingID",
         {}},
        {"Select Age Mod 4 As R, Age \\ 4 As Q, Amount / 2 As H From Booking Where Age Is Not Null Order By BookingID", {}},
        {"Select DistinctRow Booking.Patient From Booking Inner Join BookingItem On Booking.BookingID = BookingItem.BookingID "
         "Order By Booking.Patient",
         {}},
        {"Select Distinct TestCode From BookingItem Order By TestCode", {}},
        {"Select BookingID, Twice From BookingList Where Patient = 'brown'", {}},
        {"Select Count(*) As Past From Booking Where Dated < Date()", {}},
        {"Select b.Patient, i.TestCode From Booking As b Left Join BookingItem As i On b.BookingID = i.BookingID "
         "Where b.BookingID In (Select BookingID From BookingItem Where TestCode = 'LFT') Or b.BookingID = 4 "
         "Order By b.BookingID",
         {}},
    };
    for (const auto &c : cases)
        expectSameRows(c.sql, c.params);
}

TEST_F(ServerDialectTest, WritesCountTheSameRowsAndFailTheSameWay)
{
    for (Connection *db : {&file, &server}) {
        // Matches Adams and adams, so two rows are counted.
        EXPECT_EQ(db->Execute(QStringLiteral("Update Booking Set Amount = Amount + 1 Where Patient = 'ADAMS'")), 2);
        // Takes the items of bookings 1, 2 and 5, written as CBC or cbc; esr and LFT stay.
        EXPECT_EQ(db->Execute(QStringLiteral("Delete BookingItem.* From BookingItem Where TestCode = 'cbc'")), 3);
        // The amounts 100, 250.5, 80 and 80 make 510.5, and the update above added 1 to two of
        // them. Chen's Null is passed over by Sum.
        EXPECT_EQ(db->OpenRecordset(QStringLiteral("Select Sum(Amount) As S From Booking")).Value(0).toDouble(), 512.5);
        try {
            // Only booking 5 has Age 7, so its Amount of 80 is divided by 0. This must be an error
            // on both engines, not a Null or an infinite value.
            db->OpenRecordset(QStringLiteral("Select Amount / (Age - Age) As X From Booking Where Age = 7"));
            ADD_FAILURE() << "no failure on a division by zero";
        } catch (const Db::Error &e) {
            EXPECT_TRUE(e.Description().contains(QStringLiteral("Division by zero"))) << e.Description().toStdString();
        }
    }
}

TEST_F(ServerDialectTest, TheDialectsFunctionsGiveTheSameValuesOnBothEngines)
{
    // Each case has the statement, the values for its marks in order, and the failure expected of
    // both engines, empty when rows should come back. Several edges come from the bookings: a year
    // added to 29 February 2024 has no such day to land on, and booking 4 sends Nulls through the
    // functions. Failures that name a value, such as 'Adams', also need both engines to meet the
    // first booking first.
    const struct {
        const char *sql;
        QVariantList params;
        const char *failure;
    } cases[] = {
        // Number patterns: sections, grouping, places, percent, named ones.
        {"Select Format(Amount, '0.00') As A, Format(Amount, '#,##0.0#') As B, Format(-Amount, '0.0;(0.0)') As C, "
         "Format(Age / 1000, '0.0%') As D, Format(Amount, 'Standard') As E, Format(Age, '000') As F, Format(Amount, '#.##') As G, "
         "Format(Amount * 1000, '#,##0,') As H, Format(Age - 30, '0;-0;\"none\"') As I From Booking Order By BookingID", {}, ""},
        {"Select Format(12345.675, '#,##0.00') As A, Format(-0.001, '0.00') As B, Format(0.5, '#.##') As C, "
         "Format(1234567, '00\\-000') As D, Format(3, 'Yes/No') As E, Format(0, 'On/Off') As F, Format(2.5, 'Percent') As G, "
         "Format(0.1 + 0.2) As H, Format(1E+20, 'General Number') As I", {}, ""},
        // Date patterns, the named ones, a date bound as a value.
        {"Select Format(Dated, 'dd/mm/yyyy') As A, Format(Dated, 'ddd d mmm yy') As B, Format(Dated, 'dddd, mmmm d, yyyy') As C, "
         "Format(Dated, 'hh:nn:ss AM/PM') As D, Format(Dated, 'h:m a/p') As E, Format(Dated, 'Short Date') As F, "
         "Format(Dated, 'Long Date') As G, Format(Dated) As H, Format(Dated, 'yyyy-mm-dd hh:mm') As I, "
         "Format(Dated, 'q w ww y') As J, Format(Dated, '\"Day\" d') As K, Format(Dated, 'Medium Time') As L "
         "From Booking Order By BookingID", {}, ""},
        {"Select Format(?, 'mmmm yyyy') As A, Format(?, 'dd-mm-yyyy hh:nn') As B, Format(Patient, '\"<\"@\">\"') As C, "
         "Format(IsOk, 'True/False') As D, Format(Notes) As E From Booking Order By BookingID",
         {QDate(2024, 12, 31), QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))}, ""},
        // Dates moved and told apart.
        {"Select DateAdd('m', 1, Dated) As A, DateAdd('yyyy', 1, Dated) As B, DateAdd('d', -1, Dated) As C, "
         "DateAdd('h', 2, Dated) As D, DateAdd('q', 1, Dated) As E, DateAdd('ww', 1, Dated) As F, DateAdd('M', 1.5, Dated) As G "
         "From Booking Where Dated Is Not Null Order By BookingID", {}, ""},
        {"Select DateDiff('d', #1/1/2024#, Dated) As A, DateDiff('m', #1/31/2024#, Dated) As B, "
         "DateDiff('yyyy', #12/31/2023#, Dated) As C, DateDiff('ww', #1/1/2024#, Dated) As D, "
         "DateDiff('ww', #1/1/2024#, Dated, 2) As E, DateDiff('w', Dated, #1/1/2024#) As F, DateDiff('h', #1/1/2024#, Dated) As G, "
         "DateDiff('n', Dated, #1/1/2025#) As H, DateDiff('s', Dated, #1/1/2025#) As I, DateDiff('q', #1/1/2024#, Dated) As J "
         "From Booking Where Dated Is Not Null Order By BookingID", {}, ""},
        {"Select DateAdd('x', 1, Dated) From Booking", {}, "Invalid interval 'x' in DateAdd"},
        {"Select DateDiff('d', Dated, Dated, 9) From Booking Where BookingID = 1", {}, "Invalid argument to DateDiff"},
        {"Select DateAdd('yyyy', 9000, Dated) From Booking Where BookingID = 1", {}, "Date out of range in DateAdd"},
        {"Select String(-1, 'x') From Booking Where BookingID = 1", {}, "Invalid argument to String"},
        {"Select CLng(Amount * 1E+7) As A, CInt(2.5) As B, CInt(-3.5) As C From Booking Where BookingID = 1", {}, ""},
        {"Select CInt(1E+20) From Booking Where BookingID = 1", {}, "Overflow in CInt"},
        // InStr with its start and compare.
        {"Select InStr(Patient, 'A') As A, InStr(2, Patient, 'a') As B, InStr(1, Patient, 'A', 0) As C, "
         "InStr(1, Patient, 'a', 1) As D, InStr(9, Patient, 'a') As E, InStr(Patient, '') As F, InStr(3, Patient, '') As G, "
         "InStr(Notes, 'ONE') As H From Booking Order By BookingID", {}, ""},
        {"Select InStr(0, Patient, 'a') From Booking", {}, "Invalid argument to InStr"},
        // The choices, repeated characters, times and whole numbers.
        {"Select Switch(Age > 40, 'old', Age > 10, 'mid', True, 'young') As A, Choose(BookingID, 'a', 'b', 'c') As B, "
         "Choose(2.5, 'x', 'y', 'z') As C, String(Age \\ 10, '*') As D, String(2, 65) As E, Int(Dated) As F, "
         "Fix(-Amount / 3) As G, Weekday(Dated, 2) As H From Booking Order By BookingID", {}, ""},
        {"Select TimeValue(Dated) As T From Booking Where BookingID = 2", {}, ""},
        // + and - on kinds known only from the values.
        {"Select Age + '1' As A, '2' + Amount As B, Dated + '' As C, ? + Age As D, ? + 1 As E, ? - 1 As F, ? - ? As G "
         "From Booking Where BookingID = 1",
         {QStringLiteral("5"), QDate(2024, 12, 31), QDate(2024, 12, 31), QDate(2024, 12, 31), QDate(2024, 12, 1)}, ""},
        {"Select Patient - 1 From Booking", {}, "Data type mismatch in - of 'Adams'"},
        {"Select BookingID From Booking Where Patient Like 'a_am%' Order By 1", {}, ""},
        {"Select BookingID From Booking Where Patient Like ? Order By 1", {QStringLiteral("[a-c]*")}, ""},
        {"Select BookingID From Booking Where Patient Like '[ab'", {}, "Invalid pattern in Like: '[ab'"},
        {"Select CStr(Amount / 3) As A, Amount / 3 & '' As B, Val(Notes) As C From Booking Order By BookingID", {}, ""},
    };
    for (const auto &c : cases)
        expectSameRows(c.sql, c.params, c.failure);
}

// Yes/no values are numbers on both engines (1 or 0 as stored, any other
// number counting as yes), and the truths of comparisons are 1 and 0.
TEST_F(ServerDialectTest, YesNoValuesCompareAndAddUpAsNumbersOnBothEngines)
{
    // Adds booking 6 with -1, a yes that is not stored as 1, to tell comparing with True from
    // merely being yes.
    for (Connection *db : {&file, &server})
        db->Execute(QStringLiteral("Insert Into Booking (Patient, IsOk) Values ('Eve', ?)"), {-1});
    // The stored values are now 1, 0, 1, 0, Null and -1. Their sum is 1, so the IIf over Sum(IsOk)
    // takes its 'one' branch, which it would not if -1 were counted as 1. The bound values -1 and
    // true check that a parameter is compared by the same rule as a written constant.
    const struct {
        const char *sql;
        QVariantList params;
    } cases[] = {
        {"Select BookingID From Booking Where IsOk = 0 Order By 1", {}},
        {"Select BookingID From Booking Where IsOk = True Or IsOk = ? Order By 1", {-1}},
        {"Select BookingID From Booking Where IsOk Order By 1", {}},
        {"Select BookingID From Booking Where Not IsOk And IsOk <> ? Order By 1", {true}},
        {"Select Sum(IsOk) As S, Count(*) > 3 As Many, Max(IsOk) As M, IIf(Sum(IsOk) = 1, 'one', 'other') As T From Booking", {}},
        {"Select IsOk, IsOk + 0 As N, IsNull(IsOk) As U, IsOk = -1 As V, IIf(IsOk, 'y', 'n') As W From Booking Order By BookingID", {}},
    };
    for (const auto &c : cases)
        expectSameRows(c.sql, c.params);
    for (Connection *db : {&file, &server}) {
        // Changes bookings 2 and 4 only: a Null is not equal to False.
        EXPECT_EQ(db->Execute(QStringLiteral("Update Booking Set IsOk = True Where IsOk = False")), 2);
        // Bookings 1 to 4 hold 1 by now. Booking 6 with its -1 and booking 5 with its Null are not
        // equal to 1, so the count is 4 and not 5 or 6.
        EXPECT_EQ(db->Execute(QStringLiteral("Update Booking Set IsOk = ? Where IsOk = 1"), {0}), 4);
    }
    // Compares what the two updates left behind, since equal counts alone would not show that the
    // same rows changed.
    expectSameRows("Select BookingID, IsOk From Booking Order By BookingID");
}

// A number column beside a text written in the statement: a text that
// reads as a number is that number, any other text (an empty one too) comes
// after every number, and a Null column matches neither way.
TEST_F(ServerDialectTest, NumberColumnsCompareWithWrittenTextsAsOnTheFile)
{
    // Covers the text on either side of the operator and under Not. '1e1' reads as the number 10,
    // so Age 7 is below it while 30 and 41 are above; compared as texts, '7' would come after it.
    // ' 80.0 ' checks that blanks and a spare decimal do not keep a text from being the number 80.
    for (const char *condition :
         {"Age = ''", "Age <> ''", "Not (Age = '')", "Age Is Null Or Age = ''", "Age = '41'", "Amount = ' 80.0 '",
          "Age < 'x'", "Age >= 'x'", "'x' > Age", "'' <= Age", "'41' = Age", "Age > '1e1'", "IsOk = ''"}) {
        // The converted bytes are a temporary that lives until the end of this whole statement, so
        // the pointer stays valid during the call but must not be kept after it.
        expectSameRows(QStringLiteral("Select BookingID From Booking Where %1 Order By BookingID")
                           .arg(QLatin1String(condition))
                           .toUtf8()
                           .constData());
    }
}

// Texts read as numbers or dates, and numbers and dates read as texts.
TEST_F(ServerDialectTest, ValuesChangeKindAsOnTheFile)
{
    // Len, Left and Mid on a number depend on how it is written as text: 100 and 100.0 are the
    // same number but differ in length, so the server has to write it as the file does. The two
    // failing statements stop at the first booking, whose name is in the message.
    const struct {
        const char *sql;
        const char *failure;
    } cases[] = {
        {"Select CDbl('12.5') As A, CDbl(Dated) As B, CDate('3/5/2024 2:30 PM') As C, CDate('2024-03-05') As D, "
         "Len(Amount) As E, Left(Amount, 2) As F, Mid(Age, 2) As G, Right(Dated, 5) As H From Booking Order By BookingID", ""},
        {"Select CDbl(Patient) From Booking", "Data type mismatch in CDbl of 'Adams'"},
        {"Select CDate(Patient) From Booking", "Data type mismatch in CDate of 'Adams'"},
    };
    for (const auto &c : cases)
        expectSameRows(c.sql, {}, c.failure);
    // A choice between a text and a number: the file's column holds both
    // (typed as either), the server's their texts.
    expectSameRows("Select IIf(Age > 35, 'old', Age) As A, Nz(Age, '') As B, Switch(Age > 35, Amount, True, '-') As C, "
                   "Choose(BookingID, 'one', 2, 'three') As D From Booking Order By BookingID",
                   {}, "", false);
}

// The functions are made again over those of an earlier version whose
// results had other types.
TEST(ServerFunctions, TheScriptReplacesFunctionsOfAnEarlierVersion)
{
    TARVO_REQUIRE_DB_SERVER();
    // Opened here and not through the fixture, because the older functions must be in the database
    // before the script first runs.
    Connection server;
    server.OpenServer(TestDbServer::FreshDatabase());
    // The same names and arguments but other result types. PostgreSQL does not let CREATE OR
    // REPLACE change a function's result type, so the script has to remove these before it makes
    // its own.
    server.ExecuteScript(QStringLiteral(
        "CREATE FUNCTION jet_int(v double precision) RETURNS double precision LANGUAGE sql AS $$ SELECT floor(v) $$;"
        "CREATE FUNCTION jet_clng(v double precision) RETURNS integer LANGUAGE sql AS $$ SELECT round(v)::integer $$;"));
    ASSERT_NO_THROW(server.ExecuteScript(Db::ServerFunctionsScript()));
    // The second run meets the functions the first one made, so the script must also be repeatable
    // over itself.
    ASSERT_NO_THROW(server.ExecuteScript(Db::ServerFunctionsScript()));
    const Db::Recordset rs = server.OpenRecordset(QStringLiteral("Select Int(2.5) As I, CLng(5E+9) As L"));
    EXPECT_EQ(rs.Value(0).toLongLong(), 2);
    // 5000000000 is beyond the 2147483647 that an integer result can hold, so this value cannot
    // come from the older jet_clng and shows that it was replaced.
    EXPECT_EQ(rs.Value(1).toLongLong(), 5000000000LL);
}
