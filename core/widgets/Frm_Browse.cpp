#include "core/widgets/Frm_Browse.h"
#include "ui_Frm_Browse.h"

#include "core/widgets/Frm_Date.h"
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
#include <QToolTip>

#include <algorithm>

namespace {

QPointer<Frm_Browse> g_current;

const QColor HighlightColour(192, 192, 255);
const QColor MarkColour(0, 255, 0);

QColor PlainColour()
{
    static const QColor plain = QToolTip::palette().color(QPalette::ToolTipBase);
    return plain;
}

QDate LiteralDate(const QString &literal)
{
    // "#MM/dd/yyyy#", as the date dialog leaves its range.
    QString text = literal;
    text.remove(QLatin1Char('#'));
    return QDate::fromString(text, QStringLiteral("MM/dd/yyyy"));
}

} // namespace

Frm_Browse::Frm_Browse(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::Frm_Browse>())
{
    ui->setupUi(this);
    setModal(true);
    QPalette entry = ui->Txt_Entry->palette();
    entry.setColor(QPalette::Text, QColor(128, 0, 0));
    ui->Txt_Entry->setPalette(entry);

    FlexGrid *grid = ui->Grd_Browse;
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setTabKeyNavigation(false);

    // Tab order: the grid first, then the search box and the buttons.
    QWidget::setTabOrder(grid, ui->Txt_Entry);
    QWidget::setTabOrder(ui->Txt_Entry, ui->Cmd_Asce);
    QWidget::setTabOrder(ui->Cmd_Asce, ui->Cmd_Desc);
    QWidget::setTabOrder(ui->Cmd_Desc, ui->Cmd_Filter);
    QWidget::setTabOrder(ui->Cmd_Filter, ui->Cmd_RemoveFilter);
    QWidget::setTabOrder(ui->Cmd_RemoveFilter, ui->Cmd_Print);
    QWidget::setTabOrder(ui->Cmd_Print, ui->Cmd_Refresh);
    QWidget::setTabOrder(ui->Cmd_Refresh, ui->Cmd_Exit);

    // The print listing needs the report engine's pages and its preview.
    ui->Cmd_Print->setEnabled(false);

    connect(ui->Cmd_Find, &QPushButton::clicked, this, &Frm_Browse::Cmd_Find_Click);
    connect(ui->Cmd_Asce, &QPushButton::clicked, this, &Frm_Browse::Cmd_Asce_Click);
    connect(ui->Cmd_Desc, &QPushButton::clicked, this, &Frm_Browse::Cmd_Desc_Click);
    connect(ui->Cmd_Filter, &QPushButton::clicked, this, &Frm_Browse::Cmd_Filter_Click);
    connect(ui->Cmd_RemoveFilter, &QPushButton::clicked, this, &Frm_Browse::Cmd_RemoveFilter_Click);
    connect(ui->Cmd_Refresh, &QPushButton::clicked, this, &Frm_Browse::Cmd_Refresh_Click);
    connect(ui->Cmd_Exit, &QPushButton::clicked, this, &Frm_Browse::Cmd_Exit_Click);
    connect(grid, &FlexGrid::CurrentCellMoved, this, &Frm_Browse::CellMoved);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Choose(); });
    // Characters typed into the search box become capitals.
    connect(ui->Txt_Entry, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = ui->Txt_Entry->cursorPosition();
            ui->Txt_Entry->setText(upper);
            ui->Txt_Entry->setCursorPosition(caret);
        }
    });

    auto *preview = Forms::KeyPreview::Install(this);
    preview->onKey = [this](QWidget *focused, QKeyEvent *event) { return KeyPressed(focused, event); };

    Globel::ApplyTheme(this, QString());
    g_current = this;
}

