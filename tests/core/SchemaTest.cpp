/*
 * Builds program folders with a main database, Data.mdb, and a cell counter database,
 * Data/CellData.mdb, and then checks what was built. The first suite works on the builder, on
 * Schema::Check and on the seeded rows and defaults; the second puts known bookings, receipts and
 * results into a folder and reads the saved views back. Most statements go straight to SQLite
 * through Sql, and the last test sends the program's own style of SQL through Db::Connection. A
 * test that changes a database and then rebuilds, checks or reopens it first lets its Sql object
 * go out of scope, so braces around such blocks matter.
 */
#include "core/schema/PasswordHash.h"
#include "core/schema/Schema.h"
#include "tests/core/PlainSql.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <QVector>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using TestSql::Sql;

// Turns a list of problems into one text, so that an expected empty list can be compared with ""
// and a failure prints the problems themselves.
QString Lines(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

TEST(Schema, BuiltFolderPassesTheCheckAndIsPrivateToOwnerAndGroup)
{
    // The demo folder has to pass the same check as the seeded one: its extra rows must not bring
    // a schema of their own.
    for (auto kind : {TestProgramFolder::Seeded, TestProgramFolder::Demo}) {
        TestProgramFolder folder(kind);
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        EXPECT_EQ(Lines(Schema::Check(folder.Path())).toStdString(), "");
    }

    QTemporaryDir dir;
    Schema::FolderOptions options;
    options.adminPassword = QStringLiteral("first");
    QString error;
    ASSERT_TRUE(Schema::BuildProgramFolder(dir.path(), options, &error)) << error.toStdString();
    // The names are easily confused: Data.mdb is a file in the program folder, and Data beside it
    // is the directory that holds CellData.mdb.
    for (const QString &file : {QStringLiteral("/Data.mdb"), QStringLiteral("/Data/CellData.mdb")}) {
        const auto perms = QFileInfo(dir.path() + file).permissions();
        // The mask keeps the three bits for other users, so a single one of them left set makes
        // the result differ from 0.
        EXPECT_EQ(perms & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther), 0) << file.toStdString();
        // Group members work on the same databases, so closing the files to others must not take
        // away the group's right to write.
        EXPECT_TRUE(perms & QFile::WriteGroup) << file.toStdString();
    }
}

TEST(Schema, RefusesToOverwriteWithoutForceAndReplacesWithIt)
{
    QTemporaryDir dir;
    Schema::FolderOptions options;
    options.adminPassword = QStringLiteral("first");
    QString error;
    ASSERT_TRUE(Schema::BuildProgramFolder(dir.path(), options, &error)) << error.toStdString();
    {
        // Booking 77 marks this particular file. A count of 1 later means the file was left alone,
        // and 0 means a fresh one took its place. The braces end the Sql object before the next
        // build.
        Sql main(dir.path() + QStringLiteral("/Data.mdb"));
        main.Exec("INSERT INTO Booking (BookingID) VALUES (77)");
    }

    // Emptied so that the text looked for below can come only from the refused build.
    error.clear();
    EXPECT_FALSE(Schema::BuildProgramFolder(dir.path(), options, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("already exists"))) << error.toStdString();
    // Returning false is not enough: the refused build must also have left the existing database
    // with its row.
    EXPECT_EQ(Sql(dir.path() + QStringLiteral("/Data.mdb")).Value("SELECT count(*) FROM Booking").toInt(), 1);

    options.force = true;
    ASSERT_TRUE(Schema::BuildProgramFolder(dir.path(), options, &error)) << error.toStdString();
    EXPECT_EQ(Sql(dir.path() + QStringLiteral("/Data.mdb")).Value("SELECT count(*) FROM Booking").toInt(), 0);
    // A finished forced build must not leave a Data.mdb.new beside the database.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/Data.mdb.new")));
}

