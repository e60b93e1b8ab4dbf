#pragma once
// The work-flow writes that results make on a booking: the IsOk ("fed") mark
// of the tests whose results are saved, the user of the
// first result save in its Work rows, and the flags of a booking whose
// results are deleted. The printed marks (IsPrinted = 1 and the Work row of
// a printing) are Reports::MarkPrinted's (reports/PrintMarks.h).
//
// Every statement runs on Globel::Deredarion with bound parameters, so the
// writes join a transaction the caller holds open; failures reach the
// caller as Db::Error.
#include <QString>

namespace WorkFlow {

// IsOk = 1 (fed) on the booking's lines of the test.
void MarkFed(const QString &bookingId, const QString &testId);

// Work.TestResult = the user code on every Work row of the booking (the
// first save of its results).
void RecordResultUser(const QString &bookingId, const QString &userCode);

// Whether a line of the booking has IsPrinted = 1.
bool IsPrinted(const QString &bookingId);

// The refusal of a delete: a booking with a printed line is deleted only by
// the user code exactly "Admin".
inline const char *const CannotDeleteText = "Sorry.... Entry Can`t Delete";

// "&Delete" of the result-entry screen: removes the booking's results. A
// blank booking deletes nothing (false). A booking with a printed line and
// a user code other than exactly "Admin": CannotDeleteText in an
// information box, nothing deleted (false). Otherwise, in one transaction:
// every TestResult row of the booking deleted, IsOk = 0 and IsPrinted = 0
// on every BookingItem row, every PatientDiagnose row deleted (true). The
// booking's Work rows and pictures stay. A database failure throws Db::Error
// after the rollback.
bool DeleteResults(const QString &bookingId, const QString &userCode);

} // namespace WorkFlow
