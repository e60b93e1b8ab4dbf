/*
 * Runs SQL on a PostgreSQL server through libpq and returns rows as record sets with the column
 * types the database file would give. Execute and Open both go through Impl::run, which numbers
 * the placeholders, binds the values and shields an open transaction with a savepoint; Open then
 * converts the cells and works out each column's type. One connection, one transaction level and
 * three caches of names and definitions are shared by the methods. The caches last until
 * ForgetSchema, so it has to follow a change to tables or views. Backup and restore run as
 * separate client programs with their own connections.
 */
#include "platform/db/ServerConnection.h"

#include "platform/db/ColumnTyping.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <libpq-fe.h>
#include <algorithm>
#include <climits>
#include <poll.h>
#include <vector>

namespace Db {

namespace {

// Type identifiers of the server's built-in types.
enum Oid_ : unsigned {
    OidBool = 16,
    OidBytea = 17,
    OidInt8 = 20,
    OidInt2 = 21,
    OidInt4 = 23,
    OidText = 25,
    OidFloat4 = 700,
    OidFloat8 = 701,
    OidUnknown = 705,
    OidBpchar = 1042,
    OidVarchar = 1043,
    OidDate = 1082,
    OidTime = 1083,
    OidTimestamp = 1114,
    OidTimestampTz = 1184,
    OidNumeric = 1700
};

// The lock any writing transaction holds until it ends (one number for the
// whole laboratory database).
constexpr const char *kWriteLock = "SELECT pg_advisory_xact_lock(7283516)";

const QString kLocked = QStringLiteral("database is locked");
const QString kRolledBack =
    QStringLiteral("The database engine has rolled the transaction back; nothing of it was saved.");

// Quoting keeps capitals and spaces that the server would otherwise fold or reject. An inner quote
// is doubled, so a"b becomes "a""b".
QString quoteName(const QString &name)
{
    QString q = name;
    q.replace('"', QLatin1String("\"\""));
    return '"' + q + '"';
}

bool isTextType(unsigned oid)
{
    return oid == OidText || oid == OidVarchar || oid == OidBpchar || oid == OidUnknown;
}

// The type of a column that comes straight from a table, by the server's
// type of it; the codes and sizes the file's declarations give.
ColumnType declaredType(unsigned oid, int modifier)
{
    switch (oid) {
    case OidVarchar:
    case OidBpchar:
        // The server's modifier for these types is the declared length plus 4: a field of 50
        // characters arrives as 54 and gives 50. A modifier of -1 means no declared length, which
        // falls back to 255.
        return {TypeText, modifier > 4 ? modifier - 4 : 255};
    case OidText:
        return {TypeMemo, 1073741823};
    case OidInt2:
        return {TypeBoolean, 2}; // yes/no is the only small whole number
    case OidInt4:
        return {TypeInteger, 4};
    case OidInt8:
        return {TypeBigInt, 8};
    case OidFloat4:
    case OidFloat8:
    case OidNumeric:
        return {TypeDouble, 8};
    case OidDate:
    case OidTime:
    case OidTimestamp:
    case OidTimestampTz:
        return {TypeDate, 8};
    case OidBool:
        return {TypeBoolean, 2};
    case OidBytea:
        return {TypeBinary, 2147483647};
    default:
        return {TypeVariant, 16};
    }
}

// A date and time as the file gives it: a date alone when it has no time
// of day, a time alone on the day before the first date.
QVariant dateValue(const QString &text)
{
    QString t = text;
    const int dot = t.indexOf('.');
    if (dot > 0)
        t.truncate(dot); // fractions of a second
    // The suffix is 9 characters with its leading space, so "2024-03-05 00:00:00" becomes
    // "2024-03-05". The fraction has to be cut first, or a midnight value that carries one would
    // not match.
    if (t.endsWith(QLatin1String(" 00:00:00")))
        t.chop(9);
    const QVariant v = DateFromStored(t);
    // Text that does not parse as a date is handed on unchanged rather than lost.
    return v.isValid() ? v : QVariant(text);
}

// Turns one cell into a QVariant, with a null cell giving an invalid one. It parses the server's
// text output, so it depends on run asking for text results and on configure setting the encoding
// and date style.
QVariant readCell(const PGresult *res, int row, int col)
{
    if (PQgetisnull(res, row, col))
        return {};
    const char *p = PQgetvalue(res, row, col);
    const int n = PQgetlength(res, row, col);
    switch (PQftype(res, col)) {
    case OidBool:
        return p[0] == 't';
    case OidInt2:
        // Small whole numbers are the yes/no fields, as in declaredType, so any value but zero
        // reads as true. The raw data is only borrowed from the result for the length of the
        // parse.
        return QByteArray::fromRawData(p, n).toLongLong() != 0;
    case OidInt4:
    case OidInt8: {
        const qlonglong v = QByteArray::fromRawData(p, n).toLongLong();
        // Values that fit are returned as int whichever integer type the column has, so a count of
        // 12 held in an 8-byte column is an int, while 3000000000 stays a qlonglong.
        if (v >= INT_MIN && v <= INT_MAX)
            return int(v);
        return v;
    }
    case OidFloat4:
    case OidFloat8:
    case OidNumeric:
        return QByteArray::fromRawData(p, n).toDouble();
    case OidDate:
    case OidTimestamp:
    case OidTimestampTz:
        return dateValue(QString::fromUtf8(p, n));
    case OidTime:
        return dateValue(QString::fromUtf8(p, n));
    case OidBytea: {
        size_t length = 0;
        // The cell holds escaped text; libpq allocates the decoded bytes. They are copied into the
        // QByteArray before the buffer is released, and the length is passed explicitly because
        // the data may contain zero bytes.
        unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(p), &length);
        const QByteArray bytes(reinterpret_cast<const char *>(raw), qsizetype(length));
        PQfreemem(raw);
        return bytes;
    }
    default:
        return QString::fromUtf8(p, n);
    }
}

// Owns one result and clears it when the scope ends, also when an exception passes through.
// PQclear accepts null, so an empty guard is fine.
struct ResultGuard {
    PGresult *res = nullptr;
    ~ResultGuard() { PQclear(res); }
};

// The values of one statement in the server's wire form.
struct Bound {
    // Owns the bytes that the pointers in values refer to, so a Bound must live until PQexecParams
    // has returned.
    std::vector<QByteArray> texts;
    std::vector<const char *> values;
    std::vector<int> lengths, formats;
    std::vector<unsigned> types;

