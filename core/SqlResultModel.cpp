/*
 * A table model that shows the rows of a query as text and writes an edited row back to where it
 * came from. Open copies the rows, and Classify picks the target: one table, a saved query with an
 * update trigger, a join described by the caller, or none. setData gathers the edits of one row in
 * m_pending; CommitRow checks them and writes them in a transaction through WriteTable, WriteQuery
 * or WriteJoin. These find the row by its original values in m_rows, which therefore must not
 * change before the write has succeeded.
 */
#include "core/SqlResultModel.h"

#include "core/GlobelData.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/values/Dates.h"

#include <QHash>
#include <QRegularExpression>

namespace SqlResult {

namespace {

// Names cannot be bound as parameters, so they go into the statement quoted, with inner quotes
// doubled: A"B becomes "A""B".
QString Quoted(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// The one name after FROM of a plain select ("select * from Test where
// ..."), or an empty text for joins, several tables, groups and DISTINCT.
QString SingleSource(const QString &sql)
{
    // After the table name only an alias, a Where or Order clause and a semicolon may follow.
    // "select * from Test t where A = 1" gives "Test"; "select * from Test, Doctor" does not match
    // because of the comma.
    static const QRegularExpression plain(
        QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b|DISTINCTROW\\b)(.*?)\\bFROM\\s+\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?"
                       "(?:\\s+(?:AS\\s+)?[A-Za-z_][A-Za-z0-9_]*)?\\s*(?:(?:WHERE|ORDER)\\b.*)?;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = plain.match(sql);
    if (!m.hasMatch())
        return QString();
    // The search is for bare words, so one of them inside a quoted text also gives an empty name.
    // The result is then merely read-only.
    static const QRegularExpression grouped(QStringLiteral("\\b(GROUP\\s+BY|HAVING|UNION|JOIN|SELECT)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Nothing after the first SELECT may group, join or select again.
    if (grouped.match(sql.mid(m.capturedStart(1))).hasMatch())
        return QString();
    return m.captured(2);
}

bool IsTextType(int type)
{
    return type == Db::TypeText || type == Db::TypeMemo || type == Db::TypeVariant;
}

// The condition that an expression holds the bound value, Null included.
QString Holds(Db::Connection &db, const QString &expression)
{
    // A plain "=" is never true for Null, so a row with one Null among its values could not be
    // found again with it.
    return expression + (db.IsServer() ? QLatin1String(" IS NOT DISTINCT FROM ?") : QLatin1String(" IS ?"));
}

// "table" or "view" for the table or saved query of that name (in any
// case), or an empty text.
QString Kind(Db::Connection &db, const QString &name)
{
    // On the server, ordinary and partitioned tables (r, p) count as tables. Other kinds, such as
    // materialized views, give an empty text and so leave the result read-only.
    const Db::Recordset found = db.OpenRecordsetNative(
        db.IsServer() ? QStringLiteral("SELECT CASE c.relkind WHEN 'v' THEN 'view' ELSE 'table' END FROM pg_catalog.pg_class c "
                                       "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                       "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v') "
                                       "AND lower(c.relname) = lower(?) LIMIT 1")
                      : QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE AND type IN ('table','view')"),
        {name});
    return found.Eof() ? QString() : Globel::NullToText(found.Value(0));
}

// Whether the saved query has a trigger that updates the tables behind it.
bool HasUpdateTrigger(Db::Connection &db, const QString &query)
{
    // On the server: a row trigger of the kinds INSTEAD OF (64) and UPDATE (16).
    return !db.OpenRecordsetNative(
                  db.IsServer() ? QStringLiteral("SELECT 1 FROM pg_catalog.pg_trigger t "
                                                 "JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid "
                                                 "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                                 "WHERE n.nspname = current_schema() AND lower(c.relname) = lower(?) "
                                                 "AND (t.tgtype & 80) = 80")
                                : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE "
                                                 "AND sql LIKE '%INSTEAD OF UPDATE%'"),
                  {query})
                .Eof();
}

// What tells a row of the table apart: the file's row number; on the
// server the table's primary key, or else the row's address (the row is
// locked when it is found, so the address holds until it is written).
QString RowKey(Db::Connection &db, const QString &table)
{
    if (!db.IsServer())
        return QStringLiteral("rowid");
    // The name goes in quoted because the server would otherwise fold it to small letters before
    // looking it up.
    const Db::Recordset key = db.OpenRecordsetNative(
        QStringLiteral("SELECT a.attname FROM pg_catalog.pg_index i "
                       "JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey) "
                       "WHERE i.indrelid = CAST(? AS regclass) AND i.indisprimary"),
        {Quoted(table)});
    // A primary key of two columns gives two rows here and a table without one gives none. Both
    // fall back to the row's address, since the callers work with a single key value.
    return key.RecordCount() == 1 ? Quoted(key.Value(0).toString()) : QStringLiteral("ctid");
}

} // namespace

Model::Model(QObject *parent) : QAbstractTableModel(parent) {}

void Model::Open(Db::Connection &db, const QString &sql, const std::optional<Join> &join)
{
    Open(db, sql, db.OpenRecordset(sql), join);
}

// The query is not run here: sql serves only to find out where the rows come from. Edits still
// pending are dropped, not written. The connection is kept as a pointer, so it must live as long
// as the model uses it.
void Model::Open(Db::Connection &db, const QString &sql, const Db::Recordset &rows, const std::optional<Join> &join)
{
    beginResetModel();
    m_db = &db;
    // A copy of its own, because SetRowValues later writes into it. Rows without data become an
    // empty result, so m_rows is set after every Open.
    m_rows = rows.Data() ? std::make_shared<Db::RecordsetData>(*rows.Data()) : std::make_shared<Db::RecordsetData>();
    m_pendingRow = -1;
    m_pending.clear();
    m_target = Target::ReadOnly;
    // Classify queries the database and may throw. The reset begun above must be ended on that
    // path too, or the views would stay in the middle of it.
    try {
        Classify(sql, join);
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

// Open has set the target to read-only, so each early return here leaves it that way. Only the
// branches that have checked every column choose another target.
void Model::Classify(const QString &sql, const std::optional<Join> &join)
{
    const int columns = m_rows->columns.size();
    if (columns == 0)
        return;
    if (join) {
        // The join must name one table for each column of the result. One that does not fit leaves
        // the result read-only; the text is not then tried as a plain select.
        if (join->tables.size() == columns && !join->from.isEmpty() && FindNames(join->tables)) {
            m_join = *join;
            m_target = Target::Join;
        }
        return;
    }
    const QString source = SingleSource(sql);
    if (source.isEmpty())
        return;
    const QString kind = Kind(*m_db, source);
    if (kind == QLatin1String("view")) {
        // Only a saved query the database knows how to update.
        if (!HasUpdateTrigger(*m_db, source))
            return;
        // WriteQuery uses the result's column names as the saved query's own, so a name with a dot
        // in it rules out editing.
        for (const Db::ColumnInfo &c : m_rows->columns)
            if (c.name.contains(QLatin1Char('.')))
                return;
        m_table = source;
        m_target = Target::Query;
        return;
    }
    if (kind != QLatin1String("table"))
        return;
    // Every column a column of that table, none computed.
    for (const Db::ColumnInfo &c : m_rows->columns)
        if (c.baseName.isEmpty() || c.table.compare(source, Qt::CaseInsensitive) != 0)
            return;
    // The table as the database spells it (the text may write it in other letters).
    const QString table = m_rows->columns.first().table;
    // The same table is named once for each column, as FindNames expects one entry per column.
    if (!FindNames(QStringList(columns, table)))
        return;
    m_table = table;
    m_target = Target::Table;
}

// Fills m_names with each column's name as the database spells it, which matters because quoted
// names are matched with case on the server. Gives false as soon as a column is not found in its
// table; m_names is then incomplete and must not be used for writing.
bool Model::FindNames(const QStringList &tables)
{
    m_names.clear();
    QHash<QString, QHash<QString, QString>> spelled; // table -> column in small letters -> column
    for (int c = 0; c < m_rows->columns.size(); ++c) {
        const QString table = tables.at(c).toLower();
        // The columns of a table are asked for once, however many columns of the result come from
        // it.
        if (!spelled.contains(table)) {
            QHash<QString, QString> &names = spelled[table];
            for (const Db::ColumnInfo &column : m_db->Columns(tables.at(c)))
                names.insert(column.baseName.toLower(), column.baseName);
        }
        const QString name = spelled.value(table).value(m_rows->columns.at(c).baseName.toLower());
        if (name.isEmpty())
            return false;
        m_names.append(name);
    }
    return true;
}

// Locks go by column position and Open does not clear them, so they also apply to the next query
// opened in this model.
void Model::SetLocked(int column, bool locked)
{
    if (locked)
        m_locked.insert(column);
    else
        m_locked.remove(column);
}

int Model::rowCount(const QModelIndex &parent) const
{
    // A cell has no children, so a valid parent gives 0. m_rows is empty until the first Open.
    return parent.isValid() || !m_rows ? 0 : m_rows->rowCount;
}

int Model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_rows ? 0 : m_rows->columns.size();
}

QVariant Model::Original(int row, int column) const
{
    // The values lie row after row in one list: with 5 columns, row 2, column 1 is at 2 * 5 + 1 =
    // 11. Nothing checks the range here.
    return m_rows->values.at(row * m_rows->columns.size() + column);
}

QString Model::Text(int row, int column) const
{
    // The row being edited shows its pending texts; the others show what was read or last written.
    if (row == m_pendingRow)
        return m_pending.value(column);
    return Globel::NullToText(Original(row, column));
}

QVariant Model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return Text(index.row(), index.column());
}

QVariant Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_rows)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < m_rows->columns.size() ? QVariant(m_rows->columns.at(section).name) : QVariant();
    return QVariant();
}

// This decides what may be edited: setData asks it as well, so a locked column or a read-only
// result refuses changes made from code too.
Qt::ItemFlags Model::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && IsUpdatable() && !m_locked.contains(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

// Keeps the new text in m_pending only; the database is not touched until CommitRow. At most one
// row is pending at a time. If the row edited before cannot be written, its edits are gone and
// this one is refused.
bool Model::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row();
    if (m_pendingRow != row) {
        // A change elsewhere is written first, as leaving its row would.
        if (m_pendingRow >= 0 && !CommitRow())
            return false;
        // The whole row is taken over as text, not just the edited cell, so that the later steps
        // can compare column by column to see what changed.
        m_pendingRow = row;
        m_pending.clear();
        for (int c = 0; c < columnCount(); ++c)
            m_pending.append(Globel::NullToText(Original(row, c)));
    }
    const QString text = value.toString();
    if (m_pending.at(index.column()) == text)
        return true;
    m_pending[index.column()] = text;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void Model::DropRow()
{
    if (m_pendingRow < 0)
        return;
    const int row = m_pendingRow;
    // Cleared before the signal below, because a view that reads the cells again must get the
    // original values from Text.
    m_pendingRow = -1;
    m_pending.clear();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Turns an edited text into the value to write. Blanks alone become Null in a number or date
// column but stay as typed in a text column. A text that does not read as a date is passed on
// unchanged.
QVariant Model::Stored(int column, const QString &text) const
{
    const Db::ColumnInfo &info = m_rows->columns.at(column);
    if (IsTextType(info.type))
        return text;
    if (text.trimmed().isEmpty())
        return QVariant();
    if (info.type == Db::TypeDate) {
        if (const auto date = Values::ToDateTime(text))
            return *date;
    }
    return text;
}

void Model::CheckCode(const QVector<QVariant> &values) const
{
    // The code is the first column of the result. The check applies only when m_unique is set.
    if (!m_unique || values.isEmpty())
        return;
    const QString code = values.first().toString().trimmed();
    // Comes before the comparison with the original, so a row whose code was blank already cannot
    // be saved by changing another cell.
    if (code.isEmpty())
        throw Db::Error(Db::Error::Kind::Usage,
                        QStringLiteral("Code Can't be left as Blank \r\n Please Give any code"));
    const QString original = Globel::NullToText(Original(m_pendingRow, 0));
    // A change of case or outer blanks alone is no new code: "ab1" edited to " AB1 " passes
    // without a query.
    if (code.toUpper() == original.trimmed().toUpper())
        return;
    // The first parameter is the new code, the second the original one. Rows that still hold the
    // original code are left out, so the edited row does not count as its own duplicate.
    const Db::Recordset other = m_db->OpenRecordsetNative(
        QStringLiteral("SELECT 1 FROM %1 WHERE UPPER(TRIM(%2)) = ? AND NOT (%3) LIMIT 1")
            .arg(Quoted(m_unique->table), Quoted(m_unique->column), Holds(*m_db, Quoted(m_unique->column))),
        {code.toUpper(), Original(m_pendingRow, 0)});
    if (!other.Eof())
        throw Db::Error(Db::Error::Kind::Usage,
                        QStringLiteral("The code %1 is given to another row already: codes must be unique.")
                            .arg(code.toUpper()));
}

// Writes the pending row and gives true when it is written or there was nothing to write. On
// failure it gives false with the description, if error is not null, and the edits are dropped.
bool Model::CommitRow(QString *error)
{
    if (m_pendingRow < 0)
        return true;
    const int row = m_pendingRow;
    QVector<QVariant> values;
    bool changed = false;
    for (int c = 0; c < columnCount(); ++c) {
        const bool same = m_pending.at(c) == Globel::NullToText(Original(row, c));
        changed = changed || !same;
        // An unchanged cell keeps its original value instead of passing through text, which could
        // change its type or cut its digits.
        values.append(same ? Original(row, c) : Stored(c, m_pending.at(c)));
    }
    // The user may have typed the old text back in; the row then needs no write.
    if (!changed) {
        DropRow();
        return true;
    }
    try {
        CheckCode(values);
        // The look-up and the updates share one transaction, so on the server the row lock taken
        // by FindRow holds until the commit, and the updates of a join belong together.
        Db::Transaction transaction(*m_db);
        switch (m_target) {
        case Target::Table: WriteTable(values); break;
        case Target::Query: WriteQuery(values); break;
        case Target::Join: WriteJoin(values); break;
        case Target::ReadOnly: throw Db::Error(Db::Error::Kind::Usage, QString::fromLatin1(ReadOnlyText));
        }
        transaction.Commit();
    } catch (const std::exception &failure) {
        if (error)
            *error = QString::fromUtf8(failure.what());
        // The cells go back to the original values, so what was typed in this row is lost.
        DropRow();
        return false;
    }
    // Done only after the commit: the written values become the originals by which the next edit
    // finds this row.
    SetRowValues(row, values);
    m_pendingRow = -1;
    m_pending.clear();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

void Model::SetRowValues(int row, const QVector<QVariant> &values)
{
    const int columns = columnCount();
    for (int c = 0; c < columns; ++c)
        m_rows->values[row * columns + c] = values.at(c);
}

// The row number of the one row of table that the join (or the table
// alone) gives for the original values of the qualified columns.
QVariant Model::FindRow(const QString &table, const QString &key, const QString &from, const QStringList &qualified)
{
    // qualified runs parallel to the result's columns, and an empty entry leaves its column out of
    // the condition. For table Test with columns A and B in a file this gives SELECT "Test".rowid
    // FROM "Test" WHERE "Test"."A" IS ? AND "Test"."B" IS ? LIMIT 2. It reads the originals of
    // m_pendingRow, so a row must be pending.
    QStringList where;
    QVariantList params;
    for (int c = 0; c < qualified.size(); ++c) {
        if (qualified.at(c).isEmpty())
            continue;
        where.append(Holds(*m_db, qualified.at(c)));
        params.append(Original(m_pendingRow, c));
    }
    // Two rows are enough to tell one match from several. On the server only the row of the named
    // table is locked, not those joined to it.
    Db::Recordset found = m_db->OpenRecordsetNative(
        QStringLiteral("SELECT %1.%2 FROM %3 WHERE %4 LIMIT 2%5")
            .arg(Quoted(table), key, from, where.join(QLatin1String(" AND ")),
                 m_db->IsServer() ? QLatin1String(" FOR UPDATE OF ") + Quoted(table) : QString()),
        params);
    const int count = found.RecordCount();
    // Zero rows means that another user has changed or deleted the row since it was read; more
    // than one means that the values do not tell it apart. Either way nothing may be written.
    if (count != 1)
        throw Db::Error(Db::Error::Kind::NoCurrentRow,
                        count == 0 ? QStringLiteral("The row was not written: it is no longer in the table %1.").arg(table)
                                   : QStringLiteral("The row was not written: more than one row of %1 holds these values.")
                                         .arg(table));
    return found.Value(0);
}

void Model::WriteTable(const QVector<QVariant> &values)
{
    QStringList qualified;
    for (const QString &name : m_names)
        qualified.append(Quoted(m_table) + QLatin1Char('.') + Quoted(name));
    const QString key = RowKey(*m_db, m_table);
    const QVariant row = FindRow(m_table, key, Quoted(m_table), qualified);
    // Only the changed columns are set. CommitRow has made sure that there is at least one, so the
    // list is never empty.
    QStringList set;
    QVariantList params;
    for (int c = 0; c < values.size(); ++c) {
        if (m_pending.at(c) == Globel::NullToText(Original(m_pendingRow, c)))
            continue;
        set.append(Quoted(m_names.at(c)) + QLatin1String(" = ?"));
        params.append(values.at(c));
    }
    // The key comes last, as its "?" stands after those of the Set list.
    params.append(row);
    m_db->ExecuteNative(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(Quoted(m_table), set.join(QLatin1String(", ")), key), params);
}

void Model::WriteQuery(const QVector<QVariant> &values)
{
    // Through the saved query's trigger, in the system's dialect (the
    // connection counts the rows the trigger changes).
    QStringList set, where;
    // Two lists, because the Set and Where parts are built in the same loop but their parameters
    // must follow one another. Every column is set here, the unchanged ones to their old values.
    QVariantList params, whereParams;
    for (int c = 0; c < values.size(); ++c) {
        const QString name = QLatin1Char('[') + m_rows->columns.at(c).name + QLatin1Char(']');
        set.append(name + QLatin1String(" = ?"));
        params.append(values.at(c));
        const QVariant original = Original(m_pendingRow, c);
        // An invalid value stands for Null, which "= ?" would not match; it needs no parameter.
        if (original.isValid()) {
            where.append(name + QLatin1String(" = ?"));
            whereParams.append(original);
        } else {
            where.append(name + QLatin1String(" Is Null"));
        }
    }
    const qint64 changed = m_db->Execute(QStringLiteral("UPDATE [%1] SET %2 WHERE %3")
                                             .arg(m_table, set.join(QLatin1String(", ")), where.join(QLatin1String(" AND "))),
                                         params + whereParams);
    // The count is known only after the update has run. Throwing here leaves CommitRow before its
    // commit.
    if (changed != 1)
        throw Db::Error(Db::Error::Kind::NoCurrentRow,
                        changed == 0 ? QStringLiteral("The row was not written: it is no longer in %1.").arg(m_table)
                                     : QStringLiteral("The row was not written: more than one row of %1 holds these values.")
                                           .arg(m_table));
}

void Model::WriteJoin(const QVector<QVariant> &values)
{
    QStringList qualified;
    for (int c = 0; c < values.size(); ++c)
        qualified.append(Quoted(m_join.tables.at(c)) + QLatin1Char('.') + Quoted(m_names.at(c)));
    // Find every table's row before any is changed: the later look-ups
    // still match on the values as they were.
    QStringList tables, keys;
    QVariantList rows;
    // Looks up one row for each table that has a changed cell. With columns from Test, Test and
    // Doctor and the first and last changed, there are two look-ups; with only the first changed,
    // Doctor is neither looked up nor locked. tables, keys and rows share one index.
    for (int c = 0; c < values.size(); ++c) {
        const QString &table = m_join.tables.at(c);
        if (m_pending.at(c) == Globel::NullToText(Original(m_pendingRow, c)) || tables.contains(table, Qt::CaseInsensitive))
            continue;
        tables.append(table);
        keys.append(RowKey(*m_db, table));
        rows.append(FindRow(table, keys.last(), m_join.from, qualified));
    }
    for (int t = 0; t < tables.size(); ++t) {
        QStringList set;
        QVariantList params;
        // Gathers the changed cells of this table alone. There is at least one, since the loop
        // above took in no table without a change.
        for (int c = 0; c < values.size(); ++c) {
            if (m_join.tables.at(c).compare(tables.at(t), Qt::CaseInsensitive) != 0
                || m_pending.at(c) == Globel::NullToText(Original(m_pendingRow, c)))
                continue;
            set.append(Quoted(m_names.at(c)) + QLatin1String(" = ?"));
            params.append(values.at(c));
        }
        params.append(rows.at(t));
        m_db->ExecuteNative(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                .arg(Quoted(tables.at(t)), set.join(QLatin1String(", ")), keys.at(t)),
                            params);
    }
}

} // namespace SqlResult
