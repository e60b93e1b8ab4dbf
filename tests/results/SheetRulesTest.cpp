/*
 * Checks the rules behind the result sheet on plain values, without a database or a window: ages
 * and age bands, formulas, the star on abnormal results and zone sizes. Most tests walk a table
 * with EXPECT, so one wrong row is reported and the rest still run. The star runs through several
 * of them: it is put in front of an abnormal value and dropped again when that value is used as a
 * number.
 */
#include "results/SheetRules.h"

#include <gtest/gtest.h>

using namespace Sheet;
using Kind = FormulaOutcome::Kind;

TEST(AgeBands, DaysRangesAndBandChoice)
{
    // Arguments run day, month, year: 10 days, 59 to the end of February and 365 for the year make
    // 434.
    EXPECT_EQ(AgeInDays(10, 2, 1), 434);
    // A month outside 1 to 12 adds nothing, and neither do the negative month and year below.
    EXPECT_EQ(AgeInDays(0, 13, 0), 0);
    EXPECT_EQ(AgeInDays(0, 0, 100000), 36500000);  // beyond 16 bits
    EXPECT_EQ(AgeInDays(5, -1, -2), 5);
    // Days from New Year to the end of the month in a 365-day year; leap years are not counted.
    EXPECT_EQ(DaysToMonthEnd(1), 31);
    EXPECT_EQ(DaysToMonthEnd(12), 365);
    EXPECT_EQ(DaysToMonthEnd(0), 0);

    struct Range { const char *range, *unit, *days; };
    // Both ends are turned into days: months by their month end (3 gives 90), years times 365.
    // Underscores are dropped. An unknown unit, a lower-case one, a missing hyphen or an end that
    // is not a number gives an empty text.
    const Range ranges[] = {
        {"1-3", "Month", "31-90"}, {"1-5", "Year", "365-1825"}, {"0-28", "Day", "0-28"},
        {"1-3", "Week", ""},       {"1-3", "month", ""},        {"_1-_3", "Month", "31-90"},
        {"0_-28", "Day", "0-28"},  {"a-3", "Year", ""},         {"13", "Month", ""},
    };
    for (const Range &r : ranges)
        EXPECT_EQ(AgeRangeInDays(r.range, r.unit), r.days) << r.range << " " << r.unit;

    // NormalDefault, NormalQuater, Normal1, Normal6, Normal12.
    const AgeBands bands = {"", "0-3 Month", "1-5 Month", "1-5 Year", "5-12 Year"};
    struct Choice { qint64 days; const char *sex, *column; };
    // The bands come to 0-90, 31-151, 365-1825 and 1825-4380 days. Day 1825 lies in the last two
    // and goes to the earlier, Normal6; day 5000 is past them all.
    const Choice choices[] = {
        {90, "M", "NormalQuater"},     // upper bound inside; earlier band wins over 1-5 Month
        {91, "M", "Normal1"},
        {1825, "M", "Normal6"},
        {5000, "MALE", "NormalMale"},  // no band: the sex box
        {5000, "female", "NormalFemale"},
        {5000, "M", ""},               // "M" does not decide
    };
    for (const Choice &c : choices)
        EXPECT_EQ(AgeCaptionNormalColumn(c.days, bands, c.sex), c.column) << c.days;
    // Bands that are not a range, a blank and a unit are passed over.
    EXPECT_EQ(AgeCaptionNormalColumn(10, {"0-30", "x-y Day", "0-30 Week", "0-30 Day"}, ""), "Normal6");
}

namespace {

// Gives the braces a type, so tables declared with auto become vectors of FormulaRow. A row is a
// symbol and its value text.
QVector<FormulaRow> Rows(std::initializer_list<FormulaRow> rows)
{
    return QVector<FormulaRow>(rows);
}

} // namespace

