#pragma once
// Rows and definitions for the report engine's tests.
#include "platform/db/Recordset.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace ReportFixtures {

// A detached recordset of the columns and rows given.
inline Db::Recordset Rows(const QStringList &columns, const QList<QVariantList> &rows)
{
    auto data = std::make_shared<Db::RecordsetData>();
    for (const QString &c : columns) {
        Db::ColumnInfo info;
        info.name = c;
        const int dot = c.lastIndexOf('.');
        info.baseName = dot > 0 ? c.mid(dot + 1) : c;
        info.table = dot > 0 ? c.left(dot) : QString();
        data->columns << info;
    }
    for (const QVariantList &row : rows)
        for (int i = 0; i < columns.size(); ++i)
            data->values << row.value(i);
    data->rowCount = rows.size();
    return Db::Recordset(data);
}

inline QByteArray Png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

inline QString DataFile(const char *name)
{
    return QStringLiteral(REPORT_TEST_DATA "/") + QLatin1String(name);
}

// The rows of data/Fixture.rpt: two groups of tests, a "*" value, a
// picture and a "0" picture, and a rich-text note on the last row.
inline Db::Recordset FixtureRows()
{
    return Rows({"GroupName", "TestCode", "Item", "Value", "Flag", "Pic", "Notes"},
                {{"HAEMATOLOGY", "HB", "Haemoglobin", 13.5, "*High", Png(4, 2), QVariant()},
                 {"HAEMATOLOGY", "HB", "Haematocrit", 40, QVariant(), QByteArray("0"), QVariant()},
                 {"HAEMATOLOGY", "WBC", "Total count", 7000, "Normal", QVariant(), QVariant()},
                 {"BIOCHEMISTRY", "GLU", "Glucose", 95.25, "*H", QVariant(),
                  "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 End of \\b report\\b0 .\\par}"}});
}

} // namespace ReportFixtures