TEST(Schema, NeedsAnAdminPassword)
{
    QTemporaryDir dir;
    QString error;
    // The options are passed without setting adminPassword, and the build has to stop before a
    // main database appears on disk.
    EXPECT_FALSE(Schema::BuildProgramFolder(dir.path(), Schema::FolderOptions{}, &error));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/Data.mdb")));
    // BuildMain is called directly here, so the rule has to hold below BuildProgramFolder as well.
    // Two blanks count as no password, just like an empty text.
    EXPECT_FALSE(Schema::BuildMain(dir.path() + QStringLiteral("/x.mdb"), QStringLiteral("  "), false, &error));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/x.mdb")));
}

// Damages a good folder in known ways and expects one line for each effect. Eight things are
// damaged but nine lines are expected, because dropping PatientTest also takes its index away.
TEST(Schema, CheckNamesWhatIsMissing)
{
    TestProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    {
        Sql main(folder.MainDb());
        main.Exec("ALTER TABLE Tabsetting DROP COLUMN TabOrder");
        main.Exec("DROP VIEW rpttestresult");
        main.Exec("DELETE FROM UserInfo WHERE UserCode = 'ADMIN'");
        main.Exec("DELETE FROM MasterList WHERE FldName = 'LASERPRINTING'");
        // The trigger is dropped by itself. SQLite removes a view's triggers together with the
        // view, so dropping the view instead would not show that triggers are looked at
        // separately.
        main.Exec("DROP TRIGGER rptReviseTestUpdate");
        // The same columns in another order.
        main.Exec("DROP TABLE PatientTest");
        // The names and types stay as they were and just Tests and TestsInitial change places, so
        // the report has to be about order and not about missing columns. Order matters wherever a
        // statement reads or inserts columns by position.
        main.Exec("CREATE TABLE PatientTest (BookingID INTEGER, TestsInitial VARCHAR(255) COLLATE NOCASE,"
                  " Tests VARCHAR(255) COLLATE NOCASE)");
        main.Exec("DROP TABLE Sqldump");
        Sql cell(folder.CellDb());
        // Empties the whole table, yet the check is expected to name one row, the one for CellType
        // M60.
        cell.Exec("DELETE FROM Settings");
    }
    const QStringList problems = Schema::Check(folder.Path());
    // The sequence of this list carries no meaning, since the lines are looked up one by one
    // below. The wording does: a changed message in Schema::Check has to be changed here too.
    const QStringList expected = {
        QStringLiteral("missing column: Tabsetting.TabOrder"),
        QStringLiteral("missing view: rpttestresult"),
        QStringLiteral("missing row: UserInfo (UserCode = 'ADMIN')"),
        QStringLiteral("missing row: MasterList (FldName = 'LASERPRINTING')"),
        QStringLiteral("missing trigger: rptReviseTestUpdate"),
        QStringLiteral("column order of table PatientTest: expected BookingID, Tests, TestsInitial;"
                       " found BookingID, TestsInitial, Tests"),
        QStringLiteral("missing table: Sqldump"),
        QStringLiteral("missing row: Settings (CellType = 'M60')"),
        QStringLiteral("missing index: PatientTestByBooking"),  // went with the table
    };
    for (const QString &line : expected)
        EXPECT_TRUE(problems.contains(line)) << line.toStdString() << "\nin:\n" << Lines(problems).toStdString();
    // The loop above finds missing lines but would overlook surplus ones; the equal size rules out
    // further reports, for example a second one caused by the same damage.
    EXPECT_EQ(problems.size(), expected.size()) << Lines(problems).toStdString();
}

