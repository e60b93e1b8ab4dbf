/*
 * Stands in for the real database behind the CellDatabase interface, so window tests can look at
 * rows and flags directly. Tests set the fail flags or change the row before or between calls, and
 * each call looks at them anew, so a failure can begin and end within one test.
 */
#pragma once
// A cell-data database in memory: the Settings row as a map (absent when
// hasRow is false) and the appended rows, with failures on request.
#include "link/CellDatabase.h"

#include <QMap>
#include <QVector>

class FakeCellDatabase : public CellDatabase
{
public:
    bool hasRow = true;
    // The keys are case-sensitive, and a column that is not here reads as an invalid QVariant with
    // success.
    QMap<QString, QVariant> row{{"portno", 1},      {"Baudrate", "9600"}, {"parity", "None"},
                                {"databits", "8"},  {"stopbits", "1"},    {"FlowControls", 0}};
    QVector<CellRow> rows;
    bool failAppend = false;
    bool failOpen = false;
    bool cursorOpen = false;
    bool closed = false;
    QStringList writes; // column names in the order written

    bool ReadSetting(const QString &column, QVariant *value, QString *error) override
    {
        if (!hasRow) {
            *error = "No current record.";
            return false;
        }
        *value = row.value(column);
        return true;
    }
    bool WriteSetting(const QString &column, const QVariant &value, QString *error) override
    {
        if (!hasRow) {
            *error = "No current record.";
            return false;
        }
        row[column] = value;
        writes << column;
        return true;
    }
    bool OpenCellData(QString *error) override
    {
        if (failOpen) {
            *error = "no such table: CellData";
            return false;
        }
        cursorOpen = true;
        return true;
    }
    void CloseCellData() override { cursorOpen = false; }
    bool AppendCellData(const QVector<CellRow> &r, QString *error) override
    {
        // A refused batch leaves rows untouched, so the caller may offer the same rows again
        // without duplicates.
        if (failAppend) {
            *error = "database is locked";
            return false;
        }
        rows << r;
        return true;
    }
    void Close() override { closed = true; cursorOpen = false; }
};
