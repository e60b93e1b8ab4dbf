/*
 * Cuts parts out of a text and builds LIKE patterns. The functions share no state and can be
 * called in any order. The cutters return an empty string when the part asked for is absent;
 * TextBefore and TextAfter ignore case, while GetPiece and TextBetween respect it.
 */
#include "core/GlobelText.h"

#include <QStringList>

namespace Globel {

QString LikePattern(const QString &text)
{
    if (text.contains(QLatin1Char('*'))) {
        // Each piece gets its own percent sign, the last included: "AB*C" gives "AB%C%", with its
        // case kept.
        const QStringList pieces = text.trimmed().split(QLatin1Char('*'));
        QString pattern;
        for (const QString &piece : pieces)
            pattern += piece.trimmed() + QLatin1Char('%');
        return pattern;
    }
    return QLatin1Char('%') + text.trimmed().toUpper() + QLatin1Char('%');
}

QString TextBefore(const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        return QString();
    const int at = text.indexOf(separator, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    return text.left(at).trimmed();
}

QString TextAfter(const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        return QString();
    const int at = text.indexOf(separator, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    return text.mid(at + separator.size()).trimmed();
}

QString GetPiece(const QString &text, int n, const QString &delimiter)
{
    if (n < 1 || text.isEmpty())
        return QString();
    if (delimiter.isEmpty())
        return n == 1 ? text : QString();
    // Empty parts keep their number: in "a,,c" split at ",", piece 2 is empty and piece 3 is "c".
    const QStringList pieces = text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
    return n <= pieces.size() ? pieces.at(n - 1) : QString();
}

QString TextBetween(const QString &text, const QString &opening, const QString &closing)
{
    if (opening.isEmpty())
        return QString();
    const int open = text.indexOf(opening, 0, Qt::CaseSensitive);
    if (open < 0)
        return QString();
    const int start = open + opening.size();
    const int close = closing.isEmpty() ? -1 : text.indexOf(closing, start, Qt::CaseSensitive);
    // Without a closing mark the rest is returned: "x(ab" with "(" and ")" gives "ab".
    return close < 0 ? text.mid(start) : text.mid(start, close - start);
}

} // namespace Globel
