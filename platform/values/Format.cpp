// Format: number and date patterns.
#include "platform/values/Values.h"

#include "platform/values/Dates.h"
#include "platform/values/Decimal.h"

#include <cmath>
#include <vector>

namespace Values {

namespace {

using detail::Decimal;

// ------------------------------------------------------------ pattern text

// Splits at ";" outside quotes and escapes.
QStringList Sections(const QString &pattern)
{
    // The last piece is added after the loop, so there is at least one section even for an empty
    // pattern, and callers may take the first without a check. 0.00;(0.00) gives two pieces, and a
    // trailing semicolon gives an empty last one.
    QStringList out;
    QString current;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && !quoted && i + 1 < pattern.size()) {
            // The backslash stays in the piece along with the character it protects, because
            // NumberTokens, DateTokens and LiteralText read the escape again. Taking both here
            // keeps an escaped quote from switching the quoted state and an escaped semicolon from
            // splitting.
            current += c;
            current += pattern[++i];
            continue;
        } else if (c == u';' && !quoted) {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    out << current;
    return out;
}

// True when `place` holds at a place of the pattern outside quotes and
// escapes.
template <typename Place>
bool AnyUnquoted(const QString &pattern, Place place)
{
    // Quotes and escapes must be read here as Sections and the token readers do: a backslash
    // inside quotes is plain text, and an unclosed quote hides the rest of the pattern.
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\')
            ++i;
        else if (place(i))
            return true;
    }
    return false;
}

// True when a digit place "0" or "#" stands outside quotes and escapes.
bool IsNumberPattern(const QString &pattern)
{
    // The whole pattern is searched, not just its first section, so a digit place in a later
    // section is enough to make it a number pattern.
    return AnyUnquoted(pattern, [&](int i) { return pattern[i] == u'0' || pattern[i] == u'#'; });
}

// True when a date letter or an AM/PM marker stands outside quotes and escapes. Plain words count
// too: an unquoted Yes holds y and s and is taken as a date pattern, so fixed text with such
// letters needs quotes. Format asks IsNumberPattern first.
bool IsDatePattern(const QString &pattern)
{
    return AnyUnquoted(pattern, [&](int i) {
        // A/P holds none of these letters, so it needs a test of its own.
        return QStringLiteral("dmyhnswqcDMYHNSWQC").contains(pattern[i])
            || pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0
            || pattern.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0;
    });
}

// The pattern with quotes and escapes taken as the text they stand for.
QString LiteralText(const QString &pattern)
{
    // Quote marks are dropped and an escaped character is kept without its backslash. A backslash
    // at the very end has nothing to protect and is written as itself.
    QString out;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'\\' && !quoted && i + 1 < pattern.size())
            out += pattern[++i];
        else
            out += c;
    }
    return out;
}

// ------------------------------------------------------------ numbers

struct NumberToken {
    // Comma is a provisional kind: FormatMagnitude decides from its position whether it groups,
    // scales or is turned into a Literal.
    enum Kind { Digit, Point, Comma, Percent, Literal } kind;
    QChar ch;     // '0' or '#' for a digit place
    QString text; // a literal's text
};

// Cuts one section into tokens in pattern order. A quoted run becomes a single Literal, and
// characters with no meaning for numbers become a Literal each, which is how a date letter can
// appear as text in a number pattern.
std::vector<NumberToken> NumberTokens(const QString &section)
{
    std::vector<NumberToken> out;
    bool point = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const int end = section.indexOf(u'"', i + 1);
            // An unclosed quote runs to the end of the section. Setting i to the closing quote
            // lets the loop's own step move past it.
            const int stop = end < 0 ? section.size() : end;
            out.push_back({NumberToken::Literal, {}, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\' && i + 1 < section.size()) {
            out.push_back({NumberToken::Literal, {}, QString(section[++i])});
        } else if (c == u'0' || c == u'#') {
            out.push_back({NumberToken::Digit, c, {}});
        } else if (c == u'.' && !point) {
            // Just the first point becomes a Point token; later ones fall through to Literal.
            // FormatMagnitude relies on there being at most one.
            point = true;
            out.push_back({NumberToken::Point, c, {}});
        } else if (c == u',') {
            out.push_back({NumberToken::Comma, c, {}});
        } else if (c == u'%') {
            out.push_back({NumberToken::Percent, c, {}});
        } else {
            out.push_back({NumberToken::Literal, {}, QString(c)});
        }
    }
    return out;
}