TEST(Schema, CheckReportsMissingFilesAndWrongTypes)
{
    TestProgramFolder bare(TestProgramFolder::NoDatabases);
    const QStringList none = Schema::Check(bare.Path());
    // An assertion that ends the test, because the next lines index the list at 0 and 1. The main
    // database is expected first and the cell database second.
    ASSERT_EQ(none.size(), 2) << Lines(none).toStdString();
    EXPECT_TRUE(none[0].startsWith(QStringLiteral("missing file: ")));
    EXPECT_TRUE(none[1].endsWith(QStringLiteral("Data/CellData.mdb")));

    TestProgramFolder folder;
    {
        Sql main(folder.MainDb());
        main.Exec("DROP TABLE Sqldump");
        // TEXT and LONGTEXT have the same affinity in SQLite, so stored values would behave alike.
        // The check therefore has to compare the declaration as written, with its collation:
        // without NOCASE, comparisons on this column would start to depend on letter case.
        main.Exec("CREATE TABLE Sqldump (SqlStr TEXT)");
    }
    // The whole result is compared, so the changed type must give exactly one line and must not
    // also appear as a missing table or column.
    EXPECT_EQ(Lines(Schema::Check(folder.Path())).toStdString(),
              "column of another type: Sqldump.SqlStr is TEXT, expected LONGTEXT COLLATE NOCASE");
}

TEST(Schema, AdminPasswordIsStoredOnlyAsItsHash)
{
    TestProgramFolder folder;
    Sql main(folder.MainDb());
    // The user code is asked for in lower case and still finds the ADMIN row, because the column
    // compares without regard to case.
    const QString stored = main.Value("SELECT Pass FROM UserInfo WHERE UserCode = 'admin'").toString();
    // Searched without regard to case, so that a copy of the password in capitals or small letters
    // would be noticed as well.
    EXPECT_FALSE(stored.contains(QString::fromLatin1(TestProgramFolder::AdminPassword), Qt::CaseInsensitive));
    // The password is lower-cased before it is verified, so a hash that depended on capitals in it
    // would fail here.
    EXPECT_TRUE(PasswordHash::Verify(QString::fromLatin1(TestProgramFolder::AdminPassword).toLower(), stored));
    // The user code itself must not pass as the password.
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("admin"), stored));
}

