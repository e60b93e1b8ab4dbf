#pragma once
// The per-user settings store: application "Kvel", section "Drost" ("Color",
// "Font", "FontSize", "Firm"), kept in an INI file in the user's
// configuration folder.
#include <QString>

namespace Globel {

// The stored value, or an empty text when there is none.
QString GetUserSetting(const QString &key);
void SaveUserSetting(const QString &key, const QString &value);

} // namespace Globel
