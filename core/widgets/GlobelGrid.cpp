/*
 * Prepares FlexGrid tables and lays one QLineEdit over the current cell as their in-cell editor.
 * ShowGridEditor loads the cell's text into the editor and places it; GridEditorKeys catches the
 * keys and hands them to GridEditKeyDown, where GridEditor::Step decides on writing, adding a row
 * and moving. EditorFollower keeps the editor on its cell while the grid scrolls. Stacking order
 * carries meaning throughout: an editor behind the grid counts as put away. Typed text reaches the
 * grid when a handled key asks for a write, not while typing.
 */
#include "core/widgets/GlobelGrid.h"

#include <exception>

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QScrollBar>

#include "core/GlobelMessages.h"
#include "platform/prompt/Prompter.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/GridEditorMoves.h"
#include "platform/values/Dates.h"
#include "platform/values/Values.h"

namespace Globel {

namespace {

QString Description(const std::exception &failure) { return QString::fromUtf8(failure.what()); }

bool AskOkCancel(const QString &text, const QString &title)
{
    Forms::MessageRequest request;
    request.text = text;
    request.title = title;
    request.buttons = Forms::Buttons::OkCancel;
    request.icon = Forms::Icon::None;
    request.defaultButton = Forms::Answer::Ok;
    // Any answer other than OK, including a closed box, counts as a refusal.
    return Forms::CurrentPrompter().Message(request) == Forms::Answer::Ok;
}

// The grid a guard watches, while it is still a grid: an object in the
// middle of its destruction (its QWidget part still sending events) is none.
FlexGrid *LiveGrid(const QPointer<QWidget> &grid)
{
    return qobject_cast<FlexGrid *>(grid.data());
}

// A point of the grid in the coordinates of the editor's parent.
QPoint EditorPoint(const QWidget *editor, const FlexGrid *grid, const QPoint &point)
{
    // An editor without a parent is a window of its own and is placed in screen coordinates. mapTo
    // works only towards an ancestor, so an unrelated parent is reached by way of the screen.
    const QWidget *parent = editor->parentWidget();
    if (!parent)
        return grid->mapToGlobal(point);
    if (parent->isAncestorOf(grid))
        return grid->mapTo(parent, point);
    return parent->mapFromGlobal(grid->mapToGlobal(point));
}

// Keeps an in-cell editor over its cell while the grid scrolls or changes
// size; while the cell is out of view the editor stands behind the grid.
class EditorFollower : public QObject {
public:
    // The follower is a child of the editor and dies with it. The grid may go first, hence the
    // guarded pointer.
    EditorFollower(QLineEdit *editor, FlexGrid *grid) : QObject(editor), m_editor(editor), m_gridWidget(grid)
    {
        // The class has no Q_OBJECT, so findChild cannot tell it from other QObject children by
        // type. The name is what lets Of find it.
        setObjectName(QStringLiteral("qt_grid_editor_follower"));
        const auto follow = [this] { Follow(); };
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, follow);
        connect(grid->verticalHeader(), &QHeaderView::sectionResized, this, follow);
        grid->installEventFilter(this);
    }

    FlexGrid *Grid() const { return LiveGrid(m_gridWidget); }
    // Called once the editor has been raised again, so that Follow no longer takes it for one it
    // lowered itself.
    void Placed() { m_lowered = false; }

    static EditorFollower *Of(QLineEdit *editor)
    {
        return editor->findChild<EditorFollower *>(QStringLiteral("qt_grid_editor_follower"),
                                                   Qt::FindDirectChildrenOnly);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_gridWidget && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            Follow();
        // The filter only watches; the grid still gets its event.
        return false;
    }

private:
    void Follow()
    {
        FlexGrid *const grid = Grid();
        if (!m_editor || !grid || !m_editor->isVisible())
            return;
        // An editor behind the grid was put there either by this class, which m_lowered records,
        // or by the screen. Only the first kind may be brought back by scrolling.
        if (!GridEditorShown(m_editor, grid) && !m_lowered)
            return;  // the screen has put it away
        QRect cell;
        try {
            cell = grid->CellRect(grid->Row(), grid->Col(), false);
        } catch (const std::exception &) {
            return;
        }
        // The visible area is moved into grid coordinates, the ones the cell rectangle is compared
        // in. Headers lie outside the viewport, so a cell hidden beneath them counts as out of
        // view.
        const QRect view(grid->viewport()->mapTo(grid, QPoint(0, 0)), grid->viewport()->size());
        if (grid->Row() >= 1 && !view.intersects(cell)) {
            if (!m_lowered) {
                m_editor->stackUnder(grid);
                m_lowered = true;
            }
            return;
        }
        // Placed before it is raised, so the editor does not appear for a moment at its old
        // position.
        m_editor->setGeometry(QRect(EditorPoint(m_editor, grid, cell.topLeft()), cell.size()));
        if (m_lowered) {
            m_editor->raise();
            m_lowered = false;
        }
    }

