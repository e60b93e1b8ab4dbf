/*
 * Builds, checks and upgrades the two SQLite files of a program folder, and checks and upgrades
 * the same databases on a PostgreSQL server. The embedded scripts are the one source: a build runs
 * them into a new file, while a check or an upgrade runs them into an in-memory database and
 * compares the real one with it. Checks read through the Checked interface, so one comparison
 * serves files and servers. Upgrades change views, triggers and indexes only, in one transaction
 * per database. The local class Db is the SQLite handle; the database layer's namespace of that
 * name is written ::Db.
 */
#include "core/schema/Schema.h"

#include "core/schema/PasswordHash.h"
#include "core/schema/ServerViews.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QVariant>
#include <QVector>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper stands before Schema opens.
static void InitSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace Schema {

namespace {

// Owner and group may read and write, others have no access.
constexpr mode_t FileMode = 0660;

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// An open SQLite handle that closes itself.
class Db {
public:
    Db() = default;
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;
    ~Db() { Close(); }

    bool Open(const QString &path, int flags, QString *error)
    {
        // Even a failed open usually leaves a handle that holds the message and has to be closed.
        // It is null only when SQLite could not allocate one; the text then comes from the result
        // code.
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            SetError(error, QStringLiteral("%1: %2").arg(path, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                                                     : QString::fromUtf8(sqlite3_errstr(rc))));
            Close();
            return false;
        }
        sqlite3_extended_result_codes(m_db, 1);
        // Another program's short write waits instead of failing at once.
        sqlite3_busy_timeout(m_db, 5000);
        return true;
    }

    void Close()
    {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

    // Runs every statement in the text in turn and stops at the first that fails; those before it
    // have taken effect. Callers that need all or nothing open a transaction around it.
    bool Exec(const QString &sql, QString *error)
    {
        char *message = nullptr;
        const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            SetError(error, message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(m_db)));
            // SQLite allocated the message, so it goes back through sqlite3_free, which accepts
            // null.
            sqlite3_free(message);
            return false;
        }
        return true;
    }

    // Runs one statement with text parameters bound in order; collects rows
    // of text values.
    bool Query(const QString &sql, const QVector<QVariant> &params,
               QVector<QVector<QVariant>> *rows, QString *error) const
    {
        sqlite3_stmt *stmt = nullptr;
        // Only the first statement of the text is compiled; anything after it would be ignored.
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            SetError(error, QString::fromUtf8(sqlite3_errmsg(m_db)));
            return false;
        }
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &v = params[i];
            // The type of each value decides how it is bound, because SQLite may treat the integer
            // 1 and the text '1' as different. Values read by Query() can so be passed back in as
            // parameters and keep their type. Positions count from 1, hence i + 1.
            if (!v.isValid() || v.isNull()) {
                sqlite3_bind_null(stmt, i + 1);
            } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
                sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            } else if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(stmt, i + 1, v.toDouble());
            } else {
                const QByteArray text = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy: the byte array is gone at the
                // end of this block, before the statement runs.
                sqlite3_bind_text(stmt, i + 1, text.constData(), text.size(), SQLITE_TRANSIENT);
            }
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // Without a place for the rows the loop still steps to the end, so that the statement
            // runs completely and a late error is noticed.
            if (!rows)
                continue;
            QVector<QVariant> row;
            const int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_NULL: row.append(QVariant()); break;
                case SQLITE_INTEGER: row.append(QVariant(qlonglong(sqlite3_column_int64(stmt, c)))); break;
                case SQLITE_FLOAT: row.append(QVariant(sqlite3_column_double(stmt, c))); break;
                default:
                    // Blobs arrive here as well and are read as UTF-8 text.
                    row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                                 sqlite3_column_bytes(stmt, c)));
                }
            }
            rows->append(row);
        }
        const bool ok = rc == SQLITE_DONE;
        if (!ok)
            SetError(error, QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_finalize(stmt);
        return ok;
    }

    // The declared type of a table column with its collation when that is
    // not the default one ("VARCHAR(20) COLLATE NOCASE").
    QString Declaration(const QString &table, const QString &column) const
    {
        const char *type = nullptr, *collation = nullptr;
        // SQLite reports an error for a missing table or column and also for a view, so all of
        // these give an empty text. The two strings belong to SQLite and are copied into the
        // result at once.
        if (sqlite3_table_column_metadata(m_db, "main", table.toUtf8().constData(), column.toUtf8().constData(),
                                          &type, &collation, nullptr, nullptr, nullptr) != SQLITE_OK)
            return QString();
        QString text = QString::fromUtf8(type ? type : "");
        // BINARY is SQLite's default collation and is left out, so a plain column reads
        // "VARCHAR(20)" whether or not its script names it.
        if (collation && qstricmp(collation, "BINARY") != 0)
            text += QStringLiteral(" COLLATE ") + QString::fromUtf8(collation);
        return text.trimmed();
    }

    // The extended result code of the last failed call.
    int LastCode() const { return sqlite3_extended_errcode(m_db); }

private:
    sqlite3 *m_db = nullptr;
};

// Creates an empty file with the delivered mode; fails when it exists.
bool CreateEmptyFile(const QString &path, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes this fail when the path exists, even if another process created it after the
    // caller looked.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, FileMode);
    if (fd < 0) {
        SetError(error, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    // The process's umask may have taken bits away: set the mode exactly.
    const bool ok = ::fchmod(fd, FileMode) == 0;
    // close() may change errno, so the reason of a failed fchmod() is kept for the message.
    const int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        SetError(error, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(savedErrno))));
        ::unlink(name.constData());
        return false;
    }
    return true;
}