    Bound(const QVariantList &params, bool typed, const std::vector<int> *typedOnes)
    {
        const int n = int(params.size());
        // All arrays get their final size before the loop: growing texts later could move its
        // elements and leave pointers in values dangling.
        texts.resize(n);
        values.resize(n);
        lengths.resize(n);
        formats.resize(n);
        types.resize(n);
        for (int i = 0; i < n; ++i) {
            const QVariant &v = params[i];
            unsigned type = OidText;
            formats[i] = 0;
            switch (ParamKindOf(v)) {
            case ParamKind::Null:
                // A null pointer is how libpq is told of SQL NULL; an empty string still has a
                // valid pointer and stays an empty string. Type 0 lets the server take the type
                // from the statement.
                values[i] = nullptr;
                types[i] = 0;
                continue;
            case ParamKind::Bool:
                texts[i] = v.toBool() ? "1" : "0";
                // Yes/no fields are small whole numbers on the server, so a boolean goes as 1 or 0
                // of that type.
                type = OidInt2;
                break;
            case ParamKind::Integer:
                texts[i] = QByteArray::number(v.toLongLong());
                type = OidInt8;
                break;
            case ParamKind::Real:
                // 17 significant digits are enough for any double to come back as exactly the same
                // value.
                texts[i] = QByteArray::number(v.toDouble(), 'g', 17);
                type = OidFloat8;
                break;
            case ParamKind::Blob:
                texts[i] = v.toByteArray();
                // Format 1 sends the bytes raw, with their count taken from lengths. The other
                // values go as text, which libpq reads up to the terminating zero.
                formats[i] = 1;
                type = OidBytea;
                break;
            case ParamKind::Time:
                // A time alone is stored on the day before the first date.
                texts[i] = ("1899-12-30 " + v.toTime().toString(QStringLiteral("HH:mm:ss"))).toUtf8();
                type = OidTimestamp;
                break;
            case ParamKind::Date:
                texts[i] = DateToStored(v).toUtf8();
                type = OidTimestamp;
                break;
            case ParamKind::Text:
                texts[i] = v.toString().toUtf8();
            }
            // Untyped values take the type their place in the statement asks
            // for (a whole number into a yes/no field); a blob never does.
            const bool own = typed || formats[i] == 1
                || (typedOnes && std::find(typedOnes->begin(), typedOnes->end(), i + 1) != typedOnes->end());
            // typedOnes counts parameters from 1, so the value at i = 0 is looked up as 1. Type 0
            // leaves the choice to the server.
            types[i] = own ? type : 0;
            values[i] = texts[i].constData();
            lengths[i] = int(texts[i].size());
        }
    }
};

} // namespace

