#pragma once
// The link program's main window. It opens the serial port, frames the
// analyser's messages, stores each as a CellData row and lists it, and sits
// hidden behind a notification-area icon whose menu offers "Exit".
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

    // "Exit": closes the port and the database, removes the icon and ends
    // the event loop.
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

signals:
    // After each framed message was handed on (line "" when not stored).
    void MessageHandled(const QString &listLine);
    // After a row could not be stored.
    void StoreFailed(const QString &description);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void addIcon();

    std::unique_ptr<Ui::Frm_TarvoDeredar> ui;
    CellDatabase &m_db;
    Cls_CellSettings &m_settings;
    Serial::CommPort *m_port;
    QSystemTrayIcon *m_tray;
    QMenu *m_menu;
    QTimer m_receiveTimer;
    int m_receiveWait = 500;
    int m_sampleWidth = 16;
    MessageFramer m_framer;
    QString m_executablePath;
    bool m_cursorOpen = false;
    bool m_trayNoted = false;
    bool m_lostNoted = false;
};
