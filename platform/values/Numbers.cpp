#include "platform/values/Values.h"

#include "platform/values/Dates.h"
#include "platform/values/Decimal.h"
#include "platform/values/NumberTypes.h"

#include <QByteArray>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Values {
namespace detail {

// The result stands for 0.DIGITS times ten to the power of point: 1234.5 gives digits 12345 and
// point 4, 0.05 gives digits 5 and point -1. Infinities and NaN come back as the same empty
// Decimal as zero, so callers that must tell them apart test for them first.
Decimal ToDecimal(double value, int significant)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    d.negative = value < 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(value));
    // buf: d.ddddde+XX
    const char *p = buf;
    // Just the digits are taken, so the decimal separator that snprintf writes does not matter.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    d.point = exponent + 1;
    // Digits end without trailing zeros; RoundDecimal depends on this to know that further digits
    // mean a value above the half.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // A leading zero cannot occur for a non-zero value in %e form.
    return d;
}

// Cuts the digit string after the wanted places and carries upward if needed. A negative count of
// decimals is treated as 0.
Decimal RoundDecimal(Decimal value, int decimals, Half half)
{
    if (value.isZero())
        return value;
    if (decimals < 0)
        decimals = 0;
    // The number of leading digits that survive. For 1234.5 to no decimals it is 4 + 0 = 4, so the
    // 5 is the first digit dropped. If nothing would be dropped, the value is returned as it is.
    const long keep = long(value.point) + decimals;
    if (keep >= long(value.digits.size()))
        return value;
    // For 0.009 to one decimal, point is -2 and keep is -1: the first digit lies beyond the place
    // that decides the rounding.
    if (keep < 0) {
        // Below half of the last place kept.
        return Decimal{};
    }
    std::string kept = value.digits.substr(0, size_t(keep));
    const char next = value.digits[size_t(keep)];
    const bool more = value.digits.size() > size_t(keep) + 1;
    // With keep 0 there is no digit before the cut, and the missing one counts as an even 0. So
    // 0.5 to no decimals gives 0 with ToEven and 1 with AwayFromZero.
    const char last = kept.empty() ? '0' : kept.back();
    // An exact half is a 5 with nothing after it. Then 2.5 stays at 2 with ToEven because 2 is
    // even, and 3.5 goes to 4; 2.51 goes up in either mode.
    bool up = next > '5' || (next == '5' && (more || half == Half::AwayFromZero || ((last - '0') % 2) == 1));
    if (up) {
        long i = long(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[size_t(i)] == '9') {
                kept[size_t(i)] = '0';
            } else {
                ++kept[size_t(i)];
                break;
            }
        }
        // The carry ran through the front. For 9.99 to one decimal, 99 becomes 00 and then 100
        // with point 2, which is trimmed to digit 1, meaning 10.
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            ++value.point;
        }
    }
    // A carry or the cut can leave zeros at the end; trimming them restores the form ToDecimal
    // promises.
    while (!kept.empty() && kept.back() == '0')
        kept.pop_back();
    value.digits = kept;
    if (value.digits.empty())
        return Decimal{};
    return value;
}

std::string IntegerDigits(const Decimal &value)
{
    // A value below 1 gives no digits, not "0"; the caller decides whether to show a zero.
    if (value.isZero() || value.point <= 0)
        return {};
    std::string s = value.digits.substr(0, size_t(std::min<long>(value.point, long(value.digits.size()))));
    // The trimmed zeros come back here: 1200 is held as digits 12 with point 4.
    if (long(s.size()) < value.point)
        s.append(size_t(value.point - long(s.size())), '0');
    return s;
}

std::string FractionDigits(const Decimal &value, int count)
{
    // Returns exactly count digits and cuts without rounding, so RoundDecimal has to run first.
    // For 0.05 with three places the indexes are -1, 0 and 1, giving 050.
    std::string s;
    for (int i = 0; i < count; ++i) {
        const long index = long(value.point) + i; // digit index of place i+1 after the point
        char c = '0';
        if (!value.isZero() && index >= 0 && index < long(value.digits.size()))
            c = value.digits[size_t(index)];
        s.push_back(c);
    }
    return s;
}

double ToDouble(const Decimal &value)
{
    if (value.isZero())
        return 0.0;
    // The digits are written as a fraction with point as the exponent, such as 0.12345e4, and
    // strtod parses that back into a double.
    std::string s = value.negative ? "-0." : "0.";
    s += value.digits;
    s += 'e';
    s += std::to_string(value.point);
    return std::strtod(s.c_str(), nullptr);
}

} // namespace detail

