#pragma once
// The rate grids of the centre and out-source laboratory screens: a list
// of tests with their rates, edited through the grid's in-cell editor.
//
// Column 0 holds the hidden TestID, column 1 the test code, column 2 the
// test's name, then the rate and, on the laboratory's grid, the days to
// the report. Enter on a typed code checks it (not in another row of the
// list, a test of the catalogue) and fills the row's other columns from
// the test as defaults to overwrite; Enter on an empty editor does
// nothing; F1 offers the test pick list. Lines are added and removed only
// through the screen's "&Insert Row" and "De&lete Row".
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <utility>

class QKeyEvent;
class QLineEdit;
class FlexGrid;

namespace Entry {
class Screen;
}

namespace RateGrid {

// What differs between the grids.
struct Columns {
    QString editable;  // Enter's columns: "1,3"
    QString escape;    // Esc's and the arrows' columns: "3"
    QString filter;    // typed-key filters by column: "3/validnum"
    // The columns a found test fills, each from a column of Test.
    QVector<std::pair<int, QString>> defaults;
    // Whether a test chosen with F1 is confirmed at once, as by Enter
    // (otherwise its code waits in the editor for the user's Enter).
    bool enterAfterPick = false;
};

inline const char *const InListText = "Test all ready in List";
inline const char *const NotFoundText = "Testcode not found  ";
inline const char *const NotFoundTitle = "Error";

constexpr int CodeCol = 1;

// The test pick list: TestID (hidden), TestCode, TestName and the test's
// group, all tests by code.
QString TestPickSql();

// A code confirmed in a row of the list.
struct CodeCheck {
    enum Result { Accepted, InList, NotFound } result = NotFound;
    QString code;                         // the test's code as stored
    QVector<std::pair<int, QString>> cells;  // the defaults to write
};
// codes: column 1 of the data rows (the blank entry row not among them);
// row: the index of the row being edited (it may be the entry row, one
// past the data rows). A code equal to the row's own (ignoring case) is
// never "in the list".
CodeCheck CheckCode(const QStringList &codes, int row, const QString &typed, const Columns &columns);

// The grid's keys on an entry screen: the screen hands its editor's keys
// to Key() from its KeyPressed().
class Editor {
public:
    Editor(Entry::Screen *screen, FlexGrid *grid, QLineEdit *editor, Columns columns);
    const Columns &Rules() const { return m_columns; }

    // True when the key was the grid's (used up).
    bool Key(QKeyEvent *event);

private:
    bool EnterCode();
    void PickTest();

    Entry::Screen *m_screen;
    FlexGrid *m_grid;
    QLineEdit *m_editor;
    Columns m_columns;
};

} // namespace RateGrid
