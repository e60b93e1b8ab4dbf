#pragma once
// The rows of the pick list and what its tools do to them, apart from the
// window: column widths from the fields' defined sizes, row heights, the
// cursor's highlight, type-ahead, Find, sorting, marks, the filters, and the
// row that is chosen. Frm_Browse shows this state in its grid.
//
// Rows are numbered as in the grid: row 0 is the heading row, data rows are
// 1 to RowCount(). Sizes are in twips.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace Globel {

class BrowseList {
public:
    // The look of a cell, which also carries its state.
    enum class Shade {
        Grid,       // never visited: the grid's own colour
        Plain,      // visited or reset
        Highlight,  // the cursor's cell, a type-ahead or Find match
        Mark        // marked with Ctrl+Space
    };
    struct Cell {
        QString text;
        Shade shade = Shade::Grid;
        bool bold = false;
    };

    // One field of the query.
    struct Field {
        QString name;
        qint64 definedSize = 255;
        bool isDate = false;  // a date column: its cells are shown dd/mm/yyyy
    };

    // Width of a column that is left at the grid's default (read as -1).
    static constexpr int DefaultWidth = -1;
    // Widths below this, set by a caller, are kept (a hidden column).
    static constexpr int KeptWidthBelow = 101;
    static constexpr int OneColumnWidth = 4000;
    static constexpr int LineHeight = 300;

    // The width a column gets from its field's defined size, given the text
    // length of the field's value in the first record and the column's width
    // so far.
    static int WidthForSize(qint64 definedSize, int firstValueLength, int currentWidth);
    // The height of a row: 300 twips for each line its longest cell needs
    // (text length x 100 / column width, rounded half to even), at least one.
    static int RowHeightFor(const QStringList &texts, const QVector<int> &widths);

    // Fills the list from the fields and rows of a query. presetWidths are
    // the widths a caller gave the columns (DefaultWidth where none); a
    // preset width below 101 twips is kept (0: a hidden column), any other
    // column takes its width from its defined size. Values are shown as
    // their text; the cells of date columns as dd/mm/yyyy.
    void Load(const QVector<Field> &fields, const QVector<QVector<QVariant>> &rows,
              const QVector<int> &presetWidths = {});

    int RowCount() const { return m_rows.size(); }
    int ColCount() const { return m_fields.size(); }
    QString Header(int col) const;     // the field's name in capitals
    int Width(int col) const { return m_widths.value(col, DefaultWidth); }
    // Sets a column's width as a caller gives it (DefaultWidth: the grid's).
    void SetWidth(int col, int twips)
    {
        if (col >= 0 && col < m_widths.size())
            m_widths[col] = twips;
    }
    QVector<int> Widths() const { return m_widths; }
    // Sum of the column widths, a default-width column counting 7000.
    int TotalWidth() const;
    const Cell &At(int row, int col) const;
    QString Text(int row, int col) const { return At(row, col).text; }
    int Height(int row) const;
    bool IsHidden(int row) const { return Height(row) == 0; }

    // The cursor. Moving gives the cell left the plain colour unless it is
    // marked, and the cell entered the highlight when it is plain.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    void MoveTo(int row, int col);
    // Puts the cursor on row 1 and the given column (kept as it is when the
    // query has fewer columns) and highlights its cell, as the list opens.
    void Start(int defaultCol);

    // The characters that type-ahead takes.
    static bool IsTypeAheadChar(QChar ch);
    // Type-ahead: appends ch to search (when it is taken) and lifts the rows
    // whose current cell begins with the search text (without regard to
    // case), highlighting those cells. Returns false when the character was
    // not taken. When a row matched the cursor goes to row 1 (*matched).
    bool TypeAhead(QString &search, QChar ch, bool *matched = nullptr);

    // Find: clears the previous Find when it was in this column, then bolds,
    // highlights and lifts the rows whose current cell holds the text
    // anywhere (without regard to case). True when a row matched (the
    // cursor is then on row 1).
    bool Find(const QString &text);
    int LastFindCol() const { return m_lastFindCol; }

    // Sorts every data row by the current column: dates as dates, numbers
    // as numbers, other texts without regard to case; equal cells keep
    // their order.
    void Sort(bool ascending);

    // Ctrl+Space: the current cell between marked and plain.
    void ToggleMark();

    // True when the current cell reads as a screen date (dd/mm/yyyy): the
    // filter is then a date range.
    bool CurrentIsDate() const;

    // Filter by selection on the current column: the texts of its marked
    // cells (unmarked again), or the cursor's cell when none is marked; the
    // rows are sorted ascending and every visible row whose cell equals none
    // of them exactly is hidden. The cursor goes to row 1.
    void FilterBySelection();
    // Filter by date range on column col (the rows already sorted): every
    // visible row whose cell is no date or lies outside from..to (inclusive)
    // is hidden. The cursor goes to row 1 of that column.
    void FilterByDates(int col, const QDate &from, const QDate &to);

    // Every data row back to the given height (filters removed).
    void RemoveFilter(int height);
    // Every data cell plain and not bold; the cursor on row 1, column 0.
    void Refresh();

    // The cells of the current row, column 0 first; empty when there is no
    // data row.
    QStringList CurrentRowTexts() const;

private:
    struct RowData {
        QVector<Cell> cells;
        int height = LineHeight;
    };
    Cell &cell(int row, int col);
    bool validCell(int row, int col) const;
    // Moves the rows of matches (in grid order) to the top, keeping order.
    void liftRows(const QVector<bool> &match);
    void leaveCurrent();
    void enterCurrent();
    void sortRows(int col, bool ascending);

    QVector<Field> m_fields;
    QVector<int> m_widths;
    QVector<RowData> m_rows;
    int m_row = 0;
    int m_col = 0;
    int m_lastFindCol = 0;
};

} // namespace Globel
