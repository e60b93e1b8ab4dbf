/*
 * Checks what a Recordset reports about its columns, values and position, and how long it and its
 * fields stay usable. Every test gets its own temporary database, filled with the same few
 * bookings and items, and reads it through OpenRecordsetNative. Tests can therefore delete rows or
 * close the connection without affecting one another. Many of the expected values come directly
 * from the inserted rows, so a change to those rows has to be followed through the tests.
 */
#include "DbFixture.h"

#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>

#include <string>

using Db::Connection;
using Db::Error;
using Db::Recordset;

namespace {

// The three bookings differ on purpose. Dated holds a date, a date with a time, and a time alone;
// IsOk holds 1, 2 and 0; and several columns are NULL. Booking 1 has two items, booking 2 has one
// and booking 3 has none.
const std::string kSchema = std::string(DbTest::kBookingSchema) + R"(
INSERT INTO Booking VALUES (1, 'Ali', 'note', 30, 100, '2024-12-31', 1, x'0102');
INSERT INTO Booking VALUES (2, 'Kalindi', NULL, 41, 250.5, '2024-01-02 09:05:07', 2, NULL);
INSERT INTO Booking VALUES (3, 'Ravi', NULL, NULL, 5, '10:30:00', 0, NULL);
INSERT INTO BookingItem VALUES (1, 'HEMO'), (1, 'WBC'), (2, 'RBC');
)";

class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.Open(DbTest::MakeDatabase(dir, "Data.mdb", kSchema.c_str()));
    }
    // Declared before the connection because members are destroyed in reverse order: the
    // connection goes first, then the directory holding its database file.
    QTemporaryDir dir;
    Connection db;
};

} // namespace

TEST_F(RecordsetTest, FieldsCarryTypeCodesAndDefinedSizes)
{
    struct Case { const char *field; int type; qint64 size; };
    // The sizes belong to the column and not to the value in the current row: Patient gives 50
    // although the first row holds the three letters of Ali.
    const Case cases[] = {
        {"BookingID", 3, 4}, {"Patient", 202, 50}, {"Notes", 203, 1073741823}, {"Age", 3, 4},
        {"Amount", 5, 8},    {"Dated", 7, 8},      {"IsOk", 11, 2},           {"Photo", 205, 2147483647},
    };
    const Recordset rs = db.OpenRecordsetNative("SELECT * FROM Booking");
    ASSERT_EQ(rs.FieldCount(), 8);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(rs.Fields(c.field).Type(), c.type);
        EXPECT_EQ(rs.Fields(c.field).DefinedSize(), c.size);
    }
    // A saved query's columns keep the declarations of their table.
    const Recordset view = db.OpenRecordsetNative("SELECT * FROM BookingList");
    EXPECT_EQ(view.Fields("Patient").Type(), 202);
    EXPECT_EQ(view.Fields("Patient").DefinedSize(), 50);
    EXPECT_EQ(view.Fields("Dated").Type(), 7);
    EXPECT_EQ(view.Fields("Twice").Type(), 5);
}

TEST_F(RecordsetTest, ValuesComeBackAsTheProgramHoldsThem)
{
    Recordset rs = db.OpenRecordsetNative("SELECT * FROM Booking ORDER BY BookingID");
    // Stored text without a time comes back as a plain QDate, while the second row, which has one,
    // gives a QDateTime.
    EXPECT_EQ(rs.Value("Dated"), QVariant(QDate(2024, 12, 31)));
    EXPECT_EQ(rs.Value("IsOk"), QVariant(true));
    EXPECT_EQ(rs.Value("Amount"), QVariant(100.0));
    EXPECT_EQ(rs.Value("Age"), QVariant(30));
    EXPECT_EQ(rs.Value("Photo").toByteArray(), QByteArray("\x01\x02", 2));
    rs.MoveNext();
    EXPECT_EQ(rs.Value("Dated"), QVariant(QDateTime(QDate(2024, 1, 2), QTime(9, 5, 7))));
    EXPECT_EQ(rs.Value("IsOk"), QVariant(true)); // any non-zero is true
    // NULL arrives as an invalid QVariant, which keeps it distinct from an empty string or a zero.
    EXPECT_FALSE(rs.Value("Notes").isValid());
    rs.MoveNext();
    // A time stored without a date is placed on 30 December 1899, so 10:30:00 becomes half past
    // ten on that day.
    EXPECT_EQ(rs.Value("Dated"), QVariant(QDateTime(QDate(1899, 12, 30), QTime(10, 30))));
    EXPECT_EQ(rs.Value("IsOk"), QVariant(false));
    EXPECT_FALSE(rs.Value("Age").isValid());
}

TEST_F(RecordsetTest, ExpressionColumnsTakeTheTypeOfTheirValues)
{
    // None of these columns is a bare table column. Last must still be recognised as a date, while
    // Tag, which is also text, stays text.
    const Recordset rs = db.OpenRecordsetNative(
        "SELECT max(Dated) AS Last, count(*) AS N, sum(Amount) AS Total, 'x' || Patient AS Tag FROM Booking WHERE BookingID < 3");
    EXPECT_EQ(rs.Fields("Last").Type(), 7);
    EXPECT_EQ(rs.Value("Last"), QVariant(QDate(2024, 12, 31)));
    EXPECT_EQ(rs.Fields("N").Type(), 3);
    EXPECT_EQ(rs.Fields("Total").Type(), 5);
    EXPECT_EQ(rs.Fields("Tag").Type(), 202);
}

