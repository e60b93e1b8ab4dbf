#pragma once
// The login's checks against the main database, apart from its window.
#include <QString>
#include <QStringList>

namespace Db {
class Connection;
}

namespace LoginLogic {

// True when UserInfo holds a row whose user code equals userCode without
// regard to case and whose stored password hash matches the password (both
// passwords normalised the one way: trimmed and in capitals). A database
// that cannot answer is no wrong password: its Db::Error goes to the
// caller. The password is never logged or shown.
bool CheckUser(Db::Connection &connection, const QString &userCode, const QString &password);

// The ModuleName of every Authority row of the user code and firm name (both
// compared without regard to case, passed as parameters), in table order.
// Empty when there are none; a query that fails throws its Db::Error.
QStringList GrantedModules(Db::Connection &connection, const QString &userCode, const QString &firmName);

// The firm name of a login whose firm box was not used: "FirmName" in the
// installation settings (TarvoLab.ini in the program folder), else the firm
// of the delivered rights rows.
QString DefaultFirmName();

} // namespace LoginLogic
