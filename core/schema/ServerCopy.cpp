/*
 * Copies a SQLite database file into a PostgreSQL database and can compare the two afterwards.
 * CopyToServer refuses or drops names already taken, runs the function script, builds each table
 * with its indexes, rows and counters, and leaves views and triggers for last, since they are
 * resolved against what exists by then. The whole copy is one server transaction that counts only
 * once Commit is reached. BuildServer makes a temporary file first and sends it down the same
 * path. A Db::Error ends the work and becomes text in CopyToServer or CompareWithServer.
 */
#include "core/schema/ServerCopy.h"

#include "core/schema/Schema.h"
#include "core/schema/ServerViews.h"

#include "platform/db/Connection.h"
#include "platform/db/ServerFunctions.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QTemporaryDir>

namespace Schema {

namespace {

// Keeps the case of a name, which PostgreSQL would otherwise fold to small letters. A double quote
// inside is doubled, so a"b becomes "a""b".
QString quoted(const QString &name)
{
    return '"' + QString(name).replace('"', QLatin1String("\"\"")) + '"';
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// SQLite's own tables, such as sqlite_sequence, are left out, as the server has its own means for
// what they hold.
QStringList fileTables(Db::Connection &file)
{
    QStringList tables;
    for (Db::Recordset rs = file.OpenRecordsetNative(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
         rs.IsOpen() && !rs.Eof(); rs.MoveNext())
        tables << rs.Value(0).toString();
    return tables;
}

// The server's declaration of one column of the file.
QString columnDeclaration(const QString &declared, bool key, const QVariant &defaultValue)
{
    const Db::ColumnType type = Db::TypeOfDeclaration(declared);
    QString out;
    switch (type.code) {
    case Db::TypeText:
        // A defined size of 50 gives VARCHAR(50). The collation must exist on the server before
        // the first CREATE TABLE that names it.
        out = QStringLiteral("VARCHAR(%1) COLLATE tarvo_nocase").arg(type.definedSize);
        break;
    case Db::TypeMemo:
        out = QStringLiteral("TEXT COLLATE tarvo_nocase");
        break;
    case Db::TypeInteger:
    case Db::TypeSmallInt:
        // A key returns early without the file's default, because SERIAL brings its own default
        // from a sequence. Another integer column with default 0 becomes INTEGER DEFAULT 0.
        return key ? QStringLiteral("SERIAL PRIMARY KEY") : QStringLiteral("INTEGER") + (defaultValue.isValid()
            ? QStringLiteral(" DEFAULT ") + defaultValue.toString() : QString());
    case Db::TypeBigInt:
        out = QStringLiteral("BIGINT");
        break;
    case Db::TypeDouble:
    case Db::TypeSingle:
        out = QStringLiteral("DOUBLE PRECISION");
        break;
    case Db::TypeDate:
        out = QStringLiteral("TIMESTAMP");
        break;
    case Db::TypeBoolean:
        // Kept as the file keeps it, 1 or 0 (any other number reads as
        // yes), so that it compares and adds up as a number there too.
        out = QStringLiteral("SMALLINT");
        break;
    case Db::TypeBinary:
        out = QStringLiteral("BYTEA");
        break;
    default:
        out = QStringLiteral("TEXT");
    }
    // The default comes from SQLite as SQL text, with the quotes of a string still on it, so it is
    // appended unchanged.
    if (defaultValue.isValid())
        out += QStringLiteral(" DEFAULT ") + defaultValue.toString();
    return out;
}

// The order is table, indexes, rows, counters. Unique indexes are therefore already in force while
// rows go in, and a row that breaks one ends the copy with an error.
void copyTable(Db::Connection &file, Db::Connection &server, const QString &table)
{
    QStringList columns, serials;
    for (Db::Recordset rs = file.OpenRecordsetNative(QStringLiteral("SELECT name, type, pk, dflt_value FROM pragma_table_info(?)"),
                                                     {table});
         !rs.Eof(); rs.MoveNext()) {
        const QString name = rs.Value(0).toString();
        // SQLite's pk is 0 for a column outside the key and otherwise its place in the key,
        // counted from 1.
        const bool key = rs.Value(2).toInt() == 1 && Db::TypeOfDeclaration(rs.Value(1).toString()).code == Db::TypeInteger;
        columns << quoted(name) + ' ' + columnDeclaration(rs.Value(1).toString(), key, rs.Value(3));
        if (key)
            serials << name;
    }
    server.ExecuteNative(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table), columns.join(QStringLiteral(", "))));

    // Origin 'c' picks the indexes made by CREATE INDEX. Those SQLite makes by itself for a key or
    // a UNIQUE constraint have no SQL text to carry over.
    for (Db::Recordset ix = file.OpenRecordsetNative(
             QStringLiteral("SELECT il.name, il.\"unique\", m.sql FROM pragma_index_list(?) AS il "
                            "JOIN sqlite_master AS m ON m.type = 'index' AND m.name = il.name WHERE il.origin = 'c'"),
             {table});
         !ix.Eof(); ix.MoveNext()) {
        QStringList on;
        // The order by seqno matters: an index on (A, B) serves other searches than one on (B, A).
        for (Db::Recordset c = file.OpenRecordsetNative(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                                                        {ix.Value(0)});
             !c.Eof(); c.MoveNext())
            on << c.Value(0).toString();
        for (const QString &statement :
             ServerIndex(ix.Value(0).toString(), table, ix.Value(1).toInt() != 0, on, ix.Value(2).toString(), server))
            server.ExecuteNative(statement);
    }

    Db::Recordset rows = file.OpenRecordsetNative(QStringLiteral("SELECT * FROM %1").arg(quoted(table)));
    if (rows.IsOpen() && !rows.Eof()) {
        QStringList names, marks;
        for (int c = 0; c < rows.FieldCount(); ++c) {
            names << quoted(rows.Fields(c).Name());
            marks << QStringLiteral("?");
        }
        // One statement serves all rows of the table: columns A and B give INSERT INTO "T" ("A",
        // "B") VALUES (?, ?), with the values bound row by row.
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        for (; !rows.Eof(); rows.MoveNext()) {
            QVariantList values;
            for (int c = 0; c < rows.FieldCount(); ++c)
                values << rows.Value(c);
            server.ExecuteNative(insert, values);
        }
    }
    // Counters go on after the greatest number copied.
    for (const QString &column : serials)
        server.OpenRecordsetNative(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), coalesce(max(%2), 0) + 1, false) "
                                                  "FROM %1")
                                       .arg(quoted(table), quoted(column)),
                                   {quoted(table), column});
}

