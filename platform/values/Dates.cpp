/*
 * Converts dates between screen text, month-first text, ISO text, SQL literals and day numbers,
 * and does calendar arithmetic on them. Small readers (ReadNumber, ReadChar, ReadTime) move an
 * index through the text, and the parsers that give a date with a time finish in Make, which picks
 * local time or UTC. Arithmetic runs on whole seconds since the origin day, or on QDate for
 * months, and its result is checked for range before Make builds it. A failed parse is an empty
 * optional, which the Globel functions turn into the text Null. No changing state is shared, so
 * calls may come in any order.
 */
#include "platform/values/Dates.h"

#include "platform/values/NumberTypes.h"

#include <cmath>
#include <cstdlib>

namespace Values {

namespace {

const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
// Indexed by Qt's day of the week, 1 (Monday) .. 7 (Sunday).
const char *const kWeekdays[] = {"", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Both bounds are themselves allowed: the years 100 and 9999 pass InRange.
constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;
constexpr qint64 kDaySeconds = 86400;

bool InRange(const QDate &d)
{
    return d.isValid() && d.year() >= kMinYear && d.year() <= kMaxYear;
}

bool IsDigit(QChar c)
{
    // ASCII digits alone count. QChar::isDigit also accepts the digits of other scripts, for which
    // subtracting '0' in ReadNumber would give a wrong value.
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A run of digits at text[*i], of minLen..maxLen characters; advances *i.
bool ReadNumber(const QString &text, int *i, int minLen, int maxLen, int *value)
{
    int v = 0, len = 0;
    // Stopping at maxLen also keeps v small; the callers ask for four digits at the most, so it
    // cannot overflow.
    while (*i < text.size() && IsDigit(text[*i]) && len < maxLen) {
        v = v * 10 + (text[*i].unicode() - '0');
        ++*i;
        ++len;
    }
    // A digit still waiting means the run is longer than maxLen: "20245" is refused as a
    // four-digit year instead of being read as 2024. On failure *i may have moved while *value is
    // untouched, so a caller that tries another form must start from a fresh index.
    if (len < minLen || (*i < text.size() && IsDigit(text[*i])))
        return false;
    *value = v;
    return true;
}

bool ReadChar(const QString &text, int *i, QChar c)
{
    if (*i < text.size() && text[*i] == c) {
        ++*i;
        return true;
    }
    return false;
}

// "H:mm", "H:mm:ss" or "H:mm:ss.fff", then an optional " AM"/" PM" (when
// allowAmPm), to the end of the text. hourDigits 2 asks for "HH".
std::optional<QTime> ReadTime(const QString &text, int i, bool allowAmPm, int hourDigits = 1)
{
    int h = 0, m = 0, s = 0;
    // The order of the chain matters: each reader moves i to where the next one begins, and the
    // first failure stops the rest.
    if (!ReadNumber(text, &i, hourDigits, 2, &h) || !ReadChar(text, &i, u':') || !ReadNumber(text, &i, 2, 2, &m))
        return std::nullopt;
    if (ReadChar(text, &i, u':')) {
        if (!ReadNumber(text, &i, 2, 2, &s))
            return std::nullopt;
        if (ReadChar(text, &i, u'.')) {
            // The fraction is stepped over, not kept. It may have any length, but a point with no
            // digit after it is refused.
            int start = i;
            while (i < text.size() && IsDigit(text[i]))
                ++i;
            if (i == start)
                return std::nullopt;
        }
    }
    if (allowAmPm && i < text.size()) {
        const QString rest = text.mid(i).trimmed().toUpper();
        // At least one blank must stand before AM or PM, so "6:30PM" is refused while "6:30 pm" is
        // read.
        if (!text[i].isSpace() || (rest != QLatin1String("AM") && rest != QLatin1String("PM")))
            return std::nullopt;
        if (h < 1 || h > 12)
            return std::nullopt;
        // The remainder turns hour 12 into 0 before the half day is added: 12 AM gives 0, 12 PM
        // gives 12 and 1 PM gives 13.
        h = h % 12 + (rest == QLatin1String("PM") ? 12 : 0);
        // Marks the suffix as read, so that the end-of-text check below passes.
        i = text.size();
    }
    // Anything left over is refused here, including an AM or PM when allowAmPm is false. "24:00"
    // and a leap second of 60 are refused too.
    if (i != text.size() || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return QTime(h, m, s);
}

// A wall-clock date and time. Local time unless the clock is changed at that
// moment (a daylight-saving gap, where a local QDateTime would be invalid or
// moved): then the same date and time in UTC, so that no date and time the
// system stores or computes is ever lost or shifted.
QDateTime Make(const QDate &date, const QTime &time)
{
    QDateTime local(date, time);
    if (local.isValid() && local.date() == date && local.time() == time)
        return local;
    return QDateTime(date, time, Qt::UTC);
}

// A date read up to text[i]: at midnight when the text ends there, else with
// the time that follows one of the separators (ReadTime's allowAmPm and
// hourDigits).
std::optional<QDateTime> WithTime(const QDate &date, const QString &text, int i, QLatin1String separators,
                                  bool allowAmPm, int hourDigits)
{
    // QDate is invalid for a day the calendar lacks, such as 31 February, so such texts stop here
    // before the time is looked at.
    if (!InRange(date))
        return std::nullopt;
    if (i == text.size())
        return Make(date, QTime(0, 0));
    if (!separators.contains(text[i]))
        return std::nullopt;
    // Exactly one separator is skipped; a second blank is no digit and makes ReadTime fail.
    const auto time = ReadTime(text, i + 1, allowAmPm, hourDigits);
    if (!time)
        return std::nullopt;
    return Make(date, *time);
}

// True when the text begins as a stored ISO date does: "YYYY-".
bool StartsIsoDate(const QString &text)
{
    // The index is local, so the caller's reading still begins at the start of the text. A text
    // that passes this test is read as ISO or not at all; no other form is tried after it.
    int i = 0, year = 0;
    return ReadNumber(text, &i, 4, 4, &year) && ReadChar(text, &i, u'-');
}

// YYYY-MM-DD[( |T)time], the hour of the time with at least hourDigits digits.
std::optional<QDateTime> ReadIsoDate(const QString &text, int hourDigits)
{
    int i = 0;
    int y = 0, m = 0, d = 0;
    if (!ReadNumber(text, &i, 4, 4, &y) || !ReadChar(text, &i, u'-') || !ReadNumber(text, &i, 2, 2, &m)
        || !ReadChar(text, &i, u'-') || !ReadNumber(text, &i, 2, 2, &d))
        return std::nullopt;
    return WithTime(QDate(y, m, d), text, i, QLatin1String(" T"), false, hourDigits);
}

std::optional<QDateTime> ParseDateText(const QString &raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Stored ISO forms: YYYY-MM-DD[( |T)time] or a time alone.
    if (StartsIsoDate(text))
        return ReadIsoDate(text, 1);
    // Month-first M/d/yyyy[ time].
    int i = 0;
    int a = 0, b = 0, c = 0;
    // Once a slash follows the first number the text counts as month-first, and a failure is
    // final: "13/5/2024" asks for month 13 and gives nothing. A text like "6:30" fails at the
    // slash and goes on to ReadTime, which starts again at index 0.
    if (ReadNumber(text, &i, 1, 2, &a) && ReadChar(text, &i, u'/')) {
        if (!ReadNumber(text, &i, 1, 2, &b) || !ReadChar(text, &i, u'/') || !ReadNumber(text, &i, 4, 4, &c))
            return std::nullopt;
        return WithTime(QDate(c, a, b), text, i, QLatin1String(" "), true, 1);
    }
    // A time alone.
    if (const auto time = ReadTime(text, 0, true))
        return Make(DateOrigin(), *time);
    return std::nullopt;
}

QString TwoDigits(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

QString IsoDate(const QDate &d)
{
    // The year is padded to four digits because ReadIsoDate demands four: year 850 is written
    // 0850.
    return QString::number(d.year()).rightJustified(4, u'0') + u'-' + TwoDigits(d.month()) + u'-' + TwoDigits(d.day());
}

QString ClockText(const QTime &t)
{
    return TwoDigits(t.hour()) + u':' + TwoDigits(t.minute()) + u':' + TwoDigits(t.second());
}

bool IsMidnight(const QTime &t)
{
    // Milliseconds are ignored, so 00:00:00.500 counts as midnight and is written without a time.
    // An invalid time counts as midnight too.
    return !t.isValid() || (t.hour() == 0 && t.minute() == 0 && t.second() == 0);
}

QString MonthDayYear(const QDate &d)
{
    return QString::number(d.month()) + u'/' + QString::number(d.day()) + u'/' + QString::number(d.year());
}

// A date and time with its day written by `dayText`: the time alone on the
// origin day (a time with no date), the day alone at midnight.
QString DateTimeText(const QDateTime &value, QString (*dayText)(const QDate &))
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    // Midnight on the origin day is left out: it cannot be told from the plain date, and is
    // written as the day 30/12/1899 by dayText.
    if (d == DateOrigin() && !IsMidnight(t))
        return ClockText(t);
    if (IsMidnight(t))
        return dayText(d);
    return dayText(d) + u' ' + ClockText(t);
}

// Seconds since the origin; negative before it.
qint64 ClockSeconds(const QDateTime &v)
{
    // Built from the date and time fields rather than from Qt's own epoch seconds, so each day has
    // 86400 seconds whatever the time zone does. 29/12/1899 06:00 gives -86400 + 21600 = -64800.
    // Milliseconds are dropped.
    return DateOrigin().daysTo(v.date()) * kDaySeconds + (v.time().isValid() ? v.time().msecsSinceStartOfDay() / 1000 : 0);
}

std::optional<QDateTime> FromClockSeconds(qint64 seconds)
{
    qint64 days = seconds / kDaySeconds;
    qint64 rest = seconds % kDaySeconds;
    // C++ division rounds toward zero, so a moment before the origin leaves a negative rest.
    // -64800 gives days 0 and rest -64800, corrected to day -1 and 21600 seconds, which is
    // 29/12/1899 06:00 again.
    if (rest < 0) {
        rest += kDaySeconds;
        --days;
    }
    const QDate d = DateOrigin().addDays(days);
    if (!InRange(d))
        return std::nullopt;
    // The rest is below 86400, so the milliseconds stay under 86400000 and fit an int.
    return Make(d, QTime::fromMSecsSinceStartOfDay(int(rest * 1000)));
}

qint64 FloorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    // Rounds down where plain division rounds toward zero: -1 / 3600 becomes -1, not 0. Otherwise
    // the hours just before and just after the origin would share number 0, and DateDiff would
    // miss the boundary between them.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Weekday is kept apart from Day although DateAdd treats them alike, because DateDiff counts whole
// weeks for it.
enum class Interval { Year, Quarter, Month, Day, Weekday, Week, Hour, Minute, Second, None };

Interval ToInterval(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("yyyy"))
        return Interval::Year;
    if (t == QLatin1String("q"))
        return Interval::Quarter;
    if (t == QLatin1String("m"))
        return Interval::Month;
    if (t == QLatin1String("y") || t == QLatin1String("d"))
        return Interval::Day;
    if (t == QLatin1String("w"))
        return Interval::Weekday;
    if (t == QLatin1String("ww"))
        return Interval::Week;
    if (t == QLatin1String("h"))
        return Interval::Hour;
    if (t == QLatin1String("n"))
        return Interval::Minute;
    if (t == QLatin1String("s"))
        return Interval::Second;
    return Interval::None;
}

std::optional<QDateTime> AddMonths(const QDateTime &date, qint64 months)
{
    // The limit of 120000 months spans the whole year range and makes the cast to int lossless.
    if (std::llabs(months) > 12 * (kMaxYear + 1))
        return std::nullopt;
    const QDate d = date.date().addMonths(int(months));
    if (!InRange(d))
        return std::nullopt;
    // The time of day is carried over with its milliseconds, unlike in AddSeconds, which works in
    // whole seconds.
    return Make(d, date.time());
}

std::optional<QDateTime> AddSeconds(const QDateTime &date, qint64 number, qint64 unit)
{
    const qint64 limit = qint64(kMaxYear + 1) * 366 * kDaySeconds;
    // Dividing the limit instead of multiplying number first keeps number * unit from overflowing.
    // The limit is only a coarse bound; FromClockSeconds decides whether the resulting year is
    // allowed. The unit must be positive.
    if (std::llabs(number) > limit / unit)
        return std::nullopt;
    return FromClockSeconds(ClockSeconds(date) + number * unit);
}

} // namespace

std::optional<QDate> ParseScreenDate(const QString &text)
{
    int i = 0, d = 0, m = 0, y = 0;
    // The day is read before the month, the reverse of ParseDateText. The final test on i refuses
    // any text after the year.
    if (!ReadNumber(text, &i, 1, 2, &d) || !ReadChar(text, &i, u'/') || !ReadNumber(text, &i, 1, 2, &m) ||
        !ReadChar(text, &i, u'/') || !ReadNumber(text, &i, 4, 4, &y) || i != text.size())
        return std::nullopt;
    const QDate date(y, m, d);
    if (!InRange(date))
        return std::nullopt;
    return date;
}

bool IsScreenDate(const QString &text)
{
    return ParseScreenDate(text).has_value();
}

QString ScreenDateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return TwoDigits(date.day()) + u'/' + TwoDigits(date.month()) + u'/' + QString::number(date.year()).rightJustified(4, u'0');
}

QString ShownDateText(const QDateTime &value)
{
    return DateTimeText(value, MonthDayYear);
}

QString ShownDateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return ShownDateText(Make(date, QTime(0, 0)));
}

QString StoredText(const QDateTime &value)
{
    return DateTimeText(value, IsoDate);
}

QString StoredText(const QDate &date)
{
    return date.isValid() ? IsoDate(date) : QString();
}

QString StoredText(const QTime &time)
{
    return time.isValid() ? ClockText(time) : QString();
}

std::optional<QDateTime> FromStoredText(const QString &text)
{
    if (StartsIsoDate(text))
        return ReadIsoDate(text, 2);
    if (const auto time = ReadTime(text, 0, false, 2))
        return Make(DateOrigin(), *time);
    return std::nullopt;
}

std::optional<QDate> FromStoredDate(const QString &text)
{
    // The three numbers and two dashes take exactly ten characters, so this length check replaces
    // an end-of-text test after the reading.
    if (text.size() != 10)
        return std::nullopt;
    int i = 0;
    int y = 0, m = 0, d = 0;
    if (!ReadNumber(text, &i, 4, 4, &y) || !ReadChar(text, &i, u'-') || !ReadNumber(text, &i, 2, 2, &m)
        || !ReadChar(text, &i, u'-') || !ReadNumber(text, &i, 2, 2, &d))
        return std::nullopt;
    const QDate date(y, m, d);
    if (!InRange(date))
        return std::nullopt;
    return date;
}

std::optional<QDateTime> ToDateTime(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (detail::IsNumberType(value.typeId()))
        return FromDateNumber(value.toDouble());
    switch (value.typeId()) {
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (!InRange(d))
            return std::nullopt;
        return Make(d, QTime(0, 0));
    }
    case QMetaType::QDateTime: {
        const QDateTime v = value.toDateTime();
        if (!v.isValid() || !InRange(v.date()))
            return std::nullopt;
        // Passed on as it came, with its own time zone and milliseconds; the other cases build a
        // new value through Make.
        return v;
    }
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        if (!t.isValid())
            return std::nullopt;
        // Rebuilding the time from three fields drops the milliseconds.
        return Make(DateOrigin(), QTime(t.hour(), t.minute(), t.second()));
    }
    case QMetaType::QString:
        return ParseDateText(value.toString());
    case QMetaType::QByteArray:
        return ParseDateText(QString::fromUtf8(value.toByteArray()));
    default:
        return std::nullopt;
    }
}

