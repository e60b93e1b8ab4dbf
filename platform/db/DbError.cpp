#include "platform/db/DbError.h"

namespace Db {

Error::Error(Kind kind, const QString &description, int engineCode)
    : m_kind(kind), m_description(description), m_engineCode(engineCode),
      m_what(description.toStdString())
{
}

} // namespace Db
