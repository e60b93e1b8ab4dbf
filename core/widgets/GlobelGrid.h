#pragma once
// Grid helpers of the entry screens and the in-cell editor.
//
// An entry grid keeps its detail lines between the heading row (row 0) and
// its last row, the blank entry row. The screen edits it through one
// borderless line edit laid over the current cell, the in-cell editor
// (named "Txt_Grd" followed by the grid's name). Enter, Esc and the arrow
// keys move the editor through the columns that may be edited, given as a
// list of column numbers in left-to-right order ("1,3"); Shift+Ctrl+Insert
// and Shift+Ctrl+Delete insert and delete a line after a question.
//
// A screen hooks its editor up with AttachGridEditor; the routines below are
// what that hook calls, and screens call them directly from their own
// buttons and handlers.
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/grid/FlexGrid.h"

namespace Globel {

// Key codes of the row keys, as the screens' "Insert Row" and "Delete Row"
// buttons pass them (Qt::Key_Insert and Qt::Key_Delete are taken too).
constexpr int KeyInsert = 45;
constexpr int KeyDelete = 46;

// Prepares a grid: inset grid lines, the number of columns, the window-text
// colour, the format string (captions separated by "|"), every column
// left-aligned at the top with a bold heading, then the start cell (a start
// row of 0 becomes 1 in the caller's variable; no start column is column 0).
// A failure is shown in a plain box and ends the preparation.
void SetupGrid(FlexGrid *grid, int cols, const QString &format, int &startCol, int &startRow);
void SetupGrid(FlexGrid *grid, int cols, const QString &format, int &startRow);

// The heading row bold, every column left-aligned at the top (the current
// row becomes 0).
void BoldGridHeader(FlexGrid *grid);
// Column 0 bold in every row, heading included (the current column becomes 0).
void BoldFirstColumn(FlexGrid *grid);

// One column per text, each a caption optionally followed by "|" and a
// width in twips ("Tests|2500", "OK|0" hides the column); a last part that
// is not a number leaves the width alone. No texts: nothing happens.
void SetGridHeaders(FlexGrid *grid, const QStringList &texts);
void SetGridCaptions(FlexGrid *grid, const QStringList &texts);

// Cuts the grid back to its heading row (captions kept) and, with
// keepBlankRow, one emptied entry row.
void ClearGrid(FlexGrid *grid, bool keepBlankRow = true);

// Lays the editor over the grid's current cell: in front of the grid, the
// cell's text, the cell's position and size (the grid scrolls so that the
// cell is visible), its whole text selected and the focus. Each step that
// fails is skipped. The editor then follows the cell while the grid scrolls
// or is resized, and goes behind the grid while the cell is out of view.
void ShowGridEditor(QLineEdit *editor, FlexGrid *grid);

// True when the editor stands in front of the grid (shown); the grid brought
// in front hides it.
bool GridEditorShown(const QWidget *editor, const FlexGrid *grid);

// Moves the editor for a key-down (a Qt key code) through the editable
// columns: only Enter writes the editor's text into the cell, and Enter in
// the last listed column of the last row appends a row. Returns true when
// the key moved the editor (the key is used up). A list entry that is not a
// number is a failure, shown in an information box; the editor stays.
bool GridEditKeyDown(FlexGrid *grid, QLineEdit *editor, int keyCode, const QString &editable);

// Insert (45): asks "Insert a Row before  " and the row number (title "Add
// Rows") and on OK inserts an empty row there. Delete (46), only on a grid
// of more than 3 rows: asks "Remove  Row No " and the row number (title
// "Delete Rows") and on OK removes that row. After either the grid comes in
// front of the in-cell editor. Other keys do nothing.
void GridInsertDeleteRow(int keyCode, FlexGrid *grid, int row);

// True when a data row holds in the column the text (both trimmed, compared
// in capitals).
bool GridContains(const QString &text, const FlexGrid *grid, int col);

// Rewrites as dd/mm/yyyy every data cell of each column whose heading holds
// "date" in any case. A cell that keeps a date value is written from that
// value; a cell of text is read as the stored ISO text, the month-first text
// the system shows a date value in, or a screen date dd/mm/yyyy (which is
// left as it is). Other texts, and cells that fail, are left alone.
void FormatGridDates(FlexGrid *grid);

// The key-down handler of an in-cell editor: Enter, Esc and the arrow keys
// go to GridEditKeyDown (Esc with its own list when the screen gives one),
// Shift+Ctrl+Insert and Shift+Ctrl+Delete to GridInsertDeleteRow with the
// grid's current row, in the editor and in the grid itself. Owned by the
// editor. An entry screen's key preview leaves Enter and Esc of such an
// editor to it.
class GridEditorKeys : public QObject {
    Q_OBJECT
public:
    GridEditorKeys(QLineEdit *editor, FlexGrid *grid, const QString &editable,
                   const QString &escapeColumns = QString());

    QLineEdit *Editor() const { return m_editor; }
    // Null once the grid is being destroyed.
    FlexGrid *Grid() const;
    QString Editable() const { return m_editable; }
    void SetEditable(const QString &editable) { m_editable = editable; }
    QString EscapeColumns() const;
    void SetEscapeColumns(const QString &columns) { m_escape = columns; }
    // Whether Shift+Ctrl+Insert/Delete insert and delete lines (on unless
    // the screen's Part gives its grid no such keys).
    void SetRowKeys(bool on) { m_rowKeys = on; }

    // The handler attached to an editor, or null.
    static GridEditorKeys *Of(const QWidget *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLineEdit> m_editor;
    QPointer<QWidget> m_gridWidget;  // as a widget: never cast while it is destroyed
    QString m_editable;
    QString m_escape;
    bool m_rowKeys = true;
};

GridEditorKeys *AttachGridEditor(QLineEdit *editor, FlexGrid *grid, const QString &editable,
                                 const QString &escapeColumns = QString());

} // namespace Globel
