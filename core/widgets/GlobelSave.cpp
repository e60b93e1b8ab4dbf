#include "core/widgets/GlobelSave.h"

#include "core/GlobelData.h"
#include "core/widgets/GlobelGrid.h"
#include "core/GlobelMessages.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/forms/ControlKind.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MaskedBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/values/Dates.h"
#include "platform/values/Values.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace Globel {

FieldValues ExtraFieldValues;

namespace {

const char *const MsgFillNumber = "Fill number only !!   Your input is  ";
const char *const MsgFieldType = "field type not exist";
const char *const MsgMaskedType = "field type not exist   Add fieldtype in procedure ";
const char *const MsgTooFewRows = "Number of rows must be more then two rows ";
const char *const MsgControlName = "Please Check your ControlName ";
const char *const MsgDataType = "Data type not exit contect vendor";
const char *const MsgNoValue = "Either Control Name not Exist or value not Assign for field";
const char *const MsgReopen = "Close and Re open Program";
const char *const MsgNoEntry = "No entry found";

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

// The columns of a table with their types, read on the schema connection.
QVector<Db::ColumnInfo> TableColumns(const QString &table)
{
    // Read on the schema connection, no rows fetched; a failure (a table that
    // does not exist) reaches the caller's failure path.
    const Db::Recordset rs = SchemaDeredarion().OpenRecordset(QStringLiteral("Select * From ") + table, {},
                                                              Db::Connection::Cursor::ForwardOnly, 0);
    QVector<Db::ColumnInfo> cols;
    if (const Db::RecordsetData *data = rs.Data())
        cols = data->columns;
    return cols;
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
    const int i = ColumnIndex(cols, name);
    if (i < 0)
        throw Failure(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal: ")
                      + name + QStringLiteral(" (table ") + table + QLatin1Char(')'));
    return cols.at(i);
}

bool IsTextBox(Forms::ControlKind kind)
{
    return kind == Forms::ControlKind::Text || kind == Forms::ControlKind::Memo
        || kind == Forms::ControlKind::Combo;
}

QString StoredText(const QString &typed)
{
    // Stored texts carry a backquote where an apostrophe was typed.
    QString text = typed;
    text.replace(QLatin1Char('\''), QLatin1Char('`'));
    return text;
}

QVariant NumberValue(const QString &text)
{
    const double number = Values::Val(text);
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.0e15)
        return QVariant(qint64(number));
    return QVariant(number);
}

QVariant DateValue(const QString &screenText)
{
    if (const auto date = Values::ParseScreenDate(screenText))
        return *date;
    return QVariant();
}

QString Bracketed(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QString InsertStatement(const QString &table, const QStringList &names)
{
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
    if (FailureEnd())
        FailureEnd()();
    return SaveStatus::Failed;
}

// The value a fill puts into a control; zeroRule: a "0" shows empty.
void FillControl(QWidget *control, const QVariant &value, bool zeroRule)
{
    switch (Forms::KindOf(control)) {
    case Forms::ControlKind::Check:
    case Forms::ControlKind::Option: {
        auto *button = qobject_cast<QAbstractButton *>(control);
        if (!button)
            return;
        const auto number = Values::ToNumber(value);
        const QString text = NullToText(value);
        button->setChecked(number ? *number != 0 : text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        return;
    }
    case Forms::ControlKind::Masked: {
        const int type = value.typeId();
        if (type == QMetaType::QDate || type == QMetaType::QDateTime
            || (type == QMetaType::QString && Values::ToDateTime(value)))
            Forms::SetControlText(control, DateToText(value));
        return;
    }
    case Forms::ControlKind::Grid:
    case Forms::ControlKind::Picture:
    case Forms::ControlKind::Other:
        return;
    default: {
        QString text = NullToText(value);
        if (zeroRule && text == QLatin1String("0"))
            text.clear();
        Forms::SetControlText(control, text);
        return;
    }
    }
}

// A grid cell's text of a value: dates (and stored date texts) as dd/mm/yyyy.
void FillCell(FlexGrid *grid, int row, int col, const QVariant &value)
{
    const int type = value.typeId();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime
        || (type == QMetaType::QString && Db::DateFromStored(value.toString()).isValid())) {
        if (const auto when = Values::ToDateTime(value)) {
            grid->SetCellDate(row, col, when->date());
            return;
        }
    }
    grid->SetTextMatrix(row, col, NullToText(value));
}

// The text of a grid cell for a date column: its date value when it has one.
QVariant CellDateValue(FlexGrid *grid, int row, int col)
{
    const QDateTime when = grid->CellDateValue(row, col);
    if (when.isValid())
        return when.date();
    return DateValue(grid->TextMatrix(row, col));
}

} // namespace