TEST(Schema, SeedRowsTheProgramReliesOn)
{
    TestProgramFolder folder;
    Sql main(folder.MainDb());
    // Counts names and not rows, so a switch stored twice would still count once. The rows wanted
    // are those with a value of '0' or '1' and Authority 1.
    EXPECT_EQ(main.Value("SELECT count(DISTINCT FldName) FROM MasterList WHERE Fldvalue IN ('0','1')"
                         " AND Authority = 1").toInt(), 13);
    EXPECT_EQ(main.Value("SELECT count(*) FROM CounterProfile WHERE Prefix = 'INFCode'").toInt(), 24);
    // Seven counters are named and 7 is expected, so a counter that is absent lowers the count and
    // one stored twice raises it.
    EXPECT_EQ(main.Value("SELECT count(*) FROM CounterProfile WHERE Prefix = '' AND CounterName IN"
                         " ('BookingID','TESTID','DoctorID','OutsourceLabID','KitID','ProductIn','ProductOut')")
                  .toInt(), 7);
    EXPECT_EQ(main.Value("SELECT count(*) FROM OwnerSetup").toInt(), 19);
    EXPECT_EQ(main.Value("SELECT ReportFileName FROM Centre WHERE CentreCode = 'lab'").toString(),
              QStringLiteral("TestResult"));
    // Every menu caption of the main window, in order, for ADMIN.
    EXPECT_EQ(main.Value("SELECT group_concat(ModuleName, '|') FROM (SELECT ModuleName FROM Authority"
                         " WHERE UserCode = 'ADMIN' AND FirmName = 'TARVO' AND MnuType = 1 ORDER BY SNo)")
                  .toString(),
              QStringLiteral("&Master|&Transaction|R&eports|&Options|&Help|&Exit"));
    // The ampersands belong to the stored names, so 'About us' would not find its row. The query
    // has no filter on the user: the eight captions must give eight rows in the entire table.
    EXPECT_EQ(main.Value("SELECT count(*) FROM Authority WHERE ModuleName IN ('Owner Profile','Sample List',"
                         "'Cell Data','Doctor List','Use Backup','Restore Backup','About &us','&Report Page Setup')")
                  .toInt(), 8);
    // The profile HEMO books the three haemogram tests.
    EXPECT_EQ(main.Value("SELECT group_concat(t.TestCode, ',') FROM TestProfile p JOIN Test t"
                         " ON t.TestID = p.TestProfileItemID WHERE p.TestID ="
                         " (SELECT TestID FROM Test WHERE TestCode = 'HEMO' AND TestType = 1) ORDER BY p.ItemOrder")
                  .toString(),
              QStringLiteral("WBCHEMO,RBCHEMO,PLTHEMO"));
    // Looks for plain tests, TestType 0, that have no TestItem line and would leave nothing to
    // enter a result on. Profiles such as HEMO have TestType 1 and are left out, as their lines
    // belong to the member tests.
    EXPECT_EQ(main.Value("SELECT count(*) FROM Test t WHERE TestType = 0 AND NOT EXISTS"
                         " (SELECT 1 FROM TestItem i WHERE i.TestID = t.TestID)").toInt(), 0);
    // The haemogram lines name the cell counter's parameters, each once, so
    // that the analyser's values find their lines.
    EXPECT_EQ(main.Value("SELECT count(*) FROM TestItem WHERE Formula IS NOT NULL AND Formula NOT IN"
                         " ('HGB','WBC','GRAN%','LYMPH%','MID%','GRAN#','LYMPH#','MID#','RBC','HCT','MCV','MCH',"
                         "'MCHC','PLT','RDW','MPV','PCT','PDW')").toInt(), 0);
    // DISTINCT passes over lines without a Formula. The list above allows 18 names and 17 are
    // expected, so one of the counter's parameters has no line here.
    EXPECT_EQ(main.Value("SELECT count(DISTINCT Formula) FROM TestItem").toInt(), 17);
    // The counter of test numbers is past the seeded tests.
    EXPECT_GT(main.Value("SELECT CounterValue FROM CounterProfile WHERE CounterName = 'TESTID'").toInt(),
              main.Value("SELECT max(TestID) FROM Test").toInt());

    Sql cell(folder.CellDb());
    // The port number and flow control are stored as numbers, while the baud rate, parity and bit
    // counts are texts. The expected row keeps that difference: '9600' is a string and 1 an
    // integer.
    EXPECT_EQ(cell.Rows("SELECT portno, Baudrate, parity, databits, stopbits, FlowControls FROM Settings"
                        " WHERE CellType = 'M60'"),
              (QVector<QVariantList>{{1LL, QStringLiteral("9600"), QStringLiteral("None"), QStringLiteral("8"),
                                      QStringLiteral("1"), 0LL}}));
}

// The demo rows bring their own TestID and DoctorID values, so the counters must have moved with
// them. A counter at or below the highest number in use could give out one that is already taken.
TEST(Schema, DemoCountersArePastTheDemoRows)
{
    TestProgramFolder folder(TestProgramFolder::Demo);
    Sql main(folder.MainDb());
    EXPECT_GT(main.Value("SELECT CounterValue FROM CounterProfile WHERE CounterName = 'TESTID'").toInt(),
              main.Value("SELECT max(TestID) FROM Test").toInt());
    EXPECT_GT(main.Value("SELECT CounterValue FROM CounterProfile WHERE CounterName = 'DoctorID'").toInt(),
              main.Value("SELECT max(DoctorID) FROM Doctor").toInt());
    // LAB is the laboratory's own centre; the demo data must also hold rates for some other
    // centre.
    EXPECT_GT(main.Value("SELECT count(*) FROM CentreRate WHERE CentreCode <> 'LAB'").toInt(), 0);
}

