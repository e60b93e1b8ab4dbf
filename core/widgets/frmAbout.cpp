#include "core/widgets/frmAbout.h"

#include "ui_frmAbout.h"

#include "core/GlobelData.h"
#include "core/MainMenu.h"
#include "core/widgets/GlobelKeys.h"
#include "core/GlobelMessages.h"
#include "platform/forms/ScreenRegistry.h"

#include <QKeyEvent>
#include <QMouseEvent>

frmAbout::frmAbout(QWidget *parent) : Screen(parent), ui(new Ui::frmAbout)
{
    ui->setupUi(this);
    Setup(m_logic, {});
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

frmAbout::~frmAbout() = default;

void frmAbout::EditTabOrder()
{
    Run([] {
        const QString sql = QStringLiteral("Select * from Tabsetting order by TABORDER ");
        if (!Globel::HasRecords(Globel::OpenRecordset(sql)))
            return;
        auto &registry = Forms::ScreenRegistry::Instance();
        if (!registry.IsRegistered(QStringLiteral("Frm_SqlResult"))) {
            Globel::ShowMessage(QStringLiteral("Tab order: ") + QLatin1String(MainMenu::NotAvailableText));
            return;
        }
        registry.Show(QStringLiteral("Frm_SqlResult"));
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
