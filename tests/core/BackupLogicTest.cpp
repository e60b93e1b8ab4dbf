/*
 * Runs backup, switching to a copy and restoring against real databases, first as files in a
 * temporary program folder and then on a database server. Bookings with known ids mark which
 * database a write reached, and the tests read them back as a joined list such as "1,5". The
 * Globel connections are shared by the process, so they are opened before each database test and
 * closed after it.
 */
#include "core/BackupLogic.h"

#include "core/GlobelData.h"
#include "tests/support/TestDbServer.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class BackupLogicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
        Globel::OpenCellDeredarion(folder.CellDb());
    }
    // Runs before the folder member is destroyed, so the shared connections are closed while their
    // files still exist.
    void TearDown() override { Globel::CloseDeredarions(); }

    static void AddBooking(Db::Connection &db, int id)
    {
        db.Execute("Insert Into Booking (BookingID, BookingCode, Patient) Values (?, ?, 'P')", {id, id});
    }
    // Reads through a connection of its own, so the result shows what the file at this path holds,
    // whichever database the shared connection uses. An empty table gives an empty string.
    static QString Bookings(const QString &path)
    {
        Db::Connection c;
        c.Open(path);
        QStringList ids;
        for (Db::Recordset rs = c.OpenRecordset("Select BookingID From Booking Order By BookingID"); !rs.Eof();
             rs.MoveNext())
            ids << rs.Value(0).toString();
        return ids.join(",");
    }
    QString MakeCopy(const QString &name)
    {
        const QString dir = folder.FilePath(name);
        Backup::CreateBackup(dir);
        return dir + "/Data.mdb";
    }
    // Makes an empty file whose name may pass for a data file, so a refusal has to come from its
    // content. The parent folders are made first because QFile does not create them.
    QString Foreign(const QString &relative)
    {
        QDir().mkpath(QFileInfo(folder.FilePath(relative)).path());
        const QString path = folder.FilePath(relative);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        return path;
    }

    TestProgramFolder folder;
};

} // namespace

TEST(BackupCodes, OnlyTheExactConfiguredCodeUnlocks)
{
    struct Case {
        const char *typed, *code;
        bool unlocks;
    };
    // The comparison is exact in case and trailing spaces. An empty configured code unlocks
    // nothing, not even for empty input.
    for (const Case &c : {Case{"abcdef", "abcdef", true}, Case{"abcdef ", "abcdef", false},
                          Case{"ABCDEF", "abcdef", false}, Case{"", "", false}, Case{"x", "", false}})
        EXPECT_EQ(Backup::Unlocks(c.typed, c.code), c.unlocks) << c.typed << "/" << c.code;
    EXPECT_EQ(Backup::ProposedName("  "), "Backup");
    EXPECT_EQ(Backup::ProposedName("Monday"), "Monday");
    EXPECT_TRUE(Backup::IsDataFile("/x/data.MDB"));
    EXPECT_FALSE(Backup::IsDataFile("/x/Data.bak"));
}

TEST_F(BackupLogicTest, BackupHoldsTheCommittedRowsWhileAnotherConnectionWrites)
{
    AddBooking(Globel::Deredarion(), 1);
    Db::Connection writer;
    writer.Open(folder.MainDb());
    // The transaction stays open across the backup, so booking 2 is written but not committed when
    // the copy is made. The commit afterwards must still succeed.
    writer.BeginTrans();
    AddBooking(writer, 2);
    const QString copy = MakeCopy("Backup");
    writer.CommitTrans();
    EXPECT_EQ(Bookings(copy), "1");
    EXPECT_TRUE(Globel::Deredarion().IsOpen());
    EXPECT_TRUE(Globel::SchemaDeredarion().IsOpen());

    // An existing folder: the error, nothing changed.
    EXPECT_THROW(Backup::CreateBackup(folder.FilePath("Backup")), std::exception);
    EXPECT_EQ(Bookings(copy), "1");
    // A missing parent folder is an error and is not created on the way.
    EXPECT_THROW(Backup::CreateBackup(folder.FilePath("no/such/parent")), std::exception);
    EXPECT_FALSE(QFileInfo::exists(folder.FilePath("no")));
}

