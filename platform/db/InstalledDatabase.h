#pragma once
// Where the installation keeps the laboratory's two databases, read from
// [Database] of TarvoLab.ini in the program folder. TarvoLab and TarvoLink
// open their databases only through here.
//
//   [Database]
//   Server=host=labserver dbname=lab user=tarvo   ; the main data
//   CellServer=service=labcell                    ; the cell data
//
// A value is a connection string of the server's client library
// ("key=value ...", or "postgresql://..."), or a bare service name from the
// service file. A key left out (or empty) keeps that database in its file
// below the program folder: Data.mdb, Data/CellData.mdb. The file never
// holds a password: the client's password file (~/.pgpass), the service
// file or the server's own authentication supplies it, and a setting with a
// password is refused.
#include "platform/db/DbError.h"

#include <QString>

namespace Db {

class Connection;

enum class InstalledData { Main, Cell };

struct Location {
    QString file;   // the database file, when no server is set
    QString server; // the connection string to open, when one is
    QString key;    // its setting in [Database]: "Server" or "CellServer"
    bool IsServer() const { return !server.isEmpty(); }
    static Location File(const QString &path)
    {
        Location location;
        location.file = path;
        return location;
    }
};

// The location of the main or cell data as TarvoLab.ini gives it now. A
// setting that cannot be used throws Error(Usage) naming the key and the
// fault (a password in it, a connection string that does not parse). The
// connection string gets connectTimeoutSeconds as its bound on reaching the
// server unless it sets one of its own.
Location InstalledLocation(InstalledData which, int connectTimeoutSeconds = 10);

// Opens the connection on the location: the existing file (a missing one
// is Error(FileNotFound)) or the server (an unreachable one is
// Error(Engine), its description naming the setting).
void OpenLocation(Connection &connection, const Location &location);

// Both in one: the connection on the installed main or cell data.
void OpenInstalled(Connection &connection, InstalledData which, int connectTimeoutSeconds = 10);

} // namespace Db
