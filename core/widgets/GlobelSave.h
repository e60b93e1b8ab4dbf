#pragma once
// The generic savers and fillers of the entry screens.
//
// A screen names its controls after the columns of its table (DoctorCode,
// Patient, Dated ...). SaveForm takes the value of each listed column from
// the control of the same name (names compared without regard to case) or
// from ExtraFieldValues, converts it by the column's type class, and
// inserts the row; SaveGrid inserts one row per data row of a grid, taking
// each column from a grid column or a control as its mapping text says. In
// "Edit" mode the caller's delete statement runs first, in the same
// transaction. FillForm and FillGrid are the readers. Every value reaches
// the database as a bound parameter.
//
// Mapping texts are comma-separated pairs "Field/Source": Source is a grid
// column number (0 the first) or, for a value from a control, a name
// ("BookingID/BookingID,ItemOrder/0,TestID/1,Rate/5").
//
// Under SaveForm and SaveGrid lie SaveRecord and SaveRows, the same savers
// without widgets: a screen's logic class hands them the texts its boxes
// hold and they convert and store them by the same rules. All four work
// inside a caller's transaction: their own begin, commit and rollback then
// only touch a savepoint of it, so a caller can write several tables as one
// unit and roll everything back when a saver did not report Saved.
#include <functional>
#include <optional>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

class QWidget;
class FlexGrid;

namespace Globel {

// The outcome of a save. Refused: a refusal message was shown and nothing
// was written (also a mode other than "Add" or "Edit"). Failed: the
// database refused the statements; they were rolled back and the failure
// path (its messages and the end of the program) has run.
enum class SaveStatus { Saved, Refused, Failed };

// One pair of a mapping text.
struct MappingPair {
    QString field;
    QString source;
    bool sourceIsColumn = false;  // Source is a grid column number
    int column = -1;
};
// The pairs of a mapping text: each pair trimmed and split at its first
// "/", field and source trimmed; empty pairs are left out.
QVector<MappingPair> ParseMapping(const QString &mapping);

// The values of a save in progress, keyed by column name without regard to
// case: a text, a number or Null. A caller empties it at the start of its
// save and adds the values of listed columns that have no control; SaveForm
// adds the values it collects from controls, uses them, and empties it.
class FieldValues {
public:
    // Adds a value; a name that is already there throws Db::Error (a
    // column may have a control or an extra value, never both).
    void Add(const QString &name, const QVariant &value);
    bool Contains(const QString &name) const;
    QVariant Value(const QString &name) const;  // Null when absent
    void Remove(const QString &name);
    void Clear();
    int Count() const { return m_names.size(); }
    QStringList Names() const { return m_names; }

private:
    int indexOf(const QString &name) const;
    QStringList m_names;
    QVariantList m_values;
};

extern FieldValues ExtraFieldValues;
void ClearExtraFieldValues();

// The step that ends the program after a failed generic save. The default
// stops the program's event loops with exit code 1 (the transaction has
// been rolled back); tests put a double in its place. Returns the step that
// was installed before.
using ProgramEnd = std::function<void()>;
ProgramEnd SetSaveFailureEnd(ProgramEnd end);

// The values of one row for SaveRecord, by column name without regard to
// case: the texts of the boxes of a screen, converted by the column's type
// class exactly as SaveForm converts a control's text, and ready values
// stored as they stand (as SaveForm takes ExtraFieldValues). A name given
// twice throws Db::Error; a column with both a text and a ready value fails
// the save, as it does in SaveForm.
class RecordValues {
public:
    // The text of a text box or combo box.
    void AddText(const QString &column, const QString &text);
    // The text of a masked date box ("dd/mm/yyyy", Null when no date).
    void AddMaskedText(const QString &column, const QString &text);
    // A ready value: a text, a number, a date or Null.
    void AddValue(const QString &column, const QVariant &value);

