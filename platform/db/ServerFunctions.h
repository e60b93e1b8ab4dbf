#pragma once
// What a laboratory database on a server holds beside its tables: the
// case-blind collation text columns are declared with, and the dialect's
// functions as the translator writes them (jet_<name>).
#include <QString>

namespace Db {

// A script of native statements for the server, to run once in a new
// database before its tables are made (it can run again: it replaces).
QString ServerFunctionsScript();

} // namespace Db