    QPointer<QLineEdit> m_editor;
    QPointer<QWidget> m_gridWidget;
    bool m_lowered = false;
};

GridEditor::Key EditorKey(int keyCode)
{
    switch (keyCode) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return GridEditor::Key::Enter;
    case Qt::Key_Escape:
        return GridEditor::Key::Escape;
    case Qt::Key_Left:
        return GridEditor::Key::Left;
    case Qt::Key_Right:
        return GridEditor::Key::Right;
    case Qt::Key_Up:
        return GridEditor::Key::Up;
    case Qt::Key_Down:
        return GridEditor::Key::Down;
    default:
        return GridEditor::Key::Other;
    }
}

} // namespace

// ---- preparing grids -------------------------------------------------------

void SetupGrid(FlexGrid *grid, int cols, const QString &format, int &startCol, int &startRow)
{
    // The column count and format are set before the title row is made bold. A throw at any step
    // shows its text and leaves the grid as far as it got.
    try {
        grid->SetGridLines(2);
        grid->SetCols(cols);
        grid->SetForeColor(QApplication::palette().color(QPalette::WindowText));
        grid->SetFormatString(format);
        grid->SetRow(0);
        for (int c = 0; c < grid->Cols(); ++c) {
            grid->SetCol(c);
            grid->SetColAlignment(c, 0);
            grid->SetCellFontBold(true);
        }
        // The caller's own variable is changed: 0 would be the title row and becomes 1.
        if (startRow == 0)
            startRow = 1;
        // Formatting the titles moved the current cell along row 0, so the start cell has to be
        // set last.
        grid->SetRow(startRow);
        grid->SetCol(startCol);
    } catch (const std::exception &failure) {
        Forms::CurrentPrompter().Plain(Description(failure));
    }
}

void SetupGrid(FlexGrid *grid, int cols, const QString &format, int &startRow)
{
    int startCol = 0;
    SetupGrid(grid, cols, format, startCol, startRow);
}

// Leaves the current cell on the last title. A caller that needs another cell must select it
// afterwards, and an exception passes through to it, unlike in SetupGrid.
void BoldGridHeader(FlexGrid *grid)
{
    grid->SetRow(0);
    for (int c = 0; c < grid->Cols(); ++c) {
        grid->SetCol(c);
        grid->SetColAlignment(c, 0);
        grid->SetCellFontBold(true);
    }
}

// Bolds the title cell too and leaves the last row current.
void BoldFirstColumn(FlexGrid *grid)
{
    grid->SetCol(0);
    for (int r = 0; r < grid->Rows(); ++r) {
        grid->SetRow(r);
        grid->SetCellFontBold(true);
    }
}

void SetGridHeaders(FlexGrid *grid, const QStringList &texts)
{
    // An empty list changes nothing, not even the column count.
    if (texts.isEmpty())
        return;
    grid->SetCols(texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        // "Name|1200" gives the title Name and the width 1200. A last part that is not numeric is
        // ignored, and the column keeps its width.
        const QStringList parts = texts[i].split(QLatin1Char('|'));
        grid->SetTextMatrix(0, i, parts.first());
        if (parts.size() > 1 && Values::IsNumeric(parts.last()))
            grid->SetColWidth(i, qRound(Values::Val(parts.last())));
    }
}

void SetGridCaptions(FlexGrid *grid, const QStringList &texts) { SetGridHeaders(grid, texts); }

void ClearGrid(FlexGrid *grid, bool keepBlankRow)
{
    // Row 0 with the titles stays in both cases. The kept row 1 may still hold old texts, so its
    // cells are emptied one by one.
    grid->SetRows(keepBlankRow ? 2 : 1);
    if (keepBlankRow)
        for (int c = 0; c < grid->Cols(); ++c)
            grid->SetTextMatrix(1, c, QString());
}

// ---- the in-cell editor ----------------------------------------------------