// Cuts the select list of a view definition at its outer commas. For " SELECT a.x, count(b.y) AS n
// FROM t" it returns " a.x" and " count(b.y) AS n", blanks included. The position in the list is
// what matters to isComputed, so no item may be dropped or merged.
QStringList ViewSelectItems(const QString &definition)
{
    QStringList items;
    QString current;
    int depth = 0;
    const int n = int(definition.size());
    int i = 0;
    while (i < n && definition[i].isSpace())
        ++i;
    // A definition that starts with anything else, such as WITH, gives an empty list, and
    // isComputed then counts none of its columns as computed.
    if (definition.mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
        return items;
    i += 6;
    if (definition.mid(i, 10).compare(QLatin1String(" DISTINCT "), Qt::CaseInsensitive) == 0)
        i += 9;
    for (; i < n; ++i) {
        const QChar c = definition[i];
        // Quoted text is copied whole, so commas, brackets or the word FROM inside it do not
        // count. A doubled quote needs no special case: it ends one quoted run and starts the next
        // at once.
        if (c == '\'' || c == '"') {
            const int start = i;
            for (++i; i < n && definition[i] != c; ++i) {
            }
            current += QStringView(definition).mid(start, qMin(i, n - 1) - start + 1);
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (depth == 0 && c == ',') {
            items << current;
            current.clear();
            continue;
        }
        // Only a FROM outside brackets ends the list; one inside a subquery or in extract(year
        // FROM d) has a depth above 0.
        if (depth == 0 && c.isSpace() && definition.mid(i + 1, 5).compare(QLatin1String("FROM "), Qt::CaseInsensitive) == 0)
            break;
        current += c;
    }
    // The last item has no comma after it, so it is added here.
    items << current;
    return items;
}

// Rewrites ? and ?N as the server's $N. A bare ? takes the number after the one used last: "? , ?5
// , ?" becomes "$1 , $5 , $6". Quoted text and line comments are copied untouched, so a question
// mark in them is no placeholder.
QString ServerPlaceholders(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 8);
    int next = 1;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            const int start = i;
            for (++i; i < n; ++i) {
                if (sql[i] == c) {
                    // A doubled quote is an escaped one and the text goes on after it; a single
                    // one ends it.
                    if (i + 1 < n && sql[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            }
            // An unclosed quote leaves i at n; the qMin keeps the copied piece within the
            // statement.
            out += QStringView(sql).mid(start, qMin(i, n - 1) - start + 1);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            const int end = sql.indexOf('\n', i);
            const int stop = end < 0 ? n : end;
            out += QStringView(sql).mid(i, stop - i);
            // Steps back by one because the loop adds one, so the line break itself is copied on
            // the next round.
            i = stop - 1;
        } else if (c == '?') {
            int j = i + 1;
            while (j < n && sql[j].isDigit())
                ++j;
            int number = next;
            if (j > i + 1)
                number = sql.mid(i + 1, j - i - 1).toInt();
            // Numbering goes on from an explicit number, not from the count of placeholders seen
            // so far.
            next = number + 1;
            out += '$' + QString::number(number);
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// The server's tables, views and columns as the dialect translator asks
// for them, by names in small letters.
struct ServerSchema : Jet::SchemaLookup {
    struct Column {
        QString name;
        Jet::ValueType kind = Jet::ValueType::Unknown;
        bool ignoresCase = false;
    };
    bool loaded = false;
    // Table, view and column names share this one map, and the first spelling loaded wins.
    // ServerColumnName therefore looks in the column's own table before it turns here.
    QHash<QString, QString> spelling;                  // any name -> as declared
    QHash<QString, QHash<QString, Column>> relations; // table or view -> columns
    QSet<QString> viewNames;

    static Jet::ValueType kindOf(const QString &type)
    {
        // The names come from format_type and may carry a size or suffix, such as "character
        // varying(50)" or "numeric(10,2)", so these are matched by their beginning.
        if (type.startsWith(QLatin1String("character")) || type == QLatin1String("text"))
            return Jet::ValueType::Text;
        if (type.startsWith(QLatin1String("timestamp")) || type == QLatin1String("date"))
            return Jet::ValueType::Date;
        // Small whole numbers count as yes/no here too, in step with declaredType and readCell.
        if (type == QLatin1String("boolean") || type == QLatin1String("smallint"))
            return Jet::ValueType::Boolean;
        if (type == QLatin1String("integer") || type == QLatin1String("bigint")
            || type == QLatin1String("double precision") || type == QLatin1String("real") || type.startsWith(QLatin1String("numeric")))
            return Jet::ValueType::Number;
        return Jet::ValueType::Unknown;
    }

    void load(const Recordset &rs)
    {
        // Set before any row is read, so a database without tables also counts as loaded and is
        // not asked again at each call.
        loaded = true;
        // Moving through the rows changes the record set, so the loop works on its own copy.
        Recordset r = rs;
        for (; r.IsOpen() && !r.Eof(); r.MoveNext()) {
            const QString rel = r.Value(0).toString(), col = r.Value(2).toString();
            // Keys are in small letters throughout, which makes each lookup independent of the
            // caller's capitals.
            if (!spelling.contains(rel.toLower()))
                spelling.insert(rel.toLower(), rel);
            if (!spelling.contains(col.toLower()))
                spelling.insert(col.toLower(), col);
            if (r.Value(1).toString() == QLatin1String("v"))
                viewNames.insert(rel.toLower());
            relations[rel.toLower()].insert(col.toLower(), {col, kindOf(r.Value(3).toString()),
                                                            r.Value(4).toString() == QLatin1String("tarvo_nocase")});
        }
    }

    bool IsView(const QString &name) override { return viewNames.contains(name.toLower()); }

    QString ViewColumn(const QString &view, const QString &table, const QString &column) override
    {
        Q_UNUSED(table);
        // An unknown view or column yields an empty string, because value() returns a default
        // Column.
        return relations.value(view.toLower()).value(column.toLower()).name;
    }

    std::optional<Jet::ValueType> ColumnKind(const QString &table, const QString &column) override
    {
        const auto rel = relations.constFind(table.toLower());
        // No value means the table or column is not known at all; Unknown as a value means it
        // exists with a type kindOf does not place.
        if (rel == relations.constEnd())
            return std::nullopt;
        const auto col = rel->constFind(column.toLower());
        if (col == rel->constEnd())
            return std::nullopt;
        return col->kind;
    }

    bool IgnoresCase(const QString &table, const QString &column) override
    {
        return relations.value(table.toLower()).value(column.toLower()).ignoresCase;
    }

    // A name not in the map is returned in small letters, which is what the server makes of an
    // unquoted name.
    QString ServerName(const QString &name) override { return spelling.value(name.toLower(), name.toLower()); }

    QString ServerColumnName(const QString &table, const QString &column) override
    {
        const QString declared = relations.value(table.toLower()).value(column.toLower()).name;
        return declared.isEmpty() ? ServerName(column) : declared;
    }
};

struct ServerConnection::Impl {
    PGconn *conn = nullptr;
    ServerSchema schema;
    QString info;
    // Depth of nested transactions: 0 is none, 1 is the server's real transaction, and each
    // further level is a savepoint. Level 2 rests on tarvo_1, level 3 on tarvo_2.
    int level = 0;
    // Filled on demand, with an empty name remembered for an identifier that was not found.
    QHash<unsigned, QString> tableNames; // table identifier -> its name
    // Saved query identifier -> its columns (numbered from 1) that are
    // computed rather than taken from a table as they are.
    QHash<unsigned, QSet<int>> computedColumns;

    ~Impl()
    {
        if (conn)
            PQfinish(conn);
    }

    // Builds the error from the result and the connection's last message, so it has to be called
    // before the result is cleared or another command is sent. A lost connection is tested first,
    // since it outranks whatever the result says.
    Error serverError(const PGresult *res) const
    {
        if (PQstatus(conn) == CONNECTION_BAD)
            return Error(Error::Kind::Engine,
                         QStringLiteral("The connection to the database server was lost: %1")
                             .arg(QString::fromUtf8(PQerrorMessage(conn)).trimmed()));
        const char *state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
        const QByteArray code = state ? QByteArray(state) : QByteArray();
        // A lock not had within the bound, or two writers waiting on each
        // other: told as the file's busy lock is.
        if (code == "55P03" || code == "40P01")
            return Error(Error::Kind::Engine, kLocked, 5);
        const char *primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        const QString text = primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        return Error(Error::Kind::Engine, text, 1);
    }

    // A connection lost outside a transaction is made again before the
    // next statement; inside one the transaction is gone with it.
    void ensureConnected()
    {
        if (!conn)
            throw Error(Error::Kind::Closed, QStringLiteral("The database connection is not open."));
        // The check for a session ended while idle is made only outside a transaction, where
        // reconnecting is allowed.
        if (PQstatus(conn) == CONNECTION_OK && (level > 0 || !endedWhileIdle()))
            return;
        // The level is left as it is, so calls keep failing this way until RollbackTrans has
        // brought it down to 0. Reconnecting silently would let later statements be saved without
        // the earlier ones.
        if (level > 0)
            throw Error(Error::Kind::Engine, kRolledBack);
        PQreset(conn);
        if (PQstatus(conn) != CONNECTION_OK)
            throw serverError(nullptr);
        // A reset starts a new session with the server's defaults, so the settings have to be made
        // again.
        configure();
    }

    // Whether the server ended the session while nothing was asked of it (it
    // was restarted, or its administrator ended the session): what it sent
    // meanwhile is read before a statement would go into the closed session.
    bool endedWhileIdle()
    {
        // The bound keeps a server that goes on sending from holding the caller here.
        for (int reads = 0; reads < 8 && PQstatus(conn) == CONNECTION_OK; ++reads) {
            pollfd ready{PQsocket(conn), POLLIN, 0};
            // A wait of 0 makes this a mere look: 0 means nothing has arrived and a negative
            // result that the look failed. Either way the loop ends and the status decides.
            if (::poll(&ready, 1, 0) <= 0)
                break;
            // Reading is what makes libpq notice the closed socket and turn the status bad.
            PQconsumeInput(conn);
        }
        return PQstatus(conn) != CONNECTION_OK;
    }

    void configure()
    {
        // The other code relies on these: text is decoded as UTF-8, dateValue expects
        // year-month-day dates, and lock_timeout bounds each wait for a lock, which serverError
        // then reports as kLocked.
        const QByteArray set = QStringLiteral("SET lock_timeout = %1; SET client_encoding = 'UTF8'; "
                                              "SET datestyle = 'ISO, YMD'; SET client_min_messages = warning")
                                   .arg(kLockWaitMs).toUtf8();
        simple(set);
    }

    // A statement without values whose failure is a failure of the call.
    void simple(const QByteArray &sql)
    {
        // PQexec accepts several statements in one string, which configure uses. No savepoint is
        // set here, so a failure inside a transaction leaves it failed until the caller rolls
        // back.
        ResultGuard r{PQexec(conn, sql.constData())};
        const ExecStatusType st = PQresultStatus(r.res);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
            throw serverError(r.res);
    }

    // Runs one statement. Inside a transaction a failing statement undoes
    // only itself, as it does in the file: the transaction goes on.
    PGresult *run(const QString &sql, const QVariantList &params, const std::vector<int> *typed = nullptr)
    {
        ensureConnected();
        const QByteArray text = ServerPlaceholders(sql).toUtf8();
        const bool guarded = level > 0;
        // Without a savepoint, one failing statement would make the server refuse everything else
        // until the whole transaction is rolled back.
        if (guarded)
            simple("SAVEPOINT tarvo_statement");
        PGresult *res = nullptr;
        // The first attempt sends most values without a type; the second gives each value that is
        // not null the type of its own kind.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Bound b(params, attempt == 1, typed);
            // The final 0 asks for results as text, the form readCell parses.
            res = PQexecParams(conn, text.constData(), int(params.size()), b.types.data(), b.values.data(),
                               b.lengths.data(), b.formats.data(), 0);
            const ExecStatusType st = PQresultStatus(res);
            if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
                if (guarded)
                    simple("RELEASE SAVEPOINT tarvo_statement");
                return res;
            }
            const char *state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
            // A value whose type nothing in the statement tells: sent again
            // with the type of the value itself.
            const bool retry = attempt == 0 && state && qstrcmp(state, "42P18") == 0 && PQstatus(conn) == CONNECTION_OK;
            if (!retry)
                break;
            PQclear(res);
            res = nullptr;
            // Rolling back to a savepoint keeps it in place, so the second attempt runs under the
            // same one.
            if (guarded)
                simple("ROLLBACK TO SAVEPOINT tarvo_statement");
        }
        // The error is built first because it reads the result and the connection's message, which
        // the clean-up below replaces.
        Error e = serverError(res);
        PQclear(res);
        if (PQstatus(conn) == CONNECTION_BAD) {
            // The server's transaction ended with the connection, so the level goes back to 0 and
            // the next statement may reconnect.
            level = 0;
        } else if (guarded) {
            simple("ROLLBACK TO SAVEPOINT tarvo_statement");
            // Rolling back leaves the savepoint defined; releasing it keeps savepoints from piling
            // up over a long transaction.
            simple("RELEASE SAVEPOINT tarvo_statement");
        }
        throw e;
    }

    // Whether column `number` of a table or saved query is computed: the
    // file gives such a column of a saved query no declared type.
    bool isComputed(unsigned oid, int number)
    {
        auto it = computedColumns.constFind(oid);
        // The definition is read once for each identifier. For an ordinary table the query finds
        // no row, so an empty set is remembered and every column counts as declared.
        if (it == computedColumns.constEnd()) {
            QSet<int> computed;
            const QByteArray sql = "SELECT pg_catalog.pg_get_viewdef(c.oid) FROM pg_catalog.pg_class c WHERE c.relkind = 'v' "
                                   "AND c.oid = " + QByteArray::number(oid);
            ResultGuard r{PQexec(conn, sql.constData())};
            if (PQresultStatus(r.res) == PGRES_TUPLES_OK && PQntuples(r.res) == 1) {
                const QStringList items = ViewSelectItems(QString::fromUtf8(PQgetvalue(r.res, 0, 0)));
                // Matches a bare or table-qualified name with an optional alias: t.price AS cost
                // is plain, while count(t.id) AS n or a cast is computed.
                static const QRegularExpression plain(QStringLiteral(
                    R"(^\s*(("[^"]+"|\w+)\.)?("[^"]+"|\w+)(\s+AS\s+("[^"]+"|\w+))?\s*$)"),
                    QRegularExpression::CaseInsensitiveOption);
                for (int k = 0; k < items.size(); ++k)
                    if (!plain.match(items[k]).hasMatch())
                        computed.insert(k + 1);
            }
            it = computedColumns.insert(oid, computed);
        }
        return it->contains(number);
    }

    QString tableName(unsigned oid)
    {
        auto it = tableNames.constFind(oid);
        if (it != tableNames.constEnd())
            return *it;
        QString name;
        const QByteArray sql = "SELECT relname FROM pg_catalog.pg_class WHERE oid = " + QByteArray::number(oid);
        ResultGuard r{PQexec(conn, sql.constData())};
        if (PQresultStatus(r.res) == PGRES_TUPLES_OK && PQntuples(r.res) == 1)
            name = QString::fromUtf8(PQgetvalue(r.res, 0, 0));
        tableNames.insert(oid, name);
        return name;
    }
};

ServerConnection::ServerConnection(const QString &connectionInfo) : d(std::make_unique<Impl>())
{
    d->info = connectionInfo;
    d->conn = PQconnectdb(connectionInfo.toUtf8().constData());
    if (PQstatus(d->conn) != CONNECTION_OK) {
        // libpq hands back a connection object even when connecting fails. The message lives in it
        // and has to be copied before PQfinish; the pointer is then set to null so that the Impl
        // destructor does not finish it twice.
        const QString message = QString::fromUtf8(PQerrorMessage(d->conn)).trimmed();
        PQfinish(d->conn);
        d->conn = nullptr;
        throw Error(Error::Kind::Engine, QStringLiteral("The database server could not be reached: %1").arg(message));
    }
    d->configure();
}

ServerConnection::~ServerConnection() = default;

QString ServerConnection::ConnectionInfo() const { return d->info; }

qint64 ServerConnection::Execute(const QString &sql, const QVariantList &params, const Jet::Translation *translation)
{
    // A statement on a saved query changes rows through the query's
    // triggers. The server counts the rows of the query; the triggers add up
    // the rows of the tables they change, which is what the file counts.
    const bool throughView = translation && !translation->writtenTable.isEmpty() && Schema()->IsView(translation->writtenTable);
    const QString setting = QString::fromLatin1(kTriggerRowsSetting);
    // Sets the sum to zero first, so that it covers this statement alone. The false makes the
    // setting last for the session, which lets the query after the statement still read it outside
    // a transaction.
    if (throughView)
        ResultGuard{d->run(QStringLiteral("SELECT set_config(?, '0', false)"), {setting})};
    ResultGuard r{d->run(sql, params, translation ? &translation->typedParameters : nullptr)};
    // The server gives an empty string for statements that count no rows, and that converts to 0.
    if (!throughView)
        return QByteArray(PQcmdTuples(r.res)).toLongLong();
    ResultGuard counted{d->run(QStringLiteral("SELECT current_setting(?, true)"), {setting})};
    return QByteArray(PQgetvalue(counted.res, 0, 0)).toLongLong();
}

Recordset ServerConnection::Open(const QString &sql, const QVariantList &params, Connection::Cursor cursor, int maxRows,
                                 const Jet::Translation *translation)
{
    ResultGuard r{d->run(sql, params, translation ? &translation->typedParameters : nullptr)};
    const int ncol = PQnfields(r.res);
    // A statement that returns no rows by nature, such as an UPDATE, gives a closed record set; a
    // query that merely finds nothing gives an open one with its columns.
    if (PQresultStatus(r.res) != PGRES_TUPLES_OK || ncol == 0)
        return Recordset();
    auto data = std::make_shared<RecordsetData>();
    data->forwardOnly = cursor == Connection::Cursor::ForwardOnly;
    int rows = PQntuples(r.res);
    // A negative maxRows means no limit. The server has already sent the whole result, so the
    // limit only spares the conversion and the memory.
    if (maxRows >= 0 && rows > maxRows)
        rows = maxRows;
    data->columns.resize(ncol);
    data->values.reserve(qsizetype(rows) * ncol);
    // Values lie row after row, so the cell at row 2, column 1 of 4 columns is at 2 * 4 + 1 = 9.
    // The typing below relies on this layout.
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < ncol; ++c)
            data->values.append(readCell(r.res, row, c));
    data->rowCount = rows;
    for (int c = 0; c < ncol; ++c) {
        ColumnInfo &info = data->columns[c];
        info.baseName = info.name = QString::fromUtf8(PQfname(r.res, c));
        if (translation) {
            // Translated statements may return names in folded capitals; the translation knows how
            // each was written, keyed in small letters.
            const auto written = translation->resultNames.constFind(info.name.toLower());
            if (written != translation->resultNames.constEnd())
                info.baseName = info.name = *written;
        }
        const unsigned oid = PQftype(r.res, c);
        const unsigned table = PQftable(r.res, c);
        ColumnType type;
        // The server names the view as the source even for its computed columns, hence the second
        // test. Such a column gets no table name and no declared type.
        const bool computed = table != 0 && d->isComputed(table, PQftablecol(r.res, c));
        if (table != 0 && !computed)
            info.table = d->tableName(table);
        if (table != 0 && !computed) {
            // A column straight from a table or view is typed by its declaration, whatever values
            // it holds.
            type = declaredType(oid, PQfmod(r.res, c));
        } else if ((translation || computed) && oid != OidBytea) {
            // A computed column is typed as the file types it: by the kind
            // of its expression, else by its values.
            const Jet::ValueType kind = translation
                ? translation->resultTypes.value(info.baseName.toLower(), Jet::ValueType::Unknown)
                : Jet::ValueType::Unknown;
            type = Typing::Computed(kind, data->values, ncol, c, rows);
            for (int row = 0; row < rows; ++row) {
                // The cells were read by the server's type, so they are brought into line with the
                // type just chosen: a whole number -1 in a yes/no column becomes true, and a
                // number in a text column its text. Nulls stay null.
                QVariant &v = data->values[row * ncol + c];
                if (!v.isValid())
                    continue;
                if (type.code == TypeDate && v.typeId() == QMetaType::QString)
                    v = dateValue(v.toString());
                else if (type.code == TypeBoolean)
                    v = v.toDouble() != 0;
                else if ((type.code == TypeText || type.code == TypeMemo) && v.typeId() != QMetaType::QString)
                    v = v.toString();
            }
        } else if (isTextType(oid)) {
            type = Typing::Computed(Jet::ValueType::Text, data->values, ncol, c, rows);
        } else if (oid == OidInt4 || oid == OidInt8) {
            type = Typing::Inferred(data->values, ncol, c, rows);
            if (type.code == TypeText)
                type = {TypeInteger, 4}; // no rows to tell by
        } else {
            // Any type left over has no length to go by; -1 says so.
            type = declaredType(oid, -1);
        }
        info.type = type.code;
        info.definedSize = type.definedSize;
    }
    // Two result columns of one name are told apart by their tables.
    for (int c = 0; c < ncol; ++c) {
        ColumnInfo &info = data->columns[c];
        // Base names are compared because the loop changes name as it goes. With id from both A
        // and B the columns become A.id and B.id, while baseName stays id; a computed column has
        // no table and keeps its name.
        for (int o = 0; o < ncol; ++o)
            if (o != c && data->columns[o].baseName.compare(info.baseName, Qt::CaseInsensitive) == 0) {
                if (!info.table.isEmpty())
                    info.name = info.table + '.' + info.baseName;
                break;
            }
    }
    return Recordset(data);
}

