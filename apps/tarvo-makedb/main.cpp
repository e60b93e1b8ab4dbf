// tarvo-makedb: writes or checks the delivered database files of a program
// folder.
//
//   tarvo-makedb FOLDER [--force] [--demo] [--admin-password-file FILE]
//   tarvo-makedb --check FOLDER
//   tarvo-makedb --upgrade FOLDER
//   tarvo-makedb --files FOLDER
//   tarvo-makedb --server CONNINFO [--cell-server CONNINFO] [--force] [--demo] [--admin-password-file FILE]
//   tarvo-makedb --copy FOLDER --server CONNINFO [--cell-server CONNINFO] [--force]
//   tarvo-makedb --check|--upgrade [--server CONNINFO] [--cell-server CONNINFO]
//
// --server makes the laboratory database in an empty database on a server
// (a libpq connection string or service=name; no password in it), and the
// cell-data tables in the one --cell-server names. --copy copies the
// folder's two files there instead, row for row, and checks the copy.
// --check and --upgrade with a server check or upgrade the databases there
// as they do a folder's files.
//
// Building a folder also writes the shipped files it lacks (report
// definitions, ...); --files writes only those.
//
// --demo also points the printers of the demonstration folder at files of
// its own (TarvoLab.ini [Printer] File= and LaserPdf=, in Printer/, outside
// Temp, which every report run empties), unless the settings name them.
//
// The first password of ADMIN comes from the file (its first line) or from
// the environment variable TARVO_ADMIN_PASSWORD; there is no default.
#include "core/schema/ProgramFiles.h"
#include "core/schema/Schema.h"
#include "core/schema/ServerCopy.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTextStream>

#include <cstdio>

namespace {

int Usage()
{
    std::fputs("usage: tarvo-makedb FOLDER [--force] [--demo] [--admin-password-file FILE]\n"
               "       tarvo-makedb --check FOLDER\n"
               "       tarvo-makedb --files FOLDER\n"
               "       tarvo-makedb --upgrade FOLDER\n"
               "       tarvo-makedb --server CONNINFO [--cell-server CONNINFO] [--force] [--demo] [--admin-password-file FILE]\n"
               "       tarvo-makedb --copy FOLDER --server CONNINFO [--cell-server CONNINFO] [--force]\n"
               "       tarvo-makedb --check|--upgrade [--server CONNINFO] [--cell-server CONNINFO]\n"
               "The first ADMIN password comes from --admin-password-file or TARVO_ADMIN_PASSWORD.\n",
               stderr);
    return 2;
}

void Say(FILE *to, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fputc('\n', to);
}

// The demonstration folder prints into files: dot-matrix pages into
// Printer/dotmatrix.prn, laser pages into Printer/laser.pdf. Its backup
// windows open with the access codes the README gives.
bool DemoPrinters(const QString &folder, QString *error)
{
    const QString printed = QDir(folder).absoluteFilePath(QStringLiteral("Printer"));
    if (!QDir().mkpath(printed)) {
        *error = QStringLiteral("cannot make %1").arg(printed);
        return false;
    }
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("TarvoLab.ini"));
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Printer"));
        if (!ini.contains(QStringLiteral("File")))
            ini.setValue(QStringLiteral("File"), printed + QStringLiteral("/dotmatrix.prn"));
        if (!ini.contains(QStringLiteral("LaserPdf")))
            ini.setValue(QStringLiteral("LaserPdf"), printed + QStringLiteral("/laser.pdf"));
        ini.endGroup();
        ini.beginGroup(QStringLiteral("Backup"));
        if (!ini.contains(QStringLiteral("BackupCode")))
            ini.setValue(QStringLiteral("BackupCode"), QStringLiteral("demobk"));
        if (!ini.contains(QStringLiteral("CopyCode")))
            ini.setValue(QStringLiteral("CopyCode"), QStringLiteral("!#$-+.:?@*"));
        ini.endGroup();
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    // The installation settings are readable by their owner only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// The first ADMIN password from the file or the environment; empty (and
// told) when there is none.
QString AdminPassword(const QString &passwordFile)
{
    QString password;
    if (!passwordFile.isEmpty()) {
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            Say(stderr, QStringLiteral("tarvo-makedb: cannot read %1: %2").arg(passwordFile, file.errorString()));
            return QString();
        }
        QTextStream in(&file);
        password = in.readLine();
    } else {
        password = qEnvironmentVariable("TARVO_ADMIN_PASSWORD");
    }
    if (password.trimmed().isEmpty())
        Say(stderr, QStringLiteral("tarvo-makedb: no ADMIN password: give --admin-password-file FILE "
                                   "or set TARVO_ADMIN_PASSWORD"));
    return password;
}

