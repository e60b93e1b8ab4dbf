/*
 * Runs a modal pick list over the rows of a query and returns the first cell of the chosen row as
 * text. Viewdoc opens the query, Bind copies its rows into m_list and sets up the grid, and the
 * result is read once the modal loop ends. The list holds the order, filter and cursor; the grid
 * is painted from it, and user moves in the grid come back through CellMoved. While code here
 * changes the grid, m_rendering is set so that those changes are not taken for user moves.
 */
#include "core/widgets/Frm_HBrowse.h"
#include "ui_Frm_HBrowse.h"

#include "core/GlobelData.h"
#include "core/GlobelMessages.h"
#include "core/widgets/BrowseGrid.h"
#include "core/widgets/GlobelBrowse.h"
#include "core/widgets/GlobelKeys.h"
#include "core/widgets/GlobelTheme.h"
#include "platform/db/Recordset.h"
#include "platform/db/Types.h"
#include "platform/forms/Controls.h"
#include "platform/forms/KeyPreview.h"
#include "platform/grid/FlexGrid.h"
#include "platform/values/Values.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>

namespace {

QPointer<Frm_HBrowse> g_current;

// "Patient|2500": the head and, when the last "|" part is a number, the
// width in twips.
QString headText(const QString &head)
{
    return head.section(QLatin1Char('|'), 0, 0);
}

int headWidth(const QString &head)
{
    // Without this test a head such as "2024" would be read as its own width, because section(-1)
    // returns the whole text when there is no separator. "Patient|2500" gives 2500; "Patient|x"
    // gives the default width.
    if (!head.contains(QLatin1Char('|')))
        return Globel::BrowseList::DefaultWidth;
    const QString last = head.section(QLatin1Char('|'), -1);
    return Values::IsNumeric(last) ? int(Values::Val(last)) : Globel::BrowseList::DefaultWidth;
}

} // namespace

Frm_HBrowse::Frm_HBrowse(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::Frm_HBrowse>())
{
    ui->setupUi(this);
    setModal(true);
    resize(Forms::TwipsToPixels(10830, this), Forms::TwipsToPixels(6465, this));
    FlexGrid *grid = ui->Grd;
    QFont bold = ui->Txt_Entry->font();
    bold.setBold(true);
    ui->Txt_Entry->setFont(bold);
    // The printed listing needs the report engine's pages and its preview.
    Globel::PrepareBrowseWindow(grid, ui->Txt_Entry,
                                {ui->Cmd_Asce, ui->Cmd_Desc, ui->Cmd_Filter, ui->Cmd_RemoveFilter, ui->Cmd_Print,
                                 ui->Cmd_Refresh, ui->Cmd_Exit},
                                ui->Cmd_Print);

    connect(ui->Cmd_Ok, &QPushButton::clicked, this, &Frm_HBrowse::Cmd_Ok_Click);
    connect(ui->Cmd_Cancel, &QPushButton::clicked, this, &Frm_HBrowse::Cmd_Cancel_Click);
    connect(ui->Cmd_Exit, &QPushButton::clicked, this, &Frm_HBrowse::Cmd_Exit_Click);
    connect(ui->Cmd_Find, &QPushButton::clicked, this, &Frm_HBrowse::Cmd_Find_Click);
    connect(ui->Cmd_Asce, &QPushButton::clicked, this, &Frm_HBrowse::Cmd_Asce_Click);
    connect(ui->Cmd_Desc, &QPushButton::clicked, this, &Frm_HBrowse::Cmd_Desc_Click);
    connect(ui->Cmd_Filter, &QPushButton::clicked, this, &Frm_HBrowse::Cmd_Filter_Click);
    connect(ui->Cmd_RemoveFilter, &QPushButton::clicked, this, &Frm_HBrowse::Cmd_RemoveFilter_Click);
    connect(ui->Cmd_Print, &QPushButton::clicked, this, &Frm_HBrowse::Cmd_Print_Click);
    connect(ui->Cmd_Refresh, &QPushButton::clicked, this, &Frm_HBrowse::Cmd_Refresh_Click);
    connect(grid, &FlexGrid::CurrentCellMoved, this, &Frm_HBrowse::CellMoved);
    // The clicked position is ignored: OK takes the row at the list's cursor, which CellMoved
    // keeps in step with the grid.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Cmd_Ok_Click(); });

    auto *preview = Forms::KeyPreview::Install(this);
    preview->onKey = [this](QWidget *focused, QKeyEvent *event) { return KeyPressed(focused, event); };

    Globel::ApplyTheme(this, QStringLiteral("Browse"));
    g_current = this;
}

Frm_HBrowse::~Frm_HBrowse()
{
    // A window opened later may have taken over the pointer, and it must stay registered when this
    // one goes.
    if (g_current == this)
        g_current = nullptr;
}

