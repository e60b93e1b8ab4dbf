#pragma once
// The generic savers without widgets: SaveRecord stores one row and
// SaveRows a list of rows from the texts a screen's boxes hold, converting
// each value by its column's type class; every value reaches the database
// as a bound parameter. The form and grid savers (core/widgets/GlobelSave.h)
// read their controls and hand the texts to these.
//
// Stored texts carry a backquote where an apostrophe was typed
// (StoredText): an existence check compares a typed key in that stored
// form, so a code is one code however it is typed.
//
// The savers work inside a caller's transaction: their own then is only a
// savepoint of it, so a caller can write several tables as one unit and
// roll everything back when a saver did not report Saved.
#include <functional>
#include <optional>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include "platform/db/Recordset.h"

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

// The text as a saver stores it: every "'" becomes "`".
QString StoredText(const QString &typed);

// ---- what the form and grid savers build on

// The refusals and the filler's message they share with these savers.
inline const char *const TooFewRowsText = "Number of rows must be more then two rows ";
inline const char *const NoEntryText = "No entry found";

// The columns of a table with their types and sizes, read on the schema
// connection (no rows fetched); a table that does not exist throws.
QVector<Db::ColumnInfo> TableColumns(const QString &table);

// A screen date (dd/mm/yyyy) as a date value, Null when it is none.
QVariant ScreenDateValue(const QString &screenText);

// The text of a column's box: from a text box or combo, or a masked box.
struct BoxText {
    bool masked = false;
    QString text;
};
// The box of a column, none when the column has no box (its value must
// then be a ready one).
using BoxLookup = std::function<std::optional<BoxText>(const QString &column)>;

// The saver of one row under SaveRecord and SaveForm. Each listed column
// takes its box's text, converted by its class, into `collected` (which may
// already hold ready values; a column in both fails), then the row is
// inserted from `collected`.
SaveStatus SaveRecordFrom(const QString &mode, const QString &table, const QString &columns,
                          const BoxLookup &boxes, FieldValues &collected, const QString &deleteSql,
                          const QVariantList &deleteParams);

} // namespace Globel
