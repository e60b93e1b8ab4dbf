#pragma once
// Keyboard and field helpers of the entry screens: key filters that refuse
// characters a field may not hold and say so on the status bar, capitals
// while typing, the tab order from a list of control names, the standard
// buttons last, clearing a screen, centring a child window, selecting a
// box's text, the date test and the combo-box helpers.
//
// A typed character is passed as its character code (the code of the
// key-press event: 8 Backspace, 13 Enter, 27 Esc, 1..26 Ctrl+letters, else
// the character's code), by reference; setting it to 0 discards the key.
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/forms/KeyPreview.h"

class FlexGrid;
class QComboBox;
class QWidget;

namespace Globel {

// ---- key filters ------------------------------------------------------

// The characters a filter kind admits ("VALIDNUM" "0123456789.",
// "NUMWITHOUTDOT" "0123456789", "VALIDALPHA" the letters); the kind is
// trimmed and upper-cased first. A null text for any other kind.
QString FilterCharacters(const QString &kind);

// Refuses or admits one typed character by kind. A refused character becomes
// 0 and the status bar shows "Please fill only   " and the admitted
// characters; an admitted one sets the idle text. Codes of 26 and below (and
// the space for VALIDALPHA) pass without a status change; other kinds admit
// everything.
void FilterKey(const QString &kind, int &keyAscii);

// FilterKey with the kind listed for the control in a list such as
// "Rate/validnum,Reportdays/validnum" (names compared without regard to
// case; the first matching entry counts; a control not listed is not
// filtered).
void FilterControlKey(const QWidget *control, int &keyAscii, const QString &list);

// FilterKey with the kind listed for the grid's current column in a list
// such as "3/validnum,4/validnum". An entry whose column is not a number is
// a failure, shown in a plain box.
void FilterGridKey(const FlexGrid *grid, int &keyAscii, const QString &list);

// Turns the character into a capital at the start of a word: when the caret
// is at the start of the text, the text is blank, or the character before
// the caret is " ", "(", "-" or ".". A control without a caret has its key
// upper-cased.
void CapitalizeKey(int &keyAscii, const QWidget *control);

// Upper-cases the character (typed codes are kept in capitals).
void UpperCaseKey(int &keyAscii);

// ---- tab order ----------------------------------------------------------

// Gives the listed controls (names separated by ","; blanks ignored, names
// compared without regard to case) the tab positions 1, 2, 3 ... in list
// order; the blanks are taken out of the caller's text. A name without a
// control shows the name in capitals followed by "Not found" in an
// information box and is skipped.
void SetTabOrder(QWidget *window, QString &list);
void SetTabOrder(QWidget *window, const QString &list);

// Puts Cmd_Save, Cmd_Delete, Cmd_Print, Cmd_Search, Cmd_Cancel and Cmd_Exit
// last in the tab order, in this order; missing buttons are skipped.
void SetButtonTabOrder(QWidget *window);

// ---- screens --------------------------------------------------------------

// Empties the window's entry controls (text boxes, hidden ones too, are also
// unlocked; masked boxes show their empty mask; editable combo boxes are
// emptied, list-style ones unselected; list and rich-text boxes emptied;
// check boxes and option buttons cleared) and enables its buttons.
void ClearForm(QWidget *window);

// Centres the window in the main window's client area (the area in which
// child windows open); on the screen when there is no main window.
void CenterForm(QWidget *window);

// Selects the whole text of a text-holding control.
void SelectAllText(QWidget *control);
// Selects its whole text and gives it the focus.
void SelectAllFocus(QWidget *control);

// True when the value is a date (a date value, or a text that reads as a
// screen date dd/mm/yyyy); otherwise the status bar shows "Check your date
// !!  Your input is  " followed by the value, and false.
bool CheckDate(const QVariant &value);

// ---- combo boxes ----------------------------------------------------------

// Selects the item equal to the text (the combo's own text when the text is
// empty), both trimmed and compared in capitals; the trimmed capitals are
// written back into text. True when an item was found.
bool SelectComboItem(QComboBox *combo, QString &text);

// Refills a combo box or list box with the first column of the query's rows
// in their order (Null values skipped); a query without rows leaves the box
// exactly as it was. Values from a person's input go in params, bound to the
// statement's "?" places. A failure is shown in a plain box.
void FillCombo(QWidget *box, const QString &sql, const QVariantList &params = {});

// ---- the standard keys of an entry screen ----------------------------------

// The key handling every entry screen shares, on the window's key preview
// (the window sees each key before its controls):
// - Enter moves to the next control in the tab order and selects its text,
//   Esc to the previous one; Enter on a button presses it; a grid's in-cell editor (AttachGridEditor) and
//   the exempted controls keep both keys, multi-line boxes their Enter.
// - Any typed character first puts the idle text on the status bar. In an
//   in-cell editor it is filtered by the grid's column list and nothing
//   else happens; in any other control it is turned into a capital (every
//   letter of a code control, the start of each word elsewhere) and then
//   filtered by the screen's control list.
// Screens declare their lists; F1, F3 and the other keys stay with the
// KeyPreview hooks.
class EntryFormKeys : public Forms::KeyPreview {
    Q_OBJECT
public:
    explicit EntryFormKeys(QWidget *window);

    // Control names and filter kinds: "Rate/validnum,Reportdays/validnum".
    void SetFilterList(const QString &list) { m_filterList = list; }
    QString FilterList() const { return m_filterList; }
    // Controls whose every letter is typed in capitals (codes).
    void SetCodeControls(const QStringList &names);
    // The column list of an in-cell editor's grid: "3/validnum,4/validnum".
    void SetGridFilterList(const QWidget *editor, const QString &list);

    // What a typed character becomes in the control (0: refused), with its
    // status-bar effects; the key hook uses it.
    int TypedKey(QWidget *focused, int keyAscii);

protected:
    bool Enter(QWidget *focused) override;
    bool Escape(QWidget *focused) override;
    bool Typed(QWidget *focused, QKeyEvent *event) override;

private:
    QString m_filterList;
    QSet<QString> m_codes;
    QHash<const QWidget *, QString> m_gridFilters;
};

} // namespace Globel
