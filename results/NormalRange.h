#pragma once
// Which of a result line's seven normal-range columns applies to a patient.
#include <QString>
#include <QVariant>

namespace Local {

// The month bands: the name of the TestItem normal-range column for a
// booking's age (days, months, years; Null counts as 0) and sex.
//   1-3 months "NormalQuater", 4-12 "Normal1", 13-72 "Normal6",
//   73-144 "Normal12"; older than 144 months, or of age 0, the sex decides
//   ("NormalMale", "NormalFemale"); anything else "NormalDefault".
QString NormalRangeColumn(const QVariant &ageDay, const QVariant &ageMonth,
                          const QVariant &ageYear, const QString &sex);

} // namespace Local
