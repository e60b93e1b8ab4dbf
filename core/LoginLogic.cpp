#include "core/LoginLogic.h"

#include "core/schema/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/values/Values.h"

namespace LoginLogic {

bool CheckUser(Db::Connection &connection, const QString &userCode, const QString &password)
{
    try {
        Db::Recordset rs = connection.OpenRecordset(
            QStringLiteral("Select UserCode, Pass From UserInfo Where UCase(UserCode) = ?"),
            {userCode.toUpper()});
        bool match = false;
        // Every row of the code is tried, so the time taken does not tell
        // which one matched.
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            if (PasswordHash::Verify(password, Values::ValueText(rs.Value(1))))
                match = true;
        return match;
    } catch (const std::exception &) {
        return false;
    }
}

QStringList GrantedModules(Db::Connection &connection, const QString &userCode, const QString &firmName)
{
    QStringList modules;
    try {
        Db::Recordset rs = connection.OpenRecordset(
            QStringLiteral("Select ModuleName From Authority Where UserCode = ? And FirmName = ?"),
            {userCode, firmName});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            modules << Values::ValueText(rs.Value(0));
    } catch (const std::exception &) {
        modules.clear();
    }
    return modules;
}

} // namespace LoginLogic
