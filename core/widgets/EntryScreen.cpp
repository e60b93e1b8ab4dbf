/*
 * Moves values between a form's controls and its Logic object and gives entry screens their shared
 * buttons, keys and line grid. Setup ties both together and has to run after the form's controls
 * exist. An action then passes through Run: controls are read into the logic, the action works
 * there, and the result is shown and the focus placed. Keys take another path, through ScreenKeys
 * to Dispatch, where a screen's own handling comes before the standard one. Inserting and deleting
 * lines changes the grid directly; the logic receives those rows at the next Run.
 */
#include "core/widgets/EntryScreen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTextDocument>

#include "core/GlobelMessages.h"
#include "core/widgets/GlobelBrowse.h"
#include "core/widgets/GlobelGrid.h"
#include "core/widgets/GlobelKeys.h"
#include "core/widgets/GlobelLookup.h"
#include "core/widgets/GlobelSave.h"
#include "core/widgets/GlobelTheme.h"
#include "platform/forms/ControlKind.h"
#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"
#include "platform/prompt/Prompter.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/Rtf.h"

namespace Entry {

// The standard keys of an entry screen, with the typed characters handed
// to the screen first.
class ScreenKeys : public Globel::EntryFormKeys {
public:
    explicit ScreenKeys(Screen *screen) : Globel::EntryFormKeys(screen), m_screen(screen) {}
    // The qualified call goes straight to the base class. Through the virtual Typed it would come
    // back to the screen, whose default calls this method, and never end.
    bool StandardTyped(QWidget *focused, QKeyEvent *event) { return Globel::EntryFormKeys::Typed(focused, event); }

protected:
    // Gives the screen the first word on a typed character; Screen::Typed returns to StandardTyped
    // when it has no handling of its own.
    bool Typed(QWidget *focused, QKeyEvent *event) override { return m_screen->Typed(focused, event); }

private:
    Screen *m_screen;
};

namespace {

void ShowFailure(const QString &text)
{
    Forms::CurrentPrompter().Plain(text);
}

// Runs a step; whatever it throws is shown and ends the step only.
template <class Step>
void Guarded(Step step)
{
    // Nothing thrown by the step gets past this point, so code after a Guarded call still runs,
    // such as the reset of m_running in Run.
    try {
        step();
    } catch (const std::exception &e) {
        ShowFailure(FailureText(e));
    } catch (...) {
        ShowFailure(QStringLiteral("The action ended by an unknown failure."));
    }
}

} // namespace

Screen::Screen(QWidget *parent) : QWidget(parent) {}

Screen::~Screen() = default;

void Screen::Setup(Logic &logic, const ScreenSetup &setup)
{
    // Only the address is kept, so the logic must live as long as the screen uses it. It is set
    // first because FirstEditable below reads the bindings through it.
    m_logic = &logic;
    setAttribute(Qt::WA_DeleteOnClose);
    const Bindings &bindings = logic.Binding();

    using Click = void (Screen::*)();
    const std::pair<const char *, Click> buttons[] = {
        {"Cmd_Save", &Screen::Cmd_Save_Click},         {"Cmd_Delete", &Screen::Cmd_Delete_Click},
        {"Cmd_Search", &Screen::Cmd_Search_Click},     {"Cmd_Refresh", &Screen::Cmd_Refresh_Click},
        {"Cmd_Exit", &Screen::Cmd_Exit_Click},         {"Cmd_InsertRow", &Screen::Cmd_InsertRow_Click},
        {"Cmd_DeleteRow", &Screen::Cmd_DeleteRow_Click},
    };
    for (const auto &button : buttons) {
        // Buttons are found by name, and a form without one of them simply goes without that
        // action.
        if (auto *control = Forms::FindControlAs<QAbstractButton>(this, QString::fromLatin1(button.first))) {
            // The member pointer is copied into the lambda, as the table is gone when Setup
            // returns. Calling through it still reaches a derived screen's override of a virtual
            // handler.
            const Click click = button.second;
            connect(control, &QAbstractButton::clicked, this, [this, click] { (this->*click)(); });
        }
    }

    if (bindings.grid) {
        const Grid &grid = *bindings.grid;
        m_grid = Forms::FindControlAs<FlexGrid>(this, grid.grid);
        m_editor = Forms::FindControlAs<QLineEdit>(this, grid.editor);
        // A binding that names a grid needs both controls, since later code tests m_grid alone
        // before using the editor. This is thrown outside Guarded and so reaches the code that
        // constructs the screen.
        if (!m_grid || !m_editor)
            throw std::logic_error("The form has no grid " + grid.grid.toStdString() + " with the editor "
                                   + grid.editor.toStdString());
        int startRow = 1;
        int startCol = FirstEditable();
        Globel::SetupGrid(m_grid, int(grid.columns.size()), grid.header, startCol, startRow);
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Globel::GridEditorKeys *keys =
            Globel::AttachGridEditor(m_editor, m_grid, grid.editable, setup.gridEscapeColumns);
        keys->SetRowKeys(setup.gridRowKeys);
        m_rowKeys = setup.gridRowKeys;
        // Qt counts data rows from 0, while PlaceEditor counts the head as row 0: a click on the
        // first data row arrives as 0 and becomes 1.
        connect(m_grid, &QTableWidget::cellClicked, this, [this](int tableRow, int col) {
            PlaceEditor(tableRow + 1, col);
        });
        // The screen watches the focus of both: entering the grid brings up the editor, leaving
        // the editor renumbers the lines.
        m_grid->installEventFilter(this);
        m_editor->installEventFilter(this);
    }

    m_keys = new ScreenKeys(this);
    m_keys->SetCodeControls(setup.codeControls);
    m_keys->SetFilterList(setup.filterList);
    m_keys->SetExempt(setup.ownEnterEscape);
    if (m_editor && !setup.gridFilterList.isEmpty())
        m_keys->SetGridFilterList(m_editor, setup.gridFilterList);
    // From here on the form's keys come to Dispatch, whose result tells whether a key was used.
    m_keys->onKey = [this](QWidget *focused, QKeyEvent *event) { return Dispatch(focused, event); };

    if (!setup.tabOrder.isEmpty())
        Globel::SetTabOrder(this, setup.tabOrder);
    Globel::SetButtonTabOrder(this);
    Globel::SetMaxLengths(this, bindings.table);
    Globel::LoadLookupTags(this);
    Globel::ApplyTheme(this, setup.themeCaption);
}

// ------------------------------------------------------ the guarded place

bool Screen::Run(const std::function<void()> &action)
{
    // An action started while another runs (by a focus move the first one
    // made, say) works on the logic as it stands: the controls still show
    // the state from before, and the outer action shows the result.
    if (m_running) {
        Guarded(action);
        return false;
    }
    m_running = true;
    Guarded([&] {
        // Both steps share one guard: if the controls cannot be read, the action does not run on
        // half-read values.
        ReadControls();
        action();
    });
    // Cleared before the state is shown, so an action started by the showing itself counts as a
    // new one and reads the controls.
    m_running = false;
    // Runs after a failed action too, so the controls show whatever the logic holds by then. It
    // has its own guard, so a failure in showing still lets the focus be placed.
    Guarded([this] { ShowState(); });
    // The focus comes last, when the control has its final text to select. The result is true only
    // when the focus was placed.
    return ApplyFocus();
}

void Screen::ForEachBound(const std::function<void(const Field &, QWidget *, QString &)> &step)
{
    if (!m_logic)
        return;
    for (const Field &field : m_logic->Binding().fields) {
        // The step gets a reference into the logic's Fields, so ReadControls writes there
        // directly. A bound field without a control on the form is passed over and keeps its
        // value.
        if (QWidget *control = Forms::FindControl(this, field.name))
            step(field, control, m_logic->Fields[field.name]);
    }
}

void Screen::ReadControls()
{
    if (!m_logic)
        return;
    ForEachBound([this](const Field &field, QWidget *control, QString &value) {
        switch (field.kind) {
        case Kind::RichText:
            // Only a text the user has changed is encoded again. An untouched one returns exactly
            // the RTF last shown, so a mere difference in encoding does not look like an edit. An
            // emptied box gives an empty string and not the RTF of an empty document.
            if (auto *box = qobject_cast<RichTextBox *>(control); box && box->document()->isModified())
                m_shownRich[field.name] = box->Text().isEmpty() ? QString() : box->TextRTF();
            value = m_shownRich.value(field.name);
            break;
        case Kind::Check: {
            auto *box = qobject_cast<QAbstractButton *>(control);
            // A check field is stored as "1" or "0"; ShowState ticks the box for "1" alone, so an
            // empty value shows unticked.
            value = box && box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            break;
        }
        default:
            value = Forms::ControlText(control);
            break;
        }
    });
    ReadGrid();
    ReadExtra();
}

void Screen::ShowState()
{
    if (!m_logic)
        return;
    ForEachBound([this](const Field &field, QWidget *control, const QString &text) {
        switch (field.kind) {
        case Kind::RichText:
            if (auto *box = qobject_cast<RichTextBox *>(control)) {
                // Loading RTF again would lose the caret, so it happens only when the text differs
                // from the one last shown. An empty text always clears the box, also at the first
                // showing when nothing is remembered yet.
                if (text != m_shownRich.value(field.name) || text.isEmpty()) {
                    if (text.isEmpty())
                        box->clear();
                    else
                        box->SetTextRTF(text);
                    m_shownRich[field.name] = text;
                }
                // Filling the box is not an edit. Without this the next ReadControls would take
                // the loaded text as changed by the user.
                box->document()->setModified(false);
            }
            break;
        case Kind::Check:
            if (auto *box = qobject_cast<QAbstractButton *>(control))
                box->setChecked(text == QLatin1String("1"));
            break;
        case Kind::Combo:
            if (auto *combo = qobject_cast<QComboBox *>(control)) {
                // The list's entry when there is one, so that the arrow keys
                // go on from it; a typed text beside the list otherwise.
                const int item = combo->findText(text, Qt::MatchFixedString);
                // The search ignores case and gives -1 when no entry matches. For the text "abc"
                // and an entry "ABC" in an editable combo, the entry becomes current and the text
                // is then put back as "abc".
                if (item != combo->currentIndex() || combo->currentText() != text) {
                    combo->setCurrentIndex(item);
                    combo->setCurrentText(text);
                }
            }
            break;
        default:
            // An equal text is left alone, which keeps the caret and selection and sends no change
            // signals.
            if (Forms::ControlText(control) != text)
                Forms::SetControlText(control, text);
            break;
        }
    });
    if (auto *save = Forms::FindControlAs<QAbstractButton>(this, QStringLiteral("Cmd_Save")))
        save->setText(m_logic->SaveCaption());
    // The grid is written only when the logic reports changed rows. Otherwise the editor stays on
    // the cell where the user is working.
    if (m_logic->TakeGridChanged() && m_grid) {
        WriteGrid();
        PlaceEditor(1, FirstEditable());
    }
    ShowExtra();
}

bool Screen::ApplyFocus()
{
    if (!m_logic)
        return false;
    const QString name = m_logic->TakeFocus();
    if (name.isEmpty())
        return false;
    QWidget *control = Forms::FindControl(this, name);
    if (!control)
        return false;
    // Selects the whole content, so the next typing replaces it.
    Globel::SelectAllFocus(control);
    return true;
}

// --------------------------------------------------------------- buttons

void Screen::Cmd_Save_Click()
{
    Run([this] { m_logic->Save(); });
}

void Screen::Cmd_Delete_Click()
{
    Run([this] { m_logic->Delete(); });
}

void Screen::Cmd_Search_Click() {}

void Screen::Cmd_Refresh_Click()
{
    Run([this] { m_logic->Refresh(); });
}

void CloseScreen(QWidget *screen)
{
    // In the MDI area the surrounding frame is closed, and it closes the screen within it. Closing
    // the screen alone would not address the frame.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget()))
        sub->close();
    else
        screen->close();
}

void Screen::Cmd_Exit_Click()
{
    CloseScreen(this);
}

void Screen::Cmd_InsertRow_Click()
{
    InsertLine();
}

void Screen::Cmd_DeleteRow_Click()
{
    DeleteLine();
}

// ------------------------------------------------------------ pick lists

std::optional<QStringList> Screen::Pick(const QString &sql, const QVariantList &params, const QString &caption,
                                        int defaultCol, int hiddenCol)
{
    // Set before the list opens, so the column is too narrow to read but still part of the
    // returned row. A negative number means no hidden column; 0 is a real one.
    if (hiddenCol >= 0)
        Globel::SetBrowseColWidth(hiddenCol, 5);
    return Globel::PickRow(sql, params, caption, defaultCol);
}

std::optional<QStringList> Screen::Lookup()
{
    return Globel::PickLookup(this);
}

std::optional<QStringList> Screen::Search(const QString &selectSql, const QString &caption, int defaultCol)
{
    return Globel::PickSearch(this, m_logic ? m_logic->Table() : QString(), selectSql, caption, defaultCol);
}

// -------------------------------------------------------------- the grid

int Screen::FirstEditable() const
{
    if (!m_logic || !m_logic->Binding().grid)
        return 0;
    bool ok = false;
    // The editable columns are a comma-separated list, and its first entry counts: "2,3,5" gives
    // 2. A text that is not a number gives 0.
    const int first = m_logic->Binding().grid->editable.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    return ok ? first : 0;
}

void Screen::ReadGrid()
{
    if (!m_grid)
        return;
    const int cols = int(m_logic->Binding().grid->columns.size());
    m_logic->Rows.clear();
    // Row 0 is the head, so grid row r becomes Rows entry r - 1.
    for (int r = 1; r < m_grid->Rows(); ++r) {
        Line line;
        // Takes the kept text, not the displayed one: for a rich text cell that is the RTF which
        // WriteGrid stored behind the plain text.
        for (int c = 0; c < cols; ++c)
            line << m_grid->KeptText(r, c);
        m_logic->Rows.append(line);
    }
    // The logic gets at least one line, even from a grid that has only its head.
    if (m_logic->Rows.isEmpty())
        m_logic->Rows.append(m_logic->BlankLine());
}

void Screen::WriteGrid()
{
    Globel::ClearGrid(m_grid, true);
    // One more row than there are lines, for the head: three lines need four grid rows.
    m_grid->SetRows(int(m_logic->Rows.size()) + 1);
    const int cols = int(m_logic->Binding().grid->columns.size());
    for (int r = 0; r < m_logic->Rows.size(); ++r) {
        const Line &line = m_logic->Rows.at(r);
        for (int c = 0; c < cols; ++c) {
            // A rich text shows as its plain text and is kept as it is.
            const QString text = line.value(c);
            if (Rtf::IsRtf(text))
                m_grid->SetCellKeptText(r + 1, c, Rtf::PlainTextOfRtf(text).trimmed(), text);
            else
                m_grid->SetTextMatrix(r + 1, c, text);
        }
        LineShown(r + 1, line);
    }
}

// Does nothing here. WriteGrid calls it after a line's cells are filled, with the grid row counted
// from 1.
void Screen::LineShown(int, const Line &) {}

void Screen::PlaceEditor(int row, int col)
{
    // A row outside the data is ignored, but a column is brought into range. With first editable
    // column 1 and five columns, 0 becomes 1 and 7 becomes 4.
    if (!m_grid || row < 1 || row >= m_grid->Rows())
        return;
    m_grid->SetRow(row);
    m_grid->SetCol(qBound(FirstEditable(), col, m_grid->Cols() - 1));
    Globel::ShowGridEditor(m_editor, m_grid);
}

void Screen::RenumberGrid()
{
    if (!m_grid || !m_logic->Binding().grid->numbered)
        return;
    // Stops before the last row, whose first cell is left as it is: a grid of five rows, head
    // included, gets the numbers 1 to 3.
    for (int r = 1; r < m_grid->Rows() - 1; ++r)
        m_grid->SetTextMatrix(r, 0, QString::number(r));
}

void Screen::InsertLine()
{
    if (!m_grid)
        return;
    const int row = qMax(1, m_grid->Row());
    const int col = m_grid->Col();
    const int before = m_grid->Rows();
    // The row count before and after tells whether a row was really inserted, as the call's result
    // is not used. DeleteLine works the same way.
    Globel::GridInsertDeleteRow(Globel::KeyInsert, m_grid, row);
    if (m_grid->Rows() == before)
        return;  // not confirmed: nothing changes
    RenumberGrid();
    // The new line is current; the editor stays away behind the grid, and
    // the grid takes the keys, so the next typing goes into the new line.
    m_grid->SetRow(row);
    m_grid->SetCol(qMax(FirstEditable(), col));
    // Taking the focus normally makes eventFilter place the editor at once. The flag holds that
    // back for this one call and is cleared directly after it.
    m_editorAway = true;
    m_grid->setFocus(Qt::OtherFocusReason);
    m_editorAway = false;
}

void Screen::DeleteLine()
{
    if (!m_grid)
        return;
    const int before = m_grid->Rows();
    Globel::GridInsertDeleteRow(Globel::KeyDelete, m_grid, m_grid->Row());
    if (m_grid->Rows() == before)
        return;
    RenumberGrid();
    // After the last row is deleted the current row may lie past the end, so it is limited to the
    // new last row. If only the head is left, that gives 0 and PlaceEditor does nothing.
    PlaceEditor(qMin(m_grid->Row(), m_grid->Rows() - 1), m_grid->Col());
}

// -------------------------------------------------------------- the keys

QWidget *Screen::ControlOf(QWidget *widget)
{
    // The focus often sits on an inner part, such as the unnamed line edit of a combo box or a
    // viewport with a "qt_" name. Climbing to the first properly named parent finds the control
    // the form knows; without one the widget itself is returned.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            return w;
    }
    return widget;
}

