// Statements of the query dialect run against a small database, judged by
// the rows they return or leave behind.
#include "DbFixture.h"

#include "platform/db/Connection.h"
#include "tests/support/RecordsetText.h"

#include <QDate>
#include <QDateTime>

using Db::Connection;
using Db::Error;
using RecordsetText::Rows;

namespace {

const char *kFixture = R"(
CREATE TABLE Booking (BookingID INTEGER PRIMARY KEY AUTOINCREMENT, BookingCode VARCHAR(10) COLLATE NOCASE,
  Patient VARCHAR(50) COLLATE NOCASE, Doctor VARCHAR(50) COLLATE NOCASE, Dated DATETIME, Amount DOUBLE,
  CentreCode VARCHAR(10) COLLATE NOCASE, IsPrinted BOOLEAN);
CREATE TABLE BookingItem (BookingID INTEGER, TestID INTEGER, TestCode VARCHAR(10) COLLATE NOCASE, Rate DOUBLE, IsOk BOOLEAN);
CREATE TABLE Test (TestID INTEGER PRIMARY KEY AUTOINCREMENT, TestCode VARCHAR(10) COLLATE NOCASE, TestName VARCHAR(50) COLLATE NOCASE);
CREATE TABLE Kit (KitID INTEGER PRIMARY KEY AUTOINCREMENT, TestID INTEGER, TestCode VARCHAR(10) COLLATE NOCASE);
CREATE TABLE Receipt (ReceiptID INTEGER PRIMARY KEY AUTOINCREMENT, BookingID INTEGER, Paid DOUBLE, DiscountAmount DOUBLE);
CREATE TABLE TestResult (BookingID INTEGER, TestID INTEGER, Item VARCHAR(50) COLLATE NOCASE, TestValue VARCHAR(50) COLLATE NOCASE);
CREATE VIEW RptPatientLedger AS
  SELECT b.*, IFNULL(r.TDiscount, 0) AS TDiscount, b.Amount - IFNULL(r.Tpaid, 0) - IFNULL(r.TDiscount, 0) AS Balance
  FROM Booking AS b LEFT JOIN (SELECT BookingID, SUM(DiscountAmount) AS TDiscount, SUM(Paid) AS Tpaid
                               FROM Receipt GROUP BY BookingID) AS r ON r.BookingID = b.BookingID;
CREATE VIEW rpttestresult AS
  SELECT tr.BookingID AS BookingID, tr.TestID AS TestID, tr.Item AS Item, tr.TestValue AS TestValue, b.Patient AS Patient
  FROM TestResult AS tr INNER JOIN Booking AS b ON b.BookingID = tr.BookingID;
INSERT INTO Booking VALUES
  (1, 'B1', 'Ali Khan', 'Dr Rao', '2024-12-01', 300, 'LAB', 1),
  (2, 'B2', 'kalindi', NULL, '2024-12-31 10:00:00', 150, 'C2', 0),
  (3, 'B3', 'Ravi', 'Dr Rao', '2024-11-30', 80, 'LAB', 0),
  (4, 'B4', 'Zoe 7', 'Dr Das', '2025-01-01', 500, 'c2', 2);
INSERT INTO Test VALUES (1, 'HEMO', 'Hemogram'), (2, 'WBC', 'White cells'), (3, 'RBC', 'Red cells');
INSERT INTO BookingItem VALUES (1, 1, 'HEMO', 200, 1), (1, 2, 'WBC', 100, 0), (2, 3, 'RBC', 150, 1), (3, 2, 'WBC', 80, 1);
INSERT INTO Kit VALUES (1, 1, 'old'), (2, 2, 'old'), (3, 9, 'old');
INSERT INTO Receipt VALUES (1, 1, 100, 20), (2, 1, 50, 0), (3, 2, 150, 0);
INSERT INTO TestResult VALUES (1, 1, 'HB', '13.5'), (1, 2, 'WBC', '7000'), (2, 3, 'RBC', '4.5');
ALTER TABLE BookingItem ADD COLUMN DelivaryDate DATETIME;
UPDATE BookingItem SET DelivaryDate = '2024-12-02';
)";

