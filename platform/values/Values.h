#pragma once
// Numbers and values as text: the conversions every screen, report and SQL
// function must agree on.
//
// A value is a QVariant; Null is an invalid (or null) QVariant. Numbers are
// shown without digit grouping and with up to 15 significant digits (7 for a
// single-precision number), so 0.1 + 0.2 shows as "0.3". Yes/no values show
// as "True" and "False"; dates as "M/d/yyyy", with the time "HH:mm:ss" added
// when it is not midnight (see Dates.h). The computer's locale plays no part:
// the decimal separator is always ".".
#include <QString>
#include <QVariant>

#include <optional>

namespace Values {

// ---------------------------------------------------------------- reading

// The leading number of a text, 0 when there is none. Blanks, tabs and line
// breaks are skipped wherever they stand ("  1 2.5kg" gives 12.5); an
// optional sign, digits, one ".", and an exponent written E or D are read;
// "&H1F" and "&O17" read as hexadecimal and octal whole numbers. Reading stops
// at the first other character ("12abc" gives 12, "1,000" gives 1).
double Val(const QString &text);
// A number as it stands; Null gives 0; anything else is read from its text.
double Val(const QVariant &value);

// True when the whole text, blanks around it aside, is one number: an
// optional sign, digits with at most one ".", an optional exponent (E or D,
// optional sign, digits), or "&H"/"&O" whole numbers. "", ".", "1,000",
// "12abc" and "1.2.3" are not numbers.
bool IsNumeric(const QString &text);
// Numbers and yes/no values are numeric; Null, dates and other values are
// not; texts as above.
bool IsNumeric(const QVariant &value);

// The value as a number when it is one: numbers as they are, yes/no as 1 or
// 0 (as stored), numeric texts (IsNumeric), dates as their date number
// (Dates.h). Null and every other value give nothing.
std::optional<double> ToNumber(const QVariant &value);

// ---------------------------------------------------------------- writing

// A double-precision number as text: up to 15 significant digits, no
// grouping, no trailing zeros ("0.3", "150", "-2.5"). From 1E+15 up and
// below 1E-05 in magnitude the text takes the exponent form "1.5E+20",
// "1E-06". Not-a-number gives "NaN", infinities "Inf"/"-Inf".
QString CStr(double value);
// A single-precision number as text: the same with up to 7 significant
// digits (the float 0.1f gives "0.1").
QString CStrSingle(float value);

// The value as text, by the rules at the top of this file. Null gives "";
// texts stay as they are; a blob is read as UTF-8.
QString ValueText(const QVariant &value);

// ---------------------------------------------------------------- rounding
//
// Rounding works on the number as it is shown (its 15 significant digits),
// so 2.675 rounds like the decimal 2.675 it was typed as. A half goes to the
// even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.

// The value rounded to the given number of decimals (below 0 counts as 0).
double Round(double value, int decimals = 0);

// The value rounded to a whole number (a half to the even neighbour), when it
// lies within the 64-bit range; nothing for NaN, infinities and numbers out
// of range. CInt and CLng of the system both use it.
std::optional<qint64> CInt(double value);

// ---------------------------------------------------------------- Format

// The value laid out by a format pattern, as the system's Format does.
//
// Number patterns (the pattern holds "0" or "#"):
//   "0"    a digit, or 0 where the number has none ("000" of 7 gives "007")
//   "#"    a digit, or nothing ("##:##:##" of 93015 gives "9:30:15")
//   "."    the decimal point; the number is rounded to the places after it,
//          a half away from zero ("00.00" of 5.5 gives "05.50", "0.00" of
//          1.005 gives "1.01"); "#" places after it drop trailing zeros
//   ","    between the whole-number places: digit grouping ("#,##0.00" of
//          1500 gives "1,500.00")
//   "%"    the number times 100, followed by "%"
//   other characters, "quoted texts" and \x are written as they stand
//          ("00/00/00" of 251224 gives "25/12/24").
//   Digits beyond the whole-number places are written in front of them
//   ("00.00" of 150 gives "150.00"). Up to three sections separated by ";"
//   serve positive, negative and zero numbers; without a negative section a
//   negative number gets "-" in front (but a number that rounds to zero
//   never shows as "-0").
// Date patterns (letters in any case, except AM/PM):
//   d dd ddd dddd   day, two-digit day, "Mon", "Monday"
//   ddddd           the short date "M/d/yyyy"
//   m mm mmm mmmm   month, two-digit month, "Jan", "January" -- but m and mm
//                   right after an hour (or right before seconds) are minutes
//   y yy yyyy       day of the year, two-digit year, four-digit year
//   h hh n nn s ss  hours, minutes, seconds (hours 0-23 unless AM/PM is given)
//   AM/PM am/pm A/P a/p   12-hour clock with that marker
//   w ww q          weekday (Sunday 1), week of the year, quarter
//   / : and other characters are written as they stand.
//   Month and day names are English whatever the computer's locale.
// Named patterns: "General Number", "Fixed", "Standard", "Percent",
// "General Date", "Long Date", "Medium Date", "Short Date", "Long Time",
// "Medium Time", "Short Time", "Yes/No", "True/False", "On/Off".
//
// Which reading applies: Null gives ""; an empty pattern gives ValueText. A
// number pattern formats a number, a numeric text or a date's date number;
// a date pattern formats a date, a date text (stored ISO or "M/d/yyyy"; see
// Dates.h ToDateTime) or a date number. A value that the pattern cannot read
// comes back as its ValueText.
QString Format(const QVariant &value, const QString &pattern);

// An amount with two decimals and no grouping ("1500.00", "-0.50").
QString AmountText(double value);
// An amount with two decimals and digit grouping ("1,500.00").
QString AmountTextGrouped(double value);

} // namespace Values
