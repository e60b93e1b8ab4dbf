/*
 * Checks through one table which normal-range column is picked for an age given in days, months
 * and years together with a sex, with the inputs of a failing row printed beside the mismatch.
 */
#include "results/NormalRange.h"

#include <gtest/gtest.h>

TEST(NormalRangeColumn, MonthBandsBySexAndAge)
{
    // An invalid QVariant is a part with no value and counts as 0: 15 days with null month and
    // year still gives NormalQuater.
    const QVariant null;
    struct Case { QVariant day, month, year; const char *sex; const char *column; };
    // The parts are added up in months: 1 year is 12 and gives Normal1, while 1 year and 1 month
    // is 13 and gives Normal6.
    const Case cases[] = {
        {10, 0, 0, "M", "NormalQuater"},          // 10 days count as a month
        {15, null, null, "F", "NormalQuater"},
        {0, 3, 0, "M", "NormalQuater"},
        {0, 4, 0, "M", "Normal1"},
        {0, 0, 1, "M", "Normal1"},
        {0, 1, 1, "M", "Normal6"},
        {0, 4, 0, "", "Normal1"},                 // a child's band needs no sex
        {0, 0, 6, "M", "Normal6"},                // 72 months
        {0, 1, 6, "M", "Normal12"},               // 73
        {0, 0, 12, "M", "Normal12"},              // 144
        {0, 0, 13, "Female", "NormalFemale"},
        {0, 0, 30, "female", "NormalFemale"},
        {0, 0, 30, "Male", "NormalMale"},
        {0, 0, 30, "", "NormalDefault"},
        {0, 0, 30, "X", "NormalDefault"},
        {0, 0, 0, "M", "NormalMale"},             // age 0 is no child's column
        {null, null, null, "M", "NormalMale"},
        {null, null, null, "", "NormalDefault"},
        {75, 0, 0, "M", "NormalQuater"},          // 2.5 months rounds to 2
        {105, 0, 0, "M", "Normal1"},              // 3.5 months rounds to 4
        {0, 0, -1, "M", "NormalDefault"},         // below 0
        {0, 0, 5000, "F", "NormalFemale"},        // beyond the 16-bit month count
    };
    for (const Case &c : cases)
        EXPECT_EQ(Local::NormalRangeColumn(c.day, c.month, c.year, c.sex), c.column)
            << c.day.toString().toStdString() << " " << c.month.toString().toStdString() << " "
            << c.year.toString().toStdString() << " " << c.sex;
}
