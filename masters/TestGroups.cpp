/*
 * Translates between the names and the GroupID values of the report groups for other code. Each
 * function queries the table afresh and keeps nothing, so a changed group is seen at the next
 * call.
 */
#include "masters/TestGroups.h"

#include "core/EntryLogic.h"
#include "core/GlobelData.h"
#include "platform/db/Connection.h"
#include "platform/values/Values.h"

namespace TestGroups {

QStringList Names()
{
    QStringList names;
    Db::Recordset rs = Globel::OpenRecordset(
        QStringLiteral("Select Distinct GroupName From TestGroup Order By GroupName"));
    // Distinct in the query means that groups sharing a name give one entry.
    for (; !rs.Eof(); rs.MoveNext())
        names << Globel::NullToText(rs.Value(0));
    return names;
}

QString IdOf(const QString &name)
{
    // Key() prepares the name to match the upper-case column, so case does not matter.
    return Globel::GetValue(QStringLiteral("Select GroupID From TestGroup Where UCase(GroupName) = ?"),
                            {Entry::Logic::Key(name)});
}

std::optional<QString> NameOf(const QString &groupId)
{
    Db::Recordset rs = Globel::OpenRecordset(QStringLiteral("Select GroupName From TestGroup Where GroupID = ?"),
                                             {Values::Val(groupId)});
    // Keeps an unknown group apart from a stored group whose name is empty.
    if (!Globel::HasRecords(rs))
        return std::nullopt;
    return Globel::NullToText(rs.Value(0));
}

} // namespace TestGroups