// ---------------------------------------------------------------- mapping

QVector<MappingPair> ParseMapping(const QString &mapping)
{
    QVector<MappingPair> pairs;
    const QStringList parts = mapping.split(QLatin1Char(','));
    for (const QString &raw : parts) {
        const QString pair = raw.trimmed();
        if (pair.isEmpty())
            continue;
        MappingPair p;
        const int slash = pair.indexOf(QLatin1Char('/'));
        p.field = (slash < 0 ? pair : pair.left(slash)).trimmed();
        p.source = slash < 0 ? QString() : pair.mid(slash + 1).trimmed();
        bool ok = false;
        const int column = p.source.toInt(&ok);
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
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void FieldValues::Add(const QString &name, const QVariant &value)
{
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
    return i < 0 ? QVariant() : m_values.at(i);
}

void FieldValues::Remove(const QString &name)
{
    const int i = indexOf(name);
    if (i >= 0) {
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
    m_texts.Add(column, text);
    m_masked.Add(column, true);
}

void RecordValues::AddValue(const QString &column, const QVariant &value)
{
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
    if (!add && !edit)
        return SaveStatus::Refused;
    Db::Transaction trans(Deredarion());
    if (edit)
        Deredarion().Execute(deleteSql, deleteParams);
    for (const QVariantList &values : rows)
        Deredarion().Execute(insert, values);
    trans.Commit();
    return SaveStatus::Saved;
}

// The text of a column's box: from a text box or combo, or a masked box.
struct BoxText {
    bool masked = false;
    QString text;
};
using BoxLookup = std::function<std::optional<BoxText>(const QString &column)>;

// The saver of one row. Each listed column takes its box's text, converted
// by its class, into `collected` (which may already hold ready values; a
// column in both fails), then the row is inserted from `collected`.
SaveStatus SaveRecordFrom(const QString &mode, const QString &table, const QString &columns,
                          const BoxLookup &boxes, FieldValues &collected, const QString &deleteSql,
                          const QVariantList &deleteParams)
{
    bool missing = false;
    try {
        const QVector<Db::ColumnInfo> cols = TableColumns(table);
        QStringList names;
        if (columns.isEmpty()) {
            for (const Db::ColumnInfo &c : cols)
                names << c.name.toUpper();
        } else {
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
                        ShowMessage(QString::fromUtf8(MsgFillNumber) + text);
                        return SaveStatus::Refused;
                    }
                    collected.Add(name, text.isEmpty() ? QVariant(qint64(0)) : NumberValue(text));
                } else {
                    Inform(QString::fromUtf8(MsgFieldType));
                    return SaveStatus::Refused;
                }
            } else {
                if (typeClass != QLatin1String("Date")) {
                    Inform(QString::fromUtf8(MsgMaskedType));
                    return SaveStatus::Refused;
                }
                collected.Add(name, DateValue(text));
            }
        }

        QStringList insertNames;
        QVariantList values;
        for (const QString &name : names) {
            if (!collected.Contains(name)) {
                missing = true;
                throw MissingValue(Db::Error::Kind::Usage,
                                   QStringLiteral("No value given for field ") + name);
            }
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
SaveStatus SaveRowsFrom(const QString &mode, const QString &table, const QStringList &fields,
                        const RowSource &source, const QString &deleteSql,
                        const QVariantList &deleteParams)
{
    if (source.RowCount() < 1) {
        Inform(QString::fromUtf8(MsgTooFewRows));
        return SaveStatus::Refused;
    }
    try {
        const QVector<Db::ColumnInfo> cols = TableColumns(table);
        QStringList names;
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
                if (!given) {
                    if (text) {
                        Inform(QString::fromUtf8(MsgControlName));
                        return SaveStatus::Refused;
                    }
                    throw Failure(QStringLiteral("No value for field ") + fields.at(i)
                                  + QStringLiteral(": its source is neither a control nor a column number"));
                }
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
                    values << (typed.isEmpty() ? QVariant() : NumberValue(typed));
                } else {
                    values << DateValue(given->value.toString());
                }
            }
            rows.append(values);
        }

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
        if (!values.Contains(name))
            return std::nullopt;
        const QVariant value = values.Value(name);
        return RowValue{value, value.typeId() == QMetaType::QString};
    }

private:
    const QStringList &m_fields;
    const QVector<FieldValues> &m_rows;
};

