/*
 * Moves values between the widgets of an entry screen and rows of the database. For saving,
 * SaveForm wraps the look-up of controls in a callback and SaveGrid wraps the grid in a GridRows
 * source, and SaveRecordFrom and SaveRows take the values from there. For reading, FillForm and
 * FillGrid open a recordset through OpenToFill and hand its values to FillControl or FillCell.
 * SetMaxLengths limits typing by the sizes of the columns. Controls are tied to columns by name
 * through Forms::FindControl, so renaming a widget cuts its link to the data.
 */
#include "core/widgets/GlobelSave.h"

#include "core/GlobelData.h"
#include "core/GlobelMessages.h"
#include "core/widgets/GlobelGrid.h"
#include "platform/forms/ControlKind.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MaskedBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/values/Dates.h"
#include "platform/values/Values.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include <stdexcept>

namespace Globel {

namespace {

void Plain(const QString &text)
{
    ShowMessage(text, 1);
}

QString DescriptionOf(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The kinds whose text SaveForm passes on with the flag false; a masked box is kept out because
// its text goes with the flag true.
bool IsTextBox(Forms::ControlKind kind)
{
    return kind == Forms::ControlKind::Text || kind == Forms::ControlKind::Memo
        || kind == Forms::ControlKind::Combo;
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
        // A number ticks the button when it is not zero, so 1 and -1 both do. Only a value that is
        // no number is compared with "True", and any other text unticks.
        const auto number = Values::ToNumber(value);
        const QString text = NullToText(value);
        button->setChecked(number ? *number != 0 : text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        return;
    }
    case Forms::ControlKind::Masked: {
        // Only a date, a date with time or a text that ToDateTime can read is written to a masked
        // box; any other value leaves the box as it was.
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
        // Only the exact text "0" is blanked, so "0.00" stays. FillForm asks for this rule,
        // FillGrid does not.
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
    // A text counts as a date only when DateFromStored accepts it. Should ToDateTime then give
    // nothing, the value still reaches the cell as plain text below.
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
    // The date kept with the cell comes before its text, which is read as a date only when the
    // cell holds none.
    const QDateTime when = grid->CellDateValue(row, col);
    if (when.isValid())
        return when.date();
    return ScreenDateValue(grid->TextMatrix(row, col));
}

// from the control named like it, else from the cell of its column.
class GridRows : public RowSource {
public:
    GridRows(QWidget *window, FlexGrid *grid, const QVector<MappingPair> &pairs) : m_grid(grid), m_pairs(pairs)
    {
        // The controls are looked up once, not for each row. m_controls runs parallel to m_pairs,
        // with null where no control has the field's name, so both lists take the same index.
        for (const MappingPair &p : pairs)
            m_controls << Forms::FindControl(window, p.field);
    }
    // The heading row and the blank entry row are not data: a grid of 5 rows gives 3. qMax keeps a
    // grid of fewer than two rows from giving a negative count.
    int RowCount() const override { return qMax(0, m_grid->Rows() - 2); }
    std::optional<RowValue> Value(int row, int field, const QString &typeClass) const override
    {
        // A date column takes the date a cell holds, else its text read as
        // a date; the other columns the texts as typed.
        const bool date = typeClass == QLatin1String("Date");
        const MappingPair &p = m_pairs.at(field);
        // A control named like the field goes before the grid column, and its one value is then
        // repeated in each saved row.
        if (QWidget *control = m_controls.at(field)) {
            const QString text = Forms::ControlText(control);
            return date ? RowValue{ScreenDateValue(text), false} : RowValue{text, true};
        }
        if (!p.sourceIsColumn)
            return std::nullopt;
        // Row 0 of the source is grid row 1, since grid row 0 holds the headings.
        const int r = row + 1;
        return date ? RowValue{CellDateValue(m_grid, r, p.column), false}
                    : RowValue{m_grid->TextMatrix(r, p.column), true};
    }

private:
    FlexGrid *m_grid;
    // A reference, not a copy: the mapping must outlive this object, as the local list in SaveGrid
    // does.
    const QVector<MappingPair> &m_pairs;
    QVector<QWidget *> m_controls;
};

} // namespace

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
    // Cleared whatever status came back, so a caller that tries again after a refusal must add its
    // extra values anew. A value left here would be offered to the next form's save.
    ExtraFieldValues.Clear();
    return status;
}

// ---------------------------------------------------------------- SaveGrid

SaveStatus SaveGrid(QWidget *window, const QString &mode, const QString &table,
                    const QString &mapping, FlexGrid *grid, const QString &deleteSql,
                    const QVariantList &deleteParams)
{
    // Three rows are the least that hold data: the headings, one data row and the blank entry row.
    // A null grid is refused with the same message.
    if (!grid || grid->Rows() < 3) {
        ShowMessage(QString::fromUtf8(TooFewRowsText), 64);
        return SaveStatus::Refused;
    }
    const QVector<MappingPair> pairs = ParseMapping(mapping);
    QStringList fields;
    for (const MappingPair &p : pairs)
        fields << p.field;
    // fields has the order of pairs, so the field index given to GridRows::Value picks the
    // matching pair. The temporary GridRows lives until SaveRows returns.
    return SaveRows(mode, table, fields, GridRows(window, grid, pairs), deleteSql, deleteParams);
}

// ---------------------------------------------------------------- fillers

namespace {

// Opens the statement a filler reads; a failure is told plainly.
bool OpenToFill(const QString &sql, const QVariantList &params, Db::Recordset *rs)
{
    // *rs is assigned only when the opening succeeds, so callers must test the result before they
    // use it.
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
            ShowMessage(QString::fromUtf8(NoEntryText), 64);
            return false;
        }
        rs.MoveFirst();
        // The form is not cleared first: a result column without a control is skipped, and a
        // control without a result column keeps what it held.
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
        ShowMessage(QString::fromUtf8(NoEntryText), 64);
        return false;
    }
    const QVector<MappingPair> pairs = ParseMapping(mapping);
    // Tells the handler below what was being done: it holds the pair's field while a result column
    // is being read and is empty once the value is there. A failure with a name left is reported
    // as a field not found, one without as a wrong grid column.
    QString field;
    try {
        ClearGrid(grid, true);
        // Two rows more than records, for the headings and the blank entry row: 3 records give 5
        // rows, with data in rows 1 to 3.
        grid->SetRows(rs.RecordCount() + 2);
        int row = 1;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++row) {
            for (const MappingPair &p : pairs) {
                field = p.field;
                // This branch runs again for each record, so the control ends up with what the
                // last record put there.
                if (QWidget *control = Forms::FindControl(window, p.field)) {
                    FillControl(control, rs.Value(p.source), false);
                } else if (p.sourceIsColumn) {
                    // For the pair TestID/1 this reads the result column TestID, which goes into
                    // grid column 1.
                    const QVariant value = rs.Value(p.field);
                    field.clear();
                    // Column numbers start at 0, so a grid of 6 columns takes 0 to 5 and a mapping
                    // that says 6 ends the filling here.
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
    // True also after a failure above: the rows written up to then stay in the grid, and the user
    // has been told.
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
            // 0 stands for no limit. A text column of size 255 gives 255, one of 256 gives 0, and
            // 0 or less becomes 32767 below.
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
