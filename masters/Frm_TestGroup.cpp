/*
 * Shows the test groups in one grid and the tests of the current group in another. Work on the
 * list runs through Act, which calls the logic and then puts the grid on the line the logic names;
 * moves by the user reach FollowCurrentGroup through the grid's signal. The two share m_acting,
 * which keeps moves made by code from counting as the user's, and m_groupRow, the row whose tests
 * were last asked for. With the detail box ticked, a test can be opened in the test master.
 */
#include "masters/Frm_TestGroup.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/widgets/GlobelGrid.h"
#include "masters/Frm_Test.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/grid/FlexGrid.h"
#include "ui_Frm_TestGroup.h"

namespace {
const int kGroupWidths[] = {5, 500, 3000};
// One width for each column of the tests grid; the loop below runs to TestGroup::TestColumnCount,
// so a new column needs an entry here too.
const int kTestWidths[] = {3300, 1000, 700, 1000, 700};
} // namespace

Frm_TestGroup::Frm_TestGroup(QWidget *parent) : Entry::Screen(parent), ui(std::make_unique<Ui::Frm_TestGroup>())
{
    ui->setupUi(this);

    Entry::ScreenSetup setup;
    setup.tabOrder = QStringLiteral("Txt_GroupSNo,NewGroupName,Txt_GrdTestGroup,DataGrid1,Chk_TestDetail,"
                                    "Cmd_Delete,Cmd_UpdateList,Cmd_Refresh");
    setup.themeCaption = QStringLiteral("Test Group Creation/Modification");
    setup.filterList = QStringLiteral("Txt_GroupSNo/numwithoutdot");
    setup.gridFilterList = QStringLiteral("1/numwithoutdot");
    Setup(m_logic, setup);
    for (int c = 0; c < 3; ++c)
        ui->Grd_TestGroup->SetColWidth(c, kGroupWidths[c]);

    FlexGrid *tests = ui->DataGrid1;
    QStringList captions;
    for (const char *column : TestGroup::TestColumns)
        captions << QString::fromLatin1(column);
    int startRow = 0;
    Globel::SetupGrid(tests, TestGroup::TestColumnCount, captions.join(QLatin1Char('|')), startRow);
    tests->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tests->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int c = 0; c < TestGroup::TestColumnCount; ++c)
        tests->SetColWidth(c, kTestWidths[c]);
    connect(tests, &QTableWidget::cellDoubleClicked, this, [this](int tableRow, int) { OpenTest(tableRow + 1); });

    connect(ui->Cmd_UpdateList, &QPushButton::clicked, this, &Frm_TestGroup::Cmd_UpdateList_Click);
    // Every move of the list's current line to another group, by key or
    // mouse, shows that group's tests.
    connect(ui->Grd_TestGroup, &FlexGrid::CurrentCellMoved, this, [this] {
        if (!m_acting)
            FollowCurrentGroup();
    });

    Act([this] { m_logic.Open(); });
}

Frm_TestGroup::~Frm_TestGroup() = default;

FlexGrid *Frm_TestGroup::Grd_TestGroup() const { return ui->Grd_TestGroup; }
QLineEdit *Frm_TestGroup::Txt_GrdTestGroup() const { return ui->Txt_GrdTestGroup; }
QLineEdit *Frm_TestGroup::Txt_GroupSNo() const { return ui->Txt_GroupSNo; }
QLineEdit *Frm_TestGroup::NewGroupName() const { return ui->NewGroupName; }
FlexGrid *Frm_TestGroup::DataGrid1() const { return ui->DataGrid1; }
QCheckBox *Frm_TestGroup::Chk_TestDetail() const { return ui->Chk_TestDetail; }

