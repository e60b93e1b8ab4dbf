/*
 * Carries characters from the serial port to database rows, driven by timers and events of the
 * window's event loop. A receive event starts a short wait, after which Drain feeds the input to
 * the framer and hands each complete message to SaveCellData, which passes the row to the queue.
 * Two repeating timers try the port and the queue again while one of them is in trouble. What is
 * known of both is kept in members, from which showState builds the label and the tooltip.
 * Form_Load has to follow construction, and Exit shuts down in order: timers, port, waiting rows,
 * cursor, database.
 */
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
    // The converted text is a temporary that lives until fprintf returns, so its pointer must not
    // be kept beyond this statement.
    std::fprintf(stderr, "TarvoLink: %s\n", text.toLocal8Bit().constData());
    // Flushed so that a line is out at once even where standard error is redirected and buffered.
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

// The tooltip's "last sample stored" for a row stored now.
QString lastStored(const QString &sampleNo)
{
    // Both values go into one arg call, which fills the places in a single pass; with two calls a
    // sample number containing "%2" would be altered.
    return QStringLiteral("%1 at %2").arg(sampleNo, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

QString capitalised(const QString &text)
{
    // The empty case is needed because at(0) requires at least one character.
    return text.isEmpty() ? text : text.at(0).toUpper() + text.mid(1);
}

} // namespace

Frm_TarvoDeredar::Frm_TarvoDeredar(CellDatabase &db, Cls_CellSettings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::Frm_TarvoDeredar>()), m_db(db), m_settings(settings),
      m_port(new Serial::CommPort(this)), m_tray(new QSystemTrayIcon(this)), m_menu(new QMenu(this)),
      m_queue(db)
{
    ui->setupUi(this);
    setFixedSize(size());
    setWindowIcon(cellIcon());
    // Both buttons lie below the window's lower edge.
    ui->Cmd_MachineSetup->hide();
    ui->Command1->hide();

    // From here on a setting written through Cls_CellSettings acts on this port, also when the
    // dialog writes it.
    m_settings.SetPort(m_port);
    // Input then returns one character per call, so Drain can take out a message as soon as its
    // last character is fed, before anything of the next one follows.
    m_port->SetInputLen(1);

    m_menu->setObjectName("Main");
    QAction *exit = m_menu->addAction(QStringLiteral("Exit"));
    connect(exit, &QAction::triggered, this, &Frm_TarvoDeredar::Exit);
    m_tray->setContextMenu(m_menu);
    m_tray->setIcon(windowIcon());
    m_tray->setToolTip(QStringLiteral("TarvoCell#M60 "));

    // Each start leads to one drain; the next receive event starts the timer again.
    m_receiveTimer.setSingleShot(true);
    connect(&m_receiveTimer, &QTimer::timeout, this, &Frm_TarvoDeredar::Drain);
    // Both retries run only while something waits: an idle program wakes
    // for nothing but the serial line.
    m_portRetry.setInterval(PortRetryMs);
    connect(&m_portRetry, &QTimer::timeout, this, &Frm_TarvoDeredar::retryPort);
    m_storeRetry.setInterval(StoreRetryMs);
    connect(&m_storeRetry, &QTimer::timeout, this, &Frm_TarvoDeredar::retryStore);
    connect(m_port, &Serial::CommPort::OnComm, this, &Frm_TarvoDeredar::MSComm1_OnComm);
    connect(ui->Cmd_Exit, &QPushButton::clicked, this, &Frm_TarvoDeredar::Exit);
    connect(ui->Cmd_MachineSetup, &QPushButton::clicked, this, &Frm_TarvoDeredar::Cmd_MachineSetup_Click);

    m_executablePath = QCoreApplication::applicationFilePath();
}

Frm_TarvoDeredar::~Frm_TarvoDeredar()
{
    m_port->Close();
    // After Exit the flag is false, so the cursor is closed here only when the window is destroyed
    // without Exit.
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
    // The outcome is not asked for: a port that cannot be opened is reported by Deredar itself,
    // and the loading goes on.
    Deredar();
    if (!m_db.OpenCellData(error))
        return false;
    m_cursorOpen = true;

    QString autostartError;
    if (!m_executablePath.isEmpty() && !Autostart::Write(m_executablePath, &autostartError))
        note(QStringLiteral("the start with the session could not be written: %1").arg(autostartError));

    addIcon();
    // The state change reaches changeEvent, which hides the window and leaves only the icon.
    setWindowState(Qt::WindowMinimized);
    return true;
}

void Frm_TarvoDeredar::addIcon()
{
    // addIcon runs at loading and again at each minimizing; the flag keeps the note to one per
    // run.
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
    // Closed from outside (the session ends): the program ends as by Exit,
    // so that the waiting messages are tried once more and named.
    Exit();
    QWidget::closeEvent(event);
}

void Frm_TarvoDeredar::Deredar()
{
    // Stopped first, so that no earlier wait or retry acts on the port while it is set up anew.
    // The retry starts again only when Open fails below.
    m_receiveTimer.stop();
    m_portRetry.stop();
    QString error;
    // Takes error by reference, so it reports the text as it stands when called. It leaves the
    // retry timer stopped: retryPort only calls Open and reads no settings, so an unreadable row
    // or a bad port number needs another Deredar.
    auto fail = [&] {
        setPortState(QStringLiteral("Deredarion Fail.\r\n") + error, QStringLiteral("Not receiving: ") + error,
                     QStringLiteral("the serial port cannot be opened: ") + error);
    };
    if (m_port->PortOpen())
        m_port->Close();
    // An empty result alone does not tell an unreadable row from an empty value; the description
    // does. An empty value goes on and is reported below as an invalid port number.
    const QString stored = m_settings.MachineSettings(1, &error);
    if (!error.isEmpty())
        return fail();
    bool ok = false;
    const int number = stored.trimmed().toInt(&ok);
    if (!ok) {
        error = QStringLiteral("Invalid port number \"%1\"").arg(stored);
        return fail();
    }
    // The steps stop at the first one refused, so error holds that step's description.
    if (!m_port->SetPortNumber(number, &error) || !m_port->SetSettings(QStringLiteral("9600,n,8,1"), &error)
        || !m_port->SetHandshaking(0, &error))
        return fail();
    if (!m_port->Open(&error)) {
        // A device that is missing or taken may come: it is tried again.
        waitForPort(QStringLiteral("Deredarion Fail.\r\n") + error,
                    QStringLiteral("the serial port cannot be opened: ") + error);
        return;
    }
    portOpened();
}

void Frm_TarvoDeredar::portOpened(const QString &noteText)
{
    setPortState(QStringLiteral("Deredared...       on Com Port:-") + QString::number(m_port->PortNumber()),
                 QStringLiteral("Listening on port %1 (%2)").arg(m_port->PortNumber()).arg(m_port->DeviceName()),
                 noteText);
}

void Frm_TarvoDeredar::setPortState(const QString &label, const QString &tip, const QString &noteText)
{
    m_portLabel = label;
    m_portTip = tip;
    if (!noteText.isEmpty())
        note(noteText);
    showState();
}

void Frm_TarvoDeredar::showState()
{
    // Both texts are built anew each time, so a line disappears once its count is back to 0. With
    // 2 messages waiting and 1 not kept, two lines follow the port's own text.
    QString label = m_portLabel;
    QString tip = QStringLiteral("TarvoCell#M60 \n") + m_portTip;
    if (m_queue.WaitingCount() > 0) {
        const QString waits = QStringLiteral("Storing waits for the database: %1 waiting (%2)")
                                  .arg(m_queue.WaitingCount())
                                  .arg(m_storeError);
        label += QStringLiteral("\r\n") + waits;
        tip += QLatin1Char('\n') + waits;
    }
    if (m_notKept > 0) {
        const QString lost = QStringLiteral("%1 not kept: too many waiting").arg(m_notKept);
        label += QStringLiteral("\r\n") + lost;
        tip += QLatin1Char('\n') + lost;
    }
    if (!m_lastStored.isEmpty())
        tip += QStringLiteral("\nLast sample stored: ") + m_lastStored;
    ui->lbl_Message->setText(label);
    m_tray->setToolTip(tip);
}

void Frm_TarvoDeredar::portLost()
{
    const QString device = m_port->DeviceName();
    // The messages read before the loss are still stored. What was gathered
    // of an unfinished one cannot be completed by the device that comes
    // back; kept, it would be stored at the head of the next message under
    // that message's sample number.
    m_receiveTimer.stop();
    // Drained directly because the timer that would have done it was just stopped. This must come
    // before the check for an unfinished message, as the remaining input may still complete it.
    Drain();
    if (!m_framer.GatheredText().isEmpty()) {
        note(QStringLiteral("%1 bytes of an unfinished message were dropped").arg(m_framer.GatheredText().size()));
        m_framer.Clear();
    }
    const QString lost = QStringLiteral("the serial port %1 was lost: %2").arg(device, m_port->LostReason());
    waitForPort(capitalised(lost), lost);
}

void Frm_TarvoDeredar::waitForPort(const QString &label, const QString &noteText)
{
    // Divided by 1000.0 so that fractions survive: 3000 ms reads "3" and 2500 ms reads "2.5".
    const QString waiting = QStringLiteral("waiting for the port, trying again every %1 s")
                                .arg(m_portRetry.interval() / 1000.0);
    setPortState(label + QStringLiteral("\r\n") + capitalised(waiting) + QLatin1Char('.'),
                 QStringLiteral("Waiting for the port %1").arg(m_port->DeviceName()), noteText + QStringLiteral("; ") + waiting);
    // The running timer also tells MSComm1_OnComm that the loss is already dealt with, so further
    // events of the closed port do not call portLost again.
    m_portRetry.start();
}

void Frm_TarvoDeredar::retryPort()
{
    // A failed try says nothing: the label already tells that the port is waited for, and the
    // timer goes on.
    if (m_port->PortOpen() || !m_port->Open())
        return;
    m_portRetry.stop();
    portOpened(QStringLiteral("the serial port %1 is open again; receiving").arg(m_port->DeviceName()));
}

void Frm_TarvoDeredar::MSComm1_OnComm(int event)
{
    if (event != Serial::CommPort::ComEvReceive) {
        // Line and error events are ignored, but for a port that closed
        // itself because its device went away.
        if (!m_port->PortOpen() && !m_port->LostReason().isEmpty() && !m_portRetry.isActive())
            portLost();
        return;
    }
    // Events during the wait do not restart it, so a steady stream cannot put the drain off. With
    // 500 ms, events at 0, 100 and 400 ms lead to one drain at about 500 ms.
    if (!m_receiveTimer.isActive())
        m_receiveTimer.start(m_receiveWait);
}

void Frm_TarvoDeredar::Drain()
{
    // Asked again after each piece, so what arrives while a message is being stored can be taken
    // in the same run.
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
        // Nothing is complete yet. The framer is a member and keeps what it has gathered, so a
        // message cut off by the end of this drain can be finished by a later one.
        default:
            break;
        }
    }
}

