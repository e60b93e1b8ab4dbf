// tarvo-makedb: writes or checks the delivered database files of a program
// folder.
//
//   tarvo-makedb FOLDER [--force] [--demo] [--admin-password-file FILE]
//   tarvo-makedb --check FOLDER
//   tarvo-makedb --upgrade FOLDER
//   tarvo-makedb --files FOLDER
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    bool check = false, upgrade = false, force = false, demo = false, files = false;
    QString folder, passwordFile;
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
    if (!passwordFile.isEmpty()) {
        QFile file(passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            Say(stderr, QStringLiteral("tarvo-makedb: cannot read %1: %2").arg(passwordFile, file.errorString()));
            return 1;
        }
        QTextStream in(&file);
        options.adminPassword = in.readLine();
    } else {
        options.adminPassword = qEnvironmentVariable("TARVO_ADMIN_PASSWORD");
    }
    if (options.adminPassword.trimmed().isEmpty()) {
        Say(stderr, QStringLiteral("tarvo-makedb: no ADMIN password: give --admin-password-file FILE "
                                   "or set TARVO_ADMIN_PASSWORD"));
        return 1;
    }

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