// Puts a comma before a digit when the digits left, itself included, are a multiple of three. For
// 1234567 that is at index 1 (six left) and index 4 (three left), giving 1,234,567. The test i > 0
// keeps 123456 from starting with a comma.
QString Group(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// One section applied to a magnitude (>= 0); *zero tells whether it rounded
// to zero.
QString FormatMagnitude(double magnitude, const QString &section, bool *zero)
{
    // Works in passes: find the point and the digit places, settle the commas and the scale, round
    // once, then walk the tokens and write. The tokens are changed on the way, since some commas
    // become literals.
    std::vector<NumberToken> tokens = NumberTokens(section);

    // Places before and after the point; commas between whole-number places
    // group, commas right after the last whole-number place divide by 1000.
    int pointAt = -1;
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == NumberToken::Point)
            pointAt = int(i);
    // Without a point, the end of the tokens serves as the point, so every digit place counts as a
    // whole-number place.
    const int intEnd = pointAt < 0 ? int(tokens.size()) : pointAt;
    int firstInt = -1, lastInt = -1, intPlaces = 0, fracPlaces = 0;
    // For #,##0.00 this finds firstInt 0, lastInt 4, intPlaces 4 and fracPlaces 2. The indexes
    // count tokens, while the two place counts leave out commas and literals.
    for (int i = 0; i < int(tokens.size()); ++i) {
        if (tokens[size_t(i)].kind != NumberToken::Digit)
            continue;
        if (i < intEnd) {
            if (firstInt < 0)
                firstInt = i;
            lastInt = i;
            ++intPlaces;
        } else {
            ++fracPlaces;
        }
    }
    bool grouping = false;
    double scale = 1;
    // In #,##0 the comma lies between the first and last place and turns grouping on. In 0,, both
    // commas follow the last place, so the scale becomes one millionth and 12345678 is written as
    // 12. A comma before the first place or after the point is plain text. Percent signs multiply
    // by 100 each, wherever they stand.
    for (int i = 0; i < int(tokens.size()); ++i) {
        NumberToken &t = tokens[size_t(i)];
        if (t.kind == NumberToken::Percent) {
            scale *= 100;
        } else if (t.kind == NumberToken::Comma) {
            if (firstInt >= 0 && i > firstInt && i < lastInt) {
                grouping = true;
            } else if (firstInt >= 0 && i > lastInt && i < intEnd) {
                scale /= 1000;
            } else {
                t.kind = NumberToken::Literal;
                t.text = QStringLiteral(",");
            }
        }
    }

    // Scaling comes before rounding, so 0.125 with 0% becomes 12.5 and then 13%. Going through 15
    // significant digits first removes binary noise: 1.005 is stored slightly below that value,
    // but its digits are 1005, so two places give 1.01. Halves go away from zero here, unlike in
    // Round.
    const Decimal d = detail::RoundDecimal(detail::ToDecimal(magnitude * scale, 15), fracPlaces,
                                           detail::Half::AwayFromZero);
    *zero = d.isZero();
    // The whole-number digits are empty for a value below 1. That is why 0.5 gives .50 with #.00
    // but 0.50 with 0.00, where the "0" place supplies the zero.
    const std::string intStd = detail::IntegerDigits(d);
    const QString intDigits = QString::fromLatin1(intStd.data(), int(intStd.size()));
    const std::string fracStd = detail::FractionDigits(d, fracPlaces);
    const QString fracDigits = QString::fromLatin1(fracStd.data(), int(fracStd.size()));

    // Whole-number text with grouping: padded to the "0" places from the
    // leftmost "0" on.
    QString groupedText;
    if (grouping) {
        // With 0,000 the minimum is 4, so 7 is padded to 0007 and grouped to 0,007. With #,##0 it
        // is 1, so zero still shows as 0. Padding has to come before Group, or the added zeros
        // would get no commas.
        int minimum = 0;
        bool seenZero = false;
        for (int i = firstInt; i <= lastInt; ++i) {
            const NumberToken &t = tokens[size_t(i)];
            if (t.kind != NumberToken::Digit)
                continue;
            seenZero = seenZero || t.ch == u'0';
            if (seenZero)
                ++minimum;
        }
        groupedText = Group(intDigits.rightJustified(minimum, u'0'));
    }

    // The last place after the point that is written: a "0" place, or a
    // "#" place up to the last digit that is not zero.
    int lastFrac = -1;
    {
        // k counts places after the point and stays in step with fracDigits, which has one digit
        // per place. For 0.0## the value 1.5 has digits 500 and stops at place 0, giving 1.5; 1.05
        // has 050 and stops at place 1, keeping the inner zero. If lastFrac stays -1 no digit is
        // written, but the point still is: 2 with 0.## gives "2.".
        int k = 0;
        for (int i = intEnd; i < int(tokens.size()); ++i) {
            const NumberToken &t = tokens[size_t(i)];
            if (t.kind != NumberToken::Digit)
                continue;
            if (t.ch == u'0' || fracDigits[k] != u'0')
                lastFrac = k;
            ++k;
        }
    }

    QString out;
    int intIndex = 0, fracIndex = 0;
    bool intWritten = false;
    for (int i = 0; i < int(tokens.size()); ++i) {
        const NumberToken &t = tokens[size_t(i)];
        switch (t.kind) {
        case NumberToken::Digit:
            if (i < intEnd) {
                if (grouping) {
                    // The grouped text is written whole at the first whole-number place and the
                    // later places add nothing, so a literal standing between the places comes out
                    // after the full number.
                    if (!intWritten)
                        out += groupedText;
                } else {
                    // Right-aligned: place k from the left takes the digit
                    // intPlaces-1-k from the right; the leftmost place also
                    // takes every digit beyond the places.
                    const int fromRight = intPlaces - 1 - intIndex;
                    // With 00 and 1234, the first place writes the surplus 12 and then its own 3,
                    // and the second writes 4. Literals between places keep their position:
                    // 5551234 with 000-0000 gives 555-1234.
                    if (intIndex == 0 && intDigits.size() > intPlaces)
                        out += intDigits.left(intDigits.size() - intPlaces);
                    if (fromRight < intDigits.size())
                        out += intDigits[intDigits.size() - 1 - fromRight];
                    else if (t.ch == u'0')
                        out += u'0';
                }
                intWritten = true;
                ++intIndex;
            } else {
                if (fracIndex <= lastFrac)
                    out += fracDigits[fracIndex];
                ++fracIndex;
            }
            break;
        case NumberToken::Point:
            // With .00 the value 12.5 gives 12.50, while 0.5 gives .50 because it has no
            // whole-number digits.
            if (!intWritten) {
                out += intDigits; // no whole-number places: the digits go before the point
                intWritten = true;
            }
            out += u'.';
            break;
        case NumberToken::Percent:
            out += u'%';
            break;
        case NumberToken::Comma:
            break; // grouping or scaling
        case NumberToken::Literal:
            out += t.text;
            break;
        }
    }
    return out;
}

