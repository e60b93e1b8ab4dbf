/*
 * Checks copying a live database to a new file and replacing its content from another file. Each
 * test starts from a fresh file holding one committed booking, so the expected counts are that row
 * plus what the test adds. Further connections on the same file act as other programs, to show
 * that a backup leaves out uncommitted work and that a restore reaches connections already open.
 */
#include "DbFixture.h"

#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>

using Db::Connection;
using Db::Error;

namespace {

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = DbTest::MakeDatabase(dir, "Data.mdb", DbTest::kBookingSchema);
        db.Open(path);
        db.Execute("Insert Into Booking (Patient) Values (?)", {"Committed"});
    }
    qint64 count(Connection &c, const QString &table = "Booking")
    {
        return c.OpenRecordset("Select Count(*) From " + table).Value(0).toLongLong();
    }
    // Declared before db: members are destroyed in reverse order, so the connection goes before
    // the folder and its files are removed.
    QTemporaryDir dir;
    QString path;
    Connection db;
};

} // namespace

TEST_F(BackupTest, CopyHoldsExactlyTheCommittedRowsWhileAnotherConnectionWrites)
{
    Connection writer;
    writer.Open(path);
    writer.BeginTrans();
    writer.Execute("Insert Into Booking (Patient) Values (?)", {"Uncommitted"});

    const QString copy = dir.filePath("Backup/Data.mdb");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Backup")));
    db.BackupTo(copy);
    // The writer was not held up: it still commits.
    writer.CommitTrans();

    Connection backup;
    backup.Open(copy);
    EXPECT_EQ(count(backup), 1);
    EXPECT_EQ(backup.OpenRecordset("Select Patient From Booking").Value(0).toString(), "Committed");
    EXPECT_TRUE(backup.HasTable("BookingList"));
    // Two rows: the fixture's and the writer's, which was committed after the copy was made and so
    // is absent from it.
    EXPECT_EQ(count(db), 2);
}

TEST_F(BackupTest, AnExistingDestinationIsRefusedAndLeftAlone)
{
    const QString copy = dir.filePath("Other.mdb");
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    EXPECT_THROW(db.BackupTo(copy), Error);
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
    // An unwritable place leaves no file behind.
    EXPECT_THROW(db.BackupTo(dir.filePath("missing/folder/Data.mdb")), Error);
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/folder/Data.mdb")));
}

TEST_F(BackupTest, RestoreReplacesTheContentSeenByEveryConnection)
{
    const QString other = DbTest::MakeDatabase(dir, "Copy.mdb", DbTest::kBookingSchema);
    {
        Connection c;
        c.Open(other);
        c.Execute("Insert Into Booking (Patient) Values (?)", {"A"});
        c.Execute("Insert Into Booking (Patient) Values (?)", {"B"});
        c.Execute("Insert Into BookingItem (BookingID, TestCode) Values (1, 'X')");
    }
    // Opened and read before the restore, so the later counts come from a connection that has
    // already seen the old content.
    Connection second;
    second.Open(path);
    EXPECT_EQ(count(second), 1);

    db.RestoreFrom(other);
    EXPECT_EQ(count(db), 2);
    EXPECT_EQ(count(second), 2);
    EXPECT_EQ(count(second, "BookingItem"), 1);
    // The connection goes on writing.
    db.Execute("Insert Into Booking (Patient) Values (?)", {"C"});
    EXPECT_EQ(count(second), 3);
}

TEST_F(BackupTest, RestoreFromAFileThatIsNoDatabaseChangesNothing)
{
    const QString junk = dir.filePath("junk.mdb");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    EXPECT_THROW(db.RestoreFrom(junk), Error);
    EXPECT_THROW(db.RestoreFrom(dir.filePath("none.mdb")), Error);
    db.BeginTrans();
    // The source is a readable database now, but it is the connection's own file and a transaction
    // is open; the transaction must still roll back afterwards.
    EXPECT_THROW(db.RestoreFrom(path), Error);
    db.RollbackTrans();
    EXPECT_EQ(count(db), 1);
}