void RemoveWithCompanions(const QString &path)
{
    // The empty suffix is the database file itself. Files that are not there are passed over
    // without an error.
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Builds a database file at path from a function that fills an open handle.
template <typename Fill>
bool BuildFile(const QString &path, QString *error, Fill fill)
{
    // The empty file is made first, so that it has its mode before any content; SQLite takes a
    // file of length zero as a new database. The fill function runs inside one transaction, and
    // after any failure the file is removed, so a file left at path by this function is complete.
    if (QFileInfo::exists(path)) {
        SetError(error, QStringLiteral("%1 already exists").arg(path));
        return false;
    }
    if (!CreateEmptyFile(path, error))
        return false;
    bool ok;
    {
        // The inner block closes the handle before a failed file is removed. Closing also rolls
        // back a transaction that never reached COMMIT.
        Db db;
        ok = db.Open(path, SQLITE_OPEN_READWRITE, error)
            && db.Exec(QStringLiteral("BEGIN IMMEDIATE"), error)
            && fill(db, error)
            && db.Exec(QStringLiteral("COMMIT"), error);
    }
    if (!ok)
        RemoveWithCompanions(path);
    return ok;
}

// Runs the scripts in a fixed order and stops at the first failure; undoing the earlier ones is
// left to the caller, by its transaction or by dropping the database. The name of the failing
// script goes in front of SQLite's message. The ADMIN row comes from here and not from a script,
// because its hash differs for each database.
bool FillMain(Db &db, const QString &adminHash, bool demo, QString *error)
{
    QString detail;
    auto run = [&](const char *name) {
        if (db.Exec(Script(QLatin1String(name)), &detail))
            return true;
        SetError(error, QStringLiteral("%1: %2").arg(QLatin1String(name), detail));
        return false;
    };
    if (!run("main.sql") || !run("indexes.sql") || !run("views.sql") || !run("seed.sql"))
        return false;
    if (!db.Query(QStringLiteral("INSERT INTO UserInfo (UserCode, Pass) VALUES ('ADMIN', ?)"),
                  {adminHash}, nullptr, error))
        return false;
    return !demo || run("demo.sql");
}

// For the text of problem lines only: a null gives Null, a text gives 'ADMIN', a number stays
// bare. Quotes within a value are not doubled, so the result must not be put into a statement.
QString Quoted(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("Null");
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    return v.toString();
}

// A column as its database lists it. CompareColumns() uses the name only and asks Declaration()
// for the type, which includes the collation.
struct Column {
    QString name;
    QString type;
};

QVector<Column> Columns(const Db &db, const QString &object)
{
    // table_info answers for views as well as tables, one row per column in their order; fields 1
    // and 2 are the name and the declared type. An unknown object or a failed query gives an empty
    // list.
    QVector<QVector<QVariant>> rows;
    QVector<Column> result;
    // Names come from sqlite_master of the expected database, never from input.
    if (db.Query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(object), {}, &rows, nullptr))
        for (const auto &row : rows)
            result.append({row[1].toString(), row[2].toString()});
    return result;
}

// Seed rows that must exist, identified by these columns.
struct RequiredRows {
    const char *table;
    QStringList keys;
};

// Only the identifying columns are named here. The values that must be present are read from the
// in-memory database, so a new seed row in a listed table is checked without a change here, while
// a table not listed has no rows checked.
const QVector<RequiredRows> &MainRequiredRows()
{
    static const QVector<RequiredRows> rows = {
        {"MasterList", {"FldName"}},
        {"CounterProfile", {"CounterName", "Prefix"}},
        {"UserInfo", {"UserCode"}},
        {"Authority", {"FirmName", "UserCode", "ModuleName"}},
        {"Help", {"frmName", "Ctlname"}},
        {"Owner", {"CCode"}},
        {"OwnerSetup", {"Serial"}},
        {"ReportPageSetup", {"CCode"}},
        {"Centre", {"CentreCode"}},
        {"Dept", {"DeptID"}},
        {"TestGroup", {"GroupName"}},
        {"Test", {"TestCode"}},
        {"TestItem", {"TestCode", "ItemOrder"}},
        {"TestProfile", {"TestID", "TestProfileItemID"}},
        {"Sample", {"SampleName"}},
        {"Prefix", {"Prefix"}},
    };
    return rows;
}

const QVector<RequiredRows> &CellRequiredRows()
{
    static const QVector<RequiredRows> rows = {{"Settings", {"CellType"}}};
    return rows;
}

// A stored definition of a table, view, trigger or index (indexes that SQLite
// makes for itself have none and are left out).
struct Definition {
    QString name;
    QString sql;
};

QVector<Definition> OrderedDefinitions(const Db &db, const QString &type)
{
    QVector<QVector<QVariant>> rows;
    QVector<Definition> result;
    // In a database just filled from the scripts the rowid order is the order of creation, so an
    // object comes after those it was built on. The upgrades create objects in this order and
    // depend on it. A failed query gives an empty list.
    db.Query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = ? AND sql IS NOT NULL "
                            "AND name NOT LIKE 'sqlite_%' ORDER BY rowid"),
             {type}, &rows, nullptr);
    for (const auto &row : rows)
        result.append({row[0].toString(), row[1].toString()});
    return result;
}

// The definitions of a kind by name in lower case.
QHash<QString, QString> Definitions(const Db &db, const QString &type)
{
    // SQLite compares object names without regard to case, hence the lower-case keys; lookups have
    // to lower the name in the same way.
    QHash<QString, QString> result;
    for (const Definition &d : OrderedDefinitions(db, type))
        result.insert(d.name.toLower(), d.sql);
    return result;
}

