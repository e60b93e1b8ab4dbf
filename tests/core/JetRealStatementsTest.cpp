// The statements the screens and reports run, in the query dialect as they
// write them, against a database built like the delivered one: each runs and
// gives the rows it should, from the file and from the same database copied
// to the server (a private one of this test program, when it can be made).
#include "core/schema/ServerCopy.h"
#include "platform/db/Connection.h"
#include "tests/support/RecordsetText.h"
#include "tests/support/TestDbServer.h"
#include "tests/support/TestProgramFolder.h"

#include <QDate>
#include <gtest/gtest.h>

using Db::Connection;
using Db::Error;
using RecordsetText::Rows;

namespace {

// Bookings of two days and a time, two centres, doctors, receipts and results.
const char *kBookings = R"(
INSERT INTO Booking (BookingID, BookingCode, Dated, Prefix, Patient, Sex, DoctorCode, Doctor, DoctorID, Sample, SampleBy,
                     CentreCode, Amount, RegNo, BookingType, CollCharges) VALUES
  (1, 1, '2024-12-01', 'Mr.', 'Ali Khan', 'M', 'D0002', 'R. Sharma', 2, 'BLOOD', 'Ram', 'LAB', 300, 1, 'OPD', 0),
  (2, 2, '2024-12-01', NULL, 'Kalindi', 'F', NULL, NULL, NULL, 'BLOOD', 'Ram', 'NORTH', 150, 2, 'OPD', 20),
  (3, 1, '2024-12-31', 'Mrs.', 'Ravi', 'F', 'D0003', 'P. Mehta', 3, 'URINE', 'Sita', 'LAB', 100, 3, 'WARD', 0);
INSERT INTO BookingItem (BookingID, BookingCode, ItemOrder, TestID, TestCode, DelivaryDate, Rate, IsOk, IsPrinted) VALUES
  (1, 1, 1, 5, 'GLUF', '2024-12-01', 60, 1, 1),
  (1, 1, 2, 7, 'CREAT', '2024-12-02', 240, 0, 0),
  (2, 2, 1, 5, 'GLUF', '2024-12-01', 150, 1, 0),
  (3, 1, 1, 10, 'URINE', '2024-12-31', 100, 1, 0);
INSERT INTO PatientTest (BookingID, Tests, TestsInitial) VALUES (1, 'GLUF,CREAT', 'BSF,S.CREAT'), (2, 'GLUF', 'BSF'),
  (3, 'URINE', 'URINE R/E');
INSERT INTO Receipt (BookingID, ReceiptCode, Dated, DiscountAmount, paid, IsCancel) VALUES
  (1, 'R1', '2024-12-01', 20, 100, 0), (1, 'R2', '2024-12-02', 0, 50, 0), (2, 'R3', '2024-12-01', 0, 150, 0);
INSERT INTO TestResult (BookingID, BookingCode, RegNo, Dated, ItemOrder, TestID, Item, TestValue, Unit, Normal, IsFill) VALUES
  (1, 1, 1, '2024-12-01', 1, 5, 'Blood Sugar Fasting', '92', 'mg/dL', '70 - 100', 1),
  (1, 1, 1, '2024-12-01', 1, 7, 'Serum Creatinine', ' ', 'mg/dL', '0.6 - 1.3', 1),
  (3, 1, 3, '2024-12-31', 1, 10, 'Colour', 'Pale Yellow', NULL, 'Pale Yellow', 1),
  (3, 1, 3, '2024-12-31', 2, 10, 'Appearance', '', NULL, 'Clear', 1),
  (3, 1, 3, '2024-12-31', 3, 10, 'Albumin', 'Nil', NULL, 'Nil', 0);
)";

// One query with its expected rows written as a single text. Rows are separated by "; ", columns
// by "|", a missing value is shown as Null and dates as year-month-day, so "1|130; 2|0" is two
// rows of two columns. Row order counts, therefore a case that gives several rows needs an ORDER
// BY unless its order is itself what is being checked.
struct Case {
    const char *jet;
    // Values for the ? marks, in the order in which the marks stand in the statement.
    QVariantList params;
    // A name can be qualified, as in "TESTRESULT.ItemOrder", when two tables of the join bring in
    // a column of the same name.
    const char *columns; // the columns to show, by name, "," between; "" for all
    // An empty text means that the query must give no rows. In cases passed to runOrFail() a text
    // starting with "error: " is an expected failure; run() has no such rule and would compare it
    // with the rows.
    const char *expected;
};

