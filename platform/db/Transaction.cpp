/*
 * Ties the connection's begin, commit and rollback calls to one object through m_active, which
 * tells the destructor whether there is still work to undo.
 */
#include "platform/db/Transaction.h"

namespace Db {

Transaction::Transaction(Connection &db) : m_db(db)
{
    m_db.BeginTrans();
    m_active = true;
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    try {
        m_db.RollbackTrans();
    } catch (...) {
        // Unwinding already; the engine drops an unfinished transaction.
    }
}

void Transaction::Commit()
{
    if (!m_active)
        throw Error(Error::Kind::Usage, QStringLiteral("No transaction is active."));
    m_db.CommitTrans();
    m_active = false;
}

void Transaction::Rollback()
{
    if (!m_active)
        throw Error(Error::Kind::Usage, QStringLiteral("No transaction is active."));
    // Cleared before the call, so a rollback that throws is not tried again by the destructor.
    m_active = false;
    m_db.RollbackTrans();
}

} // namespace Db