// Every row of a table as one text, in the order of all its columns.
QString tableText(Db::Connection &db, const QString &table, const QStringList &columns)
{
    QStringList order;
    for (const QString &c : columns)
        order << quoted(c);
    QStringList rows;
    for (Db::Recordset rs = db.OpenRecordsetNative(
             QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(quoted(table), order.join(QStringLiteral(", "))));
         rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        QStringList fields;
        for (int c = 0; c < rs.FieldCount(); ++c) {
            // Null gets a word of its own so that it differs from an empty text, and bytes become
            // hex. A row of 1, null and the byte 0A reads 1|Null|0a.
            const QVariant v = rs.Value(c);
            fields << (v.isValid() ? (v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                           : v.toString())
                                   : QStringLiteral("Null"));
        }
        rows << fields.join('|');
    }
    // The two engines may order text and nulls differently, so the lines are sorted again here.
    // Repeated rows stay as repeated lines and so still count in the comparison.
    rows.sort();
    return rows.join('\n');
}

} // namespace

bool CopyToServer(const QString &filePath, Db::Connection &server, bool force, QString *error)
{
    try {
        Db::Connection file;
        file.Open(filePath);
        // The refusal below and any exception leave this scope before Commit.
        Db::Transaction trans(server);
        const QStringList tables = fileTables(file), views = FileViews(file);
        // Views first: dropping one takes the triggers on it along.
        for (const QString &name : views + tables) {
            if (!server.HasTable(name))
                continue;
            if (!force) {
                setError(error, QStringLiteral("the server's database already holds %1 (use --force to replace it)").arg(name));
                return false;
            }
            // CASCADE also drops views built on this one, so a later name may be gone when its
            // turn comes; HasTable and IF EXISTS both tolerate that.
            server.ExecuteNative(QStringLiteral("DROP %1 IF EXISTS %2 CASCADE")
                                     .arg(views.contains(name) ? QStringLiteral("VIEW") : QStringLiteral("TABLE"), quoted(name)));
        }
        // Defaults and queries are resolved when a table or view is created, so the functions they
        // may call have to be there first.
        server.ExecuteScript(Db::ServerFunctionsScript());
        for (const QString &table : tables)
            copyTable(file, server, table);
        CopyViewsToServer(file, server);
        trans.Commit();
        return true;
    } catch (const Db::Error &e) {
        setError(error, e.Details());
        return false;
    }
}

