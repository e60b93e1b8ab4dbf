#include "link/CellText.h"

#include <QStringList>
#include <cmath>

namespace CellText {

namespace {

struct LineCode
{
    QChar code;
    const char *name;
    bool raw;         // histogram curve: flag letters stay
    bool firstOnly;   // skipped when the name already stands in the text
};

const LineCode kCodes[] = {
    {'q', "DATE", false, false},    {'u', "SID", false, false},
    {'v', "PATIENT", false, false}, {'!', "WBC", false, false},
    {'2', "RBC", false, true},      {'3', "HGB", false, true},
    {'4', "HCT", false, true},      {'5', "MCV", false, true},
    {'6', "MCH", false, true},      {'7', "MCHC", false, true},
    {'8', "RDWCV", false, true},    {'9', "RDWSD", false, true},
    {'@', "PLT", false, true},      {'A', "MPV", false, true},
    {'B', "PCT", false, true},      {'C', "PDW", false, true},
    {'#', "LYMPH%", false, false},  {'%', "MONO%", false, false},
    {'\'', "GRAN%", false, false},  {'"', "LYMPH#", false, false},
    {'$', "MONO#", false, false},   {'&', "GRAN#", false, false},
    {'W', "WBCGP", true, false},    {'X', "RBCGP", true, false},
    {'Y', "PLTGP", true, false},    {']', "WTHR", false, false},
    {'_', "PTHR", false, false},    {'^', "RTHR", false, false},
};

const LineCode *findCode(QChar c)
{
    for (const LineCode &lc : kCodes)
        if (lc.code == c)
            return &lc;
    return nullptr;
}

// Characters of text from the 1-based position pos, at most n of them.
QString mid(const QString &text, int pos, int n)
{
    if (pos < 1 || pos > text.size())
        return QString();
    return text.mid(pos - 1, n);
}

// Blanks removed at both ends (blanks only, not tabs or line ends).
QString trimBlanks(const QString &text)
{
    int b = 0;
    int e = text.size();
    while (b < e && text.at(b) == ' ')
        ++b;
    while (e > b && text.at(e - 1) == ' ')
        --e;
    return text.mid(b, e - b);
}

// 1-based position of the first occurrence, 0 when absent.
int position(const QString &text, const QString &what)
{
    return int(text.indexOf(what, 0, Qt::CaseSensitive)) + 1;
}

} // namespace

QString RemoveFlags(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c != 'D' && c != 'M' && c != 'L' && c != 'l' && c != 'H' && c != 'h')
            out.append(c);
    return out;
}

namespace {

// The number at the start of a text, blanks, tabs and line feeds ignored:
// its characters ("" when the text does not begin with one), and whether
// it is written as a whole number (sign and digits, no fraction digits, no
// exponent).
struct NumberSpan
{
    QString text;
    bool whole = false;
};

NumberSpan scanNumber(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s.append(c);

    int i = 0;
    const int n = int(s.size());
    auto digit = [&](int k) { return k < n && s.at(k) >= '0' && s.at(k) <= '9'; };
    if (i < n && (s.at(i) == '+' || s.at(i) == '-'))
        ++i;
    int intDigits = 0;
    int fracDigits = 0;
    while (digit(i)) {
        ++i;
        ++intDigits;
    }
    if (i < n && s.at(i) == '.') {
        ++i;
        while (digit(i)) {
            ++i;
            ++fracDigits;
        }
    }
    // Only a sign and a point, or nothing at all: no number.
    if (intDigits + fracDigits == 0)
        return {};
    int end = i;
    bool exponent = false;
    if (i < n && (s.at(i) == 'e' || s.at(i) == 'E')) {
        int k = i + 1;
        if (k < n && (s.at(k) == '+' || s.at(k) == '-'))
            ++k;
        if (digit(k)) {
            while (digit(k))
                ++k;
            end = k;
            exponent = true;
        }
    }
    return {s.left(end), fracDigits == 0 && !exponent};
}

} // namespace

double NumericValue(const QString &text)
{
    const NumberSpan span = scanNumber(text);
    if (span.text.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = span.text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString NumberText(const QString &text)
{
    const NumberSpan span = scanNumber(text);
    if (span.whole) {
        // Digits as sent, without sign, point and leading zeros: exact up
        // to 18 digits, where a double would already change the last ones.
        QString digits = span.text;
        const bool negative = digits.startsWith('-');
        if (negative || digits.startsWith('+'))
            digits.remove(0, 1);
        if (digits.endsWith('.'))
            digits.chop(1);
        int zeros = 0;
        while (zeros < digits.size() && digits.at(zeros) == '0')
            ++zeros;
        digits.remove(0, zeros);
        if (digits.isEmpty())
            return QStringLiteral("0");
        if (digits.size() <= MaxExactDigits)
            return negative ? QLatin1Char('-') + digits : digits;
    }
    return PlainNumber(NumericValue(text));
}

QString PlainNumber(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return QStringLiteral("0");
    // Fifteen significant digits ("d.dddddddddddddde±x"), written out
    // without an exponent and without trailing zeros after the point.
    const QString e = QString::number(value, 'e', 14);
    const int at = int(e.indexOf('e'));
    const int exponent = e.mid(at + 1).toInt();
    QString digits = e.left(at);
    const bool negative = digits.startsWith('-');
    digits.remove('-');
    digits.remove('.');
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    const int before = exponent + 1; // digits before the decimal point
    QString text;
    if (before <= 0)
        text = QStringLiteral("0.") + QString(-before, '0') + digits;
    else if (before >= digits.size())
        text = digits + QString(before - int(digits.size()), '0');
    else
        text = digits.left(before) + '.' + digits.mid(before);
    return negative ? QLatin1Char('-') + text : text;
}

Converted Convert(const QString &message, int sampleWidth)
{
    Converted out;
    QString p;
    const QStringList lines = message.split(QChar(13), Qt::KeepEmptyParts);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (i == 0)
            p = line + QLatin1Char(' ');
        if (line.isEmpty())
            continue;
        const LineCode *lc = findCode(line.at(0));
        if (!lc)
            continue;
        const QString name = QString::fromLatin1(lc->name);
        const QString value = lc->raw ? line.mid(1) : RemoveFlags(line.mid(1));
        if (lc->firstOnly && p.contains(name, Qt::CaseSensitive))
            continue;
        p += name;
        p += value;
        if (lc->code == 'u')
            p.remove(QStringLiteral("AUTOSI"), Qt::CaseSensitive);
    }
    out.values = p;

    const int s = position(p, QStringLiteral("SID"));
    const int d = position(p, QStringLiteral("DATE"));
    const int pt = position(p, QStringLiteral("PATIENT"));

    out.dateText = mid(p, d + 5, 2) + '/' + mid(p, d + 7, 2) + '/' + mid(p, d + 9, 4);

    QString sample = trimBlanks(mid(p, s + 4, sampleWidth));
    if (NumericValue(sample) <= 0)
        sample = trimBlanks(mid(p, pt + 7, 10));
    out.sampleNo = NumberText(sample);

    out.hasSid = s > 0;
    if (out.hasSid)
        out.listLine = trimBlanks(mid(p, s + 4, sampleWidth)) + QStringLiteral(" - ")
            + trimBlanks(mid(p, pt + 8, 18)) + QStringLiteral(" - ") + out.dateText;
    return out;
}

} // namespace CellText