TEST(Formula, EvaluationTable)
{
    // text holds the value, the check's message or the failure, depending on kind; notices are
    // messages given besides it. unasked turns an offered value into one written straight away,
    // except after a closing bracket.
    struct Case {
        const char *name;
        QVector<FormulaRow> rows;
        const char *formula;
        bool unasked;
        Kind kind;
        const char *text;
        QStringList notices;
    };
    const auto hb = Rows({{"HB", "12"}, {"", ""}});
    const auto abc = Rows({{"A", "1"}, {"B", "2"}, {"C", "*3"}, {"", ""}});
    // Signs are worked strictly from left to right: A+B*C is (1+2)*3 = 9, and a further +B gives
    // 11. A comparison that passes yields no value, one that fails yields its message, and an
    // unknown name or a division by zero yields only a notice.
    const Case cases[] = {
        {"times three", hb, "(HB)*3", false, Kind::Offer, "36", {}},
        {"two decimals", hb, "(HB)/7", false, Kind::Offer, "1.71", {}},
        {"no precedence, star dropped", abc, "A+B*C", false, Kind::Offer, "9", {}},
        {"case of the operand", abc, "a+b", false, Kind::Offer, "3", {}},
        {"sign after bracket governs the rest", hb, "(HB)<100", false, Kind::Offer, "0", {}},
        {"less passes", Rows({{"X", "50"}, {"", ""}}), "X<100", false, Kind::NoValue, "", {}},
        {"less fails", Rows({{"X", "150"}, {"", ""}}), "X<100", false, Kind::CheckFailed,
         "your input 150 Not less then 100", {}},
        {"more fails", Rows({{"X", "30"}, {"", ""}}), "X>40", false, Kind::CheckFailed,
         "your input 30 Not more then 40", {}},
        {"equal, limit above", Rows({{"X", "3"}, {"", ""}}), "X=4", false, Kind::CheckFailed, "Your input 3  < 4", {}},
        {"equal, limit below", Rows({{"X", "5"}, {"", ""}}), "X=4", false, Kind::CheckFailed, "your input 5 > 4", {}},
        {"unknown name", abc, "A+Z", false, Kind::NoValue, "", {"Check formula for  Z"}},
        {"a number stands for itself", abc, "A*1000", false, Kind::Offer, "1000.00", {}},
        {"one character ignored", abc, "+", false, Kind::NotFormula, "", {}},
        {"plain symbol", abc, "WBC", false, Kind::NotFormula, "", {}},
        {"written unasked", abc, "A+B*C+B", true, Kind::Write, "11", {}},
        {"one-character total keeps the typed text", abc, "A+B", true, Kind::NoValue, "", {}},
        {"closing bracket asks even unasked", hb, "(HB)", true, Kind::Offer, "12", {}},
        {"division by zero offers nothing", hb, "HB/0", false, Kind::NoValue, "", {"Division by zero"}},
        {"limit not a number", hb, "HB<abc", false, Kind::Failure, "Type mismatch", {}},
        {"bracket without its close", hb, "(HB*3", false, Kind::Failure, "Invalid procedure call or argument", {}},
    };
    for (const Case &c : cases) {
        // Rows count from 1, so the size is the number of the last row, the blank one that stands
        // for the formula's own line.
        const int row = c.rows.size();
        const FormulaOutcome out = EvaluateFormula(c.formula, c.rows, row, c.unasked);
        EXPECT_EQ(out.kind, c.kind) << c.name;
        EXPECT_EQ(out.text, c.text) << c.name;
        EXPECT_EQ(out.notices, c.notices) << c.name;
    }
}

