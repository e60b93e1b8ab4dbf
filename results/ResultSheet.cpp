/*
 * Turns keystrokes in one floating line editor into edits of a grid of test results. An event
 * filter on the editor translates Qt keys into system key codes, and the key handler chooses an
 * action by the grid's current column. Enter in the result column is the main path: store the
 * text, run the row's formula, derive a zone size, flag an abnormal value, then move on or ask to
 * save. The long-text and option-value paths fill the editor and replay Enter, so they pass
 * through the same steps. The grid's current row and column are the shared state, so a row has to
 * be current before a key is sent for it.
 */
#include "results/ResultSheet.h"

#include "analyser/Frm_InputLsr.h"
#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "core/widgets/GlobelBrowse.h"
#include "core/widgets/GlobelGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/prompt/Prompter.h"
#include "platform/rtf/RichTextBox.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Sheet;

namespace {

constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr int KeyPageDown = 34;
constexpr int KeyInsert = 45;
constexpr int KeyDelete = 46;
// Shift (1) plus Ctrl (2) as eventFilter adds them up. It is compared for equality, so
// Ctrl+Shift+Alt, which gives 7, does not match.
constexpr int ShiftCtrl = 3;

// The system's key code of a Qt key, or -1.
int SystemKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyEnter;
    case Qt::Key_Escape: return KeyEscape;
    case Qt::Key_PageDown: return KeyPageDown;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return KeyInsert;
    case Qt::Key_Delete: return KeyDelete;
    default: return -1;
    }
}

// The way back from SystemKey, for the moving keys only. Page Down, Insert and Delete give -1,
// which makes Move return false and leaves the key to the line edit.
int QtKey(int keyCode)
{
    switch (keyCode) {
    case KeyEnter: return Qt::Key_Return;
    case KeyEscape: return Qt::Key_Escape;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    default: return -1;
    }
}

const QColor Green(0, 255, 0);  // 65280
const QColor Red(255, 0, 0);

} // namespace

ResultSheet::ResultSheet(FlexGrid *grid, QLineEdit *editor, Sheet::Screen screen, QObject *parent)
    : QObject(parent), m_grid(grid), m_editor(editor), m_screen(screen)
{
    m_editor->installEventFilter(this);
    connect(m_grid, &FlexGrid::CurrentCellMoved, this, [this](int row, int col) {
        // The signal brings only the new cell, so the cell being left is taken from the remembered
        // pair before that pair is overwritten.
        Grd_TestResult_LeaveCell(m_lastRow, m_lastCol);
        m_lastRow = row;
        m_lastCol = col;
        // setMaxLength cuts text that is already too long, so the limit is widened to the stored
        // text: a limit of 50 on a cell of 60 characters becomes 60. A limit of 0 or less means
        // the line edit's usual 32767. A position outside the grid counts as length 0 and is not
        // read.
        const int limit = TypingLimit(col);
        const int length = row < m_grid->Rows() && col < m_grid->Cols() ? Cell(row, col).size() : 0;
        m_editor->setMaxLength(limit > 0 ? qMax(limit, length) : 32767);
    });
    connect(m_grid, &QTableWidget::cellClicked, this, [this] { Grd_TestResult_Click(); });
}

void ResultSheet::SetMoveInAll(QCheckBox *box)
{
    m_moveInAll = box;
    if (box)
        connect(box, &QCheckBox::clicked, this, [this] {
            // The click has taken the focus to the box; handing it back lets typing go on in the
            // cell.
            if (m_editor)
                m_editor->setFocus(Qt::OtherFocusReason);
        });
}

// Worked out anew at each call, so a tick takes effect with the next key. Without a box, or once
// it is destroyed, only the result column is left.
QString ResultSheet::EditableColumns() const
{
    return m_moveInAll && m_moveInAll->isChecked() ? QStringLiteral("3,4,7,8") : QStringLiteral("4");
}

QString ResultSheet::Cell(int row, int col) const
{
    return m_grid->TextMatrix(row, col);
}