Frm_Browse::~Frm_Browse()
{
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
    m_rendering = true;
    grid->setFont(QFont(QStringLiteral("Ms Sans Sarif")));
    grid->SetCols(m_list.ColCount());
    grid->SetRows(m_list.RowCount() + 1);
    for (int c = 0; c < m_list.ColCount(); ++c) {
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

void Frm_Browse::SizeWindow()
{
    const int total = m_list.TotalWidth() + 450;
    int width = Forms::TwipsToPixels(total, this) + ui->Pic_Cmd->sizeHint().width()
        + Forms::TwipsToPixels(2 * 100 + 500, this);
    QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area = main ? main->geometry() : QRect();
    if (!area.isValid() || area.width() < 200) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
    }
    width = std::min(width, area.width());
    const int height = std::min(area.height(), std::max(sizeHint().height(), Forms::TwipsToPixels(6000, this)));
    resize(width, height);
    move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
}

void Frm_Browse::RenderCell(int row, int col)
{
    if (row < 1 || row > m_list.RowCount() || col < 0 || col >= m_list.ColCount())
        return;
    FlexGrid *grid = ui->Grd_Browse;
    const Globel::BrowseList::Cell &cell = m_list.At(row, col);
    if (grid->TextMatrix(row, col) != cell.text)
        grid->SetTextMatrix(row, col, cell.text);
    QTableWidgetItem *item = grid->item(row - 1, col);
    if (cell.shade == Globel::BrowseList::Shade::Grid) {
        if (item && item->data(Qt::BackgroundRole).isValid())
            item->setData(Qt::BackgroundRole, QVariant());
    } else {
        const QColor colour = cell.shade == Globel::BrowseList::Shade::Highlight ? HighlightColour
                              : cell.shade == Globel::BrowseList::Shade::Mark    ? MarkColour
                                                                                 : PlainColour();
        // Only a change of colour touches the cell: a long list stays quick.
        if (!item || item->background().style() == Qt::NoBrush || item->background().color() != colour)
            grid->SetCellBackColor(row, col, colour);
    }
    if (grid->CellBold(row, col) != cell.bold)
        grid->SetCellBold(row, col, cell.bold);
}

void Frm_Browse::Render()
{
    m_rendering = true;
    FlexGrid *grid = ui->Grd_Browse;
    grid->setUpdatesEnabled(false);
    for (int r = 1; r <= m_list.RowCount(); ++r) {
        for (int c = 0; c < m_list.ColCount(); ++c)
            RenderCell(r, c);
        const int height = m_list.Height(r);
        grid->setRowHidden(r - 1, height == 0);
        if (height > 0)
            grid->setRowHeight(r - 1, Forms::TwipsToPixels(height, grid));
    }
    grid->setUpdatesEnabled(true);
    m_rendering = false;
    SyncCursor();
}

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

void Frm_Browse::UpdateStatus()
{
    ui->Lbl_Status->setText(QStringLiteral("Record ") + QString::number(m_list.Row()) + QStringLiteral(" of ")
                            + QString::number(m_list.RowCount()));
    ui->Cmd_Find->setText(QStringLiteral("&Find In ") + m_list.Header(m_list.Col()));
}

void Frm_Browse::CellMoved(int row, int col)
{
    if (m_rendering || row < 1)
        return;
    const int oldRow = m_list.Row(), oldCol = m_list.Col();
    m_list.MoveTo(row, col);
    RenderCell(oldRow, oldCol);
    RenderCell(m_list.Row(), m_list.Col());
    UpdateStatus();
}

void Frm_Browse::ToTop()
{
    ui->Grd_Browse->scrollToTop();
    ui->Grd_Browse->setFocus();
}

bool Frm_Browse::KeyPressed(QWidget *focused, QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    FlexGrid *grid = ui->Grd_Browse;
    const bool inGrid = focused == grid || (focused && grid->isAncestorOf(focused));
    if (inGrid) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose();
            return true;
        }
        if (key == Qt::Key_Backspace) {
            QString text = ui->Txt_Entry->text();
            text.chop(1);
            ui->Txt_Entry->setText(text);
            return true;
        }
        if (key == Qt::Key_Space && (mods & Qt::ControlModifier)) {
            m_list.ToggleMark();
            RenderCell(m_list.Row(), m_list.Col());
            return true;
        }
        const QString typed = event->text();
        if (typed.size() == 1 && typed.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            QString search = ui->Txt_Entry->text();
            bool matched = false;
            if (m_list.TypeAhead(search, typed.at(0), &matched)) {
                ui->Txt_Entry->setText(search);
                Render();
                if (matched)
                    grid->scrollToTop();
            }
            return true;
        }
        return false;
    }
    if (focused == ui->Txt_Entry) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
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
    const QStringList texts = m_list.CurrentRowTexts();
    if (texts.isEmpty())
        return;
    for (int i = 0; i < texts.size(); ++i)
        Globel::BrowseResult[i] = texts.at(i);
    m_chosen = texts;
    accept();
}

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
    try {
        const int col = m_list.Col();
        if (m_list.CurrentIsDate()) {
            m_list.Sort(true);
            Render();
            Frm_Date dialog(this);
            dialog.Msk_FromDate()->SetText(m_list.Text(m_list.Row(), col));
            dialog.exec();
            if (Globel::RangeFromDate.isEmpty())
                return;
            m_list.FilterByDates(col, LiteralDate(Globel::RangeFromDate), LiteralDate(Globel::RangeToDate));
        } else {
            m_list.FilterBySelection();
        }
        Render();
        ToTop();
    } catch (const std::exception &e) {
        Globel::ShowMessage(QString::fromUtf8(e.what()), 1);
    }
}

void Frm_Browse::Cmd_RemoveFilter_Click()
{
    const int header = ui->Grd_Browse->horizontalHeader()->height() > 0
                           ? ui->Grd_Browse->horizontalHeader()->height()
                           : ui->Grd_Browse->verticalHeader()->defaultSectionSize();
    m_list.RemoveFilter(int(Forms::PixelsToTwips(header, ui->Grd_Browse)));
    Render();
    ToTop();
}

void Frm_Browse::Cmd_Refresh_Click()
{
    m_list.Refresh();
    Render();
    ToTop();
}

void Frm_Browse::Cmd_Exit_Click()
{
    reject();
}