TEST(Formula, OperandsAndSteps)
{
    // Searched from the row upwards: the nearer of two rows of one symbol.
    const auto rows = Rows({{"A", "1"}, {"a", "*7"}, {"", "5"}, {"", ""}});
    // From row 4 upwards the first match is row 2, as case is ignored, and its "*7" is read as 7.
    // The start row counts too: from row 1, A finds itself.
    EXPECT_EQ(GetColvalue("A", rows, 4, nullptr), "7");
    EXPECT_EQ(GetColvalue("A", rows, 1, nullptr), "1");
    EXPECT_EQ(GetColvalue("", rows, 3, nullptr), "5");  // a formula beginning with a sign
    QString failure;
    EXPECT_EQ(Applyopration(2, "3", '^', &failure), 8.0f);
    // Text that is not a number counts as 0, so 2 stays 2; an unknown sign, as in the next check,
    // makes the whole step 0.
    EXPECT_EQ(Applyopration(2, "abc", '+', &failure), 2.0f);
    EXPECT_EQ(Applyopration(2, "3", '%', &failure), 0.0f);
    // 3e39 is beyond the largest float, about 3.4e38, so the step fails and gives its reason in
    // failure.
    EXPECT_FALSE(Applyopration(3e38f, "10", '*', &failure));
    EXPECT_EQ(failure, "Overflow");
    EXPECT_EQ(SingleText(1e7f), "1E+07");
    EXPECT_EQ(CalculatedDefault(7500), "7500.00");
}

TEST(AbnormalFlag, RangesAndCaret)
{
    const Caret typed{false, false};     // caret after typing
    const Caret selected{true, true};    // unchanged, whole text selected
    const Caret placed{true, false};     // put there by the program
    struct Case { const char *text, *normal; Caret caret; const char *result; };
    // Both ends of a range are normal, so 5 and 10 pass 5-10 while 3 and 12 fall outside 4-11. A
    // result of 0 is left alone even below the range, a star is not doubled, and a text or limit
    // that is not a plain number changes nothing.
    const Case cases[] = {
        {"12", "4-11", typed, "*12"},
        {"0", "4-11", typed, "0"},
        {"*12", "4-11", typed, "*12"},
        {"5", "5-10", typed, "5"},
        {"10", "5-10", typed, "10"},
        {"3", "4-11", typed, "*3"},
        {"12", "4-11", selected, "12"},  // a-b skips an unchanged value
        {"250", "<200", selected, "*250"},  // <x checks it
        {"250", "<200", placed, "250"},
        {"250", "<200", typed, "*250"},
        {"30", ">40", typed, "*30"},
        {"50", ">40", typed, "50"},
        {"Negative", "<5", typed, "Negative"},
        {"12", "Negative", typed, "12"},
        {"12", "-", typed, "12"},
        {"12", "<", typed, "12"},
        {"(Insert)", "4-11", typed, "(Insert)"},
        {"  ", "4-11", typed, "  "},
        {"12 mg", "4-11", typed, "12 mg"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FlagAbnormal(c.text, c.normal, c.caret), c.result) << c.text << " " << c.normal;

    // The same range check without a caret to consider; a limit that cannot be read leaves the
    // value as it is.
    EXPECT_EQ(MarkAbnormal("12", "4-11"), "*12");
    EXPECT_EQ(MarkAbnormal("12", "4-x"), "12");
    EXPECT_EQ(MarkAbnormal("*12", "4-11"), "*12");
}

TEST(ZoneSize, UnitDecides)
{
    // The second argument is the limit: a size up to and including it is resistant, a larger one
    // sensitive and starred. A star on the size is ignored.
    EXPECT_EQ(ZoneSize("12", "14"), QString("RESISTANT"));
    EXPECT_EQ(ZoneSize("14", "14"), QString("RESISTANT"));
    EXPECT_EQ(ZoneSize("18", "14"), QString("*SENSITIVE"));
    EXPECT_EQ(ZoneSize("*18", "14"), QString("*SENSITIVE"));
    // There is no verdict unless the unit is a single number above zero and a size was entered.
    EXPECT_FALSE(ZoneSize("12", "14-18"));
    EXPECT_FALSE(ZoneSize("12", "0"));
    EXPECT_FALSE(ZoneSize("12", "mm"));
    EXPECT_FALSE(ZoneSize("", "14"));
}
