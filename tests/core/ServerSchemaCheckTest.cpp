// The schema check and the upgrade of a laboratory database on a database
// server (a private one of this test program): what is missing or made
// otherwise is reported as for a file, and the upgrade makes the saved
// queries, triggers and indexes again without touching a row.
#include "core/schema/Schema.h"
#include "core/schema/ServerCopy.h"

#include "platform/db/Connection.h"

#include "tests/support/TestDbServer.h"

#include <gtest/gtest.h>

namespace {

// Damages a freshly built server database on purpose, then compares what the schema check reports
// with what the upgrade repairs. SetUp gives each test a new database filled by two builds, so
// damage done in one test does not reach the next. A test breaks objects through Run, reads the
// lines of CheckServer, lets UpgradeServer work and reads its list of changes and the check once
// more. Both come back as plain text lines compared word for word, so new wording in the schema
// code has to be followed here.
class ServerSchemaCheck : public ::testing::Test {
protected:
    // A failed assertion here is fatal, and googletest then leaves out the test body, so no test
    // runs on a half-built database.
    void SetUp() override
    {
        TARVO_REQUIRE_DB_SERVER();
        server.OpenServer(TestDbServer::FreshDatabase());
        QString error;
        ASSERT_TRUE(Schema::BuildServer(server, QStringLiteral("first secret"), true, false, false, &error))
            << error.toStdString();
        // The second build goes into the same database as the first. CheckServer looks at one part
        // with false and at another with true, and the first test expects both to be complete.
        ASSERT_TRUE(Schema::BuildServer(server, QString(), false, true, false, &error)) << error.toStdString();
    }

    // Takes the server's own SQL. PostgreSQL folds unquoted names to lower case, so the mixed-case
    // names in these statements have to stay in double quotes.
    void Run(const char *sql) { server.ExecuteNative(QString::fromLatin1(sql)); }

    // Compares whole lines in any order and lets further lines pass; a caller that wants no others
    // must also check the size.
    static void ExpectHas(const QStringList &lines, const QStringList &wanted)
    {
        for (const QString &w : wanted)
            EXPECT_TRUE(lines.contains(w)) << w.toStdString() << " not in:\n" << lines.join('\n').toStdString();
    }

