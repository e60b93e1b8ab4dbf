#pragma once
// The type of a result column that has no declaration (an expression), shared
// by both kinds of connection so computed columns get one type on either.
#include "platform/db/JetTranslator.h"
#include "platform/db/Types.h"

#include <QVariant>
#include <QVector>

namespace Db::Typing {

// From the values it holds (row-major, `columns` per row).
ColumnType Inferred(const QVector<QVariant> &values, int columns, int col, int rows);

// From the kind the translator gave its expression, else from its values.
ColumnType Computed(Jet::ValueType kind, const QVector<QVariant> &values, int columns, int col, int rows);

// The kind of values of a column declared with a type code.
Jet::ValueType KindOf(int code);

} // namespace Db::Typing
