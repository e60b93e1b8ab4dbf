#include "platform/system/InstallSettings.h"

#include "platform/system/Paths.h"

#include <QFileInfo>
#include <QSettings>

namespace InstallSettings {

QString FilePath()
{
    return Paths::Resolve("TarvoLab.ini");
}

QString Value(const QString &key, const QString &defaultValue)
{
    const QString path = FilePath();
    if (!QFileInfo(path).isFile())
        return defaultValue;
    QSettings ini(path, QSettings::IniFormat);
    const QString wanted = key.toLower();
    // QSettings compares keys exactly; the file is written by hand, so find
    // the key in any spelling.
    for (const QString &k : ini.allKeys())
        if (k.toLower() == wanted)
            return ini.value(k).toString();
    return defaultValue;
}

} // namespace InstallSettings