void Frm_TestGroup::Act(const std::function<void()> &action)
{
    // Set before Run, because refilling the grid can move its current cell and would otherwise
    // start FollowCurrentGroup in the middle of the action.
    m_acting = true;
    Run(action);
    FlexGrid *grid = ui->Grd_TestGroup;
    const int wanted = m_logic.CurrentLine + 1;
    if (wanted >= 1 && wanted < grid->Rows() && wanted != grid->Row())
        PlaceEditor(wanted, TestGroup::SNoColumn);
    // Remembered while m_acting is still set, so the next signal is compared with the row the
    // action ended on.
    m_groupRow = grid->Row();
    m_acting = false;
}

void Frm_TestGroup::FollowCurrentGroup()
{
    const int row = ui->Grd_TestGroup->Row();
    // A move between columns of the same row keeps the group, so its tests are not loaded again.
    if (row == m_groupRow)
        return;
    m_groupRow = row;
    m_acting = true;
    Run([this] { m_logic.CurrentGroupChanged(); });
    m_acting = false;
}

void Frm_TestGroup::ReadExtra()
{
    // On the header row this gives -1, which Act above does not take as a place to move to.
    m_logic.CurrentLine = ui->Grd_TestGroup->Row() - 1;
}

void Frm_TestGroup::ShowExtra()
{
    if (!m_logic.TakeTestsChanged())
        return;
    FlexGrid *tests = ui->DataGrid1;
    Globel::ClearGrid(tests, false);
    // One row more than there are tests, for the header in row 0.
    tests->SetRows(int(m_logic.Tests.size()) + 1);
    for (int r = 0; r < m_logic.Tests.size(); ++r)
        for (int c = 0; c < TestGroup::TestColumnCount; ++c)
            tests->SetTextMatrix(r + 1, c, m_logic.Tests.at(r).value(c));
}

void Frm_TestGroup::OpenTest(int row)
{
    if (!ui->Chk_TestDetail->isChecked())
        return;
    const QString code = m_logic.TestCodeAt(row - 1);
    if (code.isEmpty())
        return;
    // Through the registry, so that the user's right on the test master
    // decides.
    auto &registry = Forms::ScreenRegistry::Instance();
    auto *master = registry.ShowAs<Frm_Test>(QStringLiteral("Frm_Test"));
    // No screen comes back when the registry does not open it, and then nothing is loaded.
    if (!master)
        return;
    // GetTest takes no argument and loads the code in the box, so the box must be filled first.
    master->TestCode()->setText(code);
    master->GetTest();
    registry.Show(QStringLiteral("Frm_Test"));
}

void Frm_TestGroup::Cmd_Delete_Click()
{
    Act([this] { m_logic.Delete(); });
}

void Frm_TestGroup::Cmd_UpdateList_Click()
{
    Act([this] { m_logic.UpdateList(); });
}

bool Frm_TestGroup::KeyPressed(QWidget *control, QKeyEvent *event)
{
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    const bool inList = control == ui->Txt_GrdTestGroup || control == ui->Grd_TestGroup;
    // Works from the cell editor and from the grid itself, and needs exactly Ctrl and Shift held.
    if (inList && held == (Qt::ShiftModifier | Qt::ControlModifier) && key == Qt::Key_Delete) {
        Cmd_Delete_Click();
        return true;
    }
    if (held != Qt::NoModifier || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    if (control == ui->Txt_GroupSNo) {
        // Uses Run and not Act, so the list's current line is not moved afterwards.
        Run([this] { m_logic.SerialEntered(); });
        return true;
    }
    if (control == ui->NewGroupName) {
        Act([this] { m_logic.NameEntered(); });
        return true;
    }
    if (control == ui->Txt_GrdTestGroup) {
        const QString typed = ui->Txt_GrdTestGroup->text();
        bool ends = false;
        Run([&] { ends = m_logic.EditorEntered(typed); });
        // The logic decides whether Enter ends here; on false the standard grid handling goes on
        // with it.
        return ends;
    }
    if (control == ui->DataGrid1 && ui->Chk_TestDetail->isChecked()) {
        // Row() already counts the header, so nothing is added here, unlike with the double click.
        OpenTest(ui->DataGrid1->Row());
        return true;
    }
    return false;
}
