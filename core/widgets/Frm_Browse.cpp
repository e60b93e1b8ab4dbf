/*
 * Shows the rows of the query in Globel::BrowseSql as a modal pick list and leaves the chosen
 * row's texts in Globel::BrowseResult and m_chosen. The query must be set before Activate(), which
 * loads the rows into m_list and reports whether there is anything to show. After that m_list
 * holds the order, the filter and the current cell, and the grid is painted from it. Moves in the
 * grid reach the list through CellMoved(), while m_rendering holds that path shut as long as the
 * code itself changes the grid. Every ending goes through done(), which clears the query.
 */
#include "core/widgets/Frm_Browse.h"
#include "ui_Frm_Browse.h"

#include "core/widgets/BrowseGrid.h"
#include "core/widgets/GlobelBrowse.h"
#include "core/GlobelData.h"
#include "core/GlobelMessages.h"
#include "core/widgets/GlobelTheme.h"
#include "platform/db/Types.h"
#include "platform/forms/Controls.h"
#include "platform/forms/KeyPreview.h"
#include "platform/forms/MaskedBox.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace {

// The box built last; a QPointer turns null by itself when its object is destroyed.
QPointer<Frm_Browse> g_current;

} // namespace

Frm_Browse::Frm_Browse(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::Frm_Browse>())
{
    ui->setupUi(this);
    setModal(true);
    FlexGrid *grid = ui->Grd_Browse;
    // The printed listing needs the report engine's pages and its preview.
    Globel::PrepareBrowseWindow(grid, ui->Txt_Entry,
                                {ui->Cmd_Asce, ui->Cmd_Desc, ui->Cmd_Filter, ui->Cmd_RemoveFilter, ui->Cmd_Print,
                                 ui->Cmd_Refresh, ui->Cmd_Exit},
                                ui->Cmd_Print);

    connect(ui->Cmd_Find, &QPushButton::clicked, this, &Frm_Browse::Cmd_Find_Click);
    connect(ui->Cmd_Asce, &QPushButton::clicked, this, &Frm_Browse::Cmd_Asce_Click);
    connect(ui->Cmd_Desc, &QPushButton::clicked, this, &Frm_Browse::Cmd_Desc_Click);
    connect(ui->Cmd_Filter, &QPushButton::clicked, this, &Frm_Browse::Cmd_Filter_Click);
    connect(ui->Cmd_RemoveFilter, &QPushButton::clicked, this, &Frm_Browse::Cmd_RemoveFilter_Click);
    connect(ui->Cmd_Print, &QPushButton::clicked, this, &Frm_Browse::Cmd_Print_Click);
    connect(ui->Cmd_Refresh, &QPushButton::clicked, this, &Frm_Browse::Cmd_Refresh_Click);
    connect(ui->Cmd_Exit, &QPushButton::clicked, this, &Frm_Browse::Cmd_Exit_Click);
    connect(grid, &FlexGrid::CurrentCellMoved, this, &Frm_Browse::CellMoved);
    // The clicked cell is ignored: Choose() takes the list's current row, which CellMoved() keeps
    // in step with the grid.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Choose(); });

    // The preview passes keys here with the widget that has the focus; a true result from
    // KeyPressed() marks the key as used.
    auto *preview = Forms::KeyPreview::Install(this);
    preview->onKey = [this](QWidget *focused, QKeyEvent *event) { return KeyPressed(focused, event); };

    Globel::ApplyTheme(this, QString());
    g_current = this;
}

Frm_Browse::~Frm_Browse()
{
    // Only the registered box clears the pointer, so an older one that goes away later does not
    // unregister a newer one.
    if (g_current == this)
        g_current = nullptr;
}

Frm_Browse *Frm_Browse::Current()
{
    return g_current;
}

FlexGrid *Frm_Browse::Grd_Browse() const { return ui->Grd_Browse; }
QLineEdit *Frm_Browse::Txt_Entry() const { return ui->Txt_Entry; }
QLabel *Frm_Browse::Lbl_Status() const { return ui->Lbl_Status; }
QPushButton *Frm_Browse::Cmd_Find() const { return ui->Cmd_Find; }
QPushButton *Frm_Browse::Cmd_Asce() const { return ui->Cmd_Asce; }
QPushButton *Frm_Browse::Cmd_Desc() const { return ui->Cmd_Desc; }
QPushButton *Frm_Browse::Cmd_Filter() const { return ui->Cmd_Filter; }
QPushButton *Frm_Browse::Cmd_RemoveFilter() const { return ui->Cmd_RemoveFilter; }
QPushButton *Frm_Browse::Cmd_Print() const { return ui->Cmd_Print; }
QPushButton *Frm_Browse::Cmd_Refresh() const { return ui->Cmd_Refresh; }
QPushButton *Frm_Browse::Cmd_Exit() const { return ui->Cmd_Exit; }