// Sends the text as it stands, with no values and no placeholder rewriting, because PQexec, unlike
// the call in run, takes several statements at once. Inside a transaction the whole script is one
// step: if one statement fails, those before it are undone too.
void ServerConnection::ExecuteScript(const QString &script)
{
    d->ensureConnected();
    if (d->level > 0)
        d->simple("SAVEPOINT tarvo_statement");
    ResultGuard r{PQexec(d->conn, script.toUtf8().constData())};
    const ExecStatusType st = PQresultStatus(r.res);
    // A script of nothing but blanks or comments is reported as an empty query and counts as done.
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY) {
        if (d->level > 0)
            d->simple("RELEASE SAVEPOINT tarvo_statement");
        return;
    }
    Error e = d->serverError(r.res);
    if (PQstatus(d->conn) == CONNECTION_BAD)
        d->level = 0;
    else if (d->level > 0)
        d->simple("ROLLBACK TO SAVEPOINT tarvo_statement");
    throw e;
}

Jet::SchemaLookup *ServerConnection::Schema()
{
    // Loaded at first use and kept. Open is called without a translation here, so it does not come
    // back to Schema while the load is under way.
    if (!d->schema.loaded)
        d->schema.load(Open(QStringLiteral(
                                "SELECT c.relname, c.relkind, a.attname, format_type(a.atttypid, a.atttypmod), "
                                "coalesce(co.collname, '') FROM pg_catalog.pg_class c "
                                "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                                "LEFT JOIN pg_catalog.pg_collation co ON co.oid = a.attcollation "
                                "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v', 'p') ORDER BY c.relname, a.attnum"),
                            {}, Connection::Cursor::Static, -1));
    return &d->schema;
}

