/*
 * Presents a QTableWidget as a grid whose row 0 is the heading: that row lives in the horizontal
 * header, and grid row r is table row r - 1. Item and EnsureItem do this mapping for the cell
 * methods, after CheckCell has thrown on a bad position. m_row and m_col hold the current cell;
 * SyncCurrent pushes it into the table and the currentCellChanged handler reads the user's moves
 * back, with m_syncing keeping the two from echoing. Dates and kept texts sit in the cell's item
 * under their own roles, beside the shown text.
 */
#include "platform/grid/FlexGrid.h"

#include <stdexcept>

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

#include "platform/forms/Controls.h"
#include "platform/values/Dates.h"

namespace {

constexpr int DateRole = Qt::UserRole + 1;
constexpr int KeptRole = Qt::UserRole + 2;
// A column this narrow or narrower is hidden: 100 hides it, 101 shows it.
constexpr int HiddenWidthTwips = 100;

// The quotient by 3 picks the horizontal place and the remainder the vertical one: 5 gives 1,
// centred, and 2, bottom. Values outside 0 to 8 read as left and vertically centred.
Qt::Alignment AlignmentFlags(int alignment)
{
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    if (alignment < 0 || alignment > 8)
        return Qt::AlignLeft | Qt::AlignVCenter;
    return horizontal[alignment / 3] | vertical[alignment % 3];
}

} // namespace

FlexGrid::FlexGrid(QWidget *parent) : QTableWidget(parent)
{
    // One table row plus the heading makes Rows() 2, so the starting position below, row 1 and
    // column 0, is an existing cell.
    setRowCount(1);
    setColumnCount(2);
    m_widths = {-1, -1};
    m_alignments = {-1, -1};
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    m_row = 1;
    m_col = 0;
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) {
                // Moves made by SyncCurrent are passed over, since SetRow and SetCol emit the
                // signal themselves. A negative index means the table has no current cell; the
                // last position is then kept.
                if (m_syncing || row < 0 || col < 0)
                    return;
                m_row = row + 1;
                m_col = col;
                emit CurrentCellMoved(m_row, m_col);
            });
}

// ---- size -------------------------------------------------------------

int FlexGrid::Rows() const { return rowCount() + 1; }

// The count includes the heading, so 1 leaves no table rows. A current row past the end moves to
// the last one: SetRows(3) with row 5 current gives row 2.
void FlexGrid::SetRows(int rows)
{
    if (rows < 1)
        throw std::out_of_range("Invalid Rows value");
    setRowCount(rows - 1);
    if (m_row >= rows)
        m_row = rows - 1;
    SyncCurrent();
}

int FlexGrid::Cols() const { return columnCount(); }

void FlexGrid::SetCols(int cols)
{
    if (cols < 1)
        throw std::out_of_range("Invalid Cols value");
    const int before = columnCount();
    setColumnCount(cols);
    m_widths.resize(cols);
    m_alignments.resize(cols);
    // resize fills the new places with 0, which would read as a set width and as top-left
    // alignment; -1 marks both as not set.
    for (int c = before; c < cols; ++c) {
        m_widths[c] = -1;
        m_alignments[c] = -1;
    }
    if (m_col >= cols)
        m_col = cols - 1;
    SyncCurrent();
}

// ---- current cell -----------------------------------------------------

void FlexGrid::SetRow(int row)
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("Invalid Row value");
    m_row = row;
    SyncCurrent();
    emit CurrentCellMoved(m_row, m_col);
}

void FlexGrid::SetCol(int col)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("Invalid Col value");
    m_col = col;
    SyncCurrent();
    emit CurrentCellMoved(m_row, m_col);
}

void FlexGrid::SyncCurrent()
{
    // Row 0 is a valid current row but has no table cell to select, so the table's own selection
    // stays where it was.
    if (m_row < 1 || m_row >= Rows() || m_col >= Cols())
        return;
    m_syncing = true;
    setCurrentCell(m_row - 1, m_col, QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

// ---- cells ------------------------------------------------------------

void FlexGrid::CheckCol(int col) const
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("Subscript out of range");
}

void FlexGrid::CheckCell(int row, int col) const
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("Subscript out of range");
    CheckCol(col);
}

