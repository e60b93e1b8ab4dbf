#pragma once
// Last stage of the dialect translator: the statement tree written as the
// text the embedded database engine runs. The dialect's functions are the
// engine functions registered as jet_<name in small letters>; Like is
// jet_like, & is jet_concat; #date# literals become the stored date text.
#include "platform/db/JetAst.h"
#include "platform/db/JetTranslator.h"

namespace Db::Jet {

Translation WriteSqlite(const Statement &statement);

// The same statement for the database server: names as the server's schema
// spells them, texts compared under the schema's
// case-blind collation, TOP n with ties as FETCH FIRST n ROWS WITH TIES,
// rows told apart by their row address, and the dialect's functions as the
// jet_ functions the server's schema installs.
Translation WriteServer(const Statement &statement, SchemaLookup *schema);

} // namespace Db::Jet
