/*
 * Checks how values become text and numbers, and how numbers are rounded. Two rules of reading
 * stand side by side: Val takes the longest number at the start and falls back to 0, while
 * IsNumeric and ToNumber want the whole text to be one number. Two rules of rounding do as well:
 * Round and CInt send a half to the even neighbour, and the amount texts send it away from zero.
 * None of it may depend on the locale.
 */
#include "platform/values/Values.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Values;

TEST(ValueText, NumbersDatesAndYesNo)
{
    struct Case { QVariant value; const char *text; };
    // Doubles show at most 15 significant digits, and the exponent form begins at 1e15 and below
    // 0.00001. 9007199254740993 is 2^53 + 1, which a double cannot hold, so whole numbers must not
    // pass through one. Negative zero loses its sign.
    const Case cases[] = {
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {150.0, "150"},
        {-2.5, "-2.5"},
        {1234567.0, "1234567"},            // never grouped
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {0.00001, "0.00001"},
        {0.000001, "1E-06"},
        {-0.0, "0"},
        {QVariant(0.1f), "0.1"},           // single precision: 7 digits
        {QVariant(42), "42"},
        {QVariant(qlonglong(9007199254740993)), "9007199254740993"},
        {true, "True"},
        {false, "False"},
        {QDate(2024, 9, 5), "9/5/2024"},
        {QDateTime(QDate(2024, 9, 5), QTime(0, 0)), "9/5/2024"},
        {QDateTime(QDate(2024, 9, 5), QTime(14, 5, 9)), "9/5/2024 14:05:09"},
        {QTime(7, 30), "07:30:00"},
        {QString("  text "), "  text "},
        {QVariant(), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValueText(c.value), QString(c.text)) << c.value.toString().toStdString();
}

TEST(ValueText, IgnoresTheComputersLocale)
{
    // German writes a comma for the decimals and a point for the groups, so any use of the default
    // locale would show up in these three results.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ValueText(1234.5), "1234.5");
    EXPECT_EQ(Format(1234.5, "#,##0.00"), "1,234.50");
    EXPECT_DOUBLE_EQ(Val(QString("2.5")), 2.5);
    QLocale::setDefault(QLocale::c());
}

TEST(Val, ReadsTheLeadingNumber)
{
    struct Case { const char *text; double value; };
    // Blanks are skipped even between digits, so "1 2.5kg" is 12.5, while a comma ends the number.
    // D works as an exponent mark like E. An exponent without digits is ignored, so "2e+" is 2,
    // and a number too large for a double gives 0.
    const Case cases[] = {
        {"  1 2.5kg", 12.5}, {"12abc", 12}, {"1,000", 1}, {"", 0}, {"abc", 0}, {"-", 0},
        {"-3.5", -3.5}, {"+7", 7}, {".5", 0.5}, {"1.2.3", 1.2}, {"1e3", 1000}, {"1D2", 100},
        {"2e", 2}, {"2e+", 2}, {"&H1F", 31}, {"&o17", 15}, {"1e999", 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Val(QString(c.text)), c.value) << c.text;
    EXPECT_DOUBLE_EQ(Val(QVariant()), 0);
    EXPECT_DOUBLE_EQ(Val(QVariant(2.75)), 2.75);
}

TEST(IsNumeric, WholeTextIsOneNumber)
{
    struct Case { const char *text; bool numeric; };
    // Outer blanks are allowed but inner ones are not: "1 2" fails here although Val joins its
    // digits.
    const Case cases[] = {
        {"12", true}, {" 12 ", true}, {"-1.5", true}, {"+.5", true}, {"5.", true}, {"1e5", true},
        {"1E-5", true}, {"&H1F", true}, {"", false}, {"  ", false}, {".", false}, {"-", false},
        {"1e", false}, {"1,000", false}, {"12abc", false}, {"1.2.3", false}, {"&H", false},
        {"1 2", false}, {"10-20", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsNumeric(QString(c.text)), c.numeric) << c.text;
    EXPECT_FALSE(IsNumeric(QVariant()));
    EXPECT_TRUE(IsNumeric(QVariant(3)));
    // A date is not numeric, even though ToNumber turns it into its day number.
    EXPECT_FALSE(IsNumeric(QVariant(QDate(2024, 1, 1))));
}

TEST(ToNumber, OnlyValuesThatAreNumbers)
{
    EXPECT_FALSE(ToNumber(QVariant()));
    EXPECT_FALSE(ToNumber(QString("abc")));
    EXPECT_FALSE(ToNumber(QString("")));
    EXPECT_EQ(ToNumber(QString(" 2.5 ")), 2.5);
    // True counts as 1, not -1.
    EXPECT_EQ(ToNumber(true), 1.0);
    EXPECT_EQ(ToNumber(QDate(1900, 1, 1)), 2.0);
}

TEST(Rounding, HalfGoesToTheEvenNeighbour)
{
    struct Case { double value; int decimals; double rounded; };
    // 2.675 is stored slightly below that value, yet it counts as a tie and goes to the even 2.68;
    // 2.665 goes to 2.66 by the same rule.
    const Case cases[] = {
        {2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2}, {0.5, 0, 0}, {1.5, 0, 2}, {12.5, 0, 12}, {37.5, 0, 38},
        {2.4999, 0, 2}, {-0.4, 0, 0},
        // On the digits as shown, not on the nearest binary fraction.
        {2.675, 2, 2.68}, {2.665, 2, 2.66}, {12.25, 1, 12.2}, {12.35, 1, 12.4}, {0.125, 2, 0.12},
        {1.005, 2, 1.0}, {9.995, 2, 10.0}, {99.95, 1, 100.0}, {0.1 + 0.2, 1, 0.3},
        {1234.5678, -1, 1235}, // below 0 decimals counts as 0
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Round(c.value, c.decimals), c.rounded) << c.value << " to " << c.decimals;
    // The comparison above takes -0.0 and 0.0 as equal, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(Round(-0.4)));
}

TEST(Rounding, WholeNumbersInTheSixtyFourBitRange)
{
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(CInt(-3.5), -4);
    EXPECT_EQ(CInt(70000.4), 70000);            // beyond 16 and 32 bits alike
    EXPECT_EQ(CInt(4e12 + 0.5), qint64(4000000000000));
    EXPECT_EQ(CInt(4611686018427387904.0), qint64(4611686018427387904)); // 2^62
    // -2^63 is the smallest qint64 and fits, while 2^63 is one past the largest. The largest
    // qint64 itself turns into 2^63 as a double, so the upper limit has to exclude that value.
    EXPECT_EQ(CInt(-9223372036854775808.0), std::numeric_limits<qint64>::min());
    EXPECT_FALSE(CInt(9223372036854775808.0));
    EXPECT_FALSE(CInt(std::nan("")));
    EXPECT_FALSE(CInt(std::numeric_limits<double>::infinity()));
}

TEST(Amounts, TwoDecimals)
{
    EXPECT_EQ(AmountText(1500), "1500.00");
    EXPECT_EQ(AmountText(-0.5), "-0.50");
    // A half goes away from zero here, as in Format; Round would go to the even 0.00.
    EXPECT_EQ(AmountText(0.005), "0.01");
    EXPECT_EQ(AmountTextGrouped(1234567.891), "1,234,567.89");
    EXPECT_EQ(AmountTextGrouped(12), "12.00");
}
