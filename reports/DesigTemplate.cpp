/*
 * Turns template text into sections, layout settings and single cells ready to print, and words
 * amounts in rupees. Template holds the whole text and searches it anew on each call, relying on
 * CR LF line ends that its constructor puts in place. MakeCell takes one cell of a section line
 * together with a CellContext, picks the content by kind, and aligns it; formulas go through
 * formulaText, which can reach AmountInWords. The list from GrandFields and the running totals in
 * the context must keep the same order, because a total is found by its column's position in that
 * list. A column that cannot be read throws CellError, which MakeCell turns into an Error result.
 */
#include "reports/DesigTemplate.h"

#include "core/GlobelData.h"
#include "platform/db/Recordset.h"
#include "platform/prompt/Prompter.h"
#include "platform/values/Values.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace Desig {

// ------------------------------------------------------------ amount in words

namespace {

// Each word brings its own leading blank, so parts are joined without separators; entry 0 is empty
// so that a zero part adds nothing.
const char *const Words[] = {
    "", " ONE", " TWO", " THREE", " FOUR", " FIVE", " SIX", " SEVEN", " EIGHT", " NINE", " TEN",
    " ELEVEN", " TWELVE", " THIRTEEN", " FOURTEEN", " FIFTEEN", " SIXTEEN", " SEVENTEEN", " EIGHTEEN",
    " NINETEEN", " TWENTY"};
// The first two entries are only placeholders: numbers up to 20 are taken from Words and never get
// here.
const char *const Tens[] = {"", "", " TWENTY", " THIRTY", " FORTY", " FIFTY", " SIXTY", " SEVENTY",
                            " EIGHTY", " NINETY"};

// Takes 0 to 99; anything larger would index past Tens. 0 gives an empty text, 45 gives " FORTY
// FIVE", and 30 gives " THIRTY" because Words[0] is empty.
QString twoDigits(qint64 k)
{
    if (k <= 20)
        return QLatin1String(Words[k]);
    return QLatin1String(Tens[k / 10]) + QLatin1String(Words[k % 10]);
}

// The words of a whole number of rupees: crores (themselves worded), lakhs,
// thousands, hundreds and the rest, each left out when it is 0.
QString rupeeWords(qint64 n)
{
    // For 12345678 the recursion words 1 crore, then 23 lakhs, 45 thousands, 6 hundreds and 78
    // follow. The remainders keep lakhs and thousands below 100 and hundreds below 10, as
    // twoDigits needs; the crores can be any size, hence the recursion.
    QString words;
    if (n >= 10000000)
        words += rupeeWords(n / 10000000) + QStringLiteral(" CRORE");
    const qint64 lakhs = n % 10000000 / 100000;
    const qint64 thousands = n % 100000 / 1000;
    const qint64 hundreds = n % 1000 / 100;
    if (lakhs)
        words += twoDigits(lakhs) + QStringLiteral(" LAC");
    if (thousands)
        words += twoDigits(thousands) + QStringLiteral(" THOUSAND");
    if (hundreds)
        words += twoDigits(hundreds) + QStringLiteral(" HUNDRED");
    words += twoDigits(n % 100);
    return words;
}

} // namespace

QString AmountInWords(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral(" ONLY");
    // Rounding once, before the split, lets paise carry into rupees: 1.999 becomes 200 paise, so 2
    // rupees and no paise. Splitting first could leave 100 paise, which twoDigits cannot word.
    const qint64 paiseTotal = std::llabs(std::llround(amount * 100));
    const qint64 rupees = paiseTotal / 100;
    const qint64 paise = paiseTotal % 100;
    QString text = rupeeWords(rupees);
    if (paise == 0)
        text += QStringLiteral(" ONLY");
    else
        text += QStringLiteral(" AND ") + QStringLiteral(" Paise ") + twoDigits(paise) + QStringLiteral(" Only");
    // Zero has no word of its own: 0 gives " ONLY" and 0.5 gives " AND  PAISE  FIFTY ONLY".
    return text.toUpper();
}

// -------------------------------------------------------------- the template

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Strips the blank character only. QString::trimmed would also take CR LF from the ends of a
// section, and those pairs are what LineCount and Lines count as printed lines.
QString trimBlanks(const QString &text)
{
    int from = 0;
    int to = text.size();
    while (from < to && text.at(from) == ' ')
        ++from;
    while (to > from && text.at(to - 1) == ' ')
        --to;
    return text.mid(from, to - from);
}

} // namespace

Template::Template(const QString &text) : m_text(text)
{
    // Line ends of LF alone (a template saved on another system) are read
    // as CR LF; CR LF pairs stay as they are.
    if (m_text.contains('\n')) {
        // The look-behind skips an LF that already follows a CR, so a text mixing both kinds of
        // line end comes out with CR LF throughout and no doubled CR.
        static const QRegularExpression loneLf(QStringLiteral("(?<!\\r)\\n"));
        m_text.replace(loneLf, CrLf);
    }
}

