/*
 * Links the outside laboratory form to m_logic: picks, the typed code and the rate type go in
 * through Run, and the visibility of the percentage comes back through ShowExtra. Printing works
 * from the loaded key rather than from the code box. Keys in the grid's floating box belong to
 * m_rates, which the constructor builds after Setup from the same column rules.
 */
#include "masters/Frm_OutLab.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/grid/FlexGrid.h"
#include "platform/values/Values.h"
#include "reports/ReportCrystal.h"
#include "ui_Frm_OutLab.h"

Frm_OutLab::Frm_OutLab(QWidget *parent) : Entry::Screen(parent), ui(std::make_unique<Ui::Frm_OutLab>())
{
    ui->setupUi(this);
    // Percentage and its label are only hidden to begin with; ShowExtra shows them when the logic
    // asks. The other two stay hidden.
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{ui->OutsourceLabID, ui->RateType, ui->Percentage, ui->Lbl_Percentage})
        hidden->hide();
    // No entry is selected at first, so a rate type does not look chosen before there is one.
    ui->RType->setCurrentIndex(-1);

    const RateGrid::Columns &rules = OutLab::GridRules();
    Entry::ScreenSetup setup;
    setup.tabOrder = QStringLiteral("OutLabCode,OutLabName,Add1,Add2,Phone1,Phone2,RType,Percentage,Txt_GrdLab");
    setup.themeCaption = windowTitle();
    setup.filterList = QString();
    setup.gridFilterList = rules.filter;
    setup.gridEscapeColumns = rules.escape;
    setup.gridRowKeys = false;
    Setup(m_logic, setup);
    for (int c = 0; c < 5; ++c)
        ui->Grd_Lab->SetColWidth(c, OutLab::GridWidths[c]);
    m_rates = std::make_unique<RateGrid::Editor>(this, ui->Grd_Lab, ui->Txt_GrdLab, rules);

    connect(ui->Cmd_Print, &QPushButton::clicked, this, &Frm_OutLab::Cmd_Print_Click);
    // activated reports a choice by the user, not an index set in code, so showing a loaded
    // laboratory does not count as choosing its rate type.
    connect(ui->RType, &QComboBox::activated, this, [this](int index) {
        const QString text = ui->RType->itemText(index);
        Run([this, text] { m_logic.RateTypeChosen(text); });
    });

    Cmd_Refresh_Click();
}

// Needs the complete Ui::Frm_OutLab, which the header only declares.
Frm_OutLab::~Frm_OutLab() = default;

QLineEdit *Frm_OutLab::OutLabCode() const { return ui->OutLabCode; }
QLineEdit *Frm_OutLab::OutsourceLabID() const { return ui->OutsourceLabID; }
QLineEdit *Frm_OutLab::Percentage() const { return ui->Percentage; }
QComboBox *Frm_OutLab::RType() const { return ui->RType; }
QPushButton *Frm_OutLab::Cmd_Save() const { return ui->Cmd_Save; }

bool Frm_OutLab::ValidSave()
{
    bool valid = false;
    Run([this, &valid] { valid = m_logic.ValidSave(); });
    return valid;
}

void Frm_OutLab::Cmd_Search_Click()
{
    const std::optional<QStringList> row =
        Pick(QString::fromLatin1(OutLab::SearchSql), {}, QStringLiteral("OutsourceLab List"), 2);
    if (!row || row->value(0).isEmpty())
        return;
    Run([&] { m_logic.LoadChosen(row->value(0)); });
}

void Frm_OutLab::Cmd_Print_Click()
{
    // A code typed but not yet loaded does not change what is printed: the report follows the
    // laboratory loaded last.
    Run([this] {
        if (m_logic.LoadedKey().isEmpty())
            return;  // only a loaded laboratory
        ReportCrystal::RunReport(QStringLiteral("OutsourceRateList"), QString::fromLatin1(OutLab::ReportSql),
                                 {Values::Val(m_logic.LoadedKey())}, false);
    });
}

void Frm_OutLab::ShowExtra()
{
    ui->Percentage->setVisible(m_logic.PercentageShown());
    ui->Lbl_Percentage->setVisible(m_logic.PercentageShown());
}

// ActivationChange arrives when the window loses activation as well as when it gains it, hence the
// isActiveWindow test. With a code already in the box the focus stays where it was, so returning
// from another window does not interrupt work in the grid.
void Frm_OutLab::changeEvent(QEvent *event)
{
    Entry::Screen::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && ui->OutLabCode->text().isEmpty())
        ui->OutLabCode->setFocus(Qt::ActiveWindowFocusReason);
}

bool Frm_OutLab::KeyPressed(QWidget *control, QKeyEvent *event)
{
    // The grid's box comes first, so its editor also sees keys with modifiers and F1.
    if (control == ui->Txt_GrdLab)
        return m_rates->Key(event);
    // F1 whatever Shift, Ctrl or Alt is held.
    if (event->key() == Qt::Key_F1 && control == ui->OutLabCode) {
        Cmd_Search_Click();
        return true;
    }
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && control == ui->OutLabCode)
        return Run([this] { m_logic.LoadLab(); });
    return false;
}
