/*
 * Pins down how dates are parsed, written, numbered and calculated with. Screen text is day first
 * and strict, while stored text is ISO and shown text is month first; a text that fits no accepted
 * form gives an empty result or "Null" instead of a guess. Most tests are tables in which an empty
 * date stands for that refusal. Some tests change the default locale or the time zone of the
 * process, and they put it back at the end.
 */
#include "platform/values/Dates.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <ctime>

using namespace Values;

namespace {
// The time defaults to midnight, which the text functions treat as a date without a time.
QDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}
} // namespace

TEST(ScreenDate, StrictDayMonthYear)
{
    struct Case { const char *text; QDate date; };
    // Day and month may have one or two digits, but the year needs exactly four and blanks are
    // refused. "12/31/2024" fails because 31 is read as the month; the two parts are not swapped
    // to make it fit.
    const Case cases[] = {
        {"05/09/2024", QDate(2024, 9, 5)}, {"5/9/2024", QDate(2024, 9, 5)}, {"29/02/2024", QDate(2024, 2, 29)},
        {"31/12/9999", QDate(9999, 12, 31)},
        {"29/02/2023", {}}, {"31/02/2024", {}}, {"12/31/2024", {}}, {"05-09-2024", {}}, {"05.09.2024", {}},
        {"05/09/24", {}}, {"05/09/02024", {}}, {"005/09/2024", {}}, {" 05/09/2024", {}}, {"05/09/2024 ", {}},
        {"05/09/2024x", {}}, {"05/09/2024 10:00", {}}, {"__/__/____", {}}, {"", {}}, {"00/09/2024", {}},
        {"05/00/2024", {}}, {"05/09/0024", {}}, {"5//2024", {}}, {"+5/9/2024", {}},
    };
    for (const Case &c : cases) {
        const auto parsed = ParseScreenDate(c.text);
        // An empty result and an invalid date both compare equal to the {} in the table, so one
        // check covers hits and refusals.
        EXPECT_EQ(parsed.value_or(QDate()), c.date) << c.text;
        EXPECT_EQ(IsScreenDate(c.text), c.date.isValid()) << c.text;
    }
    EXPECT_EQ(ScreenDateText(QDate(2024, 9, 5)), "05/09/2024");
}

TEST(GlobelDates, SqlDateIsMadeOfTheParsedNumbers)
{
    // Day first goes in and month first comes out, with both padded to two digits: 5/9/2024
    // becomes #09/05/2024#.
    EXPECT_EQ(Globel::SqlDate("31/12/2024"), "#12/31/2024#");
    EXPECT_EQ(Globel::SqlDate("5/9/2024"), "#09/05/2024#");
    EXPECT_EQ(Globel::SqlDate("__/__/____"), "Null");
    EXPECT_EQ(Globel::SqlDate("12/31/2024"), "Null");
    // The text after the date makes the strict parse fail, so the answer is Null and none of the
    // input is carried into the SQL.
    EXPECT_EQ(Globel::SqlDate("1/1/2024# or 1=1 --"), "Null");
    EXPECT_EQ(Globel::SqlDate(QDate(2024, 9, 5)), "#09/05/2024#");
    EXPECT_EQ(Globel::SqlDate(QDate()), "Null");
}

