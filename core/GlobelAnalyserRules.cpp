/*
 * Rounds and formats analyser results by parameter name. The global set starts with a neutral rule
 * for each listed name, LoadAnalyserParameterRules resets it and lays the CounterProfile rows over
 * it, and Apply finds the rule of a value, rounds and then formats. The names are fixed, so a
 * loaded row changes an entry but never adds one.
 */
#include "core/GlobelAnalyserRules.h"

#include "platform/db/Connection.h"
#include "platform/values/Values.h"

namespace Globel {

AnalyserParameterRuleSet AnalyserParameterRules;

AnalyserParameterRuleSet::AnalyserParameterRuleSet()
{
    Reset();
}

const QStringList &AnalyserParameterRuleSet::Names()
{
    static const QStringList names = {
        "LYMPH%", "GRAN%", "LYMPH#", "GRAN#", "HGB", "HCT", "MCV", "MCH", "MCHC", "PLTL", "EOSI%", "MONO%",
        "MONO#", "BASO%", "HB", "PCV", "MPV", "RDW", "PLCR", "RDWCV", "RDWSD", "RBC", "IG%", "IG#",
    };
    return names;
}

void AnalyserParameterRuleSet::Reset()
{
    m_rules.clear();
    for (const QString &n : Names())
        m_rules.append({n, 0, QString()});
}

void AnalyserParameterRuleSet::Set(const QString &name, int decimals, const QString &format)
{
    for (AnalyserParameterRule &r : m_rules)
        if (r.name == name) {
            r.decimals = decimals;
            r.format = format;
        }
}

const AnalyserParameterRule *AnalyserParameterRuleSet::Find(const QString &valueName) const
{
    // The alias exists only on lookup: Set with "MID%" changes nothing, so its rule must be stored
    // under "MONO%".
    QString name = valueName;
    if (name == QLatin1String("MID%"))
        name = QStringLiteral("MONO%");
    else if (name == QLatin1String("MID#"))
        name = QStringLiteral("MONO#");
    // The returned pointer points into m_rules and must not be kept across a Reset.
    for (const AnalyserParameterRule &r : m_rules)
        if (r.name == name)
            return &r;
    return nullptr;
}

QString AnalyserParameterRuleSet::Apply(const QString &valueName, const QString &value) const
{
    const AnalyserParameterRule *rule = Find(valueName);
    if (!rule || value.isEmpty() || !Values::IsNumeric(value))
        return value;
    double number = Values::Val(value);
    QString text = value;
    // Decimals below -1 are not defined and leave the value as it is.
    if (rule->decimals == -1) {
        // For example, 6.5 gives 6 and 7.5 gives 8; without a result from CInt the value stays
        // unrounded.
        if (auto whole = Values::CInt(number)) {
            number = double(*whole);
            text = Values::CStr(number);
        }
    } else if (rule->decimals > 0) {
        number = Values::Round(number, rule->decimals);
        text = Values::CStr(number);
    }
    // The format gets the rounded number: 12.34 with 1 decimal is formatted as 12.3. With 0
    // decimals it gets the number unrounded.
    if (!rule->format.isEmpty())
        text = Values::Format(QVariant(number), rule->format);
    return text;
}

bool LoadAnalyserParameterRules(Db::Connection &connection)
{
    AnalyserParameterRules.Reset();
    try {
        Db::Recordset rs = connection.OpenRecordset(QStringLiteral(
            "Select CounterName,CounterValue,Formatstr From CounterProfile where Prefix='INFCode'"));
        if (!rs.IsOpen())
            return false;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString name = Values::ValueText(rs.Value(0));
            const QVariant decimals = rs.Value(1);
            int places = 0;
            // Null decimals count as 0, so such a row can still supply a format.
            if (decimals.isValid() && !decimals.isNull()) {
                if (auto whole = Values::CInt(Values::Val(decimals)))
                    places = int(*whole);
            }
            AnalyserParameterRules.Set(name, places, Values::ValueText(rs.Value(2)));
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace Globel