using detail::Decimal;

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Returns -1 for a character that is no digit in the base, such as 8 in octal, so callers can use
// it as the stop test.
int DigitValue(QChar c, int base)
{
    int v = -1;
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    return v >= 0 && v < base ? v : -1;
}

// "&H1F" / "&O17" from position i (at the "&"); reads digits while they
// last. Returns false when the text has no such prefix.
bool ReadRadix(const QString &text, int i, bool skipBlanks, double *value, int *end)
{
    // *value and *end are set just when the result is true. A bare "&H" also succeeds, with value
    // 0 and *end right after the prefix, so a caller that needs digits must check *end.
    if (i + 1 >= text.size() || text[i] != u'&')
        return false;
    const QChar k = text[i + 1].toUpper();
    const int base = k == u'H' ? 16 : k == u'O' ? 8 : 0;
    if (!base)
        return false;
    // Adding up in a double means large values lose precision instead of wrapping, and there is no
    // sign bit: &HFFFF is 65535.
    double v = 0;
    int j = i + 2;
    for (; j < text.size(); ++j) {
        if (skipBlanks && IsBlank(text[j]))
            continue;
        const int d = DigitValue(text[j], base);
        if (d < 0)
            break;
        v = v * base + d;
    }
    *value = v;
    *end = j;
    return true;
}

QString LayOut(const Decimal &d, int maxPlainPoint)
{
    if (d.isZero())
        return QStringLiteral("0");
    QString s;
    if (d.negative)
        s += u'-';
    const QString digits = QString::fromLatin1(d.digits.data(), int(d.digits.size()));
    // Plain notation is kept for point from -4 up to maxPlainPoint. With a limit of 15,
    // 123456789012345 stays plain and 1e15 (point 16) becomes 1E+15; 0.00001234 stays plain and a
    // tenth of it becomes 1.234E-06.
    if (d.point > maxPlainPoint || d.point < -4) {
        s += digits.left(1);
        if (digits.size() > 1)
            s += u'.' + digits.mid(1);
        const int exponent = d.point - 1;
        s += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        s += QString::number(std::abs(exponent)).rightJustified(2, u'0');
        return s;
    }
    // The point falls before the digits (5 with point -1 gives 0.05), after them (12 with point 4
    // gives 1200), or among them.
    if (d.point <= 0) {
        s += QStringLiteral("0.") + QString(-d.point, u'0') + digits;
    } else if (d.point >= digits.size()) {
        s += digits + QString(d.point - digits.size(), u'0');
    } else {
        s += digits.left(d.point) + u'.' + digits.mid(d.point);
    }
    return s;
}

QString NonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
}

bool IsNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

} // namespace

double Val(const QString &text)
{
    // Blanks count nowhere in the number.
    QString t;
    // Reads a number from the start of the text and ignores what follows: "12abc" gives 12, "1
    // 234" gives 1234, and text without a leading number gives 0.
    t.reserve(text.size());
    for (const QChar c : text)
        if (!IsBlank(c))
            t += c;
    double radix = 0;
    int end = 0;
    if (ReadRadix(t, 0, false, &radix, &end))
        return radix;

    const int n = t.size();
    auto isDigit = [&](int k) { return k < n && t[k].unicode() >= '0' && t[k].unicode() <= '9'; };
    std::string number;
    int i = 0;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        number.push_back(char(t[i++].unicode()));
    // Set by a digit on either side of the point, so ".5" and "5." count while "." or a lone sign
    // gives 0.
    bool digits = false;
    for (; isDigit(i); ++i, digits = true)
        number.push_back(char(t[i].unicode()));
    if (i < n && t[i] == u'.') {
        number.push_back('.');
        for (++i; isDigit(i); ++i, digits = true)
            number.push_back(char(t[i].unicode()));
    }
    if (!digits)
        return 0.0;
    if (i < n) {
        const ushort e = t[i].unicode();
        if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
            // The exponent counts only when digits follow it.
            int j = i + 1;
            // D is accepted as an exponent letter but written as e for strtod, so 1D3 is 1000. In
            // "12 east" no digits follow the e, and the result stays 12.
            std::string exponent = "e";
            if (j < n && (t[j] == u'+' || t[j] == u'-'))
                exponent.push_back(char(t[j++].unicode()));
            if (isDigit(j)) {
                for (; isDigit(j); ++j)
                    exponent.push_back(char(t[j].unicode()));
                number += exponent;
            }
        }
    }
    const double v = std::strtod(number.c_str(), nullptr);
    // A number too large for a double gives 0, not infinity.
    return std::isfinite(v) ? v : 0.0;
}

double Val(const QVariant &value)
{
    if (IsNull(value))
        return 0.0;
    if (detail::IsNumberType(value.typeId()))
        return value.toDouble();
    // Other types are read through their text, so a true Bool becomes "True" and gives 0 here,
    // although ToNumber gives 1.
    return Val(ValueText(value));
}

