#pragma once
// Builds and checks the delivered database files of a program folder:
// the main database Data.mdb and the cell-data database Data/CellData.mdb.
//
// Both are made from the SQL scripts embedded in this library (tables in
// their fixed column order, defaults, views with their update triggers, seed
// rows; optionally a small demonstration laboratory). The user ADMIN gets the
// installation's first password, stored only as a salted hash. New files are
// readable and writable by their owner and group only (mode 0660).
#include <QString>
#include <QStringList>

namespace Db {
class Connection;
}

namespace Schema {

// File names below the program folder.
inline const char *MainFileName = "Data.mdb";
inline const char *CellFolderName = "Data";
inline const char *CellFileName = "CellData.mdb";

// The firm name whose Authority rows grant ADMIN every menu entry.
inline const char *SeedFirmName = "TARVO";

// The embedded scripts, by name: "main.sql" (tables), "indexes.sql",
// "views.sql" (saved queries and their triggers), "seed.sql", "demo.sql",
// "cell.sql". Empty for an unknown name.
QString Script(const QString &name);

// Writes a new main database at path. Fails (false, *error set) when the
// file exists, when the password is missing, or when a statement fails;
// nothing is left at path then. adminHash is a stored text of PasswordHash.
bool BuildMainWithHash(const QString &path, const QString &adminHash, bool demo,
                       QString *error = nullptr);

// The same with the first ADMIN password in clear (hashed here).
bool BuildMain(const QString &path, const QString &adminPassword, bool demo,
               QString *error = nullptr);

// Writes a new cell-data database at path (fails when it exists).
bool BuildCell(const QString &path, QString *error = nullptr);

struct FolderOptions {
    QString adminPassword;  // the first ADMIN password, or
    QString adminHash;      // its stored hash (used when not empty)
    bool demo = false;      // add the demonstration laboratory
    bool force = false;     // replace existing files
};

// Writes FOLDER/Data.mdb and FOLDER/Data/CellData.mdb (making the folders).
// Without force, refuses when either file exists and writes nothing. With
// force, each file is built beside the old one and then put in its place.
bool BuildProgramFolder(const QString &folder, const FolderOptions &options,
                        QString *error = nullptr);

// Compares both files of the folder with the scripts. Returns one line per
// missing file, table, column, column out of order, column of another type,
// view, view column, trigger, index or required seed row, and per view,
// trigger or index whose definition differs from the scripts' (an older
// database keeps its old ones until Upgrade); empty when all is there.
QStringList Check(const QString &folder);
// The same for one database file at any path: the main data (a backup
// copy), or the cell data when cell is set.
QStringList CheckFile(const QString &path, bool cell);
QStringList CheckMainFile(const QString &path);

// Brings the saved queries, their triggers and the indexes of both files of
// an existing folder to the scripts: adds the missing ones and replaces those
// whose definition differs, one transaction per file, writing no row and
// changing no table (a missing table or column is left for Check to report).
// A unique index over rows that share a value is made without uniqueness.
// changes gets one line per object added or replaced. On failure (*error
// set) the file that failed is left as it was.
bool Upgrade(const QString &folder, QStringList *changes, QString *error = nullptr);
// The same for one database file: the main data, or the cell data.
bool UpgradeFile(const QString &path, bool cell, QStringList *changes, QString *error = nullptr);

// The same two for the laboratory's database on a database server: the
// main data, or the cell data when cell is set. The check reads the server's
// catalogue (each saved query, trigger and index made there keeps the
// file's definition it was made from). The upgrade is one transaction; a
// saved query replaced takes those built on it along, which are made again
// after it. Changes are listed without a file name.
QStringList CheckServer(Db::Connection &server, bool cell);
bool UpgradeServer(Db::Connection &server, bool cell, QStringList *changes, QString *error = nullptr);

} // namespace Schema
