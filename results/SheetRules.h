#pragma once
// The rules of the result sheet that need neither widgets nor the database:
// its columns, the catalogue rows it knows by number, the per-test age bands,
// the formula language of a line, the abnormal flag and the zone-size rule.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace Sheet {

// The 14 columns of the sheet, by number.
enum Column {
    ColBlank = 0,
    ColItemOrder = 1,
    ColTestId = 2,
    ColItem = 3,
    ColResult = 4,
    ColLongText = 5,
    ColRefValue = 6,
    ColUnit = 7,
    ColNormal = 8,
    ColFlag = 9,
    ColFill = 10,
    ColFormula = 11,
    ColDefault = 12,
    ColProfile = 13,
    ColumnCount = 14,
};

inline const char *const FormatString =
    " |itemorder |TestID|Test Name|Result|Desc.|Ref.Value|Unit|Normal |Result|fill|Formula|ProfileID";

// The text of a line whose value is a rich text kept in column 5 or 6.
inline const char *const InsertMark = "(Insert)";

// Which screen a sheet lies on: the result-entry screen or the booking
// screen's result mode. Widths, loaders and a few editor rules differ.
enum class Screen { ResultEntry, Booking };

// Column widths in twips (5 hides a column).
QList<int> ColumnWidths(Screen screen);

// The most characters a cell of the column takes (its TestResult column's
// size); 0 for no limit.
int TypingLimit(int col);

// Catalogue rows of the delivered test catalogue that the sheet knows by
// number.
namespace Ids {
// Lines of this profile take a calculated value without asking.
constexpr int NoAskProfile = 5713;
// Lines of these tests take a calculated value without asking.
constexpr int NoAskTests[] = {5654, 5655, 5656};
// Zone-size tests: the zone-size rule on the result-entry screen, a
// calculated value without asking on the booking screen.
constexpr int ZoneSizeTests[] = {63, 163};
// The first row the booking screen re-runs the formulas from.
constexpr int FormulaRerunStartRow = 12;

bool IsNoAskTest(const QString &testId);
bool IsZoneSizeTest(const QString &testId);
} // namespace Ids

// The seven normal-range columns of a result line, in the order of the
// catalogue; a name outside them never reaches a query.
const QStringList &NormalColumns();
bool IsNormalColumn(const QString &name);

// ------------------------------------------------------------ age bands

// The days from the start of a common year to the end of the month (1..12),
// 0 for any other number.
int DaysToMonthEnd(qint64 month);
// The age in days: the days, the days to the end of the month count (when
// above 0) and 365 a year (when above 0).
qint64 AgeInDays(qint64 day, qint64 month, qint64 year);
// A band's range in days, two numbers joined by "-": "Day" as typed,
// "Month" through DaysToMonthEnd, "Year" times 365 ("_" places dropped).
// "" for any other unit, or a range that is not two numbers.
QString AgeRangeInDays(const QString &range, const QString &unit);

// The bands of a TestAgeCaption row, in the order NormalDefault,
// NormalQuater, Normal1, Normal6, Normal12.
using AgeBands = QStringList;
// The first band that holds the age names its column; no band: the sex box
// "MALE" gives "NormalMale", "FEMALE" "NormalFemale", anything else "".
// A band that is not a range, a blank and a unit is passed over.
QString AgeCaptionNormalColumn(qint64 days, const AgeBands &bands, const QString &sexBox);

// ------------------------------------------------------------- numbers

// The plain text of a single-precision number (up to seven significant
// digits, "1E+07" beyond).
QString SingleText(float value);
// The whole text as a number (blanks around allowed), or nothing.
std::optional<double> NumberOf(const QString &text);
// The number at the start of a text ("12 mg" gives 12), or nothing.
std::optional<double> LeadingNumber(const QString &text);

// ------------------------------------------------------------- formulas

// One row of the sheet as formulas see it: its formula symbol (column 11)
// and its result (column 4).
struct FormulaRow {
    QString symbol;
    QString result;
};

// What Enter on a line's formula comes to.
struct FormulaOutcome {
    enum class Kind {
        NotFormula,  // empty, one character or a plain symbol: not evaluated
        NoValue,     // evaluated, nothing offered; the typed text stays
        Offer,       // the "Calculated Value " question, with `text` as its default
        Write,       // `text` replaces the typed text without asking
        CheckFailed, // a failed range check: `text` in a box, the editor stays
        Failure,     // the formula cannot be read (`text` describes it); the key acts as Enter in column 4
    };
    Kind kind = Kind::NotFormula;
    QString text;
    // Boxes shown on the way, in order ("Check formula for  Z", an
    // arithmetic failure).
    QStringList notices;
};

// True when the symbol holds one of "+-*/^(<=>" (a formula) and is longer
// than one character.
bool IsFormula(const QString &symbol);

// The value of a formula operand: the result of the nearest row at or above
// `row` whose symbol equals the operand without regard to case (one leading
// "*" dropped); a number stands for itself; anything else adds the notice
// "Check formula for  " and the name and gives "". rows[0] is the sheet's
// row 1.
QString GetColvalue(const QString &symbol, const QVector<FormulaRow> &rows, int row,
                    QStringList *notices);

// One step on the running total (through its text): "+ - * / ^"; another
// operator gives 0; a value that is not a number counts as 0. A division by
// zero or an overflow gives nothing and its description in *failure.
std::optional<float> Applyopration(float total, const QString &value, QChar op, QString *failure);

// Evaluates the formula of the sheet row `row` (1-based) left to right.
// unasked: the line writes its total without the question.
FormulaOutcome EvaluateFormula(const QString &formula, const QVector<FormulaRow> &rows, int row,
                               bool unasked);

// The default answer of the "Calculated Value " question for a total: its
// plain text below four characters, else two decimals with a point.
QString CalculatedDefault(float total);

// ------------------------------------------------------------- flags

// Where the editor's caret stood when Enter came.
struct Caret {
    bool atStart = false;
    bool hasSelection = false;
};

// The editor's text after the abnormal flag against the normal range: "*"
// in front when the value lies outside it (boundaries are normal).
QString FlagAbnormal(const QString &text, const QString &normal, Caret caret);

// The grid-wide marking: a numeric result outside a numeric range a-b gets
// "*" in front; anything else comes back unchanged.
QString MarkAbnormal(const QString &result, const QString &normal);

// The zone-size rule: the normal range for a value against the zone unit
// ("RESISTANT" or "*SENSITIVE"), or nothing when the row stays as it is.
std::optional<QString> ZoneSize(const QString &value, const QString &unit);

} // namespace Sheet
