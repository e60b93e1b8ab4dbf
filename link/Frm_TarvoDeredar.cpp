#include "link/Frm_TarvoDeredar.h"

#include "link/CellDatabase.h"
#include "link/CellText.h"
#include "link/Cls_CellSettings.h"
#include "link/Frm_CellSettings.h"
#include "platform/serial/CommPort.h"
#include "platform/system/Autostart.h"
#include "ui_Frm_TarvoDeredar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QThread>
#include <cstdio>

namespace {

void note(const QString &text)
{
    std::fprintf(stderr, "TarvoLink: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The window's icon, also shown in the notification area: a red cell.
QIcon cellIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(190, 30, 45));
    painter.setPen(QPen(QColor(110, 10, 20), 2));
    painter.drawEllipse(3, 3, 26, 26);
    painter.setBrush(QColor(230, 120, 120));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(11, 11, 10, 10);
    return QIcon(pixmap);
}

} // namespace

Frm_TarvoDeredar::Frm_TarvoDeredar(CellDatabase &db, Cls_CellSettings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::Frm_TarvoDeredar>()), m_db(db), m_settings(settings),
      m_port(new Serial::CommPort(this)), m_tray(new QSystemTrayIcon(this)), m_menu(new QMenu(this))
{
    ui->setupUi(this);
    setFixedSize(size());
    setWindowIcon(cellIcon());
    // Both buttons lie below the window's lower edge.
    ui->Cmd_MachineSetup->hide();
    ui->Command1->hide();

    m_settings.SetPort(m_port);
    m_port->SetInputLen(1);

    m_menu->setObjectName("Main");
    QAction *exit = m_menu->addAction(QStringLiteral("Exit"));
    connect(exit, &QAction::triggered, this, &Frm_TarvoDeredar::Exit);
    m_tray->setContextMenu(m_menu);
    m_tray->setIcon(windowIcon());
    m_tray->setToolTip(QStringLiteral("TarvoCell#M60 "));

    m_receiveTimer.setSingleShot(true);
    connect(&m_receiveTimer, &QTimer::timeout, this, &Frm_TarvoDeredar::Drain);
    connect(m_port, &Serial::CommPort::OnComm, this, &Frm_TarvoDeredar::MSComm1_OnComm);
    connect(ui->Cmd_Exit, &QPushButton::clicked, this, &Frm_TarvoDeredar::Exit);
    connect(ui->Cmd_MachineSetup, &QPushButton::clicked, this, &Frm_TarvoDeredar::Cmd_MachineSetup_Click);

    m_executablePath = QCoreApplication::applicationFilePath();
}

Frm_TarvoDeredar::~Frm_TarvoDeredar()
{
    m_port->Close();
    if (m_cursorOpen)
        m_db.CloseCellData();
}

QLabel *Frm_TarvoDeredar::lbl_Message() const { return ui->lbl_Message; }
QTreeWidget *Frm_TarvoDeredar::Lst_Communication() const { return ui->Lst_Communication; }
QPlainTextEdit *Frm_TarvoDeredar::Text1() const { return ui->Text1; }
QPushButton *Frm_TarvoDeredar::Cmd_Exit() const { return ui->Cmd_Exit; }

bool Frm_TarvoDeredar::Form_Load(QString *error)
{
    m_sampleWidth = CellText::DefaultSampleWidth;
    Deredar();
    if (!m_db.OpenCellData(error))
        return false;
    m_cursorOpen = true;

    QString autostartError;
    if (!m_executablePath.isEmpty() && !Autostart::Write(m_executablePath, &autostartError))
        note(QStringLiteral("the start with the session could not be written: %1").arg(autostartError));

    addIcon();
    setWindowState(Qt::WindowMinimized);
    return true;
}

void Frm_TarvoDeredar::addIcon()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable() && !m_trayNoted) {
        m_trayNoted = true;
        note(QStringLiteral("the desktop has no notification area; running without the icon"));
    }
    m_tray->show();
}