void ResultSheet::Setup()
{
    int startRow = 1;
    Globel::SetupGrid(m_grid, ColumnCount, FormatString, startRow);
    const QList<int> widths = ColumnWidths(m_screen);
    for (int col = 0; col < widths.size(); ++col)
        m_grid->SetColWidth(col, widths.at(col));
    Clear();
}

void ResultSheet::Clear()
{
    m_grid->SetRows(1);  // the rows go with their cells' colours
    Globel::ClearGrid(m_grid, true);
    m_grid->SetRow(1);
}

// A leading star decides the colour: "*12.5" turns red, "12.5" black. The range check skips the
// heading and also rows that are gone, since the remembered row of a left cell can lie past the
// end after the sheet has shrunk.
void ResultSheet::ColourResult(int row)
{
    if (row >= 1 && row < m_grid->Rows())
        m_grid->SetCellForeColor(row, ColResult, Cell(row, ColResult).startsWith('*') ? Red : QColor(Qt::black));
}

void ResultSheet::Show(const Sheet::Data &data)
{
    Clear();
    m_grid->setUpdatesEnabled(false);
    // One heading row, the lines and the blank entry row: 3 lines make 5 rows, with the lines in
    // rows 1 to 3 and the entry row at 4.
    m_grid->SetRows(data.lines.size() + 2);
    int row = 1;
    for (const Line &line : data.lines) {
        for (int col = 0; col < ColumnCount; ++col)
            if (!line.cells.at(col).isEmpty())
                m_grid->SetTextMatrix(row, col, line.cells.at(col));
        // The loader sets help for catalogue items with a help code, the ones for which Page Down
        // has option values to look up.
        if (line.help)
            m_grid->SetCellBackColor(row, ColItemOrder, Green);
        ColourResult(row);
        ++row;
    }
    m_grid->setUpdatesEnabled(true);
    m_grid->SetRow(1);
    PlaceEditorInResult();
}

void ResultSheet::PlaceEditorInResult()
{
    // Starting to the right of the result column, Esc with "4" as the only allowed column steps
    // back into it.
    m_grid->SetCol(ColUnit);
    Globel::GridEditKeyDown(m_grid, m_editor, Qt::Key_Escape, "4");
}

void ResultSheet::Grd_TestResult_Click()
{
    Globel::ShowGridEditor(m_editor, m_grid);
}

void ResultSheet::Grd_TestResult_LeaveCell(int row, int col)
{
    if (col == ColResult)
        ColourResult(row);
}

bool ResultSheet::Move(int keyCode, const QString &columns)
{
    const int key = QtKey(keyCode);
    return key >= 0 && Globel::GridEditKeyDown(m_grid, m_editor, key, columns);
}

// setText leaves the cursor at the end; it is put to 0 because EnterInResult passes the caret
// position on to FlagAbnormal.
void ResultSheet::ProgramText(const QString &text)
{
    m_editor->setText(text);
    m_editor->setCursorPosition(0);
}

// Element i is grid row i + 1, the entry row included. The cells are read from the grid, so text
// that is still only in the editor does not count.
QVector<FormulaRow> ResultSheet::FormulaRows() const
{
    QVector<FormulaRow> rows;
    for (int row = 1; row < m_grid->Rows(); ++row)
        rows.push_back({Cell(row, ColFormula), Cell(row, ColResult)});
    return rows;
}

QString ResultSheet::GetColvalue(const QString &symbol)
{
    QStringList notices;
    const QString value = Sheet::GetColvalue(symbol, FormulaRows(), m_grid->Row(), &notices);
    for (const QString &notice : notices)
        Forms::CurrentPrompter().Plain(notice);
    return value;
}

