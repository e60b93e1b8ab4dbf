/*
 * Looks up columns by name and moves a cursor over rows already held in memory. A Recordset and
 * the Fields taken from it share one cursor object, so moving or closing the recordset shows in
 * those fields at once, while copying a recordset makes a new cursor over the same rows. Calls
 * that need data first check that the cursor is open, then the index or position, and throw Error
 * when a check fails.
 */
#include "platform/db/Recordset.h"

#include "platform/db/DbError.h"

namespace Db {

// The displayed names are tried over all columns first, so an exact match there wins over a match
// by base name. Returns -1 when nothing matches.
int RecordsetData::IndexOf(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // "Table.Column" names a column by its table even when its name is unique;
    // a bare name finds the first of several columns of that name.
    const int dot = name.lastIndexOf('.');
    // The last dot splits the name, so "a.b.c" means column "c" of table "a.b". A name without a
    // dot, or with its only dot in front, is compared whole with the base names.
    if (dot > 0) {
        const QString table = name.left(dot);
        const QString column = name.mid(dot + 1);
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].baseName.compare(column, Qt::CaseInsensitive) == 0
                && columns[i].table.compare(table, Qt::CaseInsensitive) == 0)
                return i;
    } else {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].baseName.compare(name, Qt::CaseInsensitive) == 0)
                return i;
    }
    return -1;
}

namespace {

// A null cursor belongs to a default-constructed or moved-from recordset and counts as closed.
void requireOpenCursor(const RecordsetCursor *cursor)
{
    if (!cursor || !cursor->open)
        throw Error(Error::Kind::Closed, QStringLiteral("Operation is not allowed when the recordset is closed."));
}

const QVariant &currentValue(const RecordsetCursor *cursor, int index)
{
    requireOpenCursor(cursor);
    const RecordsetData &data = *cursor->data;
    // Checked before the index is computed, because BOF (-1) and EOF (rowCount) would both point
    // outside the row.
    if (cursor->pos < 0 || cursor->pos >= data.rowCount)
        throw Error(Error::Kind::NoCurrentRow,
                    QStringLiteral("Either BOF or EOF is true: the operation requires a current row."));
    // With 5 columns, row 2 and index 1 give element 2 * 5 + 1 = 11.
    return data.values[cursor->pos * data.columns.size() + index];
}

} // namespace

// Needs an open cursor but no current row, so a field's name and type can be read at BOF, at EOF
// and on an empty result.
const ColumnInfo &Field::column() const
{
    requireOpenCursor(m_cursor.get());
    return m_cursor->data->columns[m_index];
}

QString Field::Name() const { return column().name; }
int Field::Type() const { return column().type; }
qint64 Field::DefinedSize() const { return column().definedSize; }
QString Field::Table() const { return column().table; }

QVariant Field::Value() const { return currentValue(m_cursor.get(), m_index); }

Recordset::Recordset(std::shared_ptr<const RecordsetData> data)
{
    if (!data)
        return;
    m_cursor = std::make_shared<RecordsetCursor>();
    // The row count is read before the next line moves the pointer away.
    m_cursor->pos = data->rowCount > 0 ? 0 : -1;
    m_cursor->data = std::move(data);
    m_cursor->open = true;
}

Recordset::Recordset(const Recordset &other)
    : m_cursor(other.m_cursor ? std::make_shared<RecordsetCursor>(*other.m_cursor) : nullptr)
{
}

// The recordset gets a new cursor instead of overwriting the old one, so fields taken earlier stay
// on the old cursor and its rows.
Recordset &Recordset::operator=(const Recordset &other)
{
    if (this != &other)
        m_cursor = other.m_cursor ? std::make_shared<RecordsetCursor>(*other.m_cursor) : nullptr;
    return *this;
}

void Recordset::Close()
{
    requireOpen();
    m_cursor->open = false;
    // Gives up this cursor's share of the rows; copies hold their own share and stay open. Fields
    // on this cursor throw Closed from here on.
    m_cursor->data.reset();
}

void Recordset::requireOpen() const
{
    requireOpenCursor(m_cursor.get());
}

bool Recordset::IsForwardOnly() const
{
    requireOpen();
    return m_cursor->data->forwardOnly;
}

int Recordset::RecordCount() const
{
    requireOpen();
    return m_cursor->data->forwardOnly ? -1 : m_cursor->data->rowCount;
}

bool Recordset::Bof() const
{
    requireOpen();
    return m_cursor->pos < 0 || m_cursor->data->rowCount == 0;
}

