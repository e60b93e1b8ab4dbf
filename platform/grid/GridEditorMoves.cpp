/*
 * Turns one key press in a cell editor into a Move using only row and column numbers. ParseColumns
 * produces the column list that Step reads together with a State snapshot; nothing is remembered
 * between calls. The order inside a Move matters: a write belongs to the current cell, and an
 * appended row must exist before the places are visited.
 */
#include "platform/grid/GridEditorMoves.h"

#include <stdexcept>

#include <QStringList>

namespace GridEditor {

// Blanks around a part are dropped, so "1, 3" gives 1 and 3, while "1,,3" throws because of its
// empty part. The order is kept as written.
QList<int> ParseColumns(const QString &list)
{
    QList<int> columns;
    const QStringList parts = list.split(QLatin1Char(','));
    for (const QString &part : parts) {
        bool ok = false;
        const int col = part.trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument("Type mismatch");
        columns.append(col);
    }
    return columns;
}

namespace {

// Enter or Right in a column other than L: the entry after the current one
// when it is listed, else the first listed column to its right (column 0
// when there is none).
int NextColumn(int col, const QList<int> &editable)
{
    const int at = editable.indexOf(col);
    if (at >= 0)
        return at + 1 < editable.size() ? editable[at + 1] : editable.first();
    for (int entry : editable)
        if (entry > col)
            return entry;
    return 0;
}

} // namespace

Move Step(Key key, const State &s, const QList<int> &editable)
{
    Move move;
    // first() and last() need at least one entry; with none, the key stays unhandled.
    if (editable.isEmpty())
        return move;
    const int first = editable.first();
    const int last = editable.last();
    const bool listed = editable.contains(s.col);

    switch (key) {
    case Key::Enter:
        move.handled = true;
        if (s.col == last) {
            move.write = true;
            // With columns 1,3 and lastRow 5, Enter in row 5, column 3 appends row 6 and visits
            // (6,0), then (6,1).
            move.appendRow = s.row >= s.lastRow;
            move.places = {{s.row + 1, 0}, {s.row + 1, first}};
        } else {
            move.write = listed;
            move.places = {{s.row, NextColumn(s.col, editable)}};
        }
        break;

    case Key::Left:
        // Inside the text, Left remains an ordinary caret key; Escape skips this test.
        if (!s.caretAtStart && !s.allSelected)
            break;
        [[fallthrough]];
    case Key::Escape:
        move.handled = true;
        if (s.col == first) {
            move.places = {{s.row <= 1 ? s.row : s.row - 1, last}};
        } else if (listed) {
            // The first column was dealt with above, so the index is at least 1 and at - 1 stays
            // in range.
            const int at = editable.lastIndexOf(s.col);
            const int target = editable[at - 1];
            if (target == first)
                move.places = {{s.row, 0}, {s.row, first}};
            else
                move.places = {{s.row, target}};
        } else {
            move.places = {{s.row, first}};
        }
        break;

    case Key::Right:
        if (!s.caretAtEnd)
            break;
        move.handled = true;
        if (s.col == last) {
            // Unlike Enter, Right adds no row: on the last row it wraps to the first editable
            // column of the same row.
            const int row = s.row >= s.lastRow ? s.row : s.row + 1;
            move.places = {{row, 0}, {row, first}};
        } else {
            move.places = {{s.row, NextColumn(s.col, editable)}};
        }
        break;

    case Key::Up:
        if (s.row <= 1)
            break;
        move.handled = true;
        move.places = {{s.row - 1, s.col}};
        break;

    case Key::Down:
        if (s.row >= s.lastRow)
            break;
        move.handled = true;
        move.places = {{s.row + 1, s.col}};
        break;

    case Key::Other:
        break;
    }
    return move;
}

} // namespace GridEditor
