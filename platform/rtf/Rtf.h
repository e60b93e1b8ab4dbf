#pragma once
// Rich text as the system stores it: RTF, as the Windows rich-text control
// writes it (foot notes, default and long results, help texts, special notes,
// remarks, page headers and footers, laser page files).
//
// Reading covers the font table, fonts and sizes, bold, italic, underline,
// the colour table and text colours, left, centred, right and justified
// paragraphs, indents and paragraph spacing, tab stops, \par, \line, \page,
// \tab, \'hh in the document's code page and \u with its fallback. Style
// sheets, pictures, embedded objects, field instructions, headers, footers
// and every other destination are skipped (a field's shown result is kept as
// text). The reader is bounded in nesting depth and table sizes and never
// fails: malformed or truncated input reads as far as it makes sense.
//
// A text that does not start with "{\rtf" is plain text, as the rich-text
// control takes it.
#include <QFont>
#include <QString>

class QByteArray;
class QTextCursor;
class QTextDocument;

namespace Rtf {

// True when the text is RTF (starts, after blanks, with "{\rtf").
bool IsRtf(const QString &text);

// Replaces the document's content by the rich text (or the plain text, when
// the text is not RTF).
void ReadRtf(const QString &rtf, QTextDocument *doc);

// The same for the bytes of an RTF file: bytes above 127 outside control
// words are characters of the document's code page.
void ReadRtfBytes(const QByteArray &bytes, QTextDocument *doc);

// Inserts the rich text (or plain text) at the cursor, replacing its
// selection; the cursor ends after the inserted text.
void InsertRtf(QTextCursor &cursor, const QString &rtf);

// The document as RTF: a header with code page 1252, font table and colour
// table, then one \pard paragraph per block. Characters outside code page
// 1252 are written as \u with a "?" fallback; the result is 7-bit text.
QString WriteRtf(const QTextDocument *doc);

// The paper and side margins of a document, in twips (0: not written).
struct PaperLayout {
    int widthTwips = 0;
    int heightTwips = 0;
    int leftMarginTwips = 0;
    int rightMarginTwips = 0;
};
// A4 paper.
constexpr int A4WidthTwips = 11906;
constexpr int A4HeightTwips = 16838;

// The same, with the document's paper and margins in its header
// (\paperw, \paperh, \margl, \margr).
QString WriteRtf(const QTextDocument *doc, const PaperLayout &paper);

// The plain text of a rich text (paragraphs separated by "\n"); a text that
// is not RTF comes back unchanged.
QString PlainTextOfRtf(const QString &rtf);

// A plain text as RTF in one font ("\n" starts a new paragraph).
QString RtfOfPlainText(const QString &text, const QFont &font = QFont(QStringLiteral("Arial"), 10));

// Twips per document unit: indents and tab stops are kept in the document in
// pixels at 96 dpi, 15 twips each.
constexpr double TwipsPerUnit = 15.0;

} // namespace Rtf
