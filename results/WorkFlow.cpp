/*
 * Keeps a booking's result state in step across its tables with bound statements on the main
 * connection. The two marking functions run one Update apiece and open no transaction;
 * DeleteResults opens its own because its three statements must take effect together.
 */
#include "results/WorkFlow.h"

#include "core/GlobelData.h"
#include "platform/db/Transaction.h"
#include "platform/prompt/Prompter.h"

namespace WorkFlow {

void MarkFed(const QString &bookingId, const QString &testId)
{
    Globel::Deredarion().Execute(QStringLiteral("Update BookingItem Set IsOk = 1 Where BookingID = ? And TestID = ?"),
                                 {bookingId, testId});
}

void RecordResultUser(const QString &bookingId, const QString &userCode)
{
    Globel::Deredarion().Execute(QStringLiteral("Update Work Set TestResult = ? Where BookingID = ?"),
                                 {userCode, bookingId});
}

bool IsPrinted(const QString &bookingId)
{
    return Globel::QueryHasRows(
        QStringLiteral("Select BookingID From BookingItem Where BookingID = ? And IsPrinted = 1"), {bookingId});
}

bool DeleteResults(const QString &bookingId, const QString &userCode)
{
    const QString booking = bookingId.trimmed();
    if (booking.isEmpty())
        return false;
    // The user code is tested first, so Admin skips the printed lookup. The comparison is
    // case-sensitive: "admin" is held to the printed rule.
    if (userCode != QLatin1String("Admin") && IsPrinted(booking)) {
        Forms::CurrentPrompter().Inform(QString::fromUtf8(CannotDeleteText));
        return false;
    }
    Db::Connection &db = Globel::Deredarion();
    // Lives until the function returns; an Execute that throws leaves before Commit, and none of
    // the three changes stays.
    Db::Transaction trans(db);
    db.Execute(QStringLiteral("Delete From TestResult Where BookingID = ?"), {booking});
    db.Execute(QStringLiteral("Update BookingItem Set IsOk = 0, IsPrinted = 0 Where BookingID = ?"), {booking});
    db.Execute(QStringLiteral("Delete From PatientDiagnose Where BookingID = ?"), {booking});
    trans.Commit();
    return true;
}

} // namespace WorkFlow
