// The connection to a database server, on a private server of this test
// program: the same recordsets, types, transactions and failures as a file.
#include "platform/db/ServerConnection.h"
#include "platform/db/Transaction.h"

#include "tests/support/TestDbServer.h"

#include <QDate>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using Db::Connection;

namespace {

// The booking tables of the file tests, as the server declares them.
constexpr char kServerBookingSchema[] = R"(
CREATE TABLE "Booking" (
  "BookingID" SERIAL PRIMARY KEY,
  "Patient" VARCHAR(50),
  "Notes" TEXT,
  "Age" INTEGER,
  "Amount" DOUBLE PRECISION,
  "Dated" TIMESTAMP,
  "IsOk" SMALLINT,
  "Photo" BYTEA);
CREATE TABLE "BookingItem" ("BookingID" INTEGER, "TestCode" VARCHAR(10));
CREATE TABLE "CounterProfile" ("CounterName" VARCHAR(20) PRIMARY KEY, "CounterValue" INTEGER);
INSERT INTO "CounterProfile" VALUES ('BOOKING', 1);
)";

// Gives each test its own fresh database with the booking tables, reached through db. The
// connection string stays in info so that a test can open more connections to the same database,
// as the locking and number series tests do.
class ServerConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stands first because the steps below need a running server to make a database on.
        TARVO_REQUIRE_DB_SERVER();
        info = TestDbServer::FreshDatabase();
        db.OpenServer(info);
        db.ExecuteScript(kServerBookingSchema);
    }
    // Joins the stored codes into one string, ordered by BookingID and not by time of insertion,
    // so a single comparison shows which rows survived. With ids 1, 3 and 4 left it gives "A,C,D".
    QString codes()
    {
        return db.OpenRecordsetNative(R"(SELECT string_agg("TestCode", ',' ORDER BY "BookingID") FROM "BookingItem")")
            .Value(0).toString();
    }
    // Runs on db, so the row belongs to whatever transaction is open there and is stored at once
    // when none is.
    void add(int id, const char *code)
    {
        db.ExecuteNative(R"(INSERT INTO "BookingItem" VALUES (?, ?))", {id, QString::fromLatin1(code)});
    }
    QString info;
    Connection db;
};

} // namespace

