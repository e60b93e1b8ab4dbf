/*
 * Wires a modal grid dialog to a logic object that works on the host's current line. Run creates
 * the window, opens it on that line and waits in its own event loop until the window is destroyed.
 * Text reaches the grid through one editor box: typed and confirmed with Enter, picked from a list
 * with F1, or written in the formatted-text editor with Insert. Save and delete run in the logic,
 * and afterwards the window closes only if the logic says it has finished.
 */
#include "masters/Frm_TestHelp.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "analyser/Frm_InputLsr.h"
#include "core/widgets/GlobelGrid.h"
#include "core/widgets/GlobelKeys.h"
#include "platform/grid/FlexGrid.h"
#include "ui_Frm_TestHelp.h"

namespace {
const int kColumnWidths[] = {500, 8000, 500};
}

Frm_TestHelp::Frm_TestHelp(TestHelp::Host &host, QWidget *parent)
    : Entry::Screen(parent), ui(std::make_unique<Ui::Frm_TestHelp>()), m_logic(host)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    ui->TestID->hide();
    ui->Helpcode->hide();

    Entry::ScreenSetup setup;
    setup.tabOrder = QStringLiteral("Txt_GrdTesthelp,Cmd_Save,Cmd_Delete,Cmd_Exit");
    Setup(m_logic, setup);
    for (int c = 0; c < 3; ++c)
        ui->Grd_TestHelp->SetColWidth(c, kColumnWidths[c]);
    adjustSize();
    // The size is frozen after adjustSize, so it is the one the layout asks for with its final
    // column widths.
    setFixedSize(size());
}

Frm_TestHelp::~Frm_TestHelp() = default;

QLineEdit *Frm_TestHelp::TestID() const { return ui->TestID; }
QLineEdit *Frm_TestHelp::Helpcode() const { return ui->Helpcode; }
FlexGrid *Frm_TestHelp::Grd_TestHelp() const { return ui->Grd_TestHelp; }
QLineEdit *Frm_TestHelp::Txt_GrdTesthelp() const { return ui->Txt_GrdTesthelp; }
QPushButton *Frm_TestHelp::Cmd_Save() const { return ui->Cmd_Save; }

void Frm_TestHelp::Run(TestHelp::Host &host, QWidget *parent)
{
    QPointer<Frm_TestHelp> help = new Frm_TestHelp(host, parent ? parent->window() : nullptr);
    help->Open();
    // Qt takes up a modality only when it is set before the window is shown.
    help->setWindowModality(Qt::ApplicationModal);
    help->show();
    Globel::CenterForm(help);
    help->activateWindow();
    help->PlaceEditor(1, 1);
    // The window deletes itself when it closes.
    QEventLoop loop;
    connect(help, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The QPointer turns null once the window is gone; waiting then for a destroyed signal already
    // sent would never end.
    if (help)
        loop.exec();
}

void Frm_TestHelp::Open()
{
    Entry::Screen::Run([this] { m_logic.Open(); });
}

void Frm_TestHelp::Cmd_Save_Click()
{
    Entry::Screen::Run([this] { m_logic.Save(); });
    if (m_logic.Finished())
        close();
}

void Frm_TestHelp::Cmd_Delete_Click()
{
    Entry::Screen::Run([this] { m_logic.Delete(); });
    if (m_logic.Finished())
        close();
}

// Sends a text through the same Return handling as a typed one, so picked and typed texts are
// stored alike.
void Frm_TestHelp::EnterText(const QString &text)
{
    ui->Txt_GrdTesthelp->setText(text);
    Globel::GridEditKeyDown(ui->Grd_TestHelp, ui->Txt_GrdTesthelp, Qt::Key_Return, QStringLiteral("1"));
    ui->Txt_GrdTesthelp->setFocus();
}

bool Frm_TestHelp::KeyPressed(QWidget *control, QKeyEvent *event)
{
    // Only these three modifiers count. The keypad's Enter carries a keypad modifier of its own
    // and must still pass as a plain key.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (key == Qt::Key_Escape && held == Qt::NoModifier) {
        Cmd_Exit_Click();
        return true;
    }
    if (control != ui->Txt_GrdTesthelp || held != Qt::NoModifier)
        return false;
    FlexGrid *grid = ui->Grd_TestHelp;
    switch (key) {
    case Qt::Key_Insert: {
        const int row = grid->Row();
        QString rich;
        QString plain;
        if (Frm_InputLsr::Edit(this, grid->TextMatrix(row, 2), &rich, &plain) && !rich.isEmpty()) {
            // The formatted text is stored under the row read beforehand, since the Return
            // replayed by EnterText may move the current row.
            grid->SetTextMatrix(row, 2, rich);
            EnterText(plain);
        }
        ui->Txt_GrdTesthelp->setFocus();
        return true;
    }
    case Qt::Key_F1:
        if (const auto row = Pick(TestHelp::Logic::HelpTextsBrowseSql(), {}, QString(), 2); row)
            EnterText(row->value(2));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // An empty text is not entered, and moves nowhere.
        return ui->Txt_GrdTesthelp->text().isEmpty();
    default:
        return false;
    }
}
