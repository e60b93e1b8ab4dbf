/*
 * Supplies the query benchmark with its list of selects and with the sample values they are run
 * with. Values::Read picks real keys and dates out of one data folder, so that the lookups hit
 * rows that exist there; Statements gives one fixed list for every folder, in which each entry
 * turns such a Values into its parameters. The caller reads the values once per folder, after
 * opening both databases, and then runs each entry on the main or the cell-data connection as the
 * entry says. The reads in Values::Read depend on one another, so their order matters.
 */
#include "bench/queries/Statements.h"

#include "platform/db/Connection.h"

namespace QueryBench {

namespace {

// Gives the first column of the first row, or an invalid QVariant when the query returns no row.
// The callers convert the result straight away, so a missing row becomes an empty string or 0 and
// not an error. A MAX over an empty table is a different case: SQL still returns one row there,
// holding NULL, so it passes the row check below. A Db::Error from the connection is not caught
// here and reaches the caller of Values::Read.
QVariant First(Db::Connection &db, const QString &sql, const QVariantList &params = {})
{
    // The native call takes SQL in SQLite's own dialect and skips the translator that the measured
    // statements go through. That is why the queries of Values::Read may use LIMIT, while the
    // entries of the list are written in the Access manner with UCase, IIf, Date() and bracketed
    // names. Text moved from one group to the other has to change its dialect too. The params are
    // bound by position to the question marks.
    Db::Recordset rs = db.OpenRecordsetNative(sql, params);
    // The row check has to come first, as the field is read from the current row. Rows after the
    // first are ignored, so a query that can return several needs an ORDER BY if it matters which
    // one is taken; the lookup of the booked test below has one, the lookup of the receipt has
    // none.
    return rs.RecordCount() > 0 ? rs.Fields(0).Value() : QVariant();
}

using P = QVariantList;
using V = const Values &;

} // namespace

// Works in a chain: the newest booking day gives the date ranges and the cut-off for choosing a
// booking, that booking gives its centre, doctor, receipt and first test, and the newest billed
// booking gives the bill number. Moving a line above the one it draws on would look up an unset
// value without any error. The first connection must be the main database and the second the
// cell-data one, since only the last two reads use the second. A Db::Error ends the read, and the
// benchmark's main reports it and exits with 1.
Values Values::Read(Db::Connection &main, Db::Connection &cell)
{
    Values v;
    // The newest day that has a booking stands in for today in the statements that take a day as a
    // parameter, so they find rows even when the folder was generated some time ago. Entries that
    // say Date() in their SQL do not use it; they go by the date on which the benchmark runs, and
    // their row counts can change from one day to the next with the same folder. If Booking is
    // empty the day is invalid, and so are the dates derived from it.
    v.day = QDate::fromString(First(main, QStringLiteral("SELECT MAX(Dated) FROM Booking")).toString(), Qt::ISODate);
    // The month reports run from this date to day, both included, so they cover the month only up
    // to the newest booking. With day at 2024-03-17 this is 2024-03-01 and the range holds 17
    // dates; with day at 2024-03-01 it holds a single one. The time of a month report therefore
    // depends on where in its month the data ends, which matters when two differently dated
    // folders are compared.
    v.monthStart = QDate(v.day.year(), v.day.month(), 1);
    // Between includes both ends, so the range from here to day spans eight dates and not seven:
    // for 2024-03-17 it is the 10th to the 17th. The subtraction crosses month ends correctly, so
    // 2024-03-03 gives 2024-02-25. The patient search of the booking screen and the week list of
    // the history screen use this range, both together with patientStart.
    v.weekAgo = v.day.addDays(-7);
    // A booking of a few days back (resulted, paid, printed), else the
    // newest one.
    Db::Recordset b = main.OpenRecordsetNative(
        QStringLiteral("SELECT BookingID, Dated, RegNo, BookingCode, CentreCode, DoctorCode, Patient FROM Booking "
                       "WHERE Dated <= ? AND DoctorCode <> '' AND EXISTS (SELECT 1 FROM Receipt AS r "
                       "WHERE r.BookingID = Booking.BookingID) ORDER BY Dated DESC, BookingID LIMIT 1"),
        {v.day.addDays(-3).toString(Qt::ISODate)});
    // The query above wants a booking at least three days older than the newest one, with a doctor
    // code and a receipt. For a newest day of 2024-03-17 the cut-off is 2024-03-14. A folder whose
    // bookings all fall on one day can never meet that, so it always comes here and takes the
    // highest BookingID. This second query asks for neither a doctor nor a receipt, so the values
    // looked up from them below may stay empty or 0. Booking must hold at least one row, as the
    // fields are read next without another check.
    if (b.RecordCount() == 0)
        b = main.OpenRecordsetNative(QStringLiteral("SELECT BookingID, Dated, RegNo, BookingCode, CentreCode, "
                                                    "DoctorCode, Patient FROM Booking ORDER BY BookingID DESC LIMIT 1"));
    // The fields are read by position, 0 to 6, in the order of the select list. Both queries above
    // name the same seven columns in the same order; a column added or moved in one has to be
    // added or moved in the other and in these lines. This ID is the key for most of the
    // single-booking entries, among them the test grid, the result lines, the receipts and the
    // ledger, so those entries all measure the same booking.
    v.bookingID = b.Fields(0).Value().toLongLong();
    // Only the first ten characters are parsed, so a value stored with a time, such as 2024-03-14
    // 00:00:00, gives the same date as 2024-03-14. This is the day of the chosen booking and is
    // not the same as day: by the first query it lies at least three days earlier, by the second
    // it is the day of the booking with the highest ID. Entries that look for this one booking by
    // date must use bookingDay.
    v.bookingDay = QDate::fromString(b.Fields(1).Value().toString().left(10), Qt::ISODate);
    // The entries look a booking up by this number together with bookingDay, never by the number
    // alone, so the two have to come from the same row. Pairing it with day instead would usually
    // search for another booking or for none, and the statement would then be timed on an empty
    // result.
    v.regNo = b.Fields(2).Value().toLongLong();
    // Used with bookingDay and centre to load the booking by its code, the second way in which the
    // booking screen finds a booking. All three come from the same row, so the entry for loading
    // by booking code and the one for loading by RegNo lead to the same booking.
    v.bookingCode = b.Fields(3).Value().toLongLong();
    // The entries that take this value compare it through UCase on both sides, so its case does
    // not matter to them. The entries that compare the plain column with a parameter use the fixed
    // code LAB instead. The daily booking code combines this centre with day and not with
    // bookingDay, so it asks for the highest code on the newest day, on which this centre may have
    // no booking at all; MAX then still returns one row.
    v.centre = b.Fields(4).Value().toString();
    // Also the key for the two doctor lookups below, so it has to be set before them. The first
    // query above leaves out bookings with an empty code, the second does not. If the code is
    // empty or has no match in Doctor, the name stays empty and the ID is 0; the doctor reports of
    // the month then run all the same, with a parameter that may match few rows or none.
    v.doctorCode = b.Fields(5).Value().toString();
    // The searches append an asterisk, the Access wildcard, so a patient stored as ABCDEF is
    // searched for as ABC* and the chosen booking matches its own pattern. A name shorter than
    // three characters is kept whole. An empty one leaves the bare asterisk, which matches every
    // name that is not null and makes the search as wide as its date range. Three characters keep
    // the result larger than a search for the full name would.
    v.patientStart = b.Fields(6).Value().toString().left(3);
    // The centre code that sorts last. It goes with bookedTestID into the centre rate lookup, the
    // one entry that uses it. Nothing here compares it with centre, so in a folder with a single
    // centre the two are equal. A test without a rate at this centre gives an empty result, and
    // the lookup is still timed and listed with 0 rows.
    v.otherCentre = First(main, QStringLiteral("SELECT MAX(CentreCode) FROM Centre")).toString();
    // A booking taken by the first query above has at least one receipt, because of its EXISTS
    // condition; one taken by the second may have none, and the code is then empty. If there are
    // several receipts, the query sets no order and does not look at IsCancel, so whichever row
    // SQLite returns first is used. The receipt entries that search by ReceiptCode run with this
    // value, while the list of the booking's receipts goes by bookingID and leaves out cancelled
    // ones.
    v.receiptCode = First(main, QStringLiteral("SELECT ReceiptCode FROM Receipt WHERE BookingID = ?"), {v.bookingID})
                        .toString();
    // The choice of bookingID does not look at Bill, so that booking may have no bill. The bill
    // entries therefore work with a booking of their own, the highest BookingID found in Bill. It
    // can belong to another day, centre and patient than the values above, so it should not be
    // mixed with them in one statement. With no bills at all it is 0.
    v.billBookingID = First(main, QStringLiteral("SELECT MAX(BookingID) FROM Bill")).toLongLong();
    // Needs billBookingID, set just before. Searching by this number and searching by
    // billBookingID lead to the same bill, so the times of the two kinds of lookup can be
    // compared, both on the Bill table and on RptBill. Should a booking have more than one bill,
    // the first row returned decides the number. Without a bill the text is empty, and the lookups
    // by number run with that empty text.
    v.billNo = First(main, QStringLiteral("SELECT BillNo FROM Bill WHERE BookingID = ?"), {v.billBookingID}).toString();
    // The name as the Doctor table has it. The report of cases per doctor compares it with the
    // Doctor column of Booking, which is a separate copy of the name, and not with the table it
    // was read from. The report finds rows only where both hold the same text; where they differ
    // it is still timed, but on an empty result.
    v.doctorName = First(main, QStringLiteral("SELECT Doctor FROM Doctor WHERE DoctorCode = ?"), {v.doctorCode})
                       .toString();
    v.doctorID = First(main, QStringLiteral("SELECT DoctorID FROM Doctor WHERE DoctorCode = ?"), {v.doctorCode})
                     .toLongLong();
    // The query returns one row for each test of the booking, and First keeps the one with the
    // lowest ItemOrder. The value goes into the result lines both as TestProfileTestID and as
    // TestID, so depending on whether the test is a profile one of these two entries may return
    // few rows or none. The catalogue lines and the centre rate use it as well. A booking without
    // items gives 0.
    v.bookedTestID = First(main, QStringLiteral("SELECT TestID FROM BookingItem WHERE BookingID = ? ORDER BY ItemOrder"),
                           {v.bookingID})
                         .toLongLong();
    // Read from the cell-data database, which has its own newest day; it need not be the same as
    // day. The text is cut to ten characters as for bookingDay, so a time after the date does no
    // harm. The entry that lists the rows of a day passes this date together with false for
    // Captured, so if each row of that day has been captured already, the list is empty although
    // the day has rows.
    v.cellDay = QDate::fromString(First(cell, QStringLiteral("SELECT MAX(Cap_Date) FROM CellData")).toString().left(10),
                                  Qt::ISODate);
    // The highest ID, used for the lookup of a single row. It is found independently of cellDay,
    // so the row may carry another date than the one used for the day's list. An empty CellData
    // table gives 0 here and an invalid cellDay above, and both cell-data entries then run without
    // finding anything.
    v.cellID = First(cell, QStringLiteral("SELECT MAX(ID) FROM CellData")).toLongLong();
    // Returned by value as a snapshot of one folder. The ten-year folder and the one-day folder
    // each get their own, so the same statement runs with different keys on each of them. The
    // values are not refreshed, so rows deleted or added after this point are not reflected in
    // them.
    return v;
}

// The benchmark treats an entry by its kind and its label. Kind sets the limit on ten years: 10 ms
// for Screen, 100 ms for Report, none for History. The label is what --filter searches, ignoring
// case, and what is printed. If it contains (month) or (year), the entry is excused from the rule
// of five times the one-day time. For example, a report at 40 ms against 2 ms is listed as a miss
// without the tag, since 40 is over 10, and passes with it.
const std::vector<Statement> &Statements()
{
    // Built once, at the first call. An entry holds kind, label, SQL, a lambda that makes the
    // parameters, and a flag for the cell-data connection, which only the last two entries set.
    // The lambda must return as many values as the SQL has question marks, in the same order; a
    // date range used twice has to be passed twice. Fixed texts such as HEMO, LAB or OPD count on
    // the generated data containing them. Where they are absent, the statement is timed on no
    // rows, which shows in the rows columns of the output.
    static const std::vector<Statement> list = {
        // Booking screen: Refresh (numbers proposed), loading, save checks.
        {Kind::Screen, "booking: RegNo of the day", QStringLiteral("Select Max(RegNo) From Booking Where Dated = ?"),
         [](V v) { return P{v.day}; }},
        {Kind::Screen, "booking: CR number (year)",
         QStringLiteral("Select Max(CRNo) From Booking Where Year(Dated) = Year(?)"), [](V v) { return P{v.day}; }},
        {Kind::Screen, "booking: CR number of this year (year)",
         QStringLiteral("Select Max(CRNo) From Booking Where Year(Dated) = Year(Date())"), [](V) { return P{}; }},
        {Kind::Screen, "booking: centre's counter type",
         QStringLiteral("Select * From Centre Where UCase(CentreCode) = UCase(?)"), [](V v) { return P{v.centre}; }},
        {Kind::Screen, "booking: daily booking code",
         QStringLiteral("Select Max(BookingCode) From Booking Where UCase(CentreCode) = UCase(?) And Dated = ?"),
         [](V v) { return P{v.centre, v.day}; }},
        {Kind::Screen, "booking: monthly booking code (month)",
         QStringLiteral("Select Max(BookingCode) From Booking Where UCase(CentreCode) = UCase(?) "
                        "And Month(Dated) = Month(Date()) And Year(Dated) = Year(Date())"),
         [](V v) { return P{v.centre}; }},
        {Kind::Screen, "booking: yearly booking code (year)",
         QStringLiteral("Select Max(BookingCode) From Booking Where UCase(CentreCode) = UCase(?) "
                        "And Year(Dated) = Year(Date())"),
         [](V v) { return P{v.centre}; }},
        {Kind::Screen, "booking: counter", QStringLiteral("Select * From CounterProfile Where UCase(CounterName) = UCase(?)"),
         [](V) { return P{QStringLiteral("BookingID")}; }},
        {Kind::Screen, "booking: BookingID taken", QStringLiteral("Select BookingID From Booking Where BookingID = ?"),
         [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "booking: load by RegNo",
         QStringLiteral("Select * From Booking Where Dated = ? And RegNo = ? And UCase(CentreCode) = UCase(?)"),
         [](V v) { return P{v.bookingDay, v.regNo, v.centre}; }},
        {Kind::Screen, "booking: load by booking code",
         QStringLiteral("Select * From Booking Where Dated = ? And BookingCode = ? And UCase(CentreCode) = UCase(?)"),
         [](V v) { return P{v.bookingDay, v.bookingCode, v.centre}; }},
        {Kind::Screen, "booking: header by BookingID",
         QStringLiteral("Select * From Booking Where Ccode = 'C01' And BookingID = ?"), [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "booking: test grid", QStringLiteral(
             "Select Bookingitem.*,Test.TestName from Bookingitem inner join test on Bookingitem.testID=Test.TestID "
             "where  Bookingitem.BookingID = ? order by Itemorder "),
         [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "booking: printed lock",
         QStringLiteral("Select * From BookingItem Where BookingID = ? And IsPrinted = 1"), [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "booking: receipt check",
         QStringLiteral("Select * From Receipt Where BookingID = ? And IsCancel = False"), [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "booking: F1 on the date", QStringLiteral(
             "Select BookingID, Dated, BookingCode, Patient, Doctor From Booking Where Dated = ? "
             "Order By Dated Desc, BookingCode"),
         [](V v) { return P{v.day}; }},
        {Kind::Screen, "booking: F3 on the patient", QStringLiteral(
             "Select BookingID, Dated, BookingCode, RegNo, Patient, Sex, Doctor From Booking "
             "Where Patient Like ? And Dated Between ? And ?"),
         [](V v) { return P{v.patientStart + QLatin1Char('*'), v.weekAgo, v.day}; }},
        {Kind::Screen, "booking: doctor's list", QStringLiteral("select * from BrowseDoctorlist "), [](V) { return P{}; }},
        {Kind::Screen, "booking: sample list", QStringLiteral("select SampleName from Sample "), [](V) { return P{}; }},
        {Kind::Screen, "booking: prefix list", QStringLiteral("Select * From Prefix"), [](V) { return P{}; }},
        {Kind::Screen, "booking: doctor by code",
         QStringLiteral("Select * From Doctor Where UCase(DoctorCode) = UCase(?)"), [](V v) { return P{v.doctorCode}; }},
        {Kind::Screen, "booking: test by code", QStringLiteral("Select * From Test Where UCase(TestCode) = UCase(?)"),
         [](V) { return P{QStringLiteral("HEMO")}; }},
        {Kind::Screen, "booking: centre rate", QStringLiteral(
             "Select Rate From CentreRate Where UCase(CentreCode) = UCase(?) And TestID = ?"),
         [](V v) { return P{v.otherCentre, v.bookedTestID}; }},
        {Kind::Screen, "booking: Work row", QStringLiteral("Select * From Work Where BookingID = ?"),
         [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "booking: ledger of the booking",
         QStringLiteral("Select * From RptPatientLedger Where Booking.BookingID = ?"), [](V v) { return P{v.bookingID}; }},

        // Result sheet (booking screen's result mode and result entry).
        {Kind::Screen, "results: booking's tests by RegNo", QStringLiteral(
             "Select Booking.BookingID, Booking.BookingCode, Patient, Doctor, Remark, BookingItem.* From Booking "
             "Inner Join BookingItem On Booking.BookingID = BookingItem.BookingID "
             "Where Booking.RegNo = ? And Booking.Dated = ? Order By BookingItem.ItemOrder"),
         [](V v) { return P{v.regNo, v.bookingDay}; }},
        {Kind::Screen, "results: booking's tests by BookingID", QStringLiteral(
             "Select RegNo, Patient, Doctor, Remark, BookingItem.* From Booking "
             "Inner Join BookingItem On Booking.BookingID = BookingItem.BookingID "
             "Where BookingItem.BookingID = ? Order By BookingItem.ItemOrder"),
         [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "results: profile lines", QStringLiteral(
             "Select * From TestResult Where BookingID = ? And TestProfileTestID = ? Order By ItemOrder"),
         [](V v) { return P{v.bookingID, v.bookedTestID}; }},
        {Kind::Screen, "results: test lines", QStringLiteral(
             "Select * From TestResult Where BookingID = ? And TestID = ? Order By ItemOrder"),
         [](V v) { return P{v.bookingID, v.bookedTestID}; }},
        {Kind::Screen, "results: catalogue lines", QStringLiteral(
             "Select TestItem.TestID, ItemOrder, Item, TestValue, Unit, NormalMale, NormalDefault, Formula, HelpCode, "
             "Test.ResultPass, Test.PrintRefValue From TestItem Inner Join Test On TestItem.TestID = Test.TestID "
             "Where TestItem.TestID = ? Order By ItemOrder"),
         [](V v) { return P{v.bookedTestID}; }},
        {Kind::Screen, "results: age and sex",
         QStringLiteral("Select AgeDay, AgeMonth, AgeYear, Sex From Booking Where BookingID = ?"),
         [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "results: diagnoses", QStringLiteral("Select * From PatientDiagnose Where BookingID = ?"),
         [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "results: report ready",
         QStringLiteral("Select * From rpttestresult Where testresult.BookingID = ?"), [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "results: report of chosen tests", QStringLiteral(
             "Select * From rpttestresult Where testresult.BookingID = ? And testresult.TestID In (1, 2, 3, 5, 6)"),
         [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "results: culture report",
         QStringLiteral("Select * From RptTestResultCul Where testresult.BookingID = ?"), [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "results: F1 incomplete of the day", QStringLiteral(
             "Select Distinct Booking.BookingID, Booking.Dated, Booking.BookingCode, Booking.RegNo, Booking.Patient, "
             "Booking.Doctor From Booking Inner Join BookingItem On Booking.BookingID = BookingItem.BookingID "
             "Where Booking.Dated = ? And BookingItem.IsOk <> 1 Order By Booking.Dated Desc, Booking.RegNo"),
         [](V v) { return P{v.day}; }},
        {Kind::Screen, "results: F2 completed of the day", QStringLiteral(
             "Select BookingID, Dated, BookingCode, RegNo, Patient, Doctor From Booking Where Dated = ? "
             "And BookingID Not In (Select BookingID From BookingItem Where IsOk = 0) Order By Dated Desc, RegNo"),
         [](V v) { return P{v.bookingDay}; }},
        {Kind::Screen, "results: F4 earlier bookings due today", QStringLiteral(
             "Select Distinct Booking.BookingID, Booking.Dated, Booking.RegNo, Booking.BookingCode, Booking.Patient, "
             "Booking.Doctor From Booking Inner Join BookingItem On Booking.BookingID = BookingItem.BookingID "
             "Where Booking.Dated < Date() And BookingItem.DelivaryDate = Date() And BookingItem.IsOk = 0 "
             "Order By Booking.BookingCode"),
         [](V) { return P{}; }},
        {Kind::Screen, "results: printed before",
         QStringLiteral("Select IsPrinted From BookingItem Where BookingID = ? And IsPrinted = 1"),
         [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "results: comment notes", QStringLiteral("Select Code ,Heading,Detail from Spnote "),
         [](V) { return P{}; }},

        // Receipt screen.
        {Kind::Screen, "receipt: booking by date and RegNo",
         QStringLiteral("Select * From Booking Where Dated = ? And RegNo = ?"), [](V v) { return P{v.bookingDay, v.regNo}; }},
        {Kind::Screen, "receipt: booking's ledger",
         QStringLiteral("Select * From RptPatientLedger Where BookingID = ?"), [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "receipt: F1 today's balances", QStringLiteral(
             "Select BookingID, Dated, BookingCode, RegNo, Patient, Doctor, Amount, TDiscount, Net, Tpaid, Balance "
             "From RptPatientLedger Where RptPatientLedger.Dated = ? Order By booking.Dated Desc, RegNo"),
         [](V v) { return P{v.day}; }},
        {Kind::Report, "receipt: F4 balances (month)", QStringLiteral(
             "Select BookingID, Dated, BookingCode, RegNo, Patient, Doctor, Amount, TDiscount, Net, Tpaid, Balance "
             "From RptPatientLedger Where RptPatientLedger.Balance > 0 And [booking].[Dated] Between ? And ? "
             "Order By booking.Dated, Booking.RegNo"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Screen, "receipt: by code", QStringLiteral("Select * From Receipt Where ReceiptCode = ?"),
         [](V v) { return P{v.receiptCode}; }},
        {Kind::Screen, "receipt: date of the last one", QStringLiteral("Select Dated From Receipt Where ReceiptCode = ?"),
         [](V v) { return P{v.receiptCode}; }},
        {Kind::Screen, "receipt: the booking's receipts", QStringLiteral(
             "Select ReceiptCode, Dated, BookingCode, BookingID, BookingDate, DiscountAmount, paid, DiscountBy "
             "From Receipt Where BookingID = ? And IsCancel = False"),
         [](V v) { return P{v.bookingID}; }},
        {Kind::Report, "receipt: print list of a day", QStringLiteral(
             "Select Receipt.ReceiptCode, Receipt.Dated, Booking.Patient, Booking.RegNo, Booking.CRNo, "
             "Receipt.BookingDate, Receipt.DiscountAmount, Receipt.paid From Receipt Inner Join Booking "
             "On Receipt.BookingID = Booking.BookingID Where Receipt.IsCancel = False "
             "And Receipt.Dated Between ? And ? Order By Receipt.BookingID"),
         [](V v) { return P{v.day, v.day}; }},
        {Kind::Screen, "receipt: printed receipt", QStringLiteral("Select * From rptReceipt Where ReceiptCode = ?"),
         [](V v) { return P{v.receiptCode}; }},

        // Bill screen and day register.
        {Kind::Screen, "bill: of the booking", QStringLiteral("Select * From Bill Where BookingID = ?"),
         [](V v) { return P{v.billBookingID}; }},
        {Kind::Screen, "bill: by number", QStringLiteral("Select * From Bill Where BillNo = ?"),
         [](V v) { return P{v.billNo}; }},
        {Kind::Screen, "bill: lines", QStringLiteral("Select * From BillItem Where BookingID = ? Order By ItemOrder"),
         [](V v) { return P{v.billBookingID}; }},
        {Kind::Screen, "bill: printed bill", QStringLiteral("Select * From RptBill Where BillNo = ?"),
         [](V v) { return P{v.billNo}; }},
        {Kind::Screen, "bill: bills of bookings", QStringLiteral("Select * From RptBill Where BookingID = ?"),
         [](V v) { return P{v.billBookingID}; }},
        {Kind::Screen, "bill: centres", QStringLiteral("Select distinct CentreCode from Centre order by CentreCode"),
         [](V) { return P{}; }},
        {Kind::Screen, "day register: all", QStringLiteral(
             "Select Booking.BookingID, Booking.BookingCode, Patient, Doctor, Tests, Amount From Booking "
             "Inner Join PatientTest On Booking.BookingID = PatientTest.BookingID Where Booking.Dated = ? "
             "Order By Booking.BookingCode"),
         [](V v) { return P{v.day}; }},
        {Kind::Screen, "day register: billed", QStringLiteral(
             "Select Bill.BookingID, Bill.BookingCode, Patient, Doctor, Tests, Amount From Bill "
             "Inner Join PatientTest On Bill.BookingID = PatientTest.BookingID Where Bill.Dated = ? "
             "Order By Bill.BookingCode"),
         [](V v) { return P{v.day}; }},
        {Kind::Screen, "day register: unbilled", QStringLiteral(
             "Select Booking.BookingID, Booking.BookingCode, Patient, Doctor, Tests, Amount From Booking "
             "Inner Join PatientTest On Booking.BookingID = PatientTest.BookingID Where Booking.Dated = ? "
             "And Booking.BookingID Not In (Select BookingID From Bill Where Dated = ?) Order By Booking.BookingCode"),
         [](V v) { return P{v.day, v.day}; }},

        // Work lists and status.
        {Kind::Screen, "status update: pending bookings", QStringLiteral(
             "SELECT [Booking].[BookingID], [Booking].[Dated], [Booking].[BookingCode], [Booking].[Patient], "
             "[Booking].[Doctor], [BookingItem].[DelivaryDate], [BookingItem].[IsOk] "
             "FROM (Booking INNER JOIN BookingItem ON [Booking].[BookingID]=[BookingItem].[BookingID]) "
             "INNER JOIN Test ON [BookingItem].[TestID]=[Test].[TestID]"
             "GROUP BY [Booking].[BookingID], [Booking].[Dated], [Booking].[BookingCode], [Booking].[Patient], "
             "[Booking].[Doctor], [BookingItem].[DelivaryDate], [BookingItem].[IsOk]"
             "Having (((BookingItem.IsOk) = 0)) ORDER BY [Booking].[BookingID] DESC , [Booking].[BookingCode]"),
         [](V) { return P{}; }},
        {Kind::Screen, "work summary: results fed", QStringLiteral(
             "Select Booking.BookingCode, Booking.Dated, Booking.Patient, Booking.Doctor, PatientTest.Tests, "
             "BookingItem.TestCode, IIf(BookingItem.IsOk = 1, 'Yes', 'No') As OK, RptPatientLedger.Balance, "
             "Booking.BookingID, Booking.RegNo, BookingItem.IsPrinted From ((Booking Inner Join RptPatientLedger "
             "On Booking.BookingID = RptPatientLedger.BookingID) Inner Join BookingItem On Booking.BookingID = "
             "BookingItem.BookingID) Inner Join PatientTest On Booking.BookingID = PatientTest.BookingID "
             "Where Booking.Dated = ? And Booking.CentreCode = ? Order By Booking.BookingCode, 7"),
         [](V v) { return P{v.day, QStringLiteral("LAB")}; }},
        {Kind::Screen, "work summary: not printed", QStringLiteral(
             "Select Distinct Booking.BookingCode, Booking.Dated, Booking.Patient, Booking.Doctor, PatientTest.Tests, "
             "Booking.BookingID, Booking.RegNo From (Booking Inner Join BookingItem On Booking.BookingID = "
             "BookingItem.BookingID) Inner Join PatientTest On Booking.BookingID = PatientTest.BookingID "
             "Where Booking.Dated = ? And Booking.CentreCode = ? And BookingItem.IsPrinted = 0 "
             "Order By Booking.BookingCode"),
         [](V v) { return P{v.day, QStringLiteral("LAB")}; }},
        {Kind::Screen, "internet report: finished bookings", QStringLiteral(
             "Select Distinct Booking.BookingID, Booking.Dated, Booking.BookingCode, Booking.RegNo, "
             "Booking.CentreCode, Booking.Patient, Booking.Doctor, PatientTest.Tests, PatientTest.TestsInitial, "
             "Centre.Email From ((Booking Inner Join BookingItem On Booking.BookingID = BookingItem.BookingID) "
             "Inner Join PatientTest On Booking.BookingID = PatientTest.BookingID) Inner Join Centre "
             "On Booking.CentreCode = Centre.CentreCode Where Booking.Dated = ? And Booking.CentreCode = ? "
             "And Booking.BookingID Not In (Select BookingID From BookingItem Where IsOk = 0) "
             "Order By Booking.Dated Desc, Booking.BookingCode"),
         [](V v) { return P{v.bookingDay, QStringLiteral("LAB")}; }},
        {Kind::Screen, "history: bookings of a week", QStringLiteral(
             "Select Distinct Booking.BookingID, Booking.Dated, Booking.CentreCode, Booking.BookingCode, "
             "Booking.Patient, PatientTest.Tests, Booking.Doctor From ((Booking Inner Join BookingItem "
             "On Booking.BookingID = BookingItem.BookingID) Inner Join PatientTest On Booking.BookingID = "
             "PatientTest.BookingID) Left Join PatientDiagnose On Booking.BookingID = PatientDiagnose.BookingID "
             "Where Booking.Dated Between ? And ? And Booking.Patient Like ? Order By Booking.Dated"),
         [](V v) { return P{v.weekAgo, v.day, v.patientStart + QLatin1Char('*')}; }},
        {Kind::Screen, "history: booking slip", QStringLiteral(
             "Select Booking.*, BookingItem.DelivaryDate, Test.TestCode, Test.TestName, Test.Rate, PatientTest.Tests, "
             "PatientTest.TestsInitial From ((Booking Inner Join BookingItem On Booking.BookingID = "
             "BookingItem.BookingID) Inner Join Test On BookingItem.TestID = Test.TestID) Inner Join PatientTest "
             "On Booking.BookingID = PatientTest.BookingID Where Booking.BookingID = ?"),
         [](V v) { return P{v.bookingID}; }},
        {Kind::Screen, "delete bookings: list of a day", QStringLiteral(
             "Select Booking.BookingID, Booking.Dated, Booking.BookingCode, Booking.Patient, PatientTest.Tests "
             "From Booking Inner Join PatientTest On Booking.BookingID = PatientTest.BookingID "
             "Where Booking.Dated Between ? And ? Order By Booking.Dated, Booking.BookingCode"),
         [](V v) { return P{v.day, v.day}; }},
        {Kind::Screen, "delete bookings: count of a day",
         QStringLiteral("Select Count(*) From Booking Where Dated Between ? And ?"), [](V v) { return P{v.day, v.day}; }},

        // Menu reports and report texts, over the last day or its month.
        {Kind::Report, "report: today booking", QStringLiteral("Select * From rptPatientLedger Where Dated = Date()"),
         [](V) { return P{}; }},
        {Kind::Report, "report: today booking of a centre", QStringLiteral(
             "Select * From rptPatientLedger Where Dated = Date() And UCase(CentreCode) = ?"),
         [](V) { return P{QStringLiteral("LAB")}; }},
        {Kind::Report, "report: day report (month)",
         QStringLiteral("Select * From RptPatientLedger Where Dated Between ? And ?"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: day report of a centre (month)", QStringLiteral(
             "Select * From RptPatientLedger Where Dated Between ? And ? And UCase(CentreCode) = UCase(?)"),
         [](V v) { return P{v.monthStart, v.day, QStringLiteral("LAB")}; }},
        {Kind::Report, "report: day collection (month)", QStringLiteral(
             "Select Booking.Dated As [Booking dated], Receipt.ReceiptCode, Booking.Prefix, Booking.Patient, "
             "Booking.Amount, UCase(Booking.CentreCode) As Centre, Receipt.DiscountAmount, "
             "Booking.Amount-Receipt.DiscountAmount As [Net Amount], Receipt.paid, [Net Amount]-[paid] As Balance, "
             "Receipt.Dated From ((Booking Inner Join Receipt On Booking.BookingID = Receipt.BookingID) "
             "Inner Join PatientTest On Booking.BookingID = PatientTest.BookingID) Inner Join Centre "
             "On Booking.CentreCode = Centre.CentreCode Where Booking.Dated Between ? And ? "
             "Order By Booking.Dated, Receipt.ReceiptCode"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: receipt book (month)", QStringLiteral(
             "Select Receipt.BookingDate, Receipt.BookingID, Receipt.Dated, Receipt.ReceiptCode, Booking.Prefix, "
             "Booking.Patient, Booking.Sex, Booking.Amount, Centre.CentreName, Receipt.DiscountPercent, "
             "Receipt.DiscountAmount, Receipt.paid, Receipt.IsCancel, Receipt.Remark From ((Booking Inner Join "
             "Centre On Booking.CentreCode = Centre.CentreCode) Inner Join PatientTest On Booking.BookingID = "
             "PatientTest.BookingID) Inner Join Receipt On Booking.BookingID = Receipt.BookingID "
             "Where Receipt.Dated Between ? And ?"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: receipt cancellation (month)", QStringLiteral(
             "Select Receipt.Dated, Receipt.ReceiptCode, Booking.Prefix, Booking.Patient, Receipt.paid, "
             "Receipt.Remark, Receipt.IsCancel From ((Booking Inner Join Centre On Booking.CentreCode = "
             "Centre.CentreCode) Inner Join PatientTest On Booking.BookingID = PatientTest.BookingID) Inner Join "
             "Receipt On Booking.BookingID = Receipt.BookingID Where Receipt.Dated Between ? And ? "
             "And Receipt.IsCancel = True"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: doctor summary (month)", QStringLiteral(
             "Select Doctor.DoctorCode, Doctor.Initial, Doctor.Doctor, Count(Booking.BookingID) As Cases, "
             "Sum(Booking.Amount) As TAmount, Sum(rptPatientLedger.TDiscount) As Discount, [Tamount]-[Discount] "
             "As Tpaid From (Booking Left Join Doctor On Booking.DoctorID = Doctor.DoctorID) Inner Join "
             "rptPatientLedger On Booking.BookingID = rptPatientLedger.BookingID Where Booking.Dated Between ? "
             "And ? Group By Doctor.DoctorCode, Doctor.Initial, Doctor.Doctor Order By Doctor.DoctorCode"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: doctor list", QStringLiteral("Select Doctor.* from Doctor"), [](V) { return P{}; }},
        {Kind::History, "report: previous balance", QStringLiteral(
             "Select * From RptPatientLedger Where Balance > 0 And Dated < Date()"),
         [](V) { return P{}; }},
        {Kind::Report, "report: date-wise billing (month)", QStringLiteral(
             "Select Bill.Dated, BillNo, RegNo, Prefix, Patient, Sex, AgeDay, AgeMonth, AgeYear, Doctor, Amount, "
             "Discount, Net, CentreCode From Bill Where Bill.Dated Between ? And ? Order By BillNo"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: today pending", QStringLiteral(
             "Select Booking.Dated, Booking.BookingCode, Booking.BookingID, BookingItem.TestCode, Booking.Prefix, "
             "Booking.Patient, BookingItem.DelivaryDate, PatientTest.Tests, Test.TestName, Centre.CentreCode, "
             "Centre.CentreName From (((Booking Inner Join BookingItem On Booking.BookingID = BookingItem.BookingID) "
             "Inner Join Test On BookingItem.TestID = Test.TestID) Inner Join PatientTest On Booking.BookingID = "
             "PatientTest.BookingID) Inner Join Centre On Booking.CentreCode = Centre.CentreCode "
             "Group By Booking.Dated, Booking.BookingCode, Booking.BookingID, BookingItem.TestCode, Booking.Prefix, "
             "Booking.Patient, BookingItem.DelivaryDate, PatientTest.Tests, Test.TestName, Centre.CentreCode, "
             "Centre.CentreName, BookingItem.IsOk Having BookingItem.DelivaryDate = Date() And BookingItem.IsOk = 0 "
             "Order By Booking.Dated, Booking.BookingCode"),
         [](V) { return P{}; }},
        {Kind::Report, "report: test pending", QStringLiteral(
             "Select BookingItem.DelivaryDate, BookingItem.TestCode, Booking.BookingCode, Test.TestName, "
             "Booking.Prefix, Booking.Patient, Booking.Doctor, Centre.CentreCode, Centre.CentreName From ((Booking "
             "Inner Join BookingItem On Booking.BookingID = BookingItem.BookingID) Inner Join Test On "
             "BookingItem.TestID = Test.TestID) Inner Join Centre On Booking.CentreCode = Centre.CentreCode "
             "Group By BookingItem.DelivaryDate, BookingItem.TestCode, Booking.BookingCode, Test.TestName, "
             "Booking.Prefix, Booking.Patient, Booking.Doctor, Centre.CentreCode, Centre.CentreName, BookingItem.IsOk "
             "Having BookingItem.DelivaryDate = Date() And BookingItem.IsOk = 0 "
             "Order By BookingItem.TestCode, Booking.BookingCode"),
         [](V) { return P{}; }},
        {Kind::Report, "report: sample collection (month)", QStringLiteral(
             "Select Booking.Dated, Centre.CentreName, Booking.SampleBy, Sum(BookingItem.Rate) As Amount, "
             "Owner.FirmName, Booking.CollCharges From (((Owner Inner Join Booking On Owner.CCode = Booking.CCode) "
             "Inner Join Centre On Booking.CentreCode = Centre.CentreCode) Inner Join BookingItem On "
             "Booking.BookingID = BookingItem.BookingID) Inner Join Test On BookingItem.TestID = Test.TestID "
             "Group By Booking.Dated, Centre.CentreName, Booking.SampleBy, Owner.FirmName, Booking.CollCharges "
             "Having Booking.Dated Between ? And ?"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: samples taken (month)", QStringLiteral(
             "Select Booking.SampleBy, Booking.Dated, Booking.BookingCode, Booking.Patient, Booking.Doctor, "
             "Centre.CentreName, Booking.Sample, Booking.Amount, Owner.FirmName From (Owner Inner Join Booking "
             "On Owner.CCode = Booking.CCode) Inner Join Centre On Booking.CentreCode = Centre.CentreCode "
             "Where Booking.Dated Between ? And ? Order By Booking.Dated, Booking.SampleBy, Booking.BookingCode"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: today's work list", QStringLiteral(
             "Select Owner.FirmName, BookingItem.TestCode, Booking.Dated, Booking.BookingCode, Booking.BookingID, "
             "Booking.Prefix, Booking.Patient, Booking.Doctor, Test.TestName From (((Owner Inner Join Booking On "
             "Owner.CCode = Booking.CCode) Left Join Doctor On Booking.DoctorID = Doctor.DoctorID) Inner Join "
             "BookingItem On Booking.BookingID = BookingItem.BookingID) Inner Join Test On BookingItem.TestID = "
             "Test.TestID Where Booking.Dated = Date() Order By BookingItem.TestCode, Booking.Dated, "
             "Booking.BookingCode"),
         [](V) { return P{}; }},
        {Kind::Report, "report: collection summary (month)", QStringLiteral(
             "Select Dated, Sum(Amount) As DAmount, Sum(TDiscount) As DDiscount, Sum(Net) As DNet, Sum(Tpaid) As "
             "DTpaid, Sum(Balance) As DBalance, Count(Patient) As CountOfPatient From rptPatientLedger "
             "Group By Dated, CentreCode Having Dated Between ? And ? Order By Dated"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: test account (month)", QStringLiteral(
             "Select Booking.Dated, BookingItem.TestCode, Test.TestName, Count(BookingItem.TestCode) As Times, "
             "Sum(BookingItem.Rate) As Amount From (Booking Inner Join BookingItem On Booking.BookingID = "
             "BookingItem.BookingID) Inner Join Test On BookingItem.TestID = Test.TestID Group By Booking.Dated, "
             "BookingItem.TestCode, Test.TestName Having Booking.Dated Between ? And ? Order By Booking.Dated"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: test-wise (month)", QStringLiteral(
             "Select Booking.Dated, Test.TestCode, Test.TestName, Booking.BookingCode, Booking.Prefix, "
             "Booking.Patient, Booking.Doctor From (Booking Inner Join BookingItem On Booking.BookingID = "
             "BookingItem.BookingID) Inner Join Test On BookingItem.TestID = Test.TestID Where Booking.Dated "
             "Between ? And ? And Booking.CentreCode = ? Order By Booking.Dated, Test.TestCode, Booking.BookingCode"),
         [](V v) { return P{v.monthStart, v.day, QStringLiteral("LAB")}; }},
        {Kind::Report, "report: centre-wise collection (month)", QStringLiteral(
             "Select Centre.CentreName, Booking.Dated, BookingItem.TestCode, Test.TestName, "
             "Count(BookingItem.TestCode) As Times, Sum(BookingItem.Rate) As Amount From ((Booking Inner Join "
             "Centre On Booking.CentreCode = Centre.CentreCode) Inner Join BookingItem On Booking.BookingID = "
             "BookingItem.BookingID) Inner Join Test On BookingItem.TestID = Test.TestID Group By "
             "Centre.CentreName, Booking.Dated, BookingItem.TestCode, Test.TestName Having Booking.Dated Between ? "
             "And ?"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: doctor account (month)", QStringLiteral(
             "Select Booking.Dated, Booking.DoctorCode, Doctor.Initial, Doctor.Doctor, Count(Booking.BookingID) As "
             "Cases, Sum(Booking.Amount) As TAmount, Sum(rptPatientLedger.TDiscount) As Discount, "
             "[Tamount]-[Discount] As Tpaid From (Booking Left Join Doctor On Booking.DoctorID = Doctor.DoctorID) "
             "Inner Join rptPatientLedger On Booking.BookingID = rptPatientLedger.BookingID Group By Booking.Dated, "
             "Booking.DoctorCode, Doctor.Initial, Doctor.Doctor Having Booking.Dated Between ? And ? "
             "And Booking.DoctorCode = ? Order By Booking.Dated, Booking.DoctorCode"),
         [](V v) { return P{v.monthStart, v.day, v.doctorCode}; }},
        {Kind::Report, "report: compliment (month)", QStringLiteral(
             "Select Doctor.Doctor, Doctor.DoctorCode, TestGroup.GroupName, Count(Booking.Patient) As TPatient, "
             "Sum(BookingItem.Rate) As Amount, Doctor.Compliment, Booking.Dated From (((Booking Inner Join Doctor "
             "On Booking.DoctorID = Doctor.DoctorID) Inner Join BookingItem On Booking.BookingID = "
             "BookingItem.BookingID) Inner Join Test On BookingItem.TestID = Test.TestID) Inner Join TestGroup On "
             "Test.GroupID = TestGroup.GroupID Group By Doctor.Doctor, Doctor.DoctorCode, TestGroup.GroupName, "
             "Doctor.Compliment, Booking.Dated Having Booking.Dated Between ? And ?"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Screen, "report: result report of a booking", QStringLiteral(
             "Select Distinct TESTRESULT.BookingID, BookingItem.ItemOrder, TESTRESULT.TestID, TESTRESULT.ItemOrder, "
             "TestGroup.GroupName, TESTRESULT.Item, TESTRESULT.Unit, TESTRESULT.Normal, BOOKING.*, Doctor.Desgn, "
             "Doctor.Initial, BookingItem.DelivaryDate, rptPatientLedger.Balance, Test.ResultPass, "
             "Centre.CentreName, Centre.Add1, Centre.Add2, Centre.Add3, Centre.Phone1, Centre.Phone2, "
             "Centre.Phone3, TESTRESULT.TestValue, Owner.*, TESTRESULT.TestValueDesc From (((((((Owner Inner Join "
             "Booking On Owner.CCode = Booking.CCode) Left Join Doctor On Booking.DoctorID = Doctor.DoctorID) Inner "
             "Join TESTRESULT On Booking.BookingID = TESTRESULT.BookingID) Inner Join rptPatientLedger On "
             "Booking.BookingID = rptPatientLedger.BookingID) Inner Join BookingItem On (TESTRESULT.BookingID = "
             "BookingItem.BookingID) And (TESTRESULT.TestID = BookingItem.TestID)) Inner Join Test On "
             "BookingItem.TestID = Test.TestID) Inner Join TestGroup On Test.GroupID = TestGroup.GroupID) Inner "
             "Join Centre On Booking.CentreCode = Centre.CentreCode Where TESTRESULT.TestValue <> ' ' And "
             "TESTRESULT.IsFill = 1 And TESTRESULT.BookingID = ? Order By TESTRESULT.BookingID, "
             "BookingItem.ItemOrder, TESTRESULT.ItemOrder"),
         [](V v) { return P{v.bookingID}; }},
        {Kind::Report, "report: day balances of a centre (month)", QStringLiteral(
             "Select * From RptPatientLedger Where Balance > 0 And Dated Between ? And ? And centreCode = ?"),
         [](V v) { return P{v.monthStart, v.day, QStringLiteral("LAB")}; }},
        {Kind::Report, "report: patient ledger (month)",
         QStringLiteral("Select * From RptPatientLedger Where Dated Between ? And ?"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: date-wise test account (month)",
         QStringLiteral("Select * From RptTestAccountDatewise Where Dated Between ? And ?"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: cases per doctor (month)", QStringLiteral(
             "Select Booking.Dated, Booking.DoctorCode, Doctor.Doctor, Count(Booking.BookingID) As Cases From "
             "Booking Left Join Doctor On Booking.DoctorID = Doctor.DoctorID Where Booking.Dated Between ? And ? "
             "And Booking.Doctor = ? Group By Booking.Dated, Booking.DoctorCode, Doctor.Doctor "
             "Order By Booking.DoctorCode"),
         [](V v) { return P{v.monthStart, v.day, v.doctorName}; }},
        {Kind::Report, "report: collection summery template (month)",
         QStringLiteral("Select * From rptmonthsummery Where Dated Between ? And ?"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: month summary by booking type (month)", QStringLiteral(
             "Select * From RptMonthSummaryWardBed Where Dated Between ? And ? And UCase(Bookingtype) = UCase(?) "
             "And UCase(CentreCode) = UCase(?)"),
         [](V v) { return P{v.monthStart, v.day, QStringLiteral("OPD"), QStringLiteral("LAB")}; }},
        {Kind::Report, "report: month summary by group (month)", QStringLiteral(
             "Select * From RptMonthSummary Where Dated Between ? And ? And UCase(GroupName) = UCase(?) "
             "And UCase(CentreCode) = UCase(?)"),
         [](V v) { return P{v.monthStart, v.day, QStringLiteral("BIOCHEMISTRY"), QStringLiteral("LAB")}; }},
        {Kind::Report, "report: centre-wise test account (month)", QStringLiteral(
             "Select * From RptCentreWiseTestAccount Where Dated Between ? And ? And UCase(centreCode) = UCase(?)"),
         [](V v) { return P{v.monthStart, v.day, QStringLiteral("LAB")}; }},
        {Kind::Report, "report: day test amount (month)", QStringLiteral(
             "Select Booking.BookingID, Booking.Dated, Booking.BookingCode, Booking.Prefix, Booking.Patient, "
             "Booking.Doctor, Booking.Amount, Sum(Receipt.DiscountAmount) As TDiscount, ([Amount]-[Tdiscount]) As "
             "Net, Sum(Receipt.paid) As Tpaid, IIf(IsNull([amount]-[Tpaid]-[Tdiscount]),[amount],"
             "[amount]-[Tpaid]-[Tdiscount]) As Balance, Centre.CentreCode, Centre.CentreName From ((Booking Left "
             "Join Receipt On Booking.BookingID = Receipt.BookingID) Inner Join PatientTest On Booking.BookingID = "
             "PatientTest.BookingID) Inner Join Centre On Booking.CentreCode = Centre.CentreCode Where "
             "Booking.Dated Between ? And ? Group By Booking.BookingID, Booking.Dated, Booking.BookingCode, "
             "Booking.Prefix, Booking.Patient, Booking.Doctor, Booking.Amount, Centre.CentreCode, "
             "Centre.CentreName Order By Booking.Dated, Booking.BookingCode"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: doctor account detail (month)", QStringLiteral(
             "Select Booking.Dated, Doctor.DoctorCode, Doctor.Initial, Doctor.Doctor, Booking.BookingID, "
             "Booking.BookingCode, Booking.Prefix, Booking.Patient, PatientTest.Tests, Booking.Sample, "
             "Booking.CentreCode, Centre.CentreName, rptPatientLedger.Amount, rptPatientLedger.TDiscount, "
             "rptPatientLedger.Net, rptPatientLedger.Tpaid, rptPatientLedger.Balance From (((Booking Left Join "
             "Doctor On Booking.DoctorID = Doctor.DoctorID) Inner Join rptPatientLedger On Booking.BookingID = "
             "rptPatientLedger.BookingID) Inner Join PatientTest On Booking.BookingID = PatientTest.BookingID) "
             "Inner Join Centre On Booking.CentreCode = Centre.CentreCode Where Booking.Dated Between ? And ? "
             "And Doctor.DoctorCode = ? Order By Booking.Dated, Doctor.DoctorCode"),
         [](V v) { return P{v.monthStart, v.day, v.doctorCode}; }},
        {Kind::Report, "report: test-wise patients (month)", QStringLiteral(
             "Select BookingItem.TestCode, Booking.RegNo From Booking Inner Join BookingItem On Booking.BookingID = "
             "BookingItem.BookingID Where Booking.Dated Between ? And ? Order By BookingItem.TestCode, Booking.RegNo"),
         [](V v) { return P{v.monthStart, v.day}; }},
        {Kind::Report, "report: lab rate list", QStringLiteral(
             "SELECT DISTINCT TestGroup.GroupName, Test.TestID, Test.TestCode, Test.TestInitial, Test.TestName, "
             "Test.Rate, Test.ReportDays, Test.TestType FROM TestGroup INNER JOIN Test ON TestGroup.GroupID = "
             "Test.GroupID"),
         [](V) { return P{}; }},
        {Kind::Screen, "report: centre pick", QStringLiteral("Select distinct CentreCode, centrename from centre "),
         [](V) { return P{}; }},
        {Kind::Screen, "report: doctor pick",
         QStringLiteral("Select distinct Doctorcode, Doctor from Doctor order by Doctor"), [](V) { return P{}; }},
        {Kind::History, "report: booking types pick", QStringLiteral("Select distinct Bookingtype from Booking "),
         [](V) { return P{}; }},
        {Kind::History, "report: booking centres pick", QStringLiteral("Select distinct CentreCode from BOOKING "),
         [](V) { return P{}; }},
        {Kind::History, "booking: F1 identity list",
         QStringLiteral(" Select Distinct Careof as Identity from Booking "), [](V) { return P{}; }},

        // Test master and other masters.
        {Kind::Screen, "test master: search", QStringLiteral("Select * From BrowseTestList"), [](V) { return P{}; }},
        {Kind::Screen, "test master: revise tests", QStringLiteral("Select * From rptReviseTest"), [](V) { return P{}; }},
        {Kind::Screen, "doctor master: revise doctors",
         QStringLiteral("Select * From RptReviseDoctor Order By Doctor"), [](V) { return P{}; }},
        {Kind::Screen, "login: user", QStringLiteral(
             "Select * From UserInfo Where UCase(UserCode) = UCase(?) And UCase(Pass) = UCase(?)"),
         [](V) { return P{QStringLiteral("ADMIN"), QStringLiteral("x")}; }},
        {Kind::Screen, "login: rights", QStringLiteral(
             "Select * From Authority Where FirmName = ? And UserCode = ? Order By SNo"),
         [](V) { return P{QStringLiteral("TARVO"), QStringLiteral("ADMIN")}; }},
        {Kind::Screen, "start-up: switches", QStringLiteral("Select * From MasterList"), [](V) { return P{}; }},

        // Cell-data screen and panel.
        {Kind::Screen, "cell data: rows of a day", QStringLiteral(
             "Select ID, SampleNo, Format(Cap_Date, 'dd/mm/yy') As Cap_Date, Format(Cap_Time, 'HH:nn') As Cap_Time "
             "From CELLDATA Where Cap_Date = ? And Captured = ? Order By SampleNo"),
         [](V v) { return P{v.cellDay, false}; }, true},
        {Kind::Screen, "cell data: one row", QStringLiteral("Select * From CellData Where ID = ?"),
         [](V v) { return P{v.cellID}; }, true},
    };
    // The reference stays valid until the program ends, as the list is static and const. The
    // benchmark relies on this: its result rows keep pointers to the entries and read label and
    // kind through them after all the timing is done. Returning a copy instead would leave those
    // pointers dangling once the loop over the copy has ended. The order of the entries is also
    // the order in which they are run and printed, so moving one changes the output but not its
    // limits.
    return list;
}

} // namespace QueryBench
