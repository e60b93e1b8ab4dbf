/*
 * Exercises one database connection against real SQLite files: opening, binding and reading
 * values, nested transactions, error details, statement translation and appending through a table
 * cursor. Calls ending in Native hand the engine its own SQL, while OpenRecordset and Execute
 * translate the statement first, so a test picks the pair that isolates what it checks. The
 * fixture gives each of its tests a new booking database, and tests about sharing open a second
 * connection on the same path.
 */
#include "DbFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/Types.h"
#include "platform/values/Dates.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <ctime>

using Db::Connection;
using Db::Error;

namespace {

// A new fixture object, and with it a new file, is made for each test, so the first booking gets
// number 1 and no rows carry over.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = DbTest::MakeDatabase(dir, "Data.mdb", DbTest::kBookingSchema);
        db.Open(path);
    }
    QTemporaryDir dir;
    QString path;
    Connection db;
};

QVariant pragma(Connection &db, const char *name)
{
    return db.OpenRecordsetNative(QStringLiteral("PRAGMA %1").arg(name)).Value(0);
}

} // namespace

TEST(ConnectionOpen, MissingFileFailsAsNotFoundAndCreatesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Data.mdb");
    Connection db;
    // Caught by hand instead of with EXPECT_THROW, because the kind and the text of the error are
    // checked too.
    try {
        db.Open(path);
        FAIL() << "opened a missing file";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), Error::Kind::FileNotFound);
        EXPECT_TRUE(e.Description().contains(path));
    }
    // SQLite by default creates a file that is missing, so a mistyped path could otherwise leave
    // an empty database behind.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(db.IsOpen());
}

TEST(ConnectionOpen, FileThatIsNoDatabaseFailsWithEngineDescription)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Data.mdb");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    // Closing writes out the buffered bytes; f is still in scope, so without this Open could find
    // an empty file, which SQLite accepts as a new database.
    f.close();
    Connection db;
    try {
        db.Open(path);
        FAIL() << "opened a file that is no database";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), Error::Kind::Engine);
        EXPECT_TRUE(e.Description().contains("not a database")) << e.Description().toStdString();
    }
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(ConnectionTest, OpensWithTheSharedFileSettings)
{
    EXPECT_EQ(pragma(db, "journal_mode").toString(), "wal");
    // 2 is SQLite's FULL level, and the busy timeout below is in milliseconds, so a locked file is
    // waited for up to five seconds.
    EXPECT_EQ(pragma(db, "synchronous").toInt(), 2);
    EXPECT_EQ(pragma(db, "foreign_keys").toInt(), 0);
    EXPECT_EQ(pragma(db, "busy_timeout").toInt(), 5000);
}

TEST_F(ConnectionTest, BindsValuesAsTheyAreStored)
{
    db.ExecuteNative("INSERT INTO Booking (Patient, Dated, IsOk, Age, Amount, Notes) VALUES (?, ?, ?, ?, ?, ?)",
                     {QStringLiteral("O'Hara"), QDate(2024, 12, 31), true, QVariant(), 12.5, QString()});
    db.ExecuteNative("INSERT INTO Booking (Patient, Dated, IsOk) VALUES (?, ?, ?)",
                     {QStringLiteral("B"), QDateTime(QDate(2024, 1, 2), QTime(9, 5, 7)), false});
    db.ExecuteNative("INSERT INTO Booking (Patient, Dated) VALUES (?, ?)",
                     {QStringLiteral("C"), QDateTime(QDate(2024, 1, 3), QTime(0, 0))});
    // quote() shows the stored text of the date, and IsOk + 0 is an expression without a declared
    // column type, so both show what is in the file and not a value converted for the column.
    Db::Recordset rs = db.OpenRecordsetNative(
        "SELECT Patient, quote(Dated), typeof(IsOk), IsOk + 0, typeof(Age), Notes FROM Booking ORDER BY BookingID");
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Value(0).toString(), "O'Hara");
    EXPECT_EQ(rs.Value(1).toString(), "'2024-12-31'");
    EXPECT_EQ(rs.Value(2).toString(), "integer");
    EXPECT_EQ(rs.Value(3).toInt(), 1);
    EXPECT_EQ(rs.Value(4).toString(), "null");
    EXPECT_EQ(rs.Value(5).toString(), "");
    // A null QString comes back as a valid empty text, unlike the invalid QVariant bound to Age,
    // which is stored as NULL.
    EXPECT_TRUE(rs.Value(5).isValid());
    rs.MoveNext();
    EXPECT_EQ(rs.Value(1).toString(), "'2024-01-02 09:05:07'");
    EXPECT_EQ(rs.Value(3).toInt(), 0);
    rs.MoveNext();
    // Midnight is stored as the date alone; the row before, with 09:05:07, keeps its time.
    EXPECT_EQ(rs.Value(1).toString(), "'2024-01-03'");
}

