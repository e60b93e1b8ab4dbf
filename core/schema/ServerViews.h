#pragma once
// The saved queries of a database file and their update triggers, made on a
// database server from the file's own definitions: one definition for both
// engines. A view is written again for the server with every table and
// column name as the server's schema spells it (names are told apart by case
// there), IFNULL as COALESCE, and `a IS b` as `a IS NOT DISTINCT FROM b`. An
// INSTEAD OF trigger becomes a trigger function of the same name with the
// trigger's statements; the row of the view counts as changed only when one
// of them changed a row, and the rows they change are added up in the
// session's setting that the connection reads for the count of a statement
// on the view (the file counts the rows a trigger changes, the server the
// rows of the view).
#include <QString>
#include <QStringList>

namespace Db {
class Connection;
}

namespace Schema {

// Each view, trigger and index made on the server keeps the file's
// definition it was made from as its comment, which the schema check and
// the upgrade compare with the scripts' (as they compare a file's stored
// definitions).

// The server's statements for one CREATE VIEW or CREATE TRIGGER of a
// database file, against the tables and views the server holds now.
// Throws Db::Error(Translation) naming what it cannot write.
QStringList ServerDefinition(const QString &fileSql, Db::Connection &server);

// The server's statements for an index of the file on the columns of table
// (the rows its condition names, when it has one).
QStringList ServerIndex(const QString &name, const QString &table, bool unique, const QStringList &columns,
                        const QString &fileSql, Db::Connection &server);

// The names of the file's views in the order they were made.
QStringList FileViews(Db::Connection &file);

// Makes every view and trigger of the file on the server, in the file's
// order (a view after those it reads). Throws Db::Error.
void CopyViewsToServer(Db::Connection &file, Db::Connection &server);

} // namespace Schema
