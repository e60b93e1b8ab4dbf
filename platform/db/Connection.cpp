/*
 * Runs SQL written in the Jet dialect on a SQLite file or, through ServerConnection, on a server,
 * and returns rows as typed recordsets. Execute and OpenRecordset translate the text, add clock
 * values and run it; the Native calls skip the translation. Impl holds the handle, the idle
 * prepared statements, the translations and what is known of the schema, and serves the translator
 * as its schema lookup. Open or OpenServer must come first, and each drops the previous
 * connection. Transactions nest by a level counter. TableCursor builds single-row inserts on top
 * of ExecuteNative.
 */
#include "platform/db/Connection.h"

#include "platform/db/ColumnTyping.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/ServerConnection.h"

#include "platform/values/Dates.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

#ifdef TARVO_HAVE_JETFUNCTIONS
#include "platform/db/jet/JetFunctions.h"
#endif

namespace Db {

namespace {

// Call this before anything else uses the connection, since the engine keeps only the message of
// its latest call. Without a handle, as when an open runs out of memory, the text comes from the
// code alone.
Error engineError(sqlite3 *db, int rc)
{
    QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The dialect's functions are registered under a prefix; a function the
    // program does not know is told by the name the statement used.
    static const QString unknown = QStringLiteral("no such function: jet_");
    // For a call of Foo, "no such function: jet_Foo" becomes "Undefined function 'Foo' in
    // expression."
    if (message.startsWith(unknown, Qt::CaseInsensitive))
        message = QStringLiteral("Undefined function '%1' in expression.").arg(message.mid(unknown.size()));
    return Error(Error::Kind::Engine, message, rc);
}

QString quoteName(const QString &name)
{
    QString q = name;
    // Doubling inner quotes keeps the name one identifier: a"b becomes "a""b".
    q.replace('"', QLatin1String("\"\""));
    return '"' + q + '"';
}

bool isSchemaChange(const QString &sql)
{
    // Six characters are enough for CREATE, the longest of the three words.
    const QString head = sql.trimmed().left(6).toUpper();
    return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("DROP"))
        || head.startsWith(QLatin1String("ALTER"));
}

// Whether the rest of a text after one statement holds anything but blanks
// and semicolons.
bool hasMoreStatements(const char *tail)
{
    for (; tail && *tail; ++tail)
        if (*tail != ';' && *tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n')
            return true;
    return false;
}

// Reads one cell of the current row by the column's type.
QVariant readCell(sqlite3_stmt *st, int col, int type)
{
    // SQLite keeps a storage class per value, not per column, so that is read first and the
    // column's type then picks the conversion. A stored integer 1 comes back as true from a
    // Boolean column, 1.0 from a Double one, "1" from a text one and the int 1 from the others.
    const int storage = sqlite3_column_type(st, col);
    switch (storage) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(st, col);
        switch (type) {
        case TypeBoolean:
            return v != 0;
        case TypeDouble:
        case TypeSingle:
            return double(v);
        case TypeText:
        case TypeMemo:
            return QString::number(v);
        default:
            // Only values beyond 32 bits become 64-bit; Inferred later tells Integer from BigInt
            // by this difference.
            if (v >= INT_MIN && v <= INT_MAX)
                return int(v);
            return qlonglong(v);
        }
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(st, col);
        if (type == TypeBoolean)
            return v != 0.0;
        return v;
    }
    case SQLITE_TEXT: {
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
        const QString text = QString::fromUtf8(p, sqlite3_column_bytes(st, col));
        if (type == TypeDate) {
            // A text that does not parse as a date falls through and is returned as it stands, so
            // no stored content is lost.
            const QVariant date = DateFromStored(text);
            if (date.isValid())
                return date;
        } else if (type == TypeBoolean) {
            // Words are tried first, then numbers: "Yes" gives true, "0" false and "-1" true.
            // Other texts are returned unchanged.
            const QString t = text.trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                || t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
                || t.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
                return false;
            bool ok = false;
            const double v = t.toDouble(&ok);
            if (ok)
                return v != 0.0;
        }
        return text;
    }
    case SQLITE_BLOB: {
        // The bytes are copied, because the engine's pointer is valid only until the statement is
        // stepped or reset again.
        const char *p = static_cast<const char *>(sqlite3_column_blob(st, col));
        return QByteArray(p, sqlite3_column_bytes(st, col));
    }
    }
    return {};
}

// The name of a result column. Inside a parenthesised join the engine tells
// two columns of one name apart as "Doctor" and "Doctor:1", and a column
// taken from there (Doctor.Doctor, Doctor.*) keeps the second form; the
// recordset names it by its own column again, as the dialect does, and tells
// equal names apart by their tables.
QString columnName(sqlite3_stmt *st, int col)
{
    const QString name = QString::fromUtf8(sqlite3_column_name(st, col));
    const char *originName = sqlite3_column_origin_name(st, col);
    // An expression has no origin column, so its name is taken as the engine gives it.
    if (!originName)
        return name;
    const QString origin = QString::fromUtf8(originName);
    // With the origin "Doctor", "Doctor:1" is cut to "Doctor", while "Doctor:x" stays whole
    // because the rest must be a number.
    if (name.size() > origin.size() + 1 && name.startsWith(origin, Qt::CaseInsensitive) && name[origin.size()] == ':') {
        bool digits = false;
        name.mid(origin.size() + 1).toInt(&digits);
        if (digits)
            return name.left(origin.size());
    }
    return name;
}

} // namespace