QDate DateOrigin()
{
    return QDate(1899, 12, 30);
}

double DateNumber(const QDateTime &value)
{
    const double days = double(DateOrigin().daysTo(value.date()));
    // Milliseconds stay in the fraction here, whereas FromDateNumber rounds to whole seconds.
    // 1/1/1900 18:00 gives 2 + 0.75 = 2.75.
    const double fraction = value.time().isValid() ? value.time().msecsSinceStartOfDay() / 86400000.0 : 0.0;
    // Before the origin the whole part counts the day and the fraction still
    // adds the time of day: -1.25 is 29/12/1899 06:00.
    return days >= 0 ? days + fraction : days - fraction;
}

std::optional<QDateTime> FromDateNumber(double number)
{
    // The test comes before the conversions to integers, which have no defined result for NaN or
    // huge values. The last day of year 9999 is number 2958465, so the bound turns away no date
    // that InRange would accept.
    if (!std::isfinite(number) || std::fabs(number) > 3.0e6)
        return std::nullopt;
    double whole = std::trunc(number);
    // The size of the fraction is the time of day on either side of zero: -1.25 gives day -1 and
    // 0.25 * 86400 = 21600 seconds, 06:00. Between -1 and 0 the day is the origin itself, so -0.25
    // and 0.25 both mean 06:00 on it.
    qint64 seconds = std::llround(std::fabs(number - whole) * double(kDaySeconds));
    // Rounding can fill the day: 2.999999 leaves 86399.91 seconds, which rounds to 86400 and
    // becomes midnight of day 3.
    if (seconds >= kDaySeconds) {
        if (number >= 0) {
            whole += 1;
            seconds = 0;
        } else {
            // Below zero the day is kept and the time held at its last second: -1.999999 gives
            // 29/12/1899 23:59:59.
            seconds = kDaySeconds - 1;
        }
    }
    const QDate d = DateOrigin().addDays(qint64(whole));
    if (!InRange(d))
        return std::nullopt;
    return Make(d, QTime::fromMSecsSinceStartOfDay(int(seconds * 1000)));
}