// Makes (or, with a folder, copies) the laboratory database on a server.
int ToServer(const QString &folder, const QString &server, const QString &cellServer, bool force, bool demo,
             const QString &passwordFile)
{
    const QString password = folder.isEmpty() ? AdminPassword(passwordFile) : QString();
    if (folder.isEmpty() && password.trimmed().isEmpty())
        return 1;
    const struct {
        QString info;
        bool cell;
    } targets[] = {{server, false}, {cellServer, true}};
    for (const auto &t : targets) {
        if (t.info.isEmpty())
            continue;
        QString error;
        try {
            Db::Connection db;
            db.OpenServer(t.info);
            const QString file = t.cell ? QDir(QDir(folder).filePath(QLatin1String(Schema::CellFolderName)))
                                              .filePath(QLatin1String(Schema::CellFileName))
                                        : QDir(folder).filePath(QLatin1String(Schema::MainFileName));
            const bool ok = folder.isEmpty() ? Schema::BuildServer(db, password, demo, t.cell, force, &error)
                                             : Schema::CopyToServer(file, db, force, &error);
            if (!ok) {
                Say(stderr, QStringLiteral("tarvo-makedb: ") + error);
                return 1;
            }
            if (!folder.isEmpty()) {
                const QStringList differences = Schema::CompareWithServer(file, db);
                for (const QString &d : differences)
                    Say(stderr, QStringLiteral("tarvo-makedb: ") + d);
                if (!differences.isEmpty())
                    return 1;
            }
        } catch (const Db::Error &e) {
            Say(stderr, QStringLiteral("tarvo-makedb: ") + e.Description());
            return 1;
        }
        Say(stdout, QStringLiteral("%1: %2 written").arg(t.info, t.cell ? QStringLiteral("cell data") : QStringLiteral("laboratory database")));
    }
    return 0;
}

