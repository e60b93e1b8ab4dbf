#pragma once
// The files that ship in the program folder beside the programs (report
// definitions under Report/, ...), kept in the repository's programfolder/
// and embedded here, so that tarvo-makedb, the demonstration folder and
// every test's program folder get the same files.
#include <QString>
#include <QStringList>

namespace ProgramFiles {

// The shipped files, as paths relative to the program folder
// ("Report/Test.rpt").
QStringList Names();

// The bytes of one shipped file (empty for an unknown name).
QByteArray Content(const QString &name);

// Writes every shipped file that the folder lacks (making its folders);
// files already there are left as they are. False with a description in
// *error when a file cannot be written.
bool AddMissing(const QString &folder, QString *error = nullptr);

} // namespace ProgramFiles
