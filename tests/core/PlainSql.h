/*
 * Opens its own SQLite connection to a database file through the C API and keeps it until the
 * object dies. Statements without results go through sqlite3_exec; queries are prepared and
 * stepped, and each result row becomes a list of QVariants. A statement that does not compile is
 * reported as a failure of the running test, so callers get no error code to check.
 */
#pragma once
// Plain SQL on one database file, for tests that look at what the schema
// code wrote or change a database behind its back.
#include <QFile>
#include <QString>
#include <QVariant>
#include <QVector>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace TestSql {

class Sql {
public:
    explicit Sql(const QString &path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Sql() { sqlite3_close_v2(m_db); }

    void Exec(const QString &sql) { Exec(sql.toUtf8().constData()); }
    void Exec(const char *sql)
    {
        char *message = nullptr;
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
        // A fatal assertion returns from this method only; the test that called it goes on.
        ASSERT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in " << sql;
    }

    // Rows of the first column's values (Null as an invalid QVariant).
    QVector<QVariantList> Rows(const char *sql)
    {
        QVector<QVariantList> rows;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            // ASSERT_EQ can't be used in a method that returns a value, so this records the
            // failure and hands back an empty result.
            ADD_FAILURE() << sqlite3_errmsg(m_db) << " in " << sql;
            return rows;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_NULL: row.append(QVariant()); break;
                case SQLITE_INTEGER: row.append(qlonglong(sqlite3_column_int64(stmt, c))); break;
                case SQLITE_FLOAT: row.append(sqlite3_column_double(stmt, c)); break;
                default: row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))));
                }
            }
            rows.append(row);
        }
        sqlite3_finalize(stmt);
        return rows;
    }

    QVariant Value(const char *sql)
    {
        const auto rows = Rows(sql);
        // An invalid QVariant stands both for no row and for a Null in the first column.
        return rows.isEmpty() || rows[0].isEmpty() ? QVariant() : rows[0][0];
    }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace TestSql