QTableWidgetItem *FlexGrid::Item(int row, int col) const
{
    return row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
}

// Creates the item when the place has none; the table then owns it. A new item takes its column's
// alignment here because SetColAlignment reaches only items that already exist.
QTableWidgetItem *FlexGrid::EnsureItem(int row, int col)
{
    if (QTableWidgetItem *existing = Item(row, col))
        return existing;
    auto *created = new QTableWidgetItem;
    ApplyAlignment(created, col);
    if (row == 0)
        setHorizontalHeaderItem(col, created);
    else
        setItem(row - 1, col, created);
    return Item(row, col);
}

void FlexGrid::ApplyAlignment(QTableWidgetItem *cell, int col) const
{
    const int alignment = col < m_alignments.size() ? m_alignments[col] : -1;
    if (alignment >= 0)
        cell->setTextAlignment(AlignmentFlags(alignment));
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    CheckCell(row, col);
    const QTableWidgetItem *cell = Item(row, col);
    return cell ? cell->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString &text)
{
    CheckCell(row, col);
    QTableWidgetItem *cell = EnsureItem(row, col);
    // Plain text replaces a stored date; otherwise CellValue would go on returning the old one.
    cell->setData(DateRole, QVariant());
    // Compared before setText overwrites the old text. With "A" shown and "A1" kept, writing "A"
    // again leaves "A1", while writing "B" drops it.
    if (cell->text() != text)
        cell->setData(KeptRole, QVariant());
    cell->setText(text);
}

void FlexGrid::SetCellKeptText(int row, int col, const QString &shown, const QString &kept)
{
    // Must come first, since it clears the kept text when the shown text changes.
    SetTextMatrix(row, col, shown);
    EnsureItem(row, col)->setData(KeptRole, kept);
}

QString FlexGrid::KeptText(int row, int col) const
{
    CheckCell(row, col);
    const QTableWidgetItem *cell = Item(row, col);
    if (!cell)
        return QString();
    const QVariant kept = cell->data(KeptRole);
    // A kept empty string is valid and comes back empty; the shown text stands in only when
    // nothing was kept.
    return kept.isValid() ? kept.toString() : cell->text();
}

QVariant FlexGrid::CellValue(int row, int col) const
{
    CheckCell(row, col);
    const QTableWidgetItem *cell = Item(row, col);
    if (!cell)
        return QString();
    const QVariant date = cell->data(DateRole);
    return date.isValid() ? date : QVariant(cell->text());
}

void FlexGrid::SetCellValue(int row, int col, const QVariant &value)
{
    CheckCell(row, col);
    QDateTime date;
    // A bare date becomes midnight of that day. An invalid date falls through to the last line and
    // blanks the cell.
    if (value.typeId() == QMetaType::QDate)
        date = QDateTime(value.toDate(), QTime(0, 0));
    else if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime();
    if (date.isValid()) {
        QTableWidgetItem *cell = EnsureItem(row, col);
        cell->setText(Values::ShownDateText(date));
        cell->setData(DateRole, date);
        return;
    }
    SetTextMatrix(row, col, value.isValid() && !value.isNull() ? value.toString() : QString());
}

void FlexGrid::SetCellDate(int row, int col, const QDate &date)
{
    SetCellDate(row, col, date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime());
}

void FlexGrid::SetCellDate(int row, int col, const QDateTime &value)
{
    CheckCell(row, col);
    if (!value.isValid()) {
        SetTextMatrix(row, col, QString());
        return;
    }
    QTableWidgetItem *cell = EnsureItem(row, col);
    // The text shows the day alone, while the role below keeps the time for CellDateValue.
    cell->setText(Values::ScreenDateText(value.date()));
    cell->setData(DateRole, value);
}