// The database a check reads: a file, or a database server.
class Checked {
public:
    virtual ~Checked() = default;
    // The definitions of a kind (table, view, trigger, index) by name in
    // small letters.
    virtual QHash<QString, QString> Definitions(const QString &type) = 0;
    // The columns in their own order and spelling; empty for an object that is not there.
    virtual QVector<Column> Columns(const QString &object) = 0;
    // A table column's type as the scripts declare it ("VARCHAR(20)
    // COLLATE NOCASE"), or an empty text.
    virtual QString Declaration(const QString &table, const QString &column) = 0;
    // Whether a row of the table holds the values in the quoted columns;
    // false with *error when the table cannot be read.
    virtual bool HasRow(const QString &table, const QStringList &quotedColumns, const QVector<QVariant> &values,
                        bool *found, QString *error) = 0;
};

class CheckedFile : public Checked {
public:
    // Refers to the caller's handle and does not own it, so the handle must outlive this object.
    explicit CheckedFile(const Db &db) : m_db(db) {}
    // Schema:: is needed here and in Columns(): the bare name would find the member function
    // itself and not the free one.
    QHash<QString, QString> Definitions(const QString &type) override { return Schema::Definitions(m_db, type); }
    QVector<Column> Columns(const QString &object) override { return Schema::Columns(m_db, object); }
    QString Declaration(const QString &table, const QString &column) override { return m_db.Declaration(table, column); }
    bool HasRow(const QString &table, const QStringList &quotedColumns, const QVector<QVariant> &values, bool *found,
                QString *error) override
    {
        // IS holds for two nulls, where = would not, so a required row with a null among its keys
        // can still be found.
        QStringList conditions;
        for (const QString &k : quotedColumns)
            conditions.append(k + QStringLiteral(" IS ?"));
        QVector<QVector<QVariant>> rows;
        if (!m_db.Query(QStringLiteral("SELECT 1 FROM \"%1\" WHERE %2 LIMIT 1").arg(table, conditions.join(QStringLiteral(" AND "))),
                        values, &rows, error))
            return false;
        *found = !rows.isEmpty();
        return true;
    }

private:
    const Db &m_db;
};

// A laboratory database on a database server, read for the check through
// its catalogue; its views, triggers and indexes keep the file's definitions
// they were made from as their comments.
class CheckedServer : public Checked {
public:
    // The connection is the caller's and must outlive this object. Errors of the catalogue queries
    // pass through as ::Db::Error to CheckServer() or UpgradeServer(); HasRow() alone catches its
    // own.
    explicit CheckedServer(::Db::Connection &server) : m_server(server) {}

    QHash<QString, QString> Definitions(const QString &type) override
    {
        // Each query gives a name and a definition text, and %1 takes the join that keeps it to
        // the current schema. Tables give an empty text because only their presence is looked up;
        // their columns are compared one by one. The tgisinternal test leaves out triggers that
        // the server makes for its own constraints.
        static const QHash<QString, QString> queries = {
            {QStringLiteral("table"), QStringLiteral("SELECT c.relname, '' FROM pg_catalog.pg_class c %1 AND c.relkind IN ('r', 'p')")},
            {QStringLiteral("view"),
             QStringLiteral("SELECT c.relname, obj_description(c.oid, 'pg_class') FROM pg_catalog.pg_class c %1 AND c.relkind = 'v'")},
            {QStringLiteral("index"),
             QStringLiteral("SELECT c.relname, obj_description(c.oid, 'pg_class') FROM pg_catalog.pg_class c %1 AND c.relkind = 'i'")},
            {QStringLiteral("trigger"),
             QStringLiteral("SELECT t.tgname, obj_description(t.oid, 'pg_trigger') FROM pg_catalog.pg_trigger t "
                            "JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid %1 AND NOT t.tgisinternal")},
        };
        QHash<QString, QString> result;
        for (::Db::Recordset rs = m_server.OpenRecordsetNative(queries.value(type).arg(QLatin1String(
                 "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema()")));
             !rs.Eof(); rs.MoveNext())
            result.insert(rs.Value(0).toString().toLower(), rs.Value(1).toString());
        return result;
    }