// Gives each test the same starting rows and a list of connections to repeat its statements on.
// GoogleTest makes a new fixture object for every test, so SetUp() runs again each time and a test
// can change rows without the next one relying on them.
class JetRealStatementsTest : public ::testing::Test {
protected:
    // The order matters: the file database is opened, the bookings are added, and only then is it
    // copied to the server. If the rows were added after the copy, the server would lack them and
    // the same expected texts could not serve both engines.
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no statement runs on
        // a connection that was never opened.
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        db.Open(folder.MainDb());
        // The bookings have fixed ids from 1 to 3, and expected results throughout are computed
        // from them. A change to an amount, receipt or item here has to be followed through the
        // sums: booking 1 has 300 less 20 discount, 280 net, and 100 + 50 paid, which leaves 130.
        db.ExecuteScript(QString::fromUtf8(kBookings));
        engines = {{"file", &db}};
        // The server is optional. Without it the list holds just the file connection and the tests
        // still pass, so a passing run shows nothing about the server unless one was available.
        if (TestDbServer::Available()) {
            server.OpenServer(TestDbServer::FreshDatabase());
            QString error;
            // The server is listed only after the copy succeeded. A copy that fails ends the setup
            // with its error text, instead of letting each later statement fail for lack of
            // tables.
            ASSERT_TRUE(Schema::CopyToServer(folder.MainDb(), server, false, &error)) << error.toStdString();
            engines.push_back({"server", &server});
        }
    }

    // As run(), and a case that expects "error: <description>" expects the
    // statement to fail with that description.
    void runOrFail(const Case &c)
    {
        // For a failing case the text after "error: " has to equal the description on each engine,
        // so differing native messages must reach the caller as the same words, such as "Division
        // by zero".
        const std::string expected = c.expected;
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the text begins with "error: ". Any other case is an ordinary one and goes to
        // run().
        if (expected.rfind("error: ", 0) != 0)
            return run(c);
        SCOPED_TRACE(c.jet);
        for (const auto &[engine, on] : engines) {
            SCOPED_TRACE(engine);
            try {
                // Reading the rows belongs inside the try as well, since an engine may report a
                // bad value only when it reaches that row and not when the statement is opened.
                const std::string got = Rows(on->OpenRecordset(QString::fromUtf8(c.jet), c.params)).toStdString();
                // Not fatal, so the remaining engine is still tried. Printing the rows shows what
                // the statement gave in place of the error.
                ADD_FAILURE() << "gave " << got << " instead of failing";
            } catch (const Error &e) {
                EXPECT_EQ("error: " + e.Description().toStdString(), expected);
            }
        }
    }

    // Runs the statement on each engine and compares the rows as text. Differences and database
    // errors are recorded without stopping, so one run reports every failing statement with the
    // engine it failed on, taken from the two SCOPED_TRACE lines.
    void run(const Case &c)
    {
        const QString jet = QString::fromUtf8(c.jet);
        SCOPED_TRACE(c.jet);
        for (const auto &[engine, on] : engines) {
            SCOPED_TRACE(engine);
            try {
                const QString columns = QString::fromUtf8(c.columns);
                // An empty list asks for all columns. The empty text has to be handled apart,
                // because splitting it would give a list with one empty name rather than an empty
                // list.
                const QString got
                    = Rows(on->OpenRecordset(jet, c.params), columns.isEmpty() ? QStringList() : columns.split(','));
                // The translated statement is streamed only when the comparison fails, so
                // Translate() costs nothing in a passing case.
                EXPECT_EQ(got.toStdString(), c.expected) << on->Translate(jet).toStdString();
            } catch (const Error &e) {
                std::string translated;
                // Translate() can throw for the very reason the statement failed. Catching that
                // here keeps the first error, which is then reported with an empty translation
                // instead of ending the whole test.
                try {
                    translated = on->Translate(jet).toStdString();
                } catch (const Error &) {
                }
                ADD_FAILURE() << e.Description().toStdString() << "\n" << translated;
            }
        }
    }

    // Declared before the connections, and members are destroyed in reverse order, so the
    // connections go first while the folder object holding the database file still exists.
    TestProgramFolder folder{TestProgramFolder::Demo};
    // The server connection stays unopened when no server is available; the tests reach it only
    // through engines, which then does not list it.
    Connection db, server;
    // The connections each statement runs on, by name.
    std::vector<std::pair<const char *, Connection *>> engines;
};

} // namespace