namespace Typing {

// The type of a result column that has no declaration (an expression), from
// the values it holds.
ColumnType Inferred(const QVector<QVariant> &values, int columns, int col, int rows)
{
    bool anyInt = false, anyReal = false, anyText = false, anyBlob = false, allDates = true, bigInt = false;
    qint64 longest = 0;
    for (int r = 0; r < rows; ++r) {
        // The values lie row after row: with 3 columns, the cell in row 2, column 1 (both from 0)
        // is at 2 * 3 + 1 = 7.
        const QVariant &v = values[r * columns + col];
        switch (v.typeId()) {
        // Nulls say nothing about the type; a column with no rows or only nulls ends as Text 255.
        case QMetaType::UnknownType:
            break;
        case QMetaType::Int:
            anyInt = true;
            break;
        case QMetaType::LongLong:
            // One 64-bit value is enough to make a column of integers BigInt, since Integer could
            // not hold it.
            anyInt = bigInt = true;
            break;
        case QMetaType::Double:
            anyReal = true;
            break;
        case QMetaType::QByteArray:
            anyBlob = true;
            break;
        default: {
            anyText = true;
            const QString s = v.toString();
            longest = qMax<qint64>(longest, s.size());
            // After the first text that is no date the others are not parsed.
            if (allDates && !DateFromStored(s).isValid())
                allDates = false;
        }
        }
    }
    // Integers and reals count as one kind, so 3 and 2.5 together give Double; 3 and "x" are two
    // kinds and give Variant.
    const int kinds = int(anyInt || anyReal) + int(anyText) + int(anyBlob);
    if (kinds > 1)
        return {TypeVariant, 16};
    if (anyBlob)
        return {TypeBinary, 2147483647};
    // Texts make a Date column only when all of them parse as dates. Otherwise the longest
    // decides: 255 characters still fit Text, 256 need Memo.
    if (anyText)
        return allDates ? ColumnType{TypeDate, 8}
                        : (longest > 255 ? ColumnType{TypeMemo, 1073741823} : ColumnType{TypeText, 255});
    if (anyReal)
        return {TypeDouble, 8};
    if (anyInt)
        return bigInt ? ColumnType{TypeBigInt, 8} : ColumnType{TypeInteger, 4};
    return {TypeText, 255};
}

// The kind of values of a column declared with a type code.
Jet::ValueType KindOf(int code)
{
    switch (code) {
    case TypeText:
    case TypeMemo:
        return Jet::ValueType::Text;
    case TypeDate:
        return Jet::ValueType::Date;
    case TypeBoolean:
        return Jet::ValueType::Boolean;
    case TypeSmallInt:
    case TypeInteger:
    case TypeBigInt:
    case TypeSingle:
    case TypeDouble:
        return Jet::ValueType::Number;
    default:
        return Jet::ValueType::Unknown;
    }
}

// The type of a computed result column: from the kind the translator gave
// its expression, else (a parameter, a value of unknown kind) from the
// values it holds.
ColumnType Computed(Jet::ValueType kind, const QVector<QVariant> &values, int columns, int col, int rows)
{
    if (kind == Jet::ValueType::Unknown)
        return Inferred(values, columns, col, rows);
    if (kind == Jet::ValueType::Date)
        return {TypeDate, 8};
    if (kind == Jet::ValueType::Boolean)
        return {TypeBoolean, 2};
    // Only the length matters here: unlike in Inferred, texts that look like dates stay text.
    if (kind == Jet::ValueType::Text) {
        qint64 longest = 0;
        for (int r = 0; r < rows; ++r) {
            const QVariant &v = values[r * columns + col];
            if (v.isValid())
                longest = qMax<qint64>(longest, v.toString().size());
        }
        return longest > 255 ? ColumnType{TypeMemo, 1073741823} : ColumnType{TypeText, 255};
    }
    // What is left is Number, where the values choose between Integer, BigInt and Double. Texts,
    // or no values at all, do not bear that kind out, so the column becomes Variant instead of
    // Text or Date.
    const ColumnType inferred = Inferred(values, columns, col, rows);
    return inferred.code == TypeText || inferred.code == TypeDate ? ColumnType{TypeVariant, 16} : inferred;
}

} // namespace Typing

using Typing::Computed;
using Typing::KindOf;

// While open, either db or server is set; when closed, neither. The translator calls back into the
// lookup methods in the middle of a translation, so those use the engine directly and must not go
// through translate themselves.
struct Connection::Impl : Jet::SchemaLookup {
    sqlite3 *db = nullptr;
    // The database on a server, when this connection is to one.
    std::unique_ptr<ServerConnection> server;
    QString path;
    // Open transaction levels on the file: 0 is none, 1 a real transaction, and each further one a
    // savepoint. A server connection keeps its own count.
    int level = 0;
    Jet::TranslationCache translations;
    // Idle statements by their native text. One in use is not in here: prepare takes it out and
    // release puts it back.
    QHash<QString, sqlite3_stmt *> statements;

    // Saved queries: lower-case name -> (lower-case "table.column" -> view column).
    bool schemaLoaded = false;
    QHash<QString, QHash<QString, QString>> views;
    // Saved queries: lower-case name -> (lower-case column -> the table and
    // column it shows, when it shows one).
    QHash<QString, QHash<QString, std::pair<QString, QString>>> viewOrigins;
    // Lower-case table name -> (lower-case column -> kind of its values).
    QHash<QString, QHash<QString, Jet::ValueType>> columnKinds;