// Walks the file's names only, so a table or view that exists just on the server is not reported.
QStringList CompareWithServer(const QString &filePath, Db::Connection &server)
{
    QStringList differences;
    try {
        Db::Connection file;
        file.Open(filePath);
        for (const QString &table : fileTables(file)) {
            if (!server.HasTable(table)) {
                differences << QStringLiteral("%1: missing on the server").arg(table);
                continue;
            }
            const QVector<Db::ColumnInfo> a = file.Columns(table), b = server.Columns(table);
            QStringList names;
            bool same = a.size() == b.size();
            // Stops at the first difference, which leaves names incomplete; it is used below only
            // when the columns all matched.
            for (int c = 0; same && c < a.size(); ++c) {
                same = a[c].name == b[c].name && a[c].type == b[c].type && a[c].definedSize == b[c].definedSize;
                names << a[c].name;
            }
            if (!same)
                differences << QStringLiteral("%1: columns differ on the server").arg(table);
            else if (tableText(file, table, names) != tableText(server, table, names))
                differences << QStringLiteral("%1: rows differ on the server").arg(table);
        }
        // A saved query shows the same columns and rows; its computed
        // columns may be typed apart by the two engines.
        for (const QString &view : FileViews(file)) {
            if (!server.HasTable(view)) {
                differences << QStringLiteral("%1: missing on the server").arg(view);
                continue;
            }
            QStringList names, serverNames;
            for (const Db::ColumnInfo &c : file.Columns(view))
                names << c.name;
            for (const Db::ColumnInfo &c : server.Columns(view))
                serverNames << c.name;
            if (names != serverNames)
                differences << QStringLiteral("%1: columns differ on the server").arg(view);
            else if (tableText(file, view, names) != tableText(server, view, names))
                differences << QStringLiteral("%1: rows differ on the server").arg(view);
        }
    } catch (const Db::Error &e) {
        // A failure becomes a line too, so that an empty list cannot come from a comparison that
        // broke off. Differences found before it are kept.
        differences << e.Details();
    }
    return differences;
}

// The temporary folder must live until CopyToServer returns, as it is removed with its file when
// dir goes out of scope. With cell set, adminPassword and demo have no effect.
bool BuildServer(Db::Connection &server, const QString &adminPassword, bool demo, bool cell, bool force, QString *error)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        setError(error, QStringLiteral("no temporary folder"));
        return false;
    }
    const QString path = dir.filePath(QLatin1String(cell ? CellFileName : MainFileName));
    // The builder has been given error itself, so its message is passed on as it stands.
    if (!(cell ? BuildCell(path, error) : BuildMain(path, adminPassword, demo, error)))
        return false;
    return CopyToServer(path, server, force, error);
}

} // namespace Schema