QString Template::ClosingTag(const QString &openingTag)
{
    return openingTag.mid(1) + ']';
}

QString Template::SectionText(const QString &openingTag) const
{
    const int open = m_text.indexOf(openingTag, 0, Qt::CaseInsensitive);
    const int close = m_text.indexOf(ClosingTag(openingTag), 0, Qt::CaseInsensitive);
    if (open < 0 || close < 0)
        return QString();
    const int start = open + openingTag.size();
    // Two characters are the CR LF in front of the closing tag. With "[RH" at 0 directly followed
    // by "RH]" on the next line, start is 3 and close is 5, so the section is empty. This also
    // covers a closing tag found before the opening one, which would otherwise give mid a negative
    // length.
    if (close <= start + 2)
        return QString();
    return trimBlanks(m_text.mid(start, close - 2 - start));
}

// Agrees with the size of Lines for the same section: the CR LF after the opening tag is kept and
// the one before the closing tag is dropped, so one pair stands in front of each printed line.
qint16 Template::LineCount(const QString &section)
{
    return qint16(section.count(CrLf));
}

QStringList Template::Lines(const QString &section)
{
    // Splitting an empty section still gives one empty piece, so removing the first is valid and
    // leaves no lines.
    QStringList lines = section.split(CrLf);
    lines.removeFirst();
    return lines;
}

namespace {

// Reads a setting that must fit in 16 bits. On failure the target is left untouched and the error
// text is set, which is what stops the loop in ReadSettings.
bool readWhole(const QString &value, qint16 *out, QString *error)
{
    const QString v = value.trimmed();
    const auto whole = Values::IsNumeric(v) ? Values::CInt(Values::Val(v)) : std::nullopt;
    if (!whole) {
        *error = QStringLiteral("Type mismatch");
        return false;
    }
    if (*whole < -32768 || *whole > 32767) {
        *error = QStringLiteral("Overflow");
        return false;
    }
    *out = qint16(*whole);
    return true;
}

// Accepts True or False in any case, or a number, where anything but 0 counts as true: "-1" is
// true, "0" is false.
bool readFlag(const QString &value, bool *out, QString *error)
{
    const QString v = value.trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        *out = true;
        return true;
    }
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        *out = false;
        return true;
    }
    if (!Values::IsNumeric(v)) {
        *error = QStringLiteral("Type mismatch");
        return false;
    }
    *out = Values::Val(v) != 0;
    return true;
}

} // namespace

bool Template::ReadSettings(PageLayoutRecord &layout, QString *error) const
{
    layout = PageLayoutRecord();
    static const QString open = QStringLiteral("[Setting");
    const int from = m_text.indexOf(open, 0, Qt::CaseInsensitive);
    const int to = m_text.indexOf(QStringLiteral("Setting]"), 0, Qt::CaseInsensitive);
    QString problem;
    // The closing tag must lie beyond the opening tag and the one character skipped after it;
    // otherwise the length passed to mid below would be negative.
    if (from < 0 || to < 0 || to < from + open.size() + 1) {
        problem = QStringLiteral("The report template has no [Setting block");
    } else {
        const int start = from + open.size() + 1;
        const QStringList pairs = trimBlanks(m_text.mid(start, to - start)).split(',');
        // Pairs are known by position, not by label: "Width/80,Length/72" sets PageWidth to 80 and
        // PageLength to 72 whatever the labels say. Pairs after the sixth are ignored, missing
        // ones keep the record's defaults, and the first bad value ends the reading with the
        // earlier fields already set. Line ends around a pair do no harm, as they fall in the
        // label or are trimmed with the value.
        for (int i = 0; i < pairs.size() && i < 6 && problem.isEmpty(); ++i) {
            const int slash = pairs.at(i).indexOf('/');
            const QString value = slash < 0 ? QString() : pairs.at(i).mid(slash + 1);
            switch (i) {
            case 0: readWhole(value, &layout.PageWidth, &problem); break;
            case 1: readWhole(value, &layout.PageLength, &problem); break;
            case 2: readFlag(value, &layout.FormFeedAtEnd, &problem); break;
            case 3: readFlag(value, &layout.ExtraFlag, &problem); break;
            case 4: readWhole(value, &layout.ExtraNumber, &problem); break;
            case 5: readWhole(value, &layout.LastFooterLine, &problem); break;
            }
        }
    }
    if (problem.isEmpty())
        return true;
    if (error)
        *error = problem;
    return false;
}