void Frm_TarvoDeredar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        addIcon();
        hide();
    }
}

void Frm_TarvoDeredar::closeEvent(QCloseEvent *event)
{
    if (m_cursorOpen) {
        m_db.CloseCellData();
        m_cursorOpen = false;
    }
    QWidget::closeEvent(event);
}

void Frm_TarvoDeredar::Deredar()
{
    m_receiveTimer.stop();
    m_lostNoted = false;
    QString error;
    auto fail = [&] {
        ui->lbl_Message->setText(QStringLiteral("Deredarion Fail.\r\n") + error);
    };
    if (m_port->PortOpen())
        m_port->Close();
    const QString stored = m_settings.MachineSettings(1, &error);
    if (!error.isEmpty())
        return fail();
    bool ok = false;
    const int number = stored.trimmed().toInt(&ok);
    if (!ok) {
        error = QStringLiteral("Invalid port number \"%1\"").arg(stored);
        return fail();
    }
    if (!m_port->SetPortNumber(number, &error) || !m_port->SetSettings(QStringLiteral("9600,n,8,1"), &error)
        || !m_port->SetHandshaking(0, &error) || !m_port->Open(&error))
        return fail();
    ui->lbl_Message->setText(QStringLiteral("Deredared...       on Com Port:-") + QString::number(m_port->PortNumber()));
}

void Frm_TarvoDeredar::MSComm1_OnComm(int event)
{
    if (event != Serial::CommPort::ComEvReceive) {
        // Line and error events are ignored; only a port that closed itself
        // because its device went away is worth a note.
        if (!m_port->PortOpen() && !m_port->LostReason().isEmpty() && !m_lostNoted) {
            m_lostNoted = true;
            note(QStringLiteral("the serial port %1 was lost: %2").arg(m_port->DeviceName(), m_port->LostReason()));
        }
        return;
    }
    if (!m_receiveTimer.isActive())
        m_receiveTimer.start(m_receiveWait);
}

void Frm_TarvoDeredar::Drain()
{
    while (m_port->InBufferCount() > 0) {
        const QByteArray piece = m_port->Input();
        switch (m_framer.Feed(piece)) {
        case MessageFramer::Message: {
            const QString line = SaveCellData(m_framer.TakeMessage());
            auto *item = new QTreeWidgetItem(ui->Lst_Communication);
            item->setText(0, line);
            emit MessageHandled(line);
            break;
        }
        case MessageFramer::Overflow:
            note(QStringLiteral("%1 bytes received without a complete message; they were dropped")
                     .arg(MessageFramer::MaxGathered));
            break;
        default:
            break;
        }
    }
}

QString Frm_TarvoDeredar::SaveCellData(const QString &message)
{
    const CellText::Converted c = CellText::Convert(message, m_sampleWidth);
    ui->Text1->setPlainText(c.values);
    if (!c.hasSid)
        return QString();

    CellRow row;
    row.sampleNo = c.sampleNo;
    row.values = c.values;
    row.captured = QDateTime::currentDateTime();
    row.cellType = QStringLiteral("M60");
    QString error;
    if (!m_db.AppendCellData(row, &error)) {
        const QString text = QStringLiteral("Sample %1 not stored: %2").arg(c.sampleNo, error);
        ui->lbl_Message->setText(text);
        note(text);
        emit StoreFailed(error);
        return QString();
    }
    return c.listLine;
}

void Frm_TarvoDeredar::Exit()
{
    m_receiveTimer.stop();
    if (m_port->PortOpen())
        m_port->Close();
    m_tray->hide();
    if (m_cursorOpen) {
        m_db.CloseCellData();
        m_cursorOpen = false;
    }
    m_db.Close();
    // Ends the program's event loop (none runs when a test drives the window).
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void Frm_TarvoDeredar::Cmd_MachineSetup_Click()
{
    Frm_CellSettings dialog(m_settings, {}, this);
    dialog.exec();
    Deredar();
}