QDateTime FlexGrid::CellDateValue(int row, int col) const
{
    CheckCell(row, col);
    const QTableWidgetItem *cell = Item(row, col);
    return cell ? cell->data(DateRole).toDateTime() : QDateTime();
}

// ---- widths and headings ----------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    CheckCol(col);
    // A width that was set comes back exactly as given, even for a hidden column; otherwise the
    // width on screen is converted and rounded.
    if (m_widths[col] >= 0)
        return m_widths[col];
    return qRound(Forms::PixelsToTwips(columnWidth(col), this));
}

void FlexGrid::SetColWidth(int col, int twips)
{
    CheckCol(col);
    if (twips < 0)
        throw std::out_of_range("Invalid property value");
    m_widths[col] = twips;
    if (twips <= HiddenWidthTwips) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        setColumnWidth(col, Forms::TwipsToPixels(twips, this));
    }
}

// Splits at "|": "<Name|>Sum" gives "Name" aligned left and "Sum" aligned right. Columns are added
// when the captions outnumber them but not removed, and a caption without a mark leaves its
// column's alignment alone. An empty format still yields one empty caption, which blanks the first
// heading.
void FlexGrid::SetFormatString(const QString &format)
{
    m_formatString = format;
    const QStringList captions = format.split(QLatin1Char('|'));
    if (captions.size() > Cols())
        SetCols(captions.size());
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The heading cell's margins around its text.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 4;
    for (int c = 0; c < captions.size(); ++c) {
        QString caption = captions[c];
        int alignment = -1;
        if (!caption.isEmpty()) {
            const QChar mark = caption.at(0);
            if (mark == QLatin1Char('<'))
                alignment = 1;
            else if (mark == QLatin1Char('^'))
                alignment = 4;
            else if (mark == QLatin1Char('>'))
                alignment = 7;
            if (alignment >= 0)
                caption.remove(0, 1);
        }
        SetTextMatrix(0, c, caption);
        if (alignment >= 0)
            SetColAlignment(c, alignment);
        // Drops a width set earlier, so that ColWidth measures the column as sized here to its
        // bold caption.
        m_widths[c] = -1;
        setColumnHidden(c, false);
        setColumnWidth(c, metrics.horizontalAdvance(caption) + margin);
    }
}

// ---- looks ------------------------------------------------------------

bool FlexGrid::CellBold(int row, int col) const
{
    CheckCell(row, col);
    const QTableWidgetItem *cell = Item(row, col);
    return cell && cell->font().bold();
}

void FlexGrid::SetCellBold(int row, int col, bool bold)
{
    CheckCell(row, col);
    QTableWidgetItem *cell = EnsureItem(row, col);
    QFont font = cell->font();
    font.setBold(bold);
    cell->setFont(font);
}

QColor FlexGrid::CellForeColor(int row, int col) const
{
    CheckCell(row, col);
    const QTableWidgetItem *cell = Item(row, col);
    // A cell without a colour of its own has no brush; the grid's palette colour is reported then,
    // the one SetForeColor changes.
    const QBrush brush = cell ? cell->foreground() : QBrush();
    return brush.style() == Qt::NoBrush ? palette().color(QPalette::Text) : brush.color();
}

void FlexGrid::SetCellForeColor(int row, int col, const QColor &color)
{
    CheckCell(row, col);
    EnsureItem(row, col)->setForeground(color);
}

QColor FlexGrid::CellBackColor(int row, int col) const
{
    CheckCell(row, col);
    const QTableWidgetItem *cell = Item(row, col);
    const QBrush brush = cell ? cell->background() : QBrush();
    return brush.style() == Qt::NoBrush ? palette().color(QPalette::Base) : brush.color();
}

void FlexGrid::SetCellBackColor(int row, int col, const QColor &color)
{
    CheckCell(row, col);
    EnsureItem(row, col)->setBackground(color);
}

int FlexGrid::ColAlignment(int col) const
{
    CheckCol(col);
    return m_alignments[col] < 0 ? 1 : m_alignments[col];
}

