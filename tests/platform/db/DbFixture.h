#pragma once
// A database file made from a native script in a temporary folder, for the
// tests of the database layer.
#include "platform/db/Connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace DbTest {

// Bookings with a field of every kind, their items and a view over them.
inline constexpr char kBookingSchema[] = R"(
CREATE TABLE Booking (
  BookingID INTEGER PRIMARY KEY AUTOINCREMENT,
  Patient VARCHAR(50) COLLATE NOCASE,
  Notes LONGTEXT COLLATE NOCASE,
  Age INTEGER,
  Amount DOUBLE,
  Dated DATETIME,
  IsOk BOOLEAN,
  Photo LONGBLOB);
CREATE TABLE BookingItem (BookingID INTEGER, TestCode VARCHAR(10) COLLATE NOCASE);
CREATE VIEW BookingList AS SELECT Booking.BookingID, Patient, Dated, Amount * 2 AS Twice FROM Booking;
)";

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
