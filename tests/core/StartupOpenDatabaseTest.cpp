#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "platform/prompt/Prompter.h"
#include "platform/db/Connection.h"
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
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList());
    for (const char *sub : {"Temp", "Images", "Temp/All"})
        EXPECT_TRUE(QFileInfo(folder.FilePath(QLatin1String(sub))).isDir()) << sub;
}

TEST(OpenDatabase, OpensTheThreeConnectionsAndKeepsAnOpenCellConnection)
{
    TestProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    QFile::setPermissions(folder.MainDb(), QFile::ReadOwner);  // "read-only" attribute
    Db::Connection main, schema, cell;
    QString text;
    ASSERT_EQ(Globel::OpenConnections(main, schema, cell, &text), QString());
    EXPECT_EQ(text, folder.MainDb());
    EXPECT_TRUE(QFileInfo(folder.MainDb()).permissions() & QFile::WriteOwner);
    EXPECT_EQ(main.OpenRecordset(QStringLiteral("Select * From Owner")).RecordCount(), 1);
    EXPECT_EQ(schema.Path(), folder.MainDb());
    EXPECT_EQ(cell.Path(), folder.CellDb());

    // After a backup the main connections are opened anew; the cell-data one
    // stays as it is even when its file has gone meanwhile.
    main.Close();
    schema.Close();
    QFile::rename(folder.CellDb(), folder.CellDb() + QStringLiteral(".away"));
    EXPECT_EQ(Globel::OpenConnections(main, schema, cell, &text), QString());
    EXPECT_TRUE(main.IsOpen() && schema.IsOpen() && cell.IsOpen());
}

TEST(OpenDatabase, OtherFailuresShowTheirDescriptionForTheVendor)
{
    TestProgramFolder folder;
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
        Globel::Settings = Globel::SettingsRecord();
        EXPECT_TRUE(Globel::ReadSwitches(Globel::SwitchReading::StartUp));
        EXPECT_EQ(Globel::Settings.LaserPrinting, 1);
        Globel::CloseDeredarions();
    }
}

} // namespace
