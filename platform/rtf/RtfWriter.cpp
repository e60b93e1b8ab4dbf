// Writing a QTextDocument as RTF, in the shape the Windows rich-text control
// writes: header with code page, font table and colour table, then the
// paragraphs, each opened by \pard with its own format and ended by \par
// (or \page before a paragraph that starts a new page).
#include "platform/rtf/CodePage.h"
#include "platform/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <vector>

namespace Rtf {

namespace {

// Character format of a run in RTF terms: font is a position in the font table, halfPoints is the
// \fs value (20 is 10 pt), and colour 0 means the automatic colour.
struct RunFormat {
    int font = 0;
    int halfPoints = 20;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colour = 0;
};

// Turns one document into RTF text. The font and colour tables fill up while the paragraphs are
// written into body, so the header can only be put together afterwards. Nothing resets body or the
// tables, so a Writer serves a single Write call.
class Writer {
public:
    explicit Writer(const QTextDocument *d) : doc(d)
    {
        defaultFamily = doc->defaultFont().family();
        if (defaultFamily.isEmpty())
            defaultFamily = QStringLiteral("Arial");
        // pointSizeF gives -1 for a font sized in pixels; 10 points stand in then.
        defaultPoints = doc->defaultFont().pointSizeF();
        if (defaultPoints <= 0)
            defaultPoints = 10;
    }

    QString Write(const PaperLayout &paper);

private:
    int FontIndex(const QString &family);
    int ColourIndex(const QTextCharFormat &f);
    RunFormat FormatOf(const QTextCharFormat &f);
    void Paragraph(const QTextBlock &block, bool last);
    void SwitchTo(const RunFormat &f);
    void Text(const QString &text);
    void Word(const char *word, int param);
    void Word(const char *word);

