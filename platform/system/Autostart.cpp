/*
 * Builds the autostart entry of an executable and stores it. The entry's file name and its Name
 * line both come from the executable's base name, so two programs with the same base name share
 * one entry. Write goes through QSaveFile, so an existing entry is replaced only once the new one
 * is complete.
 */
#include "platform/system/Autostart.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace Autostart {

namespace {

QString configHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// One argument of an Exec line: in double quotes, with ", `, $ and \
// escaped by a backslash; then the desktop file's own escaping of the
// backslash, and %% for a literal percent sign.
QString execArgument(const QString &arg)
{
    QString quoted;
    for (const QChar c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    // The outer quotes are added after the first pass, which would otherwise escape them.
    quoted = '"' + quoted + '"';
    QString out;
    // Doubles the backslashes of the first pass too: a$b becomes a\$b and then a\\$b, and a
    // backslash in the path ends up as four.
    for (const QChar c : quoted) {
        if (c == '\\')
            out += QStringLiteral("\\\\");
        else if (c == '%')
            out += QStringLiteral("%%");
        else
            out += c;
    }
    return out;
}

QString plainValue(const QString &text)
{
    QString out = text;
    // Backslashes go first; otherwise the one in each \n would be doubled.
    out.replace('\\', QStringLiteral("\\\\"));
    out.replace('\n', QStringLiteral("\\n"));
    return out;
}

} // namespace

QString EntryPath(const QString &executablePath)
{
    return configHome() + QStringLiteral("/autostart/") + QFileInfo(executablePath).completeBaseName()
        + QStringLiteral(".desktop");
}

QString EntryText(const QString &executablePath)
{
    const QString name = QFileInfo(executablePath).completeBaseName();
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(plainValue(name), execArgument(QFileInfo(executablePath).absoluteFilePath()));
}

bool Write(const QString &executablePath, QString *error)
{
    const QString path = EntryPath(executablePath);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("Cannot create the folder of %1").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(EntryText(executablePath).toUtf8());
    // A failed write above also makes commit fail, so this one check covers both.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace Autostart