// Inserts rows that name a single column and reads the others back, so what comes out is what the
// table definitions fill in.
TEST(Schema, DefaultsTheProgramReliesOn)
{
    TestProgramFolder folder;
    Sql main(folder.MainDb());
    main.Exec("INSERT INTO BookingItem (BookingID) VALUES (1)");
    main.Exec("INSERT INTO Doctor (DoctorID) VALUES (9)");
    main.Exec("INSERT INTO Centre (CentreCode) VALUES ('X')");
    main.Exec("INSERT INTO Bill (BookingID) VALUES (1)");
    main.Exec("INSERT INTO Receipt (BookingID) VALUES (1)");
    // The table is emptied first because the CCode query below has no WHERE and must meet the new
    // row, not a seeded one.
    main.Exec("DELETE FROM ReportPageSetup");
    main.Exec("INSERT INTO ReportPageSetup (TopMargin) VALUES ('2')");
    // The flags must start at 0 and not at NULL, since a filter such as IsOk = 0 does not match
    // NULL and would pass over new items. Reading without a filter also shows that a seeded folder
    // holds no booking items.
    EXPECT_EQ(main.Rows("SELECT IsOk, IsPrinted FROM BookingItem"), (QVector<QVariantList>{{0LL, 0LL}}));
    EXPECT_EQ(main.Value("SELECT Initial FROM Doctor").toString(), QStringLiteral("Dr."));
    EXPECT_EQ(main.Value("SELECT ReportFileName FROM Centre WHERE CentreCode = 'X'").toString(),
              QStringLiteral("TestResult"));
    EXPECT_EQ(main.Value("SELECT locked FROM Bill").toInt(), 0);
    EXPECT_EQ(main.Value("SELECT IsCancel FROM Receipt").toInt(), 0);
    EXPECT_EQ(main.Value("SELECT CCode FROM ReportPageSetup").toString(), QStringLiteral("C01"));
    // Texts compare without regard to case.
    EXPECT_EQ(main.Value("SELECT count(*) FROM Test WHERE TestCode = 'hemo'").toInt(), 1);

    Sql cell(folder.CellDb());
    // Values is an SQL keyword, so the column name has to stand in double quotes.
    cell.Exec("INSERT INTO CellData (SampleNo, \"Values\") VALUES ('12', 'SID 12')");
    // The insert gave no ID: the database numbers the first capture 1 itself, and Captured starts
    // at 0.
    EXPECT_EQ(cell.Rows("SELECT ID, Captured FROM CellData"), (QVector<QVariantList>{{1LL, 0LL}}));
}

// A booking of HEMO's first test, with or without receipts and results.
void AddBooking(Sql &main, int id, double amount)
{
    // The first arg() fills every %1 with the id and the second fills every %2 with the amount.
    // AddBooking(main, 2, 300) thus makes booking 2 with code 2, 'Patient 2', an amount of 300 and
    // one item of TestID 1 at a rate of 300. Tests below rely on the fixed date 2024-05-09, centre
    // LAB and age 30.
    const QByteArray sql = QStringLiteral(
        "INSERT INTO Booking (Ccode, BookingID, BookingCode, Dated, Patient, CentreCode, Amount, AgeYear)"
        " VALUES ('C01', %1, %1, '2024-05-09', 'Patient %1', 'LAB', %2, 30);"
        "INSERT INTO BookingItem (BookingID, BookingCode, ItemOrder, TestID, TestCode, Rate)"
        " VALUES (%1, %1, 1, 1, 'WBCHEMO', %2);").arg(id).arg(amount).toUtf8();
    main.Exec(sql.constData());
}

