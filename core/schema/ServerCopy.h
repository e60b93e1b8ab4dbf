#pragma once
// A laboratory database on a database server, made from a database file:
// the dialect's functions, every table with its columns in their order
// (the same type codes and sizes), its indexes, and every row, counters
// included. The file is read only.
#include <QString>
#include <QStringList>

namespace Db {
class Connection;
}

namespace Schema {

// Copies the database file at filePath into the server's database, which
// must hold none of its tables (with force, those are dropped first).
// One transaction: on failure nothing of the copy is left.
bool CopyToServer(const QString &filePath, Db::Connection &server, bool force, QString *error = nullptr);

// One line per table of the file whose columns or rows differ on the
// server; empty when the copy is whole.
QStringList CompareWithServer(const QString &filePath, Db::Connection &server);

// Makes a new laboratory database on a server (tarvo-makedb --server): the
// delivered tables and seed rows, the first ADMIN password as a salted hash,
// the demonstration laboratory when asked for; and the cell-data tables when
// cell is set.
bool BuildServer(Db::Connection &server, const QString &adminPassword, bool demo, bool cell, bool force,
                 QString *error = nullptr);

} // namespace Schema
