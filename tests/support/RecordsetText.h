#pragma once
// The rows of a recordset as one text, for tests that judge a statement by
// what it returns:
//
//     EXPECT_EQ(RecordsetText::Rows(db.OpenRecordset(sql)), "1|Ali; 2|Ravi");
//
// Fields are joined by "|" and rows by "; ". Null reads "Null", yes/no
// "True"/"False", dates "yyyy-MM-dd" and numbers with up to 15 digits.
#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace RecordsetText {

inline QString Text(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("Null");
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

// The named columns of every row (all columns when none are named).
inline QString Rows(Db::Recordset rs, const QStringList &columns = {})
{
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList fields;
        if (columns.isEmpty())
            for (int c = 0; c < rs.FieldCount(); ++c)
                fields << Text(rs.Value(c));
        else
            for (const QString &c : columns)
                fields << Text(rs.Value(c));
        out << fields.join('|');
    }
    return out.join(QStringLiteral("; "));
}

} // namespace RecordsetText