TEST(SavedQueries, LedgerBalance)
{
    TestProgramFolder folder;
    Sql main(folder.MainDb());
    AddBooking(main, 1, 500);
    AddBooking(main, 2, 300);
    // Three receipts for one booking: the first carries the discount and the name, the second has
    // no name, and the third has NULL amounts, which must count as nothing and not turn the sums
    // into NULL.
    main.Exec("INSERT INTO Receipt (BookingID, ReceiptCode, DiscountAmount, paid, DiscountBy)"
              " VALUES (2, 'R1', 20, 100, 'Dr. Self'), (2, 'R2', 0, 50, NULL),"
              " (2, 'R3', NULL, NULL, NULL)");

    const auto rows = main.Rows("SELECT BookingID, Amount, TDiscount, Net, Tpaid, Balance, DiscountBy"
                                " FROM RptPatientLedger ORDER BY BookingID");
    // Two bookings give two rows although booking 2 has three receipts: the ledger sums receipts
    // per booking and must not repeat the booking for each.
    ASSERT_EQ(rows.size(), 2);
    // Without receipts the totals are integer zeros and the discount name is NULL, while the full
    // 500 remains as net amount and balance.
    EXPECT_EQ(rows[0], (QVariantList{1LL, 500.0, 0LL, 500.0, 0LL, 500.0, QVariant()}));
    // The discount of 20 leaves 300 - 20 = 280 net, the payments make 100 + 50 = 150, and 280 -
    // 150 = 130 is still owed. The name comes from R1, past the two receipts without one.
    EXPECT_EQ(rows[1], (QVariantList{2LL, 300.0, 20.0, 280.0, 150.0, 130.0, QStringLiteral("Dr. Self")}));
    // Booking columns answer under their own names for filters.
    EXPECT_EQ(main.Value("SELECT Patient FROM RptPatientLedger WHERE BookingID = 2 AND Dated = '2024-05-09'")
                  .toString(),
              QStringLiteral("Patient 2"));
}

TEST(SavedQueries, ResultReportRowsOnlyForEnteredResults)
{
    TestProgramFolder folder;
    Sql main(folder.MainDb());
    AddBooking(main, 1, 100);
    AddBooking(main, 2, 100);
    // Bookings alone must not bring empty lines into the result report.
    EXPECT_EQ(main.Value("SELECT count(*) FROM rpttestresult").toInt(), 0);

    // Just the first of these lines may be printed: the second is marked as filled but its value
    // is a blank, and the third has a value but IsFill 0.
    main.Exec("INSERT INTO TestResult (BookingID, BookingCode, ItemOrder, TestID, Item, TestValue, Unit, Normal, IsFill)"
              " VALUES (2, 2, 1, 1, 'Total Leucocyte Count', '7.5', '10^3/uL', '4.0 - 11.0', 1),"
              "        (2, 2, 2, 1, 'Lymphocytes', ' ', '%', '20 - 40', 1),"
              "        (2, 2, 3, 1, 'Monocytes', '5', '%', '2 - 10', 0)");
    EXPECT_EQ(main.Value("SELECT count(*) FROM rpttestresult WHERE BookingID = 1").toInt(), 0);
    const auto rows = main.Rows("SELECT BookingID, TestID, Item, TestValue, Patient, AgeYear, GroupName,"
                                " CentreName, FirmName, Balance FROM rpttestresult WHERE BookingID IN (2) AND TestID IN (1)");
    ASSERT_EQ(rows.size(), 1);
    // The view adds what TestResult does not hold: the patient and age from the booking, the
    // group, centre and firm names, and the balance from the ledger rule, here the full 100
    // because booking 2 has no receipt.
    EXPECT_EQ(rows[0], (QVariantList{2LL, 1LL, QStringLiteral("Total Leucocyte Count"), QStringLiteral("7.5"),
                                     QStringLiteral("Patient 2"), 30LL, QStringLiteral("HAEMATOLOGY"),
                                     QStringLiteral("TARVO"), QStringLiteral("TARVO"), 100.0}));
}

