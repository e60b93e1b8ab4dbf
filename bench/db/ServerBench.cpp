// The database layer on a database file and on a database server, the same
// work in one run:
//   (a) 10,000 dialect inserts of a 25-column booking row in one transaction,
//   (b) opening a recordset of those 10,000 rows,
//   (c) 1,000 runs of one cached dialect SELECT (a date range, a Like),
//   (d) 500 booking-shaped saves: one transaction that takes the number
//       series, stores the booking and its five tests.
// Prints each time, for both, and the ratio server / file.
//
//   build/bench/db/bench_db_server "host=/path/of/socket dbname=bench"
//
// The server's database must be empty; the bench makes its tables.
#include "bench/db/BookingRows.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerFunctions.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

using namespace BenchDb;

// Adds to the shared table an index on Dated, which the date range of the SELECT can use, and the
// two tables of the booking-shaped save. The series starts at 1.
const std::string kFileTables = std::string(kBookingTable) + R"(CREATE INDEX BookingByDated ON Booking (Dated);
CREATE TABLE BookingItem (BookingID INTEGER, TestCode VARCHAR(10) COLLATE NOCASE, Rate DOUBLE);
CREATE TABLE CounterProfile (CounterName VARCHAR(30) COLLATE NOCASE, CounterValue INTEGER);
INSERT INTO CounterProfile VALUES ('BOOKING', 1);
)";

// The same tables for the server. Names are quoted because PostgreSQL folds unquoted ones to lower
// case. IsPrinted is a SMALLINT here, and SERIAL numbers the bookings. The collation tarvo_nocase
// must exist before this script runs. A column added to the shared table has to be added here too.
const char *kServerTables = R"(
CREATE TABLE "Booking" (
  "BookingID" SERIAL PRIMARY KEY, "BookingCode" VARCHAR(20) COLLATE tarvo_nocase, "RegNo" INTEGER,
  "Dated" TIMESTAMP, "Prefix" VARCHAR(10) COLLATE tarvo_nocase, "Patient" VARCHAR(50) COLLATE tarvo_nocase,
  "Sex" VARCHAR(1) COLLATE tarvo_nocase, "AgeYear" INTEGER, "AgeMonth" INTEGER, "AgeDay" INTEGER,
  "Doctor" VARCHAR(50) COLLATE tarvo_nocase, "DoctorID" INTEGER, "CentreCode" VARCHAR(10) COLLATE tarvo_nocase,
  "Sample" VARCHAR(30) COLLATE tarvo_nocase, "Amount" DOUBLE PRECISION, "Discount" DOUBLE PRECISION,
  "Paid" DOUBLE PRECISION, "IsPrinted" SMALLINT, "CCode" VARCHAR(5) COLLATE tarvo_nocase,
  "Bookingtype" VARCHAR(20) COLLATE tarvo_nocase, "Remarks" TEXT COLLATE tarvo_nocase, "CollCharges" DOUBLE PRECISION,
  "SampleBy" VARCHAR(30) COLLATE tarvo_nocase, "DelivaryDate" TIMESTAMP, "UserCode" VARCHAR(20) COLLATE tarvo_nocase);
CREATE INDEX "BookingByDated" ON "Booking" ("Dated");
CREATE TABLE "BookingItem" ("BookingID" INTEGER, "TestCode" VARCHAR(10) COLLATE tarvo_nocase, "Rate" DOUBLE PRECISION);
CREATE TABLE "CounterProfile" ("CounterName" VARCHAR(30) COLLATE tarvo_nocase, "CounterValue" INTEGER);
INSERT INTO "CounterProfile" VALUES ('BOOKING', 1);
)";

constexpr int kRows = 10000, kSelects = 1000, kSaves = 500;


// The first three are totals for their whole block; save is the mean of one save.
struct Figures {
    double insert = 0, read = 0, select = 0, save = 0; // ms
};