bool ResultSheet::Txt_GrdTestResult_KeyDown(int keyCode, int shift)
{
    if (!m_grid || !m_editor)
        return false;
    // Outside the result column keys only move the editor; formulas, inserted lines and pick lists
    // belong to the result column.
    if (m_grid->Col() != ColResult)
        return Move(keyCode, EditableColumns());
    if (keyCode == KeyEnter) {
        EnterInResult(shift);
        return true;
    }
    if (keyCode == KeyEscape) {
        const QString columns = EditableColumns();
        Move(keyCode, columns);
        if (columns == "4")
            m_editor->selectAll();
        return true;
    }
    if (shift == ShiftCtrl && keyCode == KeyInsert) {
        InsertCommentRow();
        return true;
    }
    if (shift == ShiftCtrl && keyCode == KeyDelete) {
        RemoveRow();
        return true;
    }
    // Long text is offered only on lines without a normal range. On other lines plain Insert falls
    // through to Move, which does not use it.
    if (shift == 0 && keyCode == KeyInsert && Cell(m_grid->Row(), ColNormal).isEmpty()) {
        LongTextValue();
        return true;
    }
    if (keyCode == KeyPageDown) {
        if (!Cell(m_grid->Row(), ColTestId).isEmpty())
            OptionValues();
        return true;
    }
    // From the result column the arrows reach all four columns whether or not the box is ticked;
    // only Enter and Esc follow EditableColumns.
    return Move(keyCode, "3,4,7,8");
}

void ResultSheet::EnterInResult(int shift)
{
    Q_UNUSED(shift);
    const int row = m_grid->Row();
    // Stored before the formula runs, because FormulaRows reads the grid and not the editor.
    m_grid->SetTextMatrix(row, ColResult, m_editor->text());

    const QString testId = Cell(row, ColTestId);
    const QString symbol = Cell(row, ColFormula);
    if (IsFormula(symbol)) {
        const bool unasked = Cell(row, ColProfile).trimmed() == QString::number(Ids::NoAskProfile)
                             || Ids::IsNoAskTest(testId)
                             || (m_screen == Screen::Booking && Ids::IsZoneSizeTest(testId));
        const FormulaOutcome outcome = EvaluateFormula(symbol, FormulaRows(), row, unasked);
        for (const QString &notice : outcome.notices)
            Forms::CurrentPrompter().Plain(notice);
        switch (outcome.kind) {
        // A failed check keeps the editor on this row: no flagging, no move and no save question.
        case FormulaOutcome::Kind::CheckFailed:
            Forms::CurrentPrompter().Plain(outcome.text);
            return;
        // The booking screen shows the failure, the result-entry screen passes over it. Both go on
        // to the next result without flagging this one.
        case FormulaOutcome::Kind::Failure:
            if (m_screen == Screen::Booking)
                Forms::CurrentPrompter().Plain(outcome.text);
            Move(KeyEnter, "4");
            return;
        // The calculated text is only the proposal in the input box; the answer is what goes into
        // the editor.
        case FormulaOutcome::Kind::Offer: {
            QString answer;
            Forms::CurrentPrompter().Input("Calculated Value ", QString(), outcome.text, &answer);
            ProgramText(answer);
            break;
        }
        case FormulaOutcome::Kind::Write:
            ProgramText(outcome.text);
            break;
        default:
            break;
        }
    }

    // Has to come before the flagging below, which compares the result with this normal cell. When
    // ZoneSize gives nothing, the cell keeps its text.
    if (m_screen == Screen::ResultEntry && Ids::IsZoneSizeTest(testId))
        if (const std::optional<QString> zone = ZoneSize(m_editor->text(), Cell(row, ColUnit)))
            m_grid->SetTextMatrix(row, ColNormal, *zone);

    if (Globel::Settings.HighlightAbnormal) {
        Caret caret;
        // With a selection its start counts, not the cursor: for "12.5" fully selected the cursor
        // may stand at 4, but the start is 0 and atStart is true.
        const int position = m_editor->hasSelectedText() ? m_editor->selectionStart() : m_editor->cursorPosition();
        caret.atStart = position == 0;
        caret.hasSelection = m_editor->hasSelectedText();
        const QString flagged = FlagAbnormal(m_editor->text(), Cell(row, ColNormal), caret);
        if (flagged != m_editor->text())
            m_editor->setText(flagged);
    }

    // The last row is the entry row. Enter ends here with either answer, and without a save hook
    // Yes does nothing more.
    if (row == m_grid->Rows() - 1) {
        Forms::MessageRequest ask;
        ask.text = "Do you want to save this entry";
        ask.title = "Save Report";
        ask.buttons = Forms::Buttons::YesNo;
        ask.defaultButton = Forms::Answer::Yes;
        if (Forms::CurrentPrompter().Message(ask) == Forms::Answer::Yes && save)
            save();
        return;
    }
    Move(KeyEnter, EditableColumns());
}