// Report statements use several joins, groupings and saved queries at once, and are kept here in
// their original spelling, with their odd spacing, brackets and letter case. Tidying them would
// take away part of the check: "[TestID]GROUP BY" and "[IsOk]Having" have no space between the
// words, and "[Tamount]" refers to an alias written "TAmount".
TEST_F(JetRealStatementsTest, ReportQueries)
{
    // Date literals are month first, so #12/2/2024# is 2 December and finds the CREAT item due
    // that day. Texts match without regard to case, as with the parameter "sita" for the collector
    // "Sita". Where a doctor is joined left, booking 2 has none and stays in the result with Null,
    // which sorts before the doctor codes. The compliment query counts items rather than patients:
    // booking 1 has two, giving 2 and 60 + 240 = 300.
    const Case cases[] = {
        // The pending-booking list, its four pieces joined with nothing between.
        {"SELECT [Booking].[BookingID], [Booking].[Dated], [Booking].[BookingCode], [Booking].[Patient], [Booking].[Doctor], "
         "[BookingItem].[DelivaryDate], [BookingItem].[IsOk] FROM (Booking INNER JOIN BookingItem ON "
         "[Booking].[BookingID]=[BookingItem].[BookingID]) INNER JOIN Test ON [BookingItem].[TestID]=[Test].[TestID]"
         "GROUP BY [Booking].[BookingID], [Booking].[Dated], [Booking].[BookingCode], [Booking].[Patient], [Booking].[Doctor], "
         "[BookingItem].[DelivaryDate], [BookingItem].[IsOk]Having (((BookingItem.IsOk) = 0)) ORDER BY [Booking].[BookingID] DESC , "
         "[Booking].[BookingCode]",
         {}, "", "1|2024-12-01|1|Ali Khan|R. Sharma|2024-12-02|0"},
        // The day's ledger, with and without a centre.
        {"SELECT rptPatientLedger.* FROM rptPatientLedger WHERE (((rptPatientLedger.Dated)=#12/01/2024#)) ORDER BY BookingID", {},
         "BookingID,Balance", "1|130; 2|0"},
        {"SELECT * FROM rptPatientLedger WHERE rptPatientLedger.Dated = #12/01/2024# AND UCase(rptPatientLedger.CentreCode) = ?",
         {QStringLiteral("NORTH")}, "BookingID", "2"},
        {"SELECT rptPatientLedger.* FROM rptPatientLedger WHERE (((rptPatientLedger.Dated) Between #12/01/2024# And #12/31/2024#))"
         " ORDER BY rptPatientLedger.Dated, rptPatientLedger.BookingCode",
         {}, "BookingID", "1; 2; 3"},
        // The day's pending tests, by delivery date.
        {"SELECT Booking.Dated, Booking.BookingCode, Booking.BookingID, BookingItem.TestCode, Booking.Prefix, Booking.Patient, "
         "BookingItem.DelivaryDate, PatientTest.Tests, Test.TestName, Centre.CentreCode, Centre.CentreName "
         "FROM (((Booking INNER JOIN BookingItem ON Booking.BookingID = BookingItem.BookingID) INNER JOIN Test ON "
         "BookingItem.TestID = Test.TestID) INNER JOIN PatientTest ON Booking.BookingID = PatientTest.BookingID) INNER JOIN Centre "
         "ON Booking.CentreCode = Centre.CentreCode GROUP BY Booking.Dated, Booking.BookingCode, Booking.BookingID, "
         "BookingItem.TestCode, Booking.Prefix, Booking.Patient, BookingItem.DelivaryDate, PatientTest.Tests, Test.TestName, "
         "Centre.CentreCode, Centre.CentreName, BookingItem.IsOk HAVING (((BookingItem.DelivaryDate)=#12/2/2024#) AND "
         "((BookingItem.IsOk)=0)) ORDER BY Booking.Dated, Booking.BookingCode",
         {}, "BookingID,TestCode,Tests,CentreName", "1|CREAT|GLUF,CREAT|TARVO"},
        // Collection per day, centre and collector, the owner joined around a nested join.
        {"SELECT Booking.Dated, Centre.CentreName, Booking.SampleBy, Sum(BookingItem.Rate) AS Amount, Owner.FirmName, "
         "Booking.CollCharges FROM ((Owner INNER JOIN (Booking INNER JOIN Centre ON Booking.CentreCode = Centre.CentreCode) ON "
         "Owner.CCode = Booking.Ccode) INNER JOIN BookingItem ON Booking.BookingID = BookingItem.BookingID) INNER JOIN Test ON "
         "BookingItem.TestID = Test.TestID GROUP BY Booking.Dated, Centre.CentreName, Booking.SampleBy, Owner.FirmName, "
         "Booking.CollCharges HAVING (((Booking.Dated) Between #12/1/2024# And #12/1/2024#)) ORDER BY Centre.CentreName",
         {}, "", "2024-12-01|North Side Collection Centre|Ram|150|TARVO|20; 2024-12-01|TARVO|Ram|300|TARVO|0"},
        // Samples taken, with a collector.
        {"SELECT Booking.SampleBy, Booking.Dated, Booking.BookingCode, Booking.Patient, Booking.Doctor, Centre.CentreName, "
         "Booking.Sample, Booking.Amount, Owner.FirmName FROM (Owner INNER JOIN Booking ON Owner.CCode = Booking.Ccode) INNER JOIN "
         "Centre ON Booking.CentreCode = Centre.CentreCode WHERE (((Booking.Dated) Between #12/01/2024# And #12/31/2024#) AND "
         "((Booking.SampleBy)=?)) ORDER BY Booking.Dated, Booking.SampleBy, Booking.BookingCode",
         {QStringLiteral("sita")}, "Patient,Sample", "Ravi|URINE"},
        // The work list of a day: the doctor joined left.
        {"SELECT Owner.FirmName, BookingItem.TestCode, Booking.Dated, Booking.BookingCode, Booking.BookingID, Booking.Prefix, "
         "Booking.Patient, Doctor.Doctor, Test.TestName FROM Owner INNER JOIN (((Booking LEFT JOIN Doctor ON Booking.DoctorID = "
         "Doctor.DoctorID) INNER JOIN BookingItem ON Booking.BookingID = BookingItem.BookingID) INNER JOIN Test ON "
         "BookingItem.TestID = Test.TestID) ON Owner.CCode = Booking.Ccode WHERE (((Booking.Dated)=#12/1/2024#)) ORDER BY "
         "BookingItem.TestCode, Booking.Dated, Booking.BookingCode",
         {}, "TestCode,Patient,Doctor", "CREAT|Ali Khan|R. Sharma; GLUF|Ali Khan|R. Sharma; GLUF|Kalindi|Null"},
        // Collection summary of the ledger, with a centre.
        {"SELECT rptPatientLedger.Dated, Sum(rptPatientLedger.Amount) AS DAmount, Sum(rptPatientLedger.TDiscount) AS DDiscount, "
         "Sum(rptPatientLedger.Net) AS DNet, Sum(rptPatientLedger.Tpaid) AS DTpaid, Sum(rptPatientLedger.Balance) AS DBalance, "
         "Count(rptPatientLedger.Patient) AS CountOfPatient FROM rptPatientLedger GROUP BY rptPatientLedger.Dated, "
         "rptPatientLedger.CentreCode HAVING (((rptPatientLedger.Dated) Between #12/1/2024# And #12/31/2024#) AND "
         "((rptPatientLedger.CentreCode)=?)) ORDER BY rptPatientLedger.Dated",
         {QStringLiteral("LAB")}, "", "2024-12-01|300|20|280|150|130|1; 2024-12-31|100|0|100|0|100|1"},
        // Test account per day.
        {"SELECT Booking.Dated, BookingItem.TestCode, Test.TestName, Count(BookingItem.TestCode) AS Times, "
         "Sum(BookingItem.Rate) AS Amount FROM (Booking INNER JOIN BookingItem ON Booking.BookingID = BookingItem.BookingID) "
         "INNER JOIN Test ON BookingItem.TestID = Test.TestID GROUP BY Booking.Dated, BookingItem.TestCode, Test.TestName, "
         "Booking.CentreCode HAVING (((Booking.Dated) Between #12/1/2024# And #12/1/2024#) AND ((Booking.CentreCode)='LAB')) "
         "ORDER BY Booking.Dated, BookingItem.TestCode",
         {}, "TestCode,Times,Amount", "CREAT|1|240; GLUF|1|60"},
        // Centre-wise collection by centre name.
        {"SELECT Centre.CentreName, Booking.Dated, BookingItem.TestCode, Test.TestName, Count(BookingItem.TestCode) AS Times, "
         "Sum(BookingItem.Rate) AS Amount FROM ((Booking INNER JOIN Centre ON Booking.CentreCode = Centre.CentreCode) INNER JOIN "
         "BookingItem ON Booking.BookingID = BookingItem.BookingID) INNER JOIN Test ON BookingItem.TestID = Test.TestID GROUP BY "
         "Centre.CentreName, Booking.Dated, BookingItem.TestCode, Test.TestName HAVING (((Booking.Dated) Between #12/1/2024# And "
         "#12/31/2024#) AND ((Centre.CentreName)=?))",
         {QStringLiteral("North Side Collection Centre")}, "TestCode,Times,Amount", "GLUF|1|150"},
        // Doctor account: the doctor joined left, the ledger joined in, two aliases reused.
        {"SELECT Booking.Dated, Doctor.DoctorCode, Doctor.Initial, Doctor.Doctor, Count(Booking.BookingID) AS Cases, "
         "Sum(Booking.Amount) AS TAmount, Sum(rptPatientLedger.TDiscount) AS Discount, [Tamount]-[Discount] AS Tpaid FROM "
         "(Booking LEFT JOIN Doctor ON Booking.DoctorID = Doctor.DoctorID) INNER JOIN rptPatientLedger ON Booking.BookingID = "
         "rptPatientLedger.BookingID GROUP BY Booking.Dated, Doctor.DoctorCode, Doctor.Initial, Doctor.Doctor HAVING "
         "(((Booking.Dated) Between #12/1/2024# And #12/31/2024#)) ORDER BY Booking.Dated, Doctor.DoctorCode",
         {}, "DoctorCode,Doctor,Cases,TAmount,Discount,Tpaid",
         "Null|Null|1|150|0|150; D0002|R. Sharma|1|300|20|280; D0003|P. Mehta|1|100|0|100"},
        {"SELECT Booking.Dated, Booking.DoctorCode, Doctor.Initial, Doctor.Doctor, Count(Booking.BookingID) AS Cases, "
         "Sum(Booking.Amount) AS TAmount, Sum(rptPatientLedger.TDiscount) AS Discount, [Tamount]-[Discount] AS Tpaid FROM "
         "(Booking LEFT JOIN Doctor ON Booking.DoctorID = Doctor.DoctorID) INNER JOIN rptPatientLedger ON Booking.BookingID = "
         "rptPatientLedger.BookingID GROUP BY Booking.Dated, Booking.DoctorCode, Doctor.Initial, Doctor.Doctor HAVING "
         "(((Booking.Dated) Between #12/1/2024# And #12/31/2024#) AND ((Booking.DoctorCode)=?)) ORDER BY Booking.Dated, "
         "Booking.DoctorCode",
         {QStringLiteral("D0003")}, "DoctorCode,Tpaid", "D0003|100"},
        // Compliment per doctor and group: the doctor joined inner.
        {"SELECT Doctor.Doctor, Doctor.DoctorCode, TestGroup.GroupName, Count(Booking.Patient) AS TPatient, "
         "Sum(BookingItem.Rate) AS Amount, Doctor.Compliment, Booking.Dated FROM TestGroup INNER JOIN (((Booking INNER JOIN "
         "Doctor ON Booking.DoctorID = Doctor.DoctorID) INNER JOIN BookingItem ON Booking.BookingID = BookingItem.BookingID) "
         "INNER JOIN Test ON BookingItem.TestID = Test.TestID) ON TestGroup.GroupID = Test.GroupID GROUP BY Doctor.Doctor, "
         "Doctor.DoctorCode, TestGroup.GroupName, Doctor.Compliment, Booking.Dated HAVING (((Booking.Dated) Between #12/1/2024# "
         "And #12/31/2024#)) ORDER BY Doctor.Doctor",
         {}, "Doctor,GroupName,TPatient,Amount", "P. Mehta|CLINICAL PATHOLOGY|1|100; R. Sharma|BIOCHEMISTRY|2|300"},
        // The result report of one booking: every table and the ledger, two of them by *.
        {"SELECT DISTINCT TESTRESULT.BookingID, BookingItem.ItemOrder, TESTRESULT.TestID, TESTRESULT.ItemOrder, "
         "TestGroup.GroupName, TESTRESULT.Item, TESTRESULT.Unit, TESTRESULT.Normal, BOOKING.*, Doctor.Desgn, Doctor.Initial, "
         "BookingItem.DelivaryDate, rptPatientLedger.Balance, Test.ResultPass, Centre.CentreName, Centre.Add1, Centre.Add2, "
         "Centre.Add3, Centre.Phone1, Centre.Phone2, Centre.Phone3, TESTRESULT.TestValue, Owner.*, TESTRESULT.TestValueDesc "
         "FROM Owner INNER JOIN (TestGroup INNER JOIN (((((Booking LEFT JOIN Doctor ON Booking.DoctorID = Doctor.DoctorID) "
         "INNER JOIN TESTRESULT ON Booking.BookingID = TESTRESULT.BookingID) INNER JOIN rptPatientLedger ON Booking.BookingID = "
         "rptPatientLedger.BookingID) INNER JOIN (BookingItem INNER JOIN Test ON BookingItem.TestID = Test.TestID) ON "
         "(TESTRESULT.TestID = BookingItem.TestID) AND (TESTRESULT.BookingID = BookingItem.BookingID)) INNER JOIN Centre ON "
         "Booking.CentreCode = Centre.CentreCode) ON TestGroup.GroupID = Test.GroupID) ON Owner.CCode = Booking.Ccode "
         "WHERE (((TESTRESULT.TestValue)<>' ') AND ((TESTRESULT.IsFill)=1) AND ((TESTRESULT.BookingID)=?)) "
         "ORDER BY TESTRESULT.BookingID, BookingItem.ItemOrder, TESTRESULT.ItemOrder",
         {3}, "Item,TestValue,Patient,Balance,FirmName,TESTRESULT.ItemOrder", "Colour|Pale Yellow|Ravi|100|TARVO|1; Appearance||Ravi|100|TARVO|2"},
        // The day's test amounts per booking: aliases of sums reused inside IIf and IsNull.
        {"SELECT Booking.BookingID, Booking.Dated, Booking.BookingCode, Booking.Prefix, Booking.Patient, Booking.Doctor, "
         "Booking.Amount, Sum(Receipt.DiscountAmount) AS TDiscount, ([Amount]-[Tdiscount]) AS Net, Sum(Receipt.paid) AS Tpaid, "
         "IIf(IsNull([amount]-[Tpaid]-[Tdiscount]),[amount],[amount]-[Tpaid]-[Tdiscount]) AS Balance, Centre.CentreCode, "
         "Centre.CentreName FROM ((Booking LEFT JOIN Receipt ON Booking.BookingID = Receipt.BookingID) INNER JOIN PatientTest ON "
         "Booking.BookingID = PatientTest.BookingID) INNER JOIN Centre ON Booking.CentreCode = Centre.CentreCode GROUP BY "
         "Booking.BookingID, Booking.Dated, Booking.BookingCode, Booking.Prefix, Booking.Patient, Booking.Doctor, Booking.Amount, "
         "Centre.CentreCode, Centre.CentreName HAVING (((Booking.Dated) Between #12/1/2024# And #12/31/2024#)) ORDER BY "
         "Booking.Dated, Booking.BookingCode",
         {}, "BookingID,TDiscount,Net,Tpaid,Balance", "1|20|280|150|130; 2|0|150|150|0; 3|Null|Null|Null|100"},
        // Cases per doctor, with a chosen doctor.
        {"SELECT Booking.Dated, Booking.DoctorCode, Doctor.Doctor, Count(Booking.BookingID) AS Cases FROM Booking INNER JOIN "
         "Doctor ON Booking.DoctorID = Doctor.DoctorID WHERE (((Booking.Dated) Between #12/1/2024# And #12/31/2024#) AND "
         "((Booking.Doctor)=?)) GROUP BY Booking.Dated, Booking.DoctorCode, Doctor.Doctor ORDER BY Booking.DoctorCode",
         {QStringLiteral("R. SHARMA")}, "DoctorCode,Doctor,Cases", "D0002|R. Sharma|1"},
        // The centres with their own rate list.
        {"SELECT distinct(Centre.CentreCode), Centre.CentreName FROM Centre INNER JOIN CentreRate ON Centre.CentreCode = "
         "CentreRate.CentreCode WHERE (((Centre.Centretype)=True)) ORDER BY Centre.CentreCode",
         {}, "CentreCode", "CLINIC; NORTH"},
        // Saved queries filtered by a qualified name of their base table.
        {"SELECT * FROM rptPatientLedger WHERE Booking.Dated Between #12/1/2024# And #12/1/2024# AND Booking.CentreCode = 'LAB'", {},
         "BookingID,Net", "1|280"},
        {"SELECT * FROM rpttestresult WHERE TestResult.BookingID = ? ORDER BY TestResult.ItemOrder", {1}, "Item,TestValue",
         "Blood Sugar Fasting|92"},
        {"SELECT * FROM RptTestAccountDatewise WHERE Booking.Dated Between #12/01/2024# And #12/01/2024# ORDER BY TestCode", {},
         "TestCode,Times,Amount", "CREAT|1|240; GLUF|2|210"},
        {"SELECT * FROM rptmonthsummery WHERE rptmonthsummery.Dated Between #12/1/2024# And #12/31/2024# ORDER BY Dated", {},
         "Patients,Amount,Paid", "2|450|300; 1|100|0"},
        {"SELECT * FROM RptMonthSummaryWardBed WHERE Dated Between #12/1/2024# And #12/31/2024# AND UCase(BookingType) = ? AND "
         "UCase(CentreCode) = ?",
         {QStringLiteral("WARD"), QStringLiteral("LAB")}, "Patients,Amount", "1|100"},
    };
    // Two cases treat booking 3, which has no receipts, differently. The saved ledger gives a
    // discount of 0 and net of 100, whereas the query that sums Receipt itself gives Null for
    // both, and only its IIf(IsNull(...)) turns the balance into the full 100. The result report
    // keeps the empty Appearance value, because '' is not equal to ' '; an engine that ignores
    // trailing spaces there would lose that row. Albumin is left out since its IsFill is 0.
    for (const Case &c : cases)
        run(c);
}

