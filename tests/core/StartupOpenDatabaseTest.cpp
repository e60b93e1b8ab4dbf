/*
 * Checks how the main, schema and cell-data connections are opened, from the files of a program
 * folder or from the servers named in TarvoLab.ini. Globel::OpenConnections works on the
 * connections it is given and returns a message, empty on success; Globel::OpenDatabase does the
 * same for the program's shared connections and shows the message in a box. A TestProgramFolder
 * has to exist before either is called, since the paths come from it. The shared connections
 * outlast a test, so the tests that use them close them with CloseDeredarions.
 */
#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "platform/prompt/Prompter.h"
#include "platform/db/Connection.h"
#include "tests/support/TestDbServer.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(OpenDatabase, MissingMainDatabaseIsReportedAndNotCreated)
{
    TestProgramFolder folder(TestProgramFolder::NoDatabases);
    Db::Connection main, schema, cell;
    QString text;
    const QString message = Globel::OpenConnections(main, schema, cell, &text);
    EXPECT_EQ(message, folder.Path() + QStringLiteral("/Data.mdb\r\nNot Found software requires this file to run properly"));
    EXPECT_FALSE(main.IsOpen());
    EXPECT_FALSE(cell.IsOpen());
    // Opening a missing database must not leave a new, empty file behind. The working folders
    // below are made all the same, although the opening failed.
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList());
    for (const char *sub : {"Temp", "Images", "Temp/All"})
        EXPECT_TRUE(QFileInfo(folder.FilePath(QLatin1String(sub))).isDir()) << sub;
}

TEST(OpenDatabase, OpensTheThreeConnectionsAndKeepsAnOpenCellConnection)
{
    TestProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // The write permission is taken away, and OpenConnections has to give it back before the
    // database can be used for writing.
    QFile::setPermissions(folder.MainDb(), QFile::ReadOwner);  // "read-only" attribute
    Db::Connection main, schema, cell;
    QString text;
    ASSERT_EQ(Globel::OpenConnections(main, schema, cell, &text), QString());
    EXPECT_EQ(text, folder.MainDb());
    EXPECT_TRUE(QFileInfo(folder.MainDb()).permissions() & QFile::WriteOwner);
    EXPECT_EQ(main.OpenRecordset(QStringLiteral("Select * From Owner")).RecordCount(), 1);
    // The schema connection is a second one on the main file, not on a file of its own.
    EXPECT_EQ(schema.Path(), folder.MainDb());
    EXPECT_EQ(cell.Path(), folder.CellDb());

    // After a backup the main connections are opened anew; the cell-data one
    // stays as it is even when its file has gone meanwhile.
    main.Close();
    schema.Close();
    // With its file gone, a cell connection that was opened anew would fail, as in the next test.
    // Success therefore proves that the open one was kept.
    QFile::rename(folder.CellDb(), folder.CellDb() + QStringLiteral(".away"));
    EXPECT_EQ(Globel::OpenConnections(main, schema, cell, &text), QString());
    EXPECT_TRUE(main.IsOpen() && schema.IsOpen() && cell.IsOpen());
}

TEST(OpenDatabase, OtherFailuresShowTheirDescriptionForTheVendor)
{
    TestProgramFolder folder;
    // Only the cell file is missing here. Unlike the main file it has no message of its own, so
    // the general text for the vendor must name it.
    QFile::remove(folder.CellDb());
    Db::Connection main, schema, cell;
    const QString message = Globel::OpenConnections(main, schema, cell, nullptr);
    EXPECT_TRUE(message.endsWith(QStringLiteral("Contect your application vendor"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("CellData.mdb"))) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.CellDb()));
}

