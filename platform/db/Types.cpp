#include "platform/db/Types.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace Db {

ColumnType TypeOfDeclaration(const QString &declaration)
{
    const QString decl = declaration.trimmed().toUpper();
    auto sizeInParens = [&](qint64 fallback) {
        const int open = decl.indexOf('(');
        const int close = decl.indexOf(')', open + 1);
        if (open < 0 || close < 0)
            return fallback;
        bool ok = false;
        const qint64 n = decl.mid(open + 1, close - open - 1).section(',', 0, 0).trimmed().toLongLong(&ok);
        return ok && n > 0 ? n : fallback;
    };
    auto starts = [&](const char *word) { return decl.startsWith(QLatin1String(word)); };

    if (decl.isEmpty())
        return {TypeVariant, 0};
    if (starts("VARCHAR") || starts("NVARCHAR") || starts("CHAR") || starts("NCHAR") || starts("VARYING"))
        return {TypeText, sizeInParens(255)};
    if (starts("LONGTEXT") || starts("MEMO") || starts("TEXT") || starts("CLOB") || starts("NTEXT"))
        return {TypeMemo, 1073741823};
    if (starts("BOOLEAN") || starts("BIT") || starts("YESNO"))
        return {TypeBoolean, 2};
    if (starts("DATETIME") || starts("DATE") || starts("TIMESTAMP") || starts("TIME"))
        return {TypeDate, 8};
    if (starts("SMALLINT"))
        return {TypeSmallInt, 2};
    if (starts("BIGINT"))
        return {TypeBigInt, 8};
    if (starts("DOUBLE") || starts("FLOAT") || starts("REAL") || starts("CURRENCY") || starts("MONEY")
        || starts("NUMERIC") || starts("DECIMAL"))
        return {TypeDouble, 8};
    if (starts("SINGLE"))
        return {TypeSingle, 4};
    if (starts("LONGBLOB") || starts("BLOB") || starts("IMAGE") || starts("LONGBINARY") || starts("OLEOBJECT"))
        return {TypeBinary, 2147483647};
    // The engine's affinity rules for anything else.
    if (decl.contains(QLatin1String("INT")))
        return {TypeInteger, 4};
    if (decl.contains(QLatin1String("CHAR")) || decl.contains(QLatin1String("CLOB")) || decl.contains(QLatin1String("TEXT")))
        return {TypeText, sizeInParens(255)};
    if (decl.contains(QLatin1String("BLOB")))
        return {TypeBinary, 2147483647};
    if (decl.contains(QLatin1String("REAL")) || decl.contains(QLatin1String("FLOA")) || decl.contains(QLatin1String("DOUB")))
        return {TypeDouble, 8};
    return {TypeDouble, 8};
}

namespace {

bool digits(const QChar *s, int n, int *out)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const ushort c = s[i].unicode();
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

bool parseTime(const QChar *s, int n, QTime *out)
{
    // HH:MM or HH:MM:SS, optionally followed by a fraction of a second.
    int h = 0, m = 0, sec = 0, ms = 0;
    if (n < 5 || s[2] != ':' || !digits(s, 2, &h) || !digits(s + 3, 2, &m))
        return false;
    if (n > 5) {
        if (n < 8 || s[5] != ':' || !digits(s + 6, 2, &sec))
            return false;
        if (n > 8) {
            if (s[8] != '.' || n == 9)
                return false;
            int frac = 0;
            const int len = qMin(n - 9, 3);
            if (!digits(s + 9, len, &frac))
                return false;
            for (int i = len; i < 3; ++i)
                frac *= 10;
            int rest = 0;
            if (n - 9 > 3 && !digits(s + 12, n - 12, &rest))
                return false;
            ms = frac;
        }
    }
    const QTime t(h, m, sec, ms);
    if (!t.isValid())
        return false;
    *out = t;
    return true;
}

} // namespace

QVariant DateFromStored(const QString &text)
{
    const QChar *s = text.constData();
    const int n = text.size();
    if (n >= 10 && s[4] == '-' && s[7] == '-') {
        int y = 0, mo = 0, d = 0;
        if (!digits(s, 4, &y) || !digits(s + 5, 2, &mo) || !digits(s + 8, 2, &d))
            return {};
        const QDate date(y, mo, d);
        if (!date.isValid())
            return {};
        if (n == 10)
            return date;
        if (s[10] != ' ' && s[10] != 'T')
            return {};
        QTime t;
        if (!parseTime(s + 11, n - 11, &t))
            return {};
        if (t == QTime(0, 0))
            return date;
        return QDateTime(date, t);
    }
    QTime t;
    if (parseTime(s, n, &t))
        return QDateTime(QDate(1899, 12, 30), t);
    return {};
}

QString DateToStored(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.date() == QDate(1899, 12, 30))
            return dt.time().toString(QStringLiteral("HH:mm:ss"));
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return value.toString();
    }
}

} // namespace Db