struct Case {
    const char *jet;
    QVariantList params;
    const char *expected;    // rows of the statement, or of `check` when given
    const char *check = nullptr;
};

class JetStatementTest : public ::testing::Test {
protected:
    void run(const Case &c)
    {
        SCOPED_TRACE(c.jet);
        QTemporaryDir dir;
        Connection db;
        db.Open(DbTest::MakeDatabase(dir, "Data.mdb", kFixture));
        try {
            QString got;
            if (c.check) {
                db.Execute(QString::fromUtf8(c.jet), c.params);
                got = Rows(db.OpenRecordset(QString::fromUtf8(c.check)));
            } else {
                got = Rows(db.OpenRecordset(QString::fromUtf8(c.jet), c.params));
            }
            EXPECT_EQ(got.toStdString(), c.expected) << db.Translate(QString::fromUtf8(c.jet)).toStdString();
        } catch (const Error &e) {
            ADD_FAILURE() << e.Description().toStdString();
        }
    }
};

} // namespace

TEST_F(JetStatementTest, ConstructsOfTheDialect)
{
    const Case cases[] = {
        // #date# bounds against stored dates: a time after midnight is past the day itself.
        {"SELECT BookingCode FROM Booking WHERE Dated Between #12/1/2024# And #12/31/2024# ORDER BY BookingCode", {}, "B1"},
        {"SELECT BookingCode FROM Booking WHERE Dated >= #12/31/2024# ORDER BY BookingCode", {}, "B2; B4"},
        {"SELECT BookingCode FROM Booking WHERE Dated = #12/31/2024 10:00:00 AM#", {}, "B2"},
        {"SELECT BookingCode FROM Booking WHERE Dated < #12/01/2024# Or Dated > #2024-12-31 23:00#", {}, "B3; B4"},
        // Days added to and taken from a date, dates taken from each other.
        {"SELECT BookingCode FROM Booking WHERE Dated >= #12/31/2024# - 30 AND Dated < (#12/31/2024# + 1) ORDER BY 1", {}, "B1; B2"},
        {"SELECT #1/1/2025# - #12/1/2024#, 1 + #12/31/2024#, DateValue(Dated) - ?, Date() - Date() FROM Booking WHERE BookingID = 2",
         {2}, "31|2025-01-01|2024-12-29|0"},
        {"SELECT Dated + 1, BookingItem.DelivaryDate - Booking.Dated FROM Booking INNER JOIN BookingItem ON "
         "BookingItem.BookingID = Booking.BookingID WHERE Dated - 1 >= #11/30/2024# AND BookingItem.TestCode = 'HEMO'", {},
         "2024-12-02|1"},
        // Dates as bound parameters compare the same way.
        {"SELECT BookingCode FROM Booking WHERE Dated Between ? And ? ORDER BY 1", {QDate(2024, 11, 30), QDate(2024, 12, 1)}, "B1; B3"},
        // Texts in double quotes; text columns compare without regard to case.
        {"SELECT BookingCode FROM Booking WHERE CentreCode = \"c2\" ORDER BY 1", {}, "B2; B4"},
        // Yes/no against True, False, Yes and No (any non-zero is true).
        {"SELECT BookingCode FROM Booking WHERE IsPrinted = True", {}, "B1"},
        {"SELECT BookingCode FROM Booking WHERE IsPrinted <> False ORDER BY 1", {}, "B1; B4"},
        {"SELECT Count(*) FROM BookingItem WHERE IsOk = Yes", {}, "3"},
        {"SELECT IsPrinted FROM Booking WHERE BookingCode = 'B4'", {}, "True"},
        // Bracketed names, the dialect's own result names.
        {"SELECT [Booking].[BookingCode] AS [Booking code], [Amount] FROM [Booking] WHERE [Booking].[BookingID] = 3", {}, "B3|80"},
        // DISTINCTROW over a join and TOP n.
        {"SELECT DISTINCTROW Booking.BookingCode FROM Booking INNER JOIN BookingItem ON Booking.BookingID = BookingItem.BookingID ORDER BY 1", {}, "B1; B2; B3"},
        {"SELECT TOP 2 BookingCode FROM Booking ORDER BY Amount DESC", {}, "B4; B1"},
        // Parenthesised joins and a left join.
        {"SELECT Booking.BookingCode, Test.TestName FROM (Booking INNER JOIN BookingItem ON Booking.BookingID = BookingItem.BookingID) "
         "INNER JOIN Test ON BookingItem.TestID = Test.TestID WHERE BookingItem.IsOk = 0", {}, "B1|White cells"},
        {"SELECT Booking.BookingCode, Count(BookingItem.TestID) FROM Booking LEFT JOIN BookingItem ON Booking.BookingID = "
         "BookingItem.BookingID GROUP BY Booking.BookingCode ORDER BY Booking.BookingCode", {}, "B1|2; B2|1; B3|1; B4|0"},
        // An alias used again in the same select list.
        {"SELECT Booking.BookingCode, Sum(BookingItem.Rate) AS Total, [Total] - Booking.Amount AS Diff, Diff * 2 AS Twice "
         "FROM Booking INNER JOIN BookingItem ON Booking.BookingID = BookingItem.BookingID "
         "GROUP BY Booking.BookingCode, Booking.Amount ORDER BY 1", {}, "B1|300|0|0; B2|150|0|0; B3|80|0|0"},
        // Qualified names through a saved query's base tables.
        {"SELECT BookingCode, Balance FROM RptPatientLedger WHERE Booking.BookingID = ?", {1}, "B1|130"},
        {"SELECT BookingCode, Balance FROM RptPatientLedger WHERE Booking.Dated Between #12/1/2024# And #12/31/2024# ORDER BY Booking.Dated", {}, "B1|130"},
        {"SELECT Item FROM rpttestresult WHERE testresult.BookingID In (1, 2) AND testresult.TestID In (2, 3) ORDER BY Item", {}, "RBC; WBC"},
        {"SELECT BookingCode, Balance FROM RptPatientLedger WHERE BookingID = 4", {}, "B4|500"},
        // Operators: division in floating point, \ and Mod, Is Null, In, Not Between, subqueries.
        {"SELECT 7 / 2, 7 \\ 2, 7 Mod 3, 2 ^ 3, -2 ^ 2", {}, "3.5|3|1|8|-4"},
        {"SELECT BookingCode FROM Booking WHERE Doctor Is Null", {}, "B2"},
        {"SELECT BookingCode FROM Booking WHERE Amount Not Between 100 And 400 AND BookingID Not In (3) ORDER BY 1", {}, "B4"},
        {"SELECT BookingCode FROM Booking WHERE BookingID Not In (SELECT BookingID FROM BookingItem WHERE IsOk = 0) "
         "AND Exists (SELECT * FROM BookingItem WHERE BookingItem.BookingID = Booking.BookingID) ORDER BY 1", {}, "B2; B3"},
        {"SELECT BookingCode FROM Booking WHERE BookingID = 1 UNION SELECT TestCode FROM Test WHERE TestID = 3 ORDER BY 1", {}, "B1; RBC"},
        {"SELECT BookingCode FROM Booking WHERE Patient = ? AND Amount > ?", {QStringLiteral("RAVI"), 50}, "B3"},
        // The pending-booking list as the status-update screen runs it.
        {"SELECT [Booking].[BookingID], [Booking].[Dated], [Booking].[BookingCode], [Booking].[Patient], [Booking].[Doctor], "
         "[BookingItem].[DelivaryDate], [BookingItem].[IsOk] FROM (Booking INNER JOIN BookingItem ON "
         "[Booking].[BookingID]=[BookingItem].[BookingID]) INNER JOIN Test ON [BookingItem].[TestID]=[Test].[TestID]"
         "GROUP BY [Booking].[BookingID], [Booking].[Dated], [Booking].[BookingCode], [Booking].[Patient], [Booking].[Doctor], "
         "[BookingItem].[DelivaryDate], [BookingItem].[IsOk]Having (((BookingItem.IsOk) = 0)) ORDER BY [Booking].[BookingID] DESC , "
         "[Booking].[BookingCode]", {}, "1|2024-12-01|B1|Ali Khan|Dr Rao|2024-12-02|False"},
        {"SELECT distinct(Booking.CentreCode) FROM Booking INNER JOIN BookingItem ON Booking.BookingID = BookingItem.BookingID "
         "WHERE (((BookingItem.IsOk)=True)) ORDER BY 1", {}, "C2; LAB"},
    };
    for (const Case &c : cases)
        run(c);
}

