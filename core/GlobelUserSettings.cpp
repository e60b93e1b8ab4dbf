#include "core/GlobelUserSettings.h"

#include <QSettings>

namespace Globel {

namespace {
// Opened for each use, so that a change of the settings path (tests) and
// another program's writes are seen.
QSettings Store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kvel"), QStringLiteral("Kvel"));
}
} // namespace

QString GetUserSetting(const QString &key)
{
    return Store().value(QStringLiteral("Drost/") + key).toString();
}

void SaveUserSetting(const QString &key, const QString &value)
{
    QSettings store = Store();
    store.setValue(QStringLiteral("Drost/") + key, value);
    store.sync();
}

} // namespace Globel
