#pragma once
// Column types: the declared type of a column gives its type class, its
// data type code (the codes the screens compare, as the access layer of the
// system numbers them) and its defined size.
//
//   VARCHAR(n) COLLATE NOCASE          text     202, n
//   LONGTEXT COLLATE NOCASE            memo     203, 1073741823
//   INTEGER                            whole    3, 4
//   DOUBLE                             amount   5, 8
//   DATETIME                           date     7, 8
//   BOOLEAN                            yes/no   11, 2
//   INTEGER PRIMARY KEY AUTOINCREMENT  counter  3, 4
//   LONGBLOB                           picture  205, 2147483647
#include <QString>
#include <QVariant>

namespace Db {

enum TypeCode : int {
    TypeSmallInt = 2,
    TypeInteger = 3,
    TypeSingle = 4,
    TypeDouble = 5,
    TypeDate = 7,
    TypeBoolean = 11,
    TypeVariant = 12,
    TypeBigInt = 20,
    TypeText = 202,
    TypeMemo = 203,
    TypeBinary = 205
};

struct ColumnType {
    int code = TypeText;
    qint64 definedSize = 255;
};

// The type of a column from its declaration ("VARCHAR(50)", "DATETIME", ...).
// Declarations outside the table above follow the engine's affinity rules.
ColumnType TypeOfDeclaration(const QString &declaration);

// A stored date text ("2024-12-31", "2024-12-31 10:30:00", "10:30:00") as a
// QDate, a QDateTime, or (time alone) a QDateTime on 30 Dec 1899; anything
// else comes back as an invalid QVariant.
QVariant DateFromStored(const QString &text);

// A date, date-time or time as the stored text of a date column.
QString DateToStored(const QVariant &value);

// How a statement's parameter value is bound, on either kind of connection.
// An invalid QVariant and a null value of any type but QString are Null; a
// null QString is a text (an empty one).
enum class ParamKind { Null, Bool, Integer, Real, Blob, Time, Date, Text };
ParamKind ParamKindOf(const QVariant &value);

} // namespace Db