TEST_F(JetStatementTest, StatementsThatChangeRows)
{
    const Case cases[] = {
        {"DELETE * FROM BookingItem WHERE TestCode = 'wbc'", {}, "HEMO; RBC", "SELECT TestCode FROM BookingItem ORDER BY 1"},
        {"DELETE FROM Kit", {}, "0", "SELECT Count(*) FROM Kit"},
        {"DELETE BookingItem.* FROM BookingItem INNER JOIN Booking ON Booking.BookingID = BookingItem.BookingID "
         "WHERE Booking.BookingCode = 'B1'", {}, "2|RBC; 3|WBC", "SELECT BookingID, TestCode FROM BookingItem ORDER BY 1"},
        {"UPDATE Kit INNER JOIN  Test  ON Kit.TestID =Test.TestID  SET Kit.TestCode = test.testcode", {},
         "1|HEMO; 2|WBC; 3|old", "SELECT KitID, TestCode FROM Kit ORDER BY 1"},
        {"UPDATE (Booking INNER JOIN BookingItem ON Booking.BookingID = BookingItem.BookingID) INNER JOIN Test ON "
         "Test.TestID = BookingItem.TestID SET BookingItem.Rate = 0 WHERE Test.TestCode = 'WBC' AND Booking.CentreCode = 'LAB'", {},
         "200; 0; 150; 0", "SELECT Rate FROM BookingItem"},
        {"UPDATE BookingItem SET DelivaryDate = DelivaryDate + ? WHERE TestCode = 'HEMO'", {2}, "2024-12-04",
         "SELECT DelivaryDate FROM BookingItem WHERE TestCode = 'HEMO'"},
        {"UPDATE Booking SET Booking.IsPrinted = True, Amount = Amount + ? WHERE BookingCode = 'B3'", {10},
         "True|90", "SELECT IsPrinted, Amount FROM Booking WHERE BookingID = 3"},
        {"INSERT INTO Booking (BookingCode, Dated, IsPrinted) VALUES ('B5', #2/29/2024#, False)", {},
         "B5|2024-02-29|False", "SELECT BookingCode, Dated, IsPrinted FROM Booking WHERE BookingID = 5"},
        {"INSERT INTO Kit (TestID, TestCode) SELECT TestID, TestCode FROM Test WHERE TestID > 1", {},
         "4|WBC; 5|RBC", "SELECT KitID, TestCode FROM Kit WHERE KitID > 3 ORDER BY 1"},
    };
    for (const Case &c : cases)
        run(c);
}