bool GridEditorShown(const QWidget *editor, const FlexGrid *grid)
{
    if (!editor || !grid || !editor->isVisible())
        return false;
    // Stacking can only be compared between widgets of one parent. Otherwise a visible editor
    // counts as shown.
    if (editor->parentWidget() != grid->parentWidget() || !editor->parentWidget())
        return true;
    // Qt keeps sibling widgets in stacking order in the child list: raise moves a widget to the
    // end, stackUnder puts it before the other. A higher index therefore means in front of the
    // grid.
    const QObjectList &siblings = editor->parentWidget()->children();
    return siblings.indexOf(const_cast<QWidget *>(editor))
        > siblings.indexOf(const_cast<FlexGrid *>(grid));
}

void ShowGridEditor(QLineEdit *editor, FlexGrid *grid)
{
    if (!editor || !grid)
        return;
    EditorFollower *follower = EditorFollower::Of(editor);
    // An editor moved to another grid needs a new follower. The old one is deleted first, which
    // ends its connections and event filter on the former grid.
    if (!follower || follower->Grid() != grid) {
        delete follower;
        follower = new EditorFollower(editor, grid);
    }
    // Each step has its own catch so that one failure does not stop the rest. If the cell's text
    // cannot be read, the editor keeps its old text and is still placed and focused.
    try {
        editor->raise();
    } catch (const std::exception &) {
    }
    try {
        editor->setText(grid->Text());
    } catch (const std::exception &) {
    }
    try {
        const QRect cell = grid->CellRect(grid->Row(), grid->Col(), true);
        editor->setGeometry(QRect(EditorPoint(editor, grid, cell.topLeft()), cell.size()));
    } catch (const std::exception &) {
    }
    follower->Placed();
    // With everything selected, the next typed character replaces the cell's text. GridEditKeyDown
    // also reads this state as allSelected.
    editor->selectAll();
    editor->setFocus(Qt::OtherFocusReason);
}

bool GridEditKeyDown(FlexGrid *grid, QLineEdit *editor, int keyCode, const QString &editable)
{
    const GridEditor::Key key = EditorKey(keyCode);
    if (key == GridEditor::Key::Other || !grid || !editor)
        return false;
    try {
        const QList<int> columns = GridEditor::ParseColumns(editable);
        GridEditor::State state;
        state.row = grid->Row();
        state.col = grid->Col();
        state.lastRow = grid->Rows() - 1;
        // With a selection the caret counts as standing at its start. A fully selected "abc" gives
        // caret 0 and length 3: at the start, not at the end, all selected. An empty editor is at
        // both ends, with nothing selected.
        const int caret = editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
        const int length = editor->text().size();
        state.caretAtStart = caret == 0;
        state.caretAtEnd = caret == length && !editor->hasSelectedText();
        state.allSelected = editor->hasSelectedText() && editor->selectedText().size() == length;
        const GridEditor::Move move = GridEditor::Step(key, state, columns);
        // False leaves the key to the line edit, for instance to move the caret inside the text.
        if (!move.handled)
            return false;
        // Written to the cell recorded in state before any move, because ShowGridEditor replaces
        // the editor's text with that of the new cell.
        if (move.write)
            grid->SetTextMatrix(state.row, state.col, editor->text());
        // Added before the moves, since a place may lie on the new row.
        if (move.appendRow)
            grid->SetRows(grid->Rows() + 1);
        // The places are visited in order, and the editor ends on the last one.
        for (const GridEditor::Place &place : move.places) {
            grid->SetRow(place.row);
            grid->SetCol(place.col);
            ShowGridEditor(editor, grid);
        }
        return true;
    } catch (const std::exception &failure) {
        ShowMessage(Description(failure), 64);
        // The key counts as used even after a failure, so the line edit does not act on it as
        // well.
        return true;
    }
}

void GridInsertDeleteRow(int keyCode, FlexGrid *grid, int row)
{
    // Both the program's own key codes and those of Qt are accepted.
    if (keyCode == KeyInsert || keyCode == Qt::Key_Insert) {
        if (!AskOkCancel(QStringLiteral("Insert a Row before  ") + QString::number(row),
                         QStringLiteral("Add Rows")))
            return;
        grid->AddItem(QString(), row);
        grid->raise();
    } else if (keyCode == KeyDelete || keyCode == Qt::Key_Delete) {
        // The count includes the title row. With 4 rows one can go and 3 remain; at 3 the key does
        // nothing and no question appears.
        if (grid->Rows() <= 3)
            return;
        if (!AskOkCancel(QStringLiteral("Remove  Row No ") + QString::number(row),
                         QStringLiteral("Delete Rows")))
            return;
        grid->RemoveItem(row);
        grid->raise();
    }
}

