/*
 * Fills a checkable list from the switches in m_logic and two editable combo boxes from the user's
 * stored font, all in Load. The two halves are saved apart: ReadExtra copies the ticks back into
 * m_logic for Cmd_Save_Click, while Command1_Click stores the font alone and leaves the switches
 * as they are. List and switches are matched by position only.
 */
#include "core/widgets/Frm_Setting.h"

#include "ui_Frm_Setting.h"

#include "core/GlobelStartup.h"
#include "core/GlobelUserSettings.h"
#include "core/widgets/GlobelKeys.h"

#include <QFontDatabase>
#include <QKeyEvent>

Frm_Setting::Frm_Setting(QWidget *parent) : Screen(parent), ui(new Ui::Frm_Setting)
{
    ui->setupUi(this);
    Setup(m_logic, {});
    ui->Cmb_FontName->setEditable(true);
    ui->Cmb_FontSize->setEditable(true);
    ui->Cmb_FontName->setFont(QFont(QStringLiteral("Times New Roman")));
    connect(ui->Command1, &QPushButton::clicked, this, &Frm_Setting::Command1_Click);
    Run([this] { Load(); });
}

Frm_Setting::~Frm_Setting() = default;

void Frm_Setting::Load()
{
    Globel::CenterForm(this);
    ui->Lst_Setting->clear();
    m_logic.Load();
    for (const Admin::Switch &s : std::as_const(m_logic.Switches)) {
        auto *item = new QListWidgetItem(s.name, ui->Lst_Setting);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(s.on ? Qt::Checked : Qt::Unchecked);
    }
    ui->Cmb_FontSize->clear();
    ui->Cmb_FontSize->addItems({"7", "8", "9", "10", "11", "12", "14", "16", "20", "24"});
    ui->Cmb_FontName->clear();
    ui->Cmb_FontName->addItems(QFontDatabase::families());
    ui->Cmb_FontSize->setCurrentText(QStringLiteral("10"));
    // Adding items to an empty combo box selects the first one. Without this reset the first
    // installed family would look like the user's choice.
    ui->Cmb_FontName->setCurrentIndex(-1);
    ui->Cmb_FontName->setCurrentText(QString());
    Globel::Settings.FontName = Globel::GetUserSetting(QStringLiteral("Font"));
    // Without a stored font the stored size is not read either, and the size box keeps 10.
    if (Globel::Settings.FontName.isEmpty())
        return;
    ui->Cmb_FontName->setCurrentText(Globel::Settings.FontName);
    Globel::Settings.FontSize = Globel::GetUserSetting(QStringLiteral("FontSize"));
    ui->Cmb_FontSize->setCurrentText(Globel::Settings.FontSize);
}

void Frm_Setting::ReadExtra()
{
    // Item i stands for Switches[i] because Load added them in that order. Sorting or filtering
    // the list would put ticks on the wrong switches.
    for (int i = 0; i < ui->Lst_Setting->count() && i < m_logic.Switches.size(); ++i)
        m_logic.Switches[i].on = ui->Lst_Setting->item(i)->checkState() == Qt::Checked;
}

void Frm_Setting::Cmd_Save_Click()
{
    // Cleared first, so that a true value below can only come from this save and not from an
    // earlier one.
    m_logic.Closing = false;
    Screen::Cmd_Save_Click();
    if (m_logic.Closing)
        Cmd_Exit_Click();
}

void Frm_Setting::Command1_Click()
{
    Run([this] {
        Globel::SaveUserSetting(QStringLiteral("Font"), ui->Cmb_FontName->currentText());
        // Read back after the write, so the shared settings and the box show what the store
        // returns, not merely what was typed.
        Globel::Settings.FontName = Globel::GetUserSetting(QStringLiteral("Font"));
        ui->Cmb_FontName->setCurrentText(Globel::Settings.FontName);
        Globel::SaveUserSetting(QStringLiteral("FontSize"), ui->Cmb_FontSize->currentText());
        Globel::Settings.FontSize = Globel::GetUserSetting(QStringLiteral("FontSize"));
        ui->Cmb_FontSize->setCurrentText(Globel::Settings.FontSize);
    });
}

bool Frm_Setting::KeyPressed(QWidget *, QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Cmd_Exit_Click();
        return true;
    }
    return false;
}
