/*
 * Shows the owner's data in a grid and lets one floating text box edit its second column. Load
 * fills the grid, PlaceEditor moves the box to a row, and Enter copies its text back into the
 * grid; the database is written when the window closes. OwnerKeys catches the window's keys and
 * turns them into calls on Frm_Owner. Row 0 is shown and saved but not edited.
 */
#include "masters/Frm_Owner.h"
#include "ui_Frm_Owner.h"

#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "core/widgets/Frm_SQL.h"
#include "core/widgets/GlobelGrid.h"
#include "core/widgets/GlobelKeys.h"
#include "core/widgets/GlobelTheme.h"
#include "core/widgets/EntryScreen.h"
#include "masters/OwnerLogic.h"
#include "platform/forms/Controls.h"
#include "platform/forms/KeyPreview.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/grid/FlexGrid.h"
#include "platform/prompt/Prompter.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {

// Gives the window its own keys and leaves the others to KeyPreview. Most of its rules apply only
// while the floating editor has the focus.
class OwnerKeys : public Forms::KeyPreview {
public:
    explicit OwnerKeys(Frm_Owner *window) : KeyPreview(window), m_window(window) {}

protected:
    bool KeyPressed(QWidget *focused, QKeyEvent *event) override
    {
        // Reduced to these three modifiers, so that the keypad flag does not spoil the exact
        // comparisons below. With Alt held as well, the delete key combination does not match.
        const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (event->key() == Qt::Key_Delete && mods == (Qt::ShiftModifier | Qt::ControlModifier)) {
            m_window->DeleteAllRights();
            return true;
        }
        if (focused == m_window->Txt_Entry() && mods == Qt::NoModifier
            && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            m_window->EditorMove(event->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        return KeyPreview::KeyPressed(focused, event);
    }
    bool Enter(QWidget *focused) override
    {
        if (focused != m_window->Txt_Entry())
            return KeyPreview::Enter(focused);
        m_window->EditorEnter();
        return true;
    }
    bool Escape(QWidget *) override
    {
        m_window->CloseWindow();
        return true;
    }
    bool FunctionKey(QWidget *, int key, Qt::KeyboardModifiers) override
    {
        if (key != Qt::Key_F2)
            return false;
        // The key is used up even for a user to whom OpenSqlWindow shows nothing.
        m_window->OpenSqlWindow();
        return true;
    }
    bool Typed(QWidget *focused, QKeyEvent *event) override
    {
        if (focused != m_window->Txt_Entry() || event->text().size() != 1
            || !Owner::CapitalisedRow(m_window->Grd_Owner()->Row()))
            return false;
        int key = event->text().at(0).unicode();
        // CapitalizeKey changes key in place, so the typed value is kept for comparison. If 97
        // ("a") becomes 65 ("A"), a new key with "A" is sent and the typed one is swallowed; an
        // unchanged key takes its normal way.
        const int typed = key;
        Globel::CapitalizeKey(key, focused);
        if (key == typed)
            return false;
        Globel::SendKeyNow(focused, event->key(), event->modifiers(), QString(QChar(char16_t(key))));
        return true;
    }

private:
    Frm_Owner *m_window;
};

} // namespace

Frm_Owner::Frm_Owner(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::Frm_Owner>())
{
    ui->setupUi(this);
    // A twip is 1/1440 inch, so at 96 dots per inch this is 462 by 474 pixels.
    setFixedSize(Forms::TwipsToPixels(6930, this), Forms::TwipsToPixels(7110, this));
    connect(ui->Cmd_OK, &QPushButton::clicked, this, &Frm_Owner::CloseWindow);
    connect(ui->Grd_Owner, &FlexGrid::CurrentCellMoved, this, [this](int row, int) {
        // A click on a value cell; row 0 (the firm name) is not edited here.
        if (row >= 1 && !m_placing)
            PlaceEditor(row);
    });
    new OwnerKeys(this);
    Globel::ApplyTheme(this, QStringLiteral("Owner Profile"));
    Load();
}

Frm_Owner::~Frm_Owner() = default;

FlexGrid *Frm_Owner::Grd_Owner() const { return ui->Grd_Owner; }
QLineEdit *Frm_Owner::Txt_Entry() const { return ui->Txt_Entry; }
QPushButton *Frm_Owner::Cmd_OK() const { return ui->Cmd_OK; }

void Frm_Owner::Load()
{
    FlexGrid *grid = ui->Grd_Owner;
    grid->SetCols(2);
    grid->SetColWidth(0, 1500);
    grid->SetColWidth(1, 4500);
    grid->SetColAlignment(0, 0);
    grid->SetColAlignment(1, 0);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const Owner::Profile profile = Owner::Load(Globel::Deredarion(), Globel::Settings.FirmName);
    // Labels and an error can come together: the rows are filled first, then the failure is shown
    // and no editor is placed. Each label needs a value at the same index.
    if (!profile.labels.isEmpty()) {
        grid->SetRows(profile.labels.size());
        for (int r = 0; r < profile.labels.size(); ++r) {
            grid->SetTextMatrix(r, 0, profile.labels.at(r));
            grid->SetTextMatrix(r, 1, profile.values.at(r));
            grid->setRowHeight(r, std::max(grid->rowHeight(r), Forms::TwipsToPixels(300, this)));
        }
        Globel::BoldFirstColumn(grid);
    }
    if (!profile.error.isEmpty()) {
        Forms::ShowFailure(profile.error);
        return;
    }
    // With row 0 alone there is nothing to edit.
    if (grid->Rows() > 1)
        PlaceEditor(1);
}

void Frm_Owner::PlaceEditor(int row)
{
    FlexGrid *grid = ui->Grd_Owner;
    // Setting row and column can report a moved cell, and the constructor's handler would then
    // call PlaceEditor again from inside itself. The flag stops that, and the editor is shown
    // once, after both are set.
    m_placing = true;
    grid->SetRow(row);
    grid->SetCol(1);
    m_placing = false;
    Globel::ShowGridEditor(ui->Txt_Entry, grid);
}

void Frm_Owner::EditorEnter()
{
    FlexGrid *grid = ui->Grd_Owner;
    if (grid->Row() < 1)
        return;
    grid->SetTextMatrix(grid->Row(), 1, ui->Txt_Entry->text());
    // With 6 rows, Enter on row 4 leads to row 5, and on row 5 back to row 1, since 5 + 1 is not
    // below 6.
    PlaceEditor(grid->Row() + 1 < grid->Rows() ? grid->Row() + 1 : 1);
}

void Frm_Owner::EditorMove(int step)
{
    FlexGrid *grid = ui->Grd_Owner;
    // The upper bound is kept at 1 or more because clamp needs it not to be below the lower one.
    // Up on row 1 gives 0 and is held at 1; Down on the last row stays there.
    const int row = std::clamp(grid->Row() + step, 1, std::max(1, grid->Rows() - 1));
    if (grid->Rows() > 1)
        PlaceEditor(row);
}

void Frm_Owner::DeleteAllRights()
{
    // Tested before the question, so other users are not even asked. Cancel is the preset answer.
    if (!Globel::IsAdmin())
        return;
    if (!Forms::CurrentPrompter().Confirm(
            QStringLiteral("Delete the rights of every user of every firm ?\r\nNobody keeps a menu entry until rights are given again."),
            QStringLiteral("Delete Rights"), Forms::Icon::Warning, Forms::Answer::Cancel))
        return;
    // The failure is shown here because an exception must not escape into Qt's event loop.
    try {
        Globel::Deredarion().Execute(QStringLiteral("Delete * from Authority"));
    } catch (const std::exception &failure) {
        Forms::ShowFailure(failure);
    }
}

void Frm_Owner::OpenSqlWindow()
{
    // It runs any statement, on the users and their rights too.
    if (Globel::IsAdmin())
        Forms::ScreenRegistry::Instance().Show(QStringLiteral("Frm_SQL"));
}

void Frm_Owner::CloseWindow()
{
    Entry::CloseScreen(this);
}

void Frm_Owner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred on the first showing only; later ones keep the place the user gave the window.
    if (!m_shown) {
        m_shown = true;
        Globel::CenterForm(this);
    }
    if (ui->Txt_Entry->isVisible())
        ui->Txt_Entry->setFocus();
}

