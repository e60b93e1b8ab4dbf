// Where TarvoLab.ini places the two databases: the program folder's files
// when [Database] says nothing, else a server, never with a password.
#include "platform/db/Connection.h"
#include "platform/db/InstalledDatabase.h"

#include "tests/support/TestDbServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Db::InstalledData;

namespace {

// A program folder whose TarvoLab.ini holds the given text: a new folder
// for each text, as the settings reader keeps what it read of a file.
class InstalledDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        old = qgetenv("TARVO_PROGRAM_FOLDER");
    }
    void TearDown() override
    {
        if (old.isEmpty())
            qunsetenv("TARVO_PROGRAM_FOLDER");
        else
            qputenv("TARVO_PROGRAM_FOLDER", old);
    }
    void Ini(const QByteArray &text)
    {
        folder = dir.filePath(QString::number(++folders));
        ASSERT_TRUE(QDir().mkpath(folder));
        qputenv("TARVO_PROGRAM_FOLDER", folder.toLocal8Bit());
        QFile ini(folder + "/TarvoLab.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text);
    }
    static std::string Refusal(InstalledData which)
    {
        try {
            Db::InstalledLocation(which);
        } catch (const Db::Error &e) {
            EXPECT_EQ(e.kind(), Db::Error::Kind::Usage);
            return e.Description().toStdString();
        }
        return "accepted";
    }
    QTemporaryDir dir;
    QString folder;
    int folders = 0;
    QByteArray old;
};

} // namespace

TEST_F(InstalledDatabaseTest, NothingSetKeepsTheProgramFoldersFiles)
{
    for (const QByteArray &ini : {QByteArray(), QByteArray("[Serial]\nCom1=/dev/ttyUSB0\n"),
                                  QByteArray("[Database]\nServer=\nCellServer=   \n")}) {
        Ini(ini);
        const Db::Location main = Db::InstalledLocation(InstalledData::Main);
        const Db::Location cell = Db::InstalledLocation(InstalledData::Cell);
        EXPECT_FALSE(main.IsServer() || cell.IsServer()) << ini.constData();
        EXPECT_EQ(main.file, folder + "/Data.mdb");
        EXPECT_EQ(cell.file, folder + "/Data/CellData.mdb");
    }
}

TEST_F(InstalledDatabaseTest, EachSettingNamesItsServerAsAConnectionString)
{
    const struct {
        const char *ini, *main, *cell;
    } cases[] = {
        // Main and cell data apart; the other keeps its file.
        {"[Database]\nServer=host=lab dbname=lab\n", "dbname='lab' host='lab' connect_timeout=10", ""},
        {"[database]\ncellserver=dbname=cells   ; the cell data\n", "", "dbname='cells' connect_timeout=10"},
        // A bare name is a service of the service file.
        {"[Database]\nServer=labmain\nCellServer=labcell\n", "service='labmain' connect_timeout=10",
         "service='labcell' connect_timeout=10"},
        // The server's own bound on reaching it is kept; a URI is read too.
        {"[Database]\nServer=postgresql://desk@lab:5433/lab?connect_timeout=4\n",
         "user='desk' connect_timeout='4' dbname='lab' host='lab' port='5433'", ""},
        // Hosts apart by "," come back whole; quotes in a value stay hers.
        {"[Database]\nServer=host=a,b dbname=lab options='-c search_path=lab'\n",
         "dbname='lab' host='a,b' options='-c search_path=lab' connect_timeout=10", ""},
    };
    for (const auto &c : cases) {
        Ini(c.ini);
        const Db::Location main = Db::InstalledLocation(InstalledData::Main);
        const Db::Location cell = Db::InstalledLocation(InstalledData::Cell);
        EXPECT_EQ(main.server.toStdString(), c.main) << c.ini;
        EXPECT_EQ(cell.server.toStdString(), c.cell) << c.ini;
        EXPECT_EQ(main.file.isEmpty(), main.IsServer()) << c.ini;
        EXPECT_EQ(cell.key, "CellServer");
    }
}

TEST_F(InstalledDatabaseTest, APasswordOrAFaultySettingIsRefusedByName)
{
    const struct {
        const char *ini;
        InstalledData which;
        const char *says;
    } cases[] = {
        {"[Database]\nServer=host=lab password=secret\n", InstalledData::Main, "it holds a password"},
        {"[Database]\nCellServer=\"host=lab password='secret'\"\n", InstalledData::Cell, "it holds a password"},
        {"[Database]\nServer=postgresql://desk:secret@lab/lab\n", InstalledData::Main, "it holds a password"},
        {"[Database]\nServer=host=lab password=\n", InstalledData::Main, "it holds a password"},
        {"[Database]\nServer=host=lab dbname='lab\n", InstalledData::Main, "unterminated quoted string"},
        {"[Database]\nServer=colour=blue\n", InstalledData::Main, "invalid connection option"},
    };
    for (const auto &c : cases) {
        Ini(c.ini);
        const std::string said = Refusal(c.which);
        EXPECT_NE(said.find(c.says), std::string::npos) << c.ini << said;
        EXPECT_EQ(said.find("secret"), std::string::npos) << said;
        EXPECT_NE(said.find(c.which == InstalledData::Main ? "[Database] Server of TarvoLab.ini"
                                                           : "[Database] CellServer of TarvoLab.ini"),
                  std::string::npos)
            << said;
    }
}

TEST_F(InstalledDatabaseTest, OpensTheServerOrTellsWhichSettingCannotReachIt)
{
    TARVO_REQUIRE_DB_SERVER();
    Ini("[Database]\nServer=" + TestDbServer::FreshDatabase().toUtf8() +
        "\nCellServer=host=" + dir.path().toUtf8() + " dbname=nowhere\n");
    Db::Connection main, cell;
    Db::OpenInstalled(main, InstalledData::Main);
    EXPECT_TRUE(main.IsServer());
    EXPECT_EQ(main.OpenRecordsetNative("SELECT 41 + 1").Value(0), 42);
    try {
        Db::OpenInstalled(cell, InstalledData::Cell);
        FAIL() << "opened a server that is not there";
    } catch (const Db::Error &e) {
        EXPECT_TRUE(e.Description().startsWith("The database server could not be reached: "))
            << e.Description().toStdString();
        EXPECT_TRUE(e.Description().endsWith("(TarvoLab.ini, [Database] CellServer). ")) << e.Description().toStdString();
    }
    EXPECT_FALSE(cell.IsOpen());
}