void ServerConnection::ForgetSchema()
{
    // The object is replaced in place, so a pointer from an earlier Schema call stays valid but
    // finds nothing until Schema is called again to load it.
    d->schema = ServerSchema();
    d->tableNames.clear();
    d->computedColumns.clear();
}

QString ServerConnection::TableName(const QString &tableOrView)
{
    // Finds the declared spelling without regard to capitals. False sorts before true, so with
    // both Orders and orders present an exact match comes first. An empty string means there is no
    // such table or view.
    const Recordset rs = Open(QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c "
                                             "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                             "WHERE c.relkind IN ('r', 'v', 'p') AND n.nspname = current_schema() "
                                             "AND lower(c.relname) = lower(?) ORDER BY c.relname <> ? LIMIT 1"),
                              {tableOrView, tableOrView}, Connection::Cursor::Static, -1);
    return rs.RecordCount() > 0 ? rs.Value(0).toString() : QString();
}

QVector<ColumnInfo> ServerConnection::Columns(const QString &tableOrView)
{
    const QString name = TableName(tableOrView);
    // LIMIT 0 fetches no rows but still describes the columns, and Open does the typing. For an
    // unknown name the caller's own spelling is sent, so the server's error names it.
    const Recordset rs = Open(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoteName(name.isEmpty() ? tableOrView : name)),
                              {}, Connection::Cursor::Static, -1);
    return rs.IsOpen() ? rs.Data()->columns : QVector<ColumnInfo>();
}

