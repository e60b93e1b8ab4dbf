#pragma once
// The screen half of every entry screen: a Designer form shown from an
// Entry::Logic (core/EntryLogic.h) through its binding table.
//
// How to write a new entry screen
// -------------------------------
// 1. The form: a Designer .ui whose controls bear the system's names: a
//    control that holds a column is named like it (DoctorCode, Rate), the
//    standard buttons Cmd_Save, Cmd_Delete, Cmd_Search, Cmd_Refresh,
//    Cmd_Exit (and Cmd_InsertRow, Cmd_DeleteRow beside a grid), the grid
//    Grd_..., its in-cell editor Txt_Grd....
// 2. The binding table: Entry::Bindings of the screen's logic names each
//    bound control, its kind and its column, and the grid's columns.
// 3. Its own rules: the logic class (Validate, Write, Remove, the modes) and,
//    here, the keys and buttons the screen adds.
//
//     class Frm_Doctor : public Entry::Screen {
//     public:
//         Frm_Doctor(QWidget *parent = nullptr) : Screen(parent), ui(new Ui::Frm_Doctor)
//         {
//             ui->setupUi(this);
//             Setup(m_logic, {"DoctorCode,Doctor,Rate,Dated"});  // tab order, lengths, look-ups, theme
//             Cmd_Refresh_Click();
//         }
//     protected:
//         bool KeyPressed(QWidget *control, QKeyEvent *event) override;  // the screen's own keys
//     private:
//         std::unique_ptr<Ui::Frm_Doctor> ui;
//         DoctorLogic m_logic;
//     };
//
// Every action runs in Run(): the bound controls (and the grid's lines) are
// read into the logic, the action runs, and the logic's state is shown
// again with the focus it asked for. Whatever the action throws (Db::Error,
// any std::exception, anything else) is shown through the current prompter
// and ends that action only; the screen stays open. The standard buttons
// are wired by name to the virtual Cmd_..._Click() slots: Save, Delete and
// Refresh run the logic's steps, Exit closes the screen, Search does
// nothing until a screen gives it a list.
//
// Keys, on the window's key preview (the screen sees each key first):
// KeyPressed() gets every key first; then the standard keys: Enter and
// Esc move between controls (the grid's editor moves through its cells),
// Shift+Ctrl+Insert and Shift+Ctrl+Delete insert and delete a grid line
// (after an insertion the editor is away and the next typing goes into the
// new line), F1 runs the focused control's look-up from table Help and puts
// the first cell into a text box; Typed() filters and capitalises typed
// characters as the setup's lists say.
//
// The pick lists return the chosen row's cells as a value: Pick() over a
// query, Lookup() (F1), Search() (F3 on the screen's table); nothing when
// the user chose nothing.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <optional>

#include "core/EntryLogic.h"

class FlexGrid;
class QKeyEvent;
class QLineEdit;
class QShowEvent;

namespace Entry {

class ScreenKeys;

// Closes a screen: its child window when it stands in the main window,
// else the screen itself.
void CloseScreen(QWidget *screen);

// What Setup() sets once.
struct ScreenSetup {
    // The controls in tab order ("TestCode,TestName,Rate"); the standard
    // buttons follow them.
    QString tabOrder;
    // The caption bar the theme draws (empty: none).
    QString themeCaption;
    // Controls whose every letter is typed in capitals (codes).
    QStringList codeControls;
    // Typed-key filters by control ("Rate/validnum") and by the grid's
    // column in its editor ("3/validnum").
    QString filterList;
    QString gridFilterList;
    // The grid's columns for Esc and the arrow keys in its editor (empty:
    // the editable ones), and whether Shift+Ctrl+Insert and
    // Shift+Ctrl+Delete insert and delete lines (off for grids whose lines
    // change only through their buttons).
    QString gridEscapeColumns;
    bool gridRowKeys = true;
    // Controls that keep their own Enter and Esc (an editor with keys of
    // its own, such as a result sheet's): the screen's keys still see them
    // first, the moves to the next and previous control do not.
    QStringList ownEnterEscape;
};

class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    // The one guarded place (see above). True when the action asked for a
    // focus. Run() inside a running action only runs its action (the outer
    // one reads the controls before and shows the state after).
    bool Run(const std::function<void()> &action);

    // The pick list over a query: the cells of the chosen row, as shown;
    // nothing when none was chosen. hiddenCol: a key column narrowed to 5
    // twips (still returned).
    std::optional<QStringList> Pick(const QString &sql, const QVariantList &params, const QString &caption,
                                    int defaultCol, int hiddenCol = -1);
    // F1: the look-up of the focused control (table Help).
    std::optional<QStringList> Lookup();
    // F3: the rows of the screen's table whose column named like the
    // focused control matches its text, listed by selectSql.
    std::optional<QStringList> Search(const QString &selectSql, const QString &caption = QString(),
                                      int defaultCol = 2);

    FlexGrid *GridControl() const { return m_grid; }
    QLineEdit *GridEditor() const { return m_editor; }

public slots:
    virtual void Cmd_Save_Click();
    virtual void Cmd_Delete_Click();
    virtual void Cmd_Search_Click();
    virtual void Cmd_Refresh_Click();
    virtual void Cmd_Exit_Click();
    virtual void Cmd_InsertRow_Click();
    virtual void Cmd_DeleteRow_Click();

protected:
    // The one call after setupUi(): wires the standard buttons by name,
    // prepares the grid and its editor, installs the keys, and sets tab
    // order, button order, column lengths, look-up tags and the theme. The
    // screen deletes itself when it is closed. A bound grid or editor that
    // the form lacks throws.
    void Setup(Logic &logic, const ScreenSetup &setup);
    Logic &State() const { return *m_logic; }

    // The screen's own keys, before the standard ones; control is the named
    // control that holds the focus. True consumes the key.
    virtual bool KeyPressed(QWidget *control, QKeyEvent *event);
    // A typed character (focused: the widget that has the focus). The
    // default filters and capitalises it (StandardTyped).
    virtual bool Typed(QWidget *focused, QKeyEvent *event);
    bool StandardTyped(QWidget *focused, QKeyEvent *event);
    // Controls that are no bound field, into the logic and back.
    virtual void ReadExtra() {}
    virtual void ShowExtra() {}
    // A grid line was shown (for its colours).
    virtual void LineShown(int row, const Line &line);

    // The grid: the editor over a cell, line numbers, the standard line
    // insertion and removal.
    void PlaceEditor(int row, int col);
    void RenumberGrid();
    void InsertLine();
    void DeleteLine();

    // The named control that holds a widget (a combo box for its line
    // edit), or the widget itself.
    static QWidget *ControlOf(QWidget *widget);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class ScreenKeys;
    void ForEachBound(const std::function<void(const Field &, QWidget *, QString &)> &step);
    void ReadControls();
    void ShowState();
    bool ApplyFocus();
    void ReadGrid();
    void WriteGrid();
    bool Dispatch(QWidget *focused, QKeyEvent *event);
    bool StandardKeys(QWidget *focused, QKeyEvent *event);
    int FirstEditable() const;

    Logic *m_logic = nullptr;
    ScreenKeys *m_keys = nullptr;
    FlexGrid *m_grid = nullptr;
    QLineEdit *m_editor = nullptr;
    QHash<QString, QString> m_shownRich;  // a rich-text box's text as last shown
    bool m_editorAway = false;
    bool m_rowKeys = true;
    bool m_centred = false;
    bool m_running = false;
};

} // namespace Entry