    QVector<Column> Columns(const QString &object) override
    {
        // The name is bound twice because Relation() has two placeholders. Numbers above 0 leave
        // out the server's system columns, and attisdropped leaves out removed columns, which stay
        // in the catalogue.
        QVector<Column> result;
        for (::Db::Recordset rs = m_server.OpenRecordsetNative(
                 QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_catalog.pg_attribute a "
                                "WHERE a.attrelid = (%1) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum")
                     .arg(Relation()),
                 {object, object});
             !rs.Eof(); rs.MoveNext())
            result.append({rs.Value(0).toString(), rs.Value(1).toString()});
        return result;
    }

    // The server's type written as the scripts declare the file's.
    QString Declaration(const QString &table, const QString &column) override
    {
        // The first two parameters belong to Relation(). The column is matched in its exact
        // spelling, so callers pass the name as Columns() gave it and not as the scripts write it.
        const ::Db::Recordset rs = m_server.OpenRecordsetNative(
            QStringLiteral("SELECT format_type(a.atttypid, a.atttypmod), coalesce(co.collname, '') FROM pg_catalog.pg_attribute a "
                           "LEFT JOIN pg_catalog.pg_collation co ON co.oid = a.attcollation "
                           "WHERE a.attrelid = (%1) AND a.attname = ? AND a.attnum > 0 AND NOT a.attisdropped")
                .arg(Relation()),
            {table, table, column});
        if (rs.Eof())
            return QString();
        static const QRegularExpression varchar(QStringLiteral("^character varying\\((\\d+)\\)$"));
        static const QHash<QString, QString> names = {
            {QStringLiteral("text"), QStringLiteral("LONGTEXT")},        {QStringLiteral("integer"), QStringLiteral("INTEGER")},
            {QStringLiteral("double precision"), QStringLiteral("DOUBLE")},
            {QStringLiteral("timestamp without time zone"), QStringLiteral("DATETIME")},
            {QStringLiteral("boolean"), QStringLiteral("BOOLEAN")},      {QStringLiteral("smallint"), QStringLiteral("BOOLEAN")},
            {QStringLiteral("bytea"), QStringLiteral("LONGBLOB")}};
        const QString type = rs.Value(0).toString(), collation = rs.Value(1).toString();
        const auto m = varchar.match(type);
        // For example "character varying(20)" becomes VARCHAR(20) and "bytea" becomes LONGBLOB.
        // boolean and smallint both become BOOLEAN, so either passes for a BOOLEAN column. A type
        // not in the table keeps the server's name and shows under it in the problem line.
        QString text = m.hasMatch() ? QStringLiteral("VARCHAR(%1)").arg(m.captured(1)) : names.value(type, type);
        // tarvo_nocase is the server's counterpart of NOCASE. The default collation is left out
        // just as BINARY is for a file, and types without a collation gave an empty text in the
        // query.
        if (collation == QLatin1String("tarvo_nocase"))
            text += QStringLiteral(" COLLATE NOCASE");
        else if (!collation.isEmpty() && collation != QLatin1String("default"))
            text += QStringLiteral(" COLLATE ") + collation;
        return text;
    }

    bool HasRow(const QString &table, const QStringList &quotedColumns, const QVector<QVariant> &values, bool *found,
                QString *error) override
    {
        // The server's form of a comparison that holds for two nulls, matching IS in CheckedFile.
        QStringList conditions;
        for (const QString &k : quotedColumns)
            conditions.append(k + QStringLiteral(" IS NOT DISTINCT FROM ?"));
        // Caught here so that an unreadable table becomes one problem line and the check goes on
        // with the next table.
        try {
            *found = !m_server.OpenRecordsetNative(QStringLiteral("SELECT 1 FROM \"%1\" WHERE %2 LIMIT 1")
                                                       .arg(table, conditions.join(QStringLiteral(" AND "))),
                                                   QVariantList(values.begin(), values.end()))
                          .Eof();
            return true;
        } catch (const ::Db::Error &e) {
            SetError(error, e.Description());
            return false;
        }
    }

private:
    // The table or view of a name in any case (its own spelling first).
    static QString Relation()
    {
        // Both placeholders take the same name. False sorts before true, so of two relations that
        // differ only in case the one spelled exactly like the name comes first. With no match the
        // subquery is null and the callers' conditions find no column.
        return QStringLiteral("SELECT c.oid FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                              "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v') "
                              "AND lower(c.relname) = lower(?) ORDER BY c.relname <> ? LIMIT 1");
    }

    ::Db::Connection &m_server;
};

void CompareColumns(const QString &kind, const QString &name, const Db &expected, Checked &actual,
                    bool compareTypes, QStringList *problems)
{
    // Reports columns that are missing, of another type or in another order; additional columns
    // are accepted. With A, B, C expected and C, X, A found, B is missing, X is ignored, and the
    // shared columns read A, C against C, A, which is an order problem.
    const QVector<Column> want = Columns(expected, name);
    const QVector<Column> have = actual.Columns(name);
    QHash<QString, int> haveIndex;
    for (int i = 0; i < have.size(); ++i)
        haveIndex.insert(have[i].name.toLower(), i);

    // The expected columns that were found, in the expected order and in small letters; the order
    // test below compares against this.
    QStringList wantPresent;
    for (const Column &c : want) {
        const auto it = haveIndex.constFind(c.name.toLower());
        if (it == haveIndex.cend()) {
            problems->append(QStringLiteral("missing column: %1.%2").arg(name, c.name));
            continue;
        }
        wantPresent.append(c.name.toLower());
        // Off for views: Declaration() knows no type for a view's column on the expected side, so
        // there is nothing to compare with.
        if (compareTypes) {
            const QString wantType = expected.Declaration(name, c.name);
            // Asks with the checked database's own spelling of the column, which the server lookup
            // needs.
            const QString haveType = actual.Declaration(name, have[*it].name);
            if (haveType.compare(wantType, Qt::CaseInsensitive) != 0)
                problems->append(QStringLiteral("column of another type: %1.%2 is %3, expected %4")
                                     .arg(name, c.name, haveType.isEmpty() ? QStringLiteral("untyped") : haveType,
                                          wantType));
        }
    }
    QStringList haveOrder;
    for (const Column &c : have)
        if (wantPresent.contains(c.name.toLower()))
            haveOrder.append(c.name.toLower());
    if (haveOrder != wantPresent) {
        // The comparison used small letters; these lists repeat it in each side's own spelling for
        // the message.
        QStringList wantNames, haveNames;
        for (const Column &c : want)
            if (wantPresent.contains(c.name.toLower()))
                wantNames.append(c.name);
        for (const Column &c : have)
            if (wantPresent.contains(c.name.toLower()))
                haveNames.append(c.name);
        problems->append(QStringLiteral("column order of %1 %2: expected %3; found %4")
                             .arg(kind, name, wantNames.join(QStringLiteral(", ")),
                                  haveNames.join(QStringLiteral(", "))));
    }
}