TEST(ServerPlaceholders, MarksOutsideQuotesAndCommentsBecomeNumbered)
{
    // Marks inside a text, a quoted name or a comment stay as they are, and the line break ends
    // the comment, so the mark after it counts again as $2. A doubled quote does not end a text. A
    // bare mark after ?2 and ?1 is expected as $2, not $3.
    const struct {
        const char *native, *server;
    } cases[] = {
        {"SELECT ? , ?", "SELECT $1 , $2"},
        {"SELECT ?2, ?1, ?", "SELECT $2, $1, $2"},
        {"SELECT '?', \"a?\", ? -- ?\n, ?", "SELECT '?', \"a?\", $1 -- ?\n, $2"},
        {"SELECT 'it''s ?', ?", "SELECT 'it''s ?', $1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Db::ServerPlaceholders(QString::fromUtf8(c.native)).toStdString(), c.server) << c.native;
}

TEST_F(ServerConnectionTest, FieldsKeepTheFilesTypeCodesSizesAndValues)
{
    // The length is given because the first byte is zero, which would otherwise end the data at
    // once: three escaped bytes and seven letters make 10.
    const QByteArray photo("\x00\x01\xffpicture", 10);
    const QDateTime at(QDate(2024, 12, 31), QTime(10, 30));
    db.ExecuteNative(R"(INSERT INTO "Booking" ("Patient", "Notes", "Age", "Amount", "Dated", "IsOk", "Photo")
                        VALUES (?, ?, ?, ?, ?, ?, ?))",
                     {QStringLiteral("Ädams"), QString(600, 'n'), 42, 12.5, at, true, photo});
    // The second booking leaves out most columns, so that Nulls are read back too, and binds a
    // date without a time to the timestamp column.
    db.ExecuteNative(R"(INSERT INTO "Booking" ("Patient", "Dated", "IsOk") VALUES (?, ?, ?))",
                     {QVariant(), QDate(2024, 2, 29), false});
    Db::Recordset rs = db.OpenRecordsetNative(R"(SELECT * FROM "Booking" ORDER BY "BookingID")");
    // One line per column: the type code and size that the declaration should lead to, then the
    // values in the first and second booking. The SMALLINT column has to come back as yes/no, and
    // the size of Patient is the 50 of its VARCHAR.
    const struct {
        const char *field;
        int type;
        qint64 size;
        QVariant first, second;
    } cases[] = {
        {"BookingID", Db::TypeInteger, 4, 1, 2},
        {"Patient", Db::TypeText, 50, QStringLiteral("Ädams"), QVariant()},
        {"Notes", Db::TypeMemo, 1073741823, QString(600, 'n'), QVariant()},
        {"Age", Db::TypeInteger, 4, 42, QVariant()},
        {"Amount", Db::TypeDouble, 8, 12.5, QVariant()},
        {"Dated", Db::TypeDate, 8, at, QDate(2024, 2, 29)},
        {"IsOk", Db::TypeBoolean, 2, true, false},
        {"Photo", Db::TypeBinary, 2147483647, photo, QVariant()},
    };
    // Stops the test here if a row is missing, since the loops below read both rows.
    ASSERT_EQ(rs.RecordCount(), 2);
    for (const auto &c : cases) {
        const Db::Field f = rs.Fields(QString::fromLatin1(c.field));
        EXPECT_EQ(f.Name().toStdString(), c.field);
        EXPECT_EQ(f.Type(), c.type) << c.field;
        EXPECT_EQ(f.DefinedSize(), c.size) << c.field;
        EXPECT_EQ(f.Table(), QStringLiteral("Booking")) << c.field;
        EXPECT_EQ(f.Value(), c.first) << c.field;
    }
    rs.MoveNext();
    for (const auto &c : cases)
        EXPECT_EQ(rs.Value(QString::fromLatin1(c.field)), c.second) << c.field;

    // Computed columns are typed by their values, as the file types them.
    const Db::Recordset computed = db.OpenRecordsetNative(
        R"(SELECT count(*) AS n, 'abc' AS t, max("Amount") AS m, ? AS p FROM "Booking")", {QStringLiteral("x")});
    EXPECT_EQ(computed.Fields(0).Type(), Db::TypeInteger);
    EXPECT_EQ(computed.Value(0), 2);
    EXPECT_EQ(computed.Fields(1).Type(), Db::TypeText);
    // The second booking has no Amount, and max passes over the Null, so the column still has a
    // double to take its type from.
    EXPECT_EQ(computed.Fields(2).Type(), Db::TypeDouble);
    // A mark in the select list has no table column beside it to give it a type; the bound text
    // must still arrive as text.
    EXPECT_EQ(computed.Value(3), QStringLiteral("x"));
    // A statement without result columns gives a closed recordset.
    EXPECT_FALSE(db.OpenRecordsetNative(R"(UPDATE "Booking" SET "Age" = 1)").IsOpen());
    // Counts the rows the statement touched: both bookings, as there is no condition.
    EXPECT_EQ(db.ExecuteNative(R"(UPDATE "Booking" SET "Age" = ?)", {7}), 2);
}

TEST_F(ServerConnectionTest, TableCursorAppendsAndTellsTheNewCounter)
{
    Db::TableCursor cursor = db.OpenTableCursor(QStringLiteral("booking"));
    EXPECT_EQ(cursor.Table(), QStringLiteral("Booking"));
    // The two pictures are 70000 bytes of value 0 and 70000 of value 1, so zero bytes and long
    // values both pass through the cursor.
    for (int i = 0; i < 2; ++i) {
        cursor.AddNew();
        cursor.SetValue(QStringLiteral("Patient"), QStringLiteral("P%1").arg(i));
        cursor.SetValue(QStringLiteral("Photo"), QByteArray(70000, char(i)));
        cursor.Update();
    }
    // The serial column of a fresh database starts at 1, so the second appended booking has number
    // 2.
    EXPECT_EQ(cursor.LastInsertId(), 2);
    EXPECT_EQ(db.OpenRecordsetNative(R"(SELECT "Photo" FROM "Booking" WHERE "BookingID" = ?)", {2}).Value(0),
              QByteArray(70000, char(1)));
    // Table names are found whatever their case, although the server keeps the quoted names
    // exactly as declared.
    EXPECT_TRUE(db.HasTable(QStringLiteral("BOOKINGITEM")));
    EXPECT_FALSE(db.HasTable(QStringLiteral("Nothing")));
    EXPECT_EQ(db.Columns(QStringLiteral("bookingitem")).size(), 2);
}

TEST_F(ServerConnectionTest, NestedTransactionsAreSavepointsAndAFailedStatementUndoesOnlyItself)
{
    {
        Db::Transaction outer(db);
        add(1, "A");
        {
            // Leaves its block without Commit, so its destructor undoes B but not A, which was
            // added before it began.
            Db::Transaction inner(db);
            add(2, "B");
        } // rolled back
        {
            Db::Transaction inner(db);
            add(3, "C");
            // Only ends the inner level; C lasts because the outer transaction commits as well.
            inner.Commit();
        }
        // A failing statement leaves the transaction usable, as in a file.
        EXPECT_THROW(db.ExecuteNative(R"(INSERT INTO "Nothing" VALUES (1))"), Db::Error);
        // PostgreSQL by itself refuses further statements in a transaction after an error, so this
        // insert works only if the failed one was undone on its own.
        add(4, "D");
        EXPECT_EQ(db.TransactionLevel(), 1);
        outer.Commit();
    }
    EXPECT_EQ(codes(), QStringLiteral("A,C,D"));
    {
        Db::Transaction trans(db);
        add(5, "E");
    }
    EXPECT_EQ(codes(), QStringLiteral("A,C,D"));
    EXPECT_EQ(db.TransactionLevel(), 0);
    // With no transaction open, a commit is an error and not a silent no-op.
    EXPECT_THROW(db.CommitTrans(), Db::Error);
}

TEST_F(ServerConnectionTest, AWriterWaitsABoundedTimeThenFailsAsTheFileDoes)
{
    Connection other;
    other.OpenServer(info);
    db.BeginTrans();
    add(1, "A");
    try {
        // The second writer is stopped at the start of its transaction, before it has written
        // anything, and gets the words a file would give.
        other.BeginTrans();
        FAIL() << "a second writer got in";
    } catch (const Db::Error &e) {
        EXPECT_EQ(e.Description(), QStringLiteral("database is locked"));
    }
    // The failed start must not count as a level, or the later BeginTrans on this connection would
    // only nest.
    EXPECT_EQ(other.TransactionLevel(), 0);
    // Readers are not held up by the writer and do not see its work.
    EXPECT_EQ(other.OpenRecordsetNative(R"(SELECT count(*) FROM "BookingItem")").Value(0), 0);
    db.CommitTrans();
    // Succeeds now that the first writer has committed, which shows that the earlier timeout left
    // the connection usable.
    other.BeginTrans();
    other.RollbackTrans();
}

TEST_F(ServerConnectionTest, NumberSeriesTakenFromSeveralConnectionsAtOnceNeverRepeat)
{
    // Each writer reads the series, stores a booking under it and advances
    // it, the way a booking is saved.
    constexpr int kWriters = 4, kEach = 25;
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&] {
            // An exception leaving a thread would end the whole program, so it is counted instead.
            // The writer stops at its first failure and its remaining bookings are not stored.
            try {
                Connection c;
                c.OpenServer(info);
                for (int i = 0; i < kEach; ++i) {
                    // Begins before the number is read, so that only one writer at a time is
                    // between reading and advancing it. Otherwise two could both read 7, both
                    // store 7 and both write 8.
                    Db::Transaction trans(c);
                    const int n = c.OpenRecordsetNative(
                                       R"(SELECT "CounterValue" FROM "CounterProfile" WHERE "CounterName" = 'BOOKING')")
                                      .Value(0).toInt();
                    c.ExecuteNative(R"(INSERT INTO "BookingItem" VALUES (?, 'X'))", {n});
                    c.ExecuteNative(R"(UPDATE "CounterProfile" SET "CounterValue" = ? WHERE "CounterName" = 'BOOKING')",
                                    {n + 1});
                    trans.Commit();
                }
            } catch (const Db::Error &) {
                ++failures;
            }
        });
    // The threads use failures and info by reference, so they must end before the results are
    // checked and these go out of scope.
    for (std::thread &t : writers)
        t.join();
    EXPECT_EQ(failures, 0);
    const Db::Recordset rs = db.OpenRecordsetNative(
        R"(SELECT count(*), count(DISTINCT "BookingID"), max("BookingID") FROM "BookingItem")");
    // The series starts at 1 and 4 writers store 25 bookings each. A count, a distinct count and a
    // highest number of 100 together mean no number repeated and none skipped.
    EXPECT_EQ(rs.Value(0), kWriters * kEach);
    EXPECT_EQ(rs.Value(1), kWriters * kEach);
    EXPECT_EQ(rs.Value(2), kWriters * kEach);
}

