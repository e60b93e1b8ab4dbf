#pragma once
// The link program's main window. It opens the serial port, frames the
// analyser's messages, stores each as a CellData row and lists it, and sits
// hidden behind a notification-area icon whose menu offers "Exit".
//
// Nothing received is lost to a passing failure: a port whose device is
// missing or went away is opened again every few seconds, and a message the
// database refuses waits and is stored, in order, once the database takes
// it. The icon's tooltip says what the program is doing, and every failure
// is also written to standard error, as the window stays hidden.
#include "link/CellQueue.h"
#include "link/MessageFramer.h"
#include "platform/serial/CommPort.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class QTreeWidget;
class CellDatabase;
class Cls_CellSettings;
namespace Ui { class Frm_TarvoDeredar; }

class Frm_TarvoDeredar : public QWidget
{
    Q_OBJECT
public:
    Frm_TarvoDeredar(CellDatabase &db, Cls_CellSettings &settings, QWidget *parent = nullptr);
    ~Frm_TarvoDeredar() override;

    // Opens the port, the CellData cursor, writes the autostart entry, adds
    // the icon and hides the window. False (with the description) when the
    // cursor cannot be opened; the program cannot run without it.
    bool Form_Load(QString *error);

    // Closes and reopens the port with the stored port number and the fixed
    // line settings 9600,n,8,1 without handshaking; the outcome goes to the
    // message label.
    void Deredar();

    // Converts a framed message, stores it when it holds "SID" and returns
    // the received-list line ("" when nothing was stored).
    QString SaveCellData(const QString &message);

    // The serial event: on a receive event the input is drained after the
    // receive wait; other events are ignored.
    void MSComm1_OnComm(int event);
    // Reads the waiting input one character at a time and frames it.
    void Drain();

    // The wait between a receive event and the drain (500 ms).
    void SetReceiveWait(int ms) { m_receiveWait = ms; }
    // Where the autostart entry points (the running executable by default).
    void SetExecutablePath(const QString &path) { m_executablePath = path; }

    // How often a port that cannot be opened is tried again (3 s).
    void SetPortRetryInterval(int ms) { m_portRetry.setInterval(ms); }
    // How often the messages that wait for the database are tried (1 s).
    void SetStoreRetryInterval(int ms) { m_storeRetry.setInterval(ms); }
    static constexpr int PortRetryMs = 3000;
    static constexpr int StoreRetryMs = 1000;

    // "Exit": reads what the port still holds, tries the waiting messages
    // once more and names each one not stored on standard error, closes the
    // port and the database, removes the icon and ends the event loop.
    void Exit();
    void Cmd_MachineSetup_Click();

    Serial::CommPort &MSComm1() { return *m_port; }
    QLabel *lbl_Message() const;
    QTreeWidget *Lst_Communication() const;
    QPlainTextEdit *Text1() const;
    QPushButton *Cmd_Exit() const;
    QSystemTrayIcon *TrayIcon() const { return m_tray; }
    QMenu *Main() const { return m_menu; }
    const MessageFramer &Framer() const { return m_framer; }
    CellQueue &Queue() { return m_queue; }

signals:
    // After each framed message was handed on (line "" when it is not
    // stored and does not wait).
    void MessageHandled(const QString &listLine);
    // A message could not be stored at once and waits.
    void StoreWaits(const QString &description);
    // A message was not kept: the waiting messages are at their bound.
    void NotKept(const QString &sampleNo);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void addIcon();
    // The port's state for the label and the tooltip, with a note on
    // standard error when given.
    void setPortState(const QString &label, const QString &tip, const QString &noteText = QString());
    // The port is open: the label's text for it, the tooltip's "listening".
    void portOpened(const QString &noteText = QString());
    void portLost();
    // The port is tried again every few seconds; label and note say why.
    void waitForPort(const QString &label, const QString &noteText);
    void retryPort();
    void retryStore();
    // Label and tooltip from the port's and the storing's state.
    void showState();

    std::unique_ptr<Ui::Frm_TarvoDeredar> ui;
    CellDatabase &m_db;
    Cls_CellSettings &m_settings;
    Serial::CommPort *m_port;
    QSystemTrayIcon *m_tray;
    QMenu *m_menu;
    QTimer m_receiveTimer;
    QTimer m_portRetry;
    QTimer m_storeRetry;
    CellQueue m_queue;
    QString m_portLabel; // the port's part of the label
    QString m_portTip;   // and of the tooltip
    QString m_storeError;
    QString m_lastStored;
    int m_notKept = 0;
    int m_receiveWait = 500;
    int m_sampleWidth = 16;
    MessageFramer m_framer;
    QString m_executablePath;
    bool m_cursorOpen = false;
    bool m_trayNoted = false;
};