TEST_F(JetStatementTest, FunctionsAndLikePatterns)
{
    const Case cases[] = {
        // Like: case-insensitive, * any run, ? one character, # one digit, [...] a set.
        {"SELECT Patient FROM Booking WHERE Patient Like 'a*'", {}, "Ali Khan"},
        {"SELECT Patient FROM Booking WHERE Patient Like '?AVI'", {}, "Ravi"},
        {"SELECT Patient FROM Booking WHERE Patient Like '*#'", {}, "Zoe 7"},
        {"SELECT Patient FROM Booking WHERE Patient Like '[k-r]*' ORDER BY 1", {}, "kalindi; Ravi"},
        {"SELECT Patient FROM Booking WHERE Patient Not Like '*a*'", {}, "Zoe 7"},
        {"SELECT Patient FROM Booking WHERE Patient Like ?", {QStringLiteral("*KH*")}, "Ali Khan"},
        {"SELECT Patient FROM Booking WHERE ucase(Patient) = ucase(?)", {QStringLiteral("ali KHAN")}, "Ali Khan"},
        // & with Null as empty, numbers as their text.
        {"SELECT BookingCode & '-' & Doctor, Amount & '' FROM Booking WHERE BookingID = 2", {}, "B2-|150"},
        {"SELECT IIf(IsPrinted = 1, 'YES', 'NO') AS Printed FROM Booking ORDER BY BookingID", {}, "YES; NO; NO; NO"},
        {"SELECT Format(Dated, 'dd/mm/yyyy') FROM Booking WHERE BookingID = 1", {}, "01/12/2024"},
        {"SELECT Year(Dated), Month(Dated), Count(*) FROM Booking GROUP BY Year(Dated), Month(Dated) ORDER BY 1, 2", {},
         "2024|11|1; 2024|12|2; 2025|1|1"},
        {"SELECT BookingID, First(TestCode), Last(TestCode) FROM BookingItem GROUP BY BookingID ORDER BY 1", {},
         "1|HEMO|WBC; 2|RBC|RBC; 3|WBC|WBC"},
        {"SELECT Nz(Doctor, 'none'), IsNull(Doctor), Len(Patient), Left(Patient, 3), Mid(Patient, 2, 3), UCase(Trim('  x '))"
         " FROM Booking WHERE BookingID = 2", {}, "none|1|7|kal|ali|X"},
        {"SELECT DateDiff('d', #12/1/2024#, Dated) FROM Booking WHERE BookingID = 2", {}, "30"},
        // The day list of the ledger: aliases reused inside IIf and IsNull.
        {"SELECT Booking.BookingCode, Amount, Sum(Receipt.DiscountAmount) AS TDiscount, ([Amount]-[Tdiscount]) AS Net, "
         "Sum(Receipt.paid) AS Tpaid, IIf(IsNull([amount]-[Tpaid]-[Tdiscount]),[amount],[amount]-[Tpaid]-[Tdiscount]) AS Balance "
         "FROM Booking LEFT JOIN Receipt ON Receipt.BookingID = Booking.BookingID GROUP BY Booking.BookingCode, Amount ORDER BY 1", {},
         "B1|300|20|280|150|130; B2|150|0|150|150|0; B3|80|Null|Null|Null|80; B4|500|Null|Null|Null|500"},
    };
    for (const Case &c : cases)
        run(c);
}

