/*
 * Drives a serial line through a QSerialPort. A settings text is parsed into line values, which
 * apply puts on the device together with the flow control. The setters store a value only after
 * apply accepted it; while the port is closed only the text is checked, and Open applies the
 * stored values. Received bytes wait in the QSerialPort until Input takes them. When the device is
 * lost they move to m_unread, which Input empties before it reads from the port again.
 */
#include "platform/serial/CommPort.h"

#include "platform/system/InstallSettings.h"

#include <QSerialPort>
#include <QStringList>

namespace Serial {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

struct LineSettings
{
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// Fills out field by field, so after a failure it may hold a mix of new values and defaults and
// must not be used. "9600,e,7,1" gives 9600 baud, even parity, 7 data bits and 1 stop bit.
bool parseSettings(const QString &text, LineSettings *out, QString *error)
{
    const QStringList parts = text.split(',');
    if (parts.size() != 4) {
        setError(error, QStringLiteral("Invalid port settings \"%1\"").arg(text));
        return false;
    }
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0) {
        setError(error, QStringLiteral("Invalid baud rate \"%1\"").arg(parts[0]));
        return false;
    }
    out->baud = baud;

    const QString parity = parts[1].trimmed().toLower();
    // An empty string has no first character to read; the null character matches no letter and
    // ends in the error branch.
    const QChar p = parity.isEmpty() ? QChar() : parity.at(0);
    if (p == 'n')
        out->parity = QSerialPort::NoParity;
    else if (p == 'e')
        out->parity = QSerialPort::EvenParity;
    else if (p == 'o')
        out->parity = QSerialPort::OddParity;
    else if (p == 'm')
        out->parity = QSerialPort::MarkParity;
    else if (p == 's')
        out->parity = QSerialPort::SpaceParity;
    else {
        setError(error, QStringLiteral("Invalid parity \"%1\"").arg(parts[1]));
        return false;
    }

    const QString data = parts[2].trimmed();
    if (data == "5")
        out->dataBits = QSerialPort::Data5;
    else if (data == "6")
        out->dataBits = QSerialPort::Data6;
    else if (data == "7")
        out->dataBits = QSerialPort::Data7;
    else if (data == "8")
        out->dataBits = QSerialPort::Data8;
    else {
        setError(error, QStringLiteral("Invalid data bits \"%1\"").arg(parts[2]));
        return false;
    }

    const QString stop = parts[3].trimmed();
    if (stop == "1")
        out->stopBits = QSerialPort::OneStop;
    else if (stop == "1.5")
        out->stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == "2")
        out->stopBits = QSerialPort::TwoStop;
    else {
        setError(error, QStringLiteral("Invalid stop bits \"%1\"").arg(parts[3]));
        return false;
    }
    return true;
}

QSerialPort::FlowControl flowControl(int mode)
{
    // SetHandshaking lets only 0 to 3 through, so the default case serves mode 0.
    switch (mode) {
    case 1: return QSerialPort::SoftwareControl;
    case 2:
    case 3: return QSerialPort::HardwareControl;
    default: return QSerialPort::NoFlowControl;
    }
}

} // namespace

CommPort::CommPort(QObject *parent)
    : QObject(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, [this] { emit OnComm(ComEvReceive); });
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // An error while the port is not open comes from a failed opening, which Open reports to
        // its caller itself.
        if (e == QSerialPort::NoError || !m_port->isOpen())
            return;
        if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError) {
            // The device went away or cannot be read (a cable pulled, the
            // other end hung up): left open, the port would report it again
            // at every turn of the event loop.
            m_lostReason = e == QSerialPort::ResourceError
                ? QStringLiteral("the device went away")
                : QStringLiteral("it cannot be read (%1)").arg(m_port->errorString());
            // What was read before the loss stays for Input.
            m_unread += m_port->readAll();
            // Closing discards the receive buffer, so the remaining bytes must be taken out first.
            m_port->close();
        }
        // Sent last, so that a handler already finds the port closed and LostReason set after a
        // loss. After other errors the port is still open.
        emit OnComm(ComEvError);
    });
}

CommPort::~CommPort()
{
    Close();
}

