#pragma once
// Rewrites of the statement tree that do not depend on the target engine:
// an alias used again in the same select list stands for its expression,
// and a qualified name that points into a saved query through one of the
// query's base tables ("Booking.BookingID" on a query built on Booking)
// names the query's column. Every expression learns the kind of value it
// gives (text, number, date) from the columns and functions it is made of,
// which the output stage needs for +, -, comparisons of texts and the types
// of computed result columns.
#include "platform/db/JetAst.h"
#include "platform/db/JetTranslator.h"

namespace Db::Jet {

void Rewrite(Statement &statement, SchemaLookup *schema);

} // namespace Db::Jet
