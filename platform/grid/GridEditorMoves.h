#pragma once
// Where the in-cell editor of an entry grid goes on a key, without widgets.
//
// The editable columns are a list of column numbers in left-to-right order
// ("1,3"); F is its first entry and L its last. Only Enter writes the
// editor's text into the cell; Enter in column L of the grid's last row
// appends a row. A move is a sequence of places (row, column): the editor is
// put on each in turn (going through column 0 first scrolls the grid back to
// its left edge).
#include <QList>
#include <QString>

namespace GridEditor {

enum class Key { Enter, Escape, Left, Right, Up, Down, Other };

struct Place {
    int row = 0;
    int col = 0;
    bool operator==(const Place &other) const { return row == other.row && col == other.col; }
};

struct Move {
    bool handled = false;    // the key moved the editor (the key is used up)
    bool write = false;      // the editor's text goes into the current cell first
    bool appendRow = false;  // one row is appended (after writing)
    QList<Place> places;
};

struct State {
    int row = 1;            // current row
    int col = 0;            // current column
    int lastRow = 1;        // the grid's last row (Rows - 1)
    bool caretAtStart = false;  // the caret is at the start of the text
    bool caretAtEnd = false;    // the caret is at the end of the text
    bool allSelected = false;   // the whole text is selected
};

// Reads the list of editable columns. A part that is not a whole number
// throws std::invalid_argument("Type mismatch"); an empty list too.
QList<int> ParseColumns(const QString &list);

// The move for one key.
Move Step(Key key, const State &state, const QList<int> &editable);

} // namespace GridEditor