QString Frm_TarvoDeredar::SaveCellData(const QString &message)
{
    const CellText::Converted c = CellText::Convert(message, m_sampleWidth);
    // Set before the check for "SID", so the box shows the latest converted message even when it
    // is not stored.
    ui->Text1->setPlainText(c.values);
    if (!c.hasSid)
        return QString();

    CellRow row;
    row.sampleNo = c.sampleNo;
    row.values = c.values;
    row.captured = QDateTime::currentDateTime(); // the moment of arrival, also for a row that waits
    row.cellType = QStringLiteral("M60");
    // Read before Store, which may itself add to the waiting rows. Only the first row to wait
    // starts the timer; restarting it for each one would put the retry off as long as messages
    // came faster than its interval.
    const bool waitedBefore = m_queue.WaitingCount() > 0;
    QString error;
    switch (m_queue.Store(row, &error)) {
    case CellQueue::Stored:
        m_lastStored = lastStored(c.sampleNo);
        showState();
        return c.listLine;
    case CellQueue::Waiting:
        if (!waitedBefore) {
            m_storeError = error;
            m_storeRetry.start();
            note(QStringLiteral("storing waits for the database: %1").arg(error));
        }
        note(QStringLiteral("sample %1 waits to be stored (%2 waiting)").arg(c.sampleNo).arg(m_queue.WaitingCount()));
        showState();
        // Sends the description kept from the first refusal or the latest retry, not the one this
        // call may have received.
        emit StoreWaits(m_storeError);
        return c.listLine;
    case CellQueue::NotKept:
        break;
    }
    // Counts up until a retry succeeds, so the label shows the loss for as long as the database
    // refuses rows.
    ++m_notKept;
    note(QStringLiteral("sample %1 not kept: %2 messages already wait for the database")
             .arg(c.sampleNo)
             .arg(m_queue.WaitingCount()));
    showState();
    emit NotKept(c.sampleNo);
    return QString();
}