// Shorter statements from the entry screens, covering lookups, counters, formats and subqueries.
// Some depend on rows that the database already holds besides the bookings, such as the tests,
// doctors and centres, so a change in that data can alter the expected texts too.
TEST_F(JetRealStatementsTest, ScreenQueries)
{
    // The & operator treats Null as empty text: booking 2 has no prefix and gives " Kalindi" with
    // a leading space, where + would give Null. Nz turns the sum over no receipts into 0 for
    // booking 3. Both * and % work as wildcards in Like, and "LI" finds "Ali Khan" and "Kalindi"
    // but not "Ravi". Text may stand in double quotes, and Yes or No values may be compared with
    // the word No.
    const Case cases[] = {
        {"Select Count(*) > 0, Sum(IIf(UCase(UserCode) = 'ADMIN', 0, 1)) From Authority where ucase(usercode) ='ADMIN'and "
         "ucase(FirmName) ='TARVO' ", {}, "", "1|0"},
        {"SELECT DISTINCT TestGroup.GroupName, Test.TestID, Test.TestCode, Test.TestInitial, Test.TestName, Test.Rate, "
         "Test.ReportDays, Test.TestType FROM TestGroup INNER JOIN Test ON TestGroup.GroupID = Test.GroupID WHERE Test.TestID > 8 "
         "ORDER BY Test.TestID",
         {}, "GroupName,TestCode", "HAEMATOLOGY|ESR; CLINICAL PATHOLOGY|URINE"},
        {"Select Bookingitem.*,Test.TestName from Bookingitem inner join test on Bookingitem.testID=Test.TestID where  "
         "Bookingitem.BookingID =1 order by Bookingitem.ItemOrder",
         {}, "TestCode,TestName", "GLUF|Blood Sugar Fasting; CREAT|Serum Creatinine"},
        {" Select Distinct Careof as Identity from Booking ", {}, "Identity", "Null"},
        {" Select Distinct GroupName as Diagnose from Diagnose order by Diagnose", {}, "", "ENDOCRINE; HAEMATOLOGY"},
        {"Select CounterName,CounterValue,Formatstr From CounterProfile where Prefix='INFCode' And CounterName = 'nothing'", {}, "", ""},
        {"Select Doctor.* from Doctor where Doctor.DoctorID = 2", {}, "Doctor", "R. Sharma"},
        {"select * from BrowseDoctorlist where DoctorCode = 'D0004'", {}, "DoctorCode", "D0004"},
        // A booking and its items, each item's state shown as YES/NO.
        {"SELECT Booking.BookingID, Booking.Dated, Booking.BookingCode, Booking.RegNo, Booking.Patient, Booking.Doctor, "
         "IIf(IsPrinted=1,'YES','NO') AS Printed FROM Booking INNER JOIN BookingItem ON Booking.BookingID = BookingItem.BookingID "
         "WHERE Booking.BookingID = ? GROUP BY Booking.BookingID, Booking.Dated, Booking.BookingCode, Booking.RegNo, "
         "Booking.Patient, Booking.Doctor, IsPrinted ORDER BY Booking.Dated DESC, Booking.BookingCode, IsPrinted",
         {1}, "Printed", "NO; YES"},
        // Finished bookings of a day and centre.
        {"SELECT DISTINCTROW Booking.BookingID, Booking.BookingCode, Booking.Patient FROM Booking INNER JOIN BookingItem ON "
         "Booking.BookingID = BookingItem.BookingID WHERE Booking.Dated = #12/1/2024# AND Booking.CentreCode = ? AND "
         "Booking.BookingID Not In (SELECT BookingID FROM BookingItem WHERE IsOk = 0)",
         {QStringLiteral("north")}, "BookingID", "2"},
        // Next booking code of a day.
        {"SELECT Max(BookingCode) FROM Booking WHERE Dated = ? AND CentreCode = ?", {QDate(2024, 12, 1), QStringLiteral("LAB")}, "", "1"},
        {"SELECT Format(Dated,'dd/mm/yyyy') AS BDate, Format(Dated, 'mmm-yyyy') AS Mon, Year(Dated) AS Y, Month([Dated]) AS M, "
         "Format(Amount, '0.00') AS Amt FROM Booking WHERE Year(Booking.Dated) = 2024 AND Month(Booking.Dated) = 12 AND "
         "Day(Dated) = 31",
         {}, "", "31/12/2024|Dec-2024|2024|12|100.00"},
        {"SELECT Format(Dated, 'mmmm yyyy') AS Mon, Sum(Amount) AS Total FROM Booking GROUP BY Format(Dated, 'mmmm yyyy')", {}, "",
         "December 2024|550"},
        {"SELECT Patient FROM Booking WHERE Patient Like '*a*' AND Patient Like ? ORDER BY Patient", {QStringLiteral("%LI%")}, "",
         "Ali Khan; Kalindi"},
        {"SELECT Prefix & ' ' & Patient AS Name FROM Booking WHERE BookingID In (1, 2) ORDER BY BookingID", {}, "", "Mr. Ali Khan;  Kalindi"},
        {"SELECT Nz(Sum(Receipt.paid), 0) AS Paid FROM Receipt WHERE BookingID = ?", {3}, "", "0"},
        {"SELECT TOP 1 BookingID FROM Booking ORDER BY BookingID DESC", {}, "", "3"},
        {"SELECT Count(*) FROM (SELECT DISTINCT Sample FROM Booking)", {}, "", "2"},
        {"SELECT Booking.*, Doctor.Doctor FROM Booking LEFT JOIN Doctor ON Booking.DoctorID = Doctor.DoctorID WHERE BookingID = 3",
         {}, "Booking.Doctor,Doctor.Doctor", "P. Mehta|P. Mehta"},
        // Columns taken out of a parenthesised join keep their own names.
        {"SELECT Booking.*, Doctor.* FROM Owner INNER JOIN (Booking LEFT JOIN Doctor ON Booking.DoctorID = Doctor.DoctorID) ON "
         "Owner.CCode = Booking.Ccode WHERE Booking.BookingID = 1",
         {}, "Booking.Doctor,Doctor.Doctor,Doctor.DoctorCode,DoctorID,Desgn", "R. Sharma|R. Sharma|D0002|2|MD (Medicine)"},
        {"SELECT BookingID FROM Booking WHERE DateValue(Dated) = #12/31/2024# AND Dated >= #12/31/2024# AND Dated < #1/1/2025#", {},
         "", "3"},
        {"SELECT Sum(IIf(BookingItem.IsOk = 1, 1, 0)) AS Done, Count(*) AS Total FROM BookingItem", {}, "", "3|4"},
        {"SELECT * FROM Centre WHERE CentreCode = \"lab\" AND Centretype = No", {}, "CentreName", "TARVO"},
        {"SELECT Amount * 2 AS A, [A] + 1 AS B, [B] * [A] AS C FROM Booking WHERE BookingID = 3", {}, "", "200|201|40200"},
        {"SELECT First(Patient) AS P, Last(Patient) FROM Booking", {}, "", "Ali Khan|Ravi"},
    };
    // An alias can be used by later columns of the same select list, also through another alias:
    // for an amount of 100, A is 200, B is 200 + 1 = 201 and C is 201 * 200 = 40200. When two
    // joined tables both have a Doctor column, each must remain reachable by its qualified name,
    // even when the join sits in parentheses.
    for (const Case &c : cases)
        run(c);
}

