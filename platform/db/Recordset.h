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

// The position of one recordset in its rows; its fields share it, so a field
// follows the recordset as it moves and stays readable after the recordset
// object itself is gone.
struct RecordsetCursor {
    std::shared_ptr<const RecordsetData> data;
    int pos = 0;   // 0-based row; -1 BOF; rowCount EOF
    bool open = false;
};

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
    Field(std::shared_ptr<const RecordsetCursor> cursor, int index) : m_cursor(std::move(cursor)), m_index(index) {}
    const ColumnInfo &column() const;
    std::shared_ptr<const RecordsetCursor> m_cursor;
    int m_index;
};

class Recordset {
public:
    // Position codes of AbsolutePosition when not on a row.
    enum { PositionUnknown = -1, PositionBOF = -2, PositionEOF = -3 };

    Recordset() = default;
    explicit Recordset(std::shared_ptr<const RecordsetData> data);
    // A copy shares the rows but keeps a position of its own.
    Recordset(const Recordset &other);
    Recordset &operator=(const Recordset &other);
    Recordset(Recordset &&) noexcept = default;
    Recordset &operator=(Recordset &&) noexcept = default;

    bool IsOpen() const { return m_cursor && m_cursor->open; }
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
    QVariant Value(int index) const;
    QVariant Value(const QString &name) const;

    const RecordsetData *Data() const { return m_cursor ? m_cursor->data.get() : nullptr; }

private:
    void requireOpen() const;
    int indexOf(const QString &name) const;
    int checkedIndex(int index) const;

    std::shared_ptr<RecordsetCursor> m_cursor;
};

} // namespace Db
