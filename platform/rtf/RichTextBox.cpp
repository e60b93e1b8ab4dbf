/*
 * Gives a QTextEdit a set of plain properties for its whole text and its selection, in RTF or
 * plain form. Positions count characters of the document, with each paragraph break as one.
 * Character properties are read by testing every selected fragment through EverySelected and
 * written through MergeFormat, while alignment and indent are read from the first selected
 * paragraph alone. Changes through a cursor work on a copy, which must be set back to move the
 * editor's own caret or selection.
 */
#include "platform/rtf/RichTextBox.h"

#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    // The Tab key types a tab instead of moving to the next control.
    setTabChangesFocus(false);
}

QString RichTextBox::TextRTF() const
{
    return Rtf::WriteRtf(document());
}

void RichTextBox::SetTextRTF(const QString &rtf)
{
    Rtf::ReadRtf(rtf, document());
    // A fresh cursor at the start drops the old selection and shows the text from its top.
    QTextCursor c(document());
    c.movePosition(QTextCursor::Start);
    setTextCursor(c);
}

QString RichTextBox::Text() const
{
    return toPlainText();
}

void RichTextBox::SetText(const QString &text)
{
    setPlainText(text);
}

// A file that cannot be opened leaves the present text untouched. The bytes go to the reader
// undecoded, since RTF names its own code page.
bool RichTextBox::LoadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    Rtf::ReadRtfBytes(f.readAll(), document());
    QTextCursor c(document());
    c.movePosition(QTextCursor::Start);
    setTextCursor(c);
    return true;
}

namespace {
// The character count includes the final paragraph break, behind which no cursor can stand: "abc"
// counts 4 and gives 3, an empty document counts 1 and gives 0.
int LastPosition(const QTextDocument *doc)
{
    return std::max(0, doc->characterCount() - 1);
}
} // namespace

int RichTextBox::SelStart() const
{
    return textCursor().selectionStart();
}

// Collapses the selection to a caret, so the start has to be set before the length. Values outside
// the text are moved to its nearest end.
void RichTextBox::SetSelStart(int start)
{
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(start, 0, LastPosition(document())));
    setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextBox::SetSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    // Drops the anchor at the start; the next call moves only the caret. In "Hello" with start 2,
    // a length of 10 is cut to position 5 and selects "llo"; a negative length selects nothing.
    c.setPosition(start);
    c.setPosition(std::clamp(start + std::max(length, 0), 0, LastPosition(document())), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const
{
    // Going through a fragment gives line feeds between paragraphs, where the cursor's own
    // selectedText would give U+2029.
    return textCursor().selection().toPlainText();
}

// Replaces the selection, or inserts at the caret if there is none; afterwards the caret stands
// behind the new text with nothing selected.
void RichTextBox::SetSelText(const QString &text)
{
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
}

QString RichTextBox::SelRTF() const
{
    QTextDocument part;
    part.setDefaultFont(document()->defaultFont());
    const QTextCursor sel = textCursor();
    QTextCursor(&part).insertFragment(sel.selection());
    // A fragment leaves out the format of a paragraph that is selected only
    // in part; the rich text of a selection keeps it.
    QTextBlock from = document()->findBlock(sel.selectionStart());
    // Walks the copied and the original paragraphs in step, pairing the first copy with the
    // paragraph in which the selection starts.
    for (QTextBlock to = part.begin(); to.isValid() && from.isValid(); to = to.next(), from = from.next())
        QTextCursor(to).setBlockFormat(from.blockFormat());
    return Rtf::WriteRtf(&part);
}

void RichTextBox::SetSelRTF(const QString &rtf)
{
    QTextCursor c = textCursor();
    Rtf::InsertRtf(c, rtf);
    setTextCursor(c);
}

// Tells whether a condition holds for all selected text, stopping at the first fragment that
// fails. Without a selection it tests the format at the caret. A selection with no fragment in it,
// such as a lone paragraph break, gives true without calling the condition.
template <class Pred>
bool RichTextBox::EverySelected(Pred pred) const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return pred(c.charFormat());
    const int from = c.selectionStart();
    const int to = c.selectionEnd();
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Skips fragments that merely touch the selection: for 3 to 6, a fragment covering 0
            // to 3 is left out. One that overlaps in part is tested whole, as a fragment has a
            // single format.
            if (f.position() + f.length() <= from || f.position() >= to)
                continue;
            if (!pred(f.charFormat()))
                return false;
        }
    }
    return true;
}

// Merging changes only the properties set in the given format, so making text bold keeps its font,
// size and colour.
void RichTextBox::MergeFormat(const QTextCharFormat &f)
{
    mergeCurrentCharFormat(f);
}

