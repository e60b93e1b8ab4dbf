/*
 * Holds the three database connections and runs the shared queries, value lookups and number
 * series on them. The connections must be opened before a query routine is called; the main
 * location is opened twice, so that column lists are read apart from the program's other queries.
 * Counters are read through counterText and advanced by a separate update, and TakeCounter joins
 * the two steps in one transaction.
 */
#include "core/GlobelData.h"

#include "platform/db/Transaction.h"
#include "platform/prompt/Prompter.h"
#include "platform/values/Values.h"

namespace Globel {

namespace {

Db::Connection g_main;
Db::Connection g_schema;
Db::Connection g_cell;
QString g_mainPath;
Db::Location g_mainLocation;

const QString kCounterQuery = QStringLiteral(
    "Select Prefix, CounterValue, formatStr From CounterProfile Where UCase(CounterName) = UCase(?)");
// The database does the addition, so the update does not depend on a value read earlier.
const QString kCounterAdvance = QStringLiteral(
    "Update CounterProfile Set CounterValue = CounterValue + 1 Where UCase(CounterName) = UCase(?)");

// The text of a series' row: Prefix, then the value by formatStr.
QString counterText(Db::Recordset &rs)
{
    // There is no Eof check: for a series without a row, reading a field raises the error that
    // GetCounter shows and TakeCounter passes on.
    const QVariant prefix = rs.Value(QStringLiteral("Prefix"));
    const QVariant value = rs.Value(QStringLiteral("CounterValue"));
    const QVariant pattern = rs.Value(QStringLiteral("formatStr"));
    QString text = prefix.isValid() ? NullToText(prefix) : QString();
    // Without a pattern the value follows the prefix as it is: "B" and 7 give "B7", where the
    // pattern "000" gives "B007".
    if (pattern.isValid())
        text += Values::Format(value, pattern.toString());
    else
        text += NullToText(value);
    return text;
}

} // namespace

Db::Connection &Deredarion() { return g_main; }
Db::Connection &SchemaDeredarion() { return g_schema; }
Db::Connection &CellDeredarion() { return g_cell; }
QString &DeredarionString() { return g_mainPath; }
const Db::Location &MainLocation() { return g_mainLocation; }

void OpenMainDeredarions(const Db::Location &location)
{
    g_main.Close();
    g_schema.Close();
    Db::OpenLocation(g_main, location);
    Db::OpenLocation(g_schema, location);
    // Set after both opens have succeeded; if one throws, path and location still describe the
    // previous database.
    g_mainPath = location.IsServer() ? location.server : location.file;
    g_mainLocation = location;
}

void OpenMainDeredarions(const QString &path)
{
    OpenMainDeredarions(Db::Location::File(path));
}

void OpenCellDeredarion(const Db::Location &location)
{
    Db::OpenLocation(g_cell, location);
}

void OpenCellDeredarion(const QString &path)
{
    OpenCellDeredarion(Db::Location::File(path));
}

void CloseDeredarions()
{
    g_main.Close();
    g_schema.Close();
    g_cell.Close();
}

Db::Recordset OpenRecordset(const QString &sql, const QVariantList &params)
{
    return g_main.OpenRecordset(sql, params);
}

Db::Recordset OpenTable(const QString &sql, const QVariantList &params, int maxRows)
{
    try {
        return g_schema.OpenRecordset(sql, params, Db::Connection::Cursor::ForwardOnly, maxRows);
    } catch (const Db::Error &e) {
        Forms::CurrentPrompter().Plain(e.Description());
        return Db::Recordset();
    }
}

bool HasRecords(Db::Recordset &rs)
{
    try {
        // A recordset that cannot make these moves raises an error, which becomes false, so false
        // can mean unusable as well as empty.
        rs.MoveLast();
        rs.MoveFirst();
        return rs.RecordCount() > 0;
    } catch (const Db::Error &) {
        return false;
    }
}

bool HasRecords(Db::Recordset &&rs)
{
    // Inside the function rs is an lvalue, so this calls the overload above and does not recurse.
    return HasRecords(rs);
}

bool RecordExists(const QString &sql, const QVariantList &params)
{
    return HasRecords(OpenRecordset(sql, params));
}

bool HasData(const QString &sql, const QVariantList &params)
{
    return RecordExists(sql, params);
}

bool QueryHasRows(const QString &sql, const QVariantList &params)
{
    if (sql.trimmed().isEmpty())
        return false;
    Db::Recordset rs = g_main.OpenRecordset(sql, params, Db::Connection::Cursor::ForwardOnly, 1);
    // Eof is tested directly because HasRecords needs to move backwards, which a forward-only
    // recordset cannot do.
    const bool onRow = rs.IsOpen() && !rs.Eof();
    if (rs.IsOpen())
        rs.Close();
    return onRow;
}

namespace {

QString firstValue(Db::Connection &db, const QString &sql, const QVariantList &params)
{
    Db::Recordset rs = db.OpenRecordset(sql, params, Db::Connection::Cursor::Static, 1);
    // A missing row and a Null in the first column both end as empty text, so callers cannot tell
    // them apart.
    if (!rs.IsOpen() || rs.Eof() || rs.FieldCount() == 0)
        return QString();
    return NullToText(rs.Value(0));
}

} // namespace

QString GetValue(const QString &sql, const QVariantList &params)
{
    return firstValue(g_main, sql, params);
}

QString GetCellValue(const QString &sql, const QVariantList &params)
{
    return firstValue(g_cell, sql, params);
}

QVector<CommandParameter> CommandParameters(const QString &parameterText)
{
    QVector<CommandParameter> out;
    if (parameterText.trimmed().isEmpty())
        return out;
    const QStringList pieces = parameterText.split(',');
    for (const QString &piece : pieces) {
        const int eq = piece.indexOf('=');
        // The empty entry keeps the positions: "A=1,x,B=2" gives three entries, and the value of B
        // stays the third.
        if (eq < 0)
            out.append({QString(), QString()});
        else
            out.append({piece.left(eq).trimmed(), piece.mid(eq + 1).trimmed()});
    }
    return out;
}

Db::Recordset ExecuteCommand(const QString &commandText, const QString &parameterText)
{
    QVariantList values;
    // The names are dropped, so the parameter text must list its values in the order of the "?"
    // marks.
    for (const CommandParameter &p : CommandParameters(parameterText))
        values << p.value;
    return g_main.OpenRecordset(commandText, values);
}

QString NullToText(const QVariant &value)
{
    return Values::ValueText(value);
}

QVariant NullTo(const QVariant &value, const QVariant &defaultValue)
{
    // An empty string is a valid value and is not replaced by the default.
    return value.isValid() ? value : defaultValue;
}

QString FieldTypeName(qint16 typeCode)
{
    switch (typeCode) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 11: case 14: case 16: case 17: case 19: case 20: case 21:
    case 120: case 131:
        return QStringLiteral("Number");
    case 7: case 133: case 134: case 135:
        return QStringLiteral("Date");
    case 8: case 104: case 128: case 129: case 130: case 202: case 203:
        return QStringLiteral("Text");
    default:
        // The savers compare the class with the three names above, so a code returned as digits
        // makes them refuse a value for that column.
        return QString::number(typeCode);
    }
}

QString GetCounter(const QString &series)
{
    try {
        // Nothing is reserved here; another window may take the same number before this one saves.
        Db::Recordset rs = OpenRecordset(kCounterQuery, {series});
        return counterText(rs);
    } catch (const Db::Error &e) {
        Forms::CurrentPrompter().Plain(e.Description());
        return QString();
    }
}

void IncrementCounter(const QString &series)
{
    g_main.Execute(kCounterAdvance, {series});
}

QString TakeCounter(Db::Connection &db, const QString &series)
{
    Db::Transaction trans(db);
    Db::Recordset rs = db.OpenRecordset(kCounterQuery, {series});
    // The text is built before the update: with CounterValue 7 the caller gets 7 and the table
    // holds 8. An error before Commit leaves the series where it was.
    const QString text = counterText(rs);
    db.Execute(kCounterAdvance, {series});
    trans.Commit();
    return text;
}

QString TakeCounter(const QString &series)
{
    return TakeCounter(g_main, series);
}

} // namespace Globel