void ServerConnection::BeginTrans()
{
    d->ensureConnected();
    if (d->level == 0) {
        // The write lock is taken right at the start, so transactions begun here run one after
        // another, and a wait beyond lock_timeout fails before any work is done.
        d->simple("BEGIN");
        try {
            d->simple(kWriteLock);
        } catch (...) {
            if (PQstatus(d->conn) == CONNECTION_OK)
                PQclear(PQexec(d->conn, "ROLLBACK"));
            throw;
        }
    } else {
        // The name comes from the level before it is raised: beginning at level 1 sets tarvo_1 and
        // moves to level 2.
        d->simple(QStringLiteral("SAVEPOINT tarvo_%1").arg(d->level).toUtf8());
    }
    // Raised only once the server has agreed, so a failed begin needs no rollback by the caller.
    ++d->level;
}

void ServerConnection::CommitTrans()
{
    if (d->level == 0)
        throw Error(Error::Kind::Usage, QStringLiteral("No transaction is active."));
    // The server answers COMMIT of a failed transaction by rolling back without reporting an
    // error, so the state is checked beforehand. The level stays as it was, and the caller still
    // has to call RollbackTrans.
    if (!d->conn || PQstatus(d->conn) != CONNECTION_OK || PQtransactionStatus(d->conn) != PQTRANS_INTRANS)
        throw Error(Error::Kind::Engine, kRolledBack);
    if (d->level == 1)
        d->simple("COMMIT");
    else
        d->simple(QStringLiteral("RELEASE SAVEPOINT tarvo_%1").arg(d->level - 1).toUtf8());
    --d->level;
}