// The haemogram profile is booked as one item; its lines carry the member
// tests' TestIDs and the profile's TestID in TestProfileTestID. A test booked
// by itself beside it keeps 0 there, as the result save writes an empty one.
TEST(SavedQueries, ResultReportRowsOfAProfileBooking)
{
    TestProgramFolder folder;
    Sql main(folder.MainDb());
    // BookingID 7 and BookingCode 1 differ on purpose, so a join over the wrong column would show.
    // All three result lines have ItemOrder 1, so that column cannot tell which booked item a line
    // belongs to; TestProfileTestID has to: 4 leads to the HEMO item, and 0 to the item with the
    // line's own TestID.
    main.Exec("INSERT INTO Booking (Ccode, BookingID, BookingCode, Dated, Patient, CentreCode, Amount, AgeYear)"
              " VALUES ('C01', 7, 1, '2024-05-09', 'Patient 7', 'LAB', 330, 30);"
              "INSERT INTO BookingItem (BookingID, BookingCode, ItemOrder, TestID, TestCode, Rate, IsOk)"
              " VALUES (7, 1, 1, 4, 'HEMO', 250, 1), (7, 1, 2, 3, 'PLTHEMO', 80, 1);"
              "INSERT INTO TestResult (BookingID, BookingCode, ItemOrder, TestID, Item, TestValue, IsFill,"
              " TestProfileTestID) VALUES"
              " (7, 1, 1, 1, 'Total Leucocyte Count', '7.5', 1, 4),"
              " (7, 1, 1, 2, 'Haemoglobin', '14.2', 1, 4),"
              " (7, 1, 1, 3, 'Platelet Count', '250', 1, 0)");
    const auto rows = main.Rows("SELECT BookingItemOrder, TestID, TestCode, Item FROM rpttestresult"
                                " WHERE BookingID = 7 ORDER BY BookingItemOrder, TestID");
    // The platelet line belongs to item 2 although the profile contains TestID 3 as well, and it
    // must not appear a second time under item 1. TestCode is that of the member test and not
    // HEMO.
    EXPECT_EQ(rows, (QVector<QVariantList>{
                        {1LL, 1LL, QStringLiteral("WBCHEMO"), QStringLiteral("Total Leucocyte Count")},
                        {1LL, 2LL, QStringLiteral("RBCHEMO"), QStringLiteral("Haemoglobin")},
                        {2LL, 3LL, QStringLiteral("PLTHEMO"), QStringLiteral("Platelet Count")}}));
}

// SQLite does not let a view be updated by itself; triggers on these views carry the change to the
// table. The tests update a view and then read the table below it.
TEST(SavedQueries, BulkEditListsWriteBackIntoTheirTables)
{
    TestProgramFolder folder(TestProgramFolder::Demo);
    Sql main(folder.MainDb());
    // The number of columns is fixed because the query takes them with SELECT *: a column added to
    // the view would change what a caller receives.
    EXPECT_EQ(main.Rows("SELECT * FROM rptReviseTest WHERE TestCode = 'WBCHEMO'")[0].size(), 6);
    // The update changes the very code it searches by, so the result is looked up by TestID 1,
    // which stays the same.
    main.Exec("UPDATE rptReviseTest SET TestCode = 'TLC', Rate = 110, ReportDays = 1 WHERE TestCode = 'WBCHEMO'");
    EXPECT_EQ(main.Rows("SELECT TestCode, Rate, ReportDays FROM Test WHERE TestID = 1"),
              (QVector<QVariantList>{{QStringLiteral("TLC"), 110.0, 1LL}}));
    // The old code is gone, so the row was changed in place and not written again beside the old
    // one.
    EXPECT_EQ(main.Value("SELECT count(*) FROM Test WHERE TestCode = 'WBCHEMO'").toInt(), 0);

    EXPECT_EQ(main.Rows("SELECT * FROM RptReviseDoctor ORDER BY Doctor")[0].size(), 7);
    main.Exec("UPDATE RptReviseDoctor SET DoctorCode = 'RS' WHERE Doctor = 'R. Sharma'");
    EXPECT_EQ(main.Value("SELECT DoctorCode FROM Doctor WHERE DoctorID = 2").toString(), QStringLiteral("RS"));
    // One doctor may carry the new code; more would mean that the trigger wrote past the chosen
    // row.
    EXPECT_EQ(main.Value("SELECT count(*) FROM Doctor WHERE DoctorCode = 'RS'").toInt(), 1);
}

TEST(SavedQueries, PickListsStartWithTheColumnsTheScreensRead)
{
    TestProgramFolder folder;
    Sql main(folder.MainDb());
    main.Exec("INSERT INTO Doctor (DoctorID, DoctorCode, Doctor) VALUES (5, 'D5', 'Five')");
    // The first three columns are fixed by position, ID, code and name; columns after them are
    // left open, so new ones belong at the end.
    EXPECT_EQ(main.Rows("SELECT * FROM BrowseDoctorlist")[0].mid(0, 3),
              (QVariantList{5LL, QStringLiteral("D5"), QStringLiteral("Five")}));
    // The profile HEMO, TestID 4, has to appear in the list of tests like a plain test.
    EXPECT_EQ(main.Rows("SELECT * FROM BrowseTestList WHERE TestCode = 'HEMO'")[0].mid(0, 2),
              (QVariantList{4LL, QStringLiteral("HEMO")}));
}

