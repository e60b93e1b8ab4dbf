/*
 * Turns a test code, typed or picked, into a filled grid row. Key() takes the editor's keys: Enter
 * in the code column runs EnterCode(), which collects the codes already listed, lets CheckCode()
 * judge the typed one without touching the grid, and then shows a message or writes the cells. F1
 * runs PickTest(), which puts the chosen code into the editor and, where the columns ask for it,
 * goes through EnterCode() too. The grid's current row and column are the shared state that
 * decides what a key does.
 */
#include "masters/RateGrid.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "core/GlobelData.h"
#include "core/EntryLogic.h"
#include "core/widgets/EntryScreen.h"
#include "core/widgets/GlobelGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/prompt/Prompter.h"

namespace RateGrid {

QString TestPickSql()
{
    return QStringLiteral(
        "Select Test.TestID, Test.TestCode, Test.TestName, TestGroup.GroupName From Test "
        "Left Join TestGroup On Test.GroupID = TestGroup.GroupID Order By Test.TestCode");
}

CodeCheck CheckCode(const QStringList &codes, int row, const QString &typed, const Columns &columns)
{
    CodeCheck check;
    const QString key = Entry::Logic::Key(typed);
    // The row's own code would be found in the list, so an unchanged code skips the search. With
    // codes A1 and B2 and row 0, typing a1 goes on to the query, while b2 gives InList. For the
    // entry row, value(row) lies past the end and yields an empty string, so a typed code is
    // searched for.
    if (key != Entry::Logic::Key(codes.value(row))) {
        for (const QString &code : codes) {
            if (Entry::Logic::Key(code) == key) {
                check.result = CodeCheck::InList;
                return check;
            }
        }
    }
    Db::Recordset rs =
        Globel::OpenRecordset(QStringLiteral("Select * From Test Where UCase(TestCode) = ?"), {key});
    if (rs.Eof())
        return check;
    check.result = CodeCheck::Accepted;
    check.code = Globel::NullToText(rs.Value(QStringLiteral("TestCode")));
    for (const auto &cell : columns.defaults)
        check.cells.append({cell.first, Globel::NullToText(rs.Value(cell.second))});
    return check;
}

Editor::Editor(Entry::Screen *screen, FlexGrid *grid, QLineEdit *editor, Columns columns)
    : m_screen(screen), m_grid(grid), m_editor(editor), m_columns(std::move(columns))
{
}

bool Editor::Key(QKeyEvent *event)
{
    // The keypad flag is not in this mask, so Enter on the keypad still gets through.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_editor->text().trimmed().isEmpty())
            return true;  // an empty editor does not move
        return m_grid->Col() == CodeCol && EnterCode();
    case Qt::Key_F1:
        if (m_grid->Col() != 0)
            PickTest();
        return true;
    default:
        return false;
    }
}

bool Editor::EnterCode()
{
    const int row = m_grid->Row();
    QStringList codes;
    // Grid row 0 is the heading and the last row is the blank entry row. Grid row r lands at index
    // r - 1, hence row - 1 below: with 4 rows, rows 1 and 2 are collected, and editing row 3
    // passes index 2, one past the end.
    for (int r = 1; r < m_grid->Rows() - 1; ++r)
        codes << m_grid->TextMatrix(r, CodeCol);
    const CodeCheck check = CheckCode(codes, row - 1, m_editor->text(), m_columns);
    Forms::Prompter &box = Forms::CurrentPrompter();
    if (check.result == CodeCheck::InList) {
        box.Inform(QString::fromLatin1(InListText));
        return true;
    }
    if (check.result == CodeCheck::NotFound) {
        box.Inform(QString::fromLatin1(NotFoundText), QString::fromLatin1(NotFoundTitle));
        return true;  // the editor keeps the code for correction
    }
    for (const auto &cell : check.cells)
        m_grid->SetTextMatrix(row, cell.first, cell.second);
    // The stored spelling must replace the typed one before the editor's text is taken into the
    // cell.
    m_editor->setText(check.code);
    // Enter goes on as in every grid: the code into its cell, the editor on.
    Globel::GridEditKeyDown(m_grid, m_editor, Qt::Key_Return, m_columns.editable);
    return true;
}

void Editor::PickTest()
{
    const std::optional<QStringList> row = m_screen->Pick(TestPickSql(), {}, QString(), 2, 0);
    if (!row || row->value(1).isEmpty())
        return;
    // The code goes into the code cell's editor, whatever cell it stood on.
    m_grid->SetCol(CodeCol);
    Globel::ShowGridEditor(m_editor, m_grid);
    m_editor->setText(row->value(1));
    if (m_columns.enterAfterPick)
        EnterCode();
}

} // namespace RateGrid