// The item order of every row from `row` to the one before the entry row
// that belongs to the test follows the row above it.
void ResultSheet::RenumberFrom(int row, const QString &testId)
{
    for (int r = qMax(row, 1); r < m_grid->Rows() - 1; ++r) {
        if (Cell(r, ColTestId) != testId)
            continue;
        // The number above is read as it stands after the previous pass, so the change runs down
        // the test: orders 1, 2, blank, 3 become 1, 2, 3, 4. Row 1 counts from 0, and so does a
        // row above without a leading number.
        const qint64 above = r > 1 ? static_cast<qint64>(LeadingNumber(Cell(r - 1, ColItemOrder)).value_or(0)) : 0;
        m_grid->SetTextMatrix(r, ColItemOrder, QString::number(above + 1));
    }
}

void ResultSheet::InsertCommentRow()
{
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    QString testId, itemOrder;
    // On the entry row the row itself becomes the comment line, with the test of the row above and
    // its order plus 1 (5 gives 6), and a new entry row is added below. Anywhere else a line is
    // inserted under the current one and the test is renumbered.
    if (row == m_grid->Rows() - 1) {
        if (row > 1) {
            testId = Cell(row - 1, ColTestId);
            itemOrder = Cell(row - 1, ColItemOrder);
        }
        m_grid->SetTextMatrix(row, ColTestId, testId);
        m_grid->SetTextMatrix(
            row, ColItemOrder,
            row > 1 ? QString::number(static_cast<qint64>(LeadingNumber(itemOrder).value_or(0)) + 1) : QString());
        m_grid->SetRows(m_grid->Rows() + 1);
        m_grid->SetRow(row);
    } else {
        testId = Cell(row, ColTestId);
        itemOrder = Cell(row, ColItemOrder);
        m_grid->AddItem(QString(), row + 1);
        m_grid->SetRow(row + 1);
        m_grid->SetTextMatrix(row + 1, ColTestId, testId);
        RenumberFrom(row + 1, testId);
    }
    m_grid->SetCol(col);
    Globel::ShowGridEditor(m_editor, m_grid);
    // Looked up with the order of the line the comment was started from, not the new line's order.
    // The text goes into the editor only.
    const QString comment = Globel::NullToText(
        Globel::GetValue("Select Comment From TestItem Where TestID = ? And ItemOrder = ?", {testId, itemOrder}));
    m_editor->setText(comment);
}

void ResultSheet::RemoveRow()
{
    const int row = m_grid->Row();
    Globel::GridInsertDeleteRow(Globel::KeyDelete, m_grid, row);
    // The deletion can leave the current row past the end. The test of the row above is the one
    // renumbered; at row 1 there is none above and the numbers stay.
    const int current = qMin(m_grid->Row(), m_grid->Rows() - 1);
    if (current > 1)
        RenumberFrom(current, Cell(current - 1, ColTestId));
    Globel::ShowGridEditor(m_editor, m_grid);
}

void ResultSheet::LongTextValue()
{
    const int row = m_grid->Row();
    // Foot-note lines keep their text in the reference column, other lines in the long-text
    // column; the new text goes back to the column it came from.
    const bool inRef = !Cell(row, ColRefValue).isEmpty();
    const int textCol = inRef ? ColRefValue : ColLongText;
    // Emptied first, so that a value left by an earlier dialog is not taken for this one's answer.
    Globel::BrowseResult[0] = QString();
    QString rich;
    if (longText) {
        rich = longText(Cell(row, textCol));
    } else {
        Frm_InputLsr dialog(m_editor->window());
        dialog.Txt_input()->SetTextRTF(Cell(row, textCol));
        dialog.exec();
        rich = Globel::BrowseResult[0];
    }
    // Nothing handed back (cancelled): the line keeps its value and its text.
    if (!rich.isEmpty()) {
        ProgramText(InsertMark);
        m_grid->SetTextMatrix(row, ColFill, "1");
        m_grid->SetTextMatrix(row, textCol, rich);
    }
    // Sent after a cancel too: Enter then stores the unchanged editor text and moves on.
    Txt_GrdTestResult_KeyDown(KeyEnter, 1);
}