    const QTextDocument *doc;
    QString defaultFamily;
    double defaultPoints = 10;
    QStringList fonts;
    std::vector<QRgb> colours;
    QString body;
    RunFormat state;
    bool haveState = false;
    bool needDelimiter = false;   // a control word waits for its blank
};

// The position in fonts is the number written after \f, so entries may be appended but never
// reordered once a run has used them. The first family met gets 0, the font that \deff0 names.
int Writer::FontIndex(const QString &family)
{
    const QString name = family.isEmpty() ? defaultFamily : family;
    int i = fonts.indexOf(name);
    if (i < 0) {
        fonts.append(name);
        i = fonts.size() - 1;
    }
    return i;
}

// Returns the position in the colour table, counted from 1 because entry 0 is the empty automatic
// one. Text without a foreground brush gets 0; the first explicit colour gets 1.
int Writer::ColourIndex(const QTextCharFormat &f)
{
    if (!f.hasProperty(QTextFormat::ForegroundBrush))
        return 0;
    const QBrush b = f.foreground();
    if (b.style() == Qt::NoBrush)
        return 0;
    // The alpha byte is masked off, so opaque red 0xFFFF0000 is kept as 0xFF0000 and colours
    // differing only in alpha share an entry.
    const QRgb rgb = b.color().rgb() & 0xFFFFFF;
    for (size_t i = 0; i < colours.size(); ++i) {
        if (colours[i] == rgb)
            return static_cast<int>(i) + 1;
    }
    colours.push_back(rgb);
    return static_cast<int>(colours.size());
}

// Also registers the family and colour in their tables, so every index it returns has an entry
// when the header is written.
RunFormat Writer::FormatOf(const QTextCharFormat &f)
{
    RunFormat r;
    QString family;
    // The family list takes precedence over the single family property. Only its first name is
    // used, and an empty result makes FontIndex take the default family.
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty())
        family = families.first();
    else if (f.hasProperty(QTextFormat::FontFamily))
        family = f.stringProperty(QTextFormat::FontFamily);
    r.font = FontIndex(family);
    const double points = f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0 ? f.fontPointSize()
                                                                                                 : defaultPoints;
    // RTF sizes are whole half points: 10.5 pt gives 21, and 11.3 pt gives 22.6, rounded to 23.
    // The floor of 2 keeps tiny sizes at 1 pt.
    r.halfPoints = std::max(2, static_cast<int>(std::lround(points * 2)));
    r.bold = f.fontWeight() >= QFont::DemiBold;
    r.italic = f.fontItalic();
    r.underline = f.fontUnderline();
    r.colour = ColourIndex(f);
    return r;
}

// The blank that ends a control word is only noted here. If another control word follows, its
// backslash ends this one; Text adds the blank when characters follow.
void Writer::Word(const char *word)
{
    body += QLatin1Char('\\');
    body += QLatin1String(word);
    needDelimiter = true;
}

void Writer::Word(const char *word, int param)
{
    body += QLatin1Char('\\');
    body += QLatin1String(word);
    body += QString::number(param);
    needDelimiter = true;
}

// Writes only what differs from the previous run. The state carries over from one paragraph to the
// next because \pard resets paragraph formatting but not character formatting. The first call
// writes all six properties.
void Writer::SwitchTo(const RunFormat &f)
{
    if (!haveState || f.font != state.font)
        Word("f", f.font);
    if (!haveState || f.halfPoints != state.halfPoints)
        Word("fs", f.halfPoints);
    if (!haveState || f.bold != state.bold)
        f.bold ? Word("b") : Word("b", 0);
    if (!haveState || f.italic != state.italic)
        f.italic ? Word("i") : Word("i", 0);
    if (!haveState || f.underline != state.underline)
        f.underline ? Word("ul") : Word("ulnone");
    if (!haveState || f.colour != state.colour)
        Word("cf", f.colour);
    state = f;
    haveState = true;
}

void Writer::Text(const QString &text)
{
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text.at(k).unicode();
        if (c == '\t') {
            Word("tab");
            continue;
        }
        if (c == QChar::LineSeparator) {
            Word("line");
            continue;
        }
        // Skipped characters must leave before the delimiter check, so that they don't use up the
        // pending blank. Paragraph separators go too, since Paragraph writes the paragraph ends.
        if (c < 0x20 || c == QChar::ObjectReplacementCharacter || c == 0xFDD0 || c == 0xFDD1
            || c == QChar::ParagraphSeparator)
            continue;
        // Without the blank, \b followed by the text "old" would read as the control word \bold.
        // The reader swallows this one blank, so a text that itself starts with a blank needs
        // both.
        if (needDelimiter) {
            body += QLatin1Char(' ');
            needDelimiter = false;
        }
        if (c == '\\' || c == '{' || c == '}') {
            body += QLatin1Char('\\');
            body += QChar(c);
        } else if (c < 0x80) {
            body += QChar(c);
        } else {
            const int b = EncodeCp1252(c);
            if (b >= 0x80) {
                body += QStringLiteral("\\'") + QString::number(b, 16).rightJustified(2, QLatin1Char('0'));
            } else {
                // \u takes a signed 16-bit number; "?" is the fallback of
                // readers that do not know \u.
                const int v = c > 32767 ? c - 65536 : c;
                body += QStringLiteral("\\u") + QString::number(v) + QLatin1Char('?');
            }
        }
    }
}