QVector<Template::GroupLevel> Template::GroupLevels() const
{
    QVector<GroupLevel> levels;
    // The piece before the first "[GH" belongs to no group, so the loop starts at 1. The rest of
    // the tag's line is the column name exactly as written; a trailing blank would become part of
    // it and of the closing tag looked up.
    const QStringList pieces = m_text.split(QStringLiteral("[GH"));
    for (int i = 1; i < pieces.size(); ++i) {
        const QString &piece = pieces.at(i);
        const int end = piece.indexOf(CrLf);
        const QString column = end < 0 ? piece : piece.left(end);
        levels.append({column, SectionText(QStringLiteral("[GH") + column)});
    }
    return levels;
}

QStringList Template::GrandFields() const
{
    const auto collect = [](const QString &section) {
        QStringList fields;
        static const QString grand = QStringLiteral("Grand(");
        int at = section.indexOf(grand, 0, Qt::CaseInsensitive);
        while (at >= 0) {
            const int start = at + grand.size();
            const int close = section.indexOf(')', start);
            fields.append(close < 0 ? section.mid(start) : section.mid(start, close - start));
            at = section.indexOf(grand, start, Qt::CaseInsensitive);
        }
        return fields;
    };
    // The page footer is consulted only when the report footer names no column; the two lists are
    // never merged. MakeCell uses a position in this list as the index into the totals, so its
    // order matters.
    const QStringList fromFooter = collect(SectionText(QStringLiteral("[RF")));
    return fromFooter.isEmpty() ? collect(SectionText(QStringLiteral("[PF"))) : fromFooter;
}

// ------------------------------------------------------------------ cells

