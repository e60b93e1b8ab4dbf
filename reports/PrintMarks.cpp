/*
 * Flags a booking's tests as printed and splits a comma list into separate test ids. The booking
 * id is trimmed and checked before a transaction is opened, and Commit comes last, so an exception
 * on the way leaves no test marked and no Work row behind.
 */
#include "reports/PrintMarks.h"

#include "core/GlobelData.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QDate>

namespace Reports {

bool MarkPrinted(const PrintMark &mark)
{
    const QString booking = mark.bookingId.trimmed();
    if (booking.isEmpty())
        return false;
    Db::Connection &db = Globel::Deredarion();
    Db::Transaction trans(db);
    if (mark.testIds.isEmpty()) {
        db.Execute(QStringLiteral("Update BookingItem Set IsPrinted = 1 Where BookingID = ?"), {booking});
    } else {
        // One update per test: "12,14" read through TestIdList gives two, and an id that is not
        // booked matches no row.
        for (const QString &test : mark.testIds)
            db.Execute(QStringLiteral("Update BookingItem Set IsPrinted = 1 Where BookingID = ? And TestID = ?"),
                       {booking, test});
    }
    if (mark.addWork)
        db.Execute(QStringLiteral("Insert Into Work (BookingID, Printing, Dated) Values (?, ?, ?)"),
                   {booking, mark.userCode, QDate::currentDate()});
    trans.Commit();
    return true;
}

QStringList TestIdList(const QString &commaList)
{
    QStringList ids;
    for (const QString &part : commaList.split(QLatin1Char(','))) {
        const QString id = part.trimmed();
        if (!id.isEmpty())
            ids << id;
    }
    return ids;
}

} // namespace Reports