QString MonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[month - 1]) : QString();
}

QString MonthAbbreviation(int month)
{
    return MonthName(month).left(3);
}

QString WeekdayName(int qtDayOfWeek)
{
    return qtDayOfWeek >= 1 && qtDayOfWeek <= 7 ? QString::fromLatin1(kWeekdays[qtDayOfWeek]) : QString();
}

QString WeekdayAbbreviation(int qtDayOfWeek)
{
    return WeekdayName(qtDayOfWeek).left(3);
}

bool IsInterval(const QString &interval)
{
    return ToInterval(interval) != Interval::None;
}

std::optional<QDateTime> DateAdd(const QString &interval, qint64 number, const QDateTime &date)
{
    if (!date.isValid())
        return std::nullopt;
    switch (ToInterval(interval)) {
    case Interval::Year:
        // Checked before the multiplication so that number * 12 cannot overflow; AddMonths applies
        // its own limit afterwards.
        if (std::llabs(number) > kMaxYear)
            return std::nullopt;
        return AddMonths(date, number * 12);
    case Interval::Quarter:
        if (std::llabs(number) > 4 * (kMaxYear + 1))
            return std::nullopt;
        return AddMonths(date, number * 3);
    case Interval::Month:
        return AddMonths(date, number);
    case Interval::Day:
    case Interval::Weekday:
        // Weekday moves by plain calendar days and does not skip weekends.
        return AddSeconds(date, number, kDaySeconds);
    case Interval::Week:
        return AddSeconds(date, number, 7 * kDaySeconds);
    case Interval::Hour:
        return AddSeconds(date, number, 3600);
    case Interval::Minute:
        return AddSeconds(date, number, 60);
    case Interval::Second:
        return AddSeconds(date, number, 1);
    case Interval::None:
        break;
    }
    return std::nullopt;
}

