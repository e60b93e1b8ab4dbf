/*
 * Runs a statement's text through tokens, tree and rewrites to the chosen engine's output, and
 * keeps finished translations so that a repeated text skips all of these stages.
 */
#include "platform/db/JetTranslator.h"

#include "platform/db/JetLexer.h"
#include "platform/db/JetOutput.h"
#include "platform/db/JetParser.h"
#include "platform/db/JetRewrite.h"

namespace Db::Jet {

Translation TranslateStatement(const QString &text, SchemaLookup *schema, Engine engine)
{
    Statement statement = Parse(Tokenize(text));
    Rewrite(statement, schema);
    return engine == Engine::Server ? WriteServer(statement, schema) : WriteSqlite(statement);
}

QString Translate(const QString &text, SchemaLookup *schema)
{
    return TranslateStatement(text, schema).sql;
}

const Translation &TranslationCache::Lookup(const QString &text, SchemaLookup *schema, Engine engine)
{
    auto it = m_cache.constFind(text);
    if (it != m_cache.constEnd())
        return *it;
    Translation out = TranslateStatement(text, schema, engine);
    // Emptying comes before the insert, so the new entry survives it. The reference returned holds
    // only until a later miss changes the table.
    if (m_cache.size() > 2000)
        m_cache.clear();
    return *m_cache.insert(text, std::move(out));
}

} // namespace Db::Jet
