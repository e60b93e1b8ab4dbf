#pragma once
// The stored parameter text of an analyser message.
//
// A message is a run of lines separated by CR. The stored text is the
// message's first line, one blank, then for every line whose first character
// is a known code the parameter's name followed directly by the rest of the
// line, flag letters removed (the three histogram curves W, X and Y are kept
// raw). TarvoLab's decoder finds each value by the first occurrence of its
// name, so the text keeps exactly this form.
#include <QString>

namespace CellText {

// Width of the sample number read after "SID".
constexpr int DefaultSampleWidth = 16;

struct Converted
{
    QString values;   // the stored parameter text
    bool hasSid = false; // a row is stored only when the text holds "SID"
    QString sampleNo; // the sample number in plain decimal
    QString dateText; // dd/mm/yyyy as read after "DATE"
    QString listLine; // the line for the received list ("" without "SID")
};

// Turns one message (without its ETX) into the stored text and what is
// read from it.
Converted Convert(const QString &message, int sampleWidth = DefaultSampleWidth);

// The text without the flag letters D, M, L, l, H and h.
QString RemoveFlags(const QString &text);

// The numeric value of a text: blanks, tabs and line feeds are ignored, the
// number is read from the start (sign, digits, decimal point, exponent) up
// to the first character that cannot continue it; 0 when there is none.
double NumericValue(const QString &text);

// Whole numbers of up to this many digits are kept exactly.
constexpr int MaxExactDigits = 18;

// The numeric value of a text (read as NumericValue reads it) as plain
// decimal text. A whole number of up to 18 digits keeps its digits exactly
// ("9123456789012345", "-42", "00123" gives "123"); any other number is
// written by PlainNumber. "0" when the text does not begin with a number.
QString NumberText(const QString &text);

// A number as plain decimal text with at most 15 significant digits: no
// exponent, no grouping, no trailing zeros ("123", "12.5", "-3",
// "0.00000000012345678901", "123456789010000000000").
QString PlainNumber(double value);

} // namespace CellText