// Chooses the section by the sign of the value before rounding and passes a magnitude on, so the
// sign is handled here and not in FormatMagnitude.
QString FormatNumber(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return CStr(value);
    const QStringList sections = Sections(pattern);
    bool zero = false;
    // A negative value with its own section gets no minus sign, since the section is expected to
    // show the sign itself: -5 with 0.00;(0.00) gives (5.00). An empty second section falls back
    // to the first one with a minus.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return FormatMagnitude(-value, sections[1], &zero);
    // The third section is for a value that is exactly zero. One that merely rounds to zero stays
    // with the section for its sign.
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return FormatMagnitude(0, sections[2], &zero);
    const QString text = FormatMagnitude(std::fabs(value), sections[0], &zero);
    // The minus goes before the whole section, literals included, so -5 with $0 gives -$5. It is
    // dropped when the digits rounded to zero: -0.001 with 0.00 gives 0.00.
    return value < 0 && !zero ? u'-' + text : text;
}

// ------------------------------------------------------------ dates

struct DateToken {
    // MinuteOrMonth exists just while DateTokens runs; its last pass turns each one into Minute or
    // Month.
    enum Kind { Day, Month, MinuteOrMonth, Year, Hour, Minute, Second, Weekday, Quarter, AmPm, ShortDate,
                LongDate, General, LongTime, Literal } kind;
    // Length of the letter run, which selects the form: d and dd are numbers, ddd an abbreviation,
    // dddd a full name.
    int count = 1;
    QString text; // literal text, or the AM/PM style
};

