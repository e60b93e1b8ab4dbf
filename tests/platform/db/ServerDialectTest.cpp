// Statements of the query dialect give the same rows from a database file
// and from the server (a private one of this test program), over the same
// bookings.
#include "DbFixture.h"

#include "platform/db/ServerFunctions.h"

#include "tests/support/RecordsetText.h"
#include "tests/support/TestDbServer.h"

using Db::Connection;

namespace {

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

class ServerDialectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TARVO_REQUIRE_DB_SERVER();
        ASSERT_TRUE(dir.isValid());
        file.Open(DbTest::MakeDatabase(dir, "Data.mdb", DbTest::kBookingSchema));
        server.OpenServer(TestDbServer::FreshDatabase());
        server.ExecuteScript(Db::ServerFunctionsScript());
        server.ExecuteScript(kServerSchema);
        const QVariantList bookings[] = {
            {QStringLiteral("Adams"), QStringLiteral("first"), 30, 100.0, QDate(2024, 1, 15), true},
            {QStringLiteral("adams"), QVariant(), 41, 250.5, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), false},
            {QStringLiteral("Brown"), QStringLiteral("x"), 41, 80.0, QDate(2025, 1, 1), true},
            {QStringLiteral("Chen"), QStringLiteral("Second one"), QVariant(), QVariant(), QVariant(), false},
            {QStringLiteral("Díaz"), QStringLiteral("y"), 7, 80.0, QDate(2024, 2, 29), QVariant()},
        };
        for (Connection *db : {&file, &server}) {
            for (const QVariantList &b : bookings)
                db->Execute(QStringLiteral("Insert Into Booking (Patient, Notes, Age, Amount, Dated, IsOk) "
                                           "Values (?, ?, ?, ?, ?, ?)"),
                            b);
            for (const auto &item : {std::pair{1, "CBC"}, {1, "esr"}, {2, "CBC"}, {3, "LFT"}, {5, "cbc"}})
                db->Execute(QStringLiteral("Insert Into BookingItem Values (?, ?)"), {item.first, QString::fromLatin1(item.second)});
        }
    }
    QTemporaryDir dir;
    Connection file, server;
};

} // namespace

TEST_F(ServerDialectTest, StatementsReturnTheSameRowsOnBothEngines)
{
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
    for (const auto &c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        QString expected, got;
        QVector<int> fileTypes, serverTypes;
        QStringList fileNames, serverNames;
        try {
            const Db::Recordset rs = file.OpenRecordset(sql, c.params);
            expected = RecordsetText::Rows(rs);
            for (const Db::ColumnInfo &col : rs.Data()->columns)
                fileTypes << col.type, fileNames << col.name;
        } catch (const Db::Error &e) {
            ADD_FAILURE() << c.sql << ": file: " << e.Details().toStdString();
            continue;
        }
        try {
            const Db::Recordset rs = server.OpenRecordset(sql, c.params);
            got = RecordsetText::Rows(rs);
            for (const Db::ColumnInfo &col : rs.Data()->columns)
                serverTypes << col.type, serverNames << col.name;
        } catch (const Db::Error &e) {
            ADD_FAILURE() << c.sql << ": server: " << e.Details().toStdString();
            continue;
        }
        EXPECT_EQ(got.toStdString(), expected.toStdString()) << c.sql << "\n" << server.Translate(sql).toStdString();
        EXPECT_EQ(serverNames, fileNames) << c.sql;
        EXPECT_EQ(serverTypes, fileTypes) << c.sql;
    }
}

TEST_F(ServerDialectTest, WritesCountTheSameRowsAndFailTheSameWay)
{
    for (Connection *db : {&file, &server}) {
        EXPECT_EQ(db->Execute(QStringLiteral("Update Booking Set Amount = Amount + 1 Where Patient = 'ADAMS'")), 2);
        EXPECT_EQ(db->Execute(QStringLiteral("Delete BookingItem.* From BookingItem Where TestCode = 'cbc'")), 3);
        EXPECT_EQ(db->OpenRecordset(QStringLiteral("Select Sum(Amount) As S From Booking")).Value(0).toDouble(), 512.5);
        try {
            db->OpenRecordset(QStringLiteral("Select Amount / (Age - Age) As X From Booking Where Age = 7"));
            ADD_FAILURE() << "no failure on a division by zero";
        } catch (const Db::Error &e) {
            EXPECT_TRUE(e.Description().contains(QStringLiteral("Division by zero"))) << e.Description().toStdString();
        }
    }
}
