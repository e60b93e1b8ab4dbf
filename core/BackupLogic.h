#pragma once
// Copies of the main database: a backup into a new folder, working on
// another copy for a while ("Use Backup"), and replacing the program
// folder's data with a copy. Every copy goes through the database's online
// backup, so that it is consistent while other connections write; the
// cell-data connection is never touched.
#include <QString>

namespace Backup {

// The access codes, installation settings of TarvoLab.ini
// ("Backup/BackupCode" and "Backup/CopyCode"); never shown or logged.
QString BackupCode();
QString CopyCode();
// True when the typed text is exactly a configured code; an unconfigured
// (empty) code never unlocks.
bool Unlocks(const QString &typed, const QString &code);

// The name the save question proposes: the box's text, "Backup" when blank.
QString ProposedName(const QString &box);

// "Create Backup": makes the folder (its parent must exist) and writes the
// open main database into it as Data.mdb. A folder that exists already, or
// a copy that fails, throws with the description and leaves nothing new.
// The program's connections stay open.
void CreateBackup(const QString &folder);

// The program folder's Data.mdb.
QString DefaultDataFile();
// True when the path names a file "data.mdb" (its last eight characters,
// any case).
bool IsDataFile(const QString &path);

// Throws, naming what is wrong, unless the file is a main database of this
// program (opened on a connection of its own and checked against the
// tables of the delivered database).
void CheckMainFile(const QString &path);

// Moves the two main connections to the file, after checking it; on any
// failure the connections stay as they were and the failure is thrown.
void SwitchMainDatabase(const QString &path);

// The installation's own main data (TarvoLab.ini's server, else the
// program folder's Data.mdb): its name for the screens, and moving the two
// main connections back to it, as SwitchMainDatabase does.
QString StandardDataName();
void SwitchToStandardData();

// "Copy in to Main File": checks the chosen file, backs the current main
// data up as Data.mdb.bak beside Data.mdb, then copies the chosen file into
// the program folder's Data.mdb (the connections on it stay open and see
// the new content). A failure leaves Data.mdb as it was. When the main data
// is on a server, the chosen file is a backup of it (the server's dump),
// Data.mdb.bak is the dump of the data before, and the server's database
// is replaced in one transaction.
void ReplaceMainData(const QString &chosen);

} // namespace Backup
