#pragma once
// A connection to a laboratory database on a database server, behind
// Db::Connection: the same recordsets, type codes, transactions and failure
// descriptions as the database files give. Statements given to it are
// written for the server, with ? (or ?N) for the bound values.
//
// Writing transactions are taken one at a time across every computer (a
// lock held until the transaction ends, as the file's write lock is), so a
// read-then-update inside one (a number series) cannot be overtaken. Every
// wait for a lock is bounded; past it the statement fails with "database is
// locked". A failed statement inside a transaction undoes only itself.
#include "platform/db/Connection.h"
#include "platform/db/JetTranslator.h"

#include <memory>
#include <vector>

namespace Db {

class ServerConnection {
public:
    // Connects with a connection string or "service=name"; throws Error.
    explicit ServerConnection(const QString &connectionInfo);
    ~ServerConnection();
    ServerConnection(const ServerConnection &) = delete;
    ServerConnection &operator=(const ServerConnection &) = delete;

    QString ConnectionInfo() const;

    // A statement translated from the dialect comes with its translation:
    // the values it names are sent with their own type (the others take the
    // type their place in the statement asks for), and the result columns
    // get the case and the kinds the statement gave them.
    qint64 Execute(const QString &sql, const QVariantList &params, const Jet::Translation *translation = nullptr);
    Recordset Open(const QString &sql, const QVariantList &params, Connection::Cursor cursor, int maxRows,
                   const Jet::Translation *translation = nullptr);
    void ExecuteScript(const QString &script);

    // What the dialect translator needs to know of the server's schema,
    // read once and forgotten when this connection changes the schema.
    Jet::SchemaLookup *Schema();
    void ForgetSchema();

    // The table's or view's name as the server spells it, or empty.
    QString TableName(const QString &tableOrView);
    QVector<ColumnInfo> Columns(const QString &tableOrView);

    // The whole database dumped into a new file, and the database replaced
    // by such a dump in one transaction, by the server's client programs.
    void BackupTo(const QString &path);
    void RestoreFrom(const QString &path);

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int TransactionLevel() const;
    qint64 LastInsertId();

    // How long a statement waits for a lock before it fails.
    static constexpr int kLockWaitMs = 5000;
    // The setting of the session in which a saved query's update triggers
    // add up the rows they change (the schema's trigger functions keep it).
    static constexpr char kTriggerRowsSetting[] = "tarvo.trigger_rows";

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A native statement's ? and ?N marks (outside quotes and comments) as the
// server's numbered $N; a plain ? takes the number after the previous mark.
QString ServerPlaceholders(const QString &sql);

// The items of the outermost select list of a saved query's definition as
// the server gives it back.
QStringList ViewSelectItems(const QString &definition);

} // namespace Db
