#pragma once
// What the two pick lists (Frm_Browse and Frm_HBrowse) share in their grid:
// painting a Globel::BrowseList into a FlexGrid, the keys typed into the
// grid, the filter button, and the printed listing of the visible rows.
#include "core/BrowseList.h"
#include "core/ReportServices.h"

#include <QList>
#include <QStringList>

class FlexGrid;
class QDialog;
class QFont;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace Globel {

// What both windows set up alike: the search box's dark red text (which
// turns what is typed into capitals), a read-only grid of single cells, the
// tab order (the grid, the search box, then the buttons as given) and the
// "&Print" button (EnableBrowsePrint).
void PrepareBrowseWindow(FlexGrid *grid, QLineEdit *search, const QList<QWidget *> &buttons, QPushButton *print);

// One cell's text, colour and bold as the list holds them.
void PaintBrowseCell(FlexGrid *grid, const BrowseList &list, int row, int col);
// Every data cell and the row heights (a height of 0 hides the row).
void PaintBrowseRows(FlexGrid *grid, const BrowseList &list);

// A key typed while the grid has the focus: Backspace drops the last
// character of the search box, Ctrl+Space marks the cell, a printable
// character runs the type-ahead (other characters are swallowed). True when
// the key was one of them; repaint is called when the list changed.
bool BrowseGridKey(BrowseList &list, QLineEdit *search, QKeyEvent *event, FlexGrid *grid);

// "Fil&ter": by date range through the date dialog when the current cell is
// a date (false when the dialog was cancelled), else by selection. The grid
// is painted again either way. A failure is shown in a plain message box
// (false).
bool FilterBrowseList(BrowseList &list, FlexGrid *grid, QWidget *dialogParent);

// The height of the grid's head row in twips ("&Remove" gives it to every
// row).
int HeadRowTwips(const FlexGrid *grid);

// The visible rows of the grid as a listing: heads as given (the list's
// own where none), widths as the grid shows them, the width of "A" in the
// font.
Listing BrowseListing(const FlexGrid *grid, const BrowseList &list, const QStringList &heads,
                      const QString &caption, const QFont &font);

// The pick lists' "&Print": on when the report engine writes listings and
// the print preview is registered; else off, with the tooltip saying so.
void EnableBrowsePrint(QPushButton *print);
// Writes the listing; on success closes the pick list without a choice,
// opens the print preview in front (not modal) and returns true. A failure
// is shown in a plain message box and the pick list stays open.
bool PrintBrowseListing(const Listing &listing, QDialog *pickList);

// The name of the print preview in the screen registry.
inline const char *const PreviewScreen = "frm_Preview";

} // namespace Globel
