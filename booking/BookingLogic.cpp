/*
 * Drives one booking from entry form to database: it keeps the header values in Fields and the
 * test lines in Grid, proposes the booking's numbers, loads stored bookings and saves new or
 * changed ones. A load runs FillHeader first, then Grid.Fill, and ends in the receipt and
 * printed-line checks that may lock the form or drop the booking. A save goes through Validate,
 * which gathers the date, short names and finished tests in members, then Write, which draws the
 * final numbers and stores the rows, then Saved. EntryMode decides at many steps whether numbers
 * are drawn or kept. Optional screen parts are reached through hooks, a Logic's own before the
 * installed ones.
 */
#include "booking/BookingLogic.h"

#include "core/Clock.h"
#include "core/GlobelData.h"
#include "core/GlobelMessages.h"
#include "core/GlobelRecords.h"
#include "core/GlobelStartup.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/prompt/Prompter.h"
#include "platform/rtf/Rtf.h"
#include "platform/values/Dates.h"
#include "platform/values/Values.h"

#include <limits>

namespace Booking {

// The names serve twice, as keys of Fields and as column names of Booking, so a name added here
// must exist in the table and in BookingColumns. The order also settles which bad number
// CheckNumbers reports first.
const QStringList &HeaderFields()
{
    static const QStringList fields = {
        "BookingID", "BookingCode", "Dated",      "Prefix", "Patient",  "Sex",         "CareOf", "AgeDay",
        "AgeMonth",  "AgeYear",     "DoctorCode", "Doctor", "DoctorID", "Sample",      "SampleBy",
        "CentreCode", "Remark",     "RegNo",      "Diagnose", "BookingType", "CRNo",   "CollCharges"};
    return fields;
}

// Each header field becomes a text binding unless it is the date or one of the three choice boxes,
// so a new name in HeaderFields is bound as text without a change here.
Entry::Bindings BookingBindings()
{
    Entry::Bindings b;
    b.table = QStringLiteral("Booking");
    for (const QString &name : HeaderFields()) {
        Entry::Kind kind = Entry::Kind::Text;
        if (name == QLatin1String("Dated"))
            kind = Entry::Kind::Masked;
        else if (name == QLatin1String("Prefix") || name == QLatin1String("CentreCode")
                 || name == QLatin1String("BookingType"))
            kind = Entry::Kind::Combo;
        b.fields.append({name, kind});
    }
    return b;
}

namespace {

// The columns WriteBooking stores: those of HeaderFields plus Ccode and Amount, which have no box
// on the form and are added there by hand.
const char *const BookingColumns = "Ccode,BookingID,BookingCode,Dated,Prefix,Patient,Sex,CareOf,AgeDay,AgeMonth,"
                                   "AgeYear,DoctorCode,Doctor,DoctorID,Sample,SampleBy,CentreCode,Amount,Remark,"
                                   "RegNo,Diagnose,BookingType,CRNo,CollCharges";

void Inform(const char *text)
{
    Forms::CurrentPrompter().Inform(QString::fromUtf8(text));
}

void Plain(const QString &text)
{
    Forms::CurrentPrompter().Plain(text);
}

void Status(const QString &text)
{
    Globel::ShowMessage(text);
}

// The comparison is case-sensitive. An Admin may save a booking in Edit mode and is not held by
// the lock on printed bookings.
bool IsAdmin()
{
    return Globel::Settings.UserCode == QLatin1String("Admin");
}

// An SQL Max over no rows still yields one row holding null, so "nothing stored yet" normally
// arrives as a null value and not as Eof; NextAfter takes both the same way.
QVariant MaxOf(Db::Connection &db, const QString &sql, const QVariantList &params)
{
    Db::Recordset rs = db.OpenRecordset(sql, params);
    return rs.Eof() ? QVariant() : rs.Fields(0).Value();
}

// Null or invalid starts a series at 1; a greatest value of 41 gives 42.
qint64 NextAfter(const QVariant &greatest)
{
    return greatest.isNull() || !greatest.isValid() ? 1 : qint64(Values::Val(greatest)) + 1;
}

// Spaces around the number are ignored: " 12 " gives 12, while "" and "12a" give null. As an SQL
// comparison with null matches no row, a lookup by an empty id finds nothing instead of failing.
QVariant NumberOrNull(const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// The lower end of a half-open month range: 17 March gives 1 March, and the caller adds one month
// for the excluded upper end.
QDate FirstOfMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

} // namespace

// ------------------------------------------------------------------ numbers

qint64 NextRegNo(Db::Connection &db, const QDate &dated)
{
    // The series restarts with each date and runs across all centres, unlike the booking code,
    // which is counted per centre.
    return NextAfter(MaxOf(db, QStringLiteral("Select Max(RegNo) From Booking Where Dated = ?"), {dated}));
}

QString NextCrNo(Db::Connection &db, const QDate &dated)
{
    // The CR numbers of a year are that year followed by five digits, so the
    // year's greatest one lies among the numbers of that range; the date
    // keeps it to the year's own bookings.
    const qint64 year = dated.year();
    // For 2024 the bounds are 202400000 and 202499999. The upper date is excluded, so it is the
    // first day of the next year.
    const QVariant greatest = MaxOf(
        db,
        QStringLiteral("Select Max(CRNo) From Booking Where CRNo >= ? And CRNo <= ? And Dated >= ? And Dated < ?"),
        {year * 100000, year * 100000 + 99999, QDate(dated.year(), 1, 1), QDate(dated.year() + 1, 1, 1)});
    QString digits = QStringLiteral("00001");
    if (greatest.isValid() && !greatest.isNull()) {
        const QString text = Globel::NullToText(greatest);
        // Only the last five digits count on: 202400041 gives "00042", and the year is put back in
        // front below. With no number stored in the year, "00001" stands.
        digits = Values::Format(Values::Val(text.right(5)) + 1, QStringLiteral("00000"));
    }
    return QString::number(year) + digits;
}

namespace {
// Nothing means that the centre has no row; a row with an empty type still returns a value.
// NextBookingCode and Validate depend on that difference.
std::optional<QString> CounterType(Db::Connection &db, const QString &centre)
{
    Db::Recordset rs =
        db.OpenRecordset(QStringLiteral("Select CounterType From Centre Where CentreCode = ?"), {centre.trimmed()});
    if (rs.Eof())
        return std::nullopt;
    return Globel::NullToText(rs.Fields(0).Value());
}
} // namespace

// The centre's counter type picks the span within which its codes run: the booking's own date, or
// the month or year of today. If the greatest code in the span is 17, the result is 18. Nothing
// comes back both for an unknown centre and for a type with another letter; `found` tells the two
// apart.
std::optional<qint64> NextBookingCode(Db::Connection &db, const QString &centre, const QDate &dated,
                                      const QDate &today, bool *found)
{
    const std::optional<QString> type = CounterType(db, centre);
    if (found)
        *found = type.has_value();
    if (!type)
        return std::nullopt;
    // Only the first letter counts, in either case, so "d" and "Daily" select the same series.
    const QString letter = type->left(1).toUpper();
    const QString sql = QStringLiteral("Select Max(BookingCode) From Booking Where CentreCode = ? And ");
    const QString code = centre.trimmed();
    if (letter == QLatin1String("D"))
        return NextAfter(MaxOf(db, sql + QStringLiteral("Dated = ?"), {code, dated}));
    if (letter == QLatin1String("M"))
        return NextAfter(MaxOf(db, sql + QStringLiteral("Dated >= ? And Dated < ?"),
                               {code, FirstOfMonth(today), FirstOfMonth(today).addMonths(1)}));
    if (letter == QLatin1String("Y"))
        return NextAfter(MaxOf(db, sql + QStringLiteral("Dated >= ? And Dated < ?"),
                               {code, QDate(today.year(), 1, 1), QDate(today.year() + 1, 1, 1)}));
    return std::nullopt;
}

// -------------------------------------------------------------------- logic

Hooks &InstalledHooks()
{
    // One set shared by every Logic object, built at the first call, so it can be filled before
    // any Logic exists.
    static Hooks hooks;
    return hooks;
}

Logic::Logic() : Entry::Logic(BookingBindings()) {}

namespace {
// The result may itself be empty when neither hook is set, so callers test it before the call. It
// is a reference to one of the arguments, which must therefore outlive its use; pass the hook
// members, not temporaries.
template <class F>
const F &Chosen(const F &own, const F &installed)
{
    return own ? own : installed;
}
} // namespace

void Logic::ClearSheet()
{
    if (const auto &clear = Chosen(Hook.clearSheet, InstalledHooks().clearSheet))
        clear();
}

// Sets up an empty new booking. The order matters: the date and Add mode must be in place before
// DatedLeft, which proposes numbers only in that mode, and the grid must have its centre before
// the first quick test is ticked.
void Logic::Refresh()
{
    ClearSheet();
    Fields.Clear();
    // Releases what an earlier booking may have left behind: the locks of PrintedLock and the
    // disabled save of PrintedLock and ReceiptCheck.
    Locked = false;
    LockRows = false;
    SaveEnabled = true;
    CrNoEnabled = true;
    Grid.Clear();
    Grid.Quick = {};
    Fields["Sex"] = QStringLiteral("M");
    Fields["Dated"] = Values::ScreenDateText(Globel::Today());
    SetAddMode();
    // The prefixes are read once and kept for later refreshes, so a prefix added to the table
    // meanwhile does not appear in this object's list.
    if (Prefixes.isEmpty()) {
        for (Db::Recordset rs = Globel::OpenRecordset(QStringLiteral("Select Prefix From Prefix")); !rs.Eof();
             rs.MoveNext())
            Prefixes << Globel::NullToText(rs.Fields(0).Value());
    }
    Fields["Prefix"] = Prefixes.value(0);
    PrefixChosen();
    Fields["CentreCode"] = QStringLiteral("LAB");
    Grid.Centre = Fields["CentreCode"];
    DatedLeft();
    Fields["Sample"] = QStringLiteral("BLOOD");
    // Quick was cleared above, so ticking box 0 is a real change and the new booking starts with
    // the HEMO test.
    Grid.Chk_Test_Click(0, true);
    GridChanged();
    Focus(QStringLiteral("RegNo"));
}

// Proposes the day's numbers for a new booking; a date that cannot be read leaves the earlier
// proposals as they were.
void Logic::DatedLeft()
{
    const std::optional<QDate> date = Values::ParseScreenDate(Fields["Dated"]);
    if (!date) {
        Plain(QString::fromUtf8(Text::CheckDate));
        return;
    }
    // A stored booking keeps its numbers even when its date is changed.
    if (EntryMode != Mode::Add)
        return;
    // The proposal and the date text it was made for are remembered, so that Write can tell an
    // untouched proposal from a number the user typed.
    m_proposedRegNo = NextRegNo(Globel::Deredarion(), *date);
    m_proposedFor = Fields["Dated"];
    Fields["RegNo"] = QString::number(m_proposedRegNo);
    // With automatic CR numbers the box is filled and closed; otherwise it is emptied and opened,
    // which also drops a number typed before the date was left.
    if (Globel::Settings.UseAutoCrNo == 1) {
        Fields["CRNo"] = NextCrNo(Globel::Deredarion(), *date);
        CrNoEnabled = false;
    } else {
        Fields["CRNo"].clear();
        CrNoEnabled = true;
    }
}

// The sex follows the prefix and replaces whatever stood in the box; a prefix without a row leaves
// it empty.
void Logic::PrefixChosen()
{
    const QString prefix = Fields["Prefix"].trimmed().toUpper();
    Db::Recordset rs = Globel::OpenRecordset(QStringLiteral("Select Sex From Prefix Where Prefix = ?"), {prefix});
    Fields["Sex"] = rs.Eof() ? QString() : Globel::NullToText(rs.Fields(0).Value());
}

// Besides returning the name, this writes the doctor's id and the code as stored into Fields. When
// no doctor has the code it returns an empty name and touches neither, so the caller has to clear
// an old id itself.
QString Logic::GetDoctorName(const QString &code)
{
    Db::Recordset rs = Globel::OpenRecordset(
        QStringLiteral("Select DoctorID, DoctorCode, Doctor From doctor Where DoctorCode = ?"),
        {Globel::StoredText(code.trimmed().toUpper())});
    if (rs.Eof())
        return QString();
    Fields["DoctorID"] = Globel::NullToText(rs.Fields(0).Value());
    Fields["DoctorCode"] = Globel::NullToText(rs.Fields(1).Value());
    return Globel::NullToText(rs.Fields(2).Value());
}

void Logic::DoctorCodeLeft()
{
    // Without a code the doctor's name stays, since it may be typed by hand for a doctor who is
    // not in the table; only the link to a stored doctor goes.
    if (Fields["DoctorCode"].trimmed().isEmpty()) {
        Status(QString::fromUtf8(Text::NoDoctor));
        Fields["DoctorCode"].clear();
        Fields["DoctorID"].clear();
        return;
    }
    Fields["DoctorID"].clear();  // the code's own doctor, or none
    Fields["Doctor"] = GetDoctorName(Fields["DoctorCode"]);
    Focus(QStringLiteral("Sample"));
}

// A name typed without a code belongs to no stored doctor, so an id left from an earlier choice
// must not be saved with it. While a code stands, its id is kept.
void Logic::DoctorTyped()
{
    if (Fields["DoctorCode"].trimmed().isEmpty())
        Fields["DoctorID"].clear();
}

// ------------------------------------------------------------------ loading

bool Logic::FillHeader(const QString &sql, const QVariantList &params)
{
    // The lines of the booking shown before never stay under another
    // booking's header; the loadings that build the sheet build it anew.
    ClearSheet();
    // Only the first row is used. When there is none, Fields keeps its former values; just the
    // sheet has been cleared by then.
    Db::Recordset rs = Globel::OpenRecordset(sql, params);
    if (rs.Eof()) {
        Globel::ShowMessage(QString::fromUtf8(Globel::NoEntryText), 64);
        return false;
    }
    for (const QString &f : HeaderFields()) {
        const QString &column = f;
        const QVariant value = rs.Fields(column).Value();
        if (column == QLatin1String("Dated")) {
            // A missing date comes back as the word "Null", which must not reach the date box.
            const QString text = Globel::DateToText(value);
            Fields[f] = text == QLatin1String("Null") ? QString() : text;
        } else {
            Fields[f] = Globel::NullToText(value);
        }
    }
    // Lines added to the loaded booking are priced for its own centre, not for the one shown
    // before.
    Grid.Centre = Fields["CentreCode"];
    return true;
}

// Loads the booking whose id already stands in Fields, without the receipt and print checks that
// the two key handlers make.
bool Logic::GetBooking()
{
    SetEditMode();
    FillHeader(QStringLiteral("Select * From Booking Where BookingID = ?"), {NumberOrNull(Fields["BookingID"])});
    Grid.Fill(Fields["BookingID"]);
    Grid.Row = 0;
    GridChanged();
    return true;
}

// One printed line is enough to lock the whole booking for anyone but the Admin. LockRows is only
// ever switched on here, so a call with false does not undo an earlier row lock; Refresh does.
void Logic::PrintedLock(bool rows)
{
    if (IsAdmin())
        return;
    if (!Globel::RecordExists(QStringLiteral("Select BookingID From BookingItem Where BookingID = ? And IsPrinted = 1"),
                              {NumberOrNull(Fields["BookingID"])}))
        return;
    Locked = true;
    SaveEnabled = false;
    LockRows = LockRows || rows;
}

// True means the load may go on. A receipt that is not cancelled stops it: the user is told, the
// entry is cancelled and the caller must return without touching the form further. Cancelled
// receipts do not count.
bool Logic::ReceiptCheck()
{
    if (!Globel::RecordExists(QStringLiteral("Select BookingID From Receipt Where BookingID = ? And IsCancel = False"),
                              {NumberOrNull(Fields["BookingID"])}))
        return true;
    SaveEnabled = false;
    Plain(QString::fromUtf8(Text::CancelReceipt));
    Cmd_Cancel_Click();
    return false;
}

// Looks for a booking with the date, RegNo and centre on the form and, if the user agrees, loads
// it for editing. True means it is loaded and usable. An unreadable date or number gives false
// without a message, as does a combination nobody holds.
bool Logic::RegNo_KeyDown()
{
    const std::optional<QDate> date = Values::ParseScreenDate(Fields["Dated"]);
    const QVariant regNo = NumberOrNull(Fields["RegNo"]);
    if (!date || regNo.isNull())
        return false;
    Db::Recordset rs = Globel::OpenRecordset(
        QStringLiteral("Select BookingID From Booking Where Dated = ? And RegNo = ? And CentreCode = ?"),
        {*date, regNo, Fields["CentreCode"].trimmed()});
    if (rs.Eof())
        return false;
    const QVariant id = rs.Fields(0).Value();
    Forms::MessageRequest ask;
    ask.text = QString::fromUtf8(Text::EntryFound);
    ask.title = QString::fromUtf8(Text::EntryFoundTitle);
    ask.buttons = Forms::Buttons::OkCancel;
    ask.icon = Forms::Icon::Question;
    // Declining cancels the entry, so the form does not go on with a RegNo another booking of that
    // day and centre holds.
    if (Forms::CurrentPrompter().Message(ask) != Forms::Answer::Ok) {
        Cmd_Cancel_Click();
        return false;
    }
    SetEditMode();
    GridChanged();
    // The row found, with its own date, RegNo and centre.
    FillHeader(QStringLiteral("Select * From Booking Where BookingID = ?"), {id});
    // FillHeader has just put the found row's id into Fields, so the lines must be filled after it
    // and not before.
    Grid.Fill(Fields["BookingID"]);
    // FillHeader emptied the sheet; it is built again here, once header and lines are both in
    // place.
    if (const auto &sheet = Chosen(Hook.resultSheet, InstalledHooks().resultSheet))
        sheet();
    Grid.Row = 0;
    if (Fields["BookingID"].isEmpty())
        return true;
    // Printed bookings found by RegNo lock their rows too; the search by booking code locks only
    // the form and the save.
    PrintedLock(true);
    if (Globel::Settings.ReceiptControlling == 1)
        return ReceiptCheck();
    return true;
}

// The counterpart of RegNo_KeyDown by booking code: it asks no question and does not call the
// sheet hook. Checks and LoadChosen also use it to load a booking whose date, code and centre
// already stand in Fields.
bool Logic::BookingCode_KeyDown()
{
    const std::optional<QDate> date = Values::ParseScreenDate(Fields["Dated"]);
    const QVariant code = NumberOrNull(Fields["BookingCode"]);
    if (!date || code.isNull())
        return false;
    Db::Recordset rs = Globel::OpenRecordset(
        QStringLiteral("Select BookingID From Booking Where Dated = ? And BookingCode = ? And CentreCode = ?"),
        {*date, code, Fields["CentreCode"].trimmed()});
    if (rs.Eof())
        return false;
    SetEditMode();
    GridChanged();
    FillHeader(QStringLiteral("Select * From Booking Where BookingID = ?"), {rs.Fields(0).Value()});
    Grid.Fill(Fields["BookingID"]);
    Grid.Row = 0;
    // The receipt is checked first, so a booking that was refused and cancelled does not have the
    // print lock applied to the form afterwards.
    if (Globel::Settings.ReceiptControlling == 1 && !ReceiptCheck())
        return false;
    PrintedLock(false);
    return true;
}

// ------------------------------------------------------------------- checks

bool Logic::ValidSave()
{
    // The screen's own check, which may load the stored booking over the form; the save calls
    // Checks with true to prevent that.
    return Checks(false);
}

// Stops at the first failing check with its message. An exception, for instance from the database,
// is shown and counts as a failed check, so callers see only true or false.
bool Logic::Checks(bool savePath)
{
    try {
        if (EntryMode == Mode::None) {
            Plain(QString::fromUtf8(Text::NoMode));
            return false;
        }
        if (EntryMode == Mode::Edit && !IsAdmin()) {
            Inform(Text::CantModify);
            return false;
        }
        const std::optional<QDate> date = Values::ParseScreenDate(Fields["Dated"]);
        if (!date) {
            Focus(QStringLiteral("Dated"));
            Status(QString::fromUtf8(Text::CheckYourDate) + Fields["Dated"]);
            return false;
        }
        if (Fields["RegNo"].trimmed().isEmpty()) {
            Inform(Text::FillRegNo);
            return false;
        }
        if (Fields["BookingCode"].trimmed().isEmpty()) {
            Inform(Text::FillBookingCode);
            return false;
        }
        if (Fields["Patient"].trimmed().isEmpty()) {
            Inform(Text::FillPatient);
            Focus(QStringLiteral("Patient"));
            return false;
        }
        if (Fields["CentreCode"].trimmed().isEmpty()) {
            Inform(Text::FillCentreCode);
            return false;
        }
        // A booking stored under this date, code and centre is the one the
        // screen shows after its save. The save itself never loads it over
        // what was typed: it takes a code no booking holds.
        if (!savePath && EntryMode == Mode::Add
            && Globel::RecordExists(
                QStringLiteral("Select BookingID From Booking Where Dated = ? And BookingCode = ? And CentreCode = ?"),
                {*date, NumberOrNull(Fields["BookingCode"]), Fields["CentreCode"].trimmed()})) {
            SetEditMode();
            BookingCode_KeyDown();
        }
        // Comes after the possible reload, so that the dates and total belong to the lines now in
        // the grid.
        Grid.Recalculate(Globel::Today());
        GridChanged();
        return true;
    } catch (const std::exception &e) {
        Forms::ShowFailure(e);
        return false;
    }
}

// The number boxes: a number, or empty; whole-number columns within their
// range. The saver's message, before any number is taken.
bool Logic::CheckNumbers()
{
    static const char *const whole[] = {"BookingID", "BookingCode", "AgeDay", "AgeMonth", "AgeYear",
                                        "DoctorID",  "RegNo",       "CRNo"};
    for (const QString &f : HeaderFields()) {
        const QString &text = Fields[f];
        bool isWhole = false;
        for (const char *w : whole)
            isWhole = isWhole || f == QLatin1String(w);
        if (!isWhole && f != QLatin1String("CollCharges"))
            continue;
        if (text.isEmpty())
            continue;
        bool ok = Values::IsNumeric(text);
        if (ok && isWhole) {
            const double n = Values::Val(text);
            // The bounds are compared as doubles, before any narrowing: 2147483647 passes and
            // 2147483648 is refused. A CR number such as 202400042 fits. CollCharges only has to
            // be numeric.
            ok = n >= double(std::numeric_limits<qint32>::min()) && n <= double(std::numeric_limits<qint32>::max());
        }
        if (!ok) {
            Status(QString::fromUtf8(Text::FillNumber) + text);
            Focus(f);
            return false;
        }
    }
    return true;
}

// --------------------------------------------------------------------- save

bool Logic::Cmd_Save_Click()
{
    return Save().Done();
}

// Does the checks that precede the writing and leaves m_date, m_initials and m_okTests for Write
// and WriteBooking, which rely on them matching the current grid and header.
bool Logic::Validate()
{
    Db::Connection &db = Globel::Deredarion();
    if (Grid.LineCount() < 1) {
        Inform(Text::NoTestLine);
        return false;
    }
    if (Fields["CentreCode"].trimmed().isEmpty())
        Fields["CentreCode"] = QStringLiteral("LAB");
    Grid.Centre = Fields["CentreCode"];
    if (!CounterType(db, Fields["CentreCode"])) {
        Inform(Text::CounterTypeNotFound);
        db.Execute(QStringLiteral("update centre Set Countertype ='D' where CentreCode ='Lab'"));
        return false;
    }
    const std::optional<QDate> date = Values::ParseScreenDate(Fields["Dated"]);
    if (!date) {
        Plain(QString::fromUtf8(Text::CheckDate));
        return false;
    }
    // Write draws all its numbers for this date, so it need not parse the box again.
    m_date = *date;
    const bool add = EntryMode == Mode::Add;
    // The code the save will take, for the checks; the save takes the
    // number again inside its transaction.
    if (add) {
        // If the centre's type yields no code, the one in the box stays; Checks then insists that
        // it is not empty, and Write falls back on it too.
        if (const auto code = NextBookingCode(db, Fields["CentreCode"], *date, Globel::Today()))
            Fields["BookingCode"] = QString::number(*code);
    }
    if (!Checks(true)) {
        Plain(QString::fromUtf8(Text::CheckEntries));
        return false;
    }
    if (!CheckNumbers())
        return false;
    Grid.Recalculate(Globel::Today());

    // Every line's short name, before anything is written.
    m_initials.clear();
    for (int r = 0; r < Grid.LineCount(); ++r) {
        const QString testId = Grid.Rows[r][ColTestID];
        if (testId.isEmpty()) {
            // A line without a test id still adds an empty entry, so the names stay in step with
            // the rows.
            m_initials << QString();
            continue;
        }
        Db::Recordset rs =
            db.OpenRecordset(QStringLiteral("Select TestInitial From Test Where TestID = ?"), {NumberOrNull(testId)});
        if (rs.Eof()) {
            Plain(QString::fromUtf8(Text::TestInitialNull));
            return false;
        }
        m_initials << Globel::NullToText(rs.Fields(0).Value());
    }

    m_okTests.clear();
    if (!add) {
        // An edit writes the lines anew, which would lose their IsOk marks. The marked test ids
        // are kept here and WriteBooking sets them again.
        for (Db::Recordset rs =
                 db.OpenRecordset(QStringLiteral("Select TestID From BookingItem Where BookingID = ? And IsOk = 1"),
                                  {NumberOrNull(Fields["BookingID"])});
             !rs.Eof(); rs.MoveNext())
            m_okTests << Globel::NullToText(rs.Fields(0).Value());
        return true;
    }
    // A BookingID the series hands out while a booking holds it already:
    // nothing is written, and the series moves past it, so that the next
    // save draws a fresh number.
    const QString next = Globel::GetCounter(QStringLiteral("BookingID"));
    if (!next.isEmpty()
        && Globel::RecordExists(QStringLiteral("Select BookingID From Booking Where BookingID = ?"), {NumberOrNull(next)})) {
        Globel::TakeCounter(db, QStringLiteral("BookingID"));
        Globel::TakeCounter(db, QStringLiteral("BookingID"));
        Plain(QString::fromUtf8(Text::BookingNotStored));
        return false;
    }
    return true;
}

Globel::SaveStatus Logic::Write(Db::Connection &db)
{
    // The numbers are taken here, inside the save's transaction: a save
    // that does not finish takes none, and what was typed comes back.
    const Entry::Values typed = Fields;
    try {
        if (EntryMode == Mode::Add) {
            const QString id = Globel::TakeCounter(db, QStringLiteral("BookingID"));
            // Validate only looked ahead at the next number; the one actually taken is checked
            // again, since another save may have come in between.
            if (Globel::RecordExists(QStringLiteral("Select BookingID From Booking Where BookingID = ?"),
                                     {NumberOrNull(id)})) {
                Plain(QString::fromUtf8(Text::BookingNotStored));
                Fields = typed;
                return Globel::SaveStatus::Refused;
            }
            Fields["BookingID"] = id;
            const QString centre = Fields["CentreCode"].trimmed();
            // Validate's code may be out of date by now, so it is drawn again; the code in the box
            // serves only when the counter type yields none.
            qint64 code = NextBookingCode(db, centre, m_date, Globel::Today()).value_or(Fields["BookingCode"].toLongLong());
            // Steps over codes already held on this date at this centre: if 7 is drawn while 7 and
            // 8 are taken, the booking gets 9. This matters for month and year series, whose span
            // follows today and not the booking's date.
            while (Globel::RecordExists(
                QStringLiteral("Select BookingID From Booking Where Dated = ? And BookingCode = ? And CentreCode = ?"),
                {m_date, code, centre}))
                ++code;
            Fields["BookingCode"] = QString::number(code);
            if (Globel::Settings.UseAutoCrNo == 1)
                Fields["CRNo"] = NextCrNo(db, m_date);
            // A RegNo still equal to the proposal for this date is drawn again: if 12 was proposed
            // and another booking has since taken it, this one gets 13. A number the user typed,
            // say 50, differs from the proposal and is kept.
            if (m_proposedFor == Fields["Dated"] && Fields["RegNo"].trimmed() == QString::number(m_proposedRegNo))
                Fields["RegNo"] = QString::number(NextRegNo(db, m_date));
        }
        const Globel::SaveStatus status = WriteBooking(db);
        if (status != Globel::SaveStatus::Saved)
            Fields = typed;
        return status;
    } catch (...) {
        // The form gets back what was typed, then the exception travels on so that the save still
        // counts as failed.
        Fields = typed;
        throw;
    }
}

void Logic::Saved()
{
    // After the booking is stored: the receipt and the result sheet. The
    // checks (run by the sheet's loader, or here without one) find the
    // booking just stored and reload it.
    const auto &receipt = Chosen(Hook.receipt, InstalledHooks().receipt);
    // Only a new booking writes a receipt here; a changed one keeps those it has. EntryMode is
    // still Add at this point because the reload comes later.
    if (EntryMode == Mode::Add && Globel::Settings.MaintainReceipt == 1 && receipt) {
        // Removes rows under this id before the hook runs, so the new booking does not inherit a
        // receipt.
        Globel::Deredarion().Execute(QStringLiteral("Delete From Receipt Where BookingID = ?"),
                                     {NumberOrNull(Fields["BookingID"])});
        receipt({Fields["Dated"], Fields["BookingID"], Fields["BookingCode"], Fields["RegNo"],
                 Values::CStrSingle(float(Grid.Total())), Fields["Patient"]});
    }
    const auto &sheet = Chosen(Hook.resultSheet, InstalledHooks().resultSheet);
    // Either way the reload comes last: in Add mode Checks finds the stored booking and switches
    // to Edit, which would make the receipt step above pass over it.
    if (sheet)
        sheet();
    else
        ValidSave();
    GridChanged();
}

// Stores the booking, its lines, the IsOk marks, the test summary and, for a new booking, the work
// entry, in that order. Any status but Saved ends it at once, and the tables already written are
// left to the surrounding transaction.
Globel::SaveStatus Logic::WriteBooking(Db::Connection &db)
{
    const QStringList &okTests = m_okTests;
    const QStringList &initials = m_initials;
    const QString mode = EntryMode == Mode::Add ? QStringLiteral("Add") : QStringLiteral("Edit");
    const QVariant id = NumberOrNull(Fields["BookingID"]);
    const QVector<Db::ColumnInfo> columns = Globel::TableColumns(QStringLiteral("Booking"));
    // Cuts a text to the width of its column so that an overlong entry does not fail the save: 60
    // characters for a 50-wide column become 50. Columns that are not text, are wider than 255 or
    // are not found get the text whole.
    auto sized = [&columns](const QString &column, const QString &text) {
        for (const Db::ColumnInfo &c : columns) {
            if (c.name.compare(column, Qt::CaseInsensitive) == 0 && Globel::FieldTypeName(c.type) == QLatin1String("Text")
                && c.definedSize > 0 && c.definedSize < 256)
                return text.left(int(c.definedSize));
        }
        return text;
    };

    Globel::RecordValues booking;
    booking.AddValue(QStringLiteral("Ccode"), Globel::Settings.CompanyCode);
    // The total of the last Recalculate, which Validate ran after the lines were final.
    booking.AddValue(QStringLiteral("Amount"), Grid.Total());
    for (const QString &f : HeaderFields()) {
        const QString &column = f;
        const QString &text = Fields[f];
        // A rich-text remark goes in whole, because cutting RTF at a column width would leave its
        // groups unclosed. Plain remarks are cut like the other texts.
        if (column == QLatin1String("Dated"))
            booking.AddMaskedText(column, text);
        else if (column == QLatin1String("Remark") && Rtf::IsRtf(text))
            booking.AddValue(column, text);
        else
            booking.AddText(column, sized(column, text));
    }
    if (const Globel::SaveStatus status = Globel::SaveRecord(mode, QStringLiteral("Booking"), QString::fromLatin1(BookingColumns), booking,
                           QStringLiteral("Delete From Booking Where BookingID = ?"), {id});
        status != Globel::SaveStatus::Saved)
        return status;

    QVector<Globel::FieldValues> lines;
    // LineCount leaves out the blank entry row, which must not be stored.
    for (int r = 0; r < Grid.LineCount(); ++r) {
        const Line &line = Grid.Rows[r];
        Globel::FieldValues v;
        v.Add(QStringLiteral("BookingID"), id);
        v.Add(QStringLiteral("BookingCode"), NumberOrNull(Fields["BookingCode"]));
        v.Add(QStringLiteral("ItemOrder"), line[ColSNo]);
        v.Add(QStringLiteral("TestID"), line[ColTestID]);
        v.Add(QStringLiteral("TestCode"), line[ColCode]);
        // By now this cell holds the delivery date that Recalculate wrote, not the number of
        // report days.
        v.Add(QStringLiteral("DelivaryDate"), line[ColDays]);
        v.Add(QStringLiteral("Rate"), line[ColRate]);
        lines << v;
    }
    if (const Globel::SaveStatus status = Globel::SaveRows(mode, QStringLiteral("BookingItem"),
                         {QStringLiteral("BookingID"), QStringLiteral("BookingCode"), QStringLiteral("ItemOrder"),
                          QStringLiteral("TestID"), QStringLiteral("TestCode"), QStringLiteral("DelivaryDate"),
                          QStringLiteral("Rate")},
                         lines, QStringLiteral("Delete From BookingItem Where BookingID = ?"), {id});
        status != Globel::SaveStatus::Saved)
        return status;

    // A marked test that is no longer in the booking simply matches no row.
    for (const QString &test : okTests)
        db.Execute(QStringLiteral("Update BookingItem Set IsOk = 1 Where BookingID = ? And TestID = ?"),
                   {id, NumberOrNull(test)});

    Globel::RecordValues patientTest;
    patientTest.AddValue(QStringLiteral("BookingID"), id);
    // Codes and short names are joined with commas in the same line order, for example
    // "HEMO,WBCHEMO". Each list is cut at 255 characters, so a long booking may end in a partial
    // entry.
    patientTest.AddText(QStringLiteral("Tests"), Grid.Codes().join(QLatin1Char(',')).left(255));
    patientTest.AddText(QStringLiteral("TestsInitial"), initials.join(QLatin1Char(',')).left(255));
    if (const Globel::SaveStatus status = Globel::SaveRecord(mode, QStringLiteral("PatientTest"), QStringLiteral("BookingID,Tests,TestsInitial"),
                           patientTest, QStringLiteral("Delete From PatientTest Where BookingID = ?"), {id});
        status != Globel::SaveStatus::Saved)
        return status;

    // Records which user made the booking; edits add no further row.
    if (EntryMode == Mode::Add)
        db.Execute(QStringLiteral("Insert Into Work (BookingID, Booking) Values (?, ?)"),
                   {id, Globel::Settings.UserCode});
    return Globel::SaveStatus::Saved;
}

void Logic::Chk_Test_Click(int index, bool ticked)
{
    // The centre box may have changed since the grid last took it, so it is copied before the
    // box's test is handled.
    Grid.Centre = Fields["CentreCode"];
    Grid.Chk_Test_Click(index, ticked);
    GridChanged();
}

void Logic::ShowOutSource()
{
    const auto &outsource = Chosen(Hook.outsource, InstalledHooks().outsource);
    if (!outsource)
        return;
    // Makes the blank entry row current, so that the returned lines are appended: with three lines
    // Row becomes 3. On an existing line WriteBack would overwrite from there.
    Grid.Row = Grid.LineCount();
    // A new booking has no id yet, so the window is given the number the series shows next. It is
    // not taken here; Write draws the real one.
    const QString id = Fields["BookingID"].isEmpty() ? Globel::GetCounter(QStringLiteral("BookingID")) : Fields["BookingID"];
    const QVector<OutsourceLine> lines =
        outsource({id, Fields["Dated"], Fields["RegNo"], Fields["Patient"], Fields["Doctor"], Fields["DoctorID"]});
    Grid.WriteBack(lines);
    Grid.Recalculate(Globel::Today());
    GridChanged();
}

// The first load, by company and id, supplies the date, booking code and centre.
// BookingCode_KeyDown then finds the booking by those three, fills its lines and applies the
// receipt and print checks.
void Logic::LoadChosen(const QString &bookingId)
{
    Fields["BookingID"] = bookingId;
    FillHeader(QStringLiteral("Select * From Booking Where Ccode = ? And BookingID = ?"),
               {Globel::Settings.CompanyCode, NumberOrNull(bookingId)});
    SetEditMode();
    BookingCode_KeyDown();
    GridChanged();
}

// The list covers the single day given as parameter, so its visible order is that of the booking
// codes.
QString Logic::DateListSql()
{
    return QStringLiteral("Select BookingID, Dated, BookingCode, Patient, Doctor From Booking Where Dated = ? "
                          "Order By Dated Desc, BookingCode");
}

} // namespace Booking