bool Screen::KeyPressed(QWidget *, QKeyEvent *)
{
    return false;
}

bool Screen::Typed(QWidget *focused, QKeyEvent *event)
{
    return StandardTyped(focused, event);
}

bool Screen::StandardTyped(QWidget *focused, QKeyEvent *event)
{
    return m_keys && m_keys->StandardTyped(focused, event);
}

bool Screen::Dispatch(QWidget *focused, QKeyEvent *event)
{
    bool used = true;  // a key whose handling failed is used up
    // The screen's KeyPressed comes first, and the standard keys run only when it returns false.
    Guarded([&] { used = KeyPressed(ControlOf(focused), event) || StandardKeys(focused, event); });
    return used;
}

bool Screen::StandardKeys(QWidget *focused, QKeyEvent *event)
{
    QWidget *control = ControlOf(focused);
    // Only these three modifiers count, so Insert and Delete on the numeric keypad, which carry a
    // further modifier, work as well.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    const bool inGrid = m_grid && (control == m_editor || control == m_grid);
    // This has to stand before the test for held modifiers below, which gives up on such
    // combinations.
    if (inGrid && m_rowKeys && held == (Qt::ShiftModifier | Qt::ControlModifier)
        && (key == Qt::Key_Insert || key == Qt::Key_Delete)) {
        if (key == Qt::Key_Insert)
            InsertLine();
        else
            DeleteLine();
        return true;
    }
    // Typing while the grid itself has the keys (the editor away) goes
    // into the editor laid over the current cell.
    const QString text = event->text();
    if (m_grid && control == m_grid && !(held & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1
        && text.at(0).isPrint()) {
        // The editor is placed first so that the character lands in the current cell. A current
        // row of 0, the head, is taken as the first data row.
        PlaceEditor(qMax(1, m_grid->Row()), m_grid->Col());
        Globel::SendKeyNow(m_editor, key, event->modifiers(), text);
        return true;
    }
    if (held != Qt::NoModifier)
        return false;
    if (key == Qt::Key_F1) {
        const std::optional<QStringList> row = Lookup();
        // Only a line edit takes the first value of the picked row. A cancelled list or an empty
        // value leaves the text as it was, and F1 is used up in either case.
        if (auto *box = qobject_cast<QLineEdit *>(control); box && row && !row->value(0).isEmpty())
            box->setText(row->value(0));
        return true;
    }
    return false;
}

bool Screen::eventFilter(QObject *watched, QEvent *event)
{
    if (m_grid && event->type() == QEvent::FocusIn && watched == m_grid && !m_editorAway) {
        PlaceEditor(qMax(1, m_grid->Row()), m_grid->Col());
    } else if (m_grid && event->type() == QEvent::FocusOut && watched == m_editor) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a popup does not mean the user has left the line,
        // so the numbers are not written then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            RenumberGrid();
    }
    // The event is only observed; the grid and the editor still get it.
    return QWidget::eventFilter(watched, event);
}

void Screen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred at the first showing only, so a window the user has moved stays there when it is
    // hidden and shown again.
    if (m_centred)
        return;
    m_centred = true;
    // A child window is centred in the main window's client area.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        Globel::CenterForm(sub);
}

} // namespace Entry
