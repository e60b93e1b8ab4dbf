/*
 * Brings a diagnosis into m_logic by one of three ways: the typed code, the id from the search
 * list, or the second and third columns of a look-up row. KeyPressed picks the way from the key
 * and the control it was pressed in, and returns true once a key is used up. The loading itself is
 * left to the logic, called inside Run.
 */
#include "masters/Frm_Diagnose.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/widgets/GlobelBrowse.h"
#include "ui_Frm_Diagnose.h"

Frm_Diagnose::Frm_Diagnose(QWidget *parent) : Entry::Screen(parent), ui(std::make_unique<Ui::Frm_Diagnose>())
{
    ui->setupUi(this);
    Entry::ScreenSetup setup;
    setup.tabOrder = QStringLiteral("DiagnoseCode,DiagnoseName,GroupName,DiagnoseDetail");
    setup.themeCaption = windowTitle();
    setup.codeControls = {QStringLiteral("DiagnoseCode")};
    Setup(m_logic, setup);
    // A tag of the code box's own wins; an empty one takes the search button's, so both then look
    // up with the same query.
    if (ui->DiagnoseCode->property("tag").toString().isEmpty())
        ui->DiagnoseCode->setProperty("tag", ui->Cmd_Search->property("tag"));
    Cmd_Refresh_Click();
}

Frm_Diagnose::~Frm_Diagnose() = default;

QLineEdit *Frm_Diagnose::DiagnoseCode() const { return ui->DiagnoseCode; }
QLineEdit *Frm_Diagnose::DiagnoseName() const { return ui->DiagnoseName; }
QLineEdit *Frm_Diagnose::GroupName() const { return ui->GroupName; }
QPushButton *Frm_Diagnose::Cmd_Save() const { return ui->Cmd_Save; }

bool Frm_Diagnose::ValidSave()
{
    bool valid = false;
    Run([this, &valid] { valid = m_logic.ValidSave(); });
    return valid;
}

void Frm_Diagnose::Cmd_Search_Click()
{
    const std::optional<QStringList> row =
        Pick(QString::fromLatin1(Diagnoses::SearchSql), {}, QStringLiteral(" Diagnose Code"), 2, 0);
    if (!row || row->value(0).isEmpty())
        return;
    // This list's first column is an id, so it goes to LoadChosenId; the look-up rows go to
    // LoadChosen instead.
    Run([&] { m_logic.LoadChosenId(row->value(0)); });
}

void Frm_Diagnose::LookUp(bool thenSearch)
{
    // Column 1 must be filled for a load; column 2 may be empty and is passed on as it is.
    if (const std::optional<QStringList> row = Lookup(); row && !row->value(1).isEmpty())
        Run([&] { m_logic.LoadChosen(row->value(1), row->value(2)); });
    // Runs even when the look-up was cancelled: F1 in the code box shows the look-up and then the
    // search list, F1 on the button the look-up alone.
    if (thenSearch)
        Cmd_Search_Click();
}

bool Frm_Diagnose::KeyPressed(QWidget *control, QKeyEvent *event)
{
    // The keypad flag is not in this mask, so Enter on the keypad still reaches the switch.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (control == ui->DiagnoseCode)
            return Run([this] { m_logic.LoadDiagnose(); });
        if (control == ui->DiagnoseDetail) {
            focusNextChild();  // the detail box moves on like the others
            return true;
        }
        return false;
    case Qt::Key_Escape:
        if (control == ui->DiagnoseDetail) {
            focusPreviousChild();
            return true;
        }
        return false;
    case Qt::Key_F1:
        if (control == ui->DiagnoseCode || control == ui->Cmd_Search) {
            LookUp(control == ui->DiagnoseCode);
            return true;
        }
        // A cancelled or empty pick keeps the typed group; the focus returns to the box either
        // way.
        if (control == ui->GroupName) {
            if (const auto row = Pick(QString::fromLatin1(Diagnoses::GroupSql), {}, QStringLiteral("GroupName"), 2);
                row && !row->value(0).isEmpty())
                ui->GroupName->setText(row->value(0));
            ui->GroupName->setFocus();
            return true;
        }
        return false;
    case Qt::Key_F3: {
        // The width has to be set before Search opens the list.
        Globel::SetBrowseColWidth(0, 5);
        const std::optional<QStringList> row = Search(QString::fromLatin1(Diagnoses::F3Sql));
        if (row && !row->value(1).isEmpty())
            Run([&] { m_logic.LoadChosen(row->value(1), row->value(2)); });
        return true;
    }
    default:
        return false;
    }
}
