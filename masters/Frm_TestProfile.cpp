/*
 * Connects the profile screen's controls to the logic that loads, checks and saves a profile. Work
 * on the logic goes through the base's Run, and the routines here mostly choose what to run and
 * what to do with the answer. A profile is loaded by Enter in TestCode or by the search, which
 * fills the id and code boxes first. Members go through one editor box, where the logic accepts or
 * refuses a code before the grid takes it.
 */
#include "masters/Frm_TestProfile.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/widgets/GlobelGrid.h"
#include "masters/TestGroups.h"
#include "platform/grid/FlexGrid.h"
#include "ui_Frm_TestProfile.h"

namespace {
// Column 1 is only 5 wide and so practically out of sight; column 2 is the one F1 looks up.
const int kColumnWidths[] = {400, 5, 1200, 3500};
}

Frm_TestProfile::Frm_TestProfile(QWidget *parent)
    : Entry::Screen(parent), ui(std::make_unique<Ui::Frm_TestProfile>())
{
    ui->setupUi(this);
    for (QWidget *hidden : std::initializer_list<QWidget *>{ui->TestID, ui->Testtype, ui->GroupID,
                                                            ui->PrintProfileName, ui->Lbl_PrintProfileName})
        hidden->hide();
    ui->GroupName->addItems(TestGroups::Names());
    // Adding items to an empty box selects the first of them; -1 takes that back, so no group is
    // chosen at the start.
    ui->GroupName->setCurrentIndex(-1);
    ui->PrintSeprate->setCurrentIndex(-1);
    ui->PrintProfileName->setCurrentIndex(-1);

    Entry::ScreenSetup setup;
    setup.tabOrder = QStringLiteral(
        "TestCode,TestInitial,TestName,GroupName,Rate,ReportDays,PrintSeprate,PrintProfileName,Txt_GrdProfile");
    setup.themeCaption = QStringLiteral("Profile ");
    setup.codeControls = {QStringLiteral("TestCode")};
    setup.filterList = QStringLiteral("Rate/validnum,ReportDays/validnum");
    Setup(m_logic, setup);
    FlexGrid *grid = ui->Grd_Profile;
    for (int c = 0; c < 4; ++c)
        grid->SetColWidth(c, kColumnWidths[c]);
    Globel::BoldGridHeader(grid);

    connect(ui->Cmd_Print, &QPushButton::clicked, this, &Frm_TestProfile::Cmd_Print_Click);
    // The group number follows every change of the box, by mouse or key.
    connect(ui->GroupName, &QComboBox::activated, this, [this](int index) {
        const QString name = ui->GroupName->itemText(index);
        Run([this, name] { m_logic.GroupChosen(name); });
    });

    // The first refresh comes last because it needs the bindings, the tab order and the grid that
    // Setup has prepared.
    Cmd_Refresh_Click();
}

Frm_TestProfile::~Frm_TestProfile() = default;

QLineEdit *Frm_TestProfile::TestCode() const { return ui->TestCode; }
QLineEdit *Frm_TestProfile::TestInitial() const { return ui->TestInitial; }
QLineEdit *Frm_TestProfile::TestID() const { return ui->TestID; }
QComboBox *Frm_TestProfile::GroupName() const { return ui->GroupName; }
FlexGrid *Frm_TestProfile::Grd_Profile() const { return ui->Grd_Profile; }
QLineEdit *Frm_TestProfile::Txt_GrdProfile() const { return ui->Txt_GrdProfile; }
QPushButton *Frm_TestProfile::Cmd_Save() const { return ui->Cmd_Save; }

bool Frm_TestProfile::ValidSave()
{
    // Stays false if Run ends before the logic has answered, so an interrupted check counts as not
    // valid.
    bool valid = false;
    Run([this, &valid] { valid = m_logic.ValidSave(); });
    return valid;
}

void Frm_TestProfile::GetGroupNamefromID()
{
    Run([this] { m_logic.GetGroupNamefromID(); });
}

void Frm_TestProfile::SetEditMode()
{
    Run([this] { m_logic.SetEditMode(); });
}

void Frm_TestProfile::Cmd_Search_Click()
{
    const auto row = Pick(TestProfile::SearchBrowseSql(), {}, QStringLiteral("Profile "), 2, 0);
    // A cancelled list and a row without a code are treated alike: the screen stays as it was.
    if (!row || row->value(1).isEmpty())
        return;
    // Both boxes are filled before Run, because the logic gets no arguments and works from what
    // the screen holds.
    ui->TestID->setText(row->value(0));
    ui->TestCode->setText(row->value(1));
    Run([this] {
        m_logic.SetEditMode();
        m_logic.LoadProfile();
    });
}

void Frm_TestProfile::Cmd_Print_Click()
{
    Run([] { TestProfile::Logic::Print(); });
}

// Enter in the member editor: a member taken is stored and the editor
// moves down; otherwise it stays.
void Frm_TestProfile::EnterMember()
{
    FlexGrid *grid = ui->Grd_Profile;
    // Row, column and text are read before the logic runs, since taking a member may change the
    // grid and move its current cell.
    const int row = grid->Row();
    const int col = grid->Col();
    const QString typed = ui->Txt_GrdProfile->text();
    bool taken = false;
    Run([&] { taken = m_logic.MemberEntered(row, typed); });
    // The row is checked again after the logic has run, because PlaceEditor needs a row that still
    // exists.
    if (!taken || row >= grid->Rows())
        return;
    PlaceEditor(row, col);
    // The stored code is trimmed and in capitals: " cbc " goes into the cell as "CBC".
    ui->Txt_GrdProfile->setText(typed.trimmed().toUpper());
    Globel::GridEditKeyDown(grid, ui->Txt_GrdProfile, Qt::Key_Return, QStringLiteral("2"));
}

bool Frm_TestProfile::KeyPressed(QWidget *control, QKeyEvent *event)
{
    // The keypad modifier is left out of the mask, so the keypad's Enter works like Return.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held != Qt::NoModifier)
        return false;
    const int key = event->key();
    const bool inEditor = control == ui->Txt_GrdProfile;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (inEditor) {
            EnterMember();
            return true;
        }
        // Run's own answer decides whether the key counts as handled.
        if (control == ui->TestCode)
            return Run([this] { m_logic.LoadProfile(); });
        return false;
    case Qt::Key_F1:
        if (inEditor) {
            // In the other columns F1 does nothing, but it is still reported as handled so that no
            // other look-up opens.
            if (ui->Grd_Profile->Col() != 2)
                return true;
            if (const auto row = Pick(TestProfile::MemberBrowseSql(), {}, QString(), 2);
                row && !row->value(0).isEmpty()) {
                ui->Txt_GrdProfile->setText(row->value(0));
                // A picked code takes the same route as a typed one, so the logic can refuse it as
                // well.
                EnterMember();
            }
            return true;
        }
        if (control == ui->TestCode) {
            Cmd_Search_Click();
            return true;
        }
        return false;  // the control's look-up
    default:
        return false;
    }
}