void ServerConnection::RollbackTrans()
{
    if (d->level == 0)
        throw Error(Error::Kind::Usage, QStringLiteral("No transaction is active."));
    // A transaction the server has ended (the connection gone) has nothing
    // left to undo: each level only needs ending here.
    const bool alive = d->conn && PQstatus(d->conn) == CONNECTION_OK && PQtransactionStatus(d->conn) != PQTRANS_IDLE;
    // Lowered before the server is asked, so the level comes down even if the command fails, and
    // the new value is the number in the savepoint's name.
    --d->level;
    if (!alive)
        return;
    if (d->level == 0) {
        d->simple("ROLLBACK");
    } else {
        const QByteArray name = QStringLiteral("tarvo_%1").arg(d->level).toUtf8();
        // Undoes the inner level but keeps its savepoint, which the next line removes; the outer
        // levels go on.
        d->simple("ROLLBACK TO SAVEPOINT " + name);
        d->simple("RELEASE SAVEPOINT " + name);
    }
}

namespace {

// Runs one of the server's client programs with its arguments (no shell);
// a failure is told with what the program said.
void runClient(const QString &program, const QStringList &args, const QString &what)
{
    QProcess p;
    // Error output is merged in so that the message below can quote what the program complained
    // about.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Arguments are passed as a list, so a path with blanks needs no quoting.
    p.start(program, args);
    if (!p.waitForStarted())
        throw Error(Error::Kind::Engine,
                    QStringLiteral("The %1 of a database on a server needs the server's client program %2, "
                                   "which could not be started.").arg(what, program));
    // Waits without a time limit, since a large database may take long; the calling thread is held
    // until then.
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw Error(Error::Kind::Engine, QStringLiteral("The %1 failed: %2")
                                             .arg(what, QString::fromLocal8Bit(p.readAll()).trimmed()));
}

} // namespace