// Returns false when the query fails, after showing its message, or when it has no records; the
// grid is then left untouched. The old result is cleared first, so an earlier choice cannot pass
// for a new one.
bool Frm_Browse::Activate()
{
    Globel::ClearBrowseResult();
    Db::Recordset rs;
    try {
        rs = Globel::OpenRecordset(Globel::BrowseSql.sql, Globel::BrowseSql.params);
    } catch (const std::exception &e) {
        Globel::ShowMessage(QString::fromUtf8(e.what()), 1);
        return false;
    }
    if (!Globel::HasRecords(rs))
        return false;

    QVector<Globel::BrowseList::Field> fields;
    for (const Db::ColumnInfo &c : rs.Data()->columns)
        fields.append({c.name, c.definedSize, c.type == Db::TypeDate});
    QVector<QVector<QVariant>> rows;
    rows.reserve(rs.RecordCount());
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QVector<QVariant> values;
        values.reserve(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            values.append(rs.Value(c));
        rows.append(values);
    }
    m_list.Load(fields, rows, m_presetWidths);
    m_list.Start(DefaultCol);

    FlexGrid *grid = ui->Grd_Browse;
    // Resizing the grid can move its current cell, and CellMoved() would then write that position
    // into the list.
    m_rendering = true;
    grid->setFont(QFont(QStringLiteral("Ms Sans Sarif")));
    grid->SetCols(m_list.ColCount());
    // Row 0 holds the headings, so 20 records need 21 grid rows and record 1 stands in grid row 1.
    grid->SetRows(m_list.RowCount() + 1);
    for (int c = 0; c < m_list.ColCount(); ++c) {
        // A negative width means the list sets none; the column keeps the grid's own.
        if (m_list.Width(c) >= 0)
            grid->SetColWidth(c, m_list.Width(c));
        grid->SetTextMatrix(0, c, m_list.Header(c));
        grid->SetCellBold(0, c, true);
        grid->SetColAlignment(c, 0);
    }
    m_rendering = false;
    Render();
    SizeWindow();
    Globel::ApplyTheme(this, m_caption);
    grid->setFocus();
    return true;
}

// Makes the window wide enough for the columns and the button panel, then centres it over the main
// window. Columns of 6000 twips in total ask for 6000 + 450 + 700 = 7150 twips, plus the panel's
// width in pixels.
void Frm_Browse::SizeWindow()
{
    const int total = m_list.TotalWidth() + 450;
    int width = Forms::TwipsToPixels(total, this) + ui->Pic_Cmd->sizeHint().width()
        + Forms::TwipsToPixels(2 * 100 + 500, this);
    QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area = main ? main->geometry() : QRect();
    // With no parent, or one under 200 pixels wide, the primary screen's free area is used
    // instead.
    if (!area.isValid() || area.width() < 200) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
    }
    // The area caps both sizes. The height is otherwise at least 6000 twips, so a short list still
    // gets a usable window.
    width = std::min(width, area.width());
    const int height = std::min(area.height(), std::max(sizeHint().height(), Forms::TwipsToPixels(6000, this)));
    resize(width, height);
    move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
}

void Frm_Browse::RenderCell(int row, int col)
{
    Globel::PaintBrowseCell(ui->Grd_Browse, m_list, row, col);
}

// Repaints all rows from the list and then puts the grid's cursor on the list's current cell. The
// flag is a plain bool, not a counter: after this call it is false, whatever it was before.
void Frm_Browse::Render()
{
    m_rendering = true;
    Globel::PaintBrowseRows(ui->Grd_Browse, m_list);
    m_rendering = false;
    SyncCursor();
}

// Carries the position from the list to the grid, the reverse of CellMoved(). An empty list has no
// row to stand on, so cursor and status then stay as they were.
void Frm_Browse::SyncCursor()
{
    if (m_list.RowCount() == 0)
        return;
    m_rendering = true;
    ui->Grd_Browse->SetRow(m_list.Row());
    ui->Grd_Browse->SetCol(m_list.Col());
    m_rendering = false;
    UpdateStatus();
}

// On the third of 20 rows in a column headed Rate this gives "Record 3 of 20" and "Find In Rate";
// the ampersand makes F the button's shortcut.
void Frm_Browse::UpdateStatus()
{
    ui->Lbl_Status->setText(QStringLiteral("Record ") + QString::number(m_list.Row()) + QStringLiteral(" of ")
                            + QString::number(m_list.RowCount()));
    ui->Cmd_Find->setText(QStringLiteral("&Find In ") + m_list.Header(m_list.Col()));
}

