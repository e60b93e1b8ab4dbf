#include "core/BackupLogic.h"

#include "core/GlobelData.h"
#include "core/schema/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/InstalledDatabase.h"
#include "platform/system/InstallSettings.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Backup {

namespace {
Db::Error Refusal(const QString &text)
{
    return Db::Error(Db::Error::Kind::Usage, text);
}
} // namespace

QString BackupCode()
{
    return InstallSettings::Value(QStringLiteral("Backup/BackupCode"));
}

QString CopyCode()
{
    return InstallSettings::Value(QStringLiteral("Backup/CopyCode"));
}

bool Unlocks(const QString &typed, const QString &code)
{
    return !code.isEmpty() && typed == code;
}

QString ProposedName(const QString &box)
{
    return box.trimmed().isEmpty() ? QStringLiteral("Backup") : box;
}

void CreateBackup(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.exists())
        throw Refusal(QStringLiteral("Path/File access error: %1 exists already").arg(folder));
    if (!QDir().mkdir(folder))
        throw Refusal(QStringLiteral("Path/File access error: %1 cannot be made").arg(folder));
    try {
        Globel::Deredarion().BackupTo(QDir(folder).filePath(QLatin1String(Schema::MainFileName)));
    } catch (...) {
        QDir(folder).removeRecursively();
        throw;
    }
}

QString DefaultDataFile()
{
    return QDir(Paths::ProgramFolder()).filePath(QLatin1String(Schema::MainFileName));
}

bool IsDataFile(const QString &path)
{
    return path.right(8).toUpper() == QLatin1String("DATA.MDB");
}

void CheckMainFile(const QString &path)
{
    {
        Db::Connection probe;  // fails for a missing file or one that is no database
        probe.Open(path);
    }
    const QStringList problems = Schema::CheckMainFile(path);
    if (!problems.isEmpty())
        throw Refusal(QStringLiteral("%1 is not a data file of this program: %2").arg(path, problems.first()));
}

namespace {

// Moves the two main connections; on failure they go back where they were.
void SwitchTo(const Db::Location &location)
{
    const Db::Location before = Globel::MainLocation();
    try {
        Globel::OpenMainDeredarions(location);
    } catch (...) {
        if (before.IsServer() || !before.file.isEmpty())
            Globel::OpenMainDeredarions(before);
        throw;
    }
}

Db::Location StandardData()
{
    return Db::InstalledLocation(Db::InstalledData::Main);
}

} // namespace

void SwitchMainDatabase(const QString &path)
{
    // A copy may carry read-only permissions: the program writes to it.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner);
    CheckMainFile(path);
    SwitchTo(Db::Location::File(path));
}

QString StandardDataName()
{
    return StandardData().IsServer() ? QStringLiteral("the database server of TarvoLab.ini") : DefaultDataFile();
}

void SwitchToStandardData()
{
    const Db::Location standard = StandardData();
    if (standard.IsServer())
        SwitchTo(standard);
    else
        SwitchMainDatabase(standard.file);
}

void ReplaceMainData(const QString &chosen)
{
    // On a server the chosen file is a dump of the server's database, which
    // the server's restore reads back; it refuses any other file.
    const Db::Location standard = StandardData();
    if (!standard.IsServer())
        CheckMainFile(chosen);
    // The installation's main data, whichever data the program works on
    // now; its other connections see the new content at once.
    Db::Connection main;
    Db::OpenLocation(main, standard);
    if (!standard.IsServer() && QFileInfo(chosen).canonicalFilePath() == QFileInfo(standard.file).canonicalFilePath())
        throw Refusal(QStringLiteral("%1 is the data file in use").arg(chosen));
    const QString bak = DefaultDataFile() + QStringLiteral(".bak");
    if (QFileInfo::exists(bak) && !QFile::remove(bak))
        throw Refusal(QStringLiteral("Path/File access error: %1 cannot be replaced").arg(bak));
    main.BackupTo(bak);
    main.RestoreFrom(chosen);
}

} // namespace Backup
