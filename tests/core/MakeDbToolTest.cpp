/*
 * Runs the built database tool as a separate process and judges it by its exit code, its output
 * and the files or server objects it leaves. MakeDb starts it with a controlled environment, and
 * each test is one long story in which a step relies on what the earlier ones created, removed or
 * repaired. The exit codes matter: 0 for success, 1 when a check finds something missing, 2 for a
 * wrong call. The whole file is compiled only when the build supplies the tool's path.
 */
#ifdef TARVO_MAKEDB_PATH
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "tests/support/TestDbServer.h"

namespace {

struct ToolRun {
    int code;
    QString out;
};

// Both output channels are merged, so error texts can be looked for in the same string. A tool
// that crashed gives -1, which cannot be taken for one of its own exit codes.
ToolRun MakeDb(const QStringList &args, const QString &password = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A password set in the tester's own environment is removed, so a run without the second
    // argument really has none.
    env.remove(QStringLiteral("TARVO_ADMIN_PASSWORD"));
    if (!password.isEmpty())
        env.insert(QStringLiteral("TARVO_ADMIN_PASSWORD"), password);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(TARVO_MAKEDB_PATH), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

TEST(MakeDbTool, BuildsChecksAndRefusesWhatItMustNot)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/lab");

    ToolRun r = MakeDb({folder});
    // With no password the tool refuses before it creates the database, so the folder is still
    // free for the next step.
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("no ADMIN password"))) << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Data.mdb")));

    r = MakeDb({folder, QStringLiteral("--demo")}, QStringLiteral("from-env"));
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    // Compared without case, so the password would be noticed in capitals too.
    EXPECT_FALSE(r.out.contains(QStringLiteral("from-env"), Qt::CaseInsensitive));
    // Other users of the machine may neither read nor write the database file.
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/Data.mdb")).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
    {
        // The demonstration printers are files of the folder, outside Temp.
        const QString ini = folder + QStringLiteral("/TarvoLab.ini");
        QSettings settings(ini, QSettings::IniFormat);
        EXPECT_EQ(settings.value(QStringLiteral("Printer/File")).toString(), folder + QStringLiteral("/Printer/dotmatrix.prn"));
        EXPECT_EQ(settings.value(QStringLiteral("Printer/LaserPdf")).toString(), folder + QStringLiteral("/Printer/laser.pdf"));
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Printer")).isDir());
        // The backup windows' codes, as the README gives them.
        EXPECT_EQ(settings.value(QStringLiteral("Backup/BackupCode")).toString(), QStringLiteral("demobk"));
        EXPECT_EQ(settings.value(QStringLiteral("Backup/CopyCode")).toString(), QStringLiteral("!#$-+.:?@*"));
        // The settings hold the backup codes, so neither the group nor others may read them.
        EXPECT_EQ(QFileInfo(ini).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    }

    r = MakeDb({QStringLiteral("--check"), folder});
    EXPECT_EQ(r.code, 0) << r.out.toStdString();

    // A password alone does not allow overwriting: the existing folder is refused, and the message
    // names the switch that would permit it.
    r = MakeDb({folder}, QStringLiteral("again"));
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("--force"))) << r.out.toStdString();

    const QString passwordFile = dir.path() + QStringLiteral("/pw");
    {
        // The block closes the file before the tool starts, so that the text is on disk when it is
        // read.
        QFile f(passwordFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("from-file\n");
    }
    // No environment password is passed, so the file is the only source of one in this run.
    r = MakeDb({folder, QStringLiteral("--force"), QStringLiteral("--admin-password-file"), passwordFile});
    EXPECT_EQ(r.code, 0) << r.out.toStdString();

    QFile::remove(folder + QStringLiteral("/Data/CellData.mdb"));
    r = MakeDb({QStringLiteral("--check"), folder});
    // An incomplete folder gives 1, apart from the 2 of a wrong call, so a script can tell the
    // two.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("missing file:"))) << r.out.toStdString();

    EXPECT_EQ(MakeDb({}).code, 2);
    EXPECT_EQ(MakeDb({folder, QStringLiteral("--bogus")}, QStringLiteral("x")).code, 2);
}

TEST(MakeDbTool, ChecksAndUpgradesTheDatabasesOnAServer)
{
    TARVO_REQUIRE_DB_SERVER();
    const QString server = TestDbServer::FreshDatabase();
    // One database serves as both main and cell data, and each role is checked on its own; hence
    // two ": complete" lines further down.
    ToolRun r = MakeDb({QStringLiteral("--server"), server, QStringLiteral("--cell-server"), server}, QStringLiteral("secret"));
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    const QStringList both = {QStringLiteral("--server"), server, QStringLiteral("--cell-server"), server};
    r = MakeDb(QStringList{QStringLiteral("--check")} + both);
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_EQ(r.out.count(QStringLiteral(": complete")), 2) << r.out.toStdString();

    {
        // The view is dropped behind the tool's back, and the connection ends with the block,
        // before the tool looks.
        Db::Connection db;
        db.OpenServer(server);
        db.ExecuteNative(QStringLiteral("DROP VIEW \"RptBill\""));
    }
    r = MakeDb({QStringLiteral("--check"), QStringLiteral("--server"), server});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral(": missing view: RptBill"))) << r.out.toStdString();
    // Check only reports the missing view; upgrade puts it back, and the check after it succeeds.
    r = MakeDb({QStringLiteral("--upgrade"), QStringLiteral("--server"), server});
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral(": view added: RptBill"))) << r.out.toStdString();
    EXPECT_EQ(MakeDb({QStringLiteral("--check"), QStringLiteral("--server"), server}).code, 0);
    // A server and a folder at once is no call of the tool.
    EXPECT_EQ(MakeDb({QStringLiteral("--check"), QStringLiteral("somewhere"), QStringLiteral("--server"), server}).code, 2);

    // A folder whose settings keep its main data on the server: that one is
    // checked and upgraded there, the cell data in its file.
    QTemporaryDir dir;
    ASSERT_EQ(MakeDb({dir.path()}, QStringLiteral("secret")).code, 0);
    // Without the local main file, a tool that ignored the server setting would report that file
    // as missing.
    QFile::remove(dir.filePath(QStringLiteral("Data.mdb")));
    {
        // QSettings writes its changes at the latest when it is destroyed, so the block makes sure
        // the tool reads the new value.
        QSettings ini(dir.filePath(QStringLiteral("TarvoLab.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Database/Server"), server);
    }
    {
        Db::Connection db;
        db.OpenServer(server);
        db.ExecuteNative(QStringLiteral("DROP INDEX \"ReceiptByDated\""));
    }
    r = MakeDb({QStringLiteral("--check"), dir.path()});
    EXPECT_EQ(r.code, 1);
    // The whole output is compared, so the index must be the only complaint: nothing about the
    // removed Data.mdb or the cell data.
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("[Database] Server: missing index: ReceiptByDated"));
    r = MakeDb({QStringLiteral("--upgrade"), dir.path()});
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("[Database] Server: index added: ReceiptByDated\n%1: upgraded\n").arg(dir.path()));
    r = MakeDb({QStringLiteral("--check"), dir.path()});
    EXPECT_EQ(r.out, dir.path() + QStringLiteral(": complete\n"));
}

} // namespace
#endif