// Reads a section into tokens in two passes: the first turns runs of one letter, in either case,
// into fields and the rest into literals; the second settles whether a short m run means minutes
// or the month, which depends on its neighbours.
std::vector<DateToken> DateTokens(const QString &section)
{
    std::vector<DateToken> out;
    const int n = section.size();
    for (int i = 0; i < n;) {
        const QChar c = section[i];
        const QChar lower = c.toLower();
        if (c == u'"') {
            const int end = section.indexOf(u'"', i + 1);
            const int stop = end < 0 ? n : end;
            out.push_back({DateToken::Literal, 1, section.mid(i + 1, stop - i - 1)});
            i = stop + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < n) {
            out.push_back({DateToken::Literal, 1, QString(section[i + 1])});
            i += 2;
            continue;
        }
        // The markers are tested before the letter runs; otherwise the M of AM/PM would be read as
        // a month. The pattern's own spelling is kept, because FormatDate takes the length and
        // case of the output from it.
        if (section.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out.push_back({DateToken::AmPm, 1, section.mid(i, 5)});
            i += 5;
            continue;
        }
        if (section.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            out.push_back({DateToken::AmPm, 1, section.mid(i, 3)});
            i += 3;
            continue;
        }
        if (section.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            // This spelling is stored in the upper-case form, so ampm writes AM or PM in capitals
            // whatever its own case.
            out.push_back({DateToken::AmPm, 1, QStringLiteral("AM/PM")});
            i += 4;
            continue;
        }
        if (QStringLiteral("dmyhnswqct").contains(lower)) {
            int j = i;
            while (j < n && section[j].toLower() == lower)
                ++j;
            const int count = j - i;
            DateToken t{DateToken::Literal, count, {}};
            switch (lower.unicode()) {
            case 'd':
                // One to four d stay a Day token whose count picks the form. Five make the short
                // date, and six or more the long date.
                t.kind = count >= 6 ? DateToken::LongDate : count == 5 ? DateToken::ShortDate : DateToken::Day;
                break;
            case 'm':
                t.kind = count >= 3 ? DateToken::Month : DateToken::MinuteOrMonth;
                break;
            case 'y':
                t.kind = DateToken::Year;
                break;
            case 'h':
                t.kind = DateToken::Hour;
                break;
            case 'n':
                t.kind = DateToken::Minute;
                break;
            case 's':
                t.kind = DateToken::Second;
                break;
            case 'w':
                t.kind = DateToken::Weekday;
                break;
            case 'q':
                t.kind = DateToken::Quarter;
                break;
            case 'c':
                t.kind = DateToken::General;
                break;
            case 't':
                // Fewer than five t are no field and are written as they stand; the token keeps
                // the Literal kind it started with.
                if (count >= 5)
                    t.kind = DateToken::LongTime;
                else
                    t.text = section.mid(i, count);
                break;
            }
            out.push_back(t);
            i = j;
            continue;
        }
        out.push_back({DateToken::Literal, 1, QString(c)});
        ++i;
    }
    // "m" and "mm" are minutes right after an hour or right before seconds.
    for (size_t k = 0; k < out.size(); ++k) {
        if (out[k].kind != DateToken::MinuteOrMonth)
            continue;
        bool minute = false;
        // The index is unsigned: testing p before lowering it ends the loop cleanly when k is 0.
        for (size_t p = k; p-- > 0;) {
            if (out[p].kind == DateToken::Literal)
                continue;
            minute = out[p].kind == DateToken::Hour;
            break;
        }
        for (size_t q = k + 1; !minute && q < out.size(); ++q) {
            if (out[q].kind == DateToken::Literal)
                continue;
            minute = out[q].kind == DateToken::Second;
            break;
        }
        out[k].kind = minute ? DateToken::Minute : DateToken::Month;
    }
    return out;
}

