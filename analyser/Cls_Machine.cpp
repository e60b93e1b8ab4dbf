/*
 * Runs two queries on table CellData: the list of one date, with date and time already formatted
 * by the statement, and a single message by ID, decoded into a new collection. Both go through
 * Connection, which asks for the shared connection at each call unless one was given.
 */
#include "analyser/Cls_Machine.h"

#include "core/GlobelData.h"
#include "platform/db/Connection.h"

namespace Globel {
std::unique_ptr<Cls_Machine> CellMachine;
}

Db::Connection &Cls_Machine::Connection() const
{
    return m_connection ? *m_connection : Globel::CellDeredarion();
}

namespace {
const char *const DatePattern = "dd/mm/yy";
const char *const TimePattern = "HH:nn";
} // namespace

QString Cls_Machine::BuildRsSql()
{
    // The conditions name the table's columns, not the formatted aliases.
    return QStringLiteral("Select ID,SampleNo,format(Cap_Date,'%1') as Cap_Date,format(Cap_Time,'%2') as Cap_Time "
                          "from CELLDATA where CELLDATA.Cap_Date=? and CELLDATA.Captured=? Order by SampleNo")
        .arg(QLatin1String(DatePattern), QLatin1String(TimePattern));
}

QStringList Cls_Machine::ListTexts(const Db::Recordset &rs)
{
    // The statement formats the date and the time itself, so they come back
    // as texts.
    QStringList out;
    // Field 0 is the ID; the bound of 3 keeps to the display texts whatever else a recordset
    // carries.
    for (int c = 1; c < rs.FieldCount() && c <= 3; ++c)
        out << Globel::NullToText(rs.Fields(c).Value());
    return out;
}

Db::Recordset Cls_Machine::BuildRs(const QDate &date, bool captured)
{
    return Connection().OpenRecordset(BuildRsSql(), {date, captured});
}

std::shared_ptr<Cls_TestValues> Cls_Machine::TextValues(qint64 id)
{
    auto values = std::make_shared<Cls_TestValues>();
    Db::Recordset rs = Connection().OpenRecordset(QStringLiteral("Select * from CellData where ID=?"), {id});
    // An ID deleted since the listing gives no row; the caller still gets a collection, never
    // null, with nothing loaded.
    if (!rs.Eof()) {
        values->SetRow({id, rs.Fields(QStringLiteral("SampleNo")).Value().toString(),
                        rs.Fields(QStringLiteral("Cap_Date")).Value()});
        values->LoadValues(rs.Fields(QStringLiteral("Values")).Value().toString());
    }
    return values;
}