    bool HasText(const QString &column) const { return m_texts.Contains(column); }
    bool IsMasked(const QString &column) const { return m_masked.Contains(column); }
    QString Text(const QString &column) const { return m_texts.Value(column).toString(); }
    const FieldValues &Ready() const { return m_ready; }

private:
    FieldValues m_texts;
    FieldValues m_masked;  // the names of the masked ones among the texts
    FieldValues m_ready;
};

// Saves one row of values, as SaveForm saves a window's controls: columns
// as for SaveForm; each listed column needs a text or a ready value.
// Refusals, the transaction of the mode and the failure path are those of
// SaveForm; ExtraFieldValues is neither read nor emptied.
SaveStatus SaveRecord(const QString &mode, const QString &table, const QString &columns,
                      const RecordValues &values, const QString &deleteSql = QString(),
                      const QVariantList &deleteParams = {});

// One value of a row for SaveRows: a text as typed (typed true), converted
// by the column's class as SaveGrid converts a cell, or a ready value (a
// text, a number, a date or Null) stored as it stands.
struct RowValue {
    QVariant value;
    bool typed = true;
};

// Where SaveRows takes its rows' values.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int RowCount() const = 0;
    // The value of field number `field` (an index into SaveRows' fields) in
    // row `row` (0 the first), for a column of the type class `typeClass`
    // ("Text", "Number" or "Date"). No value: the row has no source for the
    // field.
    virtual std::optional<RowValue> Value(int row, int field, const QString &typeClass) const = 0;
};

// Saves rows, as SaveGrid saves a grid's data rows: one insert of the
// fields (column names, in order) per row, all in one transaction, the
// delete statement first in "Edit" mode. Every value is converted before
// anything is written; the refusals and the failure path are SaveGrid's,
// and no rows at all are refused as a grid without data rows is.
SaveStatus SaveRows(const QString &mode, const QString &table, const QStringList &fields,
                    const RowSource &rows, const QString &deleteSql = QString(),
                    const QVariantList &deleteParams = {});
// The same with each row's values by column name: a string is a text as
// typed, any other value is stored as it stands; a field a row lacks has no
// source.
SaveStatus SaveRows(const QString &mode, const QString &table, const QStringList &fields,
                    const QVector<FieldValues> &rows, const QString &deleteSql = QString(),
                    const QVariantList &deleteParams = {});

// Saves one row from the window's controls. columns: column names
// separated by "," (taken in capitals; blanks are not removed); empty for
// every column of the table in its order.
SaveStatus SaveForm(QWidget *window, const QString &mode, const QString &table,
                    const QString &columns, const QString &deleteSql = QString(),
                    const QVariantList &deleteParams = {});

// Saves the data rows of the grid (rows 1 to Rows() - 2; the last row is the
// blank entry row) as one row each, all in one transaction. A grid of fewer
// than three rows is refused with "Number of rows must be more then two
// rows ".
SaveStatus SaveGrid(QWidget *window, const QString &mode, const QString &table,
                    const QString &mapping, FlexGrid *grid,
                    const QString &deleteSql = QString(), const QVariantList &deleteParams = {});

// Fills the window's controls from the first row of the query (each column
// into the control of its name); "No entry found" and false without a row.
// True once the query has run, also when a failure stopped the filling.
bool FillForm(QWidget *window, const QString &sql, const QVariantList &params = {});

// Fills the grid with the rows of the query through the mapping: a pair
// whose Field names a control fills that control from the result column
// named Source; otherwise grid column Source takes the result column named
// Field. Dates are shown dd/mm/yyyy. The grid ends with its blank last row.
bool FillGrid(QWidget *window, FlexGrid *grid, const QString &mapping, const QString &sql,
              const QVariantList &params = {});

// Limits each text box named like a column of the table: number columns 50
// characters, other columns their defined size (no limit from 256 up).
void SetMaxLengths(QWidget *window, const QString &table);

} // namespace Globel
