#include "results/NormalRange.h"

#include <cmath>
#include <limits>

namespace Local {

namespace {

double ageNumber(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

} // namespace

QString NormalRangeColumn(const QVariant &ageDay, const QVariant &ageMonth,
                          const QVariant &ageYear, const QString &sex)
{
    double days = ageNumber(ageDay);
    // A part of a month (1 to 29 days) counts as a whole month.
    if (days != 0 && std::trunc(days / 30.0) == 0)
        days = 30;
    const double exact = days / 30.0 + ageNumber(ageMonth) + 12.0 * ageNumber(ageYear);
    // Nearest whole month, halves to the even neighbour (2.5 gives 2).
    const double months = std::nearbyint(exact);

    if (months >= 1 && months <= 3)
        return "NormalQuater";
    if (months >= 4 && months <= 12)
        return "Normal1";
    if (months >= 13 && months <= 72)
        return "Normal6";
    if (months >= 73 && months <= 144)
        return "Normal12";
    // Above 144 months (however old: a count past the 16-bit range is still
    // an adult) or of age 0: the sex decides.
    if (months > 144 || months == 0) {
        const QString first = sex.left(1).toUpper();
        if (first == "M")
            return "NormalMale";
        if (first == "F")
            return "NormalFemale";
    }
    return "NormalDefault";
}

} // namespace Local
