#pragma once
// A detached snapshot of the rows of one query.
//
// All rows are fetched when the recordset is opened; from then on it does
// not depend on its connection, and copies share the rows but keep their
// own position. A default-constructed recordset is closed ("no recordset").
//
// Positions follow the usual cursor rules: after opening, the recordset is
// on its first row, or at both BOF and EOF when it has none. A forward-only
// recordset cannot move backwards and does not know its row count (-1).
#include "platform/db/Types.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace Db {

struct ColumnInfo {
    QString name;        // the name the caller sees ("Table.Column" for duplicates)
    QString baseName;    // the column's own name
    QString table;       // the table it comes from, when known
    int type = TypeText; // data type code
    qint64 definedSize = 255;
};

struct RecordsetData {
    QVector<ColumnInfo> columns;
    QVector<QVariant> values; // row-major, columns.size() per row
    int rowCount = 0;
    bool forwardOnly = false;

    int IndexOf(const QString &name) const;
};

class Recordset;

// One field of the current row of a recordset.
class Field {
public:
    QString Name() const;
    int Type() const;
    qint64 DefinedSize() const;
    QString Table() const;
    QVariant Value() const;     // throws Error(NoCurrentRow) at BOF or EOF
    bool IsNull() const { return !Value().isValid(); }

private:
    friend class Recordset;
    Field(const Recordset *rs, int index) : m_rs(rs), m_index(index) {}
    const Recordset *m_rs;
    int m_index;
};

class Recordset {
public:
    // Position codes of AbsolutePosition when not on a row.
    enum { PositionUnknown = -1, PositionBOF = -2, PositionEOF = -3 };

    Recordset() = default;
    explicit Recordset(std::shared_ptr<const RecordsetData> data);

    bool IsOpen() const { return m_open; }
    void Close();

    bool IsForwardOnly() const;
    int RecordCount() const;          // -1 for a forward-only recordset
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    int AbsolutePosition() const;     // 1-based, or a position code
    void SetAbsolutePosition(int position);

    int FieldCount() const;
    Field Fields(int index) const;                // throws Error(Usage) out of range
    Field Fields(const QString &name) const;      // case-insensitive; "Table.Column" too
    bool HasField(const QString &name) const;
    QVariant Value(int index) const { return Fields(index).Value(); }
    QVariant Value(const QString &name) const { return Fields(name).Value(); }

    const RecordsetData *Data() const { return m_data.get(); }

private:
    friend class Field;
    void requireOpen() const;
    const QVariant &cell(int index) const;

    std::shared_ptr<const RecordsetData> m_data;
    int m_pos = 0;   // 0-based row; -1 BOF; rowCount EOF
    bool m_open = false;
};

} // namespace Db