TEST_F(BackupLogicTest, UseBackupSendsWritesToTheCopyAndRefusesAForeignFile)
{
    const QString copy = MakeCopy("x");
    Backup::SwitchMainDatabase(copy);
    AddBooking(Globel::Deredarion(), 7);
    EXPECT_EQ(Bookings(copy), "7");
    // Booking 7 went to the copy alone, so the standard file is still empty.
    EXPECT_EQ(Bookings(folder.MainDb()), "");
    EXPECT_EQ(Globel::DeredarionString(), copy);

    const QString foreign = Foreign("y/data.mdb");
    EXPECT_THROW(Backup::SwitchMainDatabase(foreign), std::exception);
    // A refused switch leaves the earlier database open and in use.
    EXPECT_EQ(Globel::DeredarionString(), copy);
    EXPECT_TRUE(Globel::Deredarion().IsOpen());

    Backup::SwitchMainDatabase(Backup::DefaultDataFile());
    AddBooking(Globel::Deredarion(), 8);
    EXPECT_EQ(Bookings(folder.MainDb()), "8");
}

TEST_F(BackupLogicTest, ReplaceMainDataKeepsTheOldAsBakAndRefusesForeignFiles)
{
    AddBooking(Globel::Deredarion(), 1);
    const QString copy = MakeCopy("Saved");
    {
        // The inner block closes this connection before the copy is used as a source. The copy now
        // holds 1 and 5 while the main data holds only 1, which tells the two apart after the
        // replacement.
        Db::Connection c;
        c.Open(copy);
        AddBooking(c, 5);
    }
    const QString foreign = Foreign("z/Data.mdb");
    EXPECT_THROW(Backup::ReplaceMainData(foreign), std::exception);
    EXPECT_EQ(Bookings(folder.MainDb()), "1");

    Backup::ReplaceMainData(copy);
    EXPECT_EQ(Bookings(folder.MainDb()), "1,5");
    EXPECT_EQ(Bookings(folder.MainDb() + ".bak"), "1");
    // The open connections read the new data.
    EXPECT_EQ(Globel::Deredarion().OpenRecordset("Select Count(*) From Booking").Value(0).toInt(), 2);
}

// The main data on the server of TarvoLab.ini: a backup is the server's
// dump, which "Copy in to Main File" reads back, and the standard data the
// backup windows return to is the server.
TEST(BackupOnServer, TheStandardDataIsTheServerAndItsDumpIsReadBack)
{
    TARVO_REQUIRE_DB_SERVER();
    const QString server = TestDbServer::FreshLaboratory(TestDbServer::Laboratory::Main);
    ASSERT_FALSE(server.isEmpty());
    TestProgramFolder folder;  // its files are a backup to use for a while
    QFile ini(folder.FilePath("TarvoLab.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The ini has to be written and closed before InstalledLocation is called below, since that
    // call takes the server from it.
    ini.write("[Database]\nServer=" + server.toUtf8() + "\n");
    ini.close();
    // Unlike the fixture's Bookings, this reads through the shared connection and so follows every
    // switch of database.
    auto bookings = [] {
        QStringList ids;
        for (Db::Recordset rs = Globel::OpenRecordset("Select BookingID From Booking Order By BookingID"); !rs.Eof();
             rs.MoveNext())
            ids << rs.Value(0).toString();
        return ids.join(",");
    };
    auto add = [](int id) {
        Globel::Deredarion().Execute("Insert Into Booking (BookingID, BookingCode, Patient) Values (?, ?, 'P')",
                                     {id, id});
    };

    Globel::OpenMainDeredarions(Db::InstalledLocation(Db::InstalledData::Main));
    add(1);
    Backup::CreateBackup(folder.FilePath("Monday"));
    // Added after the dump, so restoring Monday must take the list from "1,2" back to "1".
    add(2);
    EXPECT_EQ(Backup::StandardDataName(), "the database server of TarvoLab.ini");

    // Away to a file and back to the server.
    Backup::SwitchMainDatabase(folder.MainDb());
    EXPECT_EQ(bookings(), "");
    Backup::SwitchToStandardData();
    EXPECT_TRUE(Globel::Deredarion().IsServer());
    EXPECT_EQ(bookings(), "1,2");

    // A file that is no dump changes nothing; the dump brings Monday back.
    EXPECT_THROW(Backup::ReplaceMainData(folder.MainDb()), std::exception);
    EXPECT_EQ(bookings(), "1,2");
    Backup::ReplaceMainData(folder.FilePath("Monday/Data.mdb"));
    EXPECT_EQ(bookings(), "1");
    // The replaced server data is also kept, as a file in the program folder.
    EXPECT_TRUE(QFileInfo(folder.FilePath("Data.mdb.bak")).size() > 0);
    // This test has no fixture to close the shared connections for it.
    Globel::CloseDeredarions();
}