// The dialect's rules on the demonstration rows: texts compare without
// regard to case everywhere, + joins two texts, a date and a number count in
// days wherever the date comes from, a division by zero fails.
TEST_F(JetRealStatementsTest, DialectRulesHoldOnRealRows)
{
    // What + does depends on its operands: 'a' + 'b' joins, but BookingID + '1' for booking 2 adds
    // and gives 3. With dates it moves by days, so 31 December plus 1 is 1 January 2025. Ordering
    // ignores case as well: the keys 'b', 'C1' and 'C3' sort in that order, giving bookings 2, 1,
    // 3, while a comparison by character code would put the capitals first.
    const Case cases[] = {
        // + of texts joins them; a Null makes it Null.
        {"SELECT 'a' + 'b', 'a' + Null, Patient + '!', Prefix + ' ' + Patient FROM Booking WHERE BookingID In (1, 2) ORDER BY BookingID",
         {}, "", "ab|Null|Ali Khan!|Mr. Ali Khan; ab|Null|Kalindi!|Null"},
        {"SELECT BookingID + '1', Amount + CollCharges FROM Booking WHERE BookingID = 2", {}, "", "3|170"},
        // A date and a number count in days, the date from a parameter, an
        // aggregate, a subquery, a derived table or a function.
        {"SELECT ? + 1, ? - 1", {QDate(2024, 12, 31), QDate(2025, 1, 1)}, "", "2025-01-01|2024-12-31"},
        {"SELECT Max(Dated) + 1, Min(Dated) - 1 FROM Booking", {}, "", "2025-01-01|2024-11-30"},
        {"SELECT (SELECT Max(Dated) FROM Booking) - 30, Last + 1 FROM (SELECT Max(Dated) AS Last FROM Booking)", {}, "",
         "2024-12-01|2025-01-01"},
        {"SELECT Nz(Dated, Date()) + 1, IIf(BookingID = 3, Dated, Null) + 1, DateAdd('m', 1, Dated) - 1 FROM Booking WHERE BookingID = 3",
         {}, "", "2025-01-01|2025-01-01|2025-01-30"},
        {"SELECT BookingID FROM Booking WHERE Dated > (SELECT Min(Dated) FROM Booking) + 1", {}, "", "3"},
        {"SELECT BookingID FROM Booking WHERE Dated >= ? - 30 ORDER BY 1", {QDate(2024, 12, 31)}, "", "1; 2; 3"},
        // Texts compare without regard to case, wherever the text comes from.
        {"SELECT Patient FROM Booking WHERE Left(Patient, 1) = 'a'", {}, "", "Ali Khan"},
        {"SELECT Patient FROM Booking WHERE UCase(Patient) = 'ali khan' OR Trim(CentreCode) = 'north' ORDER BY 1", {}, "",
         "Ali Khan; Kalindi"},
        {"SELECT Patient FROM Booking WHERE Patient In ('ALI KHAN', 'ravi') AND Left(CentreCode, 3) In ('lab') ORDER BY 1", {}, "",
         "Ali Khan; Ravi"},
        {"SELECT Patient FROM Booking WHERE Mid(Patient, 1, 4) Between 'kal' And 'KALZ'", {}, "", "Kalindi"},
        {"SELECT Patient, IIf(Left(Patient, 1) = 'k', 'K', '-') FROM Booking ORDER BY BookingID", {}, "",
         "Ali Khan|-; Kalindi|K; Ravi|-"},
        {"SELECT CentreCode, Count(*) FROM Booking GROUP BY CentreCode HAVING LCase(CentreCode) = 'LAB'", {}, "", "LAB|2"},
        {"SELECT Booking.BookingID, Centre.CentreName FROM Booking INNER JOIN Centre ON LCase(Booking.CentreCode) = "
         "UCase(Centre.CentreCode) WHERE Booking.BookingID = 2", {}, "", "2|North Side Collection Centre"},
        {"SELECT BookingID FROM Booking ORDER BY IIf(BookingID = 2, 'b', 'C' & BookingID)", {}, "", "2; 1; 3"},
        {"SELECT BookingID, IIf(BookingID = 2, 'b', 'C' & BookingID) AS K FROM Booking ORDER BY 2 DESC", {}, "BookingID", "3; 1; 2"},
        // A division by zero fails.
        {"SELECT 10 / 0", {}, "", "error: Division by zero"},
        {"SELECT Amount / (BookingID - 1) FROM Booking", {}, "", "error: Division by zero"},
        {"SELECT Amount \\ CollCharges FROM Booking WHERE BookingID = 1", {}, "", "error: Division by zero"},
        {"SELECT Amount / 8, Amount \\ 8, Amount Mod 7, 10 / BookingID FROM Booking WHERE BookingID = 2", {}, "",
         "18.75|18|3|5"},
        // DISTINCTROW removes repeated records, not rows of equal values.
        {"SELECT DISTINCTROW Booking.Dated FROM Booking INNER JOIN BookingItem ON Booking.BookingID = BookingItem.BookingID "
         "ORDER BY Booking.Dated", {}, "", "2024-12-01; 2024-12-01; 2024-12-31"},
        {"SELECT DISTINCTROW Booking.Dated, BookingItem.TestCode FROM Booking INNER JOIN BookingItem ON Booking.BookingID = "
         "BookingItem.BookingID WHERE Booking.BookingID = 1 ORDER BY 2", {}, "", "2024-12-01|CREAT; 2024-12-01|GLUF"},
        // TOP n keeps the rows tied with the n-th.
        {"SELECT TOP 1 Dated FROM Booking ORDER BY Dated", {}, "", "2024-12-01; 2024-12-01"},
        {"SELECT TOP 2 Patient FROM Booking ORDER BY Dated DESC, Patient", {}, "", "Ravi; Ali Khan"},
        {"SELECT DISTINCT TOP 1 Dated FROM Booking ORDER BY Dated", {}, "", "2024-12-01"},
        {"SELECT TOP 1 Booking.* FROM Booking ORDER BY Amount DESC", {}, "BookingID,Patient", "1|Ali Khan"},
        {"SELECT Patient FROM Booking WHERE BookingID In (SELECT TOP 1 BookingID FROM Booking ORDER BY Dated) ORDER BY 1", {}, "",
         "Ali Khan; Kalindi"},
        // The dialect's further functions.
        {"SELECT Weekday(Dated), Space(2) & '|', String(3, '-'), Fix(-Amount / 7), Switch(Amount > 200, 'big', True, 'small'), "
         "Choose(BookingID, 'one', 'two', 'three'), TimeValue(#12/1/2024 2:30 PM#) FROM Booking WHERE BookingID = 3",
         {}, "", "3|  ||---|-14|small|three|1899-12-30 14:30:00"},
    };
    for (const Case &c : cases)
        runOrFail(c);
}

