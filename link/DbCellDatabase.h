#pragma once
// The cell-data database file (Data/CellData.mdb) as the link program uses
// it: one connection for the run, an appending cursor on CellData and the
// Settings row of the analyser type 'M60'.
#include "link/CellDatabase.h"

#include <memory>

namespace Db { class Connection; class TableCursor; }

class DbCellDatabase : public CellDatabase
{
public:
    DbCellDatabase();
    ~DbCellDatabase() override;

    // Opens the existing file; false with the description when it is
    // missing or no database.
    bool Open(const QString &path, QString *error);
    Db::Connection &Connection() { return *m_connection; }

    bool ReadSetting(const QString &column, QVariant *value, QString *error) override;
    bool WriteSetting(const QString &column, const QVariant &value, QString *error) override;
    bool OpenCellData(QString *error) override;
    void CloseCellData() override;
    bool AppendCellData(const QVector<CellRow> &rows, QString *error) override;
    void Close() override;

    static constexpr const char *CellType = "M60";
    // How long a statement waits for another program's write lock.
    static constexpr int BusyTimeoutMs = 250;

private:
    std::unique_ptr<Db::Connection> m_connection;
    std::unique_ptr<Db::TableCursor> m_cursor;
};