    Db::Connection server;
};

TEST_F(ServerSchemaCheck, AFreshDatabaseIsCompleteAndEachFaultIsNamed)
{
    EXPECT_EQ(Schema::CheckServer(server, false), QStringList());
    EXPECT_EQ(Schema::CheckServer(server, true), QStringList());

    // These drops carry no CASCADE, so PostgreSQL would refuse them if another object, such as a
    // view, depended on what is dropped.
    Run("DROP TABLE \"Kit\"");
    Run("ALTER TABLE \"Test\" DROP COLUMN \"ResultFail\"");
    // Without a COLLATE clause the new type also falls back to the default collation, so this one
    // statement changes both length and collation, and the expected line names both.
    Run("ALTER TABLE \"Dept\" ALTER COLUMN \"DeptName\" TYPE varchar(20)");
    Run("DROP VIEW \"RptMonthSummary\"");
    Run("DROP TRIGGER \"RptReviseDoctorUpdate\" ON \"RptReviseDoctor\"");
    Run("DROP INDEX \"ReceiptByDated\"");
    Run("DELETE FROM \"Prefix\" WHERE \"Prefix\" = 'Mr.'");
    // PostgreSQL replaces a view in place only if its present columns keep their names, order and
    // types, so this list cannot be shortened or reordered freely.
    Run("CREATE OR REPLACE VIEW \"BrowseDoctorlist\" AS SELECT \"DoctorID\", \"DoctorCode\", \"Doctor\", \"Desgn\", "
        "\"Location\", \"Phone1\", \"Mobile\" FROM \"Doctor\"");
    Run("COMMENT ON VIEW \"BrowseDoctorlist\" IS 'CREATE VIEW BrowseDoctorlist AS SELECT * FROM Doctor'");
    Run("DELETE FROM \"Settings\"");
    const QStringList problems = Schema::CheckServer(server, false);
    ExpectHas(problems, {"missing table: Kit", "missing column: Test.ResultFail",
                         "column of another type: Dept.DeptName is VARCHAR(20), expected VARCHAR(50) COLLATE NOCASE",
                         "missing view: RptMonthSummary", "missing trigger: RptReviseDoctorUpdate",
                         "missing index: ReceiptByDated", "missing row: Prefix (Prefix = 'Mr.')",
                         "view of another definition: BrowseDoctorlist"});
    // Nine faults were made, but the emptied Settings table belongs to the check with true, which
    // leaves eight here.
    EXPECT_EQ(problems.size(), 8) << problems.join('\n').toStdString();
    const QStringList cell = Schema::CheckServer(server, true);
    ASSERT_EQ(cell.size(), 1);
    EXPECT_TRUE(cell[0].startsWith(QLatin1String("missing row: Settings"))) << cell[0].toStdString();

    // The upgrade makes the saved queries, the trigger and the index again;
    // tables, columns and rows are left for the check to report.
    QStringList changes;
    QString error;
    ASSERT_TRUE(Schema::UpgradeServer(server, false, &changes, &error)) << error.toStdString();
    // The joined text also fixes the order of the work: views replaced, views added, then triggers
    // and indexes.
    EXPECT_EQ(changes.join('\n').toStdString(), "view replaced: BrowseDoctorlist\nview added: RptMonthSummary\n"
                                                "trigger added: RptReviseDoctorUpdate\nindex added: ReceiptByDated");
    // Of the eight problems the upgrade cured four, two views, a trigger and an index; these four
    // remain.
    EXPECT_EQ(Schema::CheckServer(server, false).join('\n').toStdString(),
              "column of another type: Dept.DeptName is VARCHAR(20), expected VARCHAR(50) COLLATE NOCASE\n"
              "missing column: Test.ResultFail\nmissing table: Kit\nmissing row: Prefix (Prefix = 'Mr.')");
    changes.clear();
    // A second run must find nothing to do, which shows that what the first one made is recognised
    // as current.
    ASSERT_TRUE(Schema::UpgradeServer(server, false, &changes, &error)) << error.toStdString();
    EXPECT_EQ(changes, QStringList());
}

TEST_F(ServerSchemaCheck, AQueryReplacedTakesThoseBuiltOnItAlongAndTheyComeBack)
{
    QString error;
    // The index has to go first, as the two bookings below share BookingID 1 and a unique index
    // would refuse the second.
    Run("DROP INDEX \"BookingByID\"");
    Run("INSERT INTO \"Booking\" (\"BookingID\", \"Dated\", \"Patient\", \"Amount\") VALUES (1, '2024-12-01', 'Ali', 300)");
    Run("INSERT INTO \"Booking\" (\"BookingID\", \"Dated\", \"Patient\", \"Amount\") VALUES (1, '2024-12-02', 'Ravi', 100)");
    Run("INSERT INTO \"Receipt\" (\"BookingID\", \"ReceiptCode\", \"paid\") VALUES (1, 'R1', 50)");
    // Only the comment changes, not the view itself, yet the upgrade must replace it: the comment
    // on the view decides whether it counts as current.
    Run("COMMENT ON VIEW \"RptPatientLedger\" IS 'an older definition'");

    QStringList changes;
    ASSERT_TRUE(Schema::UpgradeServer(server, false, &changes, &error)) << error.toStdString();
    ExpectHas(changes, {"view replaced: RptPatientLedger", "view added: rpttestresult", "view added: rptReceipt",
                        "view added: rptmonthsummery",
                        "index added without uniqueness (some rows share a value): BookingByID"});
    EXPECT_EQ(Schema::CheckServer(server, false).join('\n').toStdString(), "index without uniqueness: BookingByID");
    // The single receipt of 50 counts against both bookings numbered 1: (300 - 50) + (100 - 50) =
    // 300.
    EXPECT_EQ(server.OpenRecordset(QStringLiteral("Select Sum(Balance) From RptPatientLedger")).Value(0).toDouble(), 300.0);
    EXPECT_EQ(server.OpenRecordset(QStringLiteral("Select Count(*) From rptmonthsummery")).Value(0).toInt(), 2);
}

TEST_F(ServerSchemaCheck, AnIndexOfSomeRowsKeepsItsConditionWhenMadeAndWhenMadeAgain)
{
    // Reads the index condition as PostgreSQL prints it. An index without a condition would give
    // an empty text, and a missing index would make the cast to regclass fail.
    const QString condition = QStringLiteral("SELECT pg_get_expr(indpred, indrelid) FROM pg_index "
                                             "WHERE indexrelid = CAST('\"BookingItemPending\"' AS regclass)");
    EXPECT_EQ(server.OpenRecordsetNative(condition).Value(0).toString(), QStringLiteral("(\"IsOk\" = 0)"));
    Run("DROP INDEX \"BookingItemPending\"");
    QStringList changes;
    QString error;
    ASSERT_TRUE(Schema::UpgradeServer(server, false, &changes, &error)) << error.toStdString();
    EXPECT_EQ(changes.join('\n').toStdString(), "index added: BookingItemPending");
    // The line "index added" does not tell whether the condition survived, so it is read from the
    // catalogue again.
    EXPECT_EQ(server.OpenRecordsetNative(condition).Value(0).toString(), QStringLiteral("(\"IsOk\" = 0)"));
}

} // namespace