TEST_F(ServerConnectionTest, AServerGoneInTheMiddleOfASaveLosesTheWholeSaveAndTheNextOneWorks)
{
    db.BeginTrans();
    add(1, "A");
    // Cuts the connection while A is written but not committed; the next statement is the one that
    // notices.
    TestDbServer::Stop();
    try {
        add(2, "B");
        FAIL() << "a statement ran without a server";
    } catch (const Db::Error &e) {
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("The connection to the database server was lost")))
            << e.Description().toStdString();
    }
    // A commit after the loss has to fail, as A went with the old session and reporting success
    // would hide that.
    EXPECT_THROW(db.CommitTrans(), Db::Error);
    // Must work without a server, since it is how the caller leaves the broken transaction and
    // gets back to level 0.
    db.RollbackTrans();
    EXPECT_EQ(db.TransactionLevel(), 0);
    TestDbServer::Start();
    ASSERT_TRUE(TestDbServer::Available());
    {
        // The same connection object is used without another OpenServer, so it has to connect
        // again by itself.
        Db::Transaction trans(db);
        add(3, "C");
        trans.Commit();
    }
    EXPECT_EQ(codes(), QStringLiteral("C"));
}

TEST_F(ServerConnectionTest, AServerRestartedWhileTheConnectionWaitedIsNoFailure)
{
    add(1, "A");
    TestDbServer::Stop();
    TestDbServer::Start();
    ASSERT_TRUE(TestDbServer::Available());
    // No transaction was open during the restart, so nothing was lost and the first statement
    // afterwards must succeed without the caller seeing an error.
    add(2, "B");
    {
        Db::Transaction trans(db);
        add(3, "C");
        trans.Commit();
    }
    EXPECT_EQ(codes(), QStringLiteral("A,B,C"));
}

