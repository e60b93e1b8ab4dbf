#pragma once
// The widget-free half of every entry screen: its mode, the values of its
// fields and grid, and saving and deleting as fixed steps.
//
// How to write the logic of a new entry screen
// ---------------------------------------------
// 1. The binding table names the screen's fields after their controls,
//    which bear the names of the table's columns (Kind says how the screen
//    reads and shows the control), and the one grid, if any, with the
//    column of the lines table each grid column holds:
//
//        Entry::Bindings DoctorBindings()
//        {
//            Entry::Bindings b;
//            b.table = "Doctor";
//            b.fields = {{"DoctorID"}, {"DoctorCode"}, {"Doctor"}, {"Rate"},
//                        {"Dated", Entry::Kind::Masked},
//                        {"CentreName", Entry::Kind::Combo, false}};  // shown only
//            return b;
//        }
//
// 2. The logic class derives from Entry::Logic and adds the screen's own
//    rules: Validate() (the checks before a save, each refusal through
//    Refuse() with its exact text and channel), Write() (the statements of
//    the save, inside the transaction Save() has opened: usually
//    SaveFields() and SaveLines()), Remove() (the deletes), and the
//    overrides of SetAddMode()/SetEditMode()/Refresh() that the screen's
//    rules add to. Fields["DoctorCode"] is the text of a bound field;
//    asking for a name that is not bound throws.
//
//        class DoctorLogic : public Entry::Logic {
//        public:
//            DoctorLogic() : Logic(DoctorBindings()) {}
//        protected:
//            bool Validate() override
//            {
//                if (Fields["DoctorCode"].isEmpty())
//                    return Refuse("Please fill Doctor Code ", Entry::Channel::Box, "DoctorCode");
//                return true;
//            }
//            Globel::SaveStatus Write(Db::Connection &) override
//            {
//                return SaveFields({}, "Delete From Doctor Where DoctorID = ?", {Fields["DoctorID"]});
//            }
//            void Remove(Db::Connection &db) override
//            {
//                db.Execute("Delete From Doctor Where DoctorID = ?", {Fields["DoctorID"]});
//            }
//        };
//
// Save() runs Validate() -> Write() inside one scoped transaction (nothing
// is left half-written: a Write() that does not return Saved, or throws,
// rolls everything back) -> Saved() (by default Refresh()). Delete() runs
// CanDelete() -> ConfirmDelete() -> Remove() inside one transaction ->
// Deleted(). A database failure in either is shown as its description in a
// plain box, after the rollback. Both return what happened (Outcome).
//
// Keys a user types are compared in their stored form (Key()): the savers
// store "'" as "`", so "x'y" and "X`Y" are one code.
//
// The screen half is Entry::Screen (core/widgets/EntryScreen.h).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "core/GlobelRecords.h"

namespace Db {
class Connection;
}

