/*
 * Keeps a FlexGrid in step with a BrowseList, which holds the texts, shades, marks and row
 * heights. Keys and filters change the list first, and the paint functions then carry its state
 * into the grid. For printing, the list and the grid's widths are gathered into a Listing, which
 * the report engine writes before the preview opens. List rows count from 1, while the underlying
 * table widget counts from 0, hence the row - 1 in its calls.
 */
#include "core/widgets/BrowseGrid.h"

#include "core/GlobelMessages.h"
#include "core/MainMenu.h"
#include "core/widgets/Frm_Date.h"
#include "core/widgets/GlobelBrowse.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MaskedBox.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/grid/FlexGrid.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

namespace Globel {

namespace {

const QColor HighlightColour(192, 192, 255);
const QColor MarkColour(0, 255, 0);

// The tooltip background is read on the first call and kept for the rest of the run, so a later
// palette change is not followed.
QColor PlainColour()
{
    static const QColor plain = QToolTip::palette().color(QPalette::ToolTipBase);
    return plain;
}

QDate LiteralDate(const QString &literal)
{
    // "#MM/dd/yyyy#", as the date dialog leaves its range.
    QString text = literal;
    // Month first. An empty or malformed literal gives an invalid QDate, not an error.
    text.remove(QLatin1Char('#'));
    return QDate::fromString(text, QStringLiteral("MM/dd/yyyy"));
}

// Declared ahead because FilterBrowseList, which turns its exceptions into a message, stands
// before the body.
bool filterBrowseList(BrowseList &list, FlexGrid *grid, QWidget *dialogParent);

} // namespace

void PrepareBrowseWindow(FlexGrid *grid, QLineEdit *search, const QList<QWidget *> &buttons, QPushButton *print)
{
    QPalette entry = search->palette();
    entry.setColor(QPalette::Text, QColor(128, 0, 0));
    search->setPalette(entry);
    // textEdited comes only from the user's typing, so the setText below does not call this
    // handler again. setText also moves the caret to the end, so its place is put back for typing
    // in the middle of the text.
    QObject::connect(search, &QLineEdit::textEdited, search, [search](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int caret = search->cursorPosition();
            search->setText(upper);
            search->setCursorPosition(caret);
        }
    });

    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setTabKeyNavigation(false);

    QWidget *previous = search;
    // Each call links one pair. With buttons A and B the chain becomes grid, search, A, B.
    QWidget::setTabOrder(grid, search);
    for (QWidget *button : buttons) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    EnableBrowsePrint(print);
}

void PaintBrowseCell(FlexGrid *grid, const BrowseList &list, int row, int col)
{
    // Row 0 is the grid's head row and is not painted from the list. Positions outside the list
    // are ignored, so callers may pass the current cell unchecked.
    if (row < 1 || row > list.RowCount() || col < 0 || col >= list.ColCount())
        return;
    const BrowseList::Cell &cell = list.At(row, col);
    if (grid->TextMatrix(row, col) != cell.text)
        grid->SetTextMatrix(row, col, cell.text);
    QTableWidgetItem *item = grid->item(row - 1, col);
    if (cell.shade == BrowseList::Shade::Grid) {
        // An invalid QVariant removes the stored brush, and the cell falls back to the grid's own
        // background.
        if (item && item->data(Qt::BackgroundRole).isValid())
            item->setData(Qt::BackgroundRole, QVariant());
    } else {
        const QColor colour = cell.shade == BrowseList::Shade::Highlight ? HighlightColour
                              : cell.shade == BrowseList::Shade::Mark    ? MarkColour
                                                                         : PlainColour();
        // Only a change of colour touches the cell: a long list stays quick.
        if (!item || item->background().style() == Qt::NoBrush || item->background().color() != colour)
            grid->SetCellBackColor(row, col, colour);
    }
    if (grid->CellBold(row, col) != cell.bold)
        grid->SetCellBold(row, col, cell.bold);
}

void PaintBrowseRows(FlexGrid *grid, const BrowseList &list)
{
    // Painting is held back until all rows are done, so the grid is redrawn once and not cell by
    // cell.
    grid->setUpdatesEnabled(false);
    for (int r = 1; r <= list.RowCount(); ++r) {
        for (int c = 0; c < list.ColCount(); ++c)
            PaintBrowseCell(grid, list, r, c);
        const int height = list.Height(r);
        // Set for both cases, so a row hidden by an earlier filter appears again once its height
        // is above 0.
        grid->setRowHidden(r - 1, height == 0);
        if (height > 0)
            grid->setRowHeight(r - 1, Forms::TwipsToPixels(height, grid));
    }
    grid->setUpdatesEnabled(true);
}