// The data rows of a grid (rows 1 to Rows() - 2) through a mapping: a field
// from the control named like it, else from the cell of its column.
class GridRows : public RowSource {
public:
    GridRows(QWidget *window, FlexGrid *grid, const QVector<MappingPair> &pairs) : m_grid(grid), m_pairs(pairs)
    {
        for (const MappingPair &p : pairs)
            m_controls << Forms::FindControl(window, p.field);
    }
    int RowCount() const override { return qMax(0, m_grid->Rows() - 2); }
    std::optional<RowValue> Value(int row, int field, const QString &typeClass) const override
    {
        // A date column takes the date a cell holds, else its text read as
        // a date; the other columns the texts as typed.
        const bool date = typeClass == QLatin1String("Date");
        const MappingPair &p = m_pairs.at(field);
        if (QWidget *control = m_controls.at(field)) {
            const QString text = Forms::ControlText(control);
            return date ? RowValue{DateValue(text), false} : RowValue{text, true};
        }
        if (!p.sourceIsColumn)
            return std::nullopt;
        const int r = row + 1;
        return date ? RowValue{CellDateValue(m_grid, r, p.column), false}
                    : RowValue{m_grid->TextMatrix(r, p.column), true};
    }

private:
    FlexGrid *m_grid;
    const QVector<MappingPair> &m_pairs;
    QVector<QWidget *> m_controls;
};

} // namespace