// Looks only for the presence of the identifying values. Other columns of a seeded row may differ
// and more rows may exist, so data changed in use is not a problem as long as those values remain.
void CompareRows(const QVector<RequiredRows> &required, const Db &expected, Checked &actual,
                 const QHash<QString, QString> &actualTables, QStringList *problems)
{
    for (const RequiredRows &r : required) {
        const QString table = QLatin1String(r.table);
        if (!actualTables.contains(table.toLower()))
            continue;  // already reported as a missing table
        QStringList quotedKeys;
        for (const QString &k : r.keys)
            quotedKeys.append(QLatin1Char('"') + k + QLatin1Char('"'));
        QVector<QVector<QVariant>> wanted;
        // Rows with the same identifying values are asked for once, so a missing one gives one
        // line and not several.
        expected.Query(QStringLiteral("SELECT DISTINCT %1 FROM \"%2\"").arg(quotedKeys.join(QLatin1Char(',')), table),
                       {}, &wanted, nullptr);
        for (const auto &key : wanted) {
            bool found = false;
            QString detail;
            if (!actual.HasRow(table, quotedKeys, key, &found, &detail)) {
                problems->append(QStringLiteral("cannot read %1: %2").arg(table, detail));
                // The next key would fail in the same way, so the rest of this table is left out.
                break;
            }
            if (!found) {
                // Gives lines such as "missing row: UserInfo (UserCode = 'ADMIN')".
                QStringList parts;
                for (int i = 0; i < r.keys.size(); ++i)
                    parts.append(r.keys[i] + QStringLiteral(" = ") + Quoted(key[i]));
                problems->append(QStringLiteral("missing row: %1 (%2)").arg(table, parts.join(QStringLiteral(", "))));
            }
        }
    }
}

// Two definitions are the same when they differ only in white space.
bool SameDefinition(const QString &a, const QString &b)
{
    // Runs of white space count as one blank and the ends are cut off. Letter case still counts,
    // so a keyword written in another case makes a different definition.
    return a.simplified() == b.simplified();
}

// The definition of a unique index without its uniqueness (for a table
// whose rows do not allow it); other texts unchanged.
QString WithoutUniqueness(const QString &sql)
{
    // Anchored at the start, so only the leading keywords change: "CREATE UNIQUE INDEX a ON t (x)"
    // becomes "CREATE INDEX a ON t (x)". Texts of views and triggers come back unchanged, and
    // callers rely on that.
    static const QRegularExpression unique(QStringLiteral("^\\s*CREATE\\s+UNIQUE\\s+INDEX\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString text = sql;
    return text.replace(unique, QStringLiteral("CREATE INDEX"));
}

// Makes a name usable as an identifier in a statement: a quote inside is doubled, so a"b becomes
// "a""b".
QString Quote(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Brings the views, triggers and indexes of one database to the expected
// definitions in one transaction; writes no row.
bool UpgradeDatabase(const QString &path, const Db &expected, QStringList *changes, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        SetError(error, QStringLiteral("missing file: %1").arg(path));
        return false;
    }
    Db actual;
    if (!actual.Open(path, SQLITE_OPEN_READWRITE, error))
        return false;
    // Collected here and handed over after COMMIT only, so an upgrade that was rolled back reports
    // no changes.
    QStringList done;
    // Writes the message before rolling back, and the ROLLBACK gets no error pointer, so its own
    // result cannot replace the cause. When BEGIN itself failed there is nothing to roll back and
    // that error is ignored.
    auto fail = [&](const QString &what, const QString &detail) {
        SetError(error, QStringLiteral("%1: %2: %3").arg(path, what, detail));
        actual.Exec(QStringLiteral("ROLLBACK"), nullptr);
        return false;
    };
    QString detail;
    // IMMEDIATE takes the write lock now, waiting up to the five seconds set in Open(). The
    // definitions read below then cannot be changed by another program before they are replaced.
    if (!actual.Exec(QStringLiteral("BEGIN IMMEDIATE"), &detail))
        return fail(QStringLiteral("cannot take the write lock"), detail);

    // Views first (dropping a view drops its triggers), then triggers, then
    // indexes.
    for (const char *kind : {"view", "trigger", "index"}) {
        const QString type = QLatin1String(kind);
        const QString keyword = type.toUpper();
        for (const Definition &want : OrderedDefinitions(expected, type)) {
            // Read again for each object, because earlier steps change what is there: the triggers
            // of a replaced view are gone by the time the trigger pass comes, and are then added
            // again.
            const QHash<QString, QString> have = Definitions(actual, type);
            const auto it = have.constFind(want.name.toLower());
            if (it != have.cend() && SameDefinition(*it, want.sql))
                continue;
            const bool replace = it != have.cend();
            if (replace && !actual.Exec(QStringLiteral("DROP %1 %2").arg(keyword, Quote(want.name)), &detail))
                return fail(want.name, detail);
            QString note = replace ? QStringLiteral("%1 replaced: %2") : QStringLiteral("%1 added: %2");
            if (type == QLatin1String("index")) {
                // A unique index over rows that share a value is made without
                // its uniqueness, inside a savepoint so that the failed try
                // leaves nothing behind.
                actual.Exec(QStringLiteral("SAVEPOINT unique_try"), nullptr);
                if (actual.Exec(want.sql, &detail)) {
                    actual.Exec(QStringLiteral("RELEASE unique_try"), nullptr);
                } else {
                    // With extended codes on, the low byte holds the general class: a unique
                    // violation is 2067, that is 8 * 256 + 19, and 19 is SQLITE_CONSTRAINT. It has
                    // to be read before the ROLLBACK below, which sets a new code.
                    const bool duplicates = (actual.LastCode() & 0xff) == SQLITE_CONSTRAINT;
                    actual.Exec(QStringLiteral("ROLLBACK TO unique_try"), nullptr);
                    // ROLLBACK TO undoes the work but leaves the savepoint open, so it has to be
                    // released as well.
                    actual.Exec(QStringLiteral("RELEASE unique_try"), nullptr);
                    const QString plain = WithoutUniqueness(want.sql);
                    // Another cause than a constraint, or an index that was not unique to begin
                    // with, cannot be helped by dropping the uniqueness, so the whole upgrade
                    // fails.
                    if (!duplicates || plain == want.sql)
                        return fail(want.name, detail);
                    // A plain index never equals the unique definition, so each upgrade comes
                    // through here again and tries the unique form first. Once no rows share a
                    // value, the index becomes unique by itself.
                    if (replace && SameDefinition(*it, plain)) {
                        // It was the plain index already: put it back as it was.
                        if (!actual.Exec(plain, &detail))
                            return fail(want.name, detail);
                        done.append(QStringLiteral("index kept without uniqueness: %1 (some rows share a value)")
                                        .arg(want.name));
                        // Passes over the general line below, since this index has just got its
                        // own.
                        continue;
                    }
                    if (!actual.Exec(plain, &detail))
                        return fail(want.name, detail);
                    note = QStringLiteral("%1 added without uniqueness (some rows share a value): %2");
                }
            } else if (!actual.Exec(want.sql, &detail)) {
                return fail(want.name, detail);
            }
            done.append(note.arg(type, want.name));
        }
    }
    if (!actual.Exec(QStringLiteral("COMMIT"), &detail))
        return fail(QStringLiteral("cannot commit"), detail);
    if (changes) {
        // The file name goes in front because Upgrade() gathers the lines of both files in one
        // list.
        for (const QString &line : done)
            changes->append(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), line));
    }
    return true;
}

