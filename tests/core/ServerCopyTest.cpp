// The laboratory database copied from a file to a server (a private one of
// this test program): every table, column type and row equal, counters
// going on after the copied numbers, and a server that holds a database
// already left alone.
#include "core/schema/Schema.h"
#include "core/schema/ServerCopy.h"

#include "platform/db/Connection.h"

#include "tests/support/TestDbServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ServerCopy, TheDemonstrationDatabaseArrivesWholeAndItsCountersGoOn)
{
    TARVO_REQUIRE_DB_SERVER();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Data.mdb"));
    QString error;
    ASSERT_TRUE(Schema::BuildMain(path, QStringLiteral("first secret"), true, &error)) << error.toStdString();

    Db::Connection server;
    server.OpenServer(TestDbServer::FreshDatabase());
    ASSERT_TRUE(Schema::CopyToServer(path, server, false, &error)) << error.toStdString();
    EXPECT_EQ(Schema::CompareWithServer(path, server), QStringList());

    // The next counter follows the greatest copied one.
    Db::Connection file;
    file.Open(path);
    const int last = file.OpenRecordsetNative(QStringLiteral("SELECT max(SampleID) FROM Sample")).Value(0).toInt();
    ASSERT_GT(last, 0);
    Db::TableCursor cursor = server.OpenTableCursor(QStringLiteral("Sample"));
    cursor.AddNew();
    cursor.SetValue(QStringLiteral("SampleName"), QStringLiteral("SALIVA"));
    cursor.Update();
    EXPECT_EQ(cursor.LastInsertId(), last + 1);
    EXPECT_EQ(Schema::CompareWithServer(path, server), QStringList{QStringLiteral("Sample: rows differ on the server")});

    // A second copy is refused without force and replaces the first with it.
    EXPECT_FALSE(Schema::CopyToServer(path, server, false, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("already holds"))) << error.toStdString();
    ASSERT_TRUE(Schema::CopyToServer(path, server, true, &error)) << error.toStdString();
    EXPECT_EQ(Schema::CompareWithServer(path, server), QStringList());

    // The dialect reads the copy as it reads the file.
    const QString sql = QStringLiteral("Select Count(*) As N From Test Where TestName Like '*b*' Or Rate > 100");
    EXPECT_EQ(server.OpenRecordset(sql).Value(0), file.OpenRecordset(sql).Value(0));
}