TEST_F(ConnectionTest, DatesThatLocalTimeSkipsAreStoredAndReadBack)
{
    // 31 March 2024 02:00-03:00 does not exist in Berlin local time.
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library takes up a changed TZ only when told to.
    tzset();
    const auto skipped = Values::ToDateTime(QStringLiteral("2024-03-31 02:30:00"));
    ASSERT_TRUE(skipped);
    db.ExecuteNative("INSERT INTO Booking (Patient, Dated) VALUES ('A', ?)", {*skipped});
    db.ExecuteNative("INSERT INTO Booking (Patient, Dated) VALUES ('B', '2024-03-31 02:30:00')");
    Db::Recordset rs = db.OpenRecordsetNative("SELECT quote(Dated), Dated FROM Booking ORDER BY BookingID");
    ASSERT_EQ(rs.RecordCount(), 2);
    // Row 0 was bound as a QDateTime and row 1 written as text; both must hold and give back
    // 02:30, not an hour moved past the gap.
    for (int row = 0; row < 2; ++row, rs.MoveNext()) {
        EXPECT_EQ(rs.Value(0).toString(), "'2024-03-31 02:30:00'") << row;
        const QDateTime read = rs.Value(1).toDateTime();
        EXPECT_EQ(read.date(), QDate(2024, 3, 31)) << row;
        EXPECT_EQ(read.time(), QTime(2, 30)) << row;
        EXPECT_EQ(Db::DateToStored(rs.Value(1)), "2024-03-31 02:30:00") << row;
    }
    // A null array means TZ was not set at all, which differs from set but empty.
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

TEST_F(ConnectionTest, FailuresCarryTheEngineDescription)
{
    // Returns the error's text, or a marker that matches none of the expected pieces, so a call
    // that wrongly succeeds fails its check.
    auto description = [&](auto &&call) -> QString {
        try {
            call();
        } catch (const Error &e) {
            return e.Description();
        }
        return QStringLiteral("(no failure)");
    };
    EXPECT_TRUE(description([&] { db.ExecuteNative("INSERT INTO Nowhere VALUES (1)"); }).contains("no such table: Nowhere"));
    EXPECT_TRUE(description([&] { db.OpenRecordsetNative("SELECT Missing FROM Booking"); }).contains("no such column: Missing"));
    EXPECT_TRUE(description([&] { db.ExecuteNative("SELECT * FROM Booking WHERE BookingID = ?", {}); }).contains("parameter"));
    EXPECT_TRUE(description([&] { db.ExecuteNative("DELETE FROM Booking; DELETE FROM BookingItem"); }).contains("after the end"));
    EXPECT_TRUE(description([&] { db.CommitTrans(); }).contains("No transaction"));
    // A failed statement leaves the connection usable.
    EXPECT_EQ(db.ExecuteNative("INSERT INTO BookingItem VALUES (1, 'A')"), 1);
}

TEST_F(ConnectionTest, NestedTransactionsAreSavepoints)
{
    db.BeginTrans();
    db.ExecuteNative("INSERT INTO BookingItem VALUES (1, 'KEEP')");
    db.BeginTrans();
    EXPECT_EQ(db.TransactionLevel(), 2);
    db.ExecuteNative("INSERT INTO BookingItem VALUES (2, 'UNDO')");
    // Undoes the inner level only: UNDO goes, KEEP stays pending in the outer transaction, and a
    // new inner level can follow.
    db.RollbackTrans();
    db.BeginTrans();
    db.ExecuteNative("INSERT INTO BookingItem VALUES (3, 'INNER')");
    db.CommitTrans();
    db.CommitTrans();
    EXPECT_EQ(db.TransactionLevel(), 0);
    // The inner query sorts first, so the codes are joined in the order of their numbers.
    Db::Recordset rs = db.OpenRecordsetNative("SELECT group_concat(TestCode) FROM (SELECT TestCode FROM BookingItem ORDER BY BookingID)");
    EXPECT_EQ(rs.Value(0).toString(), "KEEP,INNER");

    db.BeginTrans();
    db.ExecuteNative("DELETE FROM BookingItem");
    db.RollbackTrans();
    EXPECT_EQ(db.OpenRecordsetNative("SELECT count(*) FROM BookingItem").Value(0).toInt(), 2);
}

TEST_F(ConnectionTest, TransactionTheEngineRolledBackEndsAtEveryLevel)
{
    // A trigger that rolls back stands for any failure after which the
    // engine ends the transaction itself, savepoints and all.
    db.ExecuteNative("CREATE TRIGGER Refuse BEFORE INSERT ON BookingItem WHEN NEW.TestCode = 'BAD' "
                     "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END");
    db.BeginTrans();
    db.ExecuteNative("INSERT INTO BookingItem VALUES (1, 'GONE')");
    db.BeginTrans();
    db.BeginTrans();
    EXPECT_THROW(db.ExecuteNative("INSERT INTO BookingItem VALUES (2, 'BAD')"), Error);
    // The level still counts the three BeginTrans calls although the engine has ended the
    // transaction, so each caller's own rollback finds its level. Until all three are done,
    // neither a commit nor a new BeginTrans is accepted.
    EXPECT_EQ(db.TransactionLevel(), 3);
    EXPECT_THROW(db.CommitTrans(), Error); // nothing of it can be saved any more
    EXPECT_THROW(db.BeginTrans(), Error);
    db.RollbackTrans();
    db.RollbackTrans();
    db.RollbackTrans();
    EXPECT_EQ(db.TransactionLevel(), 0);
    // GONE was inserted at the outermost level before the failure and is lost with the rest.
    EXPECT_EQ(db.OpenRecordsetNative("SELECT count(*) FROM BookingItem").Value(0).toInt(), 0);

    // The connection goes on with transactions of its own.
    db.BeginTrans();
    db.ExecuteNative("INSERT INTO BookingItem VALUES (3, 'KEPT')");
    db.CommitTrans();
    EXPECT_EQ(db.OpenRecordsetNative("SELECT count(*) FROM BookingItem").Value(0).toInt(), 1);
}

TEST_F(ConnectionTest, EngineFailureNamesTheStatementAndItsTranslation)
{
    const QString jet = QStringLiteral("SELECT Missing FROM Booking WHERE Dated = #1/2/2024#");
    try {
        db.OpenRecordset(jet);
        FAIL() << "ran a statement with an unknown column";
    } catch (const Error &e) {
        EXPECT_EQ(e.Description(), "no such column: Missing"); // what a screen shows
        EXPECT_EQ(e.Statement(), jet);
        EXPECT_EQ(e.TranslatedStatement(), db.Translate(jet));
        // The date literal is read month first: #1/2/2024# is 2 January.
        EXPECT_TRUE(e.TranslatedStatement().contains("'2024-01-02'"));
        EXPECT_TRUE(e.Details().contains(jet));
    }
    try {
        // The plus has no right-hand operand, so the translation itself fails; the error must
        // still carry the statement as given.
        db.Execute("UPDATE Booking SET Age = Age + WHERE 1");
        FAIL() << "translated a broken statement";
    } catch (const Error &e) {
        EXPECT_EQ(e.Statement(), "UPDATE Booking SET Age = Age + WHERE 1");
    }
}

TEST_F(ConnectionTest, TranslationsFollowSchemaChangesOfAnotherConnection)
{
    db.ExecuteNative("CREATE TABLE Visit (Seen VARCHAR(20) COLLATE NOCASE)");
    db.ExecuteNative("INSERT INTO Visit VALUES ('7')");
    // The same text runs twice on db. Over a text column '7' + 1 is 8; once the column holds
    // dates, 2024-12-31 + 1 must be 1 January 2025, so a translation kept from the first run would
    // give a wrong answer.
    const QString jet = QStringLiteral("SELECT Seen + 1 FROM Visit");
    EXPECT_EQ(db.OpenRecordset(jet).Value(0).toDouble(), 8);

    // Another program makes the column a date column.
    Connection other;
    other.Open(path);
    other.ExecuteScript("DROP TABLE Visit; CREATE TABLE Visit (Seen DATETIME); INSERT INTO Visit VALUES ('2024-12-31');");
    EXPECT_EQ(db.OpenRecordset(jet).Value(0), QVariant(QDate(2025, 1, 1)));
}

TEST_F(ConnectionTest, SecondConnectionSeesCommittedRows)
{
    Connection other;
    other.Open(path);
    // No transaction is open, so the insert is committed as soon as it ends.
    db.ExecuteNative("INSERT INTO BookingItem VALUES (7, 'X')");
    EXPECT_EQ(other.OpenRecordsetNative("SELECT count(*) FROM BookingItem").Value(0).toInt(), 1);
}

TEST_F(ConnectionTest, TableCursorAppendsRows)
{
    // The table and field names are given in another case than the schema's on purpose: they are
    // matched without regard to case.
    Db::TableCursor cursor = db.OpenTableCursor("booking");
    EXPECT_TRUE(cursor.FieldNames().contains("Patient"));
    cursor.AddNew();
    cursor.SetValue("patient", QStringLiteral("Ali"));
    cursor.SetValue("Dated", QDate(2024, 5, 9));
    cursor.SetValue("IsOk", false);
    cursor.Update();
    EXPECT_EQ(cursor.LastInsertId(), 1);
    // A row with no values set is still appended; its Patient reads back as an invalid QVariant
    // below.
    cursor.AddNew();
    cursor.Update();
    EXPECT_THROW(cursor.SetValue("Patient", 1), Error); // no AddNew
    cursor.AddNew();
    EXPECT_THROW(cursor.SetValue("NoSuchField", 1), Error);
    // Drops the row begun by AddNew, so the Update after it has nothing to write and throws; two
    // rows remain in all.
    cursor.CancelUpdate();
    EXPECT_THROW(cursor.Update(), Error);
    EXPECT_THROW(db.OpenTableCursor("Nowhere"), Error);

    Db::Recordset rs = db.OpenRecordsetNative("SELECT Patient, Dated, IsOk FROM Booking ORDER BY BookingID");
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Value("Patient").toString(), "Ali");
    EXPECT_EQ(rs.Value("Dated").toDate(), QDate(2024, 5, 9));
    EXPECT_EQ(rs.Value("IsOk"), QVariant(false));
    rs.MoveNext();
    EXPECT_FALSE(rs.Value("Patient").isValid());
}
