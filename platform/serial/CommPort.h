#pragma once
// The serial port of the link program: port number, settings text,
// handshaking, open and close, the count of waiting bytes, input and the
// receive event, on QSerialPort.
//
// Port numbers map to device paths through the installation setting
// "Serial/Com<N>" (TarvoLab.ini); without it port N is /dev/ttyS<N-1>.
// Input comes as bytes: every code 0-255 is one character of one byte.
#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;

namespace Serial {

class CommPort : public QObject
{
    Q_OBJECT
public:
    // Event codes passed with OnComm.
    enum Event {
        ComEvReceive = 2,  // characters have arrived
        ComEvError = 1000, // the device reported an error
    };

    explicit CommPort(QObject *parent = nullptr);
    ~CommPort() override;

    // The device path of port number n (1 upwards).
    static QString DevicePath(int n);

    // Port number; may be set only while the port is closed. A number
    // below 1 is refused.
    bool SetPortNumber(int n, QString *error = nullptr);
    int PortNumber() const { return m_portNumber; }
    QString DeviceName() const { return DevicePath(m_portNumber); }

    // Settings text "baud,parity,data bits,stop bits", e.g. "9600,n,8,1".
    // The parity is one of n, e, o, m, s or a word beginning with one of
    // them (either case). A text the port cannot take is refused and the
    // settings stay as they were; while open, a new text applies at once.
    bool SetSettings(const QString &text, QString *error = nullptr);
    QString Settings() const { return m_settings; }

    // Handshaking: 0 none, 1 XOn/XOff, 2 RTS/CTS, 3 RTS/CTS with XOn/XOff
    // (taken as RTS/CTS, the port knowing only one at a time).
    bool SetHandshaking(int mode, QString *error = nullptr);
    int Handshaking() const { return m_handshaking; }

    bool Open(QString *error = nullptr);
    void Close();
    bool PortOpen() const;

    // Bytes read from the device and not yet taken by Input; after the
    // device went away, those read before the loss until they are taken or
    // the port is closed.
    int InBufferCount() const;

    // How many bytes one Input returns at most; 0 takes all that wait.
    void SetInputLen(int n) { m_inputLen = n < 0 ? 0 : n; }
    int InputLen() const { return m_inputLen; }
    QByteArray Input();

    // Why the port closed itself after its device went away ("" otherwise).
    QString LostReason() const { return m_lostReason; }

signals:
    // ComEvReceive whenever characters have arrived; ComEvError on a
    // device error. A device that went away closes the port first, and
    // LostReason tells why.
    void OnComm(int event);

private:
    bool apply(const QString &settings, int handshaking, QString *error);

    QSerialPort *m_port;
    int m_portNumber = 1;
    QString m_settings = QStringLiteral("9600,n,8,1");
    int m_handshaking = 0;
    int m_inputLen = 0;
    QString m_lostReason;
    QByteArray m_unread; // read before the device went away
    int m_unreadAt = 0;  // of which Input has taken this many
};

} // namespace Serial
