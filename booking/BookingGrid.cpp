/*
 * Keeps the lines of tests being booked: looks up prices, adds and removes lines, turns report
 * days into dates and adds up the rates. The lines end in one blank entry row, whose rate cell
 * shows the total, and Row and Col mark the current cell. A typed code passes through EnterCode,
 * which prices it with PriceTest and opens a new entry row; the quick-test boxes take the same
 * path. Fill loads a stored booking, and WriteBack puts in lines handed over from elsewhere.
 * Recalculate brings line numbers, dates and the total up to date, and has to run after changes
 * that do not call it themselves.
 */
#include "booking/BookingGrid.h"

#include "core/Clock.h"
#include "core/GlobelData.h"
#include "core/GlobelMessages.h"
#include "core/GlobelRecords.h"
#include "platform/prompt/Prompter.h"
#include "platform/values/Dates.h"
#include "platform/values/Values.h"

#include <cmath>

namespace Booking {

// The index ties the codes, the captions and the Quick flags together. Index 0 must stay the
// hemogram, as Chk_Test_Click treats it as the sum of the other three.
const std::array<const char *, QuickTests> QuickTestCodes = {"HEMO", "WBCHEMO", "RBCHEMO", "PLTHEMO"};
const std::array<const char *, QuickTests> QuickTestCaptions = {"Hemogram", "WBC", "RBC", "PLT"};

QStringList GridHeaders()
{
    return {QStringLiteral("SNo|400"),         QStringLiteral("ID|5"),     QStringLiteral("Test Code|1200"),
            QStringLiteral("Test Name|3500"),  QStringLiteral("Report Days|1400"), QStringLiteral("Rate|1000"),
            QStringLiteral("LabID|5")};
}

// Every column gets a string, so a line can be indexed by any of the column constants straight
// away.
Line BlankLine()
{
    Line line;
    for (int c = 0; c < GridColumns; ++c)
        line << QString();
    return line;
}

namespace {

QString Caps(const QString &code)
{
    return code.trimmed().toUpper();
}

void Inform(const QString &text, const QString &title = QString())
{
    Forms::CurrentPrompter().Inform(text, title);
}

} // namespace

// A centre's own rate comes first, and the general Test table serves if the centre has none for
// the code. For LAB the centre table is not asked at all. The result is empty when the code is in
// neither.
std::optional<TestPrice> PriceTest(const QString &code, const QString &centre)
{
    const QString key = Globel::StoredText(Caps(code));
    if (Caps(centre) != QLatin1String("LAB")) {
        Db::Recordset rs = Globel::OpenRecordset(
            QStringLiteral("Select TestID, TestName, Rate From CentreRate Where CentreCode = ? And TestCode = ?"),
            {Caps(centre), key});
        // A centre's price carries "0" as its report days, which Recalculate turns into today's
        // date.
        if (!rs.Eof())
            return TestPrice{Globel::NullToText(rs.Fields(0).Value()), Globel::NullToText(rs.Fields(1).Value()),
                             QStringLiteral("0"), Globel::NullToText(rs.Fields(2).Value())};
    }
    Db::Recordset rs = Globel::OpenRecordset(
        QStringLiteral("Select TestID, TestName, ReportDays, Rate From Test Where TestCode = ?"), {key});
    if (rs.Eof())
        return std::nullopt;
    return TestPrice{Globel::NullToText(rs.Fields(0).Value()), Globel::NullToText(rs.Fields(1).Value()),
                     Globel::NullToText(rs.Fields(2).Value()), Globel::NullToText(rs.Fields(3).Value())};
}

TestGrid::TestGrid(Kind kind) : m_kind(kind)
{
    Clear();
}

void TestGrid::Clear()
{
    Rows = {BlankLine()};
    Row = 0;
    Col = ColCode;
    m_total = 0;
    // The only row is the entry row, so it shows the total, here zero.
    Rows[0][ColRate] = Values::Format(0.0, QStringLiteral("00.00"));
}

void TestGrid::EnsureEntryRow()
{
    if (Rows.isEmpty())
        Rows.append(BlankLine());
}

// Brings Row back within the grid after rows have gone. A row must exist first, because with none
// the last index would be -1.
void TestGrid::ClampRow()
{
    EnsureEntryRow();
    if (Row >= Rows.size())
        Row = int(Rows.size()) - 1;
    if (Row < 0)
        Row = 0;
}

// Returns true only when a line was filled and the current cell moved on. A duplicate, an empty
// code or an unknown one gives false and leaves the line's own code as it was.
bool TestGrid::EnterCode(const QString &typed)
{
    ClampRow();
    const QString code = Caps(typed);
    // Typing the row's own code again skips the search for duplicates and simply prices the line
    // anew.
    if (code != Caps(Rows[Row][ColCode])) {
        for (int r = 0; r < LineCount(); ++r) {
            if (r != Row && Caps(Rows[r][ColCode]) == code && !code.isEmpty()) {
                Inform(QString::fromUtf8(AlreadyBookedText));
                return false;
            }
        }
    }
    // With no lines yet, an empty code is an error; otherwise it just ends the entry and brings
    // the total up to date.
    if (code.isEmpty()) {
        if (LineCount() == 0)
            Inform(QString::fromUtf8(FillOneCodeText), QString::fromUtf8(ErrorTitle));
        else
            Recalculate(Globel::Today());
        return false;
    }
    // Looked up before the row is touched, so an unknown code does not leave a half-filled line.
    const std::optional<TestPrice> price = PriceTest(code, Centre);
    if (!price) {
        Inform(QString::fromUtf8(CodeNotFoundText), QString::fromUtf8(ErrorTitle));
        return false;
    }
    // The reference is used only up to the append below, which may move the rows in memory.
    Line &line = Rows[Row];
    line[ColTestID] = price->testId;
    line[ColName] = price->name;
    line[ColDays] = price->reportDays;
    line[ColRate] = price->rate;
    line[ColCode] = code;
    // Enter from the code column goes on to the next line's code; from the
    // entry row a new entry row comes first.
    if (Row == Rows.size() - 1)
        Rows.append(BlankLine());
    ++Row;
    Col = ColCode;
    // The booking screen recalculates whenever its current cell moves.
    if (m_kind == Kind::Booking)
        Recalculate(Globel::Today());
    return true;
}

// Works on the lines above the entry row and writes their sum into the entry row's rate cell. The
// date is passed in, so the result depends only on the lines and that argument.
double TestGrid::Recalculate(const QDate &today)
{
    EnsureEntryRow();
    double total = 0;
    for (int r = 0; r < LineCount(); ++r) {
        Line &line = Rows[r];
        line[ColSNo] = QString::number(r + 1);
        const QString days = line[ColDays].trimmed();
        if (!days.isEmpty()) {
            // A number counts days from today: "3" on 26 December 2026 becomes 29 December, and
            // "2.5" counts as 2. A date already there is only rewritten in the screen's form, and
            // any other text is left alone.
            if (Values::IsNumeric(days)) {
                line[ColDays] = Values::ScreenDateText(today.addDays(qint64(std::floor(Values::Val(days)))));
            } else if (const auto date = Values::ParseScreenDate(days)) {
                line[ColDays] = Values::ScreenDateText(*date);
            }
        }
        total += Values::Val(line[ColRate]);
    }
    m_total = total;
    Rows.last()[ColRate] = Values::Format(total, QStringLiteral("00.00"));
    return total;
}

// The row returned counts from 1, so a match in the first line gives 1, and -1 means none. The
// text must match exactly, including case, and the entry row is searched too.
int TestGrid::FindBookingRow(int column, const QString &text) const
{
    for (int r = 0; r < Rows.size(); ++r) {
        if (Rows[r].value(column) == text)
            return r + 1;
    }
    return -1;
}

void TestGrid::RemoveQuickTest(int index)
{
    const QString code = QString::fromLatin1(QuickTestCodes.at(index));
    // Goes from the bottom up, because removing a row shifts those below it. Row follows its line:
    // if it is 3 and row 1 goes, it becomes 2.
    for (int r = LineCount() - 1; r >= 0; --r) {
        if (Rows[r][ColCode] == code) {
            Rows.removeAt(r);
            if (Row > r)
                --Row;
        }
    }
    ClampRow();
}

// A box that conflicts with the new tick is unticked by a nested call, which also removes its
// line. With only WBC ticked, ticking Hemogram first takes WBCHEMO out and then enters HEMO. The
// flag is set before the nested calls because they read it.
void TestGrid::Chk_Test_Click(int index, bool ticked)
{
    Quick[index] = ticked;
    EnsureEntryRow();
    // Hemogram stands for the three others; each of them for its part.
    if (index == 0 && ticked) {
        for (int i = 1; i < QuickTests; ++i) {
            if (Quick[i])
                Chk_Test_Click(i, false);
        }
    } else if (index > 0 && (Quick[1] || Quick[2] || Quick[3]) && Quick[0]) {
        Chk_Test_Click(0, false);
    }
    const QString code = QString::fromLatin1(QuickTestCodes.at(index));
    // A code not yet in the grid is entered in the last row, so it does not overwrite the line the
    // user happens to be on.
    if (FindBookingRow(ColCode, code) < 0)
        Row = int(Rows.size()) - 1;
    Col = ColCode;
    if (ticked)
        EnterCode(code);
    else
        RemoveQuickTest(index);
    EnsureEntryRow();
}

QString TestGrid::FillSql()
{
    return QStringLiteral("Select Bookingitem.*,Test.TestName from Bookingitem inner join test on "
                          "Bookingitem.testID=Test.TestID where  Bookingitem.BookingID = ? order by Itemorder ");
}

// The grid is cleared before the query, so a booking without items leaves it blank, with a message
// and false.
bool TestGrid::Fill(const QString &bookingId)
{
    Clear();
    // Text that is not a number is bound as null. In SQL nothing equals null, so it ends in the
    // same message as an unknown booking.
    const QVariant id = Values::IsNumeric(bookingId) ? QVariant(bookingId.trimmed().toLongLong()) : QVariant();
    Db::Recordset rs = Globel::OpenRecordset(FillSql(), {id});
    if (rs.Eof()) {
        Globel::ShowMessage(QString::fromUtf8(Globel::NoEntryText), 64);
        return false;
    }
    // Drops the blank row left by Clear, which would otherwise stand above the loaded lines; the
    // new entry row is added after the loop.
    Rows.clear();
    for (; !rs.Eof(); rs.MoveNext()) {
        Line line = BlankLine();
        line[ColSNo] = Globel::NullToText(rs.Fields(QStringLiteral("ItemOrder")).Value());
        line[ColTestID] = Globel::NullToText(rs.Fields(QStringLiteral("TestID")).Value());
        line[ColCode] = Globel::NullToText(rs.Fields(QStringLiteral("TestCode")).Value());
        line[ColName] = Globel::NullToText(rs.Fields(QStringLiteral("TestName")).Value());
        line[ColDays] = Globel::DateToText(rs.Fields(QStringLiteral("DelivaryDate")).Value());
        // A missing delivery date arrives as the word Null. Emptied, it is skipped by Recalculate
        // and shows as a blank cell.
        if (line[ColDays] == QLatin1String("Null"))
            line[ColDays].clear();
        line[ColRate] = Globel::NullToText(rs.Fields(QStringLiteral("Rate")).Value());
        Rows.append(line);
    }
    Rows.append(BlankLine());
    Row = 0;
    Col = ColCode;
    // Also numbers the lines from 1 upwards, replacing the ItemOrder values read above.
    Recalculate(Globel::Today());
    return true;
}

// Writes from the current row downwards, adding a blank row for each line. On an empty grid two
// lines give rows 0 and 1, an entry row after them and Row at 2. The total is not updated here, so
// Recalculate has to follow.
void TestGrid::WriteBack(const QVector<OutsourceLine> &lines)
{
    for (const OutsourceLine &l : lines) {
        ClampRow();
        Line &line = Rows[Row];
        line[ColTestID] = l.testId;
        line[ColCode] = l.code;
        line[ColName] = l.name;
        line[ColDays] = l.reportDays;
        line[ColRate] = l.rate;
        line[ColOutLab] = l.labId;
        Rows.append(BlankLine());
        ++Row;
    }
}

QStringList TestGrid::Codes() const
{
    QStringList codes;
    for (int r = 0; r < LineCount(); ++r)
        codes << Rows[r][ColCode];
    return codes;
}

} // namespace Booking
