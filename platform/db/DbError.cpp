/*
 * Fixes a failure's description at construction, takes the statement texts later, and joins them
 * on request.
 */
#include "platform/db/DbError.h"

namespace Db {

// m_what holds the UTF-8 copy so the pointer from what() stays valid after the call.
Error::Error(Kind kind, const QString &description, int engineCode)
    : m_kind(kind), m_description(description), m_engineCode(engineCode),
      m_what(description.toStdString())
{
}

void Error::SetStatement(const QString &statement, const QString &translated)
{
    m_statement = statement;
    m_translated = translated;
}

QString Error::Details() const
{
    QString out = m_description;
    if (!m_statement.isEmpty())
        out += QStringLiteral("\nStatement: ") + m_statement;
    // Identical texts, as for a native statement, appear once.
    if (!m_translated.isEmpty() && m_translated != m_statement)
        out += QStringLiteral("\nTranslated: ") + m_translated;
    return out;
}

} // namespace Db
