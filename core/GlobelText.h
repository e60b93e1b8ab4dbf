#pragma once
// Text helpers shared by the screens: the F3 search pattern and the pieces
// of a text (before or after a separator, the n-th piece, between markers).
#include <QString>

namespace Globel {

// The LIKE pattern of an F3 search text. A text holding "*" becomes its
// "*"-separated pieces, each trimmed and followed by "%", joined in order
// ("AB*CD" gives "AB%CD%", "*CD" gives "%CD%", "AB*" gives "AB%%"); the
// pieces keep their case. Any other text becomes "%", the trimmed text in
// capitals, "%" (" hb " gives "%HB%").
QString LikePattern(const QString &text);

// The text before / after the first occurrence of the separator (found
// without regard to case), trimmed; "" when the separator does not occur.
QString TextBefore(const QString &text, const QString &separator);
QString TextAfter(const QString &text, const QString &separator);

// Piece n (counted from 1) of the text split at every occurrence of the
// delimiter (with case); "" when there are fewer than n pieces or n < 1.
QString GetPiece(const QString &text, int n, const QString &delimiter);

// The text after the first occurrence of the opening marker (with case) up
// to, not including, the first closing marker after it, or to the end when
// none follows; "" when the opening marker does not occur. Nothing trimmed.
QString TextBetween(const QString &text, const QString &opening, const QString &closing);

} // namespace Globel