// Besides the rows, numbered from 1, there is one position before the first and one after the
// last. Stepping onto either is allowed, but reading a value or stepping further at the end
// throws.
TEST_F(RecordsetTest, MovesLikeAStaticCursor)
{
    Recordset rs = db.OpenRecordsetNative("SELECT Patient FROM Booking ORDER BY BookingID");
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs.Value(0).toString(), "Ravi");
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), Recordset::PositionEOF);
    EXPECT_THROW(rs.Value(0), Error);
    EXPECT_THROW(rs.MoveNext(), Error);
    // The failed MoveNext left the position after the last row, so the first step back lands on
    // Ravi and the second on Kalindi.
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_EQ(rs.Value(0).toString(), "Kalindi");
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), Recordset::PositionBOF);
    rs.SetAbsolutePosition(2);
    EXPECT_EQ(rs.Value(0).toString(), "Kalindi");
    // With three rows, position 4 is an error and is not treated as the end.
    EXPECT_THROW(rs.SetAbsolutePosition(4), Error);

    Recordset empty = db.OpenRecordsetNative("SELECT Patient FROM Booking WHERE 0");
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_THROW(empty.Value(0), Error);
}

TEST_F(RecordsetTest, FieldsByNameIgnoreCaseAndDuplicatesAreQualified)
{
    // Two columns are called BookingID, so both take their table's name in front, while TestCode
    // is unique and keeps its short name. Sorting by TestCode puts HEMO first, which belongs to
    // booking 1.
    const Recordset rs = db.OpenRecordsetNative(
        "SELECT Booking.BookingID, BookingItem.BookingID, TestCode FROM Booking JOIN BookingItem "
        "ON Booking.BookingID = BookingItem.BookingID ORDER BY TestCode");
    EXPECT_EQ(rs.Fields(0).Name(), "Booking.BookingID");
    EXPECT_EQ(rs.Fields(1).Name(), "BookingItem.BookingID");
    EXPECT_EQ(rs.Fields("testcode").Name(), "TestCode");
    EXPECT_EQ(rs.Value("BOOKINGITEM.bookingid").toInt(), 1);
    // The qualified form finds a column even when its reported name is the short one.
    EXPECT_EQ(rs.Value("BookingItem.TestCode").toString(), "HEMO");
    EXPECT_THROW(rs.Fields("Nothing"), Error);
    EXPECT_THROW(rs.Fields(3), Error);
}

TEST_F(RecordsetTest, SnapshotOutlivesItsConnectionAndCloses)
{
    Recordset rs = db.OpenRecordsetNative("SELECT Patient FROM Booking ORDER BY BookingID");
    // Taken while both stand on the first row, so the later MoveNext on rs shows whether the
    // position is shared.
    Recordset copy = rs;
    db.ExecuteNative("DELETE FROM Booking");
    db.Close();
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.MoveNext();
    EXPECT_EQ(rs.Value(0).toString(), "Kalindi");
    EXPECT_EQ(copy.Value(0).toString(), "Ali"); // copies keep their own position
    rs.Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_THROW(rs.RecordCount(), Error);
    // Closing twice is an error, so code that may already have closed a recordset has to ask
    // IsOpen first.
    EXPECT_THROW(rs.Close(), Error);
    EXPECT_FALSE(Recordset().IsOpen());
}

TEST_F(RecordsetTest, ForwardOnlyRecordsetMovesOneWay)
{
    // The empty braces mean no parameters, and the final 2 limits the rows, so Ravi is never
    // reached.
    Recordset rs = db.OpenRecordsetNative("SELECT Patient FROM Booking ORDER BY BookingID", {},
                                          Connection::Cursor::ForwardOnly, 2);
    // A forward-only recordset gives -1 in place of a count, so callers must loop until Eof and
    // not up to RecordCount.
    EXPECT_EQ(rs.RecordCount(), -1);
    EXPECT_EQ(rs.Value(0).toString(), "Ali");
    rs.MoveNext();
    EXPECT_THROW(rs.MovePrevious(), Error);
    EXPECT_THROW(rs.MoveFirst(), Error);
    EXPECT_THROW(rs.MoveLast(), Error);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof()); // at most two rows were fetched
}

TEST_F(RecordsetTest, StatementWithoutColumnsGivesClosedRecordset)
{
    // The statement still runs although it yields no columns. The lower-case wbc matches the
    // stored WBC, leaving two of the three items for the count below.
    const Recordset rs = db.OpenRecordsetNative("DELETE FROM BookingItem WHERE TestCode = ?", {QStringLiteral("wbc")});
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(db.OpenRecordsetNative("SELECT count(*) FROM BookingItem").Value(0).toInt(), 2); // NOCASE column
}

TEST_F(RecordsetTest, FieldKeptAfterItsRecordsetIsGoneReadsItsNameAndValue)
{
    // The recordset is a temporary that is destroyed at the end of this statement, so the field
    // itself must keep alive what it reads from.
    const Db::Field patient = db.OpenRecordsetNative("SELECT BookingID, Patient FROM Booking ORDER BY BookingID").Fields(1);
    EXPECT_EQ(patient.Name(), "Patient");
    EXPECT_EQ(patient.Type(), 202);
    EXPECT_EQ(patient.Value().toString(), "Ali");

    // A field follows the recordset it was taken from as that one moves; a
    // closed recordset's fields fail instead of reading freed rows.
    Recordset rs = db.OpenRecordsetNative("SELECT Patient FROM Booking ORDER BY BookingID");
    const Db::Field field = rs.Fields("Patient");
    rs.MoveNext();
    EXPECT_EQ(field.Value().toString(), "Kalindi");
    rs.Close();
    // Close differs from mere destruction: after it even the name is refused, whereas the field
    // above outlived its recordset and stayed readable.
    EXPECT_THROW(field.Name(), Error);
    EXPECT_THROW(field.Value(), Error);
}
