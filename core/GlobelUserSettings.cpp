#include "core/GlobelUserSettings.h"

#include <QSettings>

namespace Globel {

namespace {
QSettings &Store()
{
    static QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kvel"),
                              QStringLiteral("Kvel"));
    return settings;
}
} // namespace

QString GetUserSetting(const QString &key)
{
    Store().sync();
    return Store().value(QStringLiteral("Drost/") + key).toString();
}

void SaveUserSetting(const QString &key, const QString &value)
{
    Store().setValue(QStringLiteral("Drost/") + key, value);
    Store().sync();
}

} // namespace Globel