bool RichTextBox::SelBold() const
{
    // Demi-bold and heavier weights count as bold, though SetSelBold writes only bold or normal.
    return EverySelected([](const QTextCharFormat &f) { return f.fontWeight() >= QFont::DemiBold; });
}

void RichTextBox::SetSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    MergeFormat(f);
}

bool RichTextBox::SelItalic() const
{
    return EverySelected([](const QTextCharFormat &f) { return f.fontItalic(); });
}

void RichTextBox::SetSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    MergeFormat(f);
}

bool RichTextBox::SelUnderline() const
{
    return EverySelected([](const QTextCharFormat &f) { return f.fontUnderline(); });
}

void RichTextBox::SetSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    MergeFormat(f);
}

namespace {
// Looks for the family list first, then the older single-family property, and last the document's
// default font, so text without a font of its own still reports one.
QString FamilyOf(const QTextCharFormat &f, const QFont &fallback)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty())
        return families.first();
    if (f.hasProperty(QTextFormat::FontFamily))
        return f.stringProperty(QTextFormat::FontFamily);
    return fallback.family();
}

double PointsOf(const QTextCharFormat &f, const QFont &fallback)
{
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        return f.fontPointSize();
    return fallback.pointSizeF();
}
} // namespace

// The first fragment tested sets the name and the later ones are compared with it; a mixed
// selection gives an empty string.
QString RichTextBox::SelFontName() const
{
    const QFont base = document()->defaultFont();
    QString name;
    bool seen = false;
    const bool same = EverySelected([&](const QTextCharFormat &f) {
        const QString n = FamilyOf(f, base);
        if (!seen) {
            name = n;
            seen = true;
        }
        return n == name;
    });
    return same ? name : QString();
}

void RichTextBox::SetSelFontName(const QString &name)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name});
    MergeFormat(f);
}

double RichTextBox::SelFontSize() const
{
    const QFont base = document()->defaultFont();
    double size = 0;
    bool seen = false;
    const bool same = EverySelected([&](const QTextCharFormat &f) {
        const double s = PointsOf(f, base);
        if (!seen) {
            size = s;
            seen = true;
        }
        // Sizes are floating-point, so differences below a thousandth of a point count as equal. A
        // mixed selection gives 0.
        return std::abs(s - size) < 0.001;
    });
    return same ? size : 0;
}

void RichTextBox::SetSelFontSize(double points)
{
    // Ignoring 0 lets the answer for a mixed selection be written back without changing any size.
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    MergeFormat(f);
}

int RichTextBox::SelAlignment() const
{
    const QTextBlock b = document()->findBlock(textCursor().selectionStart());
    const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignJustify)
        return rtfJustify;
    if (a & Qt::AlignHCenter)
        return rtfCenter;
    if (a & Qt::AlignRight)
        return rtfRight;
    return rtfLeft;
}

void RichTextBox::SetSelAlignment(int alignment)
{
    switch (alignment) {
    case rtfRight: setAlignment(Qt::AlignRight); break;
    case rtfCenter: setAlignment(Qt::AlignHCenter); break;
    case rtfJustify: setAlignment(Qt::AlignJustify); break;
    // Any other value aligns left, matching SelAlignment, which reports left when no other
    // alignment is set.
    default: setAlignment(Qt::AlignLeft); break;
    }
}

int RichTextBox::SelIndent() const
{
    const QTextBlock b = document()->findBlock(textCursor().selectionStart());
    // Rounding, not truncating, keeps an indent set in twips from coming back one lower after the
    // division in SetSelIndent.
    return static_cast<int>(std::lround(b.blockFormat().leftMargin() * Rtf::TwipsPerUnit));
}

void RichTextBox::SetSelIndent(int twips)
{
    QTextBlockFormat f;
    f.setLeftMargin(twips / Rtf::TwipsPerUnit);
    QTextCursor c = textCursor();
    // Merging changes the left margin of all selected paragraphs and keeps their alignment and tab
    // stops.
    c.mergeBlockFormat(f);
    setTextCursor(c);
}

// Sets the style only if no selected text has it, and otherwise removes it everywhere. With one
// bold word among plain ones, SelBold is false, yet the toggle clears the bold instead of
// spreading it.
void RichTextBox::ToggleSelStyle(Style style)
{
    const auto has = [style](const QTextCharFormat &f) {
        switch (style) {
        case Style::Bold:
            return f.fontWeight() >= QFont::DemiBold;
        case Style::Italic:
            return f.fontItalic();
        case Style::Underline:
            return f.fontUnderline();
        }
        return false;
    };
    const bool without = EverySelected([&has](const QTextCharFormat &f) { return !has(f); });
    switch (style) {
    case Style::Bold:
        SetSelBold(without);
        break;
    case Style::Italic:
        SetSelItalic(without);
        break;
    case Style::Underline:
        SetSelUnderline(without);
        break;
    }
}