std::optional<qint64> DateDiff(const QString &interval, const QDateTime &from, const QDateTime &to, int firstDayOfWeek)
{
    if (!from.isValid() || !to.isValid() || firstDayOfWeek < 0 || firstDayOfWeek > 7)
        return std::nullopt;
    if (firstDayOfWeek == 0)
        firstDayOfWeek = 1;
    // The intervals from years to weeks look at these dates alone, so one minute before to one
    // minute after New Year counts as a full year.
    const QDate a = from.date(), b = to.date();
    switch (ToInterval(interval)) {
    case Interval::Year:
        return qint64(b.year() - a.year());
    case Interval::Quarter:
        // Numbers the quarters in one unbroken row: December 2023 is 2023 * 4 + 3 = 8095 and
        // January 2024 is 8096, a difference of 1.
        return qint64(b.year() * 4 + (b.month() - 1) / 3) - qint64(a.year() * 4 + (a.month() - 1) / 3);
    case Interval::Month:
        return qint64(b.year() * 12 + b.month()) - qint64(a.year() * 12 + a.month());
    case Interval::Day:
        return a.daysTo(b);
    case Interval::Weekday:
        // Rounds toward zero: 13 days give 1, and 6 days in either direction give 0.
        return a.daysTo(b) / 7;
    case Interval::Week: {
        // The first day of the week counted 1 (Sunday) .. 7 (Saturday);
        // Qt counts Monday 1 .. Sunday 7.
        auto weekStart = [&](const QDate &d) {
            const int weekday = d.dayOfWeek() % 7 + 1; // Sunday 1 .. Saturday 7
            // Steps back to the start of the week; adding 7 keeps the remainder from going
            // negative. With Monday (2) as first day, a Wednesday (4) goes back 2 days and a
            // Sunday (1) goes back 6.
            return d.addDays(-((weekday - firstDayOfWeek + 7) % 7));
        };
        // Two week starts lie a multiple of 7 days apart, so this division is exact.
        return weekStart(a).daysTo(weekStart(b)) / 7;
    }
    case Interval::Hour:
        // Compares hour numbers, not elapsed time: 1:59 to 2:00 counts as one hour, 1:00 to 1:59
        // as none.
        return FloorDiv(ClockSeconds(to), 3600) - FloorDiv(ClockSeconds(from), 3600);
    case Interval::Minute:
        return FloorDiv(ClockSeconds(to), 60) - FloorDiv(ClockSeconds(from), 60);
    case Interval::Second:
        return ClockSeconds(to) - ClockSeconds(from);
    case Interval::None:
        break;
    }
    return std::nullopt;
}

} // namespace Values