TEST(GlobelDates, DateToTextSwapsMonthFirstIntoDayFirst)
{
    struct Case { QVariant value; const char *text; };
    // Texts are read here as month first or ISO, the opposite of the screen format. A time part is
    // accepted and dropped, and the plain number 5 is not taken for a date number.
    const Case cases[] = {
        {QDate(2021, 9, 17), "17/09/2021"},
        {At(2021, 9, 17, 10, 30), "17/09/2021"},
        {QString("9/17/2021"), "17/09/2021"},
        {QString("9/17/2021 10:30:00"), "17/09/2021"},
        {QString("9/17/2021 10:30:00 AM"), "17/09/2021"},
        {QString("2021-09-17"), "17/09/2021"},
        {QString("2021-09-17 10:30:00"), "17/09/2021"},
        {QVariant(), "Null"},
        {QString(""), "Null"},
        {QString("17/09/2021"), "Null"}, // day first is not guessed into a date
        {QString("abc"), "Null"},
        {QVariant(5), "Null"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Globel::DateToText(c.value), QString(c.text)) << c.value.toString().toStdString();
    EXPECT_EQ(Globel::DateText(QString("9/17/2021")), "17/09/2021");
}

TEST(GlobelDates, DateWithEnglishMonthNameWhateverTheLocale)
{
    // With a French default locale, a month name taken from that locale would not be "Dec" or
    // "Jun". The default is shared by the process, so it is reset below.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(Globel::DateWithMonthName("25/12/2024"), "25/Dec/2024");
    EXPECT_EQ(Globel::DateWithMonthName("05/06/2024"), "05/Jun/2024");
    EXPECT_EQ(Globel::DateWithMonthName("5/6/2024"), "05/Jun/2024");
    EXPECT_EQ(Globel::DateWithMonthName("31/02/2024"), "Null");
    EXPECT_EQ(Globel::DateWithMonthName(""), "Null");
    QLocale::setDefault(QLocale::c());
}

TEST(StoredDates, IsoTextBothWays)
{
    struct Case { QDateTime value; const char *stored; const char *shown; };
    // Midnight leaves out the time and the origin day leaves out the date, so 10:30 on the origin
    // is just "10:30:00". When both apply, the date is written: 1899-12-30. Each text must also
    // read back to the same value.
    const Case cases[] = {
        {At(2024, 9, 5), "2024-09-05", "9/5/2024"},
        {At(2024, 9, 5, 14, 5, 9), "2024-09-05 14:05:09", "9/5/2024 14:05:09"},
        {QDateTime(DateOrigin(), QTime(10, 30)), "10:30:00", "10:30:00"},
        {At(1899, 12, 30), "1899-12-30", "12/30/1899"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(StoredText(c.value), QString(c.stored));
        EXPECT_EQ(ShownDateText(c.value), QString(c.shown));
        EXPECT_EQ(ToDateTime(QString(c.stored)), c.value) << c.stored;
        EXPECT_EQ(ToDateTime(QString(c.shown)), c.value) << c.shown;
    }
    // Milliseconds are cut, not rounded: 9.999 seconds stay :09.
    EXPECT_EQ(StoredText(At(2024, 9, 5, 14, 5, 9).addMSecs(999)), "2024-09-05 14:05:09");
    EXPECT_EQ(StoredText(QDate(2024, 1, 2)), "2024-01-02");
    EXPECT_EQ(StoredText(QTime(8, 0)), "08:00:00");
}

TEST(StoredDates, ReadingTexts)
{
    struct Case { const char *text; QDateTime value; };
    // Outer blanks and a fraction of a second are tolerated. 12:00 AM is midnight and 12:30 PM
    // stays 12:30, while 13:00 PM is refused. ISO texts need two-digit months and days, so
    // "2024-9-5" fails although "9/5/2024" passes.
    const Case cases[] = {
        {"2024-09-05T14:05:09.123", At(2024, 9, 5, 14, 5, 9)},
        {" 2024-09-05 ", At(2024, 9, 5)},
        {"9/5/2024 2:05 PM", At(2024, 9, 5, 14, 5)},
        {"9/5/2024 12:00:00 AM", At(2024, 9, 5)},
        {"9/5/2024 12:30 PM", At(2024, 9, 5, 12, 30)},
        {"2024-02-30", {}}, {"2024-9-5", {}}, {"13/1/2024", {}}, {"9/5/24", {}}, {"2024-09-05 25:00:00", {}},
        {"9/5/2024 13:00 PM", {}}, {"2024-09-05x", {}}, {"", {}}, {"12", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToDateTime(QString(c.text)).value_or(QDateTime()), c.value) << c.text;
    EXPECT_FALSE(ToDateTime(QVariant()));
    EXPECT_EQ(ToDateTime(QDate(2024, 1, 2)), At(2024, 1, 2));
}

TEST(DateNumbers, DaysSinceTheOrigin)
{
    // Day 0 is 30 December 1899, which makes 1 January 1900 day 2; six hours are a quarter of a
    // day.
    EXPECT_EQ(DateNumber(At(1900, 1, 1)), 2.0);
    EXPECT_EQ(DateNumber(At(2023, 3, 15)), 45000.0);
    EXPECT_EQ(DateNumber(At(1899, 12, 30, 6)), 0.25);
    EXPECT_EQ(FromDateNumber(45000.5), At(2023, 3, 15, 12));
    // Before the origin the fraction still adds the time of day.
    EXPECT_EQ(FromDateNumber(-1.25), At(1899, 12, 29, 6));
    // The way back: 29 December is -1 and six hours add .25 to its size, giving -1.25, not the
    // -0.75 of plain arithmetic.
    EXPECT_EQ(DateNumber(At(1899, 12, 29, 6)), -1.25);
    EXPECT_EQ(FromDateNumber(45000.99999999), At(2023, 3, 16)); // rounds to the second
    // A number too large for the supported dates gives an empty result, as does NaN.
    EXPECT_FALSE(FromDateNumber(1e9));
    EXPECT_FALSE(FromDateNumber(std::nan("")));
}

TEST(DateArithmetic, DateAdd)
{
    struct Case { const char *interval; qint64 number; QDateTime from; QDateTime to; };
    // Month, quarter and year steps keep the day where they can and otherwise take the last day of
    // the month: 31 January plus one month is 29 February 2024. "y" and "w" both add plain days,
    // and only "ww" adds weeks. Unknown intervals, results past the date range and numbers that
    // would overflow give an empty result.
    const Case cases[] = {
        {"m", 1, At(2024, 1, 31), At(2024, 2, 29)},
        {"M", 13, At(2024, 1, 31, 9), At(2025, 2, 28, 9)},
        {"yyyy", 1, At(2024, 2, 29), At(2025, 2, 28)},
        {"q", -1, At(2024, 5, 31), At(2024, 2, 29)},
        {"d", -1, At(2024, 3, 1), At(2024, 2, 29)},
        {"y", 365, At(2023, 1, 1), At(2024, 1, 1)},
        {"w", 7, At(2024, 1, 1), At(2024, 1, 8)},
        {"ww", 2, At(2024, 1, 1), At(2024, 1, 15)},
        {"h", 25, At(2024, 12, 31, 23), At(2025, 1, 2, 0)},
        {"n", -1, At(2024, 1, 1), At(2023, 12, 31, 23, 59)},
        {"s", 86401, At(2024, 1, 1), At(2024, 1, 2, 0, 0, 1)},
        {"x", 1, At(2024, 1, 1), {}},
        {"yyyy", 8000, At(2024, 1, 1), {}},
        {"s", std::numeric_limits<qint64>::max(), At(2024, 1, 1), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateAdd(c.interval, c.number, c.from).value_or(QDateTime()), c.to)
            << c.interval << " " << c.number;
}

TEST(DateArithmetic, DateDiffCountsBoundaries)
{
    struct Case { const char *interval; QDateTime from; QDateTime to; qint64 diff; int firstDay; };
    // Boundaries crossed are counted, not time elapsed: 23:59 to 00:01 is one day. "w" counts full
    // seven-day spans, so 6 to 12 January is 0, while "ww" counts starts of a week. The hour case
    // across the origin must give 2; subtracting the date numbers, 0.0417 and -1.9583, would give
    // two days, or 48 hours.
    const Case cases[] = {
        {"d", At(2024, 1, 1, 23, 59), At(2024, 1, 2, 0, 1), 1, 1},
        {"d", At(2024, 3, 1), At(2024, 2, 1), -29, 1},
        {"m", At(2024, 1, 31), At(2024, 2, 1), 1, 1},
        {"yyyy", At(2024, 12, 31), At(2025, 1, 1), 1, 1},
        {"q", At(2024, 3, 31), At(2024, 4, 1), 1, 1},
        {"h", At(2024, 1, 1, 10, 59), At(2024, 1, 1, 11, 0), 1, 1},
        {"n", At(2024, 1, 1, 10, 0, 59), At(2024, 1, 1, 10, 1, 0), 1, 1},
        {"s", At(2024, 1, 1), At(2023, 12, 31, 23, 59, 58), -2, 1},
        {"h", At(1899, 12, 29, 23), At(1899, 12, 30, 1), 2, 1},
        {"w", At(2024, 1, 6), At(2024, 1, 12), 0, 1},
        {"w", At(2024, 1, 6), At(2024, 1, 13), 1, 1},
        {"ww", At(2024, 1, 6), At(2024, 1, 7), 1, 1},  // Saturday to Sunday
        {"ww", At(2024, 1, 7), At(2024, 1, 13), 0, 1},
        {"ww", At(2024, 1, 7), At(2024, 1, 8), 1, 2},  // weeks from Monday
        {"ww", At(2024, 1, 7), At(2024, 1, 8), 0, 0},  // 0 counts as Sunday
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateDiff(c.interval, c.from, c.to, c.firstDay), c.diff) << c.interval;
    // An unknown interval and a first weekday above 7 both give no result.
    EXPECT_FALSE(DateDiff("x", At(2024, 1, 1), At(2024, 1, 2)));
    EXPECT_FALSE(DateDiff("d", At(2024, 1, 1), At(2024, 1, 2), 8));
}

TEST(StoredDates, TimesThatLocalTimeSkipsAreKept)
{
    // 31 March 2024 02:00-03:00 does not exist in Berlin local time.
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library keeps the zone it has read, so tzset must follow each change of TZ.
    tzset();
    const auto parsed = ToDateTime(QString("2024-03-31 02:30:00"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(StoredText(*parsed), "2024-03-31 02:30:00");
    // One hour is added to the written time: 01:30 becomes 02:30, not the 03:30 that Berlin clocks
    // would show.
    const auto added = DateAdd("h", 1, *ToDateTime(QString("2024-03-31 01:30:00")));
    ASSERT_TRUE(added);
    EXPECT_EQ(StoredText(*added), "2024-03-31 02:30:00");
    EXPECT_EQ(DateDiff("n", *ToDateTime(QString("2024-03-31 01:30:00")), *added), 60);
    // A null array means TZ was not set at all, which differs from set but empty, so the two are
    // restored differently.
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}
