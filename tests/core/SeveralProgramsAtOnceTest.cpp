// Several programs saving bookings into one laboratory database at the same
// time, on a database server and on the file of one computer: each save
// takes its number from the series and writes the booking and its five
// tests in one transaction. No number is taken twice, no booking is lost,
// none is half-written.
#include "core/GlobelData.h"
#include "platform/db/Transaction.h"
#include "tests/support/TestDbServer.h"
#include "tests/support/TestProgramFolder.h"

#include <QDate>
#include <QDeadlineTimer>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kPrograms = 3;
constexpr int kTestsPerBooking = 5;
constexpr int kSavingMs = 1500;

struct Tally {
    int saved = 0;
    int refused = 0;
};

// One program: bookings saved for a bounded time.
Tally SaveBookings(const Db::Location &location, int program)
{
    Tally tally;
    Globel::OpenMainDeredarions(location);
    Db::Connection &db = Globel::Deredarion();
    for (QDeadlineTimer deadline(kSavingMs); !deadline.hasExpired();) {
        try {
            Db::Transaction trans(db);
            const int id = Globel::TakeCounter(db, QStringLiteral("BookingID")).toInt();
            db.Execute(QStringLiteral("Insert Into Booking (BookingID, BookingCode, Dated, Patient, RegNo) "
                                      "Values (?, ?, ?, ?, ?)"),
                       {id, program, QDate(2026, 3, 10), QStringLiteral("Patient %1").arg(program), id});
            for (int t = 1; t <= kTestsPerBooking; ++t)
                db.Execute(QStringLiteral("Insert Into BookingItem (BookingID, ItemOrder, TestCode, Rate) "
                                          "Values (?, ?, ?, ?)"),
                           {id, t, QStringLiteral("T%1").arg(t), 10.5 * t});
            trans.Commit();
            ++tally.saved;
        } catch (const Db::Error &) {
            ++tally.refused;
        }
    }
    Globel::CloseDeredarions();
    return tally;
}

int Number(const char *sql)
{
    return Globel::GetValue(QString::fromLatin1(sql)).toInt();
}

void SaveAtOnceAndCheck(const Db::Location &location)
{
    Globel::CloseDeredarions();  // nothing open is handed to the programs
    int pipes[kPrograms][2];
    pid_t children[kPrograms];
    for (int p = 0; p < kPrograms; ++p) {
        ASSERT_EQ(pipe(pipes[p]), 0);
        children[p] = fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            // A program of its own; it never returns into the test runner.
            Tally tally{0, -1};
            try {
                tally = SaveBookings(location, p + 1);
            } catch (...) {
            }
            [[maybe_unused]] ssize_t n = write(pipes[p][1], &tally, sizeof tally);
            _exit(0);
        }
        close(pipes[p][1]);
    }
    int saved = 0;
    for (int p = 0; p < kPrograms; ++p) {
        Tally tally{0, -1};
        EXPECT_EQ(read(pipes[p][0], &tally, sizeof tally), ssize_t(sizeof tally));
        close(pipes[p][0]);
        int status = 0;
        waitpid(children[p], &status, 0);
        EXPECT_GT(tally.saved, 0) << "program " << p + 1;
        EXPECT_EQ(tally.refused, 0) << "program " << p + 1;
        saved += tally.saved;
    }

    Globel::OpenMainDeredarions(location);
    EXPECT_EQ(Number("Select Count(*) From Booking"), saved);
    EXPECT_EQ(Number("Select Count(*) From (Select Distinct BookingID From Booking) As d"), saved);
    EXPECT_EQ(Number("Select Count(*) From BookingItem"), saved * kTestsPerBooking);
    EXPECT_EQ(Number("Select Count(*) From Booking Where BookingID Not In "
                     "(Select BookingID From BookingItem Group By BookingID Having Count(*) = 5)"),
              0);
    // The series went on by exactly the bookings stored: none skipped.
    EXPECT_EQ(Number("Select Max(BookingID) From Booking"), saved);
    EXPECT_EQ(Number("Select CounterValue From CounterProfile Where CounterName = 'BookingID'"), saved + 1);
    Globel::CloseDeredarions();
}

} // namespace

TEST(SeveralProgramsAtOnce, OnTheFileOfOneComputer)
{
    TestProgramFolder folder;
    ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
    // The file's journal mode is set once, before the programs open it.
    Globel::OpenMainDeredarions(folder.MainDb());
    SaveAtOnceAndCheck(Db::Location::File(folder.MainDb()));
}

TEST(SeveralProgramsAtOnce, OnADatabaseServer)
{
    TARVO_REQUIRE_DB_SERVER();
    Db::Location location;
    location.server = TestDbServer::FreshLaboratory(TestDbServer::Laboratory::Main);
    ASSERT_FALSE(location.server.isEmpty());
    SaveAtOnceAndCheck(location);
}
