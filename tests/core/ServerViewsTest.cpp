// The saved queries on a database server (a private one of this test
// program), made from the file's own definitions: every view shows the same
// rows as on the file, and the update triggers write the same rows.
#include "core/schema/Schema.h"
#include "core/schema/ServerCopy.h"
#include "core/schema/ServerViews.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include "tests/support/RecordsetText.h"
#include "tests/support/TestDbServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Bookings with results, receipts, a bill and stock movements, so that every
// saved query shows rows: a booking without receipts, a result line of a
// single blank (left out), one not filled, and a receipt without a booking.
const char *kRows = R"(
INSERT INTO Booking (BookingID, Ccode, BookingCode, Dated, Prefix, Patient, Sex, DoctorCode, Doctor, DoctorID, Sample,
                     CentreCode, Amount, RegNo, BookingType) VALUES
  (1, 'C01', 1, '2024-12-01', 'Mr.', 'Ali Khan', 'M', 'D0002', 'R. Sharma', 2, 'BLOOD', 'LAB', 300, 1, 'OPD'),
  (2, 'C01', 2, '2024-12-01', NULL, 'Kalindi', 'F', NULL, NULL, NULL, 'BLOOD', 'NORTH', 150, 2, 'OPD'),
  (3, 'C01', 1, '2024-12-31 10:30:00', 'Mrs.', 'Ravi', 'F', 'D0003', 'P. Mehta', 3, 'URINE', 'LAB', 100, 3, 'WARD');
INSERT INTO BookingItem (BookingID, BookingCode, ItemOrder, TestID, TestCode, DelivaryDate, Rate, IsOk, IsPrinted) VALUES
  (1, 1, 1, 5, 'GLUF', '2024-12-01', 60, 1, 1),
  (1, 1, 2, 4, 'CBC', '2024-12-02', 240, 0, 0),
  (2, 2, 1, 5, 'gluf', '2024-12-01', 150, 1, 0),
  (3, 1, 1, 5, 'GLUF', '2024-12-31', 100, 1, 0);
INSERT INTO PatientTest (BookingID, Tests, TestsInitial) VALUES (1, 'GLUF,CBC', 'BSF,CBC'), (2, 'GLUF', 'BSF');
INSERT INTO Receipt (BookingID, ReceiptCode, Dated, DiscountAmount, DiscountBy, paid, IsCancel) VALUES
  (1, 'R1', '2024-12-01', 20, 'ADMIN', 100, 0), (1, 'R2', '2024-12-02', NULL, NULL, 50.5, 1),
  (9, 'R3', '2024-12-01', 0, NULL, 10, 0);
INSERT INTO TestResult (BookingID, BookingCode, RegNo, Dated, ItemOrder, TestID, TestProfileTestID, Item, TestValue,
                        Unit, Normal, IsFill) VALUES
  (1, 1, 1, '2024-12-01', 1, 5, 0, 'Blood Sugar Fasting', '92', 'mg/dL', '70 - 100', 1),
  (1, 1, 1, '2024-12-01', 1, 4, NULL, 'Haemoglobin', ' ', 'g/dL', '12 - 16', 1),
  (1, 1, 1, '2024-12-01', 2, 4, NULL, 'Platelets', '2.5', NULL, NULL, 1),
  (3, 1, 3, '2024-12-31', 1, 5, 0, 'Blood Sugar Fasting', 'Nil', NULL, NULL, 0);
INSERT INTO Bill (Ccode, BookingID, BookingCode, Dated, Patient, CentreCode, Amount, Discount, Net, BillNo, locked) VALUES
  ('C01', 1, 1, '2024-12-01', 'Ali Khan', 'LAB', 300, 20, 280, 'B1', 1);
INSERT INTO BillItem (BookingID, BookingCode, ItemOrder, TestID, TestCode, Rate) VALUES
  (1, 1, 1, 5, 'GLUF', 60), (1, 1, 2, 4, 'CBC', 240);
INSERT INTO ProductIn (SNo, Dated, ProductName, Qty) VALUES (1, '2024-12-01', 'EDTA Vacutainer', 100), (2, '2024-12-02', 'edta vacutainer', 50);
INSERT INTO ProductOut (SNo, Dated, ProductName, Qty) VALUES (1, '2024-12-03', 'EDTA Vacutainer', 30);
INSERT INTO TrnProduct (VoucherNo, Dated, ProductCode, Qty, QtyType) VALUES
  ('V1', '2024-12-01', 'EDTA', 100, 1), ('V2', '2024-12-02', 'EDTA', 40, 2), ('V3', '2024-12-02', 'GLUKIT', 1, 1);
)";

