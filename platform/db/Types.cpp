/*
 * Translates between what the database holds and the Qt values the program works with:
 * declarations become type codes and sizes, stored date texts become QDate or QDateTime and back,
 * and parameter values are sorted into binding kinds. DateFromStored and DateToStored form a pair,
 * joined by the rule that a time alone is a date-time on the origin date. The functions share no
 * state and need no order of calls.
 */
#include "platform/db/Types.h"

#include "platform/values/Dates.h"

namespace Db {

// The tests look at the start of the declaration first and fall back to words found anywhere in
// it, so their order matters: SMALLINT and BIGINT must be caught before the later search for INT,
// which would make them TypeInteger.
ColumnType TypeOfDeclaration(const QString &declaration)
{
    const QString decl = declaration.trimmed().toUpper();
    auto sizeInParens = [&](qint64 fallback) {
        const int open = decl.indexOf('(');
        const int close = decl.indexOf(')', open + 1);
        if (open < 0 || close < 0)
            return fallback;
        bool ok = false;
        // VARCHAR(50) COLLATE NOCASE gives 50, and of two numbers the one before the comma counts.
        // A size that is missing, unreadable or not above 0 gives the fallback.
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

QVariant DateFromStored(const QString &text)
{
    if (const auto date = Values::FromStoredDate(text))
        return *date;
    const auto when = Values::FromStoredText(text);
    // A text that does not parse leaves here, before text.at(2) below looks at its third
    // character.
    if (!when)
        return {};
    // A time alone ("HH:MM...") stays a date-time on the origin, even at
    // midnight; a date at midnight is a date.
    const bool timeAlone = text.at(2) == u':';
    // '2024-12-31 00:00:00' comes back as the date 2024-12-31, while '00:00:00' keeps its
    // date-time on the origin.
    if (!timeAlone && when->time() == QTime(0, 0))
        return when->date();
    return *when;
}

QString DateToStored(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return Values::StoredText(value.toDate());
    case QMetaType::QTime:
        return Values::StoredText(value.toTime());
    case QMetaType::QDateTime: {
        // Anything on the origin is a time alone, midnight included.
        const QDateTime dt = value.toDateTime();
        // The counterpart of DateFromStored: 30 Dec 1899 10:30 is written as a time alone and read
        // back as the same date-time.
        if (dt.isValid() && dt.date() == Values::DateOrigin())
            return Values::StoredText(dt.time());
        return Values::StoredText(dt);
    }
    default:
        return value.toString();
    }
}

ParamKind ParamKindOf(const QVariant &v)
{
    if (!v.isValid() || (v.isNull() && v.typeId() != QMetaType::QString))
        return ParamKind::Null;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return ParamKind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return ParamKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ParamKind::Real;
    case QMetaType::QByteArray:
        return ParamKind::Blob;
    case QMetaType::QTime:
        return ParamKind::Time;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ParamKind::Date;
    default:
        return ParamKind::Text;
    }
}

} // namespace Db