TEST_F(JetStatementTest, UnknownFunctionIsNamedAsWritten)
{
    QTemporaryDir dir;
    Connection db;
    db.Open(DbTest::MakeDatabase(dir, "Data.mdb", kFixture));
    try {
        db.OpenRecordset("SELECT Frobnicate(Patient) FROM Booking");
        FAIL() << "ran an unknown function";
    } catch (const Error &e) {
        EXPECT_TRUE(e.Description().contains("'frobnicate'")) << e.Description().toStdString();
        EXPECT_FALSE(e.Description().contains("jet_"));
    }
}

// Comparisons with a column keep the column's own collation, so that an
// index on it still serves; only texts that are no column are told to
// ignore case.
TEST_F(JetStatementTest, ColumnComparisonsAreLeftToTheColumnsCollation)
{
    QTemporaryDir dir;
    Connection db;
    db.Open(DbTest::MakeDatabase(dir, "Data.mdb", kFixture));
    const QString plain = db.Translate("SELECT BookingCode FROM Booking WHERE Dated >= #12/1/2024# AND Patient = ? AND "
                                       "BookingID In (1, 2) AND Amount Between ? And ? ORDER BY Patient, Dated");
    EXPECT_FALSE(plain.contains("COLLATE")) << plain.toStdString();
    const QString computed = db.Translate("SELECT BookingCode FROM Booking WHERE Mid(Patient, 2) = ? ORDER BY Left(Patient, 2)");
    EXPECT_EQ(computed.count("COLLATE NOCASE"), 2) << computed.toStdString();
}

