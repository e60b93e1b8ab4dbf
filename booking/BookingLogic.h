#pragma once
// The booking screen without widgets: the header of one booking, its test
// lines (TestGrid), the entry mode, the four numbers a booking gets (RegNo,
// CR number, booking code, BookingID), loading a stored booking and the
// save with its checks.
//
// A save is one immediate transaction: its numbers are taken inside it, so
// two windows or two computers saving at once never store the same
// BookingID, booking code or CR number, and a save that does not finish
// writes nothing and takes no number. What the user typed stays on the
// screen after any refusal.
#include "booking/BookingGrid.h"
#include "core/EntryLogic.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <optional>
#include <utility>

namespace Db {
class Connection;
}

namespace Booking {

namespace Text {
inline const char *const NoTestLine = "you must fill atleast one test entry Or leave one extra Row ";
inline const char *const CounterTypeNotFound = "CounterType not found";
inline const char *const CheckDate = "Check Date";
inline const char *const CheckEntries = "Please check your entries ";
inline const char *const BookingNotStored = "Booking Not Proper Store \r\n Please Fills Again ";
inline const char *const TestInitialNull = "Test Initial is Null";
inline const char *const NoMode = "Please select entry option new/modify/delete ";
inline const char *const CantModify = "You Can't Modify";
inline const char *const CheckYourDate = "Check your date !!  Your input is  ";
inline const char *const FillRegNo = "fill RegNo";
inline const char *const FillBookingCode = "fill booking Code/SNo. ";
inline const char *const FillPatient = "fill Patient";
inline const char *const FillCentreCode = "fill CentreCode ";
inline const char *const FillNumber = "Fill number only !!   Your input is  ";
inline const char *const EntryFound = " Entry found are you sure to modify ";
inline const char *const EntryFoundTitle = "Change/Modify Entry";
inline const char *const CancelReceipt = "Please Cancel The Receipt \r\nThan you can modify the Booking";
inline const char *const NoDoctor = "Doctor not exist  enter temp doctor";
inline const char *const OnlyAdmin = "Only Admin Can Have Do This ";
inline const char *const CaptionSave = "&Save";
inline const char *const CaptionUpdate = "&Update";
} // namespace Text

using Mode = Entry::Mode;

// The header's boxes, each named like its Booking column (the box of CareOf
// is Careof), in the order the save writes them.
const QStringList &HeaderFields();
Entry::Bindings BookingBindings();

// ----------------------------------------------------------------- numbers
//
// Each reads the greatest stored number of its series and gives the next;
// all run on the connection given (the save's, inside its transaction).

// The next registration number of the date: 1 for a date without bookings.
qint64 NextRegNo(Db::Connection &db, const QDate &dated);
// The year of the date followed by five digits, one past the greatest CR
// number of that year's bookings (00001 for the first).
QString NextCrNo(Db::Connection &db, const QDate &dated);
// The next booking code of the centre by its counter type's first letter:
// "D" the booking date, "M" the month and "Y" the year of today. Another
// letter gives nothing. A centre without a Centre row gives nothing with
// *found false.
std::optional<qint64> NextBookingCode(Db::Connection &db, const QString &centre, const QDate &dated,
                                      const QDate &today, bool *found = nullptr);

// Hooks other parts fill in: the receipt hand-over after a new booking and
// the result sheet built after a save or a loading.
struct ReceiptHandOver {
    QString bookingDate, bookingId, bookingCode, regNo, balance, patient;
};
// What the out-source window is given (F6).
struct OutsourceRequest {
    QString bookingId, dated, regNo, patient, doctor, doctorId;
};
struct Hooks {
    // Shows the receipt screen for the booking (modal). Unset: no hand-over.
    std::function<void(const ReceiptHandOver &)> receipt;
    // Builds the result sheet of the booking on the screen, after a save
    // and after loading by RegNo. It runs the screen's checks first, which
    // reload a booking just stored in edit mode. Unset: the save runs the
    // checks (and so the reload) itself.
    std::function<void()> resultSheet;
    // Empties the result sheet (every Refresh). Unset: nothing.
    std::function<void()> clearSheet;
    // Shows the out-source window (modal) and gives back the lines it
    // saved for the booking. Unset: F6 does nothing.
    std::function<QVector<OutsourceLine>(const OutsourceRequest &)> outsource;
};

// The hooks the receipt and result parts install for every booking screen;
// a screen's own Hook members, when set, come first.
Hooks &InstalledHooks();

class Logic : public Entry::Logic {
public:
    Logic();

    TestGrid Grid;
    Hooks Hook;

    // The printed-booking lock: the boxes read-only, Save (and, when loaded
    // by RegNo, the row buttons) disabled, until the next Refresh.
    bool Locked = false;
    bool LockRows = false;
    bool SaveEnabled = true;
    bool CrNoEnabled = true;
    // The prefix list (table Prefix, its first column).
    QStringList Prefixes;

    // Back to a new booking: today, centre LAB, first prefix, the proposed
    // numbers, sample BLOOD, Hemogram ticked.
    void Refresh() override;
    void Cmd_Cancel_Click() { Refresh(); }

    // Leaving the date box: "Check Date" when it holds no date, else (add
    // mode) the proposed RegNo and CR number of the date.
    void DatedLeft();
    // A prefix chosen: Sex from its Prefix row.
    void PrefixChosen();
    // The doctor step: the name of the typed code (the code emptied, with a
    // status text, when there is none). DoctorID follows the code.
    void DoctorCodeLeft();
    // The doctor's name typed by hand: no stored doctor any more.
    void DoctorTyped();
    QString GetDoctorName(const QString &code);

    // Loading. GetBooking: by the BookingID box. RegNo_KeyDown: by date,
    // RegNo and centre, after asking. BookingCode_KeyDown: by date, booking
    // code and centre. Each is true when a booking was loaded.
    bool GetBooking();
    bool RegNo_KeyDown();
    bool BookingCode_KeyDown();

    // The checks before a save (and the reload after one: a booking stored
    // under the date, code and centre of an add-mode screen is loaded).
    bool ValidSave();
    // The save. True when the booking was written.
    bool Cmd_Save_Click();

    // F1 on the date: the booking chosen from the date's list, in edit mode.
    void LoadChosen(const QString &bookingId);

    // F6: the out-source window on the booking; its lines go into the grid
    // from its last row on.
    void ShowOutSource();

    // A quick-test box changed (priced for the booking's centre).
    void Chk_Test_Click(int index, bool ticked);

    // The proposal of the date the RegNo box holds, if it still holds it.
    qint64 ProposedRegNo() const { return m_proposedRegNo; }

    // The pick list of the bookings of a date (F1 on the date box).
    static QString DateListSql();

protected:
    // The save's steps: the checks and everything read before writing; the
    // numbers and the rows inside the save's transaction; the receipt and
    // the reload after it.
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
    void Saved() override;

private:
    void ClearSheet();
    bool Checks(bool savePath);
    bool CheckNumbers();
    bool FillHeader(const QString &sql, const QVariantList &params);
    bool ReceiptCheck();
    void PrintedLock(bool rows);
    Globel::SaveStatus WriteBooking(Db::Connection &db);

    qint64 m_proposedRegNo = 0;
    QString m_proposedFor;
    // Read by the checks for the writing.
    QStringList m_okTests;
    QStringList m_initials;
    QDate m_date;
};

} // namespace Booking
