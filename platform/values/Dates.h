#pragma once
// Dates: the screen date dd/mm/yyyy, the month-first date the system shows,
// the Jet date literal, the ISO text the databases store, and date numbers.
//
// Inside the program dates are QDate and QDateTime, read by their date and
// time of day (wall-clock values). The QDateTime values made here are in
// local time, except a time that local time skips (a daylight-saving gap),
// which comes in UTC with the same date and time rather than being lost. A time of day alone is a QDateTime on the
// date-number origin 30/12/1899, as the system keeps it. The computer's
// locale plays no part anywhere: month and day names are English.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

namespace Values {

// ---------------------------------------------------------------- screens

// The screen date: day "/" month "/" four-digit year, one or two digits for
// the day and the month, nothing else (no blanks, no other separator), and a
// real calendar day. "5/9/2024" and "05/09/2024" give 5 September 2024;
// "31/02/2024", "12/31/2024", "05-09-2024", "05/09/24", " 05/09/2024" and
// the empty mask "__/__/____" give nothing.
std::optional<QDate> ParseScreenDate(const QString &text);
// True when ParseScreenDate reads the text.
bool IsScreenDate(const QString &text);
// The screen text of a date: "05/09/2024".
QString ScreenDateText(const QDate &date);

// The month-first text the system shows a date in: "9/5/2024", with
// " HH:mm:ss" added when the time is not midnight; a time alone (on the
// date-number origin) shows as "HH:mm:ss".
QString ShownDateText(const QDateTime &value);
QString ShownDateText(const QDate &date);

// ---------------------------------------------------------------- storage

// The stored ISO text: "YYYY-MM-DD" at midnight, "YYYY-MM-DD HH:MM:SS" with a
// time, "HH:MM:SS" for a time alone (on the date-number origin). Seconds are
// whole; milliseconds are dropped.
QString StoredText(const QDateTime &value);
QString StoredText(const QDate &date);
QString StoredText(const QTime &time);

// A stored ISO text exactly as a date column holds it, and nothing else:
// "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]" (a "T" for the blank and a fraction
// of a second accepted, the fraction dropped), or "HH:MM[:SS]" for a time
// alone (on the date-number origin). No blanks around it, no month-first
// text, a two-digit hour.
std::optional<QDateTime> FromStoredText(const QString &text);
// A stored text that is a date alone, "YYYY-MM-DD", as that date; nothing
// for any other text. Reading a whole column of dates this way spares the
// date-time and its time zone.
std::optional<QDate> FromStoredDate(const QString &text);

// Any value that is a date: QDate, QDateTime, QTime (on the origin), a date
// number, or a text in one of the forms the system stores or shows -- the
// stored ISO forms (a "T" between date and time and fractions of a second are
// accepted), or month-first "M/d/yyyy" optionally followed by a blank and
// "H:mm[:ss]" with an optional " AM"/" PM". Blanks around a text are ignored.
// Day-first texts are NOT read here (use ParseScreenDate): nothing ever swaps
// a day and a month by guessing. Null and everything else give nothing.
std::optional<QDateTime> ToDateTime(const QVariant &value);

// ---------------------------------------------------------------- numbers

// The date number of the system: whole days since 30/12/1899, the time of
// day as the fraction (6:00 is .25). 1/1/1900 is 2.
double DateNumber(const QDateTime &value);
// The date of a date number; nothing for NaN, infinities and numbers outside
// the years 100 to 9999.
std::optional<QDateTime> FromDateNumber(double number);
// The date-number origin, 30/12/1899.
QDate DateOrigin();

// ---------------------------------------------------------------- names

// "January" .. "December" and "Jan" .. "Dec" for 1..12; "" otherwise.
QString MonthName(int month);
QString MonthAbbreviation(int month);
// "Sunday" .. "Saturday" and "Sun" .. "Sat" for Qt's 1 (Monday) .. 7.
QString WeekdayName(int qtDayOfWeek);
QString WeekdayAbbreviation(int qtDayOfWeek);

// ---------------------------------------------------------------- arithmetic
//
// Intervals, in any case: "yyyy" years, "q" quarters, "m" months, "y", "d"
// and "w" days, "ww" weeks, "h" hours, "n" minutes, "s" seconds.

// True when the text names an interval.
bool IsInterval(const QString &interval);

// The date moved by a number of intervals. Months, quarters and years keep
// the day, cut to the last day of a shorter month (31/1 plus one month is
// 29/2 in a leap year). Nothing for an unknown interval or a result outside
// the years 100 to 9999.
std::optional<QDateTime> DateAdd(const QString &interval, qint64 number, const QDateTime &date);

// The number of interval boundaries between two dates (negative when `to`
// lies before `from`): years, quarters and months by the calendar, days by
// the date alone, hours, minutes and seconds by the clock; "w" counts whole
// weeks of days, "ww" the first days of the week passed (firstDayOfWeek 1 is
// Sunday .. 7 Saturday; 0 counts as Sunday). Nothing for an unknown interval
// or a first day of the week outside 0..7.
std::optional<qint64> DateDiff(const QString &interval, const QDateTime &from, const QDateTime &to,
                               int firstDayOfWeek = 1);

} // namespace Values

namespace Globel {

// The Jet date literal of a screen date: "#MM/dd/yyyy#" ("31/12/2024" gives
// "#12/31/2024#", "5/9/2024" gives "#09/05/2024#"), made of the parsed
// numbers, so it holds only digits, "/" and "#". A text that does not read as
// a screen date gives "Null", which callers place unquoted into a statement.
QString SqlDate(const QString &screenDate);
QString SqlDate(const QDate &date);

// The screen text dd/mm/yyyy of a stored date or a month-first date text
// (Values::ToDateTime): a stored 17 September 2021, or the text "9/17/2021",
// gives "17/09/2021". Null and anything that is not a date give "Null".
QString DateToText(const QVariant &value);
// The second name of DateToText; both are in use.
QString DateText(const QVariant &value);

// A screen date with the month's English abbreviation: "25/12/2024" gives
// "25/Dec/2024", "5/6/2024" gives "05/Jun/2024"; not a screen date: "Null".
QString DateWithMonthName(const QString &screenDate);

} // namespace Globel
