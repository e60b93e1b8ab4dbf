/*
 * Joins a list of sample names on screen to the logic that holds it. Buttons and keys end in a
 * call to m_logic made through Run. The grid counts its header as row 0 while the logic counts
 * lines from 0, so row numbers shift by one on the way in and back.
 */
#include "masters/Frm_Sample.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/grid/FlexGrid.h"
#include "ui_Frm_Sample.h"

Frm_Sample::Frm_Sample(QWidget *parent) : Entry::Screen(parent), ui(std::make_unique<Ui::Frm_Sample>())
{
    ui->setupUi(this);
    Entry::ScreenSetup setup;
    setup.tabOrder = QStringLiteral("NewSampleName,Txt_GrdSample,Cmd_DeleteSample,Cmd_UpdateList,Cmd_Exit");
    setup.themeCaption = windowTitle();
    Setup(m_logic, setup);
    ui->Grd_Sample->SetColWidth(0, 5);
    ui->Grd_Sample->SetColWidth(1, 4000);
    connect(ui->Cmd_DeleteSample, &QPushButton::clicked, this, &Frm_Sample::Cmd_DeleteSample_Click);
    connect(ui->Cmd_UpdateList, &QPushButton::clicked, this, &Frm_Sample::Cmd_UpdateList_Click);
    // The editor lies over the first name; the typing starts in the new name's box.
    Run([this] {
        m_logic.Fill();
        m_logic.Focus(QStringLiteral("NewSampleName"));
    });
}

Frm_Sample::~Frm_Sample() = default;

QLineEdit *Frm_Sample::NewSampleName() const { return ui->NewSampleName; }

void Frm_Sample::Cmd_DeleteSample_Click()
{
    const int row = ui->Grd_Sample->Row();
    int current = 0;
    Run([&] { current = m_logic.DeleteSample(row - 1); });
    PlaceEditor(current + 1, 1);
}

void Frm_Sample::Cmd_UpdateList_Click()
{
    Run([this] { m_logic.UpdateList(); });
}

bool Frm_Sample::KeyPressed(QWidget *control, QKeyEvent *event)
{
    // The mask drops the keypad flag, so Enter on the number pad still counts as unmodified.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (control == ui->Txt_GrdSample) {
        if (held == (Qt::ShiftModifier | Qt::ControlModifier) && key == Qt::Key_Delete) {
            Cmd_DeleteSample_Click();  // at once, without a question
            return true;
        }
        // Enter on the entry row adds nothing: names are added in the box.
        return held == Qt::NoModifier && enter && ui->Grd_Sample->Row() == ui->Grd_Sample->Rows() - 1;
    }
    if (held != Qt::NoModifier)
        return false;
    if (enter && control == ui->NewSampleName)
        return Run([this] { m_logic.AddSample(); });
    // The list has no function keys.
    return key >= Qt::Key_F1 && key <= Qt::Key_F12;
}
