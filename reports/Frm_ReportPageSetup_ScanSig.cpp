/*
 * Lets the user pick a signature picture from a file, shows it and hands it to the page setup
 * window. Cmd_Open_Click reads the file and passes the image to SetPicture, which keeps it in
 * m_picture and draws it in the label. Cmd_Save_Click later gives m_picture to the page setup
 * window and closes this one. A cancelled choice or an unreadable file leaves the earlier picture
 * in place.
 */
#include "reports/Frm_ReportPageSetup_ScanSig.h"

#include "core/widgets/GlobelKeys.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/prompt/Prompter.h"
#include "platform/system/Paths.h"
#include "reports/ReportScreens.h"
#include "reports/frm_ReportPageSetup.h"
#include "ui_Frm_ReportPageSetup_ScanSig.h"

#include <QFileDialog>
#include <QImageReader>
#include <QPixmap>
#include <QPushButton>

std::function<QString(QWidget *, const QString &, const QString &)> Frm_ReportPageSetup_ScanSig::ChooseFile =
    [](QWidget *parent, const QString &folder, const QString &filter) {
        // The extensions in any case.
        return QFileDialog::getOpenFileName(parent, QString(), folder,
                                            filter + QStringLiteral(" (*.[Bb][Mm][Pp] *.[Jj][Pp][Gg])"));
    };

Frm_ReportPageSetup_ScanSig::Frm_ReportPageSetup_ScanSig(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::Frm_ReportPageSetup_ScanSig>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    connect(ui->Cmd_Open, &QPushButton::clicked, this, &Frm_ReportPageSetup_ScanSig::Cmd_Open_Click);
    connect(ui->Cmd_Save, &QPushButton::clicked, this, &Frm_ReportPageSetup_ScanSig::Cmd_Save_Click);
}

Frm_ReportPageSetup_ScanSig::~Frm_ReportPageSetup_ScanSig() = default;

void Frm_ReportPageSetup_ScanSig::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs on each show, after the base class has handled the event, so a window shown again is
    // centred again.
    Globel::CenterForm(this);
}

void Frm_ReportPageSetup_ScanSig::SetPicture(const QImage &picture)
{
    m_picture = picture;
    // A null image empties the label. m_picture is then null too, and a save passes that null
    // image on.
    if (picture.isNull())
        ui->Signature->clear();
    else
        ui->Signature->setPixmap(QPixmap::fromImage(picture));
}

void Frm_ReportPageSetup_ScanSig::Cmd_Open_Click()
{
    const QString file = ChooseFile(this, Paths::ProgramFolder(), QLatin1String(Filter));
    if (file.isEmpty())
        return;
    // The reader is kept in a variable because its errorString explains a failed read below; a
    // null QImage carries no reason.
    QImageReader reader(file);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        Forms::CurrentPrompter().Inform(reader.errorString());
        return;  // the picture stays
    }
    SetPicture(picture);
}

void Frm_ReportPageSetup_ScanSig::Cmd_Save_Click()
{
    auto &registry = Forms::ScreenRegistry::Instance();
    // Without a page setup window to cast to, the picture is not handed over and this window still
    // closes.
    if (auto *setup =
            qobject_cast<frm_ReportPageSetup *>(registry.Instance(QLatin1String(frm_ReportPageSetup::ScreenName))))
        setup->SetSignature(m_picture);
    Reports::CloseScreen(this);
}
