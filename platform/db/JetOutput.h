#pragma once
// Last stage of the dialect translator: the statement tree written as the
// text the embedded database engine runs. The dialect's functions are the
// engine functions registered as jet_<name in small letters>; Like is
// jet_like, & is jet_concat; #date# literals become the stored date text.
#include "platform/db/JetAst.h"
#include "platform/db/JetTranslator.h"

namespace Db::Jet {

Translation WriteSqlite(const Statement &statement);

} // namespace Db::Jet
