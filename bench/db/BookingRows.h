#pragma once
// The booking rows both database benchmarks write and read: the table on a
// database file, the dialect insert of one row, the dialect SELECT of a date
// range with a Like, and the values of row n.
#include <QDate>
#include <QString>
#include <QVariant>

namespace BenchDb {

inline const char *const kBookingTable = R"(
CREATE TABLE Booking (
  BookingID INTEGER PRIMARY KEY AUTOINCREMENT, BookingCode VARCHAR(20) COLLATE NOCASE, RegNo INTEGER,
  Dated DATETIME, Prefix VARCHAR(10) COLLATE NOCASE, Patient VARCHAR(50) COLLATE NOCASE, Sex VARCHAR(1) COLLATE NOCASE,
  AgeYear INTEGER, AgeMonth INTEGER, AgeDay INTEGER, Doctor VARCHAR(50) COLLATE NOCASE, DoctorID INTEGER,
  CentreCode VARCHAR(10) COLLATE NOCASE, Sample VARCHAR(30) COLLATE NOCASE, Amount DOUBLE, Discount DOUBLE,
  Paid DOUBLE, IsPrinted BOOLEAN, CCode VARCHAR(5) COLLATE NOCASE, Bookingtype VARCHAR(20) COLLATE NOCASE,
  Remarks LONGTEXT COLLATE NOCASE, CollCharges DOUBLE, SampleBy VARCHAR(30) COLLATE NOCASE,
  DelivaryDate DATETIME, UserCode VARCHAR(20) COLLATE NOCASE);
)";

inline const char *const kInsertJet =
    "Insert Into Booking (BookingCode, RegNo, Dated, Prefix, Patient, Sex, AgeYear, AgeMonth, AgeDay, Doctor, "
    "DoctorID, CentreCode, Sample, Amount, Discount, Paid, IsPrinted, CCode, Bookingtype, Remarks, CollCharges, "
    "SampleBy, DelivaryDate, UserCode) Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

inline const char *const kSelectJet =
    "Select BookingID, BookingCode, Dated, Patient, Amount From Booking "
    "Where Dated Between #3/1/2024# And #3/31/2024# And Patient Like 'A*' Order By BookingID";

inline const char *const kPatients[] = {"Ali Khan", "Kalindi Rao", "Ravi Das", "Anita Sen", "Zoe Paul"};

// One booking row, as the layer binds it.
inline QVariantList BookingRow(int n)
{
    const QDate day = QDate(2024, 1, 1).addDays(n % 365);
    return {QStringLiteral("B%1").arg(n), n % 300, day, QStringLiteral("Mr"), QString::fromUtf8(kPatients[n % 5]),
            QStringLiteral("M"), 20 + n % 60, n % 12, n % 28, QStringLiteral("Dr Rao"), n % 40, QStringLiteral("LAB"),
            QStringLiteral("BLOOD"), 100.0 + n % 900, 5.0, 50.0, n % 2 == 0, QStringLiteral("C01"),
            QStringLiteral("OPD"), QStringLiteral("no remarks"), 0.0, QStringLiteral("Self"), day.addDays(1),
            QStringLiteral("ADMIN")};
}

} // namespace BenchDb
