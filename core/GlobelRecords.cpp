/*
 * Saves single records and sets of rows, turning screen texts into typed values by the type of
 * their column. Both savers read the table's columns, convert by the class from FieldTypeName and
 * pass finished rows to WriteRows, which deletes the old rows in Edit mode and inserts the new
 * ones in one transaction. Conversion ends before the first statement runs, so input that is
 * refused leaves the table untouched. Exceptions go to Fail, which shows the messages and runs the
 * replaceable program end.
 */
#include "core/GlobelRecords.h"

#include "core/GlobelData.h"
#include "core/GlobelMessages.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/values/Dates.h"
#include "platform/values/Values.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace Globel {

// Lives as long as the program and keeps its entries until they are removed or cleared; a name
// left in it makes the next Add of that name throw.
FieldValues ExtraFieldValues;

namespace {

const char *const MsgFillNumber = "Fill number only !!   Your input is  ";
const char *const MsgFieldType = "field type not exist";
const char *const MsgMaskedType = "field type not exist   Add fieldtype in procedure ";
const char *const MsgControlName = "Please Check your ControlName ";
const char *const MsgDataType = "Data type not exit contect vendor";
const char *const MsgNoValue = "Either Control Name not Exist or value not Assign for field";
const char *const MsgReopen = "Close and Re open Program";

// Returns a reference to the one stored action, so that SetSaveFailureEnd can replace it. The
// default is created on the first call.
ProgramEnd &FailureEnd()
{
    static ProgramEnd end = [] {
        // The save has been rolled back and the user told; the run ends: every
        // event loop stops, and the caller sees the failed status meanwhile.
        if (QCoreApplication::instance())
            QCoreApplication::exit(1);
        else
            std::exit(1);
    };
    return end;
}

// A listed column that got no value: the failure adds its own message.
struct MissingValue : Db::Error {
    using Db::Error::Error;
};

Db::Error Failure(const QString &description)
{
    return Db::Error(Db::Error::Kind::Usage, description);
}

int ColumnIndex(const QVector<Db::ColumnInfo> &cols, const QString &name)
{
    const QString upper = name.toUpper();
    for (int i = 0; i < cols.size(); ++i) {
        if (cols.at(i).name.toUpper() == upper)
            return i;
    }
    return -1;
}

const Db::ColumnInfo &RequireColumn(const QVector<Db::ColumnInfo> &cols, const QString &name,
                                    const QString &table)
{
    // The result refers into cols, so the list must outlive every use of the returned column.
    const int i = ColumnIndex(cols, name);
    if (i < 0)
        throw Failure(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal: ")
                      + name + QStringLiteral(" (table ") + table + QLatin1Char(')'));
    return cols.at(i);
}

QVariant NumberValue(const QString &text)
{
    const double number = Values::Val(text);
    // Whole numbers are bound as 64-bit integers and others as doubles: "12" gives the integer 12,
    // "12.5" the double 12.5. The limit lies below 2^53, up to which a double holds each whole
    // number exactly.
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.0e15)
        return QVariant(qint64(number));
    return QVariant(number);
}

