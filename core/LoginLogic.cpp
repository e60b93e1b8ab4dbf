#include "core/LoginLogic.h"

#include "core/schema/PasswordHash.h"
#include "platform/db/Connection.h"
#include "core/schema/Schema.h"
#include "platform/system/InstallSettings.h"
#include "platform/values/Values.h"

namespace LoginLogic {

bool CheckUser(Db::Connection &connection, const QString &userCode, const QString &password)
{
    // UserCode is compared without regard to case by its collation.
    Db::Recordset rs = connection.OpenRecordset(
        QStringLiteral("Select UserCode, Pass From UserInfo Where UserCode = ?"), {userCode});
    bool match = false;
    // Every row of the code is tried, so the time taken does not tell
    // which one matched.
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
        if (PasswordHash::Verify(password, Values::ValueText(rs.Value(1))))
            match = true;
    return match;
}

QStringList GrantedModules(Db::Connection &connection, const QString &userCode, const QString &firmName)
{
    QStringList modules;
    Db::Recordset rs = connection.OpenRecordset(
        QStringLiteral("Select ModuleName From Authority Where UserCode = ? And FirmName = ?"),
        {userCode, firmName});
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
        modules << Values::ValueText(rs.Value(0));
    return modules;
}

QString DefaultFirmName()
{
    const QString firm = InstallSettings::Value(QStringLiteral("FirmName")).trimmed();
    if (!firm.isEmpty())
        return firm;
    return QLatin1String(Schema::SeedFirmName);
}

} // namespace LoginLogic
