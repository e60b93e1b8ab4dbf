#pragma once
// The cell-data database (the file Data/CellData.mdb, or its tables on a
// database server) as the link program uses it: one connection for the
// run, an appending cursor on CellData and the Settings row of the
// analyser type 'M60'.
#include "link/CellDatabase.h"

#include <memory>

namespace Db { class Connection; class TableCursor; struct Location; }

class DbCellDatabase : public CellDatabase
{
public:
    DbCellDatabase();
    ~DbCellDatabase() override;

    // Opens the existing file, or the database server; false with the
    // description when the file is missing or no database, or the server
    // cannot be reached.
    bool Open(const Db::Location &location, QString *error);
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
