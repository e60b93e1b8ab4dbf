#pragma once
// The rows of a free SQL text as an editable table: the model behind the
// SQL result window.
//
// The rows are fetched once (a detached recordset). Editing a cell keeps
// the change in the row (the pending row); CommitRow() writes it back and
// DropRow() forgets it. How a row finds its way back depends on the text:
//
// - a select on one table: the table's row, found by the original values
//   of the row's columns (what tells it apart taken first: its row number
//   in a file; on a server its primary key, or else its address, the row
//   locked until it is written), the changed columns set on it;
// - a select on a saved query that has an update trigger (rptReviseTest,
//   RptReviseDoctor): an update of the query by the row's original values,
//   refused unless exactly one row of the tables behind it changes;
// - a join of the program's (SetJoin): the caller names the table each
//   column comes from and the FROM clause that joins them; each table's row
//   is found through the join by the original values of all columns.
//
// Anything else is read-only (ReadOnlyReason() says why). A refused write
// leaves the database and the row as they were: CommitRow() returns false
// with the description, and the row shows its stored values again.
#include "platform/db/Recordset.h"

#include <QAbstractTableModel>
#include <memory>
#include <optional>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace Db {
class Connection;
}

namespace SqlResult {

// A join written back: the FROM clause in the database's own SQL
// ("Test JOIN TestItem ON TestItem.TestID = Test.TestID") and, per result
// column, the table it belongs to.
struct Join {
    QString from;
    QStringList tables;
};

// The code column of a list: a written row may not leave it empty, nor give
// it a code (compared in capitals) that another row of table holds.
struct UniqueCode {
    QString table;
    QString column;
};

inline const char *const ReadOnlyText = "These rows cannot be changed here: the list is read-only";

class Model : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Model(QObject *parent = nullptr);

    // Fetches the rows of sql on db (nothing is written before it is read;
    // failures throw Db::Error). With rows given, takes those instead of
    // fetching them again. The join, when the text is one, goes with it.
    void Open(Db::Connection &db, const QString &sql, const std::optional<Join> &join = std::nullopt);
    void Open(Db::Connection &db, const QString &sql, const Db::Recordset &rows,
              const std::optional<Join> &join = std::nullopt);

    void SetUniqueCode(const UniqueCode &code) { m_unique = code; }
    void SetLocked(int column, bool locked = true);
    bool IsLocked(int column) const { return m_locked.contains(column); }

    bool IsUpdatable() const { return m_target != Target::ReadOnly; }
    QString ReadOnlyReason() const { return IsUpdatable() ? QString() : QString::fromLatin1(ReadOnlyText); }

    // The text of a cell as shown (a pending change included).
    QString Text(int row, int column) const;
    // The row with a change not written yet, or -1.
    int PendingRow() const { return m_pendingRow; }
    // Writes the pending row back; true when there is none or it was
    // written. False with the description when it was refused.
    bool CommitRow(QString *error = nullptr);
    // Forgets the pending change.
    void DropRow();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    enum class Target { ReadOnly, Table, Query, Join };
    void Classify(const QString &sql, const std::optional<Join> &join);
    QVariant Original(int row, int column) const;
    QVariant Stored(int column, const QString &text) const;
    void CheckCode(const QVector<QVariant> &values) const;
    void WriteTable(const QVector<QVariant> &values);
    void WriteQuery(const QVector<QVariant> &values);
    void WriteJoin(const QVector<QVariant> &values);
    bool FindNames(const QStringList &tables);
    QVariant FindRow(const QString &table, const QString &key, const QString &from, const QStringList &qualified);
    void SetRowValues(int row, const QVector<QVariant> &values);

    Db::Connection *m_db = nullptr;
    std::shared_ptr<Db::RecordsetData> m_rows;
    Target m_target = Target::ReadOnly;
    QString m_table;   // Table, Query: the table or saved query written
    Join m_join;       // Join
    QStringList m_names; // Table, Join: each column's name in its table, as the table spells it
    std::optional<UniqueCode> m_unique;
    QSet<int> m_locked;
    int m_pendingRow = -1;
    QStringList m_pending;  // the texts of the pending row
};

} // namespace SqlResult