namespace {

// Dates on both sides of the bounds a range takes: the last second of a
// year, month ends, a leap day, a time alone (kept on 30/12/1899), a day of
// 1899 itself, today and no date; codes in several cases.
const char *kVisits = R"(
CREATE TABLE Visit (VisitID INTEGER PRIMARY KEY AUTOINCREMENT, Dated DATETIME, Code VARCHAR(10) COLLATE NOCASE,
  Note VARCHAR(10));
CREATE INDEX VisitDated ON Visit (Dated);
CREATE INDEX VisitCode ON Visit (Code);
INSERT INTO Visit (Dated, Code, Note) VALUES
  ('2025-12-31 23:59:59', 'lab', 'a'), ('2026-01-01', 'LAB', 'A'), ('2026-01-31 18:00:00', 'Lab', 'b'),
  ('2026-02-01', 'north', 'B'), ('2026-02-28 10:00:00', 'NORTH', NULL), ('2026-12-31', 'c2', 'c'),
  ('2027-01-01', NULL, 'C'), ('2024-02-29', 'lab ', 'x'), ('10:30:00', 'lab', 'y'), ('19:30:00', 'lab', 'y'),
  ('1899-12-30', 'lab', 'z'), ('1899-05-01', 'north', 'z'), (NULL, 'lab', NULL);
)";

struct Rewrite {
    const char *rewritten; // a condition the translator writes with a range or without a fold
    const char *plain;     // the same condition in a form it leaves alone
    QVariantList params;
    const char *shows;     // what the translation of the first must hold
    QVariantList plainParams = {}; // when the plain form takes other values (Date() as a value)
};

class JetRewriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.Open(DbTest::MakeDatabase(dir, "Data.mdb", kVisits));
        db.ExecuteNative("INSERT INTO Visit (Dated, Code) VALUES (?, 'today')", {QDate::currentDate()});
    }

    QString ids(const char *condition, const QVariantList &params)
    {
        return Rows(db.OpenRecordset(QStringLiteral("SELECT VisitID FROM Visit WHERE %1 ORDER BY VisitID")
                                         .arg(QString::fromUtf8(condition)),
                                     params));
    }

    void check(const Rewrite &r)
    {
        SCOPED_TRACE(r.rewritten);
        try {
            const QString translated = db.Translate(QStringLiteral("SELECT VisitID FROM Visit WHERE ") + r.rewritten);
            EXPECT_TRUE(translated.contains(QString::fromUtf8(r.shows))) << translated.toStdString();
            EXPECT_EQ(ids(r.rewritten, r.params).toStdString(),
                      ids(r.plain, r.plainParams.isEmpty() ? r.params : r.plainParams).toStdString());
        } catch (const Error &e) {
            ADD_FAILURE() << e.Description().toStdString();
        }
    }

    QTemporaryDir dir;
    Connection db;
};

} // namespace