void Frm_Owner::Save()
{
    QStringList values;
    const FlexGrid *grid = ui->Grd_Owner;
    // Values are taken by position, starting with the firm name in row 0, and stop at
    // Owner::ProfileRows even if the grid has more rows.
    for (int r = 0; r < grid->Rows() && grid->Cols() > 1 && values.size() < Owner::ProfileRows; ++r)
        values.append(grid->TextMatrix(r, 1));
    try {
        Owner::Save(Globel::Deredarion(), values);
    } catch (const std::exception &failure) {
        Forms::ShowFailure(failure);
    }
}

void Frm_Owner::closeEvent(QCloseEvent *event)
{
    // The flag is set before saving, so a second close event of this window does not write again.
    // A failed save is reported by Save and the window still closes.
    if (!m_saved) {
        m_saved = true;
        Save();
    }
    QWidget::closeEvent(event);
}

namespace Masters {

// Stores functions that create the windows, so none is built until it is asked for. OpenSqlWindow
// finds its window under the name registered here.
void RegisterOwnerScreens()
{
    auto &registry = Forms::ScreenRegistry::Instance();
    registry.Register({QStringLiteral("Frm_Owner"), [] { return new Frm_Owner(); }, Forms::Placement::Child,
                       QStringLiteral("OwnerProfile")});
    registry.Register({QStringLiteral("Frm_SQL"), [] { return new Frm_SQL(); }, Forms::Placement::Child, QString()});
}

} // namespace Masters