// Runs the four measurements on one connection, with the same code for file and server. Booking
// must be empty at the start, since the read expects exactly kRows rows. The saves come last
// because they add 500 more bookings, which would change that count and the SELECT's work.
Figures run(Db::Connection &db)
{
    Figures f;
    QElapsedTimer t;
    t.start();
    db.BeginTrans();
    for (int n = 0; n < kRows; ++n)
        db.Execute(QString::fromLatin1(kInsertJet), BookingRow(n));
    // The commit is inside the measured time, as that is where the rows are made durable.
    db.CommitTrans();
    // Nanoseconds divided by 1e6 are milliseconds.
    f.insert = t.nsecsElapsed() / 1e6;

    t.restart();
    const Db::Recordset all = db.OpenRecordset(QStringLiteral("Select * From Booking"));
    f.read = t.nsecsElapsed() / 1e6;
    // A wrong count is only reported; the run goes on, and the restart below keeps the message out
    // of the next time.
    if (all.RecordCount() != kRows)
        std::fprintf(stderr, "read %d rows\n", all.RecordCount());

    t.restart();
    for (int n = 0; n < kSelects; ++n)
        db.OpenRecordset(QString::fromLatin1(kSelectJet));
    f.select = t.nsecsElapsed() / 1e6;

    t.restart();
    for (int n = 0; n < kSaves; ++n) {
        // Opened before the number is read, so that the reading, the raising of the series and the
        // six inserts belong to one transaction.
        Db::Transaction trans(db);
        // The number is read before the update raises it: the first save gets 1 and leaves 2, and
        // after 500 saves the series stands at 501.
        const int number = db.OpenRecordset(QStringLiteral("Select CounterValue From CounterProfile Where CounterName = 'BOOKING'"))
                               .Value(0).toInt();
        db.Execute(QStringLiteral("Update CounterProfile Set CounterValue = CounterValue + 1 Where CounterName = 'BOOKING'"));
        db.Execute(QString::fromLatin1(kInsertJet), BookingRow(number));
        // The five items take the series number as their BookingID, with the codes T0 to T4.
        for (int k = 0; k < 5; ++k)
            db.Execute(QStringLiteral("Insert Into BookingItem (BookingID, TestCode, Rate) Values (?, ?, ?)"),
                       {number, QStringLiteral("T%1").arg(k), 100.0});
        trans.Commit();
    }
    // Divided down to one save: 1,000 ms for all 500 would give 2 ms.
    f.save = t.nsecsElapsed() / 1e6 / kSaves;
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    // Exit codes: 2 for a wrong call, 1 for a database error, 0 for a finished run.
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_db_server CONNINFO (an empty database on the server)\n");
        return 2;
    }
    try {
        // Declared before the connections, so it is destroyed after them and the file is closed
        // before its folder goes.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        sqlite3 *raw = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // The raw handle makes the tables and is closed before the layer opens the file.
        sqlite3_exec(raw, kFileTables.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        Db::Connection file;
        file.Open(path);
        Db::Connection server;
        server.OpenServer(QString::fromLocal8Bit(argv[1]));
        // The functions script goes first, then the tables.
        server.ExecuteScript(Db::ServerFunctionsScript());
        server.ExecuteScript(QString::fromLatin1(kServerTables));

        // The two runs follow one another, file first, so they do not compete for the machine.
        const Figures a = run(file), b = run(server);
        std::printf("%-44s %12s %12s %8s\n", "", "file", "server", "ratio");
        const auto line = [](const char *what, double x, double y) {
            // Server divided by file: 2 ms on the file and 5 ms on the server print 2.50x, so
            // above 1 the server is slower.
            std::printf("%-44s %9.2f ms %9.2f ms %7.2fx\n", what, x, y, y / x);
        };
        line("(a) 10,000 inserts in one transaction", a.insert, b.insert);
        line("(b) recordset of 10,000 rows", a.read, b.read);
        line("(c) 1,000 cached dialect SELECTs", a.select, b.select);
        line("(d) one booking-shaped save (mean of 500)", a.save, b.save);
    } catch (const Db::Error &e) {
        std::fprintf(stderr, "bench_db_server: %s\n", e.Details().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