void Writer::Paragraph(const QTextBlock &block, bool last)
{
    const QTextBlockFormat bf = block.blockFormat();
    // \pard drops the settings of the paragraph before, so below only values that differ from its
    // defaults are written; left alignment needs no word.
    body += QLatin1String("\\pard");
    needDelimiter = true;
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignJustify)
        Word("qj");
    else if (a & Qt::AlignHCenter)
        Word("qc");
    else if (a & Qt::AlignRight)
        Word("qr");
    // The values are tested after rounding, so a margin too small for one twip writes nothing.
    const auto twips = [](double units) { return static_cast<int>(std::lround(units * TwipsPerUnit)); };
    // Indent levels and margin add up: margin 10, indent 2 and an indent width of 40 give 90
    // units.
    const double left = bf.leftMargin() + bf.indent() * doc->indentWidth();
    if (twips(left)) Word("li", twips(left));
    if (twips(bf.rightMargin())) Word("ri", twips(bf.rightMargin()));
    if (twips(bf.textIndent())) Word("fi", twips(bf.textIndent()));
    if (twips(bf.topMargin())) Word("sb", twips(bf.topMargin()));
    if (twips(bf.bottomMargin())) Word("sa", twips(bf.bottomMargin()));
    for (const QTextOption::Tab &t : bf.tabPositions()) {
        // The kind of a tab stop has to come before its \tx; a left tab has no kind word.
        if (t.type == QTextOption::RightTab) Word("tqr");
        else if (t.type == QTextOption::CenterTab) Word("tqc");
        else if (t.type == QTextOption::DelimiterTab) Word("tqdec");
        Word("tx", twips(t.position));
    }

    bool any = false;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid() || frag.text().isEmpty())
            continue;
        SwitchTo(FormatOf(frag.charFormat()));
        Text(frag.text());
        any = true;
    }
    // An empty paragraph still takes its height from a font, so the block's own character format
    // is written for it.
    if (!any)
        SwitchTo(FormatOf(block.charFormat()));

    const QTextBlock next = block.next();
    // A break before the next paragraph and one after this one give a single \page. The last
    // paragraph never gets one, which would add an empty page at the end.
    const bool nextStartsPage = !last && next.isValid()
        && (next.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    const bool thisEndsPage = !last && (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter);
    body += (nextStartsPage || thisEndsPage) ? QLatin1String("\\page\r\n") : QLatin1String("\\par\r\n");
    // The line break already ended the control word and is not text to a reader, so no blank is
    // owed.
    needDelimiter = false;
}

QString Writer::Write(const PaperLayout &paper)
{
    // The body comes first: it fills the font and colour tables that the header below lists.
    const QTextBlock lastBlock = doc->lastBlock();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        Paragraph(b, b == lastBlock);
    // \deff0 refers to entry 0, so the table must not be empty.
    if (fonts.isEmpty())
        fonts.append(defaultFamily);

    QString out;
    out.reserve(body.size() + 256);
    out += QLatin1String("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        out += QStringLiteral("{\\f%1\\fnil\\fcharset0 ").arg(i);
        // Font names are plain names; a brace, backslash or ";" would end
        // or break the entry.
        QString name = fonts.at(i);
        name.remove(QLatin1Char(';')).remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QLatin1Char('\\'));
        // Text writes to body, so body is set aside while it encodes the name, then put back. The
        // pending flag is cleared for that time because the blank after \fcharset0 is already
        // written.
        const bool saved = needDelimiter;
        QString keep;
        keep.swap(body);
        needDelimiter = false;
        Text(name);
        out += body;
        body.swap(keep);
        needDelimiter = saved;
        out += QLatin1String(";}");
    }
    // The lone ";" is the automatic colour, entry 0; the collected colours follow from 1, as
    // ColourIndex numbers them.
    out += QLatin1String("}\r\n{\\colortbl ;");
    for (QRgb c : colours)
        out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    out += QLatin1String("}\r\n");
    const auto twips = [&out](const char *word, int value) {
        // A size or margin of 0 or less is left out, and the reader's default holds.
        if (value > 0)
            out += QLatin1Char('\\') + QLatin1String(word) + QString::number(value);
    };
    twips("paperw", paper.widthTwips);
    twips("paperh", paper.heightTwips);
    twips("margl", paper.leftMarginTwips);
    twips("margr", paper.rightMarginTwips);
    out += QLatin1String("\\viewkind4\\uc1");
    out += body;
    out += QLatin1String("}\r\n");
    return out;
}

} // namespace

QString WriteRtf(const QTextDocument *doc)
{
    return WriteRtf(doc, PaperLayout());
}

QString WriteRtf(const QTextDocument *doc, const PaperLayout &paper)
{
    Writer w(doc);
    return w.Write(paper);
}

// Each line of the text becomes a paragraph. The runs carry no family or size of their own, so
// both come from the document's default font.
QString RtfOfPlainText(const QString &text, const QFont &font)
{
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setPlainText(text);
    return WriteRtf(&doc);
}

} // namespace Rtf