SaveStatus SaveRecord(const QString &mode, const QString &table, const QString &columns,
                      const RecordValues &values, const QString &deleteSql, const QVariantList &deleteParams)
{
    FieldValues collected = values.Ready();
    const BoxLookup boxes = [&values](const QString &column) -> std::optional<BoxText> {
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
    return SaveRowsFrom(mode, table, fields, ValueRows(fields, rows), deleteSql, deleteParams);
}

// ---------------------------------------------------------------- SaveForm

SaveStatus SaveForm(QWidget *window, const QString &mode, const QString &table,
                    const QString &columns, const QString &deleteSql, const QVariantList &deleteParams)
{
    // The controls' values are gathered into ExtraFieldValues beside the
    // caller's extra ones; the collection is empty again afterwards.
    const BoxLookup boxes = [window](const QString &column) -> std::optional<BoxText> {
        QWidget *control = Forms::FindControl(window, column);
        if (!control)
            return std::nullopt;
        const Forms::ControlKind kind = Forms::KindOf(control);
        if (IsTextBox(kind))
            return BoxText{false, Forms::ControlText(control)};
        if (kind == Forms::ControlKind::Masked)
            return BoxText{true, Forms::ControlText(control)};
        return std::nullopt;  // any other kind gives no value: it must be an extra one
    };
    const SaveStatus status =
        SaveRecordFrom(mode, table, columns, boxes, ExtraFieldValues, deleteSql, deleteParams);
    ExtraFieldValues.Clear();
    return status;
}

// ---------------------------------------------------------------- SaveGrid

SaveStatus SaveGrid(QWidget *window, const QString &mode, const QString &table,
                    const QString &mapping, FlexGrid *grid, const QString &deleteSql,
                    const QVariantList &deleteParams)
{
    if (!grid || grid->Rows() < 3) {
        Inform(QString::fromUtf8(MsgTooFewRows));
        return SaveStatus::Refused;
    }
    const QVector<MappingPair> pairs = ParseMapping(mapping);
    QStringList fields;
    for (const MappingPair &p : pairs)
        fields << p.field;
    return SaveRowsFrom(mode, table, fields, GridRows(window, grid, pairs), deleteSql, deleteParams);
}

// ---------------------------------------------------------------- fillers

namespace {

// Opens the statement a filler reads; a failure is told plainly.
bool OpenToFill(const QString &sql, const QVariantList &params, Db::Recordset *rs)
{
    try {
        *rs = OpenRecordset(sql, params);
        return true;
    } catch (const std::exception &e) {
        Plain(DescriptionOf(e));
        return false;
    }
}

} // namespace

bool FillForm(QWidget *window, const QString &sql, const QVariantList &params)
{
    Db::Recordset rs;
    if (!OpenToFill(sql, params, &rs))
        return false;
    try {
        if (!HasRecords(rs)) {
            Inform(QString::fromUtf8(MsgNoEntry));
            return false;
        }
        rs.MoveFirst();
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Db::Field field = rs.Fields(i);
            QWidget *control = Forms::FindControl(window, field.Name());
            if (control)
                FillControl(control, field.Value(), true);
        }
    } catch (const std::exception &e) {
        Plain(DescriptionOf(e));
    }
    return true;
}

bool FillGrid(QWidget *window, FlexGrid *grid, const QString &mapping, const QString &sql,
              const QVariantList &params)
{
    Db::Recordset rs;
    if (!OpenToFill(sql, params, &rs))
        return false;
    if (!HasRecords(rs)) {
        Inform(QString::fromUtf8(MsgNoEntry));
        return false;
    }
    const QVector<MappingPair> pairs = ParseMapping(mapping);
    QString field;
    try {
        ClearGrid(grid, true);
        grid->SetRows(rs.RecordCount() + 2);
        int row = 1;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++row) {
            for (const MappingPair &p : pairs) {
                field = p.field;
                if (QWidget *control = Forms::FindControl(window, p.field)) {
                    FillControl(control, rs.Value(p.source), false);
                } else if (p.sourceIsColumn) {
                    const QVariant value = rs.Value(p.field);
                    field.clear();
                    if (p.column >= grid->Cols())
                        throw std::out_of_range("Subscript out of range");
                    FillCell(grid, row, p.column, value);
                } else {
                    Plain(QStringLiteral("Check field =  ") + p.field + QStringLiteral("   Not found in table"));
                }
                field.clear();
            }
        }
    } catch (const std::exception &e) {
        Plain(DescriptionOf(e));
        if (!field.isEmpty())
            Plain(QStringLiteral("Check field =  ") + field + QStringLiteral("   Not found in table"));
        else
            Plain(QStringLiteral("Check Grd Cols"));
    }
    return true;
}

void SetMaxLengths(QWidget *window, const QString &table)
{
    try {
        const QVector<Db::ColumnInfo> cols = TableColumns(table);
        for (const Db::ColumnInfo &col : cols) {
            QWidget *control = Forms::FindControl(window, col.name);
            if (!control || Forms::KindOf(control) != Forms::ControlKind::Text)
                continue;
            auto *box = qobject_cast<QLineEdit *>(control);
            if (!box)
                continue;
            int limit;
            if (FieldTypeName(col.type) == QLatin1String("Number"))
                limit = 50;
            else
                limit = col.definedSize >= 256 ? 0 : int(col.definedSize);
            box->setMaxLength(limit > 0 ? limit : 32767);  // 32767: Qt's "no limit"
        }
    } catch (const std::exception &) {
        // The limits are a help to the user; a failure leaves them as they were.
    }
}

} // namespace Globel
