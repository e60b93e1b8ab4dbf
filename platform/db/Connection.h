#pragma once
// A connection to one database: a database file, or a database on a server.
//
// Statements are written in the system's query dialect and pass through the
// dialect translator (cached per text, and made again when the schema has
// changed) before they are prepared; values always travel as bound
// parameters, in order. Every failure throws Db::Error with a description a
// screen can show, naming the statement that failed and its translation.
//
// Binding: QDate/QDateTime/QTime as the stored date text, bool as 1/0, an
// invalid QVariant as Null, whole numbers and doubles as numbers, QByteArray
// as a blob, anything else as its text.
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace Db {

class TableCursor;

class Connection {
public:
    enum class Cursor { Static, ForwardOnly };

    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens an existing database file read-write. A missing file throws
    // Error(FileNotFound) and creates nothing. An open connection is closed
    // first.
    void Open(const QString &path);
    // Opens the laboratory database on a database server: a connection
    // string or "service=name" (passwords come from the client's password
    // or service file, never from here). Native statements are then
    // written for the server.
    void OpenServer(const QString &connectionInfo);
    bool IsServer() const;
    void Close();
    bool IsOpen() const;
    // The database file, or the server's connection string.
    QString Path() const;

    // Runs one statement; returns the number of rows it changed.
    qint64 Execute(const QString &sql, const QVariantList &params = {});

    // Runs one statement and fetches all its rows (at most maxRows when not
    // negative) into a detached recordset. A statement without result
    // columns is run and gives a closed recordset.
    Recordset OpenRecordset(const QString &sql, const QVariantList &params = {},
                            Cursor cursor = Cursor::Static, int maxRows = -1);

    // The same without the dialect translator: statements written for this
    // database engine (schema scripts, the appending cursor).
    qint64 ExecuteNative(const QString &sql, const QVariantList &params = {});
    Recordset OpenRecordsetNative(const QString &sql, const QVariantList &params = {},
                                  Cursor cursor = Cursor::Static, int maxRows = -1);
    // A script of several native statements, run one after another.
    void ExecuteScript(const QString &script);

    // The text this connection prepares for a statement of the dialect.
    // Its parameters are numbered (?1, ?2, ...) in the order of the ? in the
    // statement; Date(), Now() and Time() become further parameters after
    // those, which Execute and OpenRecordset bind at each run.
    QString Translate(const QString &sql);

    // An appending cursor on one table (AddNew, field values, Update).
    TableCursor OpenTableCursor(const QString &table);

    // The columns of a table or saved query, in their order, with types.
    QVector<ColumnInfo> Columns(const QString &tableOrQuery);
    bool HasTable(const QString &tableOrQuery);

    // Transactions; a BeginTrans inside a transaction opens a savepoint that
    // the matching CommitTrans releases and RollbackTrans undoes. The
    // outermost BeginTrans takes the write lock at once, so two writers never
    // meet in the middle of a transaction. When the engine has rolled the
    // transaction back by itself after a failure, CommitTrans fails and each
    // RollbackTrans just ends its level.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int TransactionLevel() const;

    qint64 LastInsertId() const;

    // Online copies of the whole database, consistent while other
    // connections read and write: the copy holds exactly what was committed
    // when it began, and writers are not held up meanwhile.
    // BackupTo writes the open database into a new file; a file that exists
    // already throws and is left alone, and a failed copy leaves no file.
    void BackupTo(const QString &path);
    // RestoreFrom replaces the whole content of the open database with the
    // content of the database file at path (read only). Not inside a
    // transaction of this connection; a failure leaves the database as it
    // was. On a server the copy is the server's own dump of the database
    // (made and read by its client programs), not a database file.
    void RestoreFrom(const QString &path);

private:
    friend class TableCursor;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Appends rows to one table: AddNew, SetValue for the fields to fill,
// Update to store the row (one INSERT, atomic by itself).
class TableCursor {
public:
    TableCursor() = default;
    QString Table() const { return m_table; }
    QStringList FieldNames() const;
    void AddNew();
    void SetValue(const QString &field, const QVariant &value);
    QVariant Value(const QString &field) const;
    void Update();
    void CancelUpdate();
    bool IsEditing() const { return m_editing; }
    qint64 LastInsertId() const { return m_lastId; }

private:
    friend class Connection;
    int indexOf(const QString &field) const;

    Connection *m_connection = nullptr;
    QString m_table;
    QVector<ColumnInfo> m_columns;
    QVector<QVariant> m_values;
    QVector<bool> m_assigned;
    bool m_editing = false;
    qint64 m_lastId = 0;
};

} // namespace Db
