/*
 * Runs the scope-bound transaction against a database file that each test creates afresh in its
 * own temporary folder. Statements go through the shared connection, not through the Transaction
 * object, so whatever runs on db while a Transaction is alive belongs to it. The tests then read
 * the surviving rows back with codes() and the nesting depth with TransactionLevel().
 */
#include "DbFixture.h"

#include "platform/db/Transaction.h"

#include <stdexcept>

using Db::Connection;
using Db::Transaction;

namespace {

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db.Open(DbTest::MakeDatabase(dir, "Data.mdb", DbTest::kBookingSchema));
    }
    // The inner SELECT sorts the rows before group_concat joins them, so ids 1 and 2 read "A,B".
    // With no rows the aggregate is NULL, which becomes an empty string.
    QString codes()
    {
        return db.OpenRecordsetNative("SELECT group_concat(TestCode) FROM (SELECT TestCode FROM BookingItem ORDER BY BookingID)")
            .Value(0).toString();
    }
    void add(int id, const char *code)
    {
        db.ExecuteNative("INSERT INTO BookingItem VALUES (?, ?)", {id, QString::fromLatin1(code)});
    }
    QTemporaryDir dir;
    Connection db;
};

} // namespace

TEST_F(TransactionTest, CommitKeepsEveryStatementAndLeavingScopeUndoesThem)
{
    {
        Transaction trans(db);
        add(1, "A");
        add(2, "B");
        trans.Commit();
        EXPECT_FALSE(trans.IsActive());
    }
    {
        Transaction trans(db);
        add(3, "LOST");
        // Undoing only the insert would not be enough: with row 1 still gone, codes() would read
        // "B".
        db.ExecuteNative("DELETE FROM BookingItem WHERE BookingID = 1");
    }
    EXPECT_EQ(db.TransactionLevel(), 0);
    EXPECT_EQ(codes(), "A,B");
}

TEST_F(TransactionTest, FailureInTheThirdStatementLeavesEveryTableAsItWas)
{
    add(1, "OLD");
    const auto save = [&] {
        Transaction trans(db);
        db.ExecuteNative("UPDATE BookingItem SET TestCode = 'NEW'");
        db.ExecuteNative("INSERT INTO Booking (Patient) VALUES ('Ali')");
        // This table does not exist, so the statement throws before Commit() and unwinding has to
        // undo the two statements above.
        db.ExecuteNative("INSERT INTO Nowhere VALUES (1)");
        trans.Commit();
    };
    EXPECT_THROW(save(), Db::Error);
    EXPECT_EQ(db.TransactionLevel(), 0);
    EXPECT_EQ(codes(), "OLD");
    EXPECT_EQ(db.OpenRecordsetNative("SELECT count(*) FROM Booking").Value(0).toInt(), 0);

    // Any exception unwinds it the same way.
    EXPECT_THROW(([&] {
        Transaction trans(db);
        add(2, "X");
        throw std::runtime_error("stop");
    }()), std::runtime_error);
    EXPECT_EQ(codes(), "OLD");
}

TEST_F(TransactionTest, NestedOneUndoesOnlyItsOwnWork)
{
    Transaction outer(db);
    add(1, "KEEP");
    {
        Transaction inner(db);
        EXPECT_EQ(db.TransactionLevel(), 2);
        add(2, "UNDO");
    }
    {
        Transaction inner(db);
        add(3, "INNER");
        // The inner commit only brings the level back from 2 to 1; the outer commit is still
        // needed.
        inner.Commit();
    }
    EXPECT_EQ(db.TransactionLevel(), 1);
    outer.Commit();
    EXPECT_EQ(db.TransactionLevel(), 0);
    EXPECT_EQ(codes(), "KEEP,INNER");
}

TEST_F(TransactionTest, ExplicitRollbackAndMisuse)
{
    Transaction trans(db);
    add(1, "A");
    trans.Rollback();
    EXPECT_FALSE(trans.IsActive());
    EXPECT_EQ(db.TransactionLevel(), 0);
    EXPECT_EQ(codes(), "");
    EXPECT_THROW(trans.Commit(), Db::Error);
    EXPECT_THROW(trans.Rollback(), Db::Error);
}

TEST_F(TransactionTest, ClosedConnectionDoesNotThrowFromTheDestructor)
{
    EXPECT_NO_THROW(([&] {
        Transaction trans(db);
        add(1, "A");
        db.Close();
    }()));
    // Opening the same file again shows that the uncommitted row did not outlive the closed
    // connection.
    db.Open(dir.filePath("Data.mdb"));
    EXPECT_EQ(codes(), "");
}
