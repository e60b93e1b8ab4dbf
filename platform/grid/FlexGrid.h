#pragma once
// The flex grid of the screens: a QTableWidget seen through the grid model
// the system's code is written against.
//
// - Rows and columns are counted from 0. Row 0 is the fixed heading row and
//   is shown as the table's horizontal header; data rows start at row 1, so
//   Rows() is the number of data rows plus one.
// - Row()/Col() are the grid's current cell. Row 0 may be current (the
//   routines that bold the heading cells make it so); a data row that is
//   current is also the table's current cell.
// - Column widths are given in twips; a width of 100 twips or less hides the
//   column.
// - A cell may hold a date value besides its text (SetCellValue with a date,
//   SetCellDate). Rewriting its text as dd/mm/yyyy then works from the value,
//   so formatting a date column twice never swaps day and month.
// - Failures (a row or column out of range) throw std::out_of_range with a
//   description; the Globel routines show it as their Parts say.
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <QTableWidget>
#include <QVariant>

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget *parent = nullptr);

    // Size. Rows() counts the heading row; it is never below 1.
    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const { return 1; }

    // Current cell.
    int Row() const { return m_row; }
    void SetRow(int row);
    int Col() const { return m_col; }
    void SetCol(int col);

    // Cell texts; row 0 is the heading row.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);
    // The current cell's text.
    QString Text() const { return TextMatrix(m_row, m_col); }
    void SetText(const QString &text) { SetTextMatrix(m_row, m_col, text); }

    // A cell that shows one text and keeps another behind it (a rich text
    // shown as its plain text). KeptText gives the kept text back while the
    // cell's text has not been changed since (writing the text it shows
    // keeps it), else the cell's text.
    void SetCellKeptText(int row, int col, const QString &shown, const QString &kept);
    QString KeptText(int row, int col) const;

    // A cell's value: a date value given by SetCellValue/SetCellDate while
    // its text has not been overwritten since, else the text.
    QVariant CellValue(int row, int col) const;
    // Puts a value into a cell. A QDate or QDateTime is kept as the cell's
    // date value and shown as the system shows a date value (M/d/yyyy, with
    // the time when it is not midnight); an invalid (Null) value empties the
    // cell; anything else is shown as its text.
    void SetCellValue(int row, int col, const QVariant &value);
    // Puts a date into a cell, shown as dd/mm/yyyy, keeping its value (an
    // invalid date empties the cell).
    void SetCellDate(int row, int col, const QDate &date);
    void SetCellDate(int row, int col, const QDateTime &value);
    // The cell's date value, or an invalid QDateTime when it has none.
    QDateTime CellDateValue(int row, int col) const;

    // Widths in twips.
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);

    // Captions separated by "|"; the grid gets at least as many columns as
    // captions, each caption goes into row 0 and each column is sized to its
    // caption (spaces included). A leading "<", "^" or ">" of a caption is
    // its alignment mark and is not shown.
    void SetFormatString(const QString &format);
    QString FormatString() const { return m_formatString; }

    // Cell looks. The current-cell forms act on Row()/Col().
    bool CellBold(int row, int col) const;
    void SetCellBold(int row, int col, bool bold);
    bool CellFontBold() const { return CellBold(m_row, m_col); }
    void SetCellFontBold(bool bold) { SetCellBold(m_row, m_col, bold); }
    QColor CellForeColor(int row, int col) const;
    void SetCellForeColor(int row, int col, const QColor &color);
    QColor CellBackColor(int row, int col) const;
    void SetCellBackColor(int row, int col, const QColor &color);

    // Column alignment: 0 left-top (the only one the screens use), then
    // 1 left-centre, 2 left-bottom, 3 centre-top ... 8 right-bottom.
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);

    // Grid lines: 0 none, 1 flat, 2 inset, 3 raised.
    int GridLines() const { return m_gridLines; }
    void SetGridLines(int style);

    // Text colour of the whole grid.
    QColor ForeColor() const;
    void SetForeColor(const QColor &color);

    // Adds a row whose cells take the tab-separated parts of text; at the end
    // when index is -1, else at that row (the rows from there move down).
    void AddItem(const QString &text, int index = -1);
    // Removes a data row. The last data row cannot be removed.
    void RemoveItem(int index);

    // The cell's rectangle in the grid's own coordinates (row 0: its heading
    // cell). With scroll true the grid first scrolls so that the cell is
    // visible, as reading a cell's position does in the system.
    QRect CellRect(int row, int col, bool scroll = true);
    // The current cell's position and size in pixels (scrolling it into view).
    int CellLeft() { return CellRect(m_row, m_col).left(); }
    int CellTop() { return CellRect(m_row, m_col).top(); }
    int CellWidth() { return CellRect(m_row, m_col).width(); }
    int CellHeight() { return CellRect(m_row, m_col).height(); }

signals:
    // The current cell changed (by the user or by SetRow/SetCol).
    void CurrentCellMoved(int row, int col);

private:
    void CheckCell(int row, int col) const;
    void CheckCol(int col) const;
    QTableWidgetItem *Item(int row, int col) const;      // null when absent
    QTableWidgetItem *EnsureItem(int row, int col);
    void SyncCurrent();
    void ApplyAlignment(QTableWidgetItem *item, int col) const;

    int m_row = 0;
    int m_col = 0;
    int m_gridLines = 1;
    QString m_formatString;
    QList<int> m_widths;       // twips, -1 when never set
    QList<int> m_alignments;   // per column, -1 when never set
    bool m_syncing = false;
};
