/*
 * Turns the [Database] settings of TarvoLab.ini into a Location and opens a Connection on it.
 * InstalledLocation reads the setting for the main or cell data: an empty one gives a file path,
 * any other goes through connectionString, which parses, checks and rebuilds it. OpenLocation then
 * opens the file or the server, and OpenInstalled does both steps. Nothing is cached here, so a
 * call of InstalledLocation asks for the setting again.
 */
#include "platform/db/InstalledDatabase.h"

#include "platform/db/Connection.h"
#include "platform/system/InstallSettings.h"
#include "platform/system/Paths.h"

#include <libpq-fe.h>

#include <memory>

namespace Db {

namespace {

Error settingError(const QString &key, const QString &fault)
{
    return Error(Error::Kind::Usage,
                 QStringLiteral("The setting [Database] %1 of TarvoLab.ini cannot be used: %2. ").arg(key, fault));
}

// A value of a connection string, quoted as the client library reads it.
QString quotedValue(const char *value)
{
    // Backslashes are doubled before quotes are escaped; the other way round, the backslashes
    // added for the quotes would be doubled too. The value a'b becomes 'a\'b'.
    QString text = QString::fromUtf8(value);
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The setting as a connection string of keywords: a bare name is a service
// of the service file; a password is refused; the bound on reaching the
// server is added when the setting has none.
QString connectionString(const QString &key, const QString &setting, int connectTimeoutSeconds)
{
    const bool bareName = !setting.contains(QLatin1Char('=')) && !setting.contains(QLatin1String("://"));
    const QByteArray text = (bareName ? QStringLiteral("service=") + setting : setting).toUtf8();
    char *message = nullptr;
    // The parser fills in only what the text itself sets, so a password that the service file
    // supplies does not show up here. The smart pointer frees the options on the throwing paths as
    // well.
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption *)> options(PQconninfoParse(text.constData(), &message),
                                                                           PQconninfoFree);
    if (!options) {
        // The message must be copied before it is freed; it is null when the parser ran out of
        // memory.
        const QString why = message ? QString::fromUtf8(message).trimmed() : QStringLiteral("out of memory");
        PQfreemem(message);
        throw settingError(key, why);
    }
    QStringList parts;
    bool timeout = false;
    // The array lists the keywords the library knows and ends with a null keyword; those the
    // setting leaves out have a null value.
    for (const PQconninfoOption *o = options.get(); o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString keyword = QString::fromLatin1(o->keyword);
        if (keyword == QLatin1String("password"))
            throw settingError(key, QStringLiteral("it holds a password. Put the password in the password file "
                                                   "~/.pgpass or in the service file, or let the server "
                                                   "authenticate the user, and remove it from TarvoLab.ini"));
        timeout = timeout || keyword == QLatin1String("connect_timeout");
        parts << keyword + QLatin1Char('=') + quotedValue(o->val);
    }
    // A timeout of 0 or less adds no bound. With 10, the bare name labcell ends up as
    // service='labcell' connect_timeout=10.
    if (!timeout && connectTimeoutSeconds > 0)
        parts << QStringLiteral("connect_timeout=%1").arg(connectTimeoutSeconds);
    return parts.join(QLatin1Char(' '));
}

} // namespace

Location InstalledLocation(InstalledData which, int connectTimeoutSeconds)
{
    Location location;
    const bool main = which == InstalledData::Main;
    location.key = main ? QStringLiteral("Server") : QStringLiteral("CellServer");
    const QString setting = InstallSettings::WholeValue(QStringLiteral("Database/") + location.key).trimmed();
    if (setting.isEmpty())
        location.file = Paths::Resolve(main ? QStringLiteral("Data.mdb") : QStringLiteral("Data\\CellData.mdb"));
    else
        location.server = connectionString(location.key, setting, connectTimeoutSeconds);
    return location;
}

void OpenLocation(Connection &connection, const Location &location)
{
    if (!location.IsServer()) {
        connection.Open(location.file);
        return;
    }
    try {
        connection.OpenServer(location.server);
    } catch (const Error &e) {
        // Kind and engine code are kept, so callers can still tell failures apart.
        throw Error(e.kind(), QStringLiteral("%1 (TarvoLab.ini, [Database] %2). ").arg(e.Description(), location.key),
                    e.EngineCode());
    }
}

void OpenInstalled(Connection &connection, InstalledData which, int connectTimeoutSeconds)
{
    OpenLocation(connection, InstalledLocation(which, connectTimeoutSeconds));
}

} // namespace Db
