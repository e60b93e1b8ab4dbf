#pragma once
// What the link program needs of the cell-data database: the serial settings
// row of its analyser type and the appending of CellData rows.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

// One stored analyser message.
struct CellRow
{
    QString sampleNo;
    QString values;
    QDateTime captured; // Cap_Date is its day at midnight, Cap_Time the moment
    QString cellType = QStringLiteral("M60");
};

class CellDatabase
{
public:
    virtual ~CellDatabase() = default;

    // One column of the Settings row of the analyser type; false with the
    // description in *error when the row is missing or the read fails.
    virtual bool ReadSetting(const QString &column, QVariant *value, QString *error) = 0;
    // Writes one column of that row and saves it at once.
    virtual bool WriteSetting(const QString &column, const QVariant &value, QString *error) = 0;

    // The appending cursor on CellData, opened once for the run.
    virtual bool OpenCellData(QString *error) = 0;
    virtual void CloseCellData() = 0;
    // Appends the rows through the cursor in their order and commits them
    // at once, in one transaction: all of them or none.
    virtual bool AppendCellData(const QVector<CellRow> &rows, QString *error) = 0;

    // Ends the connection (the cursor with it).
    virtual void Close() = 0;
};