namespace {

// Carries no data; it only unwinds from a nested formula to MakeCell, which is where it is caught.
struct CellError {};

// Throws CellError when there is no current row or the row lacks the column, so a misspelt column
// becomes an Error cell instead of a blank one.
QString columnText(const CellContext &c, const QString &name)
{
    if (!c.row || !c.row->HasField(name))
        throw CellError();
    return Globel::NullToText(c.row->Value(name));
}

bool isLetter(QChar ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// The argument of NAME(argument): after the first "(" up to the last
// character but one.
QString argumentOf(const QString &formula)
{
    const int open = formula.indexOf('(');
    return formula.mid(open + 1, formula.size() - open - 2);
}

// Returns the text before alignment. Formula names match in any case; an unknown name followed by
// "(" quietly gives an empty text, while a missing "(" shows a message. Column lookups may throw
// CellError.
QString formulaText(const QString &formula, int width, const CellContext &c)
{
    const int open = formula.indexOf('(');
    if (open < 0) {
        Forms::CurrentPrompter().Plain(c.pass == Pass::Text ? QStringLiteral("Fm not found ") + formula
                                                            : QStringLiteral("Fm not found"));
        return QString();
    }
    const QString name = formula.left(open).toUpper();
    if (name == QLatin1String("DATE"))
        return c.today.toString(QStringLiteral("dd/MM/yyyy"));
    if (name == QLatin1String("TIME"))
        return c.now.toString(QStringLiteral("HH:mm"));
    if (name == QLatin1String("DATEMMM"))
        return Values::Format(c.today, QStringLiteral("dd/mmm/yyyy"));
    if (name == QLatin1String("PAGENUMBER"))
        return QStringLiteral("Page No. ") + QString::number(c.pageNo);
    if (name == QLatin1String("PAGENUMBERFROM")) {
        if (c.pageNo > 1)
            return QStringLiteral("Continued from page No. ") + QString::number(c.pageNo - 1);
        if (c.pass == Pass::Text && c.pageContinued)
            return QStringLiteral("Continued from page No. 1");
        return QString();
    }
    if (name == QLatin1String("PAGENUMBERCONTINUE"))
        return c.pageContinued ? QStringLiteral("Continue to page No. ") + QString::number(c.pageNo + 1) : QString();
    if (name == QLatin1String("NUMTOTXT")) {
        const int close = formula.indexOf(')');
        const QString column = formula.mid(open + 1, close < 0 ? -1 : close - open - 1);
        // An empty column value makes the cell an Error, so it is not worded as if it were zero.
        const QString value = columnText(c, column);
        if (value.isEmpty())
            throw CellError();
        return AlignLeft(AmountInWords(Values::Val(value)).left(qMax(0, width)), width);
    }
    if (name == QLatin1String("AGE")) {
        const QString years = columnText(c, QStringLiteral("AgeYear"));
        const QString months = columnText(c, QStringLiteral("AgeMonth"));
        const QString days = columnText(c, QStringLiteral("AgeDay"));
        // Parts whose text is exactly "0" are left out: 5, 0 and 12 give "5 Yrs. 12 Days ".
        QString age;
        if (years != QLatin1String("0"))
            age += years + QStringLiteral(" Yrs. ");
        if (months != QLatin1String("0"))
            age += months + QStringLiteral(" Months ");
        if (days != QLatin1String("0"))
            age += days + QStringLiteral(" Days ");
        return age;
    }
    if (name == QLatin1String("CONCAT")) {
        QString text;
        for (const QString &piece : argumentOf(formula).split('&')) {
            const QString trimmed = piece.trimmed();
            // A piece starting with a letter is a column name, and an empty piece is looked up as
            // one too. A piece holding a double quote yields as many blanks as it has characters,
            // quotes included, so a quoted single blank gives three. Other pieces are copied as
            // written.
            if (trimmed.isEmpty() || isLetter(trimmed.at(0)))
                text += columnText(c, trimmed);
            else if (piece.contains('"'))
                text += QString(piece.size(), ' ');
            else
                text += piece;
        }
        return text;
    }
    if (name == QLatin1String("CONCATSINGLE")) {
        const QStringList pieces = argumentOf(formula).split('&');
        const QString value = columnText(c, pieces.value(1).trimmed());
        // The label in front of "&" disappears together with an empty or zero value, so no label
        // is printed alone.
        if (value.isEmpty() || value == QLatin1String("0"))
            return QString();
        return pieces.at(0) + value;
    }
    return QString();
}

QString align(const QString &text, int width, int alignment)
{
    switch (alignment) {
    case 0: return AlignLeft(text, width);
    case 1: return AlignRight(text, width);
    default: return AlignCentre(width, text);
    }
}

// Leaves the target unchanged when the field is no whole number, so a failed read keeps the
// caller's default.
bool readNumber(const QString &field, int *out)
{
    bool ok = false;
    const int n = field.trimmed().toInt(&ok);
    if (ok)
        *out = n;
    return ok;
}

} // namespace

CellOutput MakeCell(const QString &cell, const CellContext &context)
{
    CellOutput out;
    if (cell.isEmpty())
        return out;
    const QStringList fields = cell.split(';');
    const QString kind = fields.at(0).toUpper();
    static const QStringList kinds = {QStringLiteral("LBL"), QStringLiteral("FLD"), QStringLiteral("GT"),
                                      QStringLiteral("FM")};
    // Tested before the field count, so that a short SUP cell yields Nothing and not an Error that
    // would stop the section.
    if (!kinds.contains(kind))
        return out;  // SUP and anything else: nothing
    int width = 0;
    int alignment = 0;
    // "FLD;Patient;20;0;1" reads as width 20, alignment 0, style 1. A semicolon inside the content
    // would shift these fields, and fields after the fifth are ignored. Style and alignment are
    // checked here so that the later steps can rely on them.
    if (fields.size() < 5 || !readNumber(fields.at(2), &width) || !readNumber(fields.at(3), &alignment)
        || !readNumber(fields.at(4), &out.style) || alignment < 0 || alignment > 2 || !StyleOf(out.style)) {
        out.kind = CellOutput::Kind::Error;
        return out;
    }
    const QString &content = fields.at(1);
    try {
        QString text;
        if (kind == QLatin1String("LBL")) {
            text = content;
        } else if (kind == QLatin1String("FLD")) {
            QString value = columnText(context, content);
            // Comes before the asterisk test and the width cut: the pieces are neither cut nor
            // aligned here, and a leading "*" stays in the first one.
            if (value.contains('\r')) {
                out.kind = CellOutput::Kind::MultiLine;
                out.pieces = value.split('\r');
                return out;
            }
            if (value.startsWith('*')) {
                out.bold = true;
                value = value.mid(1);
            }
            // The asterisk is already gone, so it takes no room: "*High" at width 3 gives a bold
            // "Hig". qMax matters because QString::left returns the whole text for a negative
            // length.
            text = value.left(qMax(0, width));
        } else if (kind == QLatin1String("GT")) {
            static const QString grand = QStringLiteral("Grand(");
            const int at = content.indexOf(grand, 0, Qt::CaseInsensitive);
            // Until a row has been added to the totals, or when the column is not in the list, the
            // cell keeps an empty text but is still aligned in its width. The column must be
            // spelled as in the list, since this lookup regards case.
            if (at >= 0 && context.grandFields && context.grandTotals && context.totalsStarted) {
                const int start = at + grand.size();
                const int close = content.indexOf(')', start);
                const int index = context.grandFields->indexOf(content.mid(start, close < 0 ? -1 : close - start));
                if (index >= 0)
                    text = Values::CStr(context.grandTotals->value(index));
            }
        } else {
            text = formulaText(content, width, context);
        }
        out.kind = CellOutput::Kind::Text;
        out.text = align(text, width, alignment);
    } catch (const CellError &) {
        out.kind = CellOutput::Kind::Error;
    }
    return out;
}

} // namespace Desig