// A count of one writes the number bare, and a larger one pads it to two digits: 7 becomes 7 or
// 07.
QString Pad(int v, int count)
{
    return count >= 2 ? QString::number(v).rightJustified(2, u'0') : QString::number(v);
}

// Qt counts Monday 1 to Sunday 7. The remainder turns Sunday into 0 and so into 1, and Monday
// becomes 2.
int VbWeekday(const QDate &d)
{
    return d.dayOfWeek() % 7 + 1; // Sunday 1 .. Saturday 7
}

QString FormatDate(const QDateTime &value, const QString &section)
{
    const std::vector<DateToken> tokens = DateTokens(section);
    // The hour usually stands before its marker, so the whole token list is searched for one
    // before anything is written.
    bool twelve = false;
    for (const DateToken &t : tokens)
        twelve = twelve || t.kind == DateToken::AmPm;
    const QDate d = value.date();
    // A value without a valid time is shown as midnight.
    const QTime time = value.time().isValid() ? value.time() : QTime(0, 0);
    QString out;
    for (const DateToken &t : tokens) {
        switch (t.kind) {
        case DateToken::Day:
            if (t.count >= 4)
                out += WeekdayName(d.dayOfWeek());
            else if (t.count == 3)
                out += WeekdayAbbreviation(d.dayOfWeek());
            else
                out += Pad(d.day(), t.count);
            break;
        case DateToken::Month:
            if (t.count >= 4)
                out += MonthName(d.month());
            else if (t.count == 3)
                out += MonthAbbreviation(d.month());
            else
                out += Pad(d.month(), t.count);
            break;
        case DateToken::Year:
            // Four or more y write the full year and two or three its last two digits. A single y
            // writes the day of the year, not a year.
            if (t.count >= 4)
                out += QString::number(d.year());
            else if (t.count >= 2)
                out += QString::number(d.year() % 100).rightJustified(2, u'0');
            else
                out += QString::number(d.dayOfYear());
            break;
        case DateToken::Hour: {
            int h = time.hour();
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelve)
                h = h % 12 == 0 ? 12 : h % 12;
            out += Pad(h, t.count);
            break;
        }
        case DateToken::Minute:
            out += Pad(time.minute(), t.count);
            break;
        case DateToken::Second:
            out += Pad(time.second(), t.count);
            break;
        case DateToken::Weekday:
            if (t.count >= 2) {
                // Weeks start on Sunday and week 1 is the one holding January 1, however short. If
                // January 1 is a Wednesday (4), January 4 gives (3 + 3) / 7 + 1 = 1 and Sunday,
                // January 5 gives (4 + 3) / 7 + 1 = 2.
                const QDate jan1(d.year(), 1, 1);
                out += QString::number((d.dayOfYear() - 1 + VbWeekday(jan1) - 1) / 7 + 1);
            } else {
                out += QString::number(VbWeekday(d));
            }
            break;
        case DateToken::Quarter:
            // Integer division: March gives 2 / 3 + 1 = 1 and April 3 / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        case DateToken::AmPm: {
            const bool pm = time.hour() >= 12;
            // Three characters mean the A/P form. The case of the first letter decides for the
            // whole marker, so am/pm writes pm.
            const bool shortForm = t.text.size() == 3;
            const bool upper = t.text[0].isUpper();
            QString marker = shortForm ? QString(pm ? u'P' : u'A') : QString(pm ? QStringLiteral("PM") : QStringLiteral("AM"));
            out += upper ? marker : marker.toLower();
            break;
        }
        case DateToken::ShortDate:
            out += ShownDateText(d);
            break;
        case DateToken::LongDate:
            out += WeekdayName(d.dayOfWeek()) + QStringLiteral(", ") + MonthName(d.month()) + u' ' +
                   QString::number(d.day()) + QStringLiteral(", ") + QString::number(d.year());
            break;
        case DateToken::General:
            out += ShownDateText(value);
            break;
        case DateToken::LongTime:
            out += StoredText(time);
            break;
        case DateToken::MinuteOrMonth: // resolved by DateTokens
        case DateToken::Literal:
            out += t.text;
            break;
        }
    }
    return out;
}

