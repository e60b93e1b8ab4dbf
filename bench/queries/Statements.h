#pragma once
// The selects that the screens and reports send, in the system's query
// dialect, with the values they bind taken from the database they run on.
#include <QDate>
#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

namespace Db {
class Connection;
}

namespace QueryBench {

// Recent values of one database: the last booking day and a booking of a
// few days before it with its receipt, bill, doctor and centre.
struct Values {
    QDate day;          // the last booking day
    QDate monthStart;   // the first day of its month
    QDate weekAgo;      // seven days before it
    qint64 bookingID = 0;
    QDate bookingDay;
    qint64 regNo = 0;
    qint64 bookingCode = 0;
    QString centre;     // the booking's centre
    QString otherCentre;
    QString receiptCode;
    qint64 billBookingID = 0;
    QString billNo;
    QString doctorCode;
    QString doctorName;
    qint64 doctorID = 0;
    qint64 bookedTestID = 0;  // a test of the booking
    QString patientStart;     // the first letters of its patient's name
    QDate cellDay;
    qint64 cellID = 0;

    // Reads them from the main and cell-data databases.
    static Values Read(Db::Connection &main, Db::Connection &cell);
};

enum class Kind {
    Screen,   // at a screen's Refresh, load or save: 10 ms at most
    Report,   // a report or list over a day or a month: 100 ms at most
    History,  // reads all of history by its nature: measured, no limit
};

struct Statement {
    Kind kind;
    const char *where;  // the screen or report that sends it
    QString sql;
    std::function<QVariantList(const Values &)> params;
    bool cell = false;  // runs on the cell-data database
};

const std::vector<Statement> &Statements();

} // namespace QueryBench