bool Recordset::Eof() const
{
    requireOpen();
    // An empty recordset stands at -1, which the first comparison does not catch, so the row count
    // is tested as well.
    return m_cursor->pos >= m_cursor->data->rowCount || m_cursor->data->rowCount == 0;
}

void Recordset::MoveFirst()
{
    requireOpen();
    // Allowed while still on the first row, where nothing has been passed yet.
    if (m_cursor->data->forwardOnly && m_cursor->pos > 0)
        throw Error(Error::Kind::Usage, QStringLiteral("The recordset is forward-only: it cannot move back to its first row."));
    m_cursor->pos = m_cursor->data->rowCount > 0 ? 0 : -1;
}

void Recordset::MoveNext()
{
    requireOpen();
    // Stepping off the last row is allowed and lands on EOF; only a further step throws. From BOF
    // the step leads to the first row.
    if (Eof())
        throw Error(Error::Kind::NoCurrentRow, QStringLiteral("The recordset is already past its last row."));
    ++m_cursor->pos;
}

void Recordset::MovePrevious()
{
    requireOpen();
    if (m_cursor->data->forwardOnly)
        throw Error(Error::Kind::Usage, QStringLiteral("The recordset is forward-only: it cannot move backwards."));
    if (Bof())
        throw Error(Error::Kind::NoCurrentRow, QStringLiteral("The recordset is already before its first row."));
    // From EOF this returns to the last row: with 3 rows, 3 becomes 2.
    --m_cursor->pos;
}

void Recordset::MoveLast()
{
    requireOpen();
    if (m_cursor->data->forwardOnly)
        throw Error(Error::Kind::Usage, QStringLiteral("The recordset is forward-only: it cannot move to its last row."));
    m_cursor->pos = m_cursor->data->rowCount > 0 ? m_cursor->data->rowCount - 1 : -1;
}

int Recordset::AbsolutePosition() const
{
    requireOpen();
    // Tested first, since an empty recordset is at BOF and EOF at once and neither code would
    // describe it.
    if (m_cursor->data->rowCount == 0)
        return PositionUnknown;
    if (m_cursor->pos < 0)
        return PositionBOF;
    if (m_cursor->pos >= m_cursor->data->rowCount)
        return PositionEOF;
    return m_cursor->pos + 1;
}

void Recordset::SetAbsolutePosition(int position)
{
    requireOpen();
    // Positions count from 1, so an empty recordset accepts none and BOF or EOF cannot be set this
    // way.
    if (position < 1 || position > m_cursor->data->rowCount)
        throw Error(Error::Kind::Usage, QStringLiteral("The position %1 is outside the rows of the recordset.").arg(position));
    // A forward-only recordset may stay on its row or skip ahead: from row index 3, position 4 is
    // accepted and position 3 throws.
    if (m_cursor->data->forwardOnly && position - 1 < m_cursor->pos)
        throw Error(Error::Kind::Usage, QStringLiteral("The recordset is forward-only: it cannot move backwards."));
    m_cursor->pos = position - 1;
}

int Recordset::FieldCount() const
{
    requireOpen();
    return m_cursor->data->columns.size();
}

int Recordset::checkedIndex(int index) const
{
    requireOpen();
    if (index < 0 || index >= m_cursor->data->columns.size())
        throw Error(Error::Kind::Usage, QStringLiteral("The recordset has no field number %1.").arg(index));
    return index;
}

// The field keeps the column index and the shared cursor, not a value, so one field can be read
// again after each move.
Field Recordset::Fields(int index) const
{
    return Field(m_cursor, checkedIndex(index));
}

int Recordset::indexOf(const QString &name) const
{
    requireOpen();
    const int index = m_cursor->data->IndexOf(name);
    if (index < 0)
        throw Error(Error::Kind::Usage, QStringLiteral("The recordset has no field named %1.").arg(name));
    return index;
}

Field Recordset::Fields(const QString &name) const
{
    return Field(m_cursor, indexOf(name));
}

QVariant Recordset::Value(int index) const
{
    return currentValue(m_cursor.get(), checkedIndex(index));
}

QVariant Recordset::Value(const QString &name) const
{
    return currentValue(m_cursor.get(), indexOf(name));
}

// An unknown name gives false instead of an error, but a closed recordset still throws.
bool Recordset::HasField(const QString &name) const
{
    requireOpen();
    return m_cursor->data->IndexOf(name) >= 0;
}

} // namespace Db
