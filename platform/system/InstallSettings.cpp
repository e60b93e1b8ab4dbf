/*
 * Looks up one key at a time in an INI file below the program folder. Both public readers go
 * through lookUp, which opens the file afresh and returns an invalid QVariant when the file or key
 * is missing; they differ in how they turn that variant into text.
 */
#include "platform/system/InstallSettings.h"

#include "platform/system/Paths.h"

#include <QFileInfo>
#include <QSettings>

namespace InstallSettings {

QString FilePath()
{
    return Paths::Resolve("TarvoLab.ini");
}

namespace {

QVariant lookUp(const QString &key)
{
    const QString path = FilePath();
    if (!QFileInfo(path).isFile())
        return QVariant();
    QSettings ini(path, QSettings::IniFormat);
    const QString wanted = key.toLower();
    // QSettings compares keys exactly; the file is written by hand, so find
    // the key in any spelling.
    for (const QString &k : ini.allKeys())
        if (k.toLower() == wanted)
            return ini.value(k);
    return QVariant();
}

} // namespace

QString Value(const QString &key, const QString &defaultValue)
{
    const QVariant value = lookUp(key);
    return value.isValid() ? value.toString() : defaultValue;
}

QString WholeValue(const QString &key)
{
    const QVariant value = lookUp(key);
    // An unquoted a,b arrives as a two-item list, which toString would turn into an empty text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace InstallSettings
