#pragma once
// The placeholders of an F1 look-up query, turned into bound parameters.
//
// A look-up query stored in table Help may name controls of its screen and
// the company code: a double quote, "&", a name, "&", a double quote, with
// blanks allowed around either "&" (" & DoctorCode & "). Each placeholder
// becomes a "?" of the statement, in the order of the text. A placeholder
// that fills a whole quoted text ('" & Name & "') or a whole date literal
// (#" & Dated & "#) is replaced together with its quotes or # signs; one
// that stands inside a longer quoted text ('" & Name & "%') becomes a
// parameter joined to the rest of that text with "&".
#include <functional>

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace Globel {

struct LookupPlaceholder {
    enum Kind {
        Bare,     // outside any literal
        Quoted,   // the whole of a quoted text
        Dated,    // the whole of a # date literal
        InText    // a part of a longer quoted text
    };
    QString name;  // as written in the query
    Kind kind = Bare;
};

struct LookupStatement {
    QString sql;                              // with "?" for each placeholder
    QVector<LookupPlaceholder> placeholders;  // in the order of the "?"
};

// Splits a stored look-up query into its statement and placeholders.
LookupStatement ParseLookupQuery(const QString &stored);

// True when the name is the company-code placeholder ("Ccode", any case).
bool IsCompanyCodePlaceholder(const QString &name);

// The parameter value of a control's text: a screen date (dd/mm/yyyy) as
// that date, the empty date mask "__/__/____" (or an empty dated text) as
// Null, a number standing bare in the statement as that number, any other
// text as it stands. A part of a longer text is always its text.
QVariant LookupParameterValue(const QString &text, LookupPlaceholder::Kind kind);

struct BoundLookup {
    QString sql;
    QVariantList params;
};

// The statement and its parameter values. textOf gives the current text of
// the control of a name (it may throw when there is no such control); the
// company-code placeholder takes companyCode.
BoundLookup BindLookupQuery(const QString &stored,
                            const std::function<QString(const QString &name)> &textOf,
                            const QString &companyCode);

// A select with one more condition, as an F3 search adds it: the select's
// own Where (at its top level, outside literals, brackets and subqueries)
// becomes "Where (its condition) And condition"; a select without one gets
// "Where condition". Either way the condition goes before a closing
// Group By, Having or Order By.
QString AddSearchCondition(const QString &select, const QString &condition);

} // namespace Globel
