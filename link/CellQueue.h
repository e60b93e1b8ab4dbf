#pragma once
// Storing the converted messages without losing one.
//
// A row is appended at once when nothing waits. When the database refuses
// it (another program holds its write lock longer than the busy timeout, a
// full disk) the row waits, and so does every row after it, so that they
// are stored later in their order of arrival. The waiting rows are bounded:
// past the bound a new row is not kept.
#include "link/CellDatabase.h"

#include <QStringList>
#include <QVector>

class CellQueue
{
public:
    static constexpr int DefaultBound = 5000;

    enum Outcome {
        Stored,  // appended and committed
        Waiting, // kept, stored by a later Retry
        NotKept, // the waiting rows are at their bound: the row is lost
    };

    explicit CellQueue(CellDatabase &db) : m_db(db) {}

    // Appends the row, or puts it behind the rows that wait. The database's
    // description goes to *error when the row could not be stored at once.
    Outcome Store(const CellRow &row, QString *error = nullptr);

    // Stores every waiting row in order, all in one transaction; true when
    // none waits any more, else the description in *error.
    bool Retry(QString *error = nullptr);

    int WaitingCount() const { return int(m_waiting.size()); }
    // The sample numbers of the waiting rows, in order.
    QStringList WaitingSamples() const;

    void SetBound(int n) { m_bound = n < 1 ? 1 : n; }
    int Bound() const { return m_bound; }

private:
    CellDatabase &m_db;
    QVector<CellRow> m_waiting;
    int m_bound = DefaultBound;
};