TEST_F(JetRewriteTest, DateConditionsTakeARangeAndKeepTheirRows)
{
    const int thisYear = QDate::currentDate().year();
    const Rewrite cases[] = {
        {"Year(Dated) = 2026", "Year(Dated) + 0 = 2026", {}, "(\"Dated\" >= '2026-01-01') AND (\"Dated\" < '2027-01-01')"},
        {"2025 = Year(Visit.Dated)", "2025 = Year(Visit.Dated) + 0", {}, "'2026-01-01'"},
        {"Year(Dated) = 1899", "Year(Dated) + 0 = 1899", {}, "jet_year"},
        // A time alone ("19:30:00") sorts between 1999 and 2000: the condition stays beside the range.
        {"Year(Dated) = 1999", "Year(Dated) + 0 = 1999", {}, "(\"Dated\" < '2000-01-01')) AND (jet_year"},
        {"Year(Dated) = ?", "Year(Dated) + 0 = ?", {1999}, "jet_rangeisexact"},
        {"DateValue(Dated) = #12/31/1999#", "DateValue(Dated) & '' = '1999-12-31'", {}, "jet_datevalue"},
        {"Year(Dated) = ?", "Year(Dated) + 0 = ?", {2026}, "jet_yearfrom(?1)"},
        {"Year(Dated) = ?", "Year(Dated) + 0 = ?", {1899}, "jet_yearfrom(?1)"},
        {"Year(Dated) = ?", "Year(Dated) + 0 = ?", {2026.5}, "jet_yearfrom(?1)"},
        {"Year(Dated) = ?", "Year(Dated) + 0 = ?", {QStringLiteral("2026")}, "jet_yearfrom(?1)"},
        {"Year(Dated) = Year(Date())", "Year(Dated) + 0 = ?", {}, "jet_yearfrom(jet_year(?1))", {thisYear}},
        {"Month(Dated) = 1 And Year(Dated) = 2026", "Month(Dated) + 0 = 1 And Year(Dated) + 0 = 2026", {}, "'2026-02-01'"},
        {"Year(Dated) = ? And Code = 'lab' And Month(Dated) = ?", "Year(Dated) + 0 = ? And Code = 'lab' And Month(Dated) + 0 = ?",
         {2026, 1}, "jet_monthfrom(?1, ?2)"},
        {"Year(Dated) = ? And Month(Dated) = ?", "Year(Dated) + 0 = ? And Month(Dated) + 0 = ?", {1899, 12}, "jet_monthto"},
        {"Year(Dated) = ? And Month(Dated) = ?", "Year(Dated) + 0 = ? And Month(Dated) + 0 = ?", {2026, 13}, "jet_monthto"},
        {"Year(Dated) = 2026 Or Year(Dated) = 2024", "Year(Dated) + 0 = 2026 Or Year(Dated) + 0 = 2024", {}, "'2024-01-01'"},
        {"Not (Year(Dated) = 2026)", "Not (Year(Dated) + 0 = 2026)", {}, "jet_year"},
        {"DateValue(Dated) = #1/31/2026#", "DateValue(Dated) & '' = '2026-01-31'", {}, "'2026-02-01'"},
        {"DateValue(Dated) = ?", "DateValue(Dated) & '' = ?", {QDate(2026, 2, 28)}, "jet_dayfrom(?1)"},
        {"DateValue(Dated) = ?", "DateValue(Dated) & '' = ?", {QStringLiteral("1899-12-30")}, "jet_dayto(?1)"},
        {"DateValue(Dated) = ?", "DateValue(Dated) & '' = ?", {QStringLiteral("2/28/2026")}, "jet_dayto(?1)"},
        {"DateValue(Dated) = Date()", "DateValue(Dated) & '' = ?", {}, "jet_dayfrom(?1)", {QDate::currentDate()}},
        {"Format(Dated, 'yyyy') = '2026'", "Format(Dated, 'yyyy') & '' = '2026'", {}, "'2027-01-01'"},
        {"Format(Dated, 'mm/yyyy') = '02/2026'", "Format(Dated, 'mm/yyyy') & '' = '02/2026'", {}, "'2026-03-01'"},
        {"Format(Dated, \"mmm-yyyy\") = 'JAN-2026'", "Format(Dated, 'mmm-yyyy') & '' = 'JAN-2026'", {}, "'2026-02-01'"},
        {"'31/01/2026' = Format(Dated, 'dd/mm/yyyy')", "'31/01/2026' = Format(Dated, 'dd/mm/yyyy') & ''", {}, "'2026-02-01'"},
        {"Format(Dated, 'yyyy-mm-dd') = '2024-02-29'", "Format(Dated, 'yyyy-mm-dd') & '' = '2024-02-29'", {}, "'2024-03-01'"},
        // Texts a pattern never gives, and patterns that show more than the date, keep their condition alone.
        {"Format(Dated, 'mm/yyyy') = '2/2026'", "Format(Dated, 'mm/yyyy') & '' = '2/2026'", {}, "jet_format"},
        {"Format(Dated, 'yyyy hh') = '2026 10'", "Format(Dated, 'yyyy hh') & '' = '2026 10'", {}, "jet_format"},
    };
    for (const Rewrite &r : cases)
        check(r);
    // Within one pair of leading digits the range alone answers.
    EXPECT_FALSE(db.Translate("SELECT VisitID FROM Visit WHERE Year(Dated) = 2026").contains("jet_year"));
}

