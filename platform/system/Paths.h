#pragma once
// Paths below the program folder.
//
// The system names its files with backslashes and in no fixed case
// ("temp\All", "Temp", "TEMP", ".Lsr", ".LSR"). On disk each name has one
// canonical spelling; looking up an existing file or folder ignores case,
// creating one uses the canonical spelling.
#include <QString>

namespace Paths {

// The folder of the executable, or the folder named by TARVO_PROGRAM_FOLDER.
QString ProgramFolder();

// The path of a system name below the program folder ("temp\All",
// "Data\CellData.mdb"). Each part that exists on disk under another case is
// taken as it stands on disk; a part that does not exist gets its canonical
// spelling (Temp, Images, NetReport, ...) or stays as written.
QString Resolve(const QString &systemName);

// The same below an explicit base folder.
QString ResolveIn(const QString &base, const QString &systemName);

// The canonical spelling of one path part ("TEMP" -> "Temp"); other parts
// come back unchanged.
QString CanonicalPart(const QString &part);

// A name that comes from data or input (a report file name, a booking number
// used in a file name) reduced to a plain file name. Returns false, with a
// message in *error, for an empty name, a separator, "..", a drive or an
// absolute path.
bool IsPlainFileName(const QString &name, QString *error = nullptr);

// Makes the folder (and its parents) when missing, with the canonical
// spelling of each part. Returns its path, or an empty string on failure.
QString EnsureFolder(const QString &systemName);

} // namespace Paths
