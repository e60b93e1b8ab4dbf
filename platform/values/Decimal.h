#pragma once
// Internal to platform/values: a number as its shown decimal digits, so that
// rounding and formatting work on the digits the user sees rather than on the
// nearest binary fraction.
#include <string>

namespace Values::detail {

// value = (negative ? -1 : 1) * 0.d1d2...dn * 10^point; no leading or
// trailing zeros in digits; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
    bool isZero() const { return digits.empty(); }
};

// The finite value with the given number of significant digits (1..17).
Decimal ToDecimal(double value, int significant);

enum class Half { ToEven, AwayFromZero };
// The value rounded to `decimals` places after the point (0 or more).
Decimal RoundDecimal(Decimal value, int decimals, Half half);

// The digits before the point ("" below 1) and the first `count` digits after
// it (padded with zeros).
std::string IntegerDigits(const Decimal &value);
std::string FractionDigits(const Decimal &value, int count);

double ToDouble(const Decimal &value);

} // namespace Values::detail