TEST_F(JetRewriteTest, CaseFoldsOfColumnsThatIgnoreCaseAreDropped)
{
    const Rewrite cases[] = {
        {"UCase(Code) = 'LAB'", "UCase(Code + '') = 'LAB'", {}, "(\"Code\" = 'LAB')"},
        {"UCase(Code) = UCase(?)", "UCase(Code + '') = UCase(?)", {QStringLiteral("north")}, "(\"Code\" = ?1)"},
        {"LCase(Visit.Code) <> ?", "LCase(Visit.Code + '') <> ?", {QStringLiteral("LAB")}, "(\"Visit\".\"Code\" <> ?1)"},
        {"UCase(Code) In ('LAB', 'c2')", "UCase(Code + '') In ('LAB', 'c2')", {}, "(\"Code\" IN ("},
        // A column that compares with case keeps its fold.
        {"UCase(Note) = 'A'", "UCase(Note + '') = 'A'", {}, "jet_ucase(\"Note\")"},
        {"Note = 'a'", "Note + '' = 'a'", {}, "COLLATE NOCASE"},
    };
    for (const Rewrite &r : cases)
        check(r);
    // The index on the column serves the condition now.
    const QString plan = Rows(db.OpenRecordsetNative(
        "EXPLAIN QUERY PLAN " + db.Translate("SELECT VisitID FROM Visit WHERE UCase(Code) = 'LAB' AND Year(Dated) = 2026")));
    EXPECT_TRUE(plan.contains("USING INDEX")) << plan.toStdString();
}

TEST_F(JetRewriteTest, DateAndNowAreTakenOnceAsValues)
{
    const Rewrite cases[] = {
        {"Dated = Date()", "Dated = ?", {}, "(\"Dated\" = ?1)", {QDate::currentDate()}},
        {"Dated >= Date() - 1 And Dated <= Now() And VisitID > ?", "Dated >= ? And Dated <= ? And VisitID > ?", {0}, "?3",
         {QDate::currentDate().addDays(-1), QDateTime::currentDateTime().addSecs(60), 0}},
    };
    for (const Rewrite &r : cases)
        check(r);
    const QString grouped = "SELECT Dated, Count(*) FROM Visit GROUP BY Dated HAVING Dated = %1";
    EXPECT_EQ(Rows(db.OpenRecordset(grouped.arg("Date()"))).toStdString(),
              Rows(db.OpenRecordset(grouped.arg("?"), {QDate::currentDate()})).toStdString());
    EXPECT_EQ(Rows(db.OpenRecordset("SELECT Date(), Year(Now()) FROM Visit WHERE VisitID = ?", {1})).toStdString(),
              QString("%1|%2").arg(QDate::currentDate().toString("yyyy-MM-dd")).arg(QDate::currentDate().year()).toStdString());
    // A wrong count of the caller's values is told without the clock's.
    try {
        db.OpenRecordset("SELECT VisitID FROM Visit WHERE Dated = Date() AND VisitID = ?");
        ADD_FAILURE() << "ran without its value";
    } catch (const Error &e) {
        EXPECT_TRUE(e.Description().contains("takes 1 parameter values, but 0 were given")) << e.Description().toStdString();
    }
}
