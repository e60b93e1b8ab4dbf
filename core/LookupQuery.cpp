/*
 * Turns the stored text of a look-up query into a statement with "?" marks and a matching list of
 * values, and adds a search condition to a select. BindLookupQuery leads the first task:
 * ParseLookupQuery copies the text and notes each placeholder with its kind, then
 * LookupParameterValue makes a value of the control's text according to that kind. The values must
 * keep the order of the marks, since nothing else ties the two together. AddSearchCondition works
 * apart from this, on the words that TopLevelWords finds.
 */
#include "core/LookupQuery.h"

#include "platform/values/Dates.h"
#include "platform/values/Values.h"

#include <QRegularExpression>

namespace Globel {

namespace {

const QRegularExpression &PlaceholderPattern()
{
    // Built once, on the first call. Group 1 is the name without the blanks around it.
    static const QRegularExpression pattern(
        QStringLiteral("\" *& *([A-Za-z_][A-Za-z0-9_]*) *& *\""));
    return pattern;
}

} // namespace

bool IsCompanyCodePlaceholder(const QString &name)
{
    return name.compare(QLatin1String("Ccode"), Qt::CaseInsensitive) == 0;
}

// Copies the text character by character, keeping track of the literal it is in, and rewrites a
// placeholder by what stands around it. Code = '" & Name & "' becomes Code = ?, while '%" & Name &
// "%' becomes '%' & ? & '%'.
LookupStatement ParseLookupQuery(const QString &stored)
{
    LookupStatement result;
    QString &out = result.sql;
    QChar open;           // the quote or # of the literal being read, or null
    int literalStart = -1;  // index in out of that opening character
    int closedAt = -1;      // index in out of the character that closed the last literal
    QChar closed;

    int i = 0;
    while (i < stored.size()) {
        const QChar ch = stored.at(i);
        if (ch == QLatin1Char('"')) {
            // The match must begin at this very quote. Without the anchor a placeholder further on
            // would match too, and i would move by its length from the wrong place.
            const QRegularExpressionMatch m = PlaceholderPattern().match(
                stored, i, QRegularExpression::NormalMatch,
                QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                LookupPlaceholder ph;
                ph.name = m.captured(1);
                int next = i + m.capturedLength(0);
                // True when nothing but the opening quote or # has been copied since the literal
                // began, so that character can be taken back.
                const bool literalEmpty = !open.isNull() && out.size() - 1 == literalStart;
                const bool closesNext = !open.isNull() && next < stored.size() && stored.at(next) == open;
                if (open.isNull()) {
                    ph.kind = LookupPlaceholder::Bare;
                    out += QLatin1Char('?');
                } else if (literalEmpty && closesNext) {
                    ph.kind = open == QLatin1Char('#') ? LookupPlaceholder::Dated
                                                       : LookupPlaceholder::Quoted;
                    out.chop(1);
                    out += QLatin1Char('?');
                    ++next;
                    open = QChar();
                } else if (open == QLatin1Char('#')) {
                    // A part of a date literal cannot be a parameter: leave the
                    // parameter bare so the statement fails with a description.
                    ph.kind = LookupPlaceholder::Bare;
                    out += QLatin1Char('?');
                } else {
                    ph.kind = LookupPlaceholder::InText;
                    if (literalEmpty) {
                        out.chop(1);
                        out += QLatin1Char('?');
                    } else {
                        // The literal is closed before the parameter is joined on: 'AB" & Name &
                        // "' becomes 'AB' & ?.
                        out += open + QStringLiteral(" & ?");
                    }
                    if (closesNext) {
                        ++next;
                        open = QChar();
                    } else {
                        // More text follows, so a new literal is opened for it and literalStart
                        // moves to its quote.
                        out += QStringLiteral(" & ") + open;
                        literalStart = out.size() - 1;
                    }
                }
                result.placeholders.append(ph);
                i = next;
                continue;
            }
        }
        if (open.isNull()) {
            if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('#')) {
                // A doubled quote inside a text reopens the same text.
                const bool doubled = ch == closed && closedAt == out.size() - 1 && ch != QLatin1Char('#');
                // For a doubled quote literalStart stays at the first one. In '''" & Name & "' the
                // third quote would otherwise pass for the start of an empty text and be chopped
                // off, although it belongs to the text.
                open = ch;
                if (!doubled)
                    literalStart = out.size();
            }
        } else if (ch == open) {
            open = QChar();
            closed = ch;
            closedAt = out.size();
        }
        out += ch;
        ++i;
    }
    return result;
}

