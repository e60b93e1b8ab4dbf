#pragma once
// The functions of the system's query dialect, registered in an SQLite
// connection for the translator's output.
//
// Each function F of the dialect is registered as jet_<f> in lower case
// (jet_ucase, jet_iif, jet_format, jet_year, ...), with the dialect's number of
// arguments (each optional argument registered as a further arity) and its
// meaning: Null in gives Null out unless the function is about Null (IsNull,
// Nz, IIf, &); Round and CInt/CLng round a half to the even neighbour; Int
// rounds down (Int(-2.5) is -3); yes/no results are 1 and 0 as stored.
// Besides them:
//   jet_like(x, pattern)  x Like pattern: case-insensitive, "*" or "%" any
//                         run, "?" or "_" one character, "#" one digit, "[abc]", "[a-z]",
//                         "[!abc]"; Null on either side gives Null
//   jet_concat(a, b, ...) a & b: Null counts as empty (all Null gives Null),
//                         numbers as their text ("0.3", "150")
//   jet_add(a, b)         a + b where the kinds are known only from the values:
//                         numbers add, two texts join, a stored date and a
//                         number count in days; Null on either side gives Null
//   jet_sub(a, b)         a - b: numbers (numeric texts too) subtract, a date
//                         less a number is a date, a date less a date is days
//   jet_div, jet_intdiv, jet_mod
//                         /, \ and Mod (the last two round their operands);
//                         a divisor of 0 fails with "Division by zero"
//   jet_yearfrom(y), jet_yearto(y), jet_monthfrom(y, m), jet_monthto(y, m),
//   jet_dayfrom(d), jet_dayto(d)
//                         the stored bounds [from, to) of a year, a month or
//                         a day, for the ranges the translator writes beside
//                         conditions on Year, Month and DateValue of a date
//                         column; an empty range for a value no date has
//   jet_rangeisexact(from, to)
//                         1 when no time alone sorts between the bounds
//   jet_first, jet_last   aggregates: the value of the first / last row of
//                         each group
// Dates arrive as the stored ISO text ("YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS",
// "HH:MM:SS"), a month-first text "M/d/yyyy" or a date number; date results
// (CDate, DateAdd, DateValue, Date, Now, Time, Int of a date) are stored ISO
// text. All conversions are those of platform/values.
//
// A value that a function cannot take fails the statement with a
// description ("Data type mismatch in Year of 'abc'", "Overflow in CInt",
// "Invalid pattern in Like: '[a'").
#include <QString>

struct sqlite3;

// Registers every function on the connection. On failure returns false and
// puts the engine's description into *error (when given).
bool RegisterJetFunctions(sqlite3 *db, QString *error);
