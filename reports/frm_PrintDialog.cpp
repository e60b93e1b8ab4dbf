/*
 * Moves the print choices between the dialog's controls and m_logic, which acts on them and says
 * which box gets the focus next. ReadControls() copies the controls into m_logic before each
 * decision, and ApplyFocus() then carries out the focus it asks for. The key hooks installed in
 * the constructor handle Enter and Esc and filter what is typed into the page boxes. OK closes the
 * dialog only when m_logic reports that the preview closes too.
 */
#include "reports/frm_PrintDialog.h"

#include "core/GlobelStartup.h"
#include "core/widgets/GlobelKeys.h"
#include "platform/forms/KeyPreview.h"
#include "platform/print/PrintBackend.h"
#include "platform/prompt/Prompter.h"
#include "ui_frm_PrintDialog.h"

#include <QAbstractButton>
#include <QKeyEvent>

frm_PrintDialog::frm_PrintDialog(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::frm_PrintDialog>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    // The labels name the destination that fits the setting: the one for pages when LaserPrinting
    // is 1, the raw one for any other value.
    const Print::PrinterDescription where =
        Globel::Settings.LaserPrinting == 1 ? Print::PagesDestination() : Print::RawDestination();
    ui->lbl_PrinterName->setText(where.name);
    ui->lbl_Port->setText(where.port);
    Globel::SetTabOrder(this, QStringLiteral("Cmd_Ok"));

    connect(ui->Cmd_Ok, &QPushButton::clicked, this, &frm_PrintDialog::Cmd_Ok_Click);
    connect(ui->Cmd_Exit, &QPushButton::clicked, this, &frm_PrintDialog::Cmd_Exit_Click);

    auto *keys = Forms::KeyPreview::Install(this);
    keys->onKey = [this](QWidget *focused, QKeyEvent *event) { return KeyPressed(focused, event); };
    keys->onTyped = [this](QWidget *focused, QKeyEvent *event) { return Typed(focused, event); };
}

frm_PrintDialog::~frm_PrintDialog() = default;

void frm_PrintDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Globel::CenterForm(this);
    // Set on each show, so a choice left from an earlier showing does not carry over.
    ui->Opt_All->setChecked(true);
    ui->Cmd_Ok->setFocus();
}

void frm_PrintDialog::ReadControls()
{
    using Range = Reports::PrintDialogLogic::Range;
    m_logic.Choice = ui->Opt_Pages->isChecked()   ? Range::Pages
                     : ui->Opt_Current->isChecked() ? Range::Current
                                                    : Range::All;
    m_logic.From = ui->txt_From->text();
    m_logic.To = ui->txt_To->text();
    m_logic.Copies = ui->txt_Copies->text();
}

QLineEdit *frm_PrintDialog::BoxOf(Reports::PrintDialogLogic::Box box) const
{
    using Box = Reports::PrintDialogLogic::Box;
    switch (box) {
    case Box::From:
        return ui->txt_From;
    case Box::To:
        return ui->txt_To;
    case Box::Copies:
        return ui->txt_Copies;
    default:
        return nullptr;
    }
}

void frm_PrintDialog::ApplyFocus()
{
    // Both requests are taken before the branch, so the select request is fetched even when the
    // focus goes to OK.
    const auto box = m_logic.TakeFocus();
    const bool select = m_logic.TakeSelect();
    if (box == Reports::PrintDialogLogic::Box::Ok) {
        ui->Cmd_Ok->setFocus();
        return;
    }
    if (QLineEdit *edit = BoxOf(box)) {
        edit->setFocus();
        if (select)
            edit->selectAll();
    }
}

bool frm_PrintDialog::KeyPressed(QWidget *focused, QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Tested before the page boxes, so Enter on Cmd_Exit presses that button and not OK.
    if (auto *button = qobject_cast<QAbstractButton *>(focused)) {
        button->click();  // Enter on a button presses it
        return true;
    }
    if (focused != ui->txt_From && focused != ui->txt_To)
        return false;  // the other boxes move on
    // EnterFrom() and EnterTo() work on m_logic's copies, so the boxes must be read first.
    ReadControls();
    if (focused == ui->txt_From)
        m_logic.EnterFrom();
    else
        m_logic.EnterTo();
    ApplyFocus();
    return true;
}

bool frm_PrintDialog::Typed(QWidget *focused, QKeyEvent *event)
{
    if (focused != ui->txt_From && focused != ui->txt_To)
        return false;
    if (!ui->Opt_Pages->isChecked())
        return true;  // every key dropped
    const QChar ch = event->text().at(0);
    // True drops the key. Digits pass, and so do codes up to 26, such as Backspace (8) or Ctrl+V
    // (22); a minus sign (45) is dropped.
    return !((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch.unicode() <= 26);
}

void frm_PrintDialog::Cmd_Ok_Click()
{
    try {
        ReadControls();
        m_logic.Ok();
        // Shows the number of copies as m_logic holds it after Ok().
        ui->txt_Copies->setText(m_logic.Copies);
        ApplyFocus();
        if (m_logic.ClosesPreview())
            accept();
    } catch (const std::exception &failure) {
        Forms::ShowFailure(failure);
    }
}

void frm_PrintDialog::Cmd_Exit_Click()
{
    reject();
}
