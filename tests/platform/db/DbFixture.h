#pragma once
// A database file made from a native script in a temporary folder, for the
// tests of the database layer.
#include "platform/db/Connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace DbTest {

// Writes a new database file from a script; returns its path.
inline QString MakeDatabase(const QTemporaryDir &dir, const QString &name, const char *script)
{
    const QString path = dir.filePath(name);
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char *message = nullptr;
    const int rc = sqlite3_exec(db, script, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    return path;
}

} // namespace DbTest