QString CommPort::DevicePath(int n)
{
    const QString fallback = QStringLiteral("/dev/ttyS%1").arg(n - 1);
    // A setting of blanks only counts as unset; port 3 is then /dev/ttyS2.
    const QString set = InstallSettings::Value(QStringLiteral("Serial/Com%1").arg(n)).trimmed();
    return set.isEmpty() ? fallback : set;
}

bool CommPort::SetPortNumber(int n, QString *error)
{
    if (PortOpen()) {
        setError(error, QStringLiteral("Port already open"));
        return false;
    }
    if (n < 1) {
        setError(error, QStringLiteral("Invalid port number %1").arg(n));
        return false;
    }
    m_portNumber = n;
    return true;
}

// With the port closed, success means only that the text can be parsed. With it open, the values
// go to the device one by one and the first refusal stops the chain, so the device may be left
// with some of the new ones. The callers have to undo that.
bool CommPort::apply(const QString &settings, int handshaking, QString *error)
{
    LineSettings line;
    if (!parseSettings(settings, &line, error))
        return false;
    if (!m_port->isOpen())
        return true;
    const bool ok = m_port->setBaudRate(line.baud) && m_port->setParity(line.parity)
        && m_port->setDataBits(line.dataBits) && m_port->setStopBits(line.stopBits)
        && m_port->setFlowControl(flowControl(handshaking));
    if (!ok)
        setError(error, m_port->errorString());
    return ok;
}

bool CommPort::SetSettings(const QString &text, QString *error)
{
    if (!apply(text, m_handshaking, error)) {
        // Puts the old settings back on the device. The null error keeps the message about the
        // refused text from being overwritten.
        if (m_port->isOpen())
            apply(m_settings, m_handshaking, nullptr);
        return false;
    }
    m_settings = text;
    return true;
}

bool CommPort::SetHandshaking(int mode, QString *error)
{
    if (mode < 0 || mode > 3) {
        setError(error, QStringLiteral("Invalid handshaking %1").arg(mode));
        return false;
    }
    // m_handshaking still holds the old mode here, which is what the second apply restores.
    if (!apply(m_settings, mode, error)) {
        if (m_port->isOpen())
            apply(m_settings, m_handshaking, nullptr);
        return false;
    }
    m_handshaking = mode;
    return true;
}

bool CommPort::Open(QString *error)
{
    // The reason for an earlier loss ends here. Bytes left in m_unread stay, and Input returns
    // them ahead of new ones.
    m_lostReason.clear();
    if (m_port->isOpen()) {
        setError(error, QStringLiteral("Port already open"));
        return false;
    }
    m_port->setPortName(DeviceName());
    if (!m_port->open(QIODevice::ReadWrite)) {
        setError(error, QStringLiteral("%1: %2").arg(DeviceName(), m_port->errorString()));
        return false;
    }
    // Has to follow the opening, since apply leaves a closed port untouched. If the device refuses
    // the values, the port is closed again rather than left open with the wrong ones.
    if (!apply(m_settings, m_handshaking, error)) {
        m_port->close();
        return false;
    }
    return true;
}

void CommPort::Close()
{
    // Also drops bytes kept from a lost device, even when the port has already closed itself.
    // LostReason stays until the next Open.
    m_unread.clear();
    m_unreadAt = 0;
    if (m_port->isOpen())
        m_port->close();
}

bool CommPort::PortOpen() const
{
    return m_port->isOpen();
}

int CommPort::InBufferCount() const
{
    // With 10 bytes kept after a loss and 4 of them taken, a closed port counts 6.
    return int(m_unread.size()) - m_unreadAt + (m_port->isOpen() ? int(m_port->bytesAvailable()) : 0);
}

QByteArray CommPort::Input()
{
    // Kept bytes come first and are never joined with bytes from the port in one call. With 10
    // kept and an input length of 4, three calls return 4, 4 and 2 bytes.
    if (m_unreadAt < m_unread.size()) {
        const int left = int(m_unread.size()) - m_unreadAt;
        const int n = m_inputLen == 0 ? left : qMin(m_inputLen, left);
        const QByteArray piece = m_unread.mid(m_unreadAt, n);
        m_unreadAt += n;
        if (m_unreadAt == m_unread.size()) {
            m_unread.clear();
            m_unreadAt = 0;
        }
        return piece;
    }
    if (!m_port->isOpen())
        return QByteArray();
    return m_inputLen == 0 ? m_port->readAll() : m_port->read(m_inputLen);
}

} // namespace Serial
