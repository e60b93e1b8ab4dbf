#include "platform/db/Recordset.h"

#include "platform/db/DbError.h"

namespace Db {

int RecordsetData::IndexOf(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // "Table.Column" names a column by its table even when its name is unique;
    // a bare name finds the first of several columns of that name.
    const int dot = name.lastIndexOf('.');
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

QString Field::Name() const { return m_rs->m_data->columns[m_index].name; }
int Field::Type() const { return m_rs->m_data->columns[m_index].type; }
qint64 Field::DefinedSize() const { return m_rs->m_data->columns[m_index].definedSize; }
QString Field::Table() const { return m_rs->m_data->columns[m_index].table; }
QVariant Field::Value() const { return m_rs->cell(m_index); }

Recordset::Recordset(std::shared_ptr<const RecordsetData> data)
    : m_data(std::move(data)), m_pos(m_data && m_data->rowCount > 0 ? 0 : -1), m_open(m_data != nullptr)
{
}

void Recordset::Close()
{
    requireOpen();
    m_open = false;
    m_data.reset();
}

void Recordset::requireOpen() const
{
    if (!m_open)
        throw Error(Error::Kind::Closed, QStringLiteral("Operation is not allowed when the recordset is closed."));
}

bool Recordset::IsForwardOnly() const
{
    requireOpen();
    return m_data->forwardOnly;
}

int Recordset::RecordCount() const
{
    requireOpen();
    return m_data->forwardOnly ? -1 : m_data->rowCount;
}

bool Recordset::Bof() const
{
    requireOpen();
    return m_pos < 0 || m_data->rowCount == 0;
}

bool Recordset::Eof() const
{
    requireOpen();
    return m_pos >= m_data->rowCount || m_data->rowCount == 0;
}

void Recordset::MoveFirst()
{
    requireOpen();
    if (m_data->forwardOnly && m_pos > 0)
        throw Error(Error::Kind::Usage, QStringLiteral("The recordset is forward-only: it cannot move back to its first row."));
    m_pos = m_data->rowCount > 0 ? 0 : -1;
}

void Recordset::MoveNext()
{
    requireOpen();
    if (Eof())
        throw Error(Error::Kind::NoCurrentRow, QStringLiteral("The recordset is already past its last row."));
    ++m_pos;
}

void Recordset::MovePrevious()
{
    requireOpen();
    if (m_data->forwardOnly)
        throw Error(Error::Kind::Usage, QStringLiteral("The recordset is forward-only: it cannot move backwards."));
    if (Bof())
        throw Error(Error::Kind::NoCurrentRow, QStringLiteral("The recordset is already before its first row."));
    --m_pos;
}

void Recordset::MoveLast()
{
    requireOpen();
    if (m_data->forwardOnly)
        throw Error(Error::Kind::Usage, QStringLiteral("The recordset is forward-only: it cannot move to its last row."));
    m_pos = m_data->rowCount > 0 ? m_data->rowCount - 1 : -1;
}

int Recordset::AbsolutePosition() const
{
    requireOpen();
    if (m_data->rowCount == 0)
        return PositionUnknown;
    if (m_pos < 0)
        return PositionBOF;
    if (m_pos >= m_data->rowCount)
        return PositionEOF;
    return m_pos + 1;
}

void Recordset::SetAbsolutePosition(int position)
{
    requireOpen();
    if (position < 1 || position > m_data->rowCount)
        throw Error(Error::Kind::Usage, QStringLiteral("The position %1 is outside the rows of the recordset.").arg(position));
    if (m_data->forwardOnly && position - 1 < m_pos)
        throw Error(Error::Kind::Usage, QStringLiteral("The recordset is forward-only: it cannot move backwards."));
    m_pos = position - 1;
}

int Recordset::FieldCount() const
{
    requireOpen();
    return m_data->columns.size();
}

Field Recordset::Fields(int index) const
{
    requireOpen();
    if (index < 0 || index >= m_data->columns.size())
        throw Error(Error::Kind::Usage, QStringLiteral("The recordset has no field number %1.").arg(index));
    return Field(this, index);
}

Field Recordset::Fields(const QString &name) const
{
    requireOpen();
    const int index = m_data->IndexOf(name);
    if (index < 0)
        throw Error(Error::Kind::Usage, QStringLiteral("The recordset has no field named %1.").arg(name));
    return Field(this, index);
}

bool Recordset::HasField(const QString &name) const
{
    requireOpen();
    return m_data->IndexOf(name) >= 0;
}

const QVariant &Recordset::cell(int index) const
{
    requireOpen();
    if (m_pos < 0 || m_pos >= m_data->rowCount)
        throw Error(Error::Kind::NoCurrentRow,
                    QStringLiteral("Either BOF or EOF is true: the operation requires a current row."));
    return m_data->values[m_pos * m_data->columns.size() + index];
}

} // namespace Db