// Runs the same views and update triggers on a database file and on its server copy and expects
// equal rows and equal counts. SetUp builds the file, fills it with kRows and copies it, so both
// sides start out alike and every test has its own pair. The tests then read through both
// connections, write through one or both, or hand single definitions to ServerDefinition.
// CompareWithServer works from the path and the server connection, while direct reads of the file
// use the connection opened in SetUp.
class ServerViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        TARVO_REQUIRE_DB_SERVER();
        path = dir.filePath(QStringLiteral("Data.mdb"));
        QString error;
        ASSERT_TRUE(Schema::BuildMain(path, QStringLiteral("first secret"), true, &error)) << error.toStdString();
        file.Open(path);
        // The rows must be in the file before the copy is made, since the server receives them
        // only through CopyToServer.
        file.ExecuteScript(QString::fromUtf8(kRows));
        server.OpenServer(TestDbServer::FreshDatabase());
        ASSERT_TRUE(Schema::CopyToServer(path, server, false, &error)) << error.toStdString();
    }

    // Members are destroyed in reverse order, so the connections close before the temporary folder
    // is removed. Keep the folder declared first.
    QTemporaryDir dir;
    QString path;
    Db::Connection file, server;
};

TEST_F(ServerViews, EveryViewShowsTheSameRowsOnBothEngines)
{
    const QStringList views = Schema::FileViews(file);
    // A view added to or taken from the file's schema changes this number; a new one also needs
    // rows in kRows to pass the loop below.
    ASSERT_EQ(views.size(), 17);
    for (const QString &view : views) {
        SCOPED_TRACE(view.toStdString());
        // Two empty results would compare as equal and prove nothing, so each view must show at
        // least one row before the engines are compared.
        EXPECT_GT(file.OpenRecordsetNative(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(view)).Value(0).toInt(), 0);
    }
    // The comparison covers the views as well as the tables, as the differences listed further
    // down show.
    EXPECT_EQ(Schema::CompareWithServer(path, server), QStringList());

    // The dialect reads them on the server by their names in any case, and a
    // qualified name of the table behind one.
    for (const char *sql : {"Select BookingID, Patient, Tpaid, Balance From rptpatientledger Order By BookingID",
                            "Select TestName, Item, TestValue From RptTestResult Where Booking.BookingID = 1 "
                            "Order By TestName, ItemOrder",
                            "Select ProductName, InQty, OutQty, Balance From RPTPRODUCTSTATUS Order By ProductCode"}) {
        SCOPED_TRACE(sql);
        // Neither engine promises an order by itself, so each of these selects sorts its rows
        // before the texts are compared.
        EXPECT_EQ(RecordsetText::Rows(server.OpenRecordset(QString::fromLatin1(sql))),
                  RecordsetText::Rows(file.OpenRecordset(QString::fromLatin1(sql))));
    }

    // A payment changed on the server shows in the queries built on it.
    server.Execute(QStringLiteral("Update Receipt Set paid = 99 Where ReceiptCode = 'R1'"));
    // Only the server's payment went from 100 to 99; the file keeps 100. The views hold no copy of
    // their own, so those that use the payment must differ along with Receipt. Other lines in the
    // list are allowed.
    const QStringList differences = Schema::CompareWithServer(path, server);
    for (const char *line : {"Receipt: rows differ on the server", "RptPatientLedger: rows differ on the server",
                             "rptReceipt: rows differ on the server", "rptmonthsummery: rows differ on the server"})
        EXPECT_TRUE(differences.contains(QLatin1String(line))) << line << " not in " << differences.join('\n').toStdString();
}

