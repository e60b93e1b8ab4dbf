/*
 * Checks the pattern formatter on numbers, dates and texts. The kind of pattern decides how a
 * value is read: a number under a date pattern is a date number, and a text is first tried as a
 * number or a date. A text that cannot be read that way comes back unchanged.
 */
#include "platform/values/Values.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using Values::Format;

TEST(Format, NumberPatterns)
{
    struct Case { const char *pattern; double value; const char *text; };
    // Zeros set the least number of digits and never cut the whole part: 1500 under "00.00" is
    // 1500.00. Rounding works on decimal digits, so 1.005 gives 1.01 although its binary value
    // lies just below. Digits fill the places from the right and any surplus joins the first
    // place: 1251224 becomes 125/12/24. Literals stay even when no digit reaches them, as in
    // "::15". An empty negative section falls back to the first one with a minus sign.
    const Case cases[] = {
        // Totals of the booking grid and counters.
        {"00.00", 0, "00.00"}, {"00.00", 150, "150.00"}, {"00.00", 5.5, "05.50"},
        {"00.00", 1500, "1500.00"}, {"00.00", 5, "05.00"},
        {"000", 7, "007"}, {"000", 1234, "1234"}, {"00000", 458, "00458"}, {"0", 0, "0"},
        // Rounding: a half away from zero, on the shown digits.
        {"0.00", 1.005, "1.01"}, {"0", 2.5, "3"}, {"0", -2.5, "-3"}, {"0.00", 0.125, "0.13"},
        {"0.00", 9.999, "10.00"}, {"0.00", -0.001, "0.00"},
        {"#0.00", 0.5, "0.50"}, {"#.00", 0.5, ".50"}, {"#", 0, ""}, {"0#", 5, "05"},
        {"0.0#", 1.5, "1.5"}, {"0.0#", 1.25, "1.25"}, {"0.##", 3, "3."},
        {".00", 5.5, "5.50"},
        // Grouping, percent, sections, literals.
        {"#,##0.00", 1234567.891, "1,234,567.89"}, {"#,##0", 999, "999"}, {"#,##0.00", 0, "0.00"},
        {"#,##0", -1234, "-1,234"}, {"0%", 0.256, "26%"},
        {"0.00;(0.00)", -5, "(5.00)"}, {"0.00;(0.00);\"nil\"", 0, "nil"}, {"0;;", -2, "-2"},
        {"##:##:##", 93015, "9:30:15"}, {"##:##:##", 15, "::15"},
        {"00/00/00", 251224, "25/12/24"}, {"00/00/00", 51224, "05/12/24"}, {"00/00/00", 1251224, "125/12/24"},
        {"\"Rs \"0.00", 5, "Rs 5.00"}, {"0\\#", 5, "5#"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Format(c.value, c.pattern), QString(c.text)) << c.pattern << " of " << c.value;
}

TEST(Format, WhatTheValueIs)
{
    EXPECT_EQ(Format(QString("12.5"), "0.00"), "12.50");       // numeric text
    EXPECT_EQ(Format(QString("12.5 mg"), "0.00"), "12.5 mg");  // not a number: as it stands
    EXPECT_EQ(Format(QVariant(7), "000"), "007");
    EXPECT_EQ(Format(QVariant(), "0.00"), "");
    // An empty pattern gives the general text, which hides the binary remainder of 0.1 + 0.2.
    EXPECT_EQ(Format(0.1 + 0.2, ""), "0.3");
    EXPECT_EQ(Format(QDate(2024, 9, 5), ""), "9/5/2024");
    EXPECT_EQ(Format(1234.5, "Fixed"), "1234.50");
    // Named formats are matched whatever their case.
    EXPECT_EQ(Format(1234.5, "standard"), "1,234.50");
    EXPECT_EQ(Format(0, "Yes/No"), "No");
    EXPECT_EQ(Format(true, "True/False"), "True");
    EXPECT_EQ(Format(0.1 + 0.2, "General Number"), "0.3");
}

TEST(Format, DatePatterns)
{
    // A Thursday in the fourth quarter and day 340 of a leap year; the afternoon hour tells the
    // 12-hour and 24-hour clocks apart.
    const QDateTime t(QDate(2024, 12, 5), QTime(14, 5, 9));
    struct Case { const char *pattern; const char *text; };
    // "mm" means minutes right after an hour and the month elsewhere, while "nn" is minutes in
    // both places. An AM/PM or a/p mark switches the hour to the 12-hour clock and sets the case
    // of the output. "w" counts from Sunday as 1, so Thursday is 5. Quoted text is copied, so its
    // letters are not read as pattern codes.
    const Case cases[] = {
        {"dd/mm/yyyy", "05/12/2024"}, {"dd/mm/yy", "05/12/24"}, {"d/m/yyyy", "5/12/2024"},
        {"HH:nn", "14:05"}, {"hh:mm", "14:05"}, {"hh:mm:ss", "14:05:09"}, {"h:nn AM/PM", "2:05 PM"},
        {"hh:nn:ss am/pm", "02:05:09 pm"}, {"h a/p", "2 p"},
        {"dd/MMM/yyyy", "05/Dec/2024"}, {"dd/mmm/yyyy", "05/Dec/2024"}, {"mmmm d, yyyy", "December 5, 2024"},
        {"ddd dddd", "Thu Thursday"}, {"yyyy-mm-dd", "2024-12-05"}, {"q", "4"}, {"y", "340"},
        {"w ww", "5 49"}, {"Short Date", "12/5/2024"}, {"Long Date", "Thursday, December 5, 2024"},
        {"Medium Date", "05-Dec-24"}, {"Short Time", "14:05"}, {"General Date", "12/5/2024 14:05:09"},
        {"dd\"th of\"mmmm", "05th ofDecember"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Format(t, c.pattern), QString(c.text)) << c.pattern;
}

TEST(Format, DatesFromStoredTextsAndDateNumbers)
{
    EXPECT_EQ(Format(QString("2024-12-05 14:05:09"), "dd/mm/yy HH:nn"), "05/12/24 14:05");
    EXPECT_EQ(Format(QString("2024-12-05"), "dd/MMM/yyyy"), "05/Dec/2024");
    EXPECT_EQ(Format(QString("12/5/2024"), "dd/mm/yyyy"), "05/12/2024");
    EXPECT_EQ(Format(45000, "dd/mm/yyyy"), "15/03/2023");
    // The fraction is the time of day: .75 of a day is 18:00.
    EXPECT_EQ(Format(45000.75, "dd/mm/yyyy hh:nn"), "15/03/2023 18:00");
    EXPECT_EQ(Format(QString("not a date"), "dd/mm/yyyy"), "not a date");
    EXPECT_EQ(Format(QString("31/12/2024"), "dd/mm/yyyy"), "31/12/2024"); // day first: never guessed
}
