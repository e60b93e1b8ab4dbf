/*
 * Ties the numbers 1 to 6 to columns of the settings row. MachineSettings reads one as text;
 * SetMachineSettings closes an open port, passes the new value to the port object and writes the
 * row only if the port accepts it. Without a port object only the row is written.
 */
#include "link/Cls_CellSettings.h"

#include "link/CellDatabase.h"
#include "platform/serial/CommPort.h"

#include <QVariant>

namespace {

bool wholeNumber(const QString &text, int *n)
{
    bool ok = false;
    *n = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

QString Cls_CellSettings::ColumnName(int index)
{
    switch (index) {
    case 1: return QStringLiteral("portno");
    case 2: return QStringLiteral("Baudrate");
    case 3: return QStringLiteral("parity");
    case 4: return QStringLiteral("databits");
    case 5: return QStringLiteral("stopbits");
    case 6: return QStringLiteral("FlowControls");
    default: return QString();
    }
}

QString Cls_CellSettings::MachineSettings(int index, QString *error) const
{
    // A NULL column, an unknown index and a failed read all return an empty text.
    const QString column = ColumnName(index);
    if (column.isEmpty())
        return QString();
    QVariant value;
    if (!m_db.ReadSetting(column, &value, error))
        return QString();
    return value.isNull() ? QString() : value.toString();
}

bool Cls_CellSettings::SetMachineSettings(int index, const QString &value)
{
    if (m_port && m_port->PortOpen())
        m_port->Close();
    const QString column = ColumnName(index);
    if (column.isEmpty())
        return true; // nothing but the row to save, and it is unchanged

    QVariant stored = value;
    int n = 0;
    // Columns 1 and 6 are stored as integers: " 3 " becomes 3, while "" or "3.5" is refused.
    if (index == 1 || index == 6) {
        if (!wholeNumber(value, &n))
            return false;
        stored = n;
    }
    if (m_port) {
        bool applied = true;
        if (index == 1) {
            applied = m_port->SetPortNumber(n);
        } else if (index == 6) {
            applied = m_port->SetHandshaking(n);
        } else {
            // The port takes columns 2 to 5 as one text, so the other three come from the row:
            // with 9600, N, 8 and 1 stored, index 3 and value "E" give "9600,E,8,1".
            QString parts[4] = {MachineSettings(2), MachineSettings(3), MachineSettings(4), MachineSettings(5)};
            parts[index - 2] = value;
            applied = m_port->SetSettings(parts[0] + ',' + parts[1] + ',' + parts[2] + ',' + parts[3]);
        }
        if (!applied)
            return false;
    }
    QString error;
    return m_db.WriteSetting(column, stored, &error);
}
