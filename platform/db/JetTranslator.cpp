#include "platform/db/JetTranslator.h"

#include "platform/db/JetLexer.h"
#include "platform/db/JetOutput.h"
#include "platform/db/JetParser.h"
#include "platform/db/JetRewrite.h"

namespace Db::Jet {

QString Translate(const QString &text, SchemaLookup *schema)
{
    Statement statement = Parse(Tokenize(text));
    Rewrite(statement, schema);
    return WriteSqlite(statement);
}

QString TranslationCache::Translate(const QString &text, SchemaLookup *schema)
{
    auto it = m_cache.constFind(text);
    if (it != m_cache.constEnd())
        return *it;
    const QString out = Db::Jet::Translate(text, schema);
    if (m_cache.size() > 2000)
        m_cache.clear();
    m_cache.insert(text, out);
    return out;
}

} // namespace Db::Jet