namespace Entry {

inline const char *const EntryFoundText = "Entry Found !! \r\nChange/Modify Entry";
inline const char *const ModifyEntryTitle = "Modify Entry";
inline const char *const KeyOfAnotherText = "This code belongs to another entry: ";
// A save without a mode, and a save whose checks failed.
inline const char *const NoModeText = "Please select entry option new/modify/delete ";
inline const char *const CheckEntriesText = "Please check your entries ";

// The entry mode; the savers' mode texts are "Add", "Edit" and "".
enum class Mode { None, Add, Edit };
QString ModeText(Mode mode);

// How a bound field is read from its control and shown in it.
enum class Kind {
    Text,      // a text box (hidden ones too): its text
    Combo,     // a combo box: its text, typed or chosen
    Masked,    // a masked date box: dd/mm/yyyy, "__/__/____" when empty
    RichText,  // a rich-text box: its RTF, empty while it holds no text
    Check,     // a check box: "1" or "0"
};

// One field of the screen: the control's objectName, which is also the
// column it is stored in (unless `stored` is false: a field only shown,
// such as a name shown for a stored number).
struct Field {
    QString name;
    Kind kind = Kind::Text;
    bool stored = true;
};

// The one grid of a screen: its control, its in-cell editor, the lines
// table and the column of that table each grid column holds (in grid
// order; an empty name for a grid column that is not stored), the grid's
// format string, the editable columns ("1,3") and whether column 0 holds
// the line numbers 1, 2, 3 ...
struct Grid {
    QString grid;
    QString editor;
    QString table;
    QStringList columns;
    QString header;
    QString editable;
    bool numbered = true;
};

// The binding table: the screen's table, its fields, its grid.
struct Bindings {
    QString table;
    QVector<Field> fields;
    std::optional<Grid> grid;
};

// The texts of the bound fields, by name without regard to case.
class Values {
public:
    Values() = default;
    explicit Values(const QVector<Field> &fields);
    // A name that is not bound throws std::out_of_range.
    QString &operator[](const QString &name);
    const QString &operator[](const QString &name) const;
    bool Has(const QString &name) const { return indexOf(name) >= 0; }
    const QStringList &Names() const { return m_names; }
    void Clear();

private:
    int indexOf(const QString &name) const;
    int require(const QString &name) const;
    QStringList m_names;
    QStringList m_texts;
};

// One grid line: a text per grid column.
using Line = QStringList;
// Column 0 of the data rows (all but the last, the entry row) becomes 1, 2, 3 ...
void Renumber(QVector<Line> &rows);

// Where a refusal is shown.
enum class Channel {
    None,
    Box,          // a plain message box
    Information,  // a message box with the information icon
    Status,       // the main window's status bar (with the "NO" picture)
};

// What a Save() or Delete() did. Saved: written (or removed); Refused: a
// refusal was shown and nothing was written; Failed: the database refused,
// everything was rolled back and the failure was shown.
struct Outcome {
    Globel::SaveStatus status = Globel::SaveStatus::Saved;
    QString text;  // the refusal or failure as shown
    Channel channel = Channel::None;
    bool Done() const { return status == Globel::SaveStatus::Saved; }
};

// The text a failure shows: a database failure's description, else what().
QString FailureText(const std::exception &failure);

// Ready values of columns that have no control, for SaveFields and
// SaveLines: a text, a number or Null.
using ReadyValues = QVector<std::pair<QString, QVariant>>;

class Logic {
public:
    explicit Logic(Bindings bindings);
    virtual ~Logic();
    Logic(const Logic &) = delete;
    Logic &operator=(const Logic &) = delete;

    // The state the screen shows.
    Mode EntryMode = Mode::None;
    Values Fields;
    QVector<Line> Rows;  // the grid's data rows, the last one its blank entry row

    const Bindings &Binding() const { return m_bindings; }
    QString Table() const { return m_bindings.table; }
    // "&Update" in edit mode, "&Save" otherwise.
    QString SaveCaption() const;
    // Edit mode with the save button's caption left at "&Save", as after OK
    // to the "Entry Found !! " question on the screens whose button keeps
    // its caption; the next change of mode ends it.
    void SetEditModeKeepingCaption();
    // The mode's text: "Add", "Edit" or "".
    QString EntryModeText() const { return ModeText(EntryMode); }

    // The key of the entry a load put on the screen (its stored code or
    // number), on which edit saves and deletes act whatever has been typed
    // over it since; empty while no entry is loaded. Refresh() empties it.
    const QString &LoadedKey() const { return m_loadedKey; }
    void SetLoadedKey(const QString &key) { m_loadedKey = key; }
    // The key a delete acts on: the loaded one in edit mode, else the key
    // typed in the field (as Key() makes it).
    QString ActingKey(const QString &field) const;

    virtual void SetAddMode();
    virtual void SetEditMode();
    // Empties every field and the grid and sets add mode.
    virtual void Refresh();

    Outcome Save();
    Outcome Delete();

    // What the screen does after an action: the control to focus (empty:
    // none asked for) and whether the grid needs showing again.
    QString TakeFocus();
    bool TakeGridChanged();
    // A focus request, by field or control name.
    void Focus(const QString &name) { m_focus = name; }
    // The grid's lines changed and are to be shown again.
    void GridChanged() { m_gridChanged = true; }