// A computed column takes its type from its expression, not from what its
// values look like.
TEST_F(JetRealStatementsTest, ComputedColumnsTakeTheTypeOfTheirExpression)
{
    // There is no try block here, so a database error ends the test at once and the second engine
    // is not reached.
    for (const auto &[engine, on] : engines) {
        SCOPED_TRACE(engine);
        // The filter and the grouping leave exactly one row, and its values are read straight
        // after opening. Text and date columns are built from the same Dated value on purpose, so
        // only the expression can account for the difference in type.
        const Db::Recordset rs = on->OpenRecordset(
            "SELECT Format(Dated, \"HH:nn\") AS T, CStr(Dated) AS C, Dated & '' AS E, '12:30' AS L, Dated + 1 AS D, "
            "Max(Dated) AS M, Count(*) AS N FROM Booking WHERE BookingID = 1 GROUP BY Dated");
        // Each of these looks like a date or time but is text by its expression: two conversions,
        // a join with empty text and a quoted literal. If the type were guessed from the value,
        // '12:30' would come back as a time.
        for (const char *text : {"T", "C", "E", "L"}) {
            SCOPED_TRACE(text);
            // The declared type and the type of the delivered value are checked separately,
            // because a column could be declared as text and still hand out a date.
            EXPECT_EQ(rs.Fields(text).Type(), 202);
            EXPECT_EQ(rs.Value(text).typeId(), QMetaType::QString);
        }
        // Dated holds no time of day, so formatting it with hours and minutes gives midnight.
        EXPECT_EQ(rs.Value("T").toString(), "00:00");
        EXPECT_EQ(rs.Value("L").toString(), "12:30");
        // Adding 1 to a date keeps it a date, so the column must not turn into a number or text.
        // The value is compared as a QDate, 1 December plus one day.
        EXPECT_EQ(rs.Fields("D").Type(), 7);
        EXPECT_EQ(rs.Value("D"), QVariant(QDate(2024, 12, 2)));
        EXPECT_EQ(rs.Fields("M").Type(), 7);
        // A count is a number although it stands beside date and text columns made from the same
        // row.
        EXPECT_EQ(rs.Fields("N").Type(), 3);
    }
}