// In-memory databases made from the scripts: what a folder must hold.
bool ExpectedMain(Db &db, QString *error)
{
    // The in-memory database belongs to this handle and vanishes with it. The dash stands in place
    // of a hash, which is never compared: of UserInfo only UserCode is required. The demonstration
    // rows are left out, so a check does not ask for them.
    QString detail;
    if (db.Open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, &detail)
        && FillMain(db, QStringLiteral("-"), false, &detail))
        return true;
    SetError(error, QStringLiteral("the main database scripts fail: %1").arg(detail));
    return false;
}

bool ExpectedCell(Db &db, QString *error)
{
    QString detail;
    if (db.Open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, &detail)
        && db.Exec(Script(QStringLiteral("cell.sql")), &detail))
        return true;
    SetError(error, QStringLiteral("the cell-data database script fails: %1").arg(detail));
    return false;
}

QString MainPath(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(MainFileName));
}

QString CellPath(const QString &folder)
{
    return QDir(QDir(folder).filePath(QLatin1String(CellFolderName))).filePath(QLatin1String(CellFileName));
}

void CompareWith(const Db &expected, Checked &actual, const QVector<RequiredRows> &required, QStringList *problems);

void CompareDatabase(const QString &path, const Db &expected, const QVector<RequiredRows> &required,
                     QStringList *problems)
{
    // Opening would report a missing file as well, but in SQLite's words; this line says plainly
    // what is wrong.
    if (!QFileInfo(path).isFile()) {
        problems->append(QStringLiteral("missing file: %1").arg(path));
        return;
    }
    Db actual;
    QString error;
    // Read-only, so that a check cannot change the file it looks at.
    if (!actual.Open(path, SQLITE_OPEN_READONLY, &error)) {
        problems->append(QStringLiteral("cannot open %1").arg(error));
        return;
    }
    QVector<QVector<QVariant>> probe;
    // SQLite does not read the file when opening it, so a file that is no database shows itself at
    // the first query. CheckedFile turns failed catalogue queries into empty results, and without
    // this probe such a file would be reported as lacking every table.
    if (!actual.Query(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, &probe, &error)) {
        problems->append(QStringLiteral("cannot read %1: %2").arg(path, error));
        return;
    }

    CheckedFile checked(actual);
    CompareWith(expected, checked, required, problems);
}

// The tables, columns, views, triggers, indexes and required rows of the
// expected database that the checked one lacks or holds otherwise.
void CompareWith(const Db &expected, Checked &actual, const QVector<RequiredRows> &required, QStringList *problems)
{
    // Goes from the expected side only, so objects that exist in the checked database alone are
    // not reported. A missing table gets one line and none for its columns. The table map is
    // passed on to CompareRows(), which skips the missing ones.
    const QHash<QString, QString> tables = actual.Definitions(QStringLiteral("table"));
    for (const Definition &table : OrderedDefinitions(expected, QStringLiteral("table"))) {
        const QString &name = table.name;
        if (!tables.contains(name.toLower()))
            problems->append(QStringLiteral("missing table: %1").arg(name));
        else
            CompareColumns(QStringLiteral("table"), name, expected, actual, true, problems);
    }
    for (const char *kind : {"view", "trigger", "index"}) {
        const QString type = QLatin1String(kind);
        const QHash<QString, QString> have = actual.Definitions(type);
        for (const Definition &want : OrderedDefinitions(expected, type)) {
            const auto it = have.constFind(want.name.toLower());
            if (it == have.cend()) {
                problems->append(QStringLiteral("missing %1: %2").arg(type, want.name));
                continue;
            }
            // A view's columns also depend on the tables beneath it, so they are compared even
            // when its text is the same.
            if (type == QLatin1String("view"))
                CompareColumns(type, want.name, expected, actual, false, problems);
            if (SameDefinition(*it, want.sql))
                continue;
            // Can hold for unique indexes only: for other definitions the text is unchanged and
            // has already failed the test above.
            if (SameDefinition(*it, WithoutUniqueness(want.sql)))
                problems->append(QStringLiteral("index without uniqueness: %1").arg(want.name));
            else
                problems->append(QStringLiteral("%1 of another definition: %2").arg(type, want.name));
        }
    }
    CompareRows(required, expected, actual, tables, problems);
}

} // namespace

