/*
 * Lists, reads and copies out the files embedded under one resource prefix. Names() gives paths
 * relative to that prefix, Content() takes them back, and AddMissing() joins the two to fill a
 * folder.
 */
#include "core/schema/ProgramFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// Q_INIT_RESOURCE has to be used outside any namespace, so this function stands at global scope.
static void InitProgramFolderResources()
{
    Q_INIT_RESOURCE(programfolder);
}

namespace ProgramFiles {

namespace {

const QString Root = QStringLiteral(":/programfolder/");

void EnsureResources()
{
    static const bool done = (InitProgramFolderResources(), true);
    (void)done;
}

} // namespace

QStringList Names()
{
    EnsureResources();
    QStringList names;
    QDirIterator it(Root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next().mid(Root.size());
    // Sorted so that the list does not depend on the order in which the iterator walks the
    // folders.
    names.sort();
    return names;
}

QByteArray Content(const QString &name)
{
    EnsureResources();
    QFile file(Root + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool AddMissing(const QString &folder, QString *error)
{
    const QDir dir(folder);
    for (const QString &name : Names()) {
        const QString path = dir.filePath(name);
        if (QFileInfo::exists(path))
            continue;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        const QByteArray bytes = Content(name);
        // A write of fewer bytes than asked counts as a failure too.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            if (error)
                *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
            return false;
        }
    }
    return true;
}

} // namespace ProgramFiles