// Each change is run, checked by a second query and undone, on each engine in turn. The cases can
// therefore be read and reordered independently, as every one starts from the rows that SetUp()
// left.
TEST_F(JetRealStatementsTest, StatementsThatChangeRows)
{
    struct Change {
        const char *jet;
        QVariantList params;
        // It runs inside the same transaction and so sees the change before it is rolled back. It
        // should give few rows in a fixed order, since the result is compared as one text.
        const char *check; // a query of what the statement left
        const char *expected;
    };
    // Joined updates and deletes must touch only the named table and only the matching rows.
    // Deleting the items of LAB bookings of 1 December removes both items of booking 1 and leaves
    // "2; 3", as booking 2 belongs to another centre and booking 3 to another day. True is stored
    // as 1 in IsPrinted. Setting IsOk on the two items of booking 1 raises the sum from 3 to 4.
    const Change changes[] = {
        {"UPDATE TestItem INNER JOIN  Test  ON TestItem.TestID =Test.TestID  SET TestItem.TestCode = test.testcode", {},
         "SELECT Count(*) FROM TestItem INNER JOIN Test ON TestItem.TestID = Test.TestID WHERE TestItem.TestCode <> Test.TestCode", "0"},
        {"update centre Set Countertype ='D' where CentreCode ='Lab'", {}, "SELECT CounterType FROM Centre WHERE CentreCode = 'LAB'", "D"},
        {"Delete * from  masterlist where authority =1 ", {}, "SELECT Count(*) FROM MasterList WHERE Authority = 1", "0"},
        {"Delete * from T1", {}, "SELECT Count(*) FROM T1", "0"},
        {"DELETE BookingItem.* FROM BookingItem INNER JOIN Booking ON Booking.BookingID = BookingItem.BookingID WHERE "
         "Booking.Dated = #12/1/2024# AND Booking.CentreCode = 'LAB'", {},
         "SELECT BookingID FROM BookingItem ORDER BY BookingID", "2; 3"},
        {"DELETE Booking.* FROM Booking WHERE (((Booking.Dated) Between #12/1/2024# And #12/1/2024#))", {},
         "SELECT BookingID FROM Booking", "3"},
        {"INSERT INTO Work ( BookingID, Printing, Dated ) SELECT Booking.BookingID, ? AS Who, #12/21/2026# FROM Booking WHERE "
         "Booking.Dated = #12/31/2024#", {QStringLiteral("ADMIN")},
         "SELECT BookingID, Printing, Dated FROM Work", "3|ADMIN|2026-12-21"},
        {"UPDATE (BookingItem INNER JOIN Booking ON BookingItem.BookingID = Booking.BookingID) SET BookingItem.IsPrinted = True "
         "WHERE Booking.Dated = #12/1/2024#", {},
         "SELECT BookingID, IsPrinted FROM BookingItem ORDER BY BookingID, ItemOrder", "1|1; 1|1; 2|1; 3|0"},
        {"UPDATE BookingItem SET IsOk = 1 WHERE BookingID = ? AND TestID In (5, 7)", {1},
         "SELECT Sum(IsOk) FROM BookingItem", "4"},
        {"Delete DistinctRow BookingItem.* From BookingItem Inner Join Booking On Booking.BookingID = BookingItem.BookingID "
         "Where Booking.Patient = 'kalindi'", {}, "SELECT BookingID FROM BookingItem ORDER BY BookingID", "1; 1; 3"},
    };
    for (const auto &[engine, on] : engines) {
        SCOPED_TRACE(engine);
        for (const Change &c : changes) {
            SCOPED_TRACE(c.jet);
            // Without the transaction the cases would build on each other: the last one expects
            // the items of booking 1, which an earlier delete has removed.
            on->BeginTrans();
            try {
                // The parameters belong to the change alone; the check query is run without any.
                on->Execute(QString::fromUtf8(c.jet), c.params);
                EXPECT_EQ(Rows(on->OpenRecordset(QString::fromUtf8(c.check)), {}).toStdString(), c.expected)
                    << on->Translate(QString::fromUtf8(c.jet)).toStdString();
            } catch (const Error &e) {
                // The error is recorded and not passed on, so control still reaches the rollback
                // and the next change.
                ADD_FAILURE() << e.Description().toStdString();
            }
            // Placed after the try block so that it runs on success and on failure alike. Inside
            // the try, an error would skip it and leave the transaction open for the next case.
            on->RollbackTrans();
        }
    }
}