bool GridContains(const QString &text, const FlexGrid *grid, int col)
{
    // Case and outer spaces do not count: "ab " finds "AB". An empty text matches the first blank
    // cell. Fixed rows are not searched.
    const QString wanted = text.trimmed().toUpper();
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, col).trimmed().toUpper() == wanted)
            return true;
    return false;
}

void FormatGridDates(FlexGrid *grid)
{
    static const QRegularExpression screenDate(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    for (int c = 0; c < grid->Cols(); ++c) {
        try {
            // The title picks the columns, in any case and at any position in the text. A title
            // that cannot be read skips its column.
            if (!grid->TextMatrix(0, c).contains(QLatin1String("date"), Qt::CaseInsensitive))
                continue;
        } catch (const std::exception &) {
            continue;
        }
        for (int r = 1; r < grid->Rows(); ++r) {
            try {
                // A date already held by the cell is used as it is; its text is parsed only when
                // there is none.
                QDateTime value = grid->CellDateValue(r, c);
                if (!value.isValid()) {
                    const QString text = grid->TextMatrix(r, c).trimmed();
                    // A screen date is already in its shown form; reading
                    // it month first would swap its day and month.
                    const auto shown = screenDate.match(text).hasMatch()
                        ? Values::ParseScreenDate(text) : std::nullopt;
                    if (shown)
                        value = QDateTime(*shown, QTime(0, 0));
                    else if (const auto read = Values::ToDateTime(text))
                        value = *read;
                }
                // Text that gives no date stays unchanged, and an exception in one cell does not
                // stop the following rows.
                if (value.isValid())
                    grid->SetCellDate(r, c, value);
            } catch (const std::exception &) {
            }
        }
    }
}

// ---- the editor's key-down handler -------------------------------------------

GridEditorKeys::GridEditorKeys(QLineEdit *editor, FlexGrid *grid, const QString &editable,
                               const QString &escapeColumns)
    : QObject(editor), m_editor(editor), m_gridWidget(grid), m_editable(editable), m_escape(escapeColumns)
{
    setObjectName(QStringLiteral("qt_grid_editor_keys"));
    // The editor is watched for all its keys, the grid only for the row keys, so rows can be
    // inserted or deleted while either has the focus.
    editor->installEventFilter(this);
    grid->installEventFilter(this);
}

FlexGrid *GridEditorKeys::Grid() const { return LiveGrid(m_gridWidget); }

// An empty escape list means that Esc uses the same columns as the other keys.
QString GridEditorKeys::EscapeColumns() const { return m_escape.isEmpty() ? m_editable : m_escape; }

GridEditorKeys *GridEditorKeys::Of(const QWidget *editor)
{
    if (!editor)
        return nullptr;
    return editor->findChild<GridEditorKeys *>(QStringLiteral("qt_grid_editor_keys"),
                                               Qt::FindDirectChildrenOnly);
}

bool GridEditorKeys::eventFilter(QObject *watched, QEvent *event)
{
    FlexGrid *const grid = Grid();
    if (event->type() != QEvent::KeyPress || !m_editor || !grid)
        return false;
    if (watched != m_editor && watched != grid)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Other modifier bits are masked out. Insert and Delete on the number pad carry a keypad flag
    // that would otherwise spoil the exact comparison below.
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (m_rowKeys && mods == (Qt::ShiftModifier | Qt::ControlModifier)
        && (key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete)) {
        try {
            GridInsertDeleteRow(key->key(), grid, grid->Row());
        } catch (const std::exception &failure) {
            Forms::CurrentPrompter().Plain(Description(failure));
        }
        // Swallowed even when the user cancels the question; otherwise the line edit could take
        // the same key as an editing command.
        return true;
    }
    // Past the row keys, the grid handles its own key presses.
    if (watched != m_editor)
        return false;
    const QString &columns = key->key() == Qt::Key_Escape ? EscapeColumns() : m_editable;
    return GridEditKeyDown(grid, m_editor, key->key(), columns);
}

GridEditorKeys *AttachGridEditor(QLineEdit *editor, FlexGrid *grid, const QString &editable,
                                 const QString &escapeColumns)
{
    // A second call for the same editor only replaces the column lists, so its keys are not
    // filtered by two handlers. The existing handler keeps the grid it was made with.
    if (GridEditorKeys *existing = GridEditorKeys::Of(editor)) {
        existing->SetEditable(editable);
        existing->SetEscapeColumns(escapeColumns);
        return existing;
    }
    return new GridEditorKeys(editor, grid, editable, escapeColumns);
}

} // namespace Globel