    // The schema version the remembered translations and schema knowledge
    // were made for; another connection may change the schema at any time.
    int schemaVersion = -1;
    // Kept apart from the statement cache, so emptying that cache in release leaves it alone.
    sqlite3_stmt *schemaVersionQuery = nullptr;

    ~Impl() { close(); }

    // Statements are finalized before the handle is closed, because sqlite3_close_v2 would
    // otherwise keep the connection alive until the last of them is gone. This must also work on a
    // closed or half-opened connection: Open calls it first, and again when a setting fails.
    void close()
    {
        for (sqlite3_stmt *st : std::as_const(statements))
            sqlite3_finalize(st);
        statements.clear();
        sqlite3_finalize(schemaVersionQuery);
        schemaVersionQuery = nullptr;
        schemaVersion = -1;
        translations.Clear();
        views.clear();
        viewOrigins.clear();
        columnKinds.clear();
        schemaLoaded = false;
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
        server.reset();
        level = 0;
    }

    void requireOpen() const
    {
        if (!db && !server)
            throw Error(Error::Kind::Closed, QStringLiteral("The database connection is not open."));
    }

    void forgetSchema()
    {
        if (server)
            server->ForgetSchema();
        // The prepared statements may stay, since the engine prepares them again by itself when it
        // finds the schema changed.
        translations.Clear();
        views.clear();
        viewOrigins.clear();
        columnKinds.clear();
        schemaLoaded = false;
    }

    // Forgets what was learnt of the schema when the schema has changed
    // since, by this connection or another one.
    void checkSchemaVersion()
    {
        // Prepared once and kept, because this check runs before each translation on a file.
        if (!schemaVersionQuery
            && sqlite3_prepare_v3(db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &schemaVersionQuery, nullptr)
                != SQLITE_OK) {
            sqlite3_finalize(schemaVersionQuery);
            schemaVersionQuery = nullptr;
            throw engineError(db, sqlite3_errcode(db));
        }
        const int rc = sqlite3_step(schemaVersionQuery);
        const int version = rc == SQLITE_ROW ? sqlite3_column_int(schemaVersionQuery, 0) : -1;
        // The reset ends the read at once; a statement left standing on its row would hold a read
        // transaction open.
        sqlite3_reset(schemaVersionQuery);
        if (rc != SQLITE_ROW)
            throw engineError(db, rc);
        if (version != schemaVersion) {
            forgetSchema();
            schemaVersion = version;
        }
    }

    Jet::Translation translate(const QString &sql)
    {
        requireOpen();
        if (server) {
            try {
                return translations.Lookup(sql, server->Schema(), Jet::Engine::Server);
            } catch (Error &e) {
                // There is no native text to name yet, as the translation itself failed.
                e.SetStatement(sql, QString());
                throw;
            }
        }
        checkSchemaVersion();
        try {
            return translations.Lookup(sql, this);
        } catch (Error &e) {
            e.SetStatement(sql, QString());
            throw;
        }
    }

    // Runs one step of work on a statement; a failure names the statement
    // as written and as the engine was given it.
    template <typename Work>
    auto naming(const QString &original, const QString &native, Work work) -> decltype(work())
    {
        try {
            return work();
        } catch (Error &e) {
            // An error that already names a statement keeps it, so the one closest to the failure
            // is reported.
            if (e.Statement().isEmpty())
                e.SetStatement(original, native);
            throw;
        }
    }