void ResultSheet::OptionValues()
{
    const int row = m_grid->Row();
    const QString sql = QStringLiteral(
        "Select HelpDescrtf, HelpDesc From TestHelp Where HelpCode = "
        "(Select HelpCode From TestItem Where ItemOrder = ? And TestID = ?) Order By SNo");
    const QVariantList params = {Cell(row, ColItemOrder), Cell(row, ColTestId)};
    std::optional<QStringList> choice;
    if (optionPick) {
        choice = optionPick(sql, params);
    } else {
        Globel::SetBrowseColWidth(0, 5);
        choice = Globel::PickRow(sql, params, "Option Values", 2);
    }
    const QString rich = choice ? choice->value(0) : QString();
    const QString plain = choice ? choice->value(1) : QString();
    // Nothing chosen leaves the line alone and, unlike the long-text path, sends no Enter.
    if (rich.isEmpty() && plain.isEmpty())
        return;
    // Rich text wins over plain text. The result cell then shows only the mark, and the text
    // itself goes into the long-text column.
    if (!rich.isEmpty()) {
        ProgramText(InsertMark);
        m_grid->SetTextMatrix(row, ColLongText, rich);
    } else {
        ProgramText(plain);
    }
    Txt_GrdTestResult_KeyDown(KeyEnter, 1);
}

bool ResultSheet::Txt_GrdTestResult_KeyPress(QChar typed)
{
    if (!m_grid || m_grid->Col() != ColResult)
        return false;
    // Judged by the stored cell, not by the editor. A lone star can only be deleted; a cell
    // holding the mark refuses backspace as well, since its text lives in another column.
    const QString stored = Cell(m_grid->Row(), ColResult);
    if (stored == "*")
        return typed != QChar('\b');
    return stored == InsertMark;
}

void ResultSheet::GetValuesOfFormula()
{
    // Stops before the entry row, where Enter would ask to save. The row is set on each pass
    // because Enter itself moves the current cell.
    for (int row = Ids::FormulaRerunStartRow; row < m_grid->Rows() - 1; ++row) {
        m_grid->SetRow(row);
        Globel::ShowGridEditor(m_editor, m_grid);
        Txt_GrdTestResult_KeyDown(KeyEnter, 0);
    }
}

void ResultSheet::MarkAbnormalValues(int row)
{
    try {
        // A row below 1 means the whole sheet; a row past the end marks nothing.
        const int first = row >= 1 ? row : 1;
        const int last = row >= 1 ? row : m_grid->Rows() - 1;
        for (int r = first; r <= last && r < m_grid->Rows(); ++r) {
            const QString marked = MarkAbnormal(Cell(r, ColResult), Cell(r, ColNormal));
            if (marked != Cell(r, ColResult)) {
                m_grid->SetTextMatrix(r, ColResult, marked);
                ColourResult(r);
            }
        }
        // The current cell may just have been marked, so the editor takes over its text again.
        m_editor->setText(m_grid->Text());
    } catch (...) {
    }
}

bool ResultSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Adds up to the system's mask: Ctrl+Shift gives 3, Alt alone 4.
        const int shift = (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0)
                          | (mods & Qt::AltModifier ? 4 : 0);
        bool used = false;
        try {
            const int code = SystemKey(key->key());
            if (code >= 0)
                used = Txt_GrdTestResult_KeyDown(code, shift);
            const QString text = key->text();
            // Only printable characters and backspace are put to KeyPress, and only when KeyDown
            // has not used the key.
            if (!used && text.size() == 1 && (text.at(0).isPrint() || text.at(0) == QChar('\b')))
                used = Txt_GrdTestResult_KeyPress(text.at(0));
        } catch (const std::exception &failure) {
            // The exception must not pass through Qt's event delivery. The key counts as used, so
            // the line edit does not act on it either.
            Forms::ShowFailure(failure);
            used = true;
        }
        return used;
    }
    return QObject::eventFilter(watched, event);
}
