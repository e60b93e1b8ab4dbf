/*
 * Lets the user tick tests across several groups and returns the ticked ids as one string.
 * Clicking a group fills the tests grid from the database, and clicking a test toggles its mark
 * and its id in m_store. The grid is refilled for each group, so the store carries the choice and
 * the marks are redrawn from it. Cmd_Ok_Click turns the store into the result, which Viewdoc reads
 * once the dialog has ended.
 */
#include "masters/Frm_TestList.h"

#include <QPushButton>

#include "core/GlobelData.h"
#include "core/widgets/GlobelKeys.h"
#include "core/widgets/GlobelSave.h"
#include "core/widgets/GlobelTheme.h"
#include "platform/grid/FlexGrid.h"
#include "platform/prompt/Prompter.h"
#include "ui_Frm_TestList.h"

namespace {
// The mark is also the state: TestClicked reads it back from the cell to decide between ticking
// and unticking.
const char *const kTicked = "OK";
}

Frm_TestList::Frm_TestList(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::Frm_TestList>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    Globel::ApplyTheme(this, QStringLiteral("Test List"));
    ui->StoreGrd->hide();

    FlexGrid *groups = ui->Grd_TestGroup;
    groups->SetCols(3);
    groups->SetFormatString(QStringLiteral("GroupID|SNo|Test Group"));
    // The id column is kept but made only 5 wide, next to invisible, because GroupClicked reads
    // the id from it.
    const int groupWidths[] = {5, 500, 3000};
    for (int c = 0; c < 3; ++c)
        groups->SetColWidth(c, groupWidths[c]);
    Globel::FillGrid(this, groups, QStringLiteral("GroupID/0,GroupSno/1,GroupName/2"),
                     QStringLiteral("Select GroupID, GroupSno, GroupName From TestGroup Order By GroupSno"));
    FlexGrid *tests = ui->Grd_Tests;
    tests->SetCols(4);
    tests->SetFormatString(QStringLiteral("TestID|Code|Test Name|OK"));
    const int testWidths[] = {5, 800, 3500, 600};
    for (int c = 0; c < 4; ++c)
        tests->SetColWidth(c, testWidths[c]);
    // One row is the header alone, so the list stays empty until a group is clicked.
    tests->SetRows(1);

    // The signal counts data rows from 0, while the grid's own calls count the header as row 0: a
    // click on the first group arrives as 0 and is passed on as 1.
    connect(groups, &QTableWidget::cellClicked, this, [this](int row, int) { GroupClicked(row + 1); });
    connect(tests, &QTableWidget::cellClicked, this, [this](int row, int) { TestClicked(row + 1); });
    // The click that comes with a double click has toggled the row first.
    connect(tests, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Cmd_Ok_Click(); });
    connect(ui->Cmd_Ok, &QPushButton::clicked, this, &Frm_TestList::Cmd_Ok_Click);
    connect(ui->Cmd_Exit, &QPushButton::clicked, this, &Frm_TestList::Cmd_Exit_Click);
    // Sorting, filtering, printing and refreshing have no function here.
}

Frm_TestList::~Frm_TestList() = default;

FlexGrid *Frm_TestList::Grd_TestGroup() const { return ui->Grd_TestGroup; }
FlexGrid *Frm_TestList::Grd_Tests() const { return ui->Grd_Tests; }

QString Frm_TestList::Viewdoc(QWidget *parent)
{
    // Declared outside the guarded block, so it is still empty if the block ends before the
    // assignment.
    QString result;
    Forms::RunGuarded([&] {
        Frm_TestList picker(parent);
        Globel::CenterForm(&picker);
        picker.exec();
        result = picker.Result();
    });
    return result;
}

void Frm_TestList::GroupClicked(int row)
{
    FlexGrid *groups = ui->Grd_TestGroup;
    if (row < 1 || row >= groups->Rows())
        return;
    const QString groupId = groups->TextMatrix(row, 0);
    // A group without tests gives a message and leaves the list of the group before it on display.
    if (!Globel::RecordExists(QStringLiteral("Select TestID From Test Where GroupID = ?"), {groupId.toLongLong()})) {
        Forms::CurrentPrompter().Inform(QString::fromLatin1(Globel::NoEntryText));
        return;
    }
    FlexGrid *tests = ui->Grd_Tests;
    Globel::FillGrid(this, tests, QStringLiteral("TestID/0,TestCode/1,TestName/2"),
                     QStringLiteral("Select TestID, TestCode, TestName From Test Where GroupID = ? Order By TestName"),
                     {groupId.toLongLong()});
    // Filling brings only columns 0 to 2, so the marks come from the store: a test ticked in one
    // group shows OK again after a visit to another.
    for (int r = 1; r < tests->Rows(); ++r) {
        const QString id = tests->TextMatrix(r, 0);
        tests->SetTextMatrix(r, 3, !id.isEmpty() && m_store.Contains(id) ? QString::fromLatin1(kTicked) : QString());
    }
}

void Frm_TestList::TestClicked(int row)
{
    FlexGrid *tests = ui->Grd_Tests;
    if (row < 1 || row >= tests->Rows())
        return;
    const QString id = tests->TextMatrix(row, 0);
    if (tests->TextMatrix(row, 3) != QLatin1String(kTicked)) {
        tests->SetTextMatrix(row, 3, QString::fromLatin1(kTicked));
        if (!id.isEmpty())
            m_store.AddChosenTest(id);
    } else {
        tests->SetTextMatrix(row, 3, QString());
        m_store.RemoveChosenTest(id);
    }
}

void Frm_TestList::Cmd_Ok_Click()
{
    m_result = m_store.Result();
    accept();
}

// Esc goes straight to the dialog's reject and does not pass here; the result is empty then too,
// because only Cmd_Ok_Click fills it.
void Frm_TestList::Cmd_Exit_Click()
{
    m_result.clear();
    reject();
}
