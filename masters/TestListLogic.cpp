/*
 * Keeps the ticked tests in one vector shared by its methods: adding looks the test up in the
 * database, removing and searching compare trimmed TestIDs, and Result joins them into one text.
 */
#include "masters/TestListLogic.h"

#include <QStringList>

#include "core/GlobelData.h"
#include "platform/values/Values.h"

namespace TestList {

void Store::AddChosenTest(const QString &testId)
{
    // An empty group can mean a test without a group or no test at all; the second query tells
    // them apart.
    const QString group =
        Globel::GetValue(QStringLiteral("Select GroupID From Test Where TestID = ?"), {Values::Val(testId)});
    // A test deleted meanwhile leaves no entry (no TestID in the result).
    if (!group.isEmpty() || Globel::RecordExists(QStringLiteral("Select TestID From Test Where TestID = ?"),
                                                 {Values::Val(testId)}))
        m_rows.append({group, testId.trimmed()});
}

void Store::RemoveChosenTest(const QString &testId)
{
    // Runs backwards because a removal moves the later rows down.
    for (int r = int(m_rows.size()) - 1; r >= 0; --r) {
        if (m_rows[r].second == testId.trimmed())
            m_rows.remove(r);
    }
}

bool Store::Contains(const QString &testId) const
{
    for (const auto &row : m_rows) {
        if (row.second == testId.trimmed())
            return true;
    }
    return false;
}

QString Store::Result() const
{
    QStringList ids;
    for (const auto &row : m_rows) {
        if (!row.second.isEmpty())
            ids << row.second;
    }
    return ids.join(QLatin1Char(','));
}

} // namespace TestList
