#pragma once
// The report groups of the test catalogue (TestGroup), as the catalogue
// screens look them up.
#include <QString>
#include <QStringList>

#include <optional>

namespace TestGroups {

// The distinct group names, in name order.
QStringList Names();
// The GroupID of the group of that name (compared in capitals); "" when none.
QString IdOf(const QString &name);
// The name of the group with that GroupID; nothing when none.
std::optional<QString> NameOf(const QString &groupId);

} // namespace TestGroups