QString Script(const QString &name)
{
    // Makes sure the embedded scripts are registered before the first read; doing so again does no
    // harm. An unknown name gives an empty text and no error.
    InitSchemaResources();
    QFile file(QStringLiteral(":/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool BuildMainWithHash(const QString &path, const QString &adminHash, bool demo, QString *error)
{
    // The hash is stored as given; only an empty one is refused here.
    if (adminHash.isEmpty()) {
        SetError(error, QStringLiteral("no password for ADMIN"));
        return false;
    }
    return BuildFile(path, error, [&](Db &db, QString *e) { return FillMain(db, adminHash, demo, e); });
}

bool BuildMain(const QString &path, const QString &adminPassword, bool demo, QString *error)
{
    // Blanks alone count as no password, since normalising would turn them into an empty one.
    if (adminPassword.trimmed().isEmpty()) {
        SetError(error, QStringLiteral("no password for ADMIN"));
        return false;
    }
    return BuildMainWithHash(path, PasswordHash::Make(adminPassword), demo, error);
}

bool BuildCell(const QString &path, QString *error)
{
    // The open transaction and the removal after a failure are BuildFile()'s; this function only
    // runs the script and puts its name before the message.
    return BuildFile(path, error, [](Db &db, QString *e) {
        QString detail;
        if (db.Exec(Script(QStringLiteral("cell.sql")), &detail))
            return true;
        SetError(e, QStringLiteral("cell.sql: ") + detail);
        return false;
    });
}

bool BuildProgramFolder(const QString &folder, const FolderOptions &options, QString *error)
{
    // A given hash wins over a password. With neither, or with a password of blanks only, the hash
    // stays empty and the build is refused before anything is touched.
    const QString hash = !options.adminHash.isEmpty() ? options.adminHash
                         : options.adminPassword.trimmed().isEmpty() ? QString()
                                                                     : PasswordHash::Make(options.adminPassword);
    if (hash.isEmpty()) {
        SetError(error, QStringLiteral("no password for ADMIN"));
        return false;
    }
    const QDir dir(folder);
    const QString mainPath = dir.filePath(QLatin1String(MainFileName));
    const QString cellDir = dir.filePath(QLatin1String(CellFolderName));
    const QString cellPath = QDir(cellDir).filePath(QLatin1String(CellFileName));
    if (!options.force) {
        // Both paths are looked at before either file is built, so a refusal leaves the folder as
        // it was.
        for (const QString &p : {mainPath, cellPath})
            if (QFileInfo::exists(p)) {
                SetError(error, QStringLiteral("%1 already exists (use --force to replace it)").arg(p));
                return false;
            }
    }
    if (!QDir().mkpath(cellDir)) {
        SetError(error, QStringLiteral("cannot create the folder %1").arg(cellDir));
        return false;
    }

    // Each file is built under a temporary name and then put in place, so a
    // failed build leaves the old file as it was.
    auto place = [&](const QString &path, auto build) {
        const QString fresh = path + QStringLiteral(".new");
        // A file left by an interrupted run would make BuildFile() refuse the path.
        RemoveWithCompanions(fresh);
        if (!build(fresh))
            return false;
        // The old file's journal or write-ahead log must not be applied to
        // the new file.
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        // rename() replaces an existing file in one step, which QFile::rename() refuses to do. The
        // temporary name lies in the same folder, so the file does not have to cross file systems.
        if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
            SetError(error, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
            RemoveWithCompanions(fresh);
            return false;
        }
        return true;
    };
    // The files are put in place one after the other. When the second build fails, the new main
    // file stays and the old cell file is kept.
    return place(mainPath, [&](const QString &p) { return BuildMainWithHash(p, hash, options.demo, error); })
        && place(cellPath, [&](const QString &p) { return BuildCell(p, error); });
}

QStringList CheckFile(const QString &path, bool cell)
{
    QStringList problems;
    QString error;
    Db expected;
    // An empty list means that the file matches, so a failure of the scripts themselves is
    // returned as the only problem.
    if (!(cell ? ExpectedCell(expected, &error) : ExpectedMain(expected, &error)))
        return {error};
    CompareDatabase(path, expected, cell ? CellRequiredRows() : MainRequiredRows(), &problems);
    return problems;
}

QStringList CheckMainFile(const QString &path)
{
    return CheckFile(path, false);
}

QStringList Check(const QString &folder)
{
    // Both files are checked whatever the first one gives, unlike Upgrade(), which stops at the
    // first failure.
    return CheckFile(MainPath(folder), false) + CheckFile(CellPath(folder), true);
}

QStringList CheckServer(::Db::Connection &server, bool cell)
{
    QStringList problems;
    QString error;
    Db expected;
    if (!(cell ? ExpectedCell(expected, &error) : ExpectedMain(expected, &error)))
        return {error};
    CheckedServer checked(server);
    // A lost connection or a refused catalogue query ends the comparison. The problems found until
    // then stay in the list and the error becomes its last line.
    try {
        CompareWith(expected, checked, cell ? CellRequiredRows() : MainRequiredRows(), &problems);
    } catch (const ::Db::Error &e) {
        problems.append(e.Description());
    }
    return problems;
}

bool UpgradeServer(::Db::Connection &server, bool cell, QStringList *changes, QString *error)
{
    Db expected;
    if (!(cell ? ExpectedCell(expected, error) : ExpectedMain(expected, error)))
        return false;
    CheckedServer actual(server);
    QStringList done;
    // Declared outside the try block so that the handler can name the object that was being worked
    // on when the error came.
    QString current;
    try {
        ::Db::Transaction transaction(server);
        // Views first (dropping a view drops its triggers, and the views
        // built on it, which come after it), then triggers, then indexes.
        for (const char *kind : {"view", "trigger", "index"}) {
            const QString type = QLatin1String(kind);
            for (const Definition &want : OrderedDefinitions(expected, type)) {
                current = want.name;
                // Read again for each object, since a cascading drop may have removed views and
                // triggers that an earlier reading still listed. Those come later in the expected
                // order and are then added.
                const QHash<QString, QString> have = actual.Definitions(type);
                const auto it = have.constFind(want.name.toLower());
                if (it != have.cend() && SameDefinition(*it, want.sql))
                    continue;
                const bool replace = it != have.cend();
                QVector<QVector<QVariant>> rows;
                // The table comes from the expected database. PostgreSQL needs it to drop a
                // trigger, as trigger names belong to a table there, and ServerIndex() takes it
                // below.
                expected.Query(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = ? AND name = ?"), {type, want.name},
                               &rows, nullptr);
                const QString table = rows.value(0).value(0).toString();
                if (replace)
                    server.ExecuteNative(type == QLatin1String("view")    ? QStringLiteral("DROP VIEW %1 CASCADE").arg(Quote(want.name))
                                         : type == QLatin1String("index") ? QStringLiteral("DROP INDEX %1").arg(Quote(want.name))
                                                                          : QStringLiteral("DROP TRIGGER %1 ON %2")
                                                                                .arg(Quote(want.name), Quote(table)));
                QString note = replace ? QStringLiteral("%1 replaced: %2") : QStringLiteral("%1 added: %2");
                if (type == QLatin1String("index")) {
                    rows.clear();
                    // The uniqueness and the columns are taken from SQLite's own reading of the
                    // index, which saves taking its SQL text apart. "unique" is quoted because it
                    // is a keyword.
                    expected.Query(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"), {table, want.name},
                                   &rows, nullptr);
                    const bool unique = rows.value(0).value(0).toInt() != 0;
                    rows.clear();
                    // seqno is the position within the index; the order of the columns has to be
                    // kept.
                    expected.Query(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {want.name}, &rows, nullptr);
                    QStringList columns;
                    for (const auto &row : rows)
                        columns.append(row.value(0).toString());
                    try {
                        for (const QString &statement : ServerIndex(want.name, table, unique, columns, want.sql, server))
                            server.ExecuteNative(statement);
                    } catch (const ::Db::Error &) {
                        // Rows that share a value: the index without its
                        // uniqueness (the failed statement undid itself).
                        const QString plain = WithoutUniqueness(want.sql);
                        // The error is not examined for its kind. For an index that is not unique
                        // it goes straight to the outer handler; for a unique one the plain form
                        // is tried, and if that fails too, its error ends the upgrade in the same
                        // way.
                        if (!unique)
                            throw;
                        for (const QString &statement : ServerIndex(want.name, table, false, columns, plain, server))
                            server.ExecuteNative(statement);
                        if (replace && SameDefinition(*it, plain)) {
                            done.append(QStringLiteral("index kept without uniqueness: %1 (some rows share a value)").arg(want.name));
                            // Skips the general line below, as the file upgrade does for an index
                            // it kept plain.
                            continue;
                        }
                        note = QStringLiteral("%1 added without uniqueness (some rows share a value): %2");
                    }
                } else {
                    // One definition may need several statements on the server; they run in the
                    // order given.
                    for (const QString &statement : ServerDefinition(want.sql, server))
                        server.ExecuteNative(statement);
                }
                done.append(note.arg(type, want.name));
            }
        }
        // Reached only when every view, trigger and index went through.
        transaction.Commit();
    } catch (const ::Db::Error &e) {
        SetError(error, QStringLiteral("%1: %2").arg(current, e.Description()));
        return false;
    }
    // Filled after the commit only, so a failed upgrade lists no changes.
    if (changes)
        changes->append(done);
    return true;
}

bool UpgradeFile(const QString &path, bool cell, QStringList *changes, QString *error)
{
    Db expected;
    // The expected database is built first, so when the scripts fail the file is not opened.
    return (cell ? ExpectedCell(expected, error) : ExpectedMain(expected, error))
        && UpgradeDatabase(path, expected, changes, error);
}

bool Upgrade(const QString &folder, QStringList *changes, QString *error)
{
    // The cell file is left alone when the main file fails. When the cell file fails, the main
    // file's changes are already committed and stand in *changes, although the result is false.
    return UpgradeFile(MainPath(folder), false, changes, error) && UpgradeFile(CellPath(folder), true, changes, error);
}

} // namespace Schema