Frm_HBrowse *Frm_HBrowse::Current()
{
    return g_current;
}

FlexGrid *Frm_HBrowse::Grd() const { return ui->Grd; }
QLineEdit *Frm_HBrowse::Txt_Entry() const { return ui->Txt_Entry; }
QLabel *Frm_HBrowse::Lbl_Status() const { return ui->Lbl_Status; }
QPushButton *Frm_HBrowse::Cmd_Find() const { return ui->Cmd_Find; }
QPushButton *Frm_HBrowse::Cmd_Print() const { return ui->Cmd_Print; }
QPushButton *Frm_HBrowse::Cmd_Ok() const { return ui->Cmd_Ok; }

QString Frm_HBrowse::Viewdoc(const QString &sql, const QVariantList &params, const QStringList &heads,
                             QWidget *parent)
{
    // The query runs before the heads are tested, so a failing query throws even when no heads are
    // given.
    const Db::Recordset rows = Globel::OpenRecordset(sql, params);
    if (heads.isEmpty())
        return QString();
    Frm_HBrowse window(parent);
    window.Bind(rows, heads);
    Globel::CenterForm(&window);
    window.exec();
    return window.Result();
}

// Copies the rows, so the list can sort and filter without the recordset. The heads decide the
// number of columns: surplus query columns are dropped, and a head without a column gets a
// placeholder field and null cells.
void Frm_HBrowse::Bind(const Db::Recordset &rows, const QStringList &heads)
{
    m_heads.clear();
    QVector<Globel::BrowseList::Field> fields;
    const QVector<Db::ColumnInfo> columns = rows.Data() ? rows.Data()->columns : QVector<Db::ColumnInfo>();
    for (int c = 0; c < heads.size(); ++c) {
        m_heads << headText(heads.at(c));
        if (c < columns.size())
            fields.append({columns.at(c).name, columns.at(c).definedSize, columns.at(c).type == Db::TypeDate});
        else
            fields.append({m_heads.last(), 0, false});
    }
    QVector<QVector<QVariant>> values;
    if (rows.Data()) {
        const int count = columns.size();
        const QVector<QVariant> &cells = rows.Data()->values;
        // The cells lie in one flat run, row after row: with 3 columns, row 2 starts at index 6.
        // The test leaves out an incomplete last row, and count > 0 keeps a result without columns
        // from looping forever.
        for (int r = 0; count > 0 && (r + 1) * count <= cells.size(); ++r) {
            QVector<QVariant> row;
            for (int c = 0; c < heads.size(); ++c)
                row.append(c < count ? cells.at(r * count + c) : QVariant());
            values.append(row);
        }
    }
    // A fresh list, so no state of an earlier Bind carries over.
    m_list = Globel::BrowseList();
    m_list.Load(fields, values);
    for (int c = 0; c < heads.size(); ++c)
        m_list.SetWidth(c, headWidth(heads.at(c)));
    m_list.RemoveFilter(Globel::BrowseList::LineHeight);
    m_list.Start(0);

    FlexGrid *grid = ui->Grd;
    m_rendering = true;
    grid->SetCols(m_list.ColCount());
    // One row more than the list, because grid row 0 holds the heads and data rows count from 1.
    grid->SetRows(m_list.RowCount() + 1);
    const int defaultWidth = int(Forms::PixelsToTwips(grid->horizontalHeader()->defaultSectionSize(), grid));
    for (int c = 0; c < m_list.ColCount(); ++c) {
        // A negative width means none was set for the column; the grid's default section size,
        // converted to twips, stands in.
        grid->SetColWidth(c, m_list.Width(c) >= 0 ? m_list.Width(c) : defaultWidth);
        grid->SetTextMatrix(0, c, m_heads.at(c));
        grid->SetCellBold(0, c, true);
        grid->SetColAlignment(c, 0);
    }
    m_rendering = false;
    Render();
}

void Frm_HBrowse::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->Grd->setFont(QFont(QStringLiteral("Ms Sans Sarif")));
    Globel::ClearBrowseResult();
    // KeyPressed offers keys to the list only while the grid has the focus, so type-ahead works
    // from the start.
    ui->Grd->setFocus();
}

// Repaints the rows after the list has changed its order, filter or contents, then puts the grid's
// cursor back on the list's.
void Frm_HBrowse::Render()
{
    m_rendering = true;
    Globel::PaintBrowseRows(ui->Grd, m_list);
    m_rendering = false;
    SyncCursor();
}

