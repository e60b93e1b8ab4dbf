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
// as they do a folder's files; with a folder whose TarvoLab.ini keeps a
// database on a server ([Database] Server, CellServer), that database is
// checked or upgraded there.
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
#include "platform/db/InstalledDatabase.h"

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

// One database to check or upgrade: on a server, or in a file.
struct Checked {
    QString label;  // a server's lines begin with it
    QString server; // its connection string, or
    QString file;   // the file
    bool cell = false;
};

// Checks (or upgrades) each database as the file check does, a server's
// lines after its label; the last line tells the outcome for name. With no
// name, each server's outcome follows its own lines. Returns the exit code.
int CheckOrUpgrade(const QVector<Checked> &targets, bool upgrade, const QString &name = QString())
{
    bool complete = true, changed = false;
    for (const Checked &t : targets) {
        const QString prefix = t.server.isEmpty() ? QString() : t.label + QStringLiteral(": ");
        QStringList lines;
        QString error;
        bool ok = true;
        try {
            Db::Connection db;
            if (!t.server.isEmpty())
                db.OpenServer(t.server);
            if (upgrade)
                ok = t.server.isEmpty() ? Schema::UpgradeFile(t.file, t.cell, &lines, &error)
                                        : Schema::UpgradeServer(db, t.cell, &lines, &error);
            else
                lines = t.server.isEmpty() ? Schema::CheckFile(t.file, t.cell) : Schema::CheckServer(db, t.cell);
        } catch (const Db::Error &e) {
            Say(stderr, QStringLiteral("tarvo-makedb: ") + e.Description());
            return 1;
        }
        for (const QString &line : lines)
            Say(stdout, prefix + line);
        if (!ok) {
            Say(stderr, QStringLiteral("tarvo-makedb: ") + prefix + error);
            return 1;
        }
        if (upgrade)
            changed = changed || !lines.isEmpty();
        else
            complete = complete && lines.isEmpty();
        if (name.isEmpty() && (upgrade || lines.isEmpty()))
            Say(stdout, prefix + (!upgrade ? QStringLiteral("complete")
                                  : lines.isEmpty() ? QStringLiteral("up to date") : QStringLiteral("upgraded")));
    }
    if (!name.isEmpty() && (upgrade || complete))
        Say(stdout, QStringLiteral("%1: %2").arg(name, !upgrade ? QStringLiteral("complete")
                                                   : changed ? QStringLiteral("upgraded") : QStringLiteral("up to date")));
    return complete ? 0 : 1;
}

// A folder's two databases where its TarvoLab.ini keeps them: a file below
// the folder, or the server that [Database] names. Throws Db::Error for a
// setting that cannot be used.
QVector<Checked> FolderDatabases(const QString &folder)
{
    qputenv("TARVO_PROGRAM_FOLDER", QFile::encodeName(QDir(folder).absolutePath()));
    QVector<Checked> targets;
    for (const Db::InstalledData which : {Db::InstalledData::Main, Db::InstalledData::Cell}) {
        const Db::Location location = Db::InstalledLocation(which);
        const bool cell = which == Db::InstalledData::Cell;
        targets.append({QStringLiteral("[Database] ") + location.key, location.server,
                        cell ? QDir(QDir(folder).filePath(QLatin1String(Schema::CellFolderName))).filePath(QLatin1String(Schema::CellFileName))
                             : QDir(folder).filePath(QLatin1String(Schema::MainFileName)),
                        cell});
    }
    return targets;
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
        QVector<Checked> targets;
        if (!server.isEmpty())
            targets.append({server, server, QString(), false});
        if (!cellServer.isEmpty())
            targets.append({cellServer, cellServer, QString(), true});
        return CheckOrUpgrade(targets, upgrade);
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
    if (check || upgrade) {
        try {
            return CheckOrUpgrade(FolderDatabases(folder), upgrade, folder);
        } catch (const Db::Error &e) {
            Say(stderr, QStringLiteral("tarvo-makedb: ") + e.Description());
            return 1;
        }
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
