#pragma once
// The serial settings of the analyser, kept in the Settings row of its type.
//
// Indexes: 1 portno, 2 Baudrate, 3 parity, 4 databits, 5 stopbits,
// 6 FlowControls (0 None, 1 XOn/XOff, 2 RTS, 3 RTS(XOn/XOff)).
// Writing a value closes the port, applies the value to it, then stores it;
// a value the port or the database refuses is not stored.
#include <QString>

class CellDatabase;
namespace Serial { class CommPort; }

class Cls_CellSettings
{
public:
    explicit Cls_CellSettings(CellDatabase &db) : m_db(db) {}

    // The port the settings apply to (the main window's).
    void SetPort(Serial::CommPort *port) { m_port = port; }

    // The stored value of the setting as text; "" for an index outside 1-6.
    // When the row cannot be read, "" with the description in *error.
    QString MachineSettings(int index, QString *error = nullptr) const;

    // Applies and stores a value; false when it was refused (nothing shown).
    bool SetMachineSettings(int index, const QString &value);

    // The column name of a setting index, "" outside 1-6.
    static QString ColumnName(int index);

private:
    CellDatabase &m_db;
    Serial::CommPort *m_port = nullptr;
};