QString Bracketed(const QString &name)
{
    // Brackets let a name with a space or a reserved word stand in the statement.
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QString InsertStatement(const QString &table, const QStringList &names)
{
    // Columns and marks grow together, so the values must be bound in the order of names: table T
    // with A and B gives Insert Into [T] ([A],[B]) Values (?,?).
    QStringList cols, marks;
    for (const QString &n : names) {
        cols << Bracketed(n);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("Insert Into ") + Bracketed(table) + QStringLiteral(" (") + cols.join(QLatin1Char(','))
        + QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

void Plain(const QString &text)
{
    ShowMessage(text, 1);
}

void Inform(const QString &text)
{
    ShowMessage(text, 64);
}

QString DescriptionOf(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The failure path of the savers: the description, the messages, the end
// of the program. The saver's own statements were rolled back when their
// transaction (inside a caller's, a savepoint of it) left its scope.
SaveStatus Fail(const QString &description, bool missingValue)
{
    Plain(description);
    if (missingValue)
        Plain(QString::fromUtf8(MsgNoValue));
    Plain(QString::fromUtf8(MsgReopen));
    // The action may be empty or may return, as the default does when it only asks the event loops
    // to stop; the caller then goes on with the status Failed.
    if (FailureEnd())
        FailureEnd()();
    return SaveStatus::Failed;
}

} // namespace

QString StoredText(const QString &typed)
{
    QString text = typed;
    // O'Neil is stored as O`Neil, so a text compared with stored values needs the same
    // replacement.
    text.replace(QLatin1Char('\''), QLatin1Char('`'));
    return text;
}

QVariant ScreenDateValue(const QString &screenText)
{
    if (const auto date = Values::ParseScreenDate(screenText))
        return *date;
    // Text that does not parse as a date becomes Null and is saved as such; the user gets no
    // message.
    return QVariant();
}

QVector<Db::ColumnInfo> TableColumns(const QString &table)
{
    // Read on the schema connection, no rows fetched; a failure (a table that
    // does not exist) reaches the caller's failure path.
    const Db::Recordset rs = SchemaDeredarion().OpenRecordset(QStringLiteral("Select * From ") + table, {},
                                                              Db::Connection::Cursor::ForwardOnly, 0);
    // Stays empty when the recordset has no data, and RequireColumn then fails for any name asked
    // of it.
    QVector<Db::ColumnInfo> cols;
    if (const Db::RecordsetData *data = rs.Data())
        cols = data->columns;
    return cols;
}

// ---------------------------------------------------------------- mapping

QVector<MappingPair> ParseMapping(const QString &mapping)
{
    // For example, "Name/TxtName, Qty/3" gives the field Name with the source TxtName, and the
    // field Qty with column 3. Empty pieces, as after a trailing comma, are skipped.
    QVector<MappingPair> pairs;
    const QStringList parts = mapping.split(QLatin1Char(','));
    for (const QString &raw : parts) {
        const QString pair = raw.trimmed();
        if (pair.isEmpty())
            continue;
        MappingPair p;
        // The first slash separates; later ones stay part of the source.
        const int slash = pair.indexOf(QLatin1Char('/'));
        p.field = (slash < 0 ? pair : pair.left(slash)).trimmed();
        p.source = slash < 0 ? QString() : pair.mid(slash + 1).trimmed();
        bool ok = false;
        const int column = p.source.toInt(&ok);
        // A negative number is not a column and stays a plain source text.
        if (ok && column >= 0) {
            p.sourceIsColumn = true;
            p.column = column;
        }
        pairs.append(p);
    }
    return pairs;
}

// ---------------------------------------------------------------- extra values

int FieldValues::indexOf(const QString &name) const
{
    // Names and values are parallel lists, and the index found here is used for both.
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void FieldValues::Add(const QString &name, const QVariant &value)
{
    // A duplicate is refused rather than overwritten. SaveRecordFrom relies on this to fail when a
    // column has both a text and a ready value.
    if (indexOf(name) >= 0)
        throw Db::Error(Db::Error::Kind::Usage,
                        QStringLiteral("This key is already associated with an element of this collection: ") + name);
    m_names.append(name);
    m_values.append(value);
}

bool FieldValues::Contains(const QString &name) const
{
    return indexOf(name) >= 0;
}

QVariant FieldValues::Value(const QString &name) const
{
    const int i = indexOf(name);
    // A missing name and a stored Null look the same here; Contains tells them apart.
    return i < 0 ? QVariant() : m_values.at(i);
}

void FieldValues::Remove(const QString &name)
{
    const int i = indexOf(name);
    if (i >= 0) {
        // Both lists must lose the same index, or later names would get their neighbours' values.
        m_names.removeAt(i);
        m_values.removeAt(i);
    }
}

void FieldValues::Clear()
{
    m_names.clear();
    m_values.clear();
}

void ClearExtraFieldValues()
{
    ExtraFieldValues.Clear();
}

ProgramEnd SetSaveFailureEnd(ProgramEnd end)
{
    // The former action is returned so that a caller can put it back afterwards.
    ProgramEnd before = FailureEnd();
    FailureEnd() = std::move(end);
    return before;
}

// ---------------------------------------------------------------- one row

void RecordValues::AddText(const QString &column, const QString &text)
{
    m_texts.Add(column, text);
}

void RecordValues::AddMaskedText(const QString &column, const QString &text)
{
    // The text goes in first: if the column already has one, Add throws and no masked mark is left
    // behind.
    m_texts.Add(column, text);
    m_masked.Add(column, true);
}

void RecordValues::AddValue(const QString &column, const QVariant &value)
{
    // Ready values skip the conversion by column class and are bound as given. A column that also
    // has a text makes the save fail.
    m_ready.Add(column, value);
}

namespace {

// Writes the converted rows: in Edit mode the delete statement takes the old
// rows away first. All of it is one transaction, so a failure never leaves
// half a record or half a grid. A mode other than Add or Edit is refused.
SaveStatus WriteRows(const QString &mode, const QString &table, const QStringList &names,
                     const QVector<QVariantList> &rows, const QString &deleteSql,
                     const QVariantList &deleteParams)
{
    const QString insert = InsertStatement(table, names);
    const bool add = mode == QLatin1String("Add");
    const bool edit = mode == QLatin1String("Edit");
    // Checked before the transaction starts, so an unknown mode runs neither the delete nor an
    // insert.
    if (!add && !edit)
        return SaveStatus::Refused;
    Db::Transaction trans(Deredarion());
    // The delete must come before the inserts, since its condition may match the new rows too.
    if (edit)
        Deredarion().Execute(deleteSql, deleteParams);
    for (const QVariantList &values : rows)
        Deredarion().Execute(insert, values);
    trans.Commit();
    return SaveStatus::Saved;
}

} // namespace

// The saver of one row. Each listed column takes its box's text, converted
// by its class, into `collected` (which may already hold ready values; a
// column in both fails), then the row is inserted from `collected`.
SaveStatus SaveRecordFrom(const QString &mode, const QString &table, const QString &columns,
                          const BoxLookup &boxes, FieldValues &collected, const QString &deleteSql,
                          const QVariantList &deleteParams)
{
    // Declared outside the try block so that the handler can still read it.
    bool missing = false;
    try {
        const QVector<Db::ColumnInfo> cols = TableColumns(table);
        QStringList names;
        // An empty list means every column of the table, and each of them then needs a text or a
        // ready value.
        if (columns.isEmpty()) {
            for (const Db::ColumnInfo &c : cols)
                names << c.name.toUpper();
        } else {
            // The pieces are not trimmed: "A,B" works, while "A, B" looks for a column named " B"
            // and fails.
            for (const QString &n : columns.split(QLatin1Char(',')))
                names << n.toUpper();
        }

        for (const QString &name : names) {
            const Db::ColumnInfo &col = RequireColumn(cols, name, table);
            const QString typeClass = FieldTypeName(col.type);
            const std::optional<BoxText> box = boxes(name);
            if (!box)
                continue;  // no box: the value must be a ready one
            const QString &text = box->text;
            if (!box->masked) {
                if (typeClass == QLatin1String("Text")) {
                    collected.Add(name, StoredText(text));
                } else if (typeClass == QLatin1String("Number")) {
                    if (!text.isEmpty() && !Values::IsNumeric(text)) {
                        // Without a kind this is a hint in the status bar, not a box, and the user
                        // can correct the entry and save again.
                        ShowMessage(QString::fromUtf8(MsgFillNumber) + text);
                        return SaveStatus::Refused;
                    }
                    // An empty number box is saved as 0, whereas SaveRowsFrom stores Null for an
                    // empty typed number.
                    collected.Add(name, text.isEmpty() ? QVariant(qint64(0)) : NumberValue(text));
                } else {
                    // A date column ends here when its box is not masked; dates must come from a
                    // masked box or as ready values.
                    Inform(QString::fromUtf8(MsgFieldType));
                    return SaveStatus::Refused;
                }
            } else {
                if (typeClass != QLatin1String("Date")) {
                    Inform(QString::fromUtf8(MsgMaskedType));
                    return SaveStatus::Refused;
                }
                collected.Add(name, ScreenDateValue(text));
            }
        }

        QStringList insertNames;
        QVariantList values;
        // A second pass, because only now does collected hold the converted texts beside the ready
        // values. A column with neither is an error, not a Null.
        for (const QString &name : names) {
            if (!collected.Contains(name)) {
                // Set before the throw, so that Fail adds the message about an unassigned value.
                missing = true;
                throw MissingValue(Db::Error::Kind::Usage,
                                   QStringLiteral("No value given for field ") + name);
            }
            // The lookup used capitals; the statement gets the name as the table spells it.
            insertNames << RequireColumn(cols, name, table).name;
            values << collected.Value(name);
        }
        return WriteRows(mode, table, insertNames, {values}, deleteSql, deleteParams);
    } catch (const std::exception &e) {
        return Fail(DescriptionOf(e), missing);
    }
}

// The saver of rows: every value of every row is converted before the
// first insert.

namespace {

SaveStatus SaveRowsFrom(const QString &mode, const QString &table, const QStringList &fields,
                        const RowSource &source, const QString &deleteSql,
                        const QVariantList &deleteParams)
{
    // This comes before any database work, so an Edit with no rows is refused and the old rows are
    // kept.
    if (source.RowCount() < 1) {
        Inform(QString::fromUtf8(TooFewRowsText));
        return SaveStatus::Refused;
    }
    try {
        const QVector<Db::ColumnInfo> cols = TableColumns(table);
        QStringList names;
        // Looked up once for all rows; classes, names and fields share one index.
        QVector<QString> classes;
        for (const QString &field : fields) {
            const Db::ColumnInfo &col = RequireColumn(cols, field, table);
            names << col.name;
            classes << FieldTypeName(col.type);
        }

        QVector<QVariantList> rows;
        for (int r = 0; r < source.RowCount(); ++r) {
            QVariantList values;
            for (int i = 0; i < fields.size(); ++i) {
                const QString &typeClass = classes.at(i);
                const bool text = typeClass == QLatin1String("Text");
                const bool number = typeClass == QLatin1String("Number");
                if (!text && !number && typeClass != QLatin1String("Date")) {
                    Inform(QString::fromUtf8(MsgDataType));
                    return SaveStatus::Refused;
                }
                const std::optional<RowValue> given = source.Value(r, i, typeClass);
                // For a text column a missing source is refused with a message, and the program
                // goes on. For numbers and dates it is thrown and takes the failure path that ends
                // the program.
                if (!given) {
                    if (text) {
                        Inform(QString::fromUtf8(MsgControlName));
                        return SaveStatus::Refused;
                    }
                    throw Failure(QStringLiteral("No value for field ") + fields.at(i)
                                  + QStringLiteral(": its source is neither a control nor a column number"));
                }
                // A value that was not typed is bound unchanged, without a check against the
                // column's class.
                if (!given->typed) {
                    values << given->value;
                } else if (text) {
                    values << StoredText(given->value.toString());
                } else if (number) {
                    const QString typed = given->value.toString();
                    if (!typed.isEmpty() && !Values::IsNumeric(typed)) {
                        Plain(QString::fromUtf8(MsgFillNumber) + typed);
                        return SaveStatus::Refused;
                    }
                    // Empty input becomes Null here, so a blank cell stays distinct from an
                    // entered 0.
                    values << (typed.isEmpty() ? QVariant() : NumberValue(typed));
                } else {
                    values << ScreenDateValue(given->value.toString());
                }
            }
            rows.append(values);
        }

        // Reached when every row has been converted, so a bad number in the last row stops the
        // save before the old rows are deleted.
        return WriteRows(mode, table, names, rows, deleteSql, deleteParams);
    } catch (const std::exception &e) {
        return Fail(DescriptionOf(e), false);
    }
}

// Rows given as values by column name.
class ValueRows : public RowSource {
public:
    ValueRows(const QStringList &fields, const QVector<FieldValues> &rows) : m_fields(fields), m_rows(rows) {}
    int RowCount() const override { return int(m_rows.size()); }
    std::optional<RowValue> Value(int row, int field, const QString &) const override
    {
        const FieldValues &values = m_rows.at(row);
        const QString &name = m_fields.at(field);
        // An absent name has no source, while a name stored with Null is present and is saved as
        // Null.
        if (!values.Contains(name))
            return std::nullopt;
        const QVariant value = values.Value(name);
        // Strings count as typed and are converted by column class: for a number column the string
        // "12" becomes the integer 12, while an integer 12 passes through as it is.
        return RowValue{value, value.typeId() == QMetaType::QString};
    }

private:
    // References, not copies: both lists must outlive this object. In SaveRows they belong to the
    // caller and last for the whole call.
    const QStringList &m_fields;
    const QVector<FieldValues> &m_rows;
};

// The data rows of a grid (rows 1 to Rows() - 2) through a mapping: a field
} // namespace

SaveStatus SaveRecord(const QString &mode, const QString &table, const QString &columns,
                      const RecordValues &values, const QString &deleteSql, const QVariantList &deleteParams)
{
    // A working copy, because SaveRecordFrom adds the converted texts to it and the caller's
    // values must stay unchanged.
    FieldValues collected = values.Ready();
    const BoxLookup boxes = [&values](const QString &column) -> std::optional<BoxText> {
        // No text means no box, and the saver then expects a ready value for the column.
        if (!values.HasText(column))
            return std::nullopt;
        return BoxText{values.IsMasked(column), values.Text(column)};
    };
    return SaveRecordFrom(mode, table, columns, boxes, collected, deleteSql, deleteParams);
}

SaveStatus SaveRows(const QString &mode, const QString &table, const QStringList &fields,
                    const RowSource &rows, const QString &deleteSql, const QVariantList &deleteParams)
{
    return SaveRowsFrom(mode, table, fields, rows, deleteSql, deleteParams);
}

SaveStatus SaveRows(const QString &mode, const QString &table, const QStringList &fields,
                    const QVector<FieldValues> &rows, const QString &deleteSql,
                    const QVariantList &deleteParams)
{
    // The same fields list goes to both, because SaveRowsFrom asks for values by position and
    // ValueRows turns that position back into a name.
    return SaveRowsFrom(mode, table, fields, ValueRows(fields, rows), deleteSql, deleteParams);
}

} // namespace Globel