void Frm_HBrowse::SyncCursor()
{
    // With no rows there is no data cell to move to, but the status and the Find caption are still
    // refreshed.
    if (m_list.RowCount() > 0) {
        m_rendering = true;
        ui->Grd->SetRow(m_list.Row());
        ui->Grd->SetCol(m_list.Col());
        m_rendering = false;
    }
    ui->Lbl_Status->setText(QStringLiteral("Record ") + QString::number(m_list.Row()) + QStringLiteral(" of ")
                            + QString::number(m_list.RowCount()));
    ui->Cmd_Find->setText(QStringLiteral("&Find In ") + m_heads.value(m_list.Col()));
}

void Frm_HBrowse::CellMoved(int row, int col)
{
    // Skips moves made by the code itself, and moves to the head row or to no row at all.
    if (m_rendering || row < 1)
        return;
    // The old position is noted before MoveTo, as both the cell left and the cell reached need
    // repainting. The new position is read back from the list, not taken from the arguments.
    const int oldRow = m_list.Row(), oldCol = m_list.Col();
    m_list.MoveTo(row, col);
    Globel::PaintBrowseCell(ui->Grd, m_list, oldRow, oldCol);
    Globel::PaintBrowseCell(ui->Grd, m_list, m_list.Row(), m_list.Col());
    SyncCursor();
}

void Frm_HBrowse::ToTop()
{
    ui->Grd->scrollToTop();
    ui->Grd->setFocus();
}

// Esc and Enter are handled before the focus is looked at, so they also work from the search box
// and the buttons. Other keys go to the list's key handling only from the grid or a widget inside
// it; false leaves the key to the focused control.
bool Frm_HBrowse::KeyPressed(QWidget *focused, QKeyEvent *event)
{
    const int key = event->key();
    // OK is the default button and Cancel the cancel button, wherever the
    // focus is.
    if (key == Qt::Key_Escape) {
        Cmd_Cancel_Click();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Cmd_Ok_Click();
        return true;
    }
    FlexGrid *grid = ui->Grd;
    if (focused == grid || (focused && grid->isAncestorOf(focused))) {
        // Key handling may move the grid's cursor; the flag keeps CellMoved out until SyncCursor
        // aligns both sides.
        m_rendering = true;
        const bool taken = Globel::BrowseGridKey(m_list, ui->Txt_Entry, event, grid);
        m_rendering = false;
        if (taken)
            SyncCursor();
        return taken;
    }
    return false;
}

void Frm_HBrowse::Cmd_Ok_Click()
{
    // No texts means that the cursor is on no data row; the window then stays open.
    const QStringList row = m_list.CurrentRowTexts();
    if (row.isEmpty())
        return;  // the head row
    m_result = row.at(0);
    accept();
}

void Frm_HBrowse::Cmd_Cancel_Click()
{
    // Viewdoc returns m_result however the window closed, so a cancel has to leave it empty.
    m_result.clear();
    reject();
}

void Frm_HBrowse::Cmd_Exit_Click()
{
    Cmd_Cancel_Click();
}

void Frm_HBrowse::Cmd_Find_Click()
{
    const QString text = ui->Txt_Entry->text();
    if (text.isEmpty()) {
        // With nothing to search for, the click takes the user to the search box instead.
        ui->Txt_Entry->setFocus();
        return;
    }
    const bool found = m_list.Find(text);
    Render();
    // Only a hit scrolls to the top and focuses the grid; after a miss the focus stays put for
    // another try.
    if (found)
        ToTop();
}

void Frm_HBrowse::Cmd_Asce_Click()
{
    // Sorting reorders the rows, so the whole grid is repainted, not just the cursor cells.
    m_list.Sort(true);
    Render();
    ui->Grd->setFocus();
}

void Frm_HBrowse::Cmd_Desc_Click()
{
    m_list.Sort(false);
    Render();
    ui->Grd->setFocus();
}

void Frm_HBrowse::Cmd_Filter_Click()
{
    // The filter helper works on the grid directly, hence the flag around it and SyncCursor in
    // place of a full Render.
    m_rendering = true;
    const bool filtered = Globel::FilterBrowseList(m_list, ui->Grd, this);
    m_rendering = false;
    SyncCursor();
    if (filtered)
        ToTop();
}

void Frm_HBrowse::Cmd_RemoveFilter_Click()
{
    // Every row as high as the head row.
    m_list.RemoveFilter(Globel::HeadRowTwips(ui->Grd));
    Render();
    ToTop();
}

void Frm_HBrowse::Cmd_Print_Click()
{
    // Printing drops any earlier result but does not close the window; a later OK still sets a new
    // one.
    m_result.clear();
    // The window's font: 8-point MS Sans Serif.
    const Globel::Listing listing = Globel::BrowseListing(ui->Grd, m_list, m_heads, windowTitle(),
                                                          QFont(QStringLiteral("MS Sans Serif"), 8));
    Globel::PrintBrowseListing(listing, this);
}

void Frm_HBrowse::Cmd_Refresh_Click()
{
    m_list.Refresh();
    Render();
    ToTop();
}