void Frm_TarvoDeredar::retryStore()
{
    // Taken before Retry, since the names are needed after the queue has been worked off.
    const QStringList samples = m_queue.WaitingSamples();
    QString error;
    if (!m_queue.Retry(&error)) {
        // The timer keeps running, and the newest description replaces the earlier one in the
        // label.
        m_storeError = error;
        showState();
        return;
    }
    m_storeRetry.stop();
    // The count belongs to the trouble that has just ended; the notes on standard error still name
    // each sample.
    m_notKept = 0;
    if (!samples.isEmpty())
        m_lastStored = lastStored(samples.last());
    note(QStringLiteral("the database takes rows again: %1 waiting messages stored").arg(samples.size()));
    showState();
}

void Frm_TarvoDeredar::Exit()
{
    // All three timers stop before anything is closed, so none can fire into a closed port or
    // database.
    m_receiveTimer.stop();
    m_portRetry.stop();
    m_storeRetry.stop();
    if (m_port->PortOpen()) {
        // What arrived during the receive wait is still framed and stored.
        Drain();
        m_port->Close();
    }
    // Tried while the cursor is still open, because DbCellDatabase refuses to append rows without
    // it.
    if (m_queue.WaitingCount() > 0) {
        const QStringList samples = m_queue.WaitingSamples();
        QString error;
        if (m_queue.Retry(&error)) {
            note(QStringLiteral("%1 waiting messages stored at exit").arg(samples.size()));
        } else {
            for (const QString &sample : samples)
                note(QStringLiteral("sample %1 not stored: %2").arg(sample, error));
        }
    }
    m_tray->hide();
    if (m_cursorOpen) {
        m_db.CloseCellData();
        // Keeps the destructor, or a second Exit, from closing the cursor again.
        m_cursorOpen = false;
    }
    m_db.Close();
    // Ends the program's event loop (none runs when a test drives the window).
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void Frm_TarvoDeredar::Cmd_MachineSetup_Click()
{
    m_portRetry.stop(); // the settings close the port; Deredar opens it again
    Frm_CellSettings dialog(m_settings, {}, this);
    // exec runs an event loop of its own, in which timers still fire; a port retry left running
    // could open the port in the middle of the changes.
    dialog.exec();
    // Runs after "Cancel" as well, since the retry was stopped above and would otherwise not
    // resume for a port still being waited for.
    Deredar();
}