// SQLite accepts a view that names an unknown column and reports it when the view is first used.
// Running each view in the list once brings such mistakes out; a view added to the schema has to
// be added here to be covered.
TEST(SavedQueries, EveryViewRunsOnTheDemoLaboratory)
{
    TestProgramFolder folder(TestProgramFolder::Demo);
    Sql main(folder.MainDb());
    AddBooking(main, 1, 100);
    for (const char *view : {"RptPatientLedger", "rpttestresult", "RptTestResultCul", "RptBill", "rptReceipt",
                             "BrowseDoctorlist", "BrowseTestList", "rptReviseTest", "RptReviseDoctor",
                             "rptProductstatus", "RptChemicalStock", "RptTestwiseChemical",
                             "RptTestAccountDatewise", "rptmonthsummery", "RptMonthSummaryWardBed",
                             "RptMonthSummary", "RptCentreWiseTestAccount"}) {
        const QByteArray sql = QByteArray("SELECT count(*) FROM ") + view;
        // A count of 0 is fine here: a valid value shows that the query ran, not that the view has
        // rows.
        EXPECT_TRUE(main.Value(sql.constData()).isValid()) << view;
    }
    // The booking added above is dated 2024-05-09 and has one WBCHEMO item, so it falls within May
    // and is counted once.
    EXPECT_EQ(main.Value("SELECT Times FROM RptTestAccountDatewise WHERE Dated BETWEEN '2024-05-01' AND '2024-05-31'"
                         " AND TestCode = 'WBCHEMO'").toInt(), 1);
}

} // namespace

#include "platform/db/Connection.h"

namespace {

// The program's statements name the views' booking and result columns with
// the table they come from; the connection's dialect resolves them.
TEST(SavedQueries, QualifiedNamesInFiltersThroughTheProgramsConnection)
{
    TestProgramFolder folder;
    {
        // The rows are written in a block of their own, so that this Sql object is gone before the
        // program's connection opens the same file.
        Sql main(folder.MainDb());
        AddBooking(main, 1, 100);
        AddBooking(main, 2, 250);
        main.Exec("INSERT INTO TestResult (BookingID, ItemOrder, TestID, Item, TestValue, IsFill)"
                  " VALUES (2, 1, 1, 'Total Leucocyte Count', '7.5', 1)");
    }
    Db::Connection db;
    db.Open(folder.MainDb());
    // The ledger is a view and offers no table called Booking to the outer query, so plain SQLite
    // would refuse this name. The 2 is bound to the question mark.
    Db::Recordset ledger = db.OpenRecordset(
        QStringLiteral("Select Patient, Balance From RptPatientLedger Where Booking.BookingID = ?"), {2});
    ASSERT_EQ(ledger.RecordCount(), 1);
    EXPECT_EQ(ledger.Value(QStringLiteral("Balance")).toDouble(), 250.0);
    // Dates between number signs are read month first: 5/1/2024 is the first of May. Both
    // bookings, dated 2024-05-09, fall within the range.
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("Select * From RptPatientLedger Where Booking.Dated"
                                              " Between #5/1/2024# And #5/31/2024#")).RecordCount(), 2);
    // Booking 1 exists but has no result lines, so the qualified filter must find nothing.
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("Select * From rpttestresult Where testresult.BookingID = ?"), {1})
                  .RecordCount(), 0);
    // Both bookings are asked for, but just booking 2 has an entered result.
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("Select * From rpttestresult Where testresult.BookingID in (1,2)"
                                              " and testresult.TestID in (1)")).RecordCount(), 1);
}

} // namespace
