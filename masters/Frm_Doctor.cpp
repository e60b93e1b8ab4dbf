/*
 * Passes doctors typed, looked up or sent by another screen to m_logic, and prints the one whose
 * number stands in the hidden box. The search button and F1 share LookUp, which hands number, code
 * and name to the logic together. Enter in the code box loads by the typed code instead. Calls on
 * the logic are made inside Run.
 */
#include "masters/Frm_Doctor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/widgets/GlobelBrowse.h"
#include "reports/ReportCrystal.h"
#include "platform/values/Values.h"
#include "ui_Frm_Doctor.h"

Frm_Doctor::Frm_Doctor(QWidget *parent) : Entry::Screen(parent), ui(std::make_unique<Ui::Frm_Doctor>())
{
    ui->setupUi(this);
    // The list type is spelled out because the pointers are of different widget classes and no
    // common type would be deduced. DoctorID is hidden but still in use: Cmd_Print_Click reads the
    // number from it.
    for (QWidget *hidden : std::initializer_list<QWidget *>{ui->Notes, ui->Lbl_Notes, ui->DoctorID})
        hidden->hide();

    Entry::ScreenSetup setup;
    setup.tabOrder = QStringLiteral("DoctorCode,Initial,Doctor,Desgn,Add1,Add2,Location,Phone1,Phone2,Mobile,"
                                    "BirthDay,Anniversary,Compliment,Notes");
    setup.codeControls = {QStringLiteral("DoctorCode")};
    setup.filterList = QStringLiteral("Compliment/validnum");
    // The logic is bound before the first refresh at the end, which works through it.
    Setup(m_logic, setup);
    // The code box looks up with the search button's query unless it has
    // one of its own.
    if (ui->DoctorCode->property("tag").toString().isEmpty())
        ui->DoctorCode->setProperty("tag", ui->Cmd_Search->property("tag"));
    connect(ui->Cmd_Print, &QPushButton::clicked, this, &Frm_Doctor::Cmd_Print_Click);

    Cmd_Refresh_Click();
}

// Needs the complete Ui::Frm_Doctor, which the header only declares.
Frm_Doctor::~Frm_Doctor() = default;

QLineEdit *Frm_Doctor::DoctorCode() const { return ui->DoctorCode; }
QLineEdit *Frm_Doctor::DoctorID() const { return ui->DoctorID; }
QLineEdit *Frm_Doctor::Doctor() const { return ui->Doctor; }
QPushButton *Frm_Doctor::Cmd_Save() const { return ui->Cmd_Save; }

bool Frm_Doctor::ValidSave()
{
    // Stays false if the check gives no result.
    bool valid = false;
    Run([this, &valid] { valid = m_logic.ValidSave(); });
    return valid;
}

void Frm_Doctor::PreFill(const QString &doctorCode, const QString &doctorName)
{
    Run([&] { m_logic.PreFill(doctorCode, doctorName); });
}

void Frm_Doctor::Cmd_Search_Click()
{
    // Lookup gets no control as an argument, and a click does not focus a button on every
    // platform. Setting the focus here gives the same state as F1 pressed on the button.
    ui->Cmd_Search->setFocus(Qt::OtherFocusReason);
    LookUp();
}

void Frm_Doctor::Cmd_Print_Click()
{
    // The row of the number in the hidden box: in add mode the next number
    // of the series, which has no row yet.
    const QString id = ui->DoctorID->text().trimmed();
    Run([&] {
        ReportCrystal::RunReport(QStringLiteral("Doctor"), QString::fromLatin1(Doctors::ReportSql),
                                 {Values::Val(id)}, false);
    });
}

void Frm_Doctor::LookUp()
{
    const std::optional<QStringList> row = Lookup();
    // The number alone decides: a doctor with an empty code or name is still loaded.
    if (!row || row->value(0).isEmpty())
        return;
    Run([&] { m_logic.LoadChosen(row->value(0), row->value(1), row->value(2)); });
}

bool Frm_Doctor::KeyPressed(QWidget *control, QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Run's result is returned as the answer to the key, so it settles whether Enter is used
        // up here.
        if (control == ui->DoctorCode)
            return Run([this] { m_logic.LoadDoctor(); });
        return false;
    case Qt::Key_F1:
        if (control == ui->DoctorCode || control == ui->Cmd_Search) {
            LookUp();
            return true;
        }
        return false;  // the box's own look-up
    case Qt::Key_F3:
        // Only shows the list: the choice is not taken over.
        Globel::SetBrowseColWidth(0, 5);
        Search(Doctors::SearchSql());
        return true;
    default:
        return false;
    }
}
