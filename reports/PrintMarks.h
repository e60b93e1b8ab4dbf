#pragma once
// Marking a booking printed: its booked tests get IsPrinted = 1, and the
// printing may be recorded as a Work row naming who printed it. The
// preview's export, the print dialog's partial print, batch printing and
// result entry all mark through here.
#include <QString>
#include <QStringList>

namespace Reports {

struct PrintMark {
    QString bookingId;        // the booking (its BookingID)
    QStringList testIds;      // only these of its tests; empty: every booked test
    bool addWork = false;     // add a Work row of today naming the printer
    QString userCode;         // who printed (the Work row's Printing)
};

// Writes the mark in one transaction with bound parameters. A blank
// booking writes nothing and returns false; a database failure throws
// Db::Error after the rollback.
bool MarkPrinted(const PrintMark &mark);

// The TestIDs of a comma list ("12, 14,,15" -> 12, 14, 15).
QStringList TestIdList(const QString &commaList);

} // namespace Reports