void Frm_Browse::CellMoved(int row, int col)
{
    // Rows below 1 are the heading row or no current cell at all, and neither is a record.
    if (m_rendering || row < 1)
        return;
    // Taken before MoveTo() changes them: the cell that was left must be repainted as well as the
    // one entered.
    const int oldRow = m_list.Row(), oldCol = m_list.Col();
    m_list.MoveTo(row, col);
    RenderCell(oldRow, oldCol);
    RenderCell(m_list.Row(), m_list.Col());
    UpdateStatus();
}

// Scrolls the view only; the current cell stays where the list has it.
void Frm_Browse::ToTop()
{
    ui->Grd_Browse->scrollToTop();
    ui->Grd_Browse->setFocus();
}

// Esc closes the box wherever the focus is; the other keys depend on the focused control. False
// leaves the key to that control.
bool Frm_Browse::KeyPressed(QWidget *focused, QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    FlexGrid *grid = ui->Grd_Browse;
    // The focus may lie in a child of the grid, such as its viewport, so descendants count as the
    // grid.
    const bool inGrid = focused == grid || (focused && grid->isAncestorOf(focused));
    if (inGrid) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose();
            return true;
        }
        // The key handler gets the grid and may move its cursor; the list is changed there
        // already, so SyncCursor() aligns the two afterwards.
        m_rendering = true;
        const bool taken = Globel::BrowseGridKey(m_list, ui->Txt_Entry, event, grid);
        m_rendering = false;
        if (taken) {
            SyncCursor();
            return true;
        }
        return false;
    }
    if (focused == ui->Txt_Entry) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is used up even when the box is empty; otherwise QDialog could answer it by
            // pressing a default button.
            if (!ui->Txt_Entry->text().isEmpty())
                Cmd_Find_Click();
            return true;
        }
        return false;
    }
    if (auto *button = qobject_cast<QPushButton *>(focused)) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (button->isEnabled())
                button->click();
            return true;
        }
    }
    return false;
}

void Frm_Browse::Choose()
{
    // No current row gives no texts, and the box then stays open.
    const QStringList texts = m_list.CurrentRowTexts();
    if (texts.isEmpty())
        return;
    for (int i = 0; i < texts.size(); ++i)
        Globel::BrowseResult[i] = texts.at(i);
    // Set before accept(), which ends the dialog and lets the caller go on to read the choice.
    m_chosen = texts;
    accept();
}

// QDialog's accept() and reject() both end here, so the query is cleared after a choice and after
// a cancel alike, and the next list must set its own.
void Frm_Browse::done(int result)
{
    Globel::BrowseSql.Clear();
    QDialog::done(result);
}

void Frm_Browse::Cmd_Find_Click()
{
    const QString text = ui->Txt_Entry->text();
    if (text.isEmpty()) {
        ui->Txt_Entry->setFocus();
        return;
    }
    // The list is repainted after a miss too, but only a hit scrolls to the top and moves the
    // focus to the grid; after a miss the focus stays for another try.
    if (m_list.Find(text)) {
        Render();
        ToTop();
    } else {
        Render();
    }
}

void Frm_Browse::Cmd_Asce_Click()
{
    m_list.Sort(true);
    Render();
    // With the focus back in the grid, the arrow keys and Enter work on the rows again at once.
    ui->Grd_Browse->setFocus();
}

void Frm_Browse::Cmd_Desc_Click()
{
    m_list.Sort(false);
    Render();
    ui->Grd_Browse->setFocus();
}

void Frm_Browse::Cmd_Filter_Click()
{
    // Held over the whole call because it is handed the grid along with the list. The cursor is
    // aligned afterwards even when no filter was set.
    m_rendering = true;
    const bool filtered = Globel::FilterBrowseList(m_list, ui->Grd_Browse, this);
    m_rendering = false;
    SyncCursor();
    if (filtered)
        ToTop();
}

void Frm_Browse::Cmd_Print_Click()
{
    // The window's font: Tahoma 11 bold once a caption bar is drawn.
    QFont font = this->font();
    if (!m_caption.isEmpty())
        font = QFont(QStringLiteral("Tahoma"), 11, QFont::Bold);
    Globel::PrintBrowseListing(Globel::BrowseListing(ui->Grd_Browse, m_list, {}, m_caption, font), this);
}

void Frm_Browse::Cmd_RemoveFilter_Click()
{
    m_list.RemoveFilter(Globel::HeadRowTwips(ui->Grd_Browse));
    Render();
    ToTop();
}

void Frm_Browse::Cmd_Refresh_Click()
{
    m_list.Refresh();
    Render();
    ToTop();
}

// Leaves m_chosen alone, and Globel::BrowseResult stays as Activate() cleared it, so the caller
// finds no choice.
void Frm_Browse::Cmd_Exit_Click()
{
    reject();
}