// ------------------------------------------------------------ named patterns

enum class Named { None, GeneralNumber, GeneralDate, YesNo, TrueFalse, OnOff };

// A named pattern: either a pattern of its own (in *pattern) or a kind.
Named ResolveNamed(QString *pattern)
{
    // The name is compared trimmed and in lower case, so names in the table must be written in
    // lower case to be found.
    const QString name = pattern->trimmed().toLower();
    static const struct {
        const char *name;
        const char *pattern;
        Named kind;
    } table[] = {
        {"general number", "", Named::GeneralNumber},
        {"fixed", "0.00", Named::None},
        {"standard", "#,##0.00", Named::None},
        {"percent", "0.00%", Named::None},
        {"general date", "", Named::GeneralDate},
        {"long date", "dddddd", Named::None},
        {"medium date", "dd-mmm-yy", Named::None},
        {"short date", "ddddd", Named::None},
        {"long time", "hh:nn:ss", Named::None},
        {"medium time", "hh:nn AM/PM", Named::None},
        {"short time", "hh:nn", Named::None},
        {"yes/no", "", Named::YesNo},
        {"true/false", "", Named::TrueFalse},
        {"on/off", "", Named::OnOff},
    };
    for (const auto &entry : table) {
        if (name == QLatin1String(entry.name)) {
            // The other kinds leave *pattern untouched, because Format works out their text from
            // the value alone.
            if (entry.kind == Named::None)
                *pattern = QString::fromLatin1(entry.pattern);
            return entry.kind;
        }
    }
    return Named::None;
}

} // namespace

// Tries the pattern as a name, then as a number pattern, then as a date pattern, and last as fixed
// text. A null value gives an empty string before the pattern is looked at. A value that cannot be
// converted to what the pattern asks for is shown as its plain ValueText instead of failing.
QString Format(const QVariant &value, const QString &patternIn)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (patternIn.isEmpty())
        return ValueText(value);

    // ResolveNamed may overwrite its argument, so it gets a copy; patternIn is still needed below
    // to tell the yes/no style names apart.
    QString pattern = patternIn;
    switch (ResolveNamed(&pattern)) {
    case Named::GeneralNumber: {
        const auto n = ToNumber(value);
        return n ? CStr(*n) : ValueText(value);
    }
    case Named::GeneralDate: {
        const auto d = ToDateTime(value);
        return d ? ShownDateText(*d) : ValueText(value);
    }
    case Named::YesNo:
    case Named::TrueFalse:
    case Named::OnOff: {
        const auto n = ToNumber(value);
        if (!n)
            return ValueText(value);
        const QString name = patternIn.trimmed().toLower();
        // A nonzero number counts as on, negative ones included.
        const bool on = *n != 0;
        if (name == QLatin1String("yes/no"))
            return on ? QStringLiteral("Yes") : QStringLiteral("No");
        if (name == QLatin1String("true/false"))
            return on ? QStringLiteral("True") : QStringLiteral("False");
        return on ? QStringLiteral("On") : QStringLiteral("Off");
    }
    case Named::None:
        break;
    }

    // The number test must come first, since number patterns may carry date letters as text: 3
    // with "0 days" gives 3 days, though d, y and s would also pass as a date pattern.
    if (IsNumberPattern(pattern)) {
        const auto n = ToNumber(value);
        return n ? FormatNumber(*n, pattern) : ValueText(value);
    }
    if (IsDatePattern(pattern)) {
        std::optional<QDateTime> d = ToDateTime(value);
        if (!d)
            return ValueText(value);
        // Dates have no sign, so just the first section is used.
        return FormatDate(*d, Sections(pattern).value(0));
    }
    // No field at all: the result is the pattern's own text, and the value does not appear in it.
    return LiteralText(Sections(pattern).value(0));
}

} // namespace Values
