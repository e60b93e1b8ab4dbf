#pragma once
// Second stage of the dialect translator: tokens into a statement tree.
#include "platform/db/JetAst.h"
#include "platform/db/JetLexer.h"

namespace Db::Jet {

// Parses one statement (a trailing ";" is allowed). Throws
// Db::Error(Translation) naming what could not be understood and where.
Statement Parse(const QVector<Token> &tokens);

} // namespace Db::Jet