bool BrowseGridKey(BrowseList &list, QLineEdit *search, QKeyEvent *event, FlexGrid *grid)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Backspace) {
        QString text = search->text();
        text.chop(1);
        // Chopping an empty text leaves it empty. The list is not searched again here; only the
        // box changes.
        search->setText(text);
        return true;
    }
    if (event->key() == Qt::Key_Space && (mods & Qt::ControlModifier)) {
        // A mark affects the current cell alone, so one cell is painted and not the whole list.
        list.ToggleMark();
        PaintBrowseCell(grid, list, list.Row(), list.Col());
        return true;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        QString text = search->text();
        bool matched = false;
        // TypeAhead works on a copy of the search text and may change it. The box and the grid
        // take the result only when it returns true; a refused character is still used up, so the
        // grid's own key search never sees it.
        if (list.TypeAhead(text, typed.at(0), &matched)) {
            search->setText(text);
            PaintBrowseRows(grid, list);
            if (matched)
                grid->scrollToTop();
        }
        return true;
    }
    return false;
}

bool FilterBrowseList(BrowseList &list, FlexGrid *grid, QWidget *dialogParent)
{
    try {
        // Only exceptions derived from std::exception are turned into a message; others pass to
        // the caller.
        return filterBrowseList(list, grid, dialogParent);
    } catch (const std::exception &e) {
        ShowMessage(QString::fromUtf8(e.what()), 1);
        return false;
    }
}

namespace {

bool filterBrowseList(BrowseList &list, FlexGrid *grid, QWidget *dialogParent)
{
    const int col = list.Col();
    if (list.CurrentIsDate()) {
        // The list is sorted and painted before the dialog opens, and stays sorted when the dialog
        // is cancelled. The dialog's first date is then read from the current row as it stands
        // after sorting.
        list.Sort(true);
        PaintBrowseRows(grid, list);
        Frm_Date dialog(dialogParent);
        dialog.Msk_FromDate()->SetText(list.Text(list.Row(), col));
        dialog.exec();
        // The dialog leaves its range in globals, and an empty start date is the sign of
        // cancelling; the result of exec is not used.
        if (RangeFromDate.isEmpty())
            return false;
        list.FilterByDates(col, LiteralDate(RangeFromDate), LiteralDate(RangeToDate));
    } else {
        list.FilterBySelection();
    }
    PaintBrowseRows(grid, list);
    return true;
}

} // namespace

int HeadRowTwips(const FlexGrid *grid)
{
    // A header with no height yet, such as before layout, is replaced by the default row height.
    const int head = grid->horizontalHeader()->height() > 0 ? grid->horizontalHeader()->height()
                                                            : grid->verticalHeader()->defaultSectionSize();
    return int(Forms::PixelsToTwips(head, grid));
}

Listing BrowseListing(const FlexGrid *grid, const BrowseList &list, const QStringList &heads,
                      const QString &caption, const QFont &font)
{
    Listing listing;
    listing.caption = caption;
    listing.letterWidthTwips = Forms::PixelsToTwips(QFontMetricsF(font).horizontalAdvance(QLatin1Char('A')), grid);
    for (int c = 0; c < list.ColCount(); ++c)
        listing.columns.append({c < heads.size() ? heads.at(c) : list.Header(c), grid->ColWidth(c)});
    for (int r = 1; r <= list.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list.ColCount(); ++c)
            cells << list.Text(r, c);
        listing.rows.append(cells);
        // Every list row is added, also the hidden ones with their height of 0, so rows and
        // rowHeights keep the same indexes.
        listing.rowHeights.append(list.Height(r));
    }
    return listing;
}

void EnableBrowsePrint(QPushButton *print)
{
    // WriteListing is a callable that may be empty, so it is tested here without being called.
    const bool available = ReportEngine().WriteListing
                           && Forms::ScreenRegistry::Instance().IsRegistered(QString::fromLatin1(PreviewScreen));
    print->setEnabled(available);
    print->setToolTip(available ? QString() : QString::fromLatin1(MainMenu::NotAvailableText));
}

bool PrintBrowseListing(const Listing &listing, QDialog *pickList)
{
    QString error;
    if (!ReportEngine().WriteListing || !ReportEngine().WriteListing(listing, &error)) {
        ShowMessage(error, 1);
        return false;
    }
    // Reached only after the listing is written. Rejecting ends the pick list as if nothing had
    // been picked, and the preview opens after it.
    pickList->reject();
    Forms::ScreenRegistry::Instance().Show(QString::fromLatin1(PreviewScreen), true);
    return true;
}

} // namespace Globel