TEST(ServerConnection, AnUnreachableServerIsTold)
{
    Connection db;
    try {
        // A host beginning with a slash is a socket folder to the PostgreSQL client library, so
        // the attempt fails without any network or name lookup.
        db.OpenServer(QStringLiteral("host=/nonexistent-folder dbname=x connect_timeout=2"));
        FAIL();
    } catch (const Db::Error &e) {
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("The database server could not be reached")));
    }
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(ServerConnectionTest, ABackupOfTheServersDatabaseRestoresItsRows)
{
    add(1, "A");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.backup"));
    db.BackupTo(path);
    EXPECT_THROW(db.BackupTo(path), Db::Error); // never over an existing file
    add(2, "B");
    // Changes the row that is in the backup, while the line above adds one that is not. The
    // restore has to undo both: A returns with its old code and B disappears.
    db.ExecuteNative(R"(UPDATE "BookingItem" SET "TestCode" = 'Z')");
    db.RestoreFrom(path);
    EXPECT_EQ(codes(), QStringLiteral("A"));

    // A file that is no dump of the server's fails and changes nothing.
    QFile junk(dir.filePath(QStringLiteral("junk")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a backup");
    // Closed before the restore so that the bytes are really in the file when it is read.
    junk.close();
    EXPECT_THROW(db.RestoreFrom(junk.fileName()), Db::Error);
    EXPECT_EQ(codes(), QStringLiteral("A"));
}
