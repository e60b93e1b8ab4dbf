/*
 * Sends requests to open a file to one process-wide opener that can be exchanged at run time;
 * while none is installed, a static SystemOpener answers.
 */
#include "platform/system/DesktopOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Desktop {

namespace {

// Returns a reference to the static pointer, so SetOpener can assign through the call.
Opener *&Installed()
{
    static Opener *opener = nullptr;
    return opener;
}

} // namespace

Opener::~Opener() = default;

bool SystemOpener::Open(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("The file %1 does not exist.").arg(path);
        return false;
    }
    // A file URL needs the full path, so a relative one is resolved against the working directory
    // first.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()))) {
        if (error)
            *error = QStringLiteral("No application of the desktop opens %1.").arg(path);
        return false;
    }
    return true;
}

bool RecordingOpener::Open(const QString &path, QString *error)
{
    // Recorded even when the answer is set to failure.
    opened << path;
    if (!succeed && error)
        *error = failure;
    return succeed;
}

Opener &CurrentOpener()
{
    static SystemOpener system;
    Opener *opener = Installed();
    return opener ? *opener : system;
}

Opener *SetOpener(Opener *opener)
{
    Opener *before = Installed();
    Installed() = opener;
    return before;
}

} // namespace Desktop