void FlexGrid::SetColAlignment(int col, int alignment)
{
    CheckCol(col);
    if (alignment < 0 || alignment > 8)
        throw std::out_of_range("Invalid property value");
    m_alignments[col] = alignment;
    const Qt::Alignment flags = AlignmentFlags(alignment);
    // Starts at row 0, so the heading is aligned along with its column.
    for (int r = 0; r < Rows(); ++r)
        if (QTableWidgetItem *cell = Item(r, col))
            cell->setTextAlignment(flags);
}

void FlexGrid::SetGridLines(int style)
{
    if (style < 0 || style > 3)
        throw std::out_of_range("Invalid property value");
    m_gridLines = style;
    setShowGrid(style != 0);
    // Styles 1 to 3 all draw the same solid line; m_gridLines keeps the number that was set.
    setGridStyle(style == 0 ? Qt::NoPen : Qt::SolidLine);
}

QColor FlexGrid::ForeColor() const { return palette().color(QPalette::Text); }

void FlexGrid::SetForeColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, color);
    setPalette(colours);
}

// ---- rows -------------------------------------------------------------

void FlexGrid::AddItem(const QString &text, int index)
{
    // -1 means append: Rows() is the place just after the last row and is still a valid index
    // here.
    if (index == -1)
        index = Rows();
    if (index < 1 || index > Rows())
        throw std::out_of_range("Subscript out of range");
    insertRow(index - 1);
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (int c = 0; c < Cols(); ++c) {
        // Missing parts become empty cells and surplus ones are dropped: with 3 columns, "a\tb"
        // gives "a", "b" and an empty cell.
        auto *cell = new QTableWidgetItem(c < parts.size() ? parts[c] : QString());
        ApplyAlignment(cell, c);
        setItem(index - 1, c, cell);
    }
    // Keeps the current position on the same data: with row 3 current, inserting at 2 makes it 4.
    if (m_row >= index && m_row >= 1)
        ++m_row;
    SyncCurrent();
}

void FlexGrid::RemoveItem(int index)
{
    if (index < 1 || index >= Rows())
        throw std::out_of_range("Subscript out of range");
    // One row below the heading must stay here, a limit that SetRows(1) does not share.
    if (Rows() <= 2)
        throw std::out_of_range("Cannot remove last non-fixed row");
    removeRow(index - 1);
    // Follows the data upward: with row 5 current, removing row 2 makes it 4. The second test
    // catches a position left past the end.
    if (m_row > index || m_row >= Rows())
        --m_row;
    SyncCurrent();
}

// ---- geometry ---------------------------------------------------------

QRect FlexGrid::CellRect(int row, int col, bool scroll)
{
    CheckCell(row, col);
    if (row == 0) {
        QHeaderView *header = horizontalHeader();
        // The heading is no table cell, so the column's first data cell is scrolled to instead,
        // which needs at least one data row.
        if (scroll && row + 1 < Rows())
            scrollTo(model()->index(0, col), QAbstractItemView::EnsureVisible);
        const QRect section(header->sectionViewportPosition(col), 0,
                            header->sectionSize(col), header->height());
        return QRect(header->mapTo(this, section.topLeft()), section.size());
    }
    const QModelIndex index = model()->index(row - 1, col);
    if (scroll) {
        // A hidden column cannot be scrolled to: its visible neighbour is
        // (a hidden key column 0 thus still brings the grid to its left edge).
        int shown = col;
        while (shown < Cols() && isColumnHidden(shown))
            ++shown;
        // No column from this one rightward is visible, so the search turns left and ends at 0 if
        // all are hidden.
        if (shown == Cols())
            for (shown = col; shown > 0 && isColumnHidden(shown); --shown) {
            }
        scrollTo(model()->index(row - 1, shown), QAbstractItemView::EnsureVisible);
    }
    // Read after the scrolling, which moves the cell, and mapped from the viewport to the grid's
    // own coordinates, as for the heading.
    const QRect rect = visualRect(index);
    return QRect(viewport()->mapTo(this, rect.topLeft()), rect.size());
}