namespace Globel {

QString SqlDate(const QString &screenDate)
{
    const auto d = Values::ParseScreenDate(screenDate);
    return d ? SqlDate(*d) : QStringLiteral("Null");
}

QString SqlDate(const QDate &date)
{
    if (!date.isValid())
        return QStringLiteral("Null");
    return u'#' + QString::number(date.month()).rightJustified(2, u'0') + u'/' +
           QString::number(date.day()).rightJustified(2, u'0') + u'/' +
           QString::number(date.year()).rightJustified(4, u'0') + u'#';
}

QString DateToText(const QVariant &value)
{
    // A number is no date here, though it converts to one elsewhere.
    const int type = value.typeId();
    if (type != QMetaType::QString && type != QMetaType::QByteArray && type != QMetaType::QDate &&
        type != QMetaType::QDateTime && type != QMetaType::QTime)
        return QStringLiteral("Null");
    const auto d = Values::ToDateTime(value);
    // A time alone sits on the origin day, so it comes out as "30/12/1899" rather than "Null".
    return d ? Values::ScreenDateText(d->date()) : QStringLiteral("Null");
}

QString DateText(const QVariant &value)
{
    return DateToText(value);
}

QString DateWithMonthName(const QString &screenDate)
{
    // Reads the day-first form alone, unlike DateToText: "9/17/2021" gives "Null" here.
    const auto d = Values::ParseScreenDate(screenDate);
    if (!d)
        return QStringLiteral("Null");
    return QString::number(d->day()).rightJustified(2, u'0') + u'/' + Values::MonthAbbreviation(d->month()) + u'/' +
           QString::number(d->year());
}

} // namespace Globel
