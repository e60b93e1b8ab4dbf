/*
 * Builds the booking queries behind the result-entry screen's pick lists and moves a chosen row
 * into the header boxes. A list carries its SQL together with its column-to-box mapping and mode,
 * so Choose can apply any of them without knowing which query ran. The boxes in Fields are the
 * shared state: the day lists and the next-number lookup read Dated from them, while Choose,
 * GetNewRegNo and Refresh write them. Analyser values take a separate path, from KeepValues
 * through EnteredInto to HandedOverFor, until Refresh drops them.
 */
#include "results/TestResultLogic.h"

#include "core/Clock.h"
#include "core/GlobelData.h"
#include "core/widgets/GlobelLookup.h"
#include "platform/db/Recordset.h"
#include "platform/values/Dates.h"

namespace Results {

namespace {

// The boxes a row of the day's lists fills, in its column order.
const QStringList DayListTakes = {QStringLiteral("BookingID"), QStringLiteral("Dated"), QStringLiteral("BookingCode"),
                                  QStringLiteral("RegNo")};

// The boxes F3 may search by: the booking's own columns of those names.
const QStringList SearchBoxes = {QStringLiteral("RegNo"), QStringLiteral("BookingCode"), QStringLiteral("Patient"),
                                 QStringLiteral("Doctor")};

Entry::Bindings TestResultBindings()
{
    Entry::Bindings b;
    b.table = QStringLiteral("Booking");
    b.fields = {{QStringLiteral("Dated"), Entry::Kind::Masked},
                {QStringLiteral("RegNo")},
                {QStringLiteral("BookingCode")},
                {QStringLiteral("BookingID")},
                {QStringLiteral("Patient")},
                {QStringLiteral("Doctor")}};
    return b;
}

// A list of the day's bookings by a condition on their booked tests, and
// the mode a choice sets; nothing while the date box holds no date.
std::optional<BookingList> DayBookings(const QString &testCondition, const std::optional<QDate> &day,
                                       const char *caption, Entry::Mode mode)
{
    if (!day)
        return std::nullopt;
    BookingList list;
    // Distinct folds the join's one row per booked test into one row per booking. testCondition is
    // spliced in as SQL text, so callers must pass fixed text; the date is the bound part.
    list.sql = QStringLiteral(
                   "Select Distinct Booking.BookingID, Booking.Dated, Booking.BookingCode, Booking.RegNo, "
                   "Booking.Patient, Booking.Doctor From Booking Inner Join BookingItem On Booking.BookingID = "
                   "BookingItem.BookingID Where Booking.Dated = ? And ")
               + testCondition + QStringLiteral(" Order By Booking.Dated Desc, Booking.RegNo");
    list.params = {*day};
    list.caption = QLatin1String(caption);
    // Columns count from 0 in Select order: the cursor starts in Patient, while BookingID, Dated
    // and BookingCode are hidden but still there for Choose to read. Reordering the Select means
    // changing these numbers and DayListTakes with it.
    list.defaultCol = 4;
    list.hiddenCols = {0, 1, 2};
    list.takes = DayListTakes;
    list.mode = mode;
    return list;
}

} // namespace

TestResultLogic::TestResultLogic() : Logic(TestResultBindings()) {}

std::optional<QDate> TestResultLogic::Dated() const
{
    return Values::ParseScreenDate(Fields["Dated"]);
}

std::optional<BookingList> TestResultLogic::IncompleteList() const
{
    return DayBookings(QStringLiteral("BookingItem.IsOk <> 1"), Dated(), Text::IncompleteCaption, Entry::Mode::Add);
}

std::optional<BookingList> TestResultLogic::CompletedList() const
{
    return DayBookings(QStringLiteral("Not Exists (Select BookingID From BookingItem As Pending "
                                      "Where Pending.BookingID = Booking.BookingID And Pending.IsOk = 0)"),
                       Dated(), Text::CompletedCaption, Entry::Mode::Edit);
}

std::optional<BookingList> TestResultLogic::DayList() const
{
    const auto day = Dated();
    if (!day)
        return std::nullopt;
    BookingList list;
    // There is no join here, so a booking without booked tests is listed too. CentreCode comes
    // after the first four columns, which keeps DayListTakes valid for this Select.
    list.sql = QStringLiteral("Select BookingID, Dated, BookingCode, RegNo, CentreCode, Patient, Doctor From Booking "
                              "Where Dated = ? Order By CentreCode, Dated Desc, RegNo");
    list.params = {*day};
    list.caption = QLatin1String(Text::IncompleteCaption);
    list.defaultCol = 2;
    list.hiddenCols = {0, 1, 2};
    list.takes = DayListTakes;
    list.mode = Entry::Mode::Add;
    return list;
}

BookingList TestResultLogic::DueTodayList() const
{
    const QDate today = Globel::Today();
    BookingList list;
    // A delivery time on the day counts as the day.
    list.sql = QStringLiteral(
        "Select Distinct Booking.BookingID, Booking.Dated, Booking.RegNo, Booking.BookingCode, Booking.Patient, "
        "Booking.Doctor From Booking Inner Join BookingItem On Booking.BookingID = BookingItem.BookingID "
        "Where Booking.Dated < ? And BookingItem.DelivaryDate >= ? And BookingItem.DelivaryDate < ? "
        "And BookingItem.IsOk = 0 Order By Booking.BookingCode");
    // The values follow the question marks in order. On 5 March this finds bookings dated before
    // the 5th with a delivery from the 5th at 00:00 up to, but not including, the 6th, so 17:30 on
    // the 5th counts.
    list.params = {today, today, today.addDays(1)};
    list.caption = QLatin1String(Text::DueCaption) + Values::ShownDateText(today);
    list.defaultCol = 2;
    list.hiddenCols = {0};
    // RegNo precedes BookingCode in this Select, so DayListTakes would swap the two boxes. The
    // empty first name leaves the BookingID box as it was.
    list.takes = {QString(), QStringLiteral("Dated"), QStringLiteral("RegNo"), QStringLiteral("BookingCode")};
    return list;
}

bool TestResultLogic::Searchable(const QString &control)
{
    return SearchBoxes.contains(control, Qt::CaseInsensitive);
}

std::optional<BookingList> TestResultLogic::FilterList(const QString &control, const QString &text,
                                                       const QDate &from, const QDate &to,
                                                       const QString &fromLiteral, const QString &toLiteral) const
{
    if (!Searchable(control) || text.trimmed().isEmpty() || !from.isValid() || !to.isValid())
        return std::nullopt;
    // The Searchable check has to come first: control names a column, and a column name cannot be
    // bound as a parameter the way the text is.
    const auto condition = Globel::MakeSearchCondition(QStringLiteral("Booking"), control, text);
    if (!condition)
        return std::nullopt;
    BookingList list;
    list.sql = QStringLiteral("Select BookingID, Dated, RegNo, BookingCode, Patient, Doctor From Booking Where ")
               + condition->condition
               + QStringLiteral(" And Dated >= ? And Dated <= ? Order By Dated Desc, RegNo");
    // The condition's placeholders stand before the two dates in the SQL, so its parameters must
    // come first as well. Both ends of the period are included.
    list.params = condition->params;
    list.params << from << to;
    list.caption = QLatin1String(Text::FilterCaption) + fromLiteral + QLatin1String(Text::FilterTo) + toLiteral;
    list.defaultCol = 2;
    list.hiddenCols = {0, 3};
    list.takes = {QString(), QStringLiteral("Dated"), QStringLiteral("RegNo")};
    return list;
}

void TestResultLogic::Choose(const BookingList &list, const QStringList &row)
{
    // The loop runs over takes, not the row, so columns beyond its end are ignored. A row that is
    // too short gives an empty text through value() and empties the box instead of reading out of
    // range.
    for (int col = 0; col < list.takes.size(); ++col)
        if (!list.takes.at(col).isEmpty())
            Fields[list.takes.at(col)] = row.value(col);
    // An unset mode, as DueTodayList and FilterList leave it, equals neither value, so the current
    // mode stays.
    if (list.mode == Entry::Mode::Add)
        SetAddMode();
    else if (list.mode == Entry::Mode::Edit)
        SetEditMode();
}

void TestResultLogic::GetNewRegNo(const QString &regNo)
{
    bool number = false;
    // "0017" gives 18. A text that is no number converts to 0 and would make next 1; the number
    // flag keeps that from being looked up.
    const qint64 next = regNo.trimmed().toLongLong(&number) + 1;
    const auto day = Dated();
    QString bookingId, nextRegNo;
    if (number && day) {
        const Db::Recordset rs =
            Globel::OpenRecordset(QStringLiteral("Select BookingID, RegNo From Booking Where RegNo = ? And Dated = ?"),
                                  {next, *day});
        if (!rs.Eof()) {
            bookingId = Globel::NullToText(rs.Value(0));
            nextRegNo = Globel::NullToText(rs.Value(1));
        }
    }
    // Also reached when the number, the date or the booking is missing, so the previous booking's
    // ID cannot linger in the boxes.
    Fields["BookingID"] = bookingId;
    Fields["RegNo"] = nextRegNo;
}

void TestResultLogic::Refresh()
{
    // Logic::Refresh empties the boxes, so the date is copied out before it and put back after. It
    // is kept as typed text, even when it does not parse as a date.
    const QString dated = Fields["Dated"];
    Logic::Refresh();
    Fields["Dated"] = dated;
    m_values.reset();
    m_valuesBooking.clear();
    Focus(QStringLiteral("RegNo"));
}

const AnalyserHandOver *TestResultLogic::HandedOverFor(const QString &bookingId) const
{
    // EnteredInto stores the ID trimmed, so the argument is trimmed to match. Until it is called
    // the stored ID is empty, and without the isEmpty test a blank bookingId would count as a
    // match.
    if (!m_values || m_valuesBooking.isEmpty() || m_valuesBooking != bookingId.trimmed())
        return nullptr;
    // Points into m_values, so it must not be held across Refresh or another KeepValues.
    return &*m_values;
}

QVector<TestResultLogic::Placement> TestResultLogic::Placements(const QStringList &formulas,
                                                                const AnalyserHandOver &values)
{
    QVector<Placement> placements;
    for (const AnalyserHandOver::Value &value : values.Values()) {
        // Sheet rows without a formula hold an empty symbol, so a nameless value would land on the
        // first of them.
        if (value.name.isEmpty())
            continue;
        const int index = int(formulas.indexOf(value.name));
        // With formulas "", "HGB", "WBC" the value HGB has index 1 and goes to row 2. Two values
        // of the same name get the same row, in their original order.
        if (index >= 0)
            placements.push_back({index + 1, value.text});
    }
    return placements;
}

} // namespace Results
