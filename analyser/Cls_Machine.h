#pragma once
// TarvoLab's access to the analyser messages TarvoLink stores in table
// CellData of the cell-data database: the rows of one capture date, and the
// decoded values of one row.
#include "analyser/Cls_TestValues.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QStringList>

#include <memory>

namespace Db {
class Connection;
}

class Cls_Machine {
public:
    // On Globel::CellDeredarion, or on the given connection.
    Cls_Machine() = default;
    explicit Cls_Machine(Db::Connection *connection) : m_connection(connection) {}

    // The rows of the date whose Captured equals the flag, ordered by the
    // text of SampleNo: ID, SampleNo, Cap_Date ("dd/mm/yy") and Cap_Time
    // ("HH:nn"). Both values are bound. Db::Error goes to the caller.
    Db::Recordset BuildRs(const QDate &date, bool captured);

    // A new collection of Globel::MachineType, filled from the row's Values
    // when the row exists (which also draws its histograms and hands them
    // to CellModule); without the row it keeps its parameters unset and
    // CellModule its pictures. The collection records the row it was read
    // from. Db::Error goes to the caller.
    std::shared_ptr<Cls_TestValues> TextValues(qint64 id);

    // The statement BuildRs runs.
    static QString BuildRsSql();

    // The texts of the current row of a BuildRs list after ID (SampleNo,
    // Cap_Date, Cap_Time), "" for an empty value.
    static QStringList ListTexts(const Db::Recordset &rs);

private:
    Db::Connection &Connection() const;
    Db::Connection *m_connection = nullptr;
};

namespace Globel {
// The main window's instance: made by its load, released at the confirmed
// exit. No operation is called on it.
extern std::unique_ptr<Cls_Machine> CellMachine;
} // namespace Globel
