#pragma once
// The rounding rules of the analyser parameters: per parameter name a number
// of decimals (0 leaves the value, -1 rounds to a whole number, n keeps n
// places, a half going to the even neighbour) and a display format. They are
// the 'INFCode' rows of CounterProfile, read once after login.
#include <QString>
#include <QStringList>
#include <QVector>

namespace Db {
class Connection;
}

namespace Globel {

struct AnalyserParameterRule {
    QString name;
    int decimals = 0;
    QString format;
};

class AnalyserParameterRuleSet {
public:
    AnalyserParameterRuleSet();

    // The 24 parameter names that have a rule, in order.
    static const QStringList &Names();

    // Every rule back to 0 decimals and no format.
    void Reset();
    // Sets the rule of a name (exact, with case); other names are ignored.
    void Set(const QString &name, int decimals, const QString &format);

    // The rule for a value's name ("MID%" and "MID#" use the rules of
    // "MONO%" and "MONO#"), or null when the name has none.
    const AnalyserParameterRule *Find(const QString &valueName) const;

    // The value rounded and formatted by the rule of its name. Values
    // without a rule, empty values and values that are not numbers stay as
    // they are.
    QString Apply(const QString &valueName, const QString &value) const;

    const QVector<AnalyserParameterRule> &Rules() const { return m_rules; }

private:
    QVector<AnalyserParameterRule> m_rules;
};

extern AnalyserParameterRuleSet AnalyserParameterRules;

// Fills AnalyserParameterRules from the 'INFCode' rows of CounterProfile.
// Returns false (the rules as they were reset) when the query fails.
bool LoadAnalyserParameterRules(Db::Connection &connection);

} // namespace Globel
