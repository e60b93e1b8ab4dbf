/*
 * Turns backslash-separated names in any case into absolute paths that fit a case-sensitive disk.
 * ResolveIn walks the parts of a name from the base folder down, taking for each the spelling
 * found on disk or, failing that, one from a fixed table. Resolve and EnsureFolder use that walk
 * with the program folder as base. IsPlainFileName stands apart: it checks a single name and does
 * not touch the disk.
 */
#include "platform/system/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace Paths {

namespace {

const QStringList &canonicalParts()
{
    static const QStringList parts = {
        "Data.mdb", "Data", "CellData.mdb", "Temp", "All", "Images",
        "NetReport", "Wallpaper", "Report", "System", "Fonts.txt", "TarvoLab.ini",
    };
    return parts;
}

QStringList splitName(const QString &systemName)
{
    QString name = systemName;
    name.replace('\\', '/');
    // Empty parts are dropped, so a leading or doubled separator adds nothing: "\temp\\All" gives
    // temp and All, still taken from the base.
    return name.split('/', Qt::SkipEmptyParts);
}

} // namespace

QString ProgramFolder()
{
    const QString fromEnv = qEnvironmentVariable("TARVO_PROGRAM_FOLDER");
    if (!fromEnv.isEmpty())
        return QDir(fromEnv).absolutePath();
    // applicationDirPath needs an application object; before one exists the current folder stands
    // in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString CanonicalPart(const QString &part)
{
    for (const QString &c : canonicalParts())
        if (c.compare(part, Qt::CaseInsensitive) == 0)
            return c;
    return part;
}

QString ResolveIn(const QString &base, const QString &systemName)
{
    QString path = QDir(base).absolutePath();
    // Turns false at the first part not found: a missing folder has nothing to list, so the parts
    // after it go straight to the canonical spelling.
    bool onDisk = true;
    for (const QString &part : splitName(systemName)) {
        QString chosen;
        if (onDisk && part != "." && part != "..") {
            const QDir dir(path);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            // An exact match first, then any spelling of the same name.
            if (entries.contains(part))
                chosen = part;
            else
                for (const QString &e : entries)
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        chosen = e;
                        break;
                    }
        }
        if (chosen.isEmpty()) {
            onDisk = false;
            chosen = CanonicalPart(part);
        }
        path += '/' + chosen;
    }
    return QDir::cleanPath(path);
}

QString Resolve(const QString &systemName)
{
    return ResolveIn(ProgramFolder(), systemName);
}

bool IsPlainFileName(const QString &name, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error)
            *error = QString("The file name \"%1\" is not allowed: %2").arg(name, why);
        return false;
    };
    if (name.trimmed().isEmpty())
        return refuse("it is empty");
    if (name.contains('/') || name.contains('\\'))
        return refuse("it holds a folder separator");
    // Two dots are refused anywhere in the name, so "a..b" fails as well.
    if (name == "." || name == ".." || name.contains(".."))
        return refuse("it points outside its folder");
    if (name.contains(':'))
        return refuse("it names a drive");
    if (name.contains(QChar(0)))
        return refuse("it holds a null character");
    return true;
}

QString EnsureFolder(const QString &systemName)
{
    const QString path = Resolve(systemName);
    if (QFileInfo(path).isDir())
        return path;
    if (!QDir().mkpath(path))
        return QString();
    return path;
}

} // namespace Paths
