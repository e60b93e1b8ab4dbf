#pragma once
// The generic savers and fillers of the entry screens.
//
// A screen names its controls after the columns of its table (DoctorCode,
// Patient, Dated ...). SaveForm takes the value of each listed column from
// the control of the same name (names compared without regard to case) or
// from ExtraFieldValues, converts it by the column's type class, and
// inserts the row; SaveGrid inserts one row per data row of a grid, taking
// each column from a grid column or a control as its mapping text says. In
// "Edit" mode the caller's delete statement runs first, in the same
// transaction. FillForm and FillGrid are the readers. Every value reaches
// the database as a bound parameter.
//
// Mapping texts are comma-separated pairs "Field/Source": Source is a grid
// column number (0 the first) or, for a value from a control, a name
// ("BookingID/BookingID,ItemOrder/0,TestID/1,Rate/5").
//
// Under SaveForm and SaveGrid lie SaveRecord and SaveRows, the same savers
// without widgets (core/GlobelRecords.h): a screen's logic class hands them
// the texts its boxes hold and they convert and store them by the same
// rules, inside a caller's transaction too.
#include <QString>
#include <QVariantList>

#include "core/GlobelRecords.h"

class QWidget;
class FlexGrid;

namespace Globel {

// Saves one row from the window's controls. columns: column names
// separated by "," (taken in capitals; blanks are not removed); empty for
// every column of the table in its order.
SaveStatus SaveForm(QWidget *window, const QString &mode, const QString &table,
                    const QString &columns, const QString &deleteSql = QString(),
                    const QVariantList &deleteParams = {});

// Saves the data rows of the grid (rows 1 to Rows() - 2; the last row is the
// blank entry row) as one row each, all in one transaction. A grid of fewer
// than three rows is refused with "Number of rows must be more then two
// rows ".
SaveStatus SaveGrid(QWidget *window, const QString &mode, const QString &table,
                    const QString &mapping, FlexGrid *grid,
                    const QString &deleteSql = QString(), const QVariantList &deleteParams = {});

// Fills the window's controls from the first row of the query (each column
// into the control of its name); "No entry found" and false without a row.
// True once the query has run, also when a failure stopped the filling.
bool FillForm(QWidget *window, const QString &sql, const QVariantList &params = {});

// Fills the grid with the rows of the query through the mapping: a pair
// whose Field names a control fills that control from the result column
// named Source; otherwise grid column Source takes the result column named
// Field. Dates are shown dd/mm/yyyy. The grid ends with its blank last row.
bool FillGrid(QWidget *window, FlexGrid *grid, const QString &mapping, const QString &sql,
              const QVariantList &params = {});

// Limits each text box named like a column of the table: number columns 50
// characters, other columns their defined size (no limit from 256 up).
void SetMaxLengths(QWidget *window, const QString &table);

} // namespace Globel