TEST_F(ServerViews, TheUpdateTriggersWriteTheSameRowsAndCounts)
{
    // Tests are found by code and name (a Null one too), doctors by their
    // id; a row that is not there changes nothing.
    // Two tests of one code and name: each of their rows in the query
    // changes both, four rows of Test in all.
    for (Db::Connection *db : {&file, &server})
        for (const QVariantList &row : {QVariantList{90, "NONAME", QVariant(), 5}, QVariantList{91, "TWICE", "Twin", 1},
                                        QVariantList{92, "TWICE", "Twin", 2}})
            db->Execute(QStringLiteral("Insert Into Test (TestID, TestCode, TestName, Rate) Values (?, ?, ?, ?)"), row);
    // The number is what Execute must return on both engines: rows written in the table behind the
    // query, not rows of the query. The first case changes the very code by which the trigger
    // finds its row, so the search has to use the old value. In the second the name is Null, and a
    // plain equals sign in the trigger would match nothing and give 0 instead of 1.
    const struct {
        const char *sql;
        QVariantList params;
        qint64 changed;
    } cases[] = {
        {"Update rptReviseTest Set TestCode = ?, Rate = ?, ReportDays = ? Where TestCode = ?", {"GLU-F", 65.5, 2, "GLUF"}, 1},
        {"Update rptReviseTest Set TestInitial = ? Where TestCode = ? And TestName Is Null", {"NN", "NONAME"}, 1},
        {"Update rptReviseTest Set Rate = 1 Where TestCode = ?", {"NOSUCH"}, 0},
        {"Update rptReviseTest Set ReportDays = ? Where TestCode = ?", {3, "TWICE"}, 4},
        {"Update RptReviseDoctor Set DoctorCode = ?, Mobile = ? Where DoctorID = ?", {"D9", "98100", 2}, 1},
        {"Update RptReviseDoctor Set Location = ? Where DoctorID = ?", {"Anywhere", 99}, 0},
    };
    // The cases build on one another: each runs on the file and then on the server, so both must
    // take every change for the final comparison to hold.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        const QString sql = QString::fromLatin1(c.sql);
        EXPECT_EQ(file.Execute(sql, c.params), c.changed);
        EXPECT_EQ(server.Execute(sql, c.params), c.changed);
    }
    // Equal counts could still hide a wrong row or column, so the whole of both tables is
    // compared, including rows no case was meant to touch.
    for (const char *sql : {"Select * From Test Order By TestID", "Select * From Doctor Order By DoctorID"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(RecordsetText::Rows(server.OpenRecordset(QString::fromLatin1(sql))),
                  RecordsetText::Rows(file.OpenRecordset(QString::fromLatin1(sql))));
    }
    // The comparison above would also pass if both engines were wrong in the same way, so one
    // written value is checked against a known text.
    EXPECT_EQ(server.OpenRecordset(QStringLiteral("Select TestInitial From Test Where TestID = 90")).Value(0).toString(),
              QStringLiteral("NN"));
}

TEST_F(ServerViews, ADefinitionNamingWhatTheServerLacksIsRefusedByName)
{
    // In order: an unknown column behind an alias, an unknown table, an unknown column without a
    // qualifier, a trigger that is not INSTEAD OF, and one alias given to two tables.
    const struct {
        const char *sql;
        const char *named;
    } cases[] = {
        {"CREATE VIEW V1 AS SELECT t.NoSuch FROM Test AS t", "NoSuch"},
        {"CREATE VIEW V2 AS SELECT TestCode FROM NoTable", "NoTable"},
        {"CREATE VIEW V3 AS SELECT Missing FROM Test", "Missing"},
        {"CREATE TRIGGER T1 AFTER UPDATE ON Test BEGIN SELECT 1; END", "INSTEAD OF"},
        {"CREATE VIEW V4 AS SELECT t.TestCode FROM Test AS t JOIN TestItem AS t ON t.TestID = t.TestID", "alias t"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            // ServerDefinition only returns the statements for the server and leaves running them
            // to the caller. Getting past this call means the definition was accepted, which is
            // the failure here.
            Schema::ServerDefinition(QString::fromLatin1(c.sql), server);
            ADD_FAILURE() << "written for the server";
        } catch (const Db::Error &e) {
            // The search is case-sensitive, so the third case needs the column's own name
            // "Missing"; the ordinary word "missing" in a message would not do.
            EXPECT_TRUE(e.Description().contains(QLatin1String(c.named))) << e.Description().toStdString();
        }
    }
}

TEST_F(ServerViews, AQueryComparingAYesNoColumnWithANumberWorks)
{
    // Both conditions say the same in two ways, so the plain comparison and the one inside NOT are
    // each written for the server. The statements are run in the order they are returned.
    for (const QString &statement : Schema::ServerDefinition(
             QStringLiteral("CREATE VIEW Kept AS SELECT ReceiptCode FROM Receipt WHERE IsCancel = 0 AND NOT (IsCancel <> 0)"),
             server))
        server.ExecuteNative(statement);
    // Kept exists on the server alone, so the expected rows are spelled out: R1 and R3 have
    // IsCancel 0, while R2 has 1 and drops out.
    EXPECT_EQ(RecordsetText::Rows(server.OpenRecordset(QStringLiteral("Select ReceiptCode From Kept Order By ReceiptCode"))),
              QStringLiteral("R1; R3"));
}

} // namespace