QVariant LookupParameterValue(const QString &text, LookupPlaceholder::Kind kind)
{
    // Tested before the dates and numbers, because the value is joined to other text and must stay
    // text itself.
    if (kind == LookupPlaceholder::InText)
        return text == QLatin1String("__/__/____") ? QString() : text;
    if (text == QLatin1String("__/__/____"))
        return QVariant();
    // Dates come before numbers and are tried for quoted placeholders as well as bare and dated
    // ones.
    if (const auto date = Values::ParseScreenDate(text))
        return *date;
    if (kind == LookupPlaceholder::Dated)
        return QVariant();  // not a date: Null, as the date texts of the program say
    if (kind == LookupPlaceholder::Bare && Values::IsNumeric(text))
        return Values::Val(text);
    return text;
}

BoundLookup BindLookupQuery(const QString &stored,
                            const std::function<QString(const QString &name)> &textOf,
                            const QString &companyCode)
{
    const LookupStatement statement = ParseLookupQuery(stored);
    BoundLookup bound;
    bound.sql = statement.sql;
    // A name used twice has two marks and so gets two values. The company code never goes through
    // textOf, so no control of that name is needed.
    for (const LookupPlaceholder &ph : statement.placeholders) {
        if (IsCompanyCodePlaceholder(ph.name))
            bound.params.append(companyCode);
        else
            bound.params.append(LookupParameterValue(textOf(ph.name), ph.kind));
    }
    return bound;
}

namespace {

// Where each top-level word of a select starts: words outside quoted texts,
// # dates, [names] and parentheses, in capitals.
struct TopWord {
    int at;
    QString word;
};

QVector<TopWord> TopLevelWords(const QString &sql)
{
    QVector<TopWord> words;
    int depth = 0;
    for (int i = 0; i < sql.size();) {
        const QChar ch = sql.at(i);
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('#') || ch == QLatin1Char('[')) {
            // A doubled quote needs no care here: 'O''B' is passed over as two literals side by
            // side. A literal that is never closed hides the rest of the text.
            const QChar close = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
            const int end = sql.indexOf(close, i + 1);
            i = end < 0 ? sql.size() : end + 1;
            continue;
        }
        if (ch == QLatin1Char('(')) {
            ++depth;
            ++i;
            continue;
        }
        if (ch == QLatin1Char(')')) {
            // Held at 0, since a stray ")" would otherwise make the depth negative and hide the
            // words after it.
            depth = qMax(0, depth - 1);
            ++i;
            continue;
        }
        if (ch.isLetter() || ch == QLatin1Char('_')) {
            int end = i;
            while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
                ++end;
            if (depth == 0)
                words.append({i, sql.mid(i, end - i).toUpper()});
            i = end;
            continue;
        }
        ++i;
    }
    return words;
}

} // namespace

// For "Select * From Test Where A = 1 Or B = 2 Order By A" and "C = 3" the result is "Select *
// From Test Where (A = 1 Or B = 2) And C = 3 Order By A". The parentheses matter because And binds
// more tightly than Or.
QString AddSearchCondition(const QString &select, const QString &condition)
{
    const QVector<TopWord> words = TopLevelWords(select);
    int where = -1;
    int tail = select.size();
    for (int i = 0; i < words.size(); ++i) {
        const QString &w = words.at(i).word;
        if (w == QLatin1String("WHERE") && where < 0) {
            where = i;
        } else if ((w == QLatin1String("GROUP") || w == QLatin1String("ORDER")) && i + 1 < words.size()
                   && words.at(i + 1).word == QLatin1String("BY")) {
            tail = words.at(i).at;
            break;
        } else if (w == QLatin1String("HAVING")) {
            tail = words.at(i).at;
            break;
        }
    }
    const QString rest = tail < select.size() ? QLatin1Char(' ') + select.mid(tail) : QString();
    if (where < 0)
        return select.left(tail).trimmed() + QStringLiteral(" Where ") + condition + rest;
    const int start = words.at(where).at;
    // 5 is the length of "Where"; the select's own condition runs from there to the closing
    // clause.
    const QString own = select.mid(start + 5, tail - start - 5).trimmed();
    return select.left(start) + QStringLiteral("Where (") + own + QStringLiteral(") And ") + condition + rest;
}

} // namespace Globel