// Execute() returns the number of rows a statement reached, and this must also hold when the
// update goes through a saved query and not directly to the table. No transaction is used, so the
// three updates build on one another within each engine.
TEST_F(JetRealStatementsTest, UpdateThroughASavedQueryCountsItsRows)
{
    for (const auto &[engine, on] : engines) {
        SCOPED_TRACE(engine);
        try {
            // One row, found although the code is written in lower case; the last check reads the
            // same doctor by DoctorID 2.
            EXPECT_EQ(on->Execute("UPDATE RptReviseDoctor SET Mobile = ? WHERE DoctorCode = 'd0002'", {QStringLiteral("98")}), 1);
            // Setting a column to itself changes no value, yet each row has to be counted. The
            // expected number is read from Doctor, so it follows the data, and an engine that
            // counts only rows whose values changed would give a smaller one.
            EXPECT_EQ(on->Execute("UPDATE RptReviseDoctor SET Mobile = Mobile"),
                      on->OpenRecordset("SELECT Count(*) FROM Doctor").Value(0).toLongLong());
            // An update that matches nothing returns 0 and is not an error.
            EXPECT_EQ(on->Execute("UPDATE RptReviseDoctor SET Mobile = '1' WHERE DoctorCode = 'none'"), 0);
            // Still "98": the second update wrote back the same value and the third reached no
            // row. Reading from Doctor itself shows that the saved query passed the change on to
            // its base table.
            EXPECT_EQ(on->OpenRecordset("SELECT Mobile FROM Doctor WHERE DoctorID = 2").Value(0).toString(), "98");
        } catch (const Error &e) {
            ADD_FAILURE() << e.Description().toStdString();
        }
    }
}
