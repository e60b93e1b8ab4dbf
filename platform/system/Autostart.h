#pragma once
// Start with the session: an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/<name>.desktop, ~/.config when unset) that
// starts an executable by its full path.
#include <QString>

namespace Autostart {

// The path of the entry for an executable (named after its file name
// without extension).
QString EntryPath(const QString &executablePath);

// The text of the entry: a desktop entry whose Exec line runs the
// executable, quoted so that blanks and special characters in the path
// survive.
QString EntryText(const QString &executablePath);

// Writes (or rewrites) the entry; false with a description on failure.
bool Write(const QString &executablePath, QString *error = nullptr);

} // namespace Autostart
