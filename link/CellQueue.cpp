/*
 * Keeps rows in arrival order: Store tries the database only while nothing waits, and Retry alone
 * empties the list.
 */
#include "link/CellQueue.h"

CellQueue::Outcome CellQueue::Store(const CellRow &row, QString *error)
{
    if (m_waiting.isEmpty()) {
        if (m_db.AppendCellData({row}, error))
            return Stored;
    } else if (m_waiting.size() >= m_bound) {
        return NotKept;
    }
    m_waiting.append(row);
    return Waiting;
}

bool CellQueue::Retry(QString *error)
{
    if (m_waiting.isEmpty())
        return true;
    if (!m_db.AppendCellData(m_waiting, error))
        return false;
    // Reached only after the commit; a failed append leaves the list whole for the next Retry.
    m_waiting.clear();
    return true;
}

QStringList CellQueue::WaitingSamples() const
{
    QStringList out;
    for (const CellRow &row : m_waiting)
        out << row.sampleNo;
    return out;
}