    void loadSchema()
    {
        if (schemaLoaded)
            return;
        // Set before the reading, so that a failure below is not repeated by each lookup;
        // forgetSchema allows another try.
        schemaLoaded = true;
        QStringList names;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='view'", -1, &st, nullptr) != SQLITE_OK)
            return;
        while (sqlite3_step(st) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        for (const QString &view : std::as_const(names)) {
            // The entry is made before the query is prepared, so IsView knows a saved query even
            // when preparing it fails; it then has no known columns.
            QHash<QString, QString> &map = views[view.toLower()];
            const QByteArray sql = ("SELECT * FROM " + quoteName(view) + " LIMIT 0").toUtf8();
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
                sqlite3_finalize(st);
                continue;
            }
            // The statement is never stepped: its column names and origins are known once it is
            // prepared.
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const QString shown = QString::fromUtf8(sqlite3_column_name(st, c));
                const char *table = sqlite3_column_table_name(st, c);
                const char *origin = sqlite3_column_origin_name(st, c);
                if (table && origin) {
                    // A query that shows Test.TestName as Title gives "test.testname" -> "Title"
                    // here and "*.title" -> "Title" below. If it shows the same column twice, the
                    // first name is kept.
                    const QString key = (QString::fromUtf8(table) + '.' + QString::fromUtf8(origin)).toLower();
                    if (!map.contains(key))
                        map.insert(key, shown);
                    viewOrigins[view.toLower()].insert(shown.toLower(), {QString::fromUtf8(table), QString::fromUtf8(origin)});
                }
                map.insert(QStringLiteral("*.") + shown.toLower(), shown);
            }
            sqlite3_finalize(st);
        }
    }

    bool IsView(const QString &name) override
    {
        loadSchema();
        return views.contains(name.toLower());
    }

    QString ViewColumn(const QString &view, const QString &table, const QString &column) override
    {
        loadSchema();
        auto it = views.constFind(view.toLower());
        if (it == views.constEnd())
            return {};
        // The origin is tried first, which finds a column even when the query shows it under
        // another name. If the fallback by shown name fails too, the result is empty.
        const QString exact = it->value((table + '.' + column).toLower());
        if (!exact.isEmpty())
            return exact;
        // A column computed in the query but named as the table's column.
        return it->value(QStringLiteral("*.") + column.toLower());
    }

    std::optional<Jet::ValueType> ColumnKind(const QString &table, const QString &column) override
    {
        // Each table is read once and kept until the schema is forgotten. A table that is not
        // found is remembered as well, with no columns.
        auto it = columnKinds.find(table.toLower());
        if (it == columnKinds.end()) {
            QHash<QString, Jet::ValueType> kinds;
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?)", -1, &st, nullptr) == SQLITE_OK) {
                const QByteArray name = table.toUtf8();
                sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const QString col = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
                    const QString decl = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
                    kinds.insert(col.toLower(), KindOf(TypeOfDeclaration(decl).code));
                }
            }
            sqlite3_finalize(st);
            it = columnKinds.insert(table.toLower(), kinds);
        }
        const auto kind = it->constFind(column.toLower());
        // No value means that the table has no such column; a column whose declared type has no
        // matching kind gives Unknown instead.
        if (kind == it->constEnd())
            return std::nullopt;
        return *kind;
    }

    bool IgnoresCase(const QString &table, const QString &column) override
    {
        QString base = table, baseColumn = column;
        // A collation belongs to a column of a real table, so a saved query's column is first
        // traced to the one it shows.
        if (IsView(table)) {
            const auto origin = viewOrigins.value(table.toLower()).value(column.toLower());
            if (origin.first.isEmpty())
                return false; // a computed column
            base = origin.first;
            baseColumn = origin.second;
        }
        const char *collation = nullptr;
        // A column the engine cannot find counts as one that respects case.
        if (sqlite3_table_column_metadata(db, nullptr, base.toUtf8().constData(), baseColumn.toUtf8().constData(), nullptr,
                                          &collation, nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return false;
        return collation && qstricmp(collation, "NOCASE") == 0;
    }

    // A prepared statement for one native text, from the cache when it has
    // been prepared before. The caller hands it back with release().
    sqlite3_stmt *prepare(const QString &sql)
    {
        requireOpen();
        auto it = statements.find(sql);
        if (it != statements.end()) {
            sqlite3_stmt *st = *it;
            // Taken out of the cache, so that nobody else is handed this statement while it runs.
            statements.erase(it);
            return st;
        }
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt *st = nullptr;
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            throw engineError(db, rc);
        }
        // Blank text or a lone comment compiles without an error but yields no statement.
        if (!st)
            throw Error(Error::Kind::Usage, QStringLiteral("The SQL text holds no statement."));
        // The engine compiles the first statement and leaves the rest unread, so a second one is
        // refused instead of being silently dropped. A closing semicolon with blanks after it
        // passes; ExecuteScript is the way to run several statements.
        if (hasMoreStatements(tail)) {
            sqlite3_finalize(st);
            throw Error(Error::Kind::Usage, QStringLiteral("Characters found after the end of the SQL statement."));
        }
        return st;
    }

    void release(const QString &sql, sqlite3_stmt *st)
    {
        // The reset ends the statement's read and lets go of its locks; clearing the bindings
        // keeps one call's values out of the next.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        // At 64 idle statements the whole cache is emptied and this one starts it anew. Statements
        // in use are not in it, so none of them is finalized here.
        if (statements.size() >= 64) {
            for (sqlite3_stmt *old : std::as_const(statements))
                sqlite3_finalize(old);
            statements.clear();
        }
        statements.insert(sql, st);
    }

    // Binds the values in order; the last `clocks` of them are the
    // translator's own, not counted in a message to the caller.
    void bind(sqlite3_stmt *st, const QVariantList &params, int clocks = 0)
    {
        // The counts must agree, since the engine would read an unbound parameter as null without
        // complaint. With one "?" and one clock, a call without values supplies 1 of 2 and is told
        // that the statement takes 1 but 0 were given.
        const int expected = sqlite3_bind_parameter_count(st);
        if (expected != params.size())
            throw Error(Error::Kind::Usage,
                        QStringLiteral("The statement takes %1 parameter values, but %2 were given.")
                            .arg(expected - clocks).arg(params.size() - clocks));
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &v = params[i];
            // The engine numbers parameters from 1.
            const int n = i + 1;
            int rc = SQLITE_OK;
            const ParamKind kind = ParamKindOf(v);
            switch (kind) {
            case ParamKind::Null:
                rc = sqlite3_bind_null(st, n);
                break;
            case ParamKind::Bool:
                rc = sqlite3_bind_int(st, n, v.toBool() ? 1 : 0);
                break;
            case ParamKind::Integer:
                rc = sqlite3_bind_int64(st, n, v.toLongLong());
                break;
            case ParamKind::Real:
                rc = sqlite3_bind_double(st, n, v.toDouble());
                break;
            case ParamKind::Blob: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes the engine copy the bytes, as the local array is gone
                // before the statement runs.
                rc = sqlite3_bind_blob64(st, n, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case ParamKind::Time:
            case ParamKind::Date:
            case ParamKind::Text: {
                // A null QString binds as an empty text.
                const QByteArray t = (kind == ParamKind::Text ? v.toString() : DateToStored(v)).toUtf8();
                rc = sqlite3_bind_text64(st, n, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
            if (rc != SQLITE_OK)
                throw engineError(db, rc);
        }
    }

    // The caller's values, then the clock readings the translation asks for.
    void bindAll(sqlite3_stmt *st, const QVariantList &params, const Jet::Translation *translation)
    {
        // The Native calls pass no translation, so they bind exactly the values they were given.
        if (!translation || translation->clockParameters.empty())
            return bind(st, params);
        bind(st, withClocks(params, *translation), int(translation->clockParameters.size()));
    }

    // On a server the readings go as dates and times, which it stores as
    // such; the file stores their texts.
    static QVariantList withClocks(const QVariantList &params, const Jet::Translation &translation, bool server = false)
    {
        QVariantList all = params;
        // One reading serves all the clocks of a statement, so its date and its time cannot fall
        // on different sides of midnight.
        const QDateTime now = QDateTime::currentDateTime();
        for (const Jet::Translation::Clock clock : translation.clockParameters) {
            switch (clock) {
            case Jet::Translation::Clock::Today:
                all << (server ? QVariant(now.date()) : QVariant(Values::StoredText(now.date())));
                break;
            case Jet::Translation::Clock::Now:
                all << (server ? QVariant(now) : QVariant(Values::StoredText(now)));
                break;
            case Jet::Translation::Clock::TimeOfDay:
                all << (server ? QVariant(now.time()) : QVariant(Values::StoredText(now.time())));
                break;
            }
        }
        return all;
    }

    // Runs one statement; returns the rows it changed. A statement on a
    // saved query changes rows through the query's triggers, which the
    // engine counts apart.
    qint64 execute(const QString &sql, const QVariantList &params, const Jet::Translation *translation = nullptr)
    {
        const bool throughView = translation && !translation->writtenTable.isEmpty() && IsView(translation->writtenTable);
        // The total count includes rows changed by triggers, which sqlite3_changes64 leaves out;
        // the difference across the run is the result for a saved query.
        const qint64 totalBefore = throughView ? sqlite3_total_changes64(db) : 0;
        sqlite3_stmt *st = prepare(sql);
        int rc = SQLITE_OK;
        try {
            bindAll(st, params, translation);
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
        } catch (...) {
            release(sql, st);
            throw;
        }
        // Asked before release, while the statement is still this call's own.
        const bool changesSchema = !sqlite3_stmt_readonly(st) && isSchemaChange(sql);
        if (rc != SQLITE_DONE) {
            // The error is built before the release, whose calls could replace the connection's
            // message.
            Error e = engineError(db, rc);
            release(sql, st);
            throw e;
        }
        release(sql, st);
        if (changesSchema)
            forgetSchema();
        return throughView ? sqlite3_total_changes64(db) - totalBefore : sqlite3_changes64(db);
    }

    // Reads the wanted rows into memory and hands the statement back before returning, so the
    // result keeps no read open on the file. Columns with a declared type are converted cell by
    // cell while reading; the others get their type afterwards, when all their values are known,
    // and names are made distinct last.
    Recordset open(const QString &sql, const QVariantList &params, Cursor cursor, int maxRows,
                   const Jet::Translation *translation = nullptr)
    {
        sqlite3_stmt *st = prepare(sql);
        auto data = std::make_shared<RecordsetData>();
        data->forwardOnly = cursor == Cursor::ForwardOnly;
        try {
            bindAll(st, params, translation);
            // The translator's hidden columns stand last, so lowering the count is enough to leave
            // them out of the result.
            const int hidden = translation ? translation->hiddenColumns : 0;
            const int ncol = qMax(0, sqlite3_column_count(st) - hidden);
            QVector<bool> declared(ncol, false);
            data->columns.resize(ncol);
            for (int c = 0; c < ncol; ++c) {
                ColumnInfo &info = data->columns[c];
                info.baseName = columnName(st, c);
                info.name = info.baseName;
                if (const char *t = sqlite3_column_table_name(st, c))
                    info.table = QString::fromUtf8(t);
                if (const char *decl = sqlite3_column_decltype(st, c)) {
                    const ColumnType type = TypeOfDeclaration(QString::fromUtf8(decl));
                    info.type = type.code;
                    info.definedSize = type.definedSize;
                    // A declaration that maps to Variant counts as none, and the values decide the
                    // type later.
                    declared[c] = type.code != TypeVariant;
                } else {
                    info.type = TypeVariant;
                }
            }
            int rc;
            int rows = 0;
            // A negative maxRows means no limit. With 0 nothing is stepped, and rc gets its first
            // value from the check after the loop.
            while ((maxRows < 0 || rows < maxRows) && (rc = sqlite3_step(st)) == SQLITE_ROW) {
                for (int c = 0; c < ncol; ++c)
                    data->values.append(readCell(st, c, data->columns[c].type));
                ++rows;
            }
            // Stopping at the limit is a normal end, although the last step returned SQLITE_ROW
            // and not SQLITE_DONE.
            if (maxRows >= 0 && rows >= maxRows)
                rc = SQLITE_DONE;
            if (rc != SQLITE_DONE)
                throw engineError(db, rc);
            data->rowCount = rows;
            const bool changesSchema = !sqlite3_stmt_readonly(st) && isSchemaChange(sql);
            release(sql, st);
            // Cleared so that the handler below does not release the statement a second time if a
            // later step throws.
            st = nullptr;
            if (changesSchema)
                forgetSchema();
            if (ncol == 0)
                return Recordset();

            for (int c = 0; c < ncol; ++c) {
                if (declared[c])
                    continue;
                ColumnInfo &info = data->columns[c];
                // Without a translation the kind is Unknown, and Computed goes by the values.
                const Jet::ValueType kind = translation
                    ? translation->resultTypes.value(info.baseName.toLower(), Jet::ValueType::Unknown)
                    : Jet::ValueType::Unknown;
                const ColumnType type = Computed(kind, data->values, ncol, c, rows);
                info.type = type.code;
                info.definedSize = type.definedSize;
                // These cells were read before their type was known, so they are converted now: -1
                // becomes true, and a text that does not parse as a date stays a text.
                if (type.code == TypeDate || type.code == TypeBoolean)
                    for (int r = 0; r < rows; ++r) {
                        QVariant &v = data->values[r * ncol + c];
                        if (!v.isValid())
                            continue;
                        if (type.code == TypeBoolean) {
                            v = v.toDouble() != 0;
                        } else {
                            const QVariant date = DateFromStored(v.toString());
                            if (date.isValid())
                                v = date;
                        }
                    }
            }
            // Two result columns of one name are told apart by their tables.
            for (int c = 0; c < ncol; ++c) {
                ColumnInfo &info = data->columns[c];
                // The comparison uses baseName, which this loop leaves alone, so both columns of a
                // pair are renamed. Test.* and TestItem.* each bring a TestID, which become
                // "Test.TestID" and "TestItem.TestID". An expression has no table and keeps its
                // bare name.
                for (int o = 0; o < ncol; ++o) {
                    if (o != c && data->columns[o].baseName.compare(info.baseName, Qt::CaseInsensitive) == 0) {
                        if (!info.table.isEmpty())
                            info.name = info.table + '.' + info.baseName;
                        break;
                    }
                }
            }
        } catch (...) {
            if (st)
                release(sql, st);
            throw;
        }
        return Recordset(data);
    }
};

Connection::Connection() : d(std::make_unique<Impl>()) {}

Connection::~Connection() = default;

void Connection::Open(const QString &path)
{
    // The old connection goes first, so a failed Open leaves this one closed and not on the
    // previous file.
    d->close();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw Error(Error::Kind::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE the engine does not make a new file. SQLITE_OPEN_NOMUTEX turns
    // off its locking between threads, so the connection must not be used by two threads at once.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still returns a handle, which holds the message and has to be
        // closed.
        Error e = engineError(db, rc);
        sqlite3_close_v2(db);
        throw e;
    }
    // Set before the settings below, because execute needs an open handle; if one of them fails,
    // close drops it again.
    d->db = db;
    d->path = path;
    try {
        // A statement that meets another connection's lock waits up to 5 seconds before it fails
        // as busy.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_extended_result_codes(db, 0);
        // A name in double quotes is always a name: a misspelt column must
        // fail, not turn into a text.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        // Reading the schema tells a database file from any other file.
        d->execute(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
        // WAL lets readers go on while another connection writes, and FULL then syncs the log at
        // each commit.
        d->execute(QStringLiteral("PRAGMA journal_mode=WAL"), {});
        d->execute(QStringLiteral("PRAGMA synchronous=FULL"), {});
        // With foreign keys off nothing cascades: code that deletes a row has to delete the rows
        // that depend on it.
        d->execute(QStringLiteral("PRAGMA foreign_keys=OFF"), {});
#ifdef TARVO_HAVE_JETFUNCTIONS
        QString error;
        // Translated statements may call these functions, so the connection is not left open
        // without them.
        if (!RegisterJetFunctions(db, &error))
            throw Error(Error::Kind::Engine, error);
#endif
    } catch (...) {
        d->close();
        throw;
    }
}

void Connection::OpenServer(const QString &connectionInfo)
{
    d->close();
    // If this throws, server stays unset and the connection remains closed.
    d->server = std::make_unique<ServerConnection>(connectionInfo);
    d->path = connectionInfo;
}

bool Connection::IsServer() const { return d->server != nullptr; }

void Connection::Close() { d->close(); }

bool Connection::IsOpen() const { return d->db != nullptr || d->server != nullptr; }

QString Connection::Path() const { return d->path; }

QString Connection::Translate(const QString &sql)
{
    return d->translate(sql).sql;
}

qint64 Connection::Execute(const QString &sql, const QVariantList &params)
{
    const Jet::Translation t = d->translate(sql);
    // For a server the clock readings are added here; for a file Impl::execute adds them while
    // binding.
    if (d->server)
        return d->naming(sql, t.sql, [&] { return d->server->Execute(t.sql, Impl::withClocks(params, t, true), &t); });
    return d->naming(sql, t.sql, [&] { return d->execute(t.sql, params, &t); });
}

Recordset Connection::OpenRecordset(const QString &sql, const QVariantList &params, Cursor cursor, int maxRows)
{
    const Jet::Translation t = d->translate(sql);
    if (d->server)
        return d->naming(sql, t.sql, [&] {
            return d->server->Open(t.sql, Impl::withClocks(params, t, true), cursor, maxRows, &t);
        });
    return d->naming(sql, t.sql, [&] { return d->open(t.sql, params, cursor, maxRows, &t); });
}

qint64 Connection::ExecuteNative(const QString &sql, const QVariantList &params)
{
    if (d->server) {
        const qint64 changed = d->naming(sql, sql, [&] { return d->server->Execute(sql, params); });
        // On a file Impl::execute does this itself, and the version check notices later changes.
        // The server path has no such check here, so its schema knowledge is dropped by hand.
        if (isSchemaChange(sql))
            d->forgetSchema();
        return changed;
    }
    return d->naming(sql, sql, [&] { return d->execute(sql, params); });
}

Recordset Connection::OpenRecordsetNative(const QString &sql, const QVariantList &params, Cursor cursor, int maxRows)
{
    if (d->server)
        return d->naming(sql, sql, [&] { return d->server->Open(sql, params, cursor, maxRows); });
    return d->naming(sql, sql, [&] { return d->open(sql, params, cursor, maxRows); });
}

void Connection::ExecuteScript(const QString &script)
{
    if (d->server) {
        d->forgetSchema();
        return d->server->ExecuteScript(script);
    }
    d->requireOpen();
    char *message = nullptr;
    const int rc = sqlite3_exec(d->db, script.toUtf8().constData(), nullptr, nullptr, &message);
    // This comes before the result is looked at: the script stops at its first failing statement,
    // but those before it may already have changed the schema.
    d->forgetSchema();
    if (rc != SQLITE_OK) {
        // The engine allocated the message, so it is copied and then freed before the throw.
        const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        throw Error(Error::Kind::Engine, text, rc);
    }
}

QVector<ColumnInfo> Connection::Columns(const QString &tableOrQuery)
{
    if (d->server)
        return d->server->Columns(tableOrQuery);
    // No rows are read, so a computed column of a saved query has no values to judge by and is
    // reported as Text 255.
    const Recordset rs = OpenRecordsetNative(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoteName(tableOrQuery)));
    return rs.IsOpen() ? rs.Data()->columns : QVector<ColumnInfo>();
}

bool Connection::HasTable(const QString &tableOrQuery)
{
    if (d->server)
        return !d->server->TableName(tableOrQuery).isEmpty();
    const Recordset rs = OpenRecordsetNative(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
        {tableOrQuery});
    return rs.RecordCount() > 0;
}

void Connection::BeginTrans()
{
    if (d->server)
        return d->server->BeginTrans();
    d->requireOpen();
    // The engine is in autocommit only outside a transaction; finding it so at a level above 0
    // shows that it ended the transaction by itself.
    if (d->level > 0 && sqlite3_get_autocommit(d->db))
        throw Error(Error::Kind::Engine,
                    QStringLiteral("The database engine has rolled the transaction back; it must be ended before another begins."));
    // IMMEDIATE takes the write lock at the start, so a busy database shows here and not at the
    // first write. From level 0 this begins the transaction, from level 1 it sets savepoint
    // tarvo_1, from level 2 tarvo_2.
    if (d->level == 0)
        d->execute(QStringLiteral("BEGIN IMMEDIATE"), {});
    else
        d->execute(QStringLiteral("SAVEPOINT tarvo_%1").arg(d->level), {});
    // Counted only once the statement has succeeded, so a failed begin needs no rollback.
    ++d->level;
}

void Connection::CommitTrans()
{
    if (d->server)
        return d->server->CommitTrans();
    d->requireOpen();
    if (d->level == 0)
        throw Error(Error::Kind::Usage, QStringLiteral("No transaction is active."));
    // What the engine has rolled back on a failure cannot be committed: the
    // caller has to hear of it, and its rollback then ends the level.
    if (sqlite3_get_autocommit(d->db))
        throw Error(Error::Kind::Engine,
                    QStringLiteral("The database engine has rolled the transaction back; nothing of it was saved."));
    // The names mirror BeginTrans: at level 3 the innermost savepoint is tarvo_2. Releasing it
    // only merges its work into the level outside; nothing is final before the COMMIT at level 1.
    if (d->level == 1)
        d->execute(QStringLiteral("COMMIT"), {});
    else
        d->execute(QStringLiteral("RELEASE tarvo_%1").arg(d->level - 1), {});
    // Not reached when the commit fails, so the level still stands and RollbackTrans can end it.
    --d->level;
}

void Connection::RollbackTrans()
{
    if (d->server)
        return d->server->RollbackTrans();
    d->requireOpen();
    if (d->level == 0)
        throw Error(Error::Kind::Usage, QStringLiteral("No transaction is active."));
    // The engine may have rolled the whole transaction back already after a
    // failure (a full disk, an interrupted statement): its savepoints are
    // gone with it, and each level only needs ending here.
    if (sqlite3_get_autocommit(d->db)) {
    } else if (d->level == 1) {
        d->execute(QStringLiteral("ROLLBACK"), {});
    } else {
        const QString name = QStringLiteral("tarvo_%1").arg(d->level - 1);
        // ROLLBACK TO undoes the work but leaves the savepoint in place. RELEASE then removes it,
        // so that the savepoints match the level again.
        d->execute(QStringLiteral("ROLLBACK TO ") + name, {});
        d->execute(QStringLiteral("RELEASE ") + name, {});
    }
    --d->level;
}

int Connection::TransactionLevel() const { return d->server ? d->server->TransactionLevel() : d->level; }

qint64 Connection::LastInsertId() const
{
    if (d->server)
        return d->server->LastInsertId();
    d->requireOpen();
    // The engine keeps one such value per connection, so read it before the next insert.
    return sqlite3_last_insert_rowid(d->db);
}

namespace {

// Copies every page of source into target in one step: the source is read
// in one read transaction (a snapshot; in WAL mode writers go on), the
// target written in one write transaction. Throws the engine's description.
void copyDatabase(sqlite3 *target, sqlite3 *source)
{
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        throw engineError(target, sqlite3_errcode(target));
    int rc = SQLITE_OK;
    do {
        // -1 asks for all remaining pages in one step. Busy and locked do not end the copy: it
        // waits 20 ms and tries again for as long as they last, while other errors leave the loop.
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // Finishing frees the backup object on success and on failure alike, so it comes before the
    // throw.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw engineError(target, rc);
}

} // namespace

void Connection::BackupTo(const QString &path)
{
    d->requireOpen();
    // The clean-up below deletes whatever is at this path, so a file that is already there must be
    // refused first.
    if (QFileInfo::exists(path))
        throw Error(Error::Kind::Usage, QStringLiteral("File already exists: %1").arg(path));
    if (d->server)
        return d->server->BackupTo(path);
    sqlite3 *target = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &target,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    try {
        if (rc != SQLITE_OK)
            throw engineError(target, rc);
        sqlite3_busy_timeout(target, 5000);
        copyDatabase(target, d->db);
    } catch (...) {
        // Closed before the removal, because Windows does not delete a file that is still open.
        sqlite3_close_v2(target);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        throw;
    }
    // The result of the close is checked too, so a failure at this last point also reaches the
    // caller.
    rc = sqlite3_close_v2(target);
    if (rc != SQLITE_OK)
        throw Error(Error::Kind::Engine, QString::fromUtf8(sqlite3_errstr(rc)), rc);
}

void Connection::RestoreFrom(const QString &path)
{
    d->requireOpen();
    if (d->level > 0)
        throw Error(Error::Kind::Usage, QStringLiteral("A database cannot be restored inside a transaction."));
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw Error(Error::Kind::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    if (d->server) {
        d->server->RestoreFrom(path);
        d->forgetSchema();
        return;
    }
    sqlite3 *source = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    try {
        if (rc != SQLITE_OK)
            throw engineError(source, rc);
        sqlite3_busy_timeout(source, 5000);
        // Statements kept prepared would hold the target open for reading.
        for (sqlite3_stmt *st : std::as_const(d->statements))
            sqlite3_reset(st);
        // The handle stays the same and only the content under it is replaced, so the connection's
        // settings and functions need not be set up again.
        copyDatabase(d->db, source);
    } catch (...) {
        sqlite3_close_v2(source);
        d->forgetSchema();
        throw;
    }
    sqlite3_close_v2(source);
    // The restored database may carry the same schema version number with different tables, so the
    // version check alone could miss the change.
    d->forgetSchema();
}

TableCursor Connection::OpenTableCursor(const QString &table)
{
    d->requireOpen();
    if (!HasTable(table))
        throw Error(Error::Kind::Engine, QStringLiteral("no such table: %1").arg(table));
    TableCursor cursor;
    // The cursor keeps a pointer to this connection, which therefore has to outlive it.
    cursor.m_connection = this;
    cursor.m_table = d->server ? d->server->TableName(table) : table;
    cursor.m_columns = Columns(table);
    return cursor;
}

QStringList TableCursor::FieldNames() const
{
    QStringList names;
    for (const ColumnInfo &c : m_columns)
        names << c.name;
    return names;
}

int TableCursor::indexOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    throw Error(Error::Kind::Usage, QStringLiteral("The table %1 has no field named %2.").arg(m_table, field));
}

void TableCursor::AddNew()
{
    if (!m_connection)
        throw Error(Error::Kind::Closed, QStringLiteral("The table cursor is not open."));
    // Calling this again before Update drops the values set so far.
    m_values = QVector<QVariant>(m_columns.size());
    m_assigned = QVector<bool>(m_columns.size(), false);
    m_editing = true;
}

void TableCursor::SetValue(const QString &field, const QVariant &value)
{
    if (!m_editing)
        throw Error(Error::Kind::Usage, QStringLiteral("AddNew must come before a field is given a value."));
    const int i = indexOf(field);
    m_values[i] = value;
    // Noted apart from the value, so that a null given on purpose differs from a field never set.
    m_assigned[i] = true;
}

QVariant TableCursor::Value(const QString &field) const
{
    // The name is looked up first, so an unknown field throws even when no row has been begun.
    const int i = indexOf(field);
    return m_editing ? m_values[i] : QVariant();
}

void TableCursor::Update()
{
    if (!m_editing)
        throw Error(Error::Kind::Usage, QStringLiteral("Update needs a row begun with AddNew."));
    QStringList names, marks;
    QVariantList params;
    // Fields never set are left out of the INSERT, so the table's defaults apply to them. With
    // only TestCode set on Test the text is INSERT INTO "Test" ("TestCode") VALUES (?).
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_assigned[i])
            continue;
        names << quoteName(m_columns[i].name);
        marks << QStringLiteral("?");
        params << m_values[i];
    }
    // An empty column list is not valid SQL, so a row without any set field is inserted with
    // DEFAULT VALUES.
    const QString sql = names.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(m_table))
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoteName(m_table), names.join(','), marks.join(','));
    m_connection->ExecuteNative(sql, params);
    m_lastId = m_connection->LastInsertId();
    // Reached only on success: when the insert throws, the row stays in editing and can be
    // corrected and sent again.
    m_editing = false;
}

void TableCursor::CancelUpdate()
{
    m_editing = false;
}

} // namespace Db
