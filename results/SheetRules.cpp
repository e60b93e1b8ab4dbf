/*
 * Works out the rules of the result sheet on plain text and numbers, without touching a widget or
 * the database. EvaluateFormula walks a formula once, fetching operands through GetColvalue and
 * folding them into a running total with Applyopration. The age functions turn a patient's age
 * into days and pick a normal column from it, while the flag functions compare a result with its
 * normal text and put a star before an abnormal one. Text that can't be used generally yields an
 * empty optional, an empty string or the unchanged input, so callers must test for these.
 */
#include "results/SheetRules.h"

#include <QRegularExpression>

#include <cfloat>
#include <cmath>

namespace Sheet {

QList<int> ColumnWidths(Screen screen)
{
    // One width for each of the 14 cells of a line, in column order; a new column needs an entry
    // in both lists.
    if (screen == Screen::Booking)
        return {200, 350, 5, 3000, 1500, 5, 5, 5, 1300, 5, 5, 5, 5, 5};
    return {300, 400, 5, 3800, 2500, 5, 5, 1500, 1700, 5, 5, 5, 5, 5};
}

int TypingLimit(int col)
{
    switch (col) {
    case ColItem: return 100;
    case ColResult: return 255;
    case ColUnit: return 30;
    case ColNormal: return 100;
    default: return 0;
    }
}

namespace Ids {

namespace {
// The array length is deduced from the argument, so the id lists can grow freely. Spaces around
// the id are ignored, and an id that is not a whole number matches nothing.
template <size_t N>
bool OneOf(const QString &testId, const int (&ids)[N])
{
    bool ok = false;
    const int id = testId.trimmed().toInt(&ok);
    if (!ok)
        return false;
    for (int known : ids)
        if (known == id)
            return true;
    return false;
}
} // namespace

bool IsNoAskTest(const QString &testId) { return OneOf(testId, NoAskTests); }
bool IsZoneSizeTest(const QString &testId) { return OneOf(testId, ZoneSizeTests); }

} // namespace Ids

const QStringList &NormalColumns()
{
    // The order matters: AgeCaptionNormalColumn takes the first five names by band index, so they
    // must stay first and in this sequence.
    static const QStringList names = {"NormalDefault", "NormalQuater", "Normal1",     "Normal6",
                                      "Normal12",      "NormalMale",   "NormalFemale"};
    return names;
}

bool IsNormalColumn(const QString &name)
{
    return NormalColumns().contains(name);
}

// ------------------------------------------------------------ age bands

int DaysToMonthEnd(qint64 month)
{
    // Running day totals at the end of each month of a 365-day year, so month 2 gives 59. Months
    // outside 1 to 12 give 0.
    static const int days[] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    if (month < 1 || month > 12)
        return 0;
    return days[month - 1];
}

// Months count as a running total and years as 365 days: 10 days, 2 months and 1 year make 10 + 59
// + 365 = 434.
qint64 AgeInDays(qint64 day, qint64 month, qint64 year)
{
    return day + (month > 0 ? DaysToMonthEnd(month) : 0) + (year > 0 ? 365 * year : 0);
}

// Converts both ends of a range to days: "1-3" with "Month" becomes "31-90", and "0.5-2" with
// "Year" becomes "182.5-730". Units match case-sensitively. The empty string returned for bad
// input splits into one piece, which makes the caller skip that band.
QString AgeRangeInDays(const QString &range, const QString &unit)
{
    const QString clean = QString(range).remove('_');
    if (unit == "Day")
        return clean;
    if (unit != "Month" && unit != "Year")
        return QString();
    const QStringList parts = clean.split('-');
    if (parts.size() != 2)
        return QString();
    QStringList days;
    for (const QString &part : parts) {
        const std::optional<double> number = NumberOf(part);
        if (!number)
            return QString();
        if (unit == "Month")
            days << QString::number(DaysToMonthEnd(static_cast<qint64>(std::nearbyint(*number))));
        else
            days << QString::number(*number * 365, 'g', 15);
    }
    return days.join('-');
}

// The first band that holds the age wins, both ends included: at 90 days "1-3 Month" is chosen
// before a later "3-6 Month". Only when no band fits does the sex decide, and with neither the
// answer is empty.
QString AgeCaptionNormalColumn(qint64 days, const AgeBands &bands, const QString &sexBox)
{
    for (int i = 0; i < 5; ++i) {
        const QStringList pieces = bands.value(i).split(' ', Qt::SkipEmptyParts);
        if (pieces.size() < 2)
            continue;
        const QStringList bounds = AgeRangeInDays(pieces[0], pieces[1]).split('-');
        if (bounds.size() != 2)
            continue;
        const std::optional<double> low = NumberOf(bounds[0]);
        const std::optional<double> high = NumberOf(bounds[1]);
        if (low && high && *low <= days && days <= *high)
            return NormalColumns().at(i);
    }
    const QString sex = sexBox.toUpper();
    if (sex == "MALE")
        return "NormalMale";
    if (sex == "FEMALE")
        return "NormalFemale";
    return QString();
}

// ------------------------------------------------------------- numbers

QString SingleText(float value)
{
    // Catches negative zero as well, which would otherwise keep its sign.
    if (value == 0)
        return "0";
    // Seven significant digits, with an upper-case exponent: ten million becomes "1E+07".
    return QString::number(static_cast<double>(value), 'g', 7).toUpper();
}

std::optional<double> NumberOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Reads the number a text starts with and ignores what follows: "12.5 mg" gives 12.5, "mg 12"
// gives nothing.
std::optional<double> LeadingNumber(const QString &text)
{
    static const QRegularExpression leading(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return NumberOf(match.captured(0));
}

// ------------------------------------------------------------- formulas

namespace {
// Wider than Operators because a bracket or comparison also makes a symbol a formula;
// EvaluateFormula handles those in branches of their own.
const QString Signs = QStringLiteral("+-*/^(<=>");
const QString Operators = QStringLiteral("+-*/^");
} // namespace

bool IsFormula(const QString &symbol)
{
    if (symbol.size() <= 1)
        return false;
    for (QChar c : symbol)
        if (Signs.contains(c))
            return true;
    return false;
}

QString GetColvalue(const QString &symbol, const QVector<FormulaRow> &rows, int row, QStringList *notices)
{
    // Rows count from 1. The search runs upwards from the current row, so the nearest match wins
    // and rows below are not seen.
    for (int r = qMin(row, int(rows.size())); r >= 1; --r) {
        const FormulaRow &candidate = rows.at(r - 1);
        if (candidate.symbol.compare(symbol, Qt::CaseInsensitive) == 0) {
            QString value = candidate.result;
            // Drops the abnormal mark, so a flagged "*12" still calculates as 12.
            if (value.startsWith('*'))
                value.remove(0, 1);
            return value;
        }
    }
    // A row's symbol takes precedence; only an unmatched text is read as a literal number.
    if (NumberOf(symbol))
        return symbol;
    if (notices)
        notices->append("Check formula for  " + symbol);
    return QString();
}

std::optional<float> Applyopration(float total, const QString &value, QChar op, QString *failure)
{
    // An empty or non-numeric operand counts as 0.
    const double v = NumberOf(value).value_or(0);
    // Going through SingleText rounds the float to seven digits before widening it, so 0.1 enters
    // as 0.1 and not as 0.10000000149.
    const double t = NumberOf(SingleText(total)).value_or(0);
    double result = 0;
    switch (op.unicode()) {
    case '+': result = t + v; break;
    case '-': result = t - v; break;
    case '*': result = t * v; break;
    case '/':
        if (v == 0) {
            if (failure)
                *failure = t == 0 ? "Overflow" : "Division by zero";
            return std::nullopt;
        }
        result = t / v;
        break;
    case '^': result = std::pow(t, v); break;
    default: result = 0; break;
    }
    // Also catches powers without a finite real result, such as 0 to the power -1.
    if (!std::isfinite(result) || std::fabs(result) > FLT_MAX) {
        if (failure)
            *failure = "Overflow";
        return std::nullopt;
    }
    return static_cast<float>(result);
}

// Texts under four characters stay as they are, longer ones get two decimals: 7.5 gives "7.5",
// 1234 gives "1234.00".
QString CalculatedDefault(float total)
{
    const QString text = SingleText(total);
    if (text.size() < 4)
        return text;
    return QString::number(static_cast<double>(total), 'f', 2);
}

// Works strictly left to right, without operator precedence: "A+B*C" with 2, 3 and 4 goes 0+2,
// 2+3, 5*4 and gives 20. The operator just read is held in op and applied once the next operand is
// complete.
FormulaOutcome EvaluateFormula(const QString &formula, const QVector<FormulaRow> &rows, int row, bool unasked)
{
    using Kind = FormulaOutcome::Kind;
    FormulaOutcome out;
    if (!IsFormula(formula))
        return out;

    const QString f = formula.trimmed();
    // Starting from 0 with '+' lets the first operand take the same path as the others.
    float total = 0;
    QChar op = '+';
    int start = 0;
    QString operand;

    // Combines a resolved value with the total; an arithmetic failure ends
    // the evaluation without a value.
    auto combine = [&](const QString &value) {
        QString failure;
        const std::optional<float> next = Applyopration(total, value, op, &failure);
        if (!next) {
            out.notices << failure;
            return false;
        }
        total = *next;
        return true;
    };
    auto resolve = [&](const QString &symbol) { return GetColvalue(symbol, rows, row, &out.notices); };
    // Fills in the shared outcome, so notices gathered earlier go back with every ending.
    auto finish = [&](Kind kind, const QString &text = QString()) {
        out.kind = kind;
        out.text = text;
        return out;
    };

    const int n = f.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = f.at(i);
        if (Operators.contains(c)) {
            if (!combine(resolve(operand)))
                return finish(Kind::NoValue);
            op = c;
            start = i + 1;
            operand.clear();
        } else if (c == '(') {
            const int close = f.indexOf(')', i);
            if (close < 0)
                return finish(Kind::Failure, "Invalid procedure call or argument");
            // The text between the brackets is looked up whole, as one symbol.
            if (!combine(resolve(f.mid(i + 1, close - i - 1))))
                return finish(Kind::NoValue);
            if (close == n - 1)
                return finish(Kind::Offer, CalculatedDefault(total));
            op = f.at(close + 1);
            // Leaves i on the operator after the bracket; the loop's own step then lands on start.
            i = close + 1;
            start = close + 2;
            operand.clear();
        } else if (c == '<' || c == '=' || c == '>') {
            if (!combine(resolve(operand)))
                return finish(Kind::NoValue);
            // The right side must be a literal number, not a symbol. The FLT_MAX test has to come
            // before the cast, which is undefined for larger values.
            const std::optional<double> limitNumber = NumberOf(f.mid(i + 1));
            if (!limitNumber || std::fabs(*limitNumber) > FLT_MAX)
                return finish(Kind::Failure, "Type mismatch");
            const float limit = static_cast<float>(*limitNumber);
            const QString t = SingleText(total);
            const QString l = SingleText(limit);
            // With A = 4 and B = 7, "A+B<10" compares 11 with 10 and ends in CheckFailed. A
            // comparison that holds ends in NoValue, as there is nothing to enter.
            if (c == '<' && !(total < limit))
                return finish(Kind::CheckFailed, "your input " + t + " Not less then " + l);
            if (c == '>' && !(total > limit))
                return finish(Kind::CheckFailed, "your input " + t + " Not more then " + l);
            if (c == '=' && limit > total)
                return finish(Kind::CheckFailed, "Your input " + t + "  < " + l);
            if (c == '=' && limit < total)
                return finish(Kind::CheckFailed, "your input " + t + " > " + l);
            return finish(Kind::NoValue);
        } else {
            // Regrown from start at each character, so it is complete when the next sign arrives.
            operand = f.mid(start, i - start + 1);
        }
    }

    const QString last = resolve(operand);
    // An unasked result is written only if its text is longer than one character: 12 is, 7 is not.
    // Here an empty last operand counts as 0, while on the other path it ends without a value.
    if (unasked) {
        if (!combine(last))
            return finish(Kind::NoValue);
        const QString text = SingleText(total);
        return text.size() > 1 ? finish(Kind::Write, text) : finish(Kind::NoValue);
    }
    if (last.isEmpty() || !combine(last))
        return finish(Kind::NoValue);
    return finish(Kind::Offer, CalculatedDefault(total));
}

// ------------------------------------------------------------- flags

QString FlagAbnormal(const QString &text, const QString &normal, Caret caret)
{
    if (text == InsertMark || text.trimmed().isEmpty())
        return text;
    bool flagged = false;
    const int dash = normal.indexOf('-');
    if (dash >= 0) {
        if (caret.atStart || text.startsWith('*'))
            return text;
        const std::optional<double> v = NumberOf(text);
        // LeadingNumber tolerates a unit after the bound: with "4.0 - 11.0 g", "12.1" becomes
        // "*12.1" while "11" stays.
        const std::optional<double> low = LeadingNumber(normal.left(dash));
        const std::optional<double> high = LeadingNumber(normal.mid(dash + 1));
        if (!v || *v <= 0 || !low || !high)
            return text;
        flagged = *v < *low || *v > *high;
    } else {
        const int less = normal.indexOf('<');
        const int more = normal.indexOf('>');
        if (less < 0 && more < 0)
            return text;
        // Unlike in the range test, a selection lets the check run even with the caret at the
        // start.
        if (!caret.hasSelection && caret.atStart)
            return text;
        const std::optional<double> v = NumberOf(QString(text).remove('*'));
        const std::optional<double> limit = LeadingNumber(normal.mid((less >= 0 ? less : more) + 1));
        if (!v || !limit)
            return text;
        // The limit itself passes: with "<5", 5 stays and 6 is flagged.
        flagged = less >= 0 ? *v > *limit : *v < *limit;
    }
    return flagged && !text.startsWith('*') ? "*" + text : text;
}

// Stricter about the normal text than FlagAbnormal: both bounds must be bare numbers, so "4-11 g"
// changes nothing. Zero can be flagged here, and an already starred result is not a number and
// comes back unchanged.
QString MarkAbnormal(const QString &result, const QString &normal)
{
    const int dash = normal.indexOf('-');
    const std::optional<double> v = NumberOf(result);
    if (dash < 0 || !v)
        return result;
    const std::optional<double> low = NumberOf(normal.left(dash));
    const std::optional<double> high = NumberOf(normal.mid(dash + 1));
    if (!low || !high)
        return result;
    return (*v < *low || *v > *high) ? "*" + result : result;
}

// The unit cell holds the zone limit. With 20 there, "18" or "*18" gives RESISTANT, as does 20
// itself, and "22" gives *SENSITIVE. A range, zero or non-numeric limit gives no verdict.
std::optional<QString> ZoneSize(const QString &value, const QString &unit)
{
    if (unit.contains('-'))
        return std::nullopt;
    const std::optional<double> zone = NumberOf(unit);
    if (!zone || *zone == 0)
        return std::nullopt;
    QString typed = value;
    if (typed.startsWith('*'))
        typed.remove(0, 1);
    const std::optional<double> v = NumberOf(typed);
    if (!v)
        return std::nullopt;
    return *zone >= *v ? QString("RESISTANT") : QString("*SENSITIVE");
}

} // namespace Sheet
