/*
 * Fills its grid once, during construction, with the rows of a query that takes today's date as
 * its parameter. The recordset decides the number of columns and their titles, while the widths go
 * by position.
 */
#include "core/widgets/Frm_Status.h"

#include "ui_Frm_Status.h"

#include "core/Clock.h"
#include "core/GlobelData.h"
#include "core/widgets/GlobelKeys.h"
#include "platform/values/Values.h"

#include <QEvent>

Frm_Status::Frm_Status(QWidget *parent) : Screen(parent), ui(new Ui::Frm_Status)
{
    ui->setupUi(this);
    Setup(m_logic, {QStringLiteral("Grd_Browse,Cmd_Exit")});
    Run([this] { Load(); });
}

Frm_Status::~Frm_Status() = default;

void Frm_Status::Load()
{
    Globel::CenterForm(this);
    setWindowTitle(Admin::StatusCaption(Globel::Today()));
    FlexGrid *grid = ui->Grd_Browse;
    Db::Recordset rs = Globel::OpenRecordset(QLatin1String(Admin::StatusSql), {Globel::Today()});
    const int cols = rs.FieldCount();
    grid->SetCols(cols);
    // Only the title row exists at first. Each record then takes the old row count as its index:
    // with 1 row present, the first record goes into row 1.
    grid->SetRows(1);
    for (int c = 0; c < cols; ++c) {
        grid->SetTextMatrix(0, c, rs.Data()->columns.at(c).name.toUpper());
        grid->SetColAlignment(c, 1);  // left, centred vertically
    }
    // Widths by column position; 5 makes the first column practically invisible. Columns after the
    // seventh keep their default width.
    const int widths[] = {5, 1000, 1000, 1000, 2000, 2500, 1500};
    for (int c = 0; c < cols && c < int(std::size(widths)); ++c)
        grid->SetColWidth(c, widths[c]);
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        const int row = grid->Rows();
        grid->SetRows(row + 1);
        for (int c = 0; c < cols; ++c)
            grid->SetTextMatrix(row, c, Values::ValueText(rs.Value(c)));
    }
    // Starts on the first record, past the titles and the narrow first column. An empty result has
    // no row 1 to select.
    if (grid->Rows() > 1) {
        grid->SetRow(1);
        grid->SetCol(1);
    }
}

bool Frm_Status::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        ui->Grd_Browse->setFocus();
    return Screen::event(event);
}