    // A line of empty cells, as wide as the grid.
    Line BlankLine() const;
    // Column 0 of the data rows (all but the entry row) becomes 1, 2, 3 ...
    void Renumber();

    // A typed key as stored and compared: trimmed, "'" as "`", capitals.
    static QString Key(const QString &typed);

    // An existing key typed in add mode: "Entry Found !! " CRLF
    // "Change/Modify Entry", question icon, OK and Cancel, title "Modify
    // Entry", with the button the screen preselects. True on OK.
    static bool AskEntryFound(bool okPreselected);
    // The same question; Cancel asks for the focus on the key's field.
    bool ConfirmEntryFound(bool okPreselected, const QString &keyField);
    // A key typed on a new entry (in keyField) that the query byKey finds
    // stored: that question with Cancel preselected; on OK edit mode with
    // the save button's caption kept, and load() puts the stored entry on
    // the screen. False on Cancel; true when the key is not stored or after
    // the load.
    bool TakeStoredEntry(const QString &keyField, const QString &byKey, const std::function<void()> &load);

protected:
    // The steps of Save(), in order.
    virtual bool Validate() = 0;
    virtual Globel::SaveStatus Write(Db::Connection &db) = 0;
    virtual void Saved();  // Refresh()

    // The steps of Delete(), in order. By default only an entry loaded in
    // edit mode is deleted, after the confirmation "Delete" of the shared
    // message routine.
    virtual bool CanDelete() const;
    virtual bool ConfirmDelete();
    virtual void Remove(Db::Connection &db);
    virtual void Deleted();  // Refresh()

    // Shows a refusal on its channel, records it as the outcome, asks for
    // the focus on `focus` when given; false, for `return Refuse(...)`.
    bool Refuse(const QString &text, Channel channel, const QString &focus = QString());
    // Records a refusal that was shown another way.
    bool Refused(const QString &text, Channel channel);
    // An edit save whose key field was typed over with the key of another
    // stored entry: `owner` is the loaded key of the entry that holds the
    // typed key (empty: none does). When that is not the loaded entry the
    // save is refused in a box (KeyOfAnotherText and the typed key, focus on
    // the field) and false comes back; nothing is written.
    bool KeyIsOwn(const QString &owner, const QString &field);

    // Fills the bound fields from the first row of the query, as the form
    // filler fills a screen: each column into the field of its name (a
    // stored 0 shows empty in a text field, dates as dd/mm/yyyy, Null as
    // nothing), fields without a column left as they are. Without a row:
    // "No entry found" in an information box, and false.
    bool FillFields(const QString &sql, const QVariantList &params);
    // The grid's lines from the query's rows, each grid column from the
    // result column of its binding's name (dates as dd/mm/yyyy), followed by
    // the blank entry row. Without a row: "No entry found" in an information
    // box and only the entry row.
    QVector<Line> FillLines(const QString &sql, const QVariantList &params) const;

    // The screen's row from the stored fields (their texts converted by
    // the column's class; rich texts stored as they stand) and the ready
    // values, through Globel::SaveRecord in the entry mode; in edit mode
    // the delete statement runs first.
    Globel::SaveStatus SaveFields(const ReadyValues &ready, const QString &deleteSql,
                                  const QVariantList &deleteParams);
    // The grid's data rows into the lines table through Globel::SaveRows:
    // the ready values first in every row (a text among them is converted
    // as typed), then each stored grid column; in edit mode the delete
    // statement runs first.
    Globel::SaveStatus SaveLines(const ReadyValues &leading, const QString &deleteSql,
                                 const QVariantList &deleteParams);

private:
    // The frame of Save() and Delete(): the check, the writing inside one
    // transaction, what follows a success.
    Outcome Run(const std::function<bool()> &allowed,
                const std::function<Globel::SaveStatus(Db::Connection &)> &write,
                const std::function<void()> &done);
    Outcome Finish(Globel::SaveStatus status);

    Bindings m_bindings;
    Outcome m_outcome;
    QString m_focus;
    QString m_loadedKey;
    bool m_keepCaption = false;
    bool m_gridChanged = false;
};

} // namespace Entry
