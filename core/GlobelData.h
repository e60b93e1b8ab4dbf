#pragma once
// The program's connections and the shared query and counter routines.
//
// Every routine that takes an SQL text also takes the values of its
// parameters, bound in order to its "?" marks: typed values reach the
// database only as parameters. Failures that a routine does not handle
// itself arrive at the caller as Db::Error.
#include "platform/db/Connection.h"
#include "platform/db/InstalledDatabase.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace Globel {

// ------------------------------------------------------------ connections
//
// Deredarion: the main database, every query and statement of the program.
// SchemaDeredarion: the main database again, for column lists.
// CellDeredarion: the cell-data database.
// DeredarionString: the path of the main database file the two main
// connections are open on, or the server's connection string (the bound
// grids open their own connection on it); MainLocation() says which.
Db::Connection &Deredarion();
Db::Connection &SchemaDeredarion();
Db::Connection &CellDeredarion();
QString &DeredarionString();
const Db::Location &MainLocation();

// Opens (or opens again, as after a backup) Deredarion and SchemaDeredarion
// on the file or the server and makes it DeredarionString. Throws
// Db::Error; a missing file is Db::Error::Kind::FileNotFound.
void OpenMainDeredarions(const Db::Location &location);
void OpenMainDeredarions(const QString &path);
// Opens CellDeredarion on the cell-data file or server. Throws Db::Error.
void OpenCellDeredarion(const Db::Location &location);
void OpenCellDeredarion(const QString &path);
// Closes all three (tests and program end).
void CloseDeredarions();

// ---------------------------------------------------------------- queries

// All rows of a query on Deredarion, detached: a static, read-only
// recordset on its first row.
Db::Recordset OpenRecordset(const QString &sql, const QVariantList &params = {});

// A forward-only, read-only recordset on SchemaDeredarion, for the column
// list (names, types, defined sizes). A failure shows its description in a
// plain message box and gives a closed recordset. Callers that read only the
// column list pass maxRows 0, so that no rows are fetched.
Db::Recordset OpenTable(const QString &sql, const QVariantList &params = {}, int maxRows = -1);

// True when the recordset holds at least one row: moves to the last row and
// back to the first, and leaves it on the first. A closed or forward-only
// recordset gives false and shows nothing.
bool HasRecords(Db::Recordset &rs);
bool HasRecords(Db::Recordset &&rs);

// HasRecords(OpenRecordset(sql)); query failures go to the caller.
bool RecordExists(const QString &sql, const QVariantList &params = {});
bool HasData(const QString &sql, const QVariantList &params = {});

// False for an empty text; else whether the query gives a row (read
// forward-only on Deredarion, one row at most).
bool QueryHasRows(const QString &sql, const QVariantList &params = {});

// The first column of the first row as text (NullToText); an empty text
// when there is no row. GetCellValue reads CellDeredarion.
QString GetValue(const QString &sql, const QVariantList &params = {});
QString GetCellValue(const QString &sql, const QVariantList &params = {});

// One parameter of a command's parameter text "A=1, B = x".
struct CommandParameter {
    QString name;
    QString value;
};
// The parameter text split at every ",": the name is the trimmed text before
// the piece's first "=", the value the trimmed text after it; a piece
// without "=" gives an empty name and value. An empty text gives none.
QVector<CommandParameter> CommandParameters(const QString &parameterText);

// Runs a command on Deredarion with the values of the parameter text bound
// in order (as texts) and returns its rows, on the first row when it has
// one. Failures go to the caller.
Db::Recordset ExecuteCommand(const QString &commandText, const QString &parameterText);

// Closes anything with a close operation; failures go to the caller.
template <class T>
void CloseRecordset(T &object)
{
    object.Close();
}

// --------------------------------------------------------- values as text

// "" for Null, else the value as text (numbers without grouping, dates
// M/d/yyyy with the time when not midnight, "True"/"False").
QString NullToText(const QVariant &value);
// The default when the value is Null, else the value.
QVariant NullTo(const QVariant &value, const QVariant &defaultValue);

// The class of a column's type code: "Number", "Date", "Text", or the code
// itself as decimal text.
QString FieldTypeName(qint16 typeCode);

// ---------------------------------------------------------- number series
//
// CounterProfile holds one row per series: CounterName (matched in
// capitals), CounterValue (the next value), Prefix and formatStr (a number
// pattern), each of the last two may be Null.

// The next value of a series as the screens show it: Prefix, then the value
// laid out by formatStr ("B" + "000" + 7 gives "B007"). The series is not
// advanced. A failure (a series without a row, too) shows its description in
// a plain message box and gives an empty text.
QString GetCounter(const QString &series);
// Adds 1 to the series. Failures go to the caller.
void IncrementCounter(const QString &series);
// Takes the next value of a series and advances it in one immediate
// transaction, so two windows or two computers never take the same number:
// the number a save stores. Throws Db::Error (a series without a row is
// Db::Error::Kind::NoCurrentRow).
QString TakeCounter(const QString &series);
QString TakeCounter(Db::Connection &db, const QString &series);

} // namespace Globel