// Checks (or upgrades) the laboratory database and the cell data on their
// servers.
int CheckServers(const QString &server, const QString &cellServer, bool upgrade)
{
    const struct {
        QString info;
        bool cell;
    } targets[] = {{server, false}, {cellServer, true}};
    bool complete = true;
    for (const auto &t : targets) {
        if (t.info.isEmpty())
            continue;
        try {
            Db::Connection db;
            db.OpenServer(t.info);
            if (upgrade) {
                QStringList changes;
                QString error;
                const bool ok = Schema::UpgradeServer(db, t.cell, &changes, &error);
                for (const QString &c : changes)
                    Say(stdout, QStringLiteral("%1: %2").arg(t.info, c));
                if (!ok) {
                    Say(stderr, QStringLiteral("tarvo-makedb: %1: %2").arg(t.info, error));
                    return 1;
                }
                Say(stdout, QStringLiteral("%1: %2").arg(t.info, changes.isEmpty() ? QStringLiteral("up to date")
                                                                                    : QStringLiteral("upgraded")));
            } else {
                const QStringList problems = Schema::CheckServer(db, t.cell);
                for (const QString &p : problems)
                    Say(stdout, QStringLiteral("%1: %2").arg(t.info, p));
                if (problems.isEmpty())
                    Say(stdout, QStringLiteral("%1: complete").arg(t.info));
                complete = complete && problems.isEmpty();
            }
        } catch (const Db::Error &e) {
            Say(stderr, QStringLiteral("tarvo-makedb: ") + e.Description());
            return 1;
        }
    }
    return complete ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    bool check = false, upgrade = false, force = false, demo = false, files = false, copy = false;
    QString folder, passwordFile, server, cellServer;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--check")) {
            check = true;
        } else if (a == QLatin1String("--files")) {
            files = true;
        } else if (a == QLatin1String("--upgrade")) {
            upgrade = true;
        } else if (a == QLatin1String("--force")) {
            force = true;
        } else if (a == QLatin1String("--demo")) {
            demo = true;
        } else if (a == QLatin1String("--copy")) {
            copy = true;
        } else if (a == QLatin1String("--server") || a == QLatin1String("--cell-server")) {
            if (++i >= args.size())
                return Usage();
            (a == QLatin1String("--server") ? server : cellServer) = args[i];
        } else if (a == QLatin1String("--admin-password-file")) {
            if (++i >= args.size())
                return Usage();
            passwordFile = args[i];
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            Usage();
            return 0;
        } else if (a.startsWith(QLatin1String("--")) || !folder.isEmpty()) {
            return Usage();
        } else {
            folder = a;
        }
    }
    if ((check || upgrade) && (!server.isEmpty() || !cellServer.isEmpty())) {
        if ((check && upgrade) || copy || files || force || demo || !passwordFile.isEmpty() || !folder.isEmpty())
            return Usage();
        return CheckServers(server, cellServer, upgrade);
    }
    if (!server.isEmpty() || copy) {
        if (server.isEmpty() || check || upgrade || files || copy == folder.isEmpty() || (copy && (demo || !passwordFile.isEmpty())))
            return Usage();
        return ToServer(copy ? folder : QString(), server, cellServer, force, demo, passwordFile);
    }
    if (folder.isEmpty())
        return Usage();

    if (files) {
        if (check || upgrade || force || demo || !passwordFile.isEmpty())
            return Usage();
        QString error;
        if (!ProgramFiles::AddMissing(folder, &error)) {
            Say(stderr, QStringLiteral("tarvo-makedb: ") + error);
            return 1;
        }
        return 0;
    }

    if (check && upgrade)
        return Usage();
    if ((check || upgrade) && (force || demo || !passwordFile.isEmpty()))
        return Usage();
    if (upgrade) {
        QStringList changes;
        QString error;
        const bool ok = Schema::Upgrade(folder, &changes, &error);
        for (const QString &c : changes)
            Say(stdout, c);
        if (!ok) {
            Say(stderr, QStringLiteral("tarvo-makedb: ") + error);
            return 1;
        }
        Say(stdout, changes.isEmpty() ? QStringLiteral("%1: up to date").arg(folder)
                                      : QStringLiteral("%1: upgraded").arg(folder));
        return 0;
    }
    if (check) {
        const QStringList problems = Schema::Check(folder);
        for (const QString &p : problems)
            Say(stdout, p);
        if (problems.isEmpty())
            Say(stdout, QStringLiteral("%1: complete").arg(folder));
        return problems.isEmpty() ? 0 : 1;
    }

    Schema::FolderOptions options;
    options.force = force;
    options.demo = demo;
    options.adminPassword = AdminPassword(passwordFile);
    if (options.adminPassword.trimmed().isEmpty())
        return 1;

    QString error;
    if (!Schema::BuildProgramFolder(folder, options, &error)) {
        Say(stderr, QStringLiteral("tarvo-makedb: ") + error);
        return 1;
    }
    if (!ProgramFiles::AddMissing(folder, &error)) {
        Say(stderr, QStringLiteral("tarvo-makedb: ") + error);
        return 1;
    }
    if (demo && !DemoPrinters(folder, &error)) {
        Say(stderr, QStringLiteral("tarvo-makedb: ") + error);
        return 1;
    }
    Say(stdout, QStringLiteral("%1: Data.mdb and Data/CellData.mdb written").arg(folder));
    return 0;
}