bool IsNumeric(const QString &text)
{
    // Stricter than Val: blanks are allowed around the number but not inside it, and the whole
    // text must be used up. "1 234" and "12e" are refused here though Val reads them as 1234 and
    // 12.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    double radix = 0;
    int end = 0;
    // The prefix takes two characters, so an end above 2 means at least one digit followed it.
    if (ReadRadix(t, 0, false, &radix, &end))
        return end > 2 && end == t.size();
    int i = 0;
    const int n = t.size();
    auto isDigit = [&](int k) { return k < n && t[k].unicode() >= '0' && t[k].unicode() <= '9'; };
    if (t[i] == u'+' || t[i] == u'-')
        ++i;
    int mantissaDigits = 0;
    while (isDigit(i)) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && t[i] == u'.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n) {
        const ushort e = t[i].unicode();
        if (e != 'e' && e != 'E' && e != 'd' && e != 'D')
            return false;
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        if (!isDigit(i))
            return false;
        while (isDigit(i))
            ++i;
    }
    return i == n;
}

bool IsNumeric(const QVariant &value)
{
    if (IsNull(value))
        return false;
    switch (value.typeId()) {
    case QMetaType::QString:
        return IsNumeric(value.toString());
    case QMetaType::QByteArray:
        return IsNumeric(QString::fromUtf8(value.toByteArray()));
    // Dates and times are not numeric here, although ToNumber can convert them.
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return false;
    default:
        return ToNumber(value).has_value();
    }
}

// Gives no value where Val would give 0, so callers can tell a real zero from something that is
// not a number. Bool becomes 1 or 0, and dates and times go through DateNumber.
std::optional<double> ToNumber(const QVariant &value)
{
    if (IsNull(value))
        return std::nullopt;
    if (detail::IsNumberType(value.typeId()))
        return value.toDouble();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toDouble();
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
        const auto d = ToDateTime(value);
        if (!d)
            return std::nullopt;
        return DateNumber(*d);
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString t = value.toString();
        if (!IsNumeric(t))
            return std::nullopt;
        return Val(t);
    }
    default:
        return std::nullopt;
    }
}

QString CStr(double value)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    // Fifteen digits hide binary noise: the sum of 0.1 and 0.2 shows as 0.3.
    return LayOut(detail::ToDecimal(value, 15), 15);
}

QString CStrSingle(float value)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    // A float is good for about seven digits; widened to double, 0.1 would otherwise show digits
    // past its own precision.
    return LayOut(detail::ToDecimal(double(value), 7), 7);
}

QString ValueText(const QVariant &value)
{
    if (IsNull(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return CStr(value.toDouble());
    case QMetaType::Float:
        return CStrSingle(value.toFloat());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    // The char kinds are written as numbers, not as letters.
    case QMetaType::Char:
    case QMetaType::SChar:
        return QString::number(value.toLongLong());
    // Unsigned kinds have their own branch because the upper half of ULongLong does not fit a
    // signed 64-bit number.
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::QDate:
        return ShownDateText(value.toDate());
    case QMetaType::QDateTime:
        return ShownDateText(value.toDateTime());
    case QMetaType::QTime:
        // A time alone is put on the origin date so that it can take the same path as a full
        // date-time.
        return ShownDateText(QDateTime(DateOrigin(), value.toTime()));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QString:
        return value.toString();
    default:
        return value.toString();
    }
}

double Round(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    if (decimals < 0)
        decimals = 0;
    // From here on the whole part has more than 15 digits, and the path through ToDecimal would
    // alter it. The value is therefore rounded directly, or returned as it is when decimals are
    // asked for.
    if (std::fabs(value) >= 1e15)
        return decimals == 0 ? std::nearbyint(value) : value;
    // Halves go to the even digit: 2.5 gives 2, and 2.345 to two places gives 2.34, where
    // AmountText shows 2.35.
    return detail::ToDouble(detail::RoundDecimal(detail::ToDecimal(value, 15), decimals, detail::Half::ToEven));
}

std::optional<qint64> CInt(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Rounds first, so the range test sees the number that is really converted; converting a
    // double outside the range would be undefined.
    const double r = Round(value, 0);
    // 2^63 is exactly representable; the range is [-2^63, 2^63).
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(r);
}

QString AmountText(double value)
{
    // Two decimals and no grouping, with halves away from zero as Format does: -1234.5 gives
    // -1234.50.
    return Format(value, QStringLiteral("0.00"));
}

QString AmountTextGrouped(double value)
{
    return Format(value, QStringLiteral("#,##0.00"));
}

} // namespace Values