TEST(OpenDatabase, ProgramConnectionsAndTheMessageBox)
{
    {
        TestProgramFolder folder(TestProgramFolder::NoDatabases);
        Forms::ScriptedPrompter prompter;
        // An open cell connection is kept by the opening, so one left over from an earlier test
        // would falsify the result.
        Globel::CloseDeredarions();
        Globel::OpenDatabase();
        EXPECT_EQ(prompter.BoxTexts(),
                  QStringList{folder.Path() + QStringLiteral("/Data.mdb\r\nNot Found software requires this file to run properly")});
        EXPECT_FALSE(Globel::Deredarion().IsOpen());
        EXPECT_FALSE(QFileInfo::exists(folder.MainDb()));
        EXPECT_TRUE(QFileInfo(folder.FilePath(QStringLiteral("Temp/All"))).isDir());
    }
    {
        TestProgramFolder folder;
        Forms::ScriptedPrompter prompter;
        Globel::OpenDatabase();
        EXPECT_TRUE(prompter.BoxTexts().isEmpty());
        EXPECT_EQ(Globel::DeredarionString(), folder.MainDb());
        EXPECT_TRUE(Globel::SchemaDeredarion().IsOpen());
        EXPECT_EQ(Globel::CellDeredarion().Path(), folder.CellDb());
        // The settings are cleared first, so the LaserPrinting of 1 below can only come from the
        // database just opened.
        Globel::Settings = Globel::SettingsRecord();
        EXPECT_TRUE(Globel::ReadSwitches(Globel::SwitchReading::StartUp));
        EXPECT_EQ(Globel::Settings.LaserPrinting, 1);
        Globel::CloseDeredarions();
    }
}

// The file is written from scratch each time, so an entry of an earlier case does not remain.
void WriteIni(const TestProgramFolder &folder, const QByteArray &lines)
{
    QFile ini(folder.FilePath(QStringLiteral("TarvoLab.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Database]\n" + lines);
}

TEST(OpenDatabase, OnTheServersOfTarvoLabIniNoFileIsNeeded)
{
    TARVO_REQUIRE_DB_SERVER();
    const QString server = TestDbServer::FreshLaboratory(TestDbServer::Laboratory::Both);
    ASSERT_FALSE(server.isEmpty());
    // The folder has no database files, so a successful opening can only have used the servers.
    TestProgramFolder folder(TestProgramFolder::NoDatabases);
    WriteIni(folder, "Server=" + server.toUtf8() + "\nCellServer=" + server.toUtf8() + "\n");
    Db::Connection main, schema, cell;
    QString text;
    ASSERT_EQ(Globel::OpenConnections(main, schema, cell, &text), QString());
    EXPECT_TRUE(main.IsServer() && schema.IsServer() && cell.IsServer());
    // For a server the returned text holds the connection settings in place of a file path.
    EXPECT_TRUE(text.contains(QStringLiteral("search_path"))) << text.toStdString();
    EXPECT_EQ(main.OpenRecordset(QStringLiteral("Select * From Owner")).RecordCount(), 1);
    EXPECT_EQ(cell.OpenRecordset(QStringLiteral("Select CellType From Settings")).Value(0), QStringLiteral("M60"));
    EXPECT_TRUE(QFileInfo(folder.FilePath(QStringLiteral("Temp/All"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder.MainDb()));
}

TEST(OpenDatabase, AServerThatCannotBeUsedIsAMessageNotACrash)
{
    TestProgramFolder folder;  // the files are there, and not used
    ASSERT_TRUE(folder.IsValid());
    // PostgreSQL takes a host that is a path for a folder with sockets. None is in this one, so
    // connecting fails without any network.
    const QByteArray nowhere = "host=" + folder.Path().toUtf8() + " dbname=lab";
    const struct {
        QByteArray ini;
        const char *says;
    } cases[] = {
        {"Server=" + nowhere + "\n", "The database server could not be reached: "},
        {"CellServer=" + nowhere + "\n", "(TarvoLab.ini, [Database] CellServer). "},
        {"Server=" + nowhere + " password=x\n", "[Database] Server of TarvoLab.ini cannot be used: it holds a password"},
    };
    for (const auto &c : cases) {
        WriteIni(folder, c.ini);
        Forms::ScriptedPrompter prompter;
        Globel::CloseDeredarions();
        Globel::OpenDatabase();
        ASSERT_EQ(prompter.BoxTexts().size(), 1) << c.ini.constData();
        const QString box = prompter.BoxTexts().first();
        EXPECT_TRUE(box.contains(QLatin1String(c.says))) << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral("Contect your application vendor"))) << box.toStdString();
        // The box must name the problem without repeating the password.
        EXPECT_FALSE(box.contains(QStringLiteral("password=x"))) << box.toStdString();
        // CellData.mdb is present in the folder, so a closed connection shows that there is no
        // fallback to the file when a server fails.
        EXPECT_FALSE(Globel::CellDeredarion().IsOpen()) << c.ini.constData();
        Globel::CloseDeredarions();
    }
}

} // namespace