void ServerConnection::BackupTo(const QString &path)
{
    d->ensureConnected();
    try {
        // The program connects by itself with the same connection text, so changes not yet
        // committed on this connection are not in the backup.
        runClient(QStringLiteral("pg_dump"),
                  {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"), QStringLiteral("--file"), path,
                   QStringLiteral("--dbname"), d->info},
                  QStringLiteral("backup"));
    } catch (...) {
        // A dump broken off midway must not be left to pass for a backup.
        QFile::remove(path);
        throw;
    }
}

void ServerConnection::RestoreFrom(const QString &path)
{
    // The program works over its own connection and replaces the tables, so it would wait on locks
    // that an open transaction here still holds.
    if (d->level > 0)
        throw Error(Error::Kind::Usage, QStringLiteral("A database cannot be restored inside a transaction."));
    d->ensureConnected();
    // The single transaction with exit on the first error means a failed restore leaves the
    // database as it was.
    runClient(QStringLiteral("pg_restore"),
              {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
               QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"), QStringLiteral("--dbname"), d->info, path},
              QStringLiteral("restore"));
    // Restored tables and views get new identifiers, so names and definitions cached under the old
    // ones no longer hold.
    ForgetSchema();
}

int ServerConnection::TransactionLevel() const { return d->level; }

qint64 ServerConnection::LastInsertId()
{
    // The last number the session drew from a counter column.
    try {
        const Recordset rs = Open(QStringLiteral("SELECT lastval()"), {}, Connection::Cursor::Static, -1);
        return rs.RecordCount() > 0 ? rs.Value(0).toLongLong() : 0;
    } catch (const Error &) {
        // The server raises an error when the session has drawn no number yet, which is told as 0.
        // Within a transaction the savepoint in run has already undone the failed query, so the
        // transaction goes on.
        return 0;
    }
}

} // namespace Db
