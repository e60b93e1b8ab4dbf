#include "link/DbCellDatabase.h"

#include "link/Cls_CellSettings.h"
#include "platform/db/Connection.h"
#include "platform/db/InstalledDatabase.h"
#include "platform/db/Transaction.h"

#include <optional>

namespace {

// The setting columns are the fixed names of Cls_CellSettings, spelled as
// the table declares them; nothing else is ever put into the statement
// text. Empty for any other name.
QString knownColumn(const QString &column)
{
    for (int i = 1; i <= 6; ++i)
        if (Cls_CellSettings::ColumnName(i).compare(column, Qt::CaseInsensitive) == 0)
            return Cls_CellSettings::ColumnName(i);
    return QString();
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

DbCellDatabase::DbCellDatabase() : m_connection(std::make_unique<Db::Connection>()) {}

DbCellDatabase::~DbCellDatabase() = default;

bool DbCellDatabase::Open(const QString &path, QString *error)
{
    return Open(Db::Location::File(path), error);
}

bool DbCellDatabase::Open(const Db::Location &location, QString *error)
{
    try {
        Db::OpenLocation(*m_connection, location);
        // On a server the appending of one row waits for no other program's
        // transaction, and a lost server is told at once.
        if (!m_connection->IsServer()) {
            // A lock held by another program is waited for only briefly: the
            // program's one thread also reads the serial line, and a message
            // that cannot be stored waits in the queue instead.
            m_connection->ExecuteNative(QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyTimeoutMs));
            // A file that is no database fails here rather than at the first row.
            m_connection->OpenRecordsetNative(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        return true;
    } catch (const Db::Error &e) {
        m_connection->Close();
        setError(error, e.Description());
        return false;
    }
}

bool DbCellDatabase::ReadSetting(const QString &column, QVariant *value, QString *error)
{
    const QString name = knownColumn(column);
    if (name.isEmpty()) {
        setError(error, QStringLiteral("Unknown setting %1").arg(column));
        return false;
    }
    try {
        Db::Recordset rs = m_connection->OpenRecordsetNative(
            (m_connection->IsServer()
                 ? QStringLiteral("SELECT \"%1\" FROM \"Settings\" WHERE \"CellType\" = ? ORDER BY ctid LIMIT 1")
                 : QStringLiteral("SELECT \"%1\" FROM Settings WHERE CellType = ? ORDER BY rowid LIMIT 1"))
                .arg(name),
            {QString::fromLatin1(CellType)});
        *value = rs.Fields(0).Value();
        return true;
    } catch (const Db::Error &e) {
        setError(error, e.Description());
        return false;
    }
}

bool DbCellDatabase::WriteSetting(const QString &column, const QVariant &value, QString *error)
{
    const QString name = knownColumn(column);
    if (name.isEmpty()) {
        setError(error, QStringLiteral("Unknown setting %1").arg(column));
        return false;
    }
    try {
        // A row's place on the server moves when it is written, so there
        // every row of the type is written: the one read back is the same.
        const qint64 changed = m_connection->ExecuteNative(
            (m_connection->IsServer()
                 ? QStringLiteral("UPDATE \"Settings\" SET \"%1\" = ? WHERE \"CellType\" = ?")
                 : QStringLiteral("UPDATE Settings SET \"%1\" = ? WHERE rowid = "
                                  "(SELECT rowid FROM Settings WHERE CellType = ? ORDER BY rowid LIMIT 1)"))
                .arg(name),
            {value, QString::fromLatin1(CellType)});
        if (changed == 0) {
            setError(error, QStringLiteral("No settings row of type %1").arg(QString::fromLatin1(CellType)));
            return false;
        }
        return true;
    } catch (const Db::Error &e) {
        setError(error, e.Description());
        return false;
    }
}

bool DbCellDatabase::OpenCellData(QString *error)
{
    try {
        m_cursor = std::make_unique<Db::TableCursor>(m_connection->OpenTableCursor(QStringLiteral("CellData")));
        return true;
    } catch (const Db::Error &e) {
        setError(error, e.Description());
        return false;
    }
}

void DbCellDatabase::CloseCellData()
{
    m_cursor.reset();
}

bool DbCellDatabase::AppendCellData(const QVector<CellRow> &rows, QString *error)
{
    if (!m_cursor) {
        setError(error, QStringLiteral("The CellData table is not open."));
        return false;
    }
    // One row is one INSERT, atomic by itself; more go in one transaction,
    // undone (before the failure is told) when one of them fails.
    try {
        std::optional<Db::Transaction> transaction;
        if (rows.size() > 1)
            transaction.emplace(*m_connection);
        for (const CellRow &row : rows) {
            m_cursor->AddNew();
            m_cursor->SetValue(QStringLiteral("SampleNo"), row.sampleNo);
            m_cursor->SetValue(QStringLiteral("Values"), row.values);
            m_cursor->SetValue(QStringLiteral("Cap_date"), row.captured.date());
            m_cursor->SetValue(QStringLiteral("Cap_tIME"), row.captured);
            m_cursor->SetValue(QStringLiteral("CellType"), row.cellType);
            m_cursor->Update();
        }
        if (transaction)
            transaction->Commit();
        return true;
    } catch (const Db::Error &e) {
        m_cursor->CancelUpdate();
        setError(error, e.Description());
        return false;
    }
}

void DbCellDatabase::Close()
{
    m_cursor.reset();
    m_connection->Close();
}
