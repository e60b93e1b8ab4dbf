/*
 * Shows fixed texts and the version in a window of fixed size, and doubles as the way into the
 * Tabsetting table. OK, Enter and Esc meet in the clicked signal of cmdOK, which runs
 * Cmd_Exit_Click. A double-click goes to EditTabOrder, which opens a separate, non-modal result
 * window that frees itself when closed.
 */
#include "core/widgets/frmAbout.h"

#include "ui_frmAbout.h"

#include "core/GlobelData.h"
#include "core/widgets/GlobelKeys.h"
#include "core/widgets/Frm_SqlResult.h"

#include <QKeyEvent>
#include <QMouseEvent>

frmAbout::frmAbout(QWidget *parent) : Screen(parent), ui(new Ui::frmAbout)
{
    ui->setupUi(this);
    Setup(m_logic, {});
    // Must follow setupUi, which builds the form whose size is frozen here.
    setFixedSize(size());
    ui->cmdOK->setDefault(true);
    ui->lblVersion->setText(Admin::VersionText());
    ui->lblTitle->setText(QStringLiteral("VudozIrez"));
    ui->lblContact1->setText(QStringLiteral("Tarvo Laboratory Systems\nSoftware for pathology laboratories"));
    ui->lblContact2->setText(QStringLiteral("Telephone and mobile: see the installation's documents"));
    ui->lblContact3->setText(QStringLiteral("Support: your application vendor"));
    ui->lblContactLine->setText(QStringLiteral("TarvoLab / TarvoLink"));
    ui->picIcon->setPixmap(windowIcon().pixmap(32, 32));
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmAbout::Cmd_Exit_Click);
}

// Defined here because unique_ptr needs the full Ui::frmAbout to delete it, and the header only
// forward-declares that type.
frmAbout::~frmAbout() = default;

void frmAbout::EditTabOrder()
{
    Run([this] {
        const QString sql = QStringLiteral("Select * from Tabsetting order by TABORDER ");
        Db::Recordset rows = Globel::OpenRecordset(sql);
        if (!Globel::HasRecords(rows))
            return;
        auto *form = new Frm_SqlResult(this);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->setWindowTitle(QStringLiteral("Revise Tab Order by FrmName,TabOrder "));
        try {
            form->SetRecordSource(sql, rows);
        } catch (...) {
            // WA_DeleteOnClose acts only when a window closes; this one was never shown, so it is
            // freed by hand before the error goes on.
            delete form;
            throw;
        }
        form->SetColumnWidth(0, 2500);
        form->SetColumnWidth(1, 2500);
        form->SetColumnWidth(2, 2000);
        form->setModal(false);
        form->show();
        form->raise();
    });
}

void frmAbout::mouseDoubleClickEvent(QMouseEvent *event)
{
    Screen::mouseDoubleClickEvent(event);
    EditTabOrder();
}

bool frmAbout::KeyPressed(QWidget *, QKeyEvent *event)
{
    // Enter and Esc press "OK".
    const int key = event->key();
    if (event->modifiers() == Qt::NoModifier
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        ui->cmdOK->click();
        return true;
    }
    return false;
}
