// Where the in-cell editor goes on each key, on a grid whose editable
// columns are "1,3" and whose last row is 3.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/grid/GridEditorMoves.h"

using GridEditor::Key;
using GridEditor::Place;

namespace {

// One row of the key table: the key and the editor's state first, then the expected move. The rows
// are filled by position, so a new field must go into each row at the same place. In the case
// names F is column 1 and L is column 3, the first and last of the editable list.
struct Case {
    const char *name;
    Key key;
    int row, col;
    // Left and Right depend on these: Left leaves the cell with the caret at the start or with all
    // text selected, Right with the caret at the end. Otherwise the key is not handled and stays
    // with the text.
    bool atStart, atEnd, allSelected;
    bool handled, write, append;
    // The cells to visit, in order; the last one is where the editor ends up. A move from column 3
    // back to column 1 passes through column 0 first, as in {2, 0}, {2, 1}. A key that is not
    // handled has an empty list.
    QList<Place> places;
};

} // namespace

TEST(GridEditorMoves, KeyTable)
{
    const QList<int> editable = {1, 3};
    const Case cases[] = {
        {"Enter in L of the last row appends", Key::Enter, 3, 3, false, true, false, true, true, true, {{4, 0}, {4, 1}}},
        {"Enter in L of another row", Key::Enter, 1, 3, false, true, false, true, true, false, {{2, 0}, {2, 1}}},
        {"Enter in F goes to the next listed", Key::Enter, 2, 1, false, true, false, true, true, false, {{2, 3}}},
        {"Enter in an unlisted column writes nothing", Key::Enter, 2, 2, false, true, false, true, false, false, {{2, 3}}},
        {"Enter before every listed column", Key::Enter, 2, 0, false, true, false, true, false, false, {{2, 1}}},
        {"Enter right of every listed column", Key::Enter, 2, 4, false, true, false, true, false, false, {{2, 0}}},
        {"Esc in F of row 1 stays on row 1", Key::Escape, 1, 1, false, false, false, true, false, false, {{1, 3}}},
        {"Esc in F of a later row", Key::Escape, 3, 1, false, false, false, true, false, false, {{2, 3}}},
        {"Esc in L back to F through column 0", Key::Escape, 2, 3, false, false, false, true, false, false, {{2, 0}, {2, 1}}},
        {"Esc in an unlisted column", Key::Escape, 2, 2, false, false, false, true, false, false, {{2, 1}}},
        {"Left at the start moves", Key::Left, 2, 3, true, false, false, true, false, false, {{2, 0}, {2, 1}}},
        {"Left with all selected moves", Key::Left, 2, 3, false, true, true, true, false, false, {{2, 0}, {2, 1}}},
        {"Left inside the text stays", Key::Left, 2, 3, false, false, false, false, false, false, {}},
        {"Right at the end of L on the last row wraps", Key::Right, 3, 3, false, true, false, true, false, false, {{3, 0}, {3, 1}}},
        {"Right at the end of L goes down", Key::Right, 2, 3, false, true, false, true, false, false, {{3, 0}, {3, 1}}},
        {"Right at the end of F", Key::Right, 2, 1, false, true, false, true, false, false, {{2, 3}}},
        {"Right inside the text stays", Key::Right, 2, 1, true, false, false, false, false, false, {}},
        {"Up on row 1 does nothing", Key::Up, 1, 3, false, false, false, false, false, false, {}},
        {"Up", Key::Up, 3, 2, false, false, false, true, false, false, {{2, 2}}},
        {"Down on the last row does nothing", Key::Down, 3, 1, false, false, false, false, false, false, {}},
        {"Down writes nothing", Key::Down, 1, 1, false, false, false, true, false, false, {{2, 1}}},
        {"Other keys", Key::Other, 2, 1, true, true, false, false, false, false, {}},
    };
    for (const Case &c : cases) {
        GridEditor::State state;
        state.row = c.row;
        state.col = c.col;
        // The last row is the same for all cases. So Enter in column 3 of row 3 appends and goes
        // on in row 4, while Right from the same cell appends nothing and wraps to column 1 of row
        // 3.
        state.lastRow = 3;
        state.caretAtStart = c.atStart;
        state.caretAtEnd = c.atEnd;
        state.allSelected = c.allSelected;
        // Step only works out the move from the values it is given, so the table needs no grid and
        // no widget.
        const GridEditor::Move move = GridEditor::Step(c.key, state, editable);
        EXPECT_EQ(move.handled, c.handled) << c.name;
        EXPECT_EQ(move.write, c.write) << c.name;
        EXPECT_EQ(move.appendRow, c.append) << c.name;
        EXPECT_EQ(move.places, c.places) << c.name;
    }
}

TEST(GridEditorMoves, EscInAMiddleColumnGoesToThePreviousOne)
{
    // The blank after the first comma is deliberate: ParseColumns has to accept it.
    const QList<int> editable = GridEditor::ParseColumns("1, 2,3,4");
    GridEditor::State state;
    // Esc in the first listed column goes up a row only below row 1, so the second check needs a
    // row such as 2.
    state.row = 2;
    state.col = 4;
    state.lastRow = 5;
    EXPECT_EQ(GridEditor::Step(Key::Escape, state, editable).places, (QList<Place>{{2, 3}}));
    // A separate list for Esc: "3" sends Esc in column 3 to the row above.
    state.col = 3;
    // With the list {3}, column 3 is both first and last. Esc therefore leaves row 2 and lands in
    // the last listed column of row 1, which is 3 again.
    EXPECT_EQ(GridEditor::Step(Key::Escape, state, {3}).places, (QList<Place>{{1, 3}}));
}

TEST(GridEditorMoves, ColumnListMustHoldNumbers)
{
    EXPECT_EQ(GridEditor::ParseColumns("1,2,13"), (QList<int>{1, 2, 13}));
    // A bad entry or an empty list throws; it does not give a shorter list or a grid without
    // editable columns.
    EXPECT_THROW(GridEditor::ParseColumns("1,x"), std::invalid_argument);
    EXPECT_THROW(GridEditor::ParseColumns(""), std::invalid_argument);
}
