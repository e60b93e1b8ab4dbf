#pragma once
// A transaction that lasts as long as its scope.
//
//     Db::Transaction trans(db);      // BeginTrans
//     db.Execute(...);                // any number of statements
//     db.Execute(...);
//     trans.Commit();                 // CommitTrans
//
// Leaving the scope without Commit() (an early return, a thrown Db::Error)
// rolls back whatever the statements wrote. Transactions nest as the
// connection's BeginTrans does: one made while another is open is a
// savepoint, and rolling it back leaves the outer one's work in place.
//
// Every write of more than one statement runs inside one of these, so a
// failure in its middle never leaves half a record stored.
#include "platform/db/Connection.h"

namespace Db {

class Transaction {
public:
    explicit Transaction(Connection &db);
    // Rolls back when neither Commit() nor Rollback() ran. Never throws: a
    // failing rollback (the connection is gone) is dropped, since the engine
    // undoes an unfinished transaction by itself.
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Makes the work permanent (or, when nested, part of the outer
    // transaction). Throws Db::Error when the engine refuses; the
    // transaction is then rolled back when it leaves scope.
    void Commit();
    // Undoes the work now instead of at the end of the scope.
    void Rollback();
    // True until Commit() or Rollback() finished.
    bool IsActive() const { return m_active; }

private:
    Connection &m_db;
    bool m_active = false;
};

} // namespace Db
