#pragma once
// Generated laboratories for benchmarks (and the tests that need more rows
// than the demonstration folder): a program folder made by the same code as
// tarvo-makedb, filled with the bookings of a busy laboratory.
//
// For every day of the plan it writes the day's bookings with their booked
// tests, PatientTest and Work rows, result lines, receipts and some bills;
// beside them doctors, centres with rate lists, a test catalogue, and the
// cell-data rows of the analyser. The number series of CounterProfile are
// moved past what it wrote, so a screen's next number is a new one.
//
// The rows follow the screens' rules (BookingID from 1 upward, RegNo per day,
// BookingCode per centre within its counter type's period, Balance from the
// receipts), and every kind of row the saved queries tell apart occurs: a
// booking without receipts, with two, with a cancelled one, with a discount
// left Null; a booking without results, lines not filled or holding a single
// blank, tests booked through the haemogram profile; bookings not yet
// resulted or printed on the last days. Everything comes from a fixed seed:
// the same plan gives the same rows.
#include <QDate>
#include <QString>

namespace LabData {

struct Plan {
    QString name;                  // names the cached folder
    QDate first;                   // bookings from this day
    QDate last;                    // to this day, inclusive
    int bookingsPerDay = 150;
    int doctors = 300;
    int centres = 10;              // the laboratory's own centre "LAB" and others
    int tests = 150;               // besides the delivered haemogram tests
    int cellRows = 30000;          // analyser messages, spread over the days
};

// Ten years of a busy laboratory: 547,050 bookings from 2017-01-01 to
// 2026-12-26, 150 a day (2.2 million booked tests, 12 million result
// lines, 547,000 receipts, 55,000 bills, 1.1 million Work rows), 300
// doctors, 10 centres, 30,000 cell-data rows; Data.mdb of about 1.5 GB,
// made in about 40 seconds.
Plan TenYears();

// The last day of TenYears alone, with the same catalogue and doctors.
Plan OneDay();

// A few days with a few bookings each, for tests.
Plan Small();

// Fills the databases of an existing program folder made by tarvo-makedb
// without the demonstration rows. One transaction per database file.
bool Fill(const QString &folder, const Plan &plan, QString *error = nullptr);

// The folder of the plan under root (made and filled when it is not there
// yet, else reused as it is): root/<name>-<key>, the key naming the
// generator's version, the plan and the tables of the scripts, so that a
// change to any of them makes a new folder. Saved queries and indexes of a
// reused folder are brought to the scripts' (Schema::Upgrade). Returns the
// folder, or an empty text with *error set.
QString CachedFolder(const QString &root, const Plan &plan, QString *error = nullptr);

} // namespace LabData
