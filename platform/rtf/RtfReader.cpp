// Reading RTF into a QTextDocument.
//
// One pass over the text: groups push and pop a copy of the reading state
// (destination, character and paragraph format), text is gathered into runs
// of one format and inserted through a QTextCursor. A paragraph mark only
// marks the paragraph as finished; the next block is made when text or a
// further mark follows, so the closing \par that the rich-text control writes
// after the last paragraph does not add an empty paragraph.
#include "platform/rtf/CodePage.h"
#include "platform/rtf/Rtf.h"

#include <QByteArray>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>
#include <vector>

namespace Rtf {

namespace {

// Bounds of the reader: deeper groups are read in the state of the deepest
// one; larger tables and values are cut.
constexpr int MaxDepth = 200;
// Limits the number of distinct font ids. A new id beyond this is dropped, and text that uses it
// falls back to the default font.
constexpr int MaxFonts = 2000;
constexpr int MaxColours = 2000;
constexpr int MaxTabs = 64;
constexpr int MaxTwips = 31680;          // 22 inches
constexpr int MaxHalfPoints = 3276;      // 1638 points
constexpr int MaxWordLength = 32;
constexpr int MaxFontName = 256;
// Counts UTF-16 units, not bytes; anything beyond is not looked at.
constexpr qsizetype MaxInput = 64 * 1024 * 1024;

// Where the characters of the current group go. A nested group inherits this with the copied
// state, so a group inside a skipped one is skipped as well.
enum class Dest { Text, FontTable, ColourTable, Skip };

enum class Align { Left, Centre, Right, Justify };

// Paragraph state as \pard resets it. Indents and spacing stay in twips until BlockFormat converts
// them, while the tab positions are already in pixels.
struct ParaState {
    Align align = Align::Left;
    int leftIndent = 0;   // twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    std::vector<QTextOption::Tab> tabs;
    // Set by \tqr, \tqc or \tqdec for the next \tx, which then puts it back to a left tab.
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
};

// Two characters share a run when these states compare equal, so a new field must go into
// operator== too, or a change of it would not start a new run.
struct CharState {
    int font = -1;        // -1: the document's default font
    // In half points: 24 is 12 points, the size in force before any \fs.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;  // \v: text the rich-text control does not show
    int colour = 0;       // 0: automatic

    bool operator==(const CharState &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && bold == o.bold && italic == o.italic
            && underline == o.underline && hidden == o.hidden && colour == o.colour;
    }
    bool operator!=(const CharState &o) const { return !(*this == o); }
};

// What an opening brace copies and the closing brace drops again; document-wide values such as the
// code page and the tables belong to Reader instead.
struct GroupState {
    Dest dest = Dest::Text;
    CharState chars;
    ParaState para;
    int uc = 1;           // fallback characters after \u
};

struct FontEntry {
    QString name;
    int codePage = 0;     // 0: the document's code page
};

enum class Kw {
    None,
    // destinations
    FontTable, ColourTable, SkipDest,
    // document
    Ansi, AnsiCpg, Deff,
    // font table
    Font, Charset,
    // colour table
    Red, Green, Blue,
    // characters
    Plain, FontSize, Bold, Italic, Underline, UnderlineNone, Hidden, ColourFg,
    // paragraphs
    Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Tx, Tqr, Tqc, Tqdec,
    // breaks and special characters
    Par, Line, Page, Tab, Cell, Row, Char, Ignore,
    // unicode and binary
    U, Uc, Bin,
};

// What a control word means to the reader. ch is 0 for everything but the words that stand for one
// fixed character.
struct KwInfo {
    Kw kw;
    char16_t ch;  // for Kw::Char
};

// The table is built at the first call and shared by later ones. Names are matched with their
// case. A word not found here becomes Kw::None, which has no effect of its own, though it still
// counts as a fallback character or as the name of a starred destination.
const std::unordered_map<std::string, KwInfo> &Keywords()
{
    static const std::unordered_map<std::string, KwInfo> map = [] {
        std::unordered_map<std::string, KwInfo> m;
        const char *skipped[] = {
            "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
            "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "atnid",
            "atnauthor", "themedata", "colorschememapping", "datastore", "latentstyles",
            "listtable", "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl", "generator",
            "fldinst", "bkmkstart", "bkmkend", "shp", "shpinst", "nonshppict", "txe", "xe",
            "tc", "tcn", "private", "mmathPr", "pgdsctbl", "filetbl", "ftnsep", "ftnsepc",
            "aftnsep", "aftnsepc", "ftncn", "aftncn", "template", "userprops", "docvar",
            "fchars", "lchars", "objdata", "do", "pn", "pnseclvl", "mhtmltag", "htmltag",
            "falt", "panose", "keywords", "comment", "title", "subject", "author", "operator",
            "listpicture", "passwordhash", "wgrffmtfilter", "pgdsc", "blipuid",
        };
        for (const char *s : skipped)
            m[s] = {Kw::SkipDest, 0};
        m["fonttbl"] = {Kw::FontTable, 0};
        m["colortbl"] = {Kw::ColourTable, 0};
        m["ansi"] = {Kw::Ansi, 0};
        m["ansicpg"] = {Kw::AnsiCpg, 0};
        m["deff"] = {Kw::Deff, 0};
        m["f"] = {Kw::Font, 0};
        m["fcharset"] = {Kw::Charset, 0};
        m["red"] = {Kw::Red, 0};
        m["green"] = {Kw::Green, 0};
        m["blue"] = {Kw::Blue, 0};
        m["plain"] = {Kw::Plain, 0};
        m["fs"] = {Kw::FontSize, 0};
        m["b"] = {Kw::Bold, 0};
        m["i"] = {Kw::Italic, 0};
        for (const char *s : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash",
                              "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash",
                              "ululdbwave", "ulw", "ulwave"})
            m[s] = {Kw::Underline, 0};
        m["ulnone"] = {Kw::UnderlineNone, 0};
        m["v"] = {Kw::Hidden, 0};
        m["cf"] = {Kw::ColourFg, 0};
        m["pard"] = {Kw::Pard, 0};
        m["ql"] = {Kw::Ql, 0};
        m["qc"] = {Kw::Qc, 0};
        m["qr"] = {Kw::Qr, 0};
        m["qj"] = {Kw::Qj, 0};
        m["qd"] = {Kw::Qj, 0};
        m["li"] = {Kw::Li, 0};
        m["lin"] = {Kw::Li, 0};
        m["ri"] = {Kw::Ri, 0};
        m["rin"] = {Kw::Ri, 0};
        m["fi"] = {Kw::Fi, 0};
        m["sb"] = {Kw::Sb, 0};
        m["sa"] = {Kw::Sa, 0};
        m["tx"] = {Kw::Tx, 0};
        m["tqr"] = {Kw::Tqr, 0};
        m["tqc"] = {Kw::Tqc, 0};
        m["tqdec"] = {Kw::Tqdec, 0};
        m["par"] = {Kw::Par, 0};
        m["sect"] = {Kw::Par, 0};
        m["line"] = {Kw::Line, 0};
        m["page"] = {Kw::Page, 0};
        m["tab"] = {Kw::Tab, 0};
        // Tables are flattened: a cell end becomes a tab and a row end a paragraph mark, so
        // "a\cell b\cell\row" reads as one paragraph holding a, tab, b, tab.
        m["cell"] = {Kw::Cell, 0};
        m["nestcell"] = {Kw::Cell, 0};
        m["row"] = {Kw::Row, 0};
        m["nestrow"] = {Kw::Row, 0};
        m["emdash"] = {Kw::Char, 0x2014};
        m["endash"] = {Kw::Char, 0x2013};
        m["bullet"] = {Kw::Char, 0x2022};
        m["lquote"] = {Kw::Char, 0x2018};
        m["rquote"] = {Kw::Char, 0x2019};
        m["ldblquote"] = {Kw::Char, 0x201C};
        m["rdblquote"] = {Kw::Char, 0x201D};
        m["emspace"] = {Kw::Char, 0x2003};
        m["enspace"] = {Kw::Char, 0x2002};
        m["qmspace"] = {Kw::Char, 0x2005};
        for (const char *s : {"zwj", "zwnj", "ltrmark", "rtlmark", "zwbo", "zwnbo"})
            m[s] = {Kw::Ignore, 0};
        m["u"] = {Kw::U, 0};
        m["uc"] = {Kw::Uc, 0};
        m["bin"] = {Kw::Bin, 0};
        return m;
    }();
    return map;
}

// Takes a long long so that a value too large for an int is cut to the range before it is
// narrowed.
int Clamp(long long v, int lo, int hi)
{
    return static_cast<int>(std::max<long long>(lo, std::min<long long>(hi, v)));
}

// ASCII letters only, which is what lets Read narrow the letters of a control word to char.
bool IsLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything that is not a hexadecimal digit, including the 0 to 9 look-alikes of other
// scripts.
int HexValue(char16_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Read splits the input into braces, control words, symbols and characters; the other methods
// change the state on top of the stack or gather text. Text passes through Character, TextChar and
// Flush to the cursor, with paragraph marks handled between them by EndParagraph and
// StartPendingParagraph. One object serves one text, as nothing resets its tables and flags.
class Reader {
public:
    Reader(QTextCursor &cursor, bool rawBytes) : cur(cursor), rawBytesAreCodePage(rawBytes)
    {
        stack.reserve(64);
        // The base entry lies below the document's own group. CloseGroup does not pop it, so St()
        // has an entry to return even after the last brace.
        stack.push_back(GroupState());
    }

    void Read(const QString &input);

private:
    // The reference holds only until the next group is opened or closed, since both change the
    // vector.
    GroupState &St() { return stack.back(); }

    void OpenGroup();
    bool CloseGroup();    // false when the document's outer group closed
    void ControlWord(const std::string &name, bool hasParam, int param);
    void ControlSymbol(char16_t c);
    void Character(char16_t c, bool fromByte);
    void TextChar(char16_t c);
    void EndParagraph(bool pageBreak);
    void StartPendingParagraph();
    void FinishBlock();   // writes out the block's text and sets its formats
    void Flush();
    void FinishFontEntry();
    QTextCharFormat CharFormat(const CharState &s) const;
    QTextBlockFormat BlockFormat(const ParaState &p) const;
    int CodePage() const;
    bool ConsumeFallback();

    QTextCursor &cur;
    bool rawBytesAreCodePage;
    std::vector<GroupState> stack;
    // Lets the closing braces of groups that got no stack entry be matched without popping an
    // entry that belongs to an outer group.
    int overDepth = 0;            // groups opened beyond MaxDepth
    // Line breaks in the source leave it set; text, symbols and control words clear it, except
    // that \* sets it again for the word after it.
    bool groupStart = false;      // the next control word is the first of its group
    bool starred = false;         // \* seen at the start of this group
    // One is used up by a character, a \'hh, a control word or a \bin block with its data. A brace
    // sets it back to 0.
    int skipFallback = 0;         // characters still to skip after \u

    int docCodePage = 1252;
    int defaultFont = 0;
    QHash<int, FontEntry> fonts;
    // -1 while no font entry is open; FinishFontEntry then stores nothing.
    int fontEntryId = -1;
    FontEntry fontEntry;
    std::vector<QColor> colours;   // entry 0 is usually the empty (automatic) one
    // -1 means the component was not given, which tells an empty colour entry from a black one
    // written as \red0\green0\blue0.
    int red = -1, green = -1, blue = -1;

    // Text not yet in the document, all of it in the format runState.
    QString run;
    CharState runState;
    bool paragraphPending = false;   // a mark ended the last paragraph
    bool pendingPageBreak = false;   // the pending paragraph starts a page
    bool blockPageBreak = false;     // the current block starts a page
    bool blockHasText = false;
};

// Scans the input once by index, and each branch moves i forward, so the loop ends on any input. A
// construct cut off by the end of the text is dropped or taken as far as it goes.
void Reader::Read(const QString &input)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(input.constData());
    const qsizetype n = std::min(input.size(), MaxInput);
    qsizetype i = 0;
    // Skip the blanks before "{\rtf".
    while (i < n && (p[i] == ' ' || p[i] == '\t' || p[i] == '\r' || p[i] == '\n'))
        ++i;
    while (i < n) {
        const char16_t c = p[i];
        if (c == '{') {
            ++i;
            skipFallback = 0;
            OpenGroup();
        } else if (c == '}') {
            ++i;
            skipFallback = 0;
            if (!CloseGroup())
                break;
        } else if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char16_t d = p[i];
            if (IsLetter(d)) {
                std::string name;
                while (i < n && IsLetter(p[i])) {
                    if (name.size() < MaxWordLength)
                        name.push_back(static_cast<char>(p[i]));
                    // Letters beyond MaxWordLength are still consumed. The cut name matches no
                    // keyword, as those are all shorter, so the word is ignored and its tail does
                    // not show up as text.
                    ++i;
                }
                bool hasParam = false;
                bool negative = false;
                long long value = 0;
                // A minus belongs to the word only when a digit follows; in "\b-x" the "-x" is
                // text.
                if (i < n && p[i] == '-' && i + 1 < n && IsDigit(p[i + 1])) {
                    negative = true;
                    ++i;
                }
                int digits = 0;
                while (i < n && IsDigit(p[i])) {
                    hasParam = true;
                    // Eleven digits fit a long long with room to spare. Further digits are
                    // consumed without being added, and the value is cut to an int below.
                    if (digits < 11)
                        value = value * 10 + (p[i] - '0');
                    ++digits;
                    ++i;
                }
                // One blank ends the word and is part of it; in "\b  x" the second blank is text.
                if (i < n && p[i] == ' ')
                    ++i;
                const int param = Clamp(negative ? -value : value, INT_MIN + 1, INT_MAX);
                // Handled here because only Read can move past the data, whose bytes may look like
                // braces or control words. The length is cut to what is left of the input, and a
                // negative one skips nothing.
                if (name == "bin" && hasParam) {
                    // Binary data: skipped whole, whatever it holds.
                    if (skipFallback > 0)
                        --skipFallback;
                    i += std::min<qsizetype>(std::max(param, 0), n - i);
                    groupStart = false;
                    continue;
                }
                ControlWord(name, hasParam, param);
            } else if (d == '\'') {
                ++i;
                int hi = i < n ? HexValue(p[i]) : -1;
                int lo = i + 1 < n ? HexValue(p[i + 1]) : -1;
                groupStart = false;
                if (hi >= 0 && lo >= 0) {
                    i += 2;
                    // For example \'e9 gives 14 * 16 + 9 = 233, a byte still to be decoded by the
                    // code page.
                    Character(static_cast<char16_t>(hi * 16 + lo), true);
                } else if (hi >= 0) {
                    // With one valid digit that digit is consumed and nothing is shown; with none,
                    // reading goes on right after the quote.
                    ++i;
                }
            } else {
                ++i;
                ControlSymbol(d);
            }
        } else if (c == '\r' || c == '\n' || c == 0) {
            // Bare line breaks only wrap the RTF source; a paragraph needs \par or a backslash
            // before the line break.
            ++i;
        } else {
            ++i;
            groupStart = false;
            // The input was widened from bytes one to one, so a value from 0x80 to 0xFF is still a
            // code page byte. In a text that came as a QString it is already Unicode and must not
            // be decoded again.
            if (rawBytesAreCodePage && c >= 0x80 && c <= 0xFF)
                Character(c, true);
            else
                Character(c, false);
        }
    }
    // The end of the text, whether or not every group was closed.
    if (St().dest == Dest::FontTable)
        FinishFontEntry();
    // When a mark is pending, EndParagraph has already finished the last block, and the paragraph
    // that the mark would open is left out.
    if (!paragraphPending)
        FinishBlock();
}

void Reader::OpenGroup()
{
    // The base entry counts too. Beyond the limit no state is pushed, so changes made in the
    // deeper group act on the entry it shares.
    if (static_cast<int>(stack.size()) >= MaxDepth) {
        ++overDepth;
    } else {
        GroupState copy = St();
        stack.push_back(std::move(copy));
    }
    groupStart = true;
    starred = false;
}

bool Reader::CloseGroup()
{
    groupStart = false;
    starred = false;
    if (overDepth > 0) {
        --overDepth;
        return true;
    }
    if (stack.size() <= 1)
        return false;
    // The destination is noted before the pop because afterwards St() is the outer group, which
    // may be reading something else.
    const Dest closing = St().dest;
    if (closing == Dest::FontTable)
        FinishFontEntry();
    stack.pop_back();
    // The document's own group ({\rtf1 ...}) is stack entry 1; its closing
    // brace ends the document.
    return stack.size() > 1;
}

// Picks the code page for a \'hh or raw byte of the text: that of the current font, or of the
// default font when the current one is not in the table, and the document's when the font names
// none.
int Reader::CodePage() const
{
    const CharState &s = stack.back().chars;
    auto it = fonts.constFind(s.font >= 0 ? s.font : defaultFont);
    if (it == fonts.constEnd())
        it = fonts.constFind(defaultFont);
    if (it != fonts.constEnd() && it->codePage > 0)
        return it->codePage;
    return docCodePage;
}

bool Reader::ConsumeFallback()
{
    if (skipFallback > 0) {
        --skipFallback;
        return true;
    }
    return false;
}

// The order of the checks matters. Fallback is consumed first, then skipped destinations drop the
// word, then the table destinations take their own words, and only ordinary text reaches the
// formatting switch. This way a \f inside the font table opens an entry instead of changing the
// text font.
void Reader::ControlWord(const std::string &name, bool hasParam, int param)
{
    const bool first = groupStart;
    groupStart = false;
    auto it = Keywords().find(name);
    const Kw kw = it == Keywords().end() ? Kw::None : it->second.kw;

    if (ConsumeFallback())
        return;

    GroupState &s = St();
    if (starred && first) {
        // {\*\name ...}: a destination to skip when it is not known, and
        // every starred destination is one this reader does not show.
        starred = false;
        s.dest = Dest::Skip;
        return;
    }
    if (s.dest == Dest::Skip)
        return;

    // Tested before the table destinations, so that a \falt or \panose group within a font entry
    // is skipped and not added to the font's name.
    if (kw == Kw::SkipDest) {
        s.dest = Dest::Skip;
        return;
    }
    if (kw == Kw::FontTable) {
        s.dest = Dest::FontTable;
        fontEntryId = -1;
        fontEntry = FontEntry();
        return;
    }
    if (kw == Kw::ColourTable) {
        s.dest = Dest::ColourTable;
        red = green = blue = -1;
        return;
    }

    if (s.dest == Dest::FontTable) {
        if (kw == Kw::Font) {
            FinishFontEntry();
            fontEntryId = hasParam ? param : 0;
            fontEntry = FontEntry();
        } else if (kw == Kw::Charset) {
            fontEntry.codePage = CodePageOfCharset(param);
        } else if (kw == Kw::U) {
            // RTF writes the code as a signed 16-bit number: -3913 stands for -3913 + 65536 =
            // 61623, which is U+F0B7.
            Character(static_cast<char16_t>(param < 0 ? param + 65536 : param), false);
            skipFallback = s.uc;
        }
        return;
    }
    if (s.dest == Dest::ColourTable) {
        const int v = Clamp(param, 0, 255);
        if (kw == Kw::Red) red = v;
        else if (kw == Kw::Green) green = v;
        else if (kw == Kw::Blue) blue = v;
        return;
    }

    CharState &c = s.chars;
    ParaState &pa = s.para;
    // A flag word without a parameter turns the format on, as does any parameter but 0: \b and \b1
    // set bold, \b0 clears it.
    const bool on = !hasParam || param != 0;
    switch (kw) {
    case Kw::Ansi: docCodePage = 1252; break;
    // Comes after \ansi in the usual header and so overrides the 1252 set there.
    case Kw::AnsiCpg: docCodePage = hasParam && param > 0 ? param : 1252; break;
    // Usually read before the font table, so the id is not checked here; it is looked up when a
    // format or code page is needed.
    case Kw::Deff: defaultFont = param; break;
    case Kw::Font: c.font = param; break;
    case Kw::Plain: c = CharState(); break;
    // A missing, zero or negative size gives the 12-point default; \fs21 is 10.5 points, and \fs1
    // is raised to one point.
    case Kw::FontSize: c.halfPoints = hasParam && param > 0 ? Clamp(param, 2, MaxHalfPoints) : 24; break;
    case Kw::Bold: c.bold = on; break;
    case Kw::Italic: c.italic = on; break;
    case Kw::Underline: c.underline = on; break;
    case Kw::UnderlineNone: c.underline = false; break;
    case Kw::Hidden: c.hidden = on; break;
    // Checked against the colours read so far, so the colour table has to come before the text
    // that uses it; an index without an entry means automatic.
    case Kw::ColourFg: c.colour = param >= 0 && param < static_cast<int>(colours.size()) ? param : 0; break;
    case Kw::Pard: pa = ParaState(); break;
    case Kw::Ql: pa.align = Align::Left; break;
    case Kw::Qc: pa.align = Align::Centre; break;
    case Kw::Qr: pa.align = Align::Right; break;
    case Kw::Qj: pa.align = Align::Justify; break;
    case Kw::Li: pa.leftIndent = Clamp(param, -MaxTwips, MaxTwips); break;
    case Kw::Ri: pa.rightIndent = Clamp(param, -MaxTwips, MaxTwips); break;
    case Kw::Fi: pa.firstIndent = Clamp(param, -MaxTwips, MaxTwips); break;
    case Kw::Sb: pa.spaceBefore = Clamp(param, 0, MaxTwips); break;
    case Kw::Sa: pa.spaceAfter = Clamp(param, 0, MaxTwips); break;
    case Kw::Tqr: pa.nextTabType = QTextOption::RightTab; break;
    case Kw::Tqc: pa.nextTabType = QTextOption::CenterTab; break;
    case Kw::Tqdec: pa.nextTabType = QTextOption::DelimiterTab; break;
    case Kw::Tx:
        if (static_cast<int>(pa.tabs.size()) < MaxTabs) {
            QTextOption::Tab t;
            // Stored in the document's pixels: \tx1440 becomes 1440 / 15 = 96.
            t.position = Clamp(param, 0, MaxTwips) / TwipsPerUnit;
            t.type = pa.nextTabType;
            if (t.type == QTextOption::DelimiterTab)
                t.delimiter = QLatin1Char('.');
            pa.tabs.push_back(t);
        }
        // Reset even when the stop was dropped for being over MaxTabs, so its type does not pass
        // to a later one.
        pa.nextTabType = QTextOption::LeftTab;
        break;
    case Kw::Par: EndParagraph(false); break;
    case Kw::Row: EndParagraph(false); break;
    case Kw::Page: EndParagraph(true); break;
    // A line separator breaks the line but stays inside the block, so the paragraph keeps one set
    // of formats.
    case Kw::Line: TextChar(QChar::LineSeparator); break;
    case Kw::Tab:
    case Kw::Cell: TextChar('\t'); break;
    case Kw::Char: TextChar(it->second.ch); break;
    case Kw::U:
        TextChar(static_cast<char16_t>(param < 0 ? param + 65536 : param));
        skipFallback = s.uc;
        break;
    case Kw::Uc: s.uc = Clamp(param, 0, 16); break;
    default: break;
    }
}

void Reader::ControlSymbol(char16_t c)
{
    const bool first = groupStart;
    groupStart = false;
    if (c == '*') {
        if (first) {
            starred = true;
            // Set again so that the word after \* still counts as the first of the group, which
            // ControlWord requires for a starred destination.
            groupStart = true;
        }
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Goes through Character, not TextChar, so an escaped brace or backslash also works within
        // a font name and as a fallback.
        Character(c, false);
        return;
    case '\r':
    case '\n':
        if (ConsumeFallback())
            return;
        // A backslash before a line break means \par. For a CR LF pair the CR makes the paragraph
        // and the LF is then passed over as a bare line break, so one paragraph results.
        if (St().dest == Dest::Text)
            EndParagraph(false);
        return;
    case '~':
        if (!ConsumeFallback() && St().dest == Dest::Text)
            TextChar(0x00A0);
        return;
    case '_':
        if (!ConsumeFallback() && St().dest == Dest::Text)
            TextChar(0x2011);
        return;
    case '\t':
        Character('\t', false);
        return;
    default:
        // \- (optional hyphen), \| and \: and unknown symbols show nothing.
        ConsumeFallback();
        return;
    }
}

// Sends one character to the destination of the current group. fromByte says that c is a code page
// byte still to be decoded; otherwise it is a UTF-16 unit.
void Reader::Character(char16_t c, bool fromByte)
{
    if (ConsumeFallback())
        return;
    GroupState &s = St();
    if (s.dest == Dest::Skip)
        return;
    if (s.dest == Dest::ColourTable) {
        if (c == ';') {
            if (static_cast<int>(colours.size()) < MaxColours) {
                // An entry without any component becomes an invalid colour, meaning automatic. In
                // "{\colortbl;\red255\green0\blue0;}" the first ";" makes entry 0 automatic and
                // the second makes entry 1 red, which \cf1 selects.
                if (red < 0 && green < 0 && blue < 0)
                    colours.push_back(QColor());
                else
                    colours.push_back(QColor(std::max(red, 0), std::max(green, 0), std::max(blue, 0)));
            }
            red = green = blue = -1;
        }
        return;
    }
    if (s.dest == Dest::FontTable) {
        // A ";" written as \'3b arrives as a byte and is part of the name.
        if (c == ';' && !fromByte) {
            FinishFontEntry();
            // Closes the entry, so that the brace following the ";" does not store it a second
            // time with an empty name.
            fontEntryId = -1;
        } else if (fontEntry.name.size() < MaxFontName) {
            // The name is decoded by the charset of its own entry, which therefore has to be read
            // before the name, as in "\f1\fcharset238 Arial CE;".
            const int cp = fontEntry.codePage > 0 ? fontEntry.codePage : docCodePage;
            fontEntry.name.append(QChar(fromByte ? DecodeByte(cp, static_cast<unsigned char>(c)) : c));
        }
        return;
    }
    TextChar(fromByte ? DecodeByte(CodePage(), static_cast<unsigned char>(c)) : c);
}

void Reader::FinishFontEntry()
{
    const QString name = fontEntry.name.trimmed();
    // With a full table an id already present can still be redefined, as that does not make the
    // table grow.
    if (fontEntryId >= 0 && (fonts.size() < MaxFonts || fonts.contains(fontEntryId))) {
        FontEntry e = fontEntry;
        e.name = name;
        fonts.insert(fontEntryId, e);
    }
    fontEntry = FontEntry();
}

// Appends to the current run. The tests for dropped and hidden characters come before
// StartPendingParagraph, so a character that is not shown does not open a paragraph after a final
// \par.
void Reader::TextChar(char16_t c)
{
    if (St().dest != Dest::Text)
        return;
    // Characters that would break the document's own structure (block and
    // frame marks, object places) and other control characters are dropped.
    if (c < 0x20 && c != '\t')
        return;
    if (c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC || c == 0xFFFE || c == 0xFFFF)
        return;
    if (St().chars.hidden)
        return;
    StartPendingParagraph();
    // Formats are compared when text arrives, not when a control word changes them, so "\b0\b"
    // between two bold letters does not split the run.
    if (!run.isEmpty() && runState != St().chars)
        Flush();
    if (run.isEmpty())
        runState = St().chars;
    run.append(QChar(c));
}

void Reader::Flush()
{
    if (run.isEmpty())
        return;
    // A surrogate without its partner (from \u) becomes a replacement mark.
    for (qsizetype k = 0; k < run.size(); ++k) {
        const QChar ch = run.at(k);
        if (ch.isHighSurrogate() && k + 1 < run.size() && run.at(k + 1).isLowSurrogate()) {
            ++k;
        } else if (ch.isSurrogate()) {
            run[k] = QChar(QChar::ReplacementCharacter);
        }
    }
    cur.insertText(run, CharFormat(runState));
    run.clear();
    // Tells FinishBlock that the formats of the characters were set along with the text.
    blockHasText = true;
}

void Reader::StartPendingParagraph()
{
    if (!paragraphPending)
        return;
    paragraphPending = false;
    // The run is empty here, as EndParagraph flushed it before setting the mark. The plain block
    // format keeps the margins and alignment of the previous block from carrying over.
    cur.insertBlock(QTextBlockFormat(), CharFormat(St().chars));
    blockPageBreak = pendingPageBreak;
    pendingPageBreak = false;
    blockHasText = false;
}

void Reader::FinishBlock()
{
    // Has to come first, since it may set blockHasText, which is tested below.
    Flush();
    // At a paragraph mark the state then in force applies to the whole block, so a \qc anywhere
    // before \par centres the paragraph from its start.
    QTextBlockFormat f = BlockFormat(St().para);
    if (blockPageBreak)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cur.setBlockFormat(f);
    // An empty paragraph has no characters to carry a format, so its font and size, and with them
    // its height, are set on the block.
    if (!blockHasText)
        cur.setBlockCharFormat(CharFormat(St().chars));
}

// Two marks in a row must leave an empty paragraph. For "a\par\par b" the first mark finishes "a",
// the second opens an empty block and finishes it, and "b" opens the third.
void Reader::EndParagraph(bool pageBreak)
{
    StartPendingParagraph();
    FinishBlock();
    paragraphPending = true;
    pendingPageBreak = pageBreak;
}

// Falls back to the default font when the font is missing or has no name. If that one has none
// either, no family is set and the document's own font applies.
QTextCharFormat Reader::CharFormat(const CharState &s) const
{
    QTextCharFormat f;
    auto it = fonts.constFind(s.font >= 0 ? s.font : defaultFont);
    if (it == fonts.constEnd() || it->name.isEmpty())
        it = fonts.constFind(defaultFont);
    if (it != fonts.constEnd() && !it->name.isEmpty())
        f.setFontFamilies(QStringList{it->name});
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    // Automatic and invalid colours set no foreground, so that text follows the colour of the view
    // it is shown in.
    if (s.colour > 0 && s.colour < static_cast<int>(colours.size()) && colours[s.colour].isValid())
        f.setForeground(colours[s.colour]);
    return f;
}

QTextBlockFormat Reader::BlockFormat(const ParaState &p) const
{
    QTextBlockFormat f;
    switch (p.align) {
    case Align::Left: f.setAlignment(Qt::AlignLeft); break;
    case Align::Centre: f.setAlignment(Qt::AlignHCenter); break;
    case Align::Right: f.setAlignment(Qt::AlignRight); break;
    case Align::Justify: f.setAlignment(Qt::AlignJustify); break;
    }
    // Twips to pixels: \li720 gives 720 / 15 = 48. Values of 0 are left unset.
    if (p.leftIndent) f.setLeftMargin(p.leftIndent / TwipsPerUnit);
    if (p.rightIndent) f.setRightMargin(p.rightIndent / TwipsPerUnit);
    if (p.firstIndent) f.setTextIndent(p.firstIndent / TwipsPerUnit);
    if (p.spaceBefore) f.setTopMargin(p.spaceBefore / TwipsPerUnit);
    if (p.spaceAfter) f.setBottomMargin(p.spaceAfter / TwipsPerUnit);
    if (!p.tabs.empty())
        f.setTabPositions(QList<QTextOption::Tab>(p.tabs.begin(), p.tabs.end()));
    return f;
}

} // namespace

// Skips the same blanks as Reader::Read, so a text accepted here starts there at its opening
// brace.
bool IsRtf(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    return QStringView(text).mid(i).startsWith(QLatin1String("{\\rtf"));
}

void ReadRtf(const QString &rtf, QTextDocument *doc)
{
    const bool undo = doc->isUndoRedoEnabled();
    // Loading is not an editing step to be undone. Switching undo off also discards the document's
    // earlier undo history; the former setting is restored at the end.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    if (IsRtf(rtf)) {
        Reader reader(cursor, false);
        reader.Read(rtf);
    } else {
        doc->setPlainText(rtf);
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
}

void ReadRtfBytes(const QByteArray &bytes, QTextDocument *doc)
{
    // Latin-1 maps each byte to the character of the same number, so the reader can still recover
    // the byte and decode it by the code page of its font.
    const QString text = QString::fromLatin1(bytes);
    if (!IsRtf(text)) {
        // Plain text names no code page, so it is decoded by the system's own encoding.
        ReadRtf(QString::fromLocal8Bit(bytes), doc);
        return;
    }
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    Reader reader(cursor, true);
    reader.Read(text);
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
}

void InsertRtf(QTextCursor &cursor, const QString &rtf)
{
    if (!IsRtf(rtf)) {
        // Plain text takes the character format at the cursor, whereas rich text brings its own.
        cursor.insertText(rtf);
        return;
    }
    // Read into a document of its own, because the reader sets the format of whole blocks and
    // would otherwise change the paragraph around the cursor.
    QTextDocument part;
    part.setUndoRedoEnabled(false);
    {
        QTextCursor c(&part);
        Reader reader(c, false);
        reader.Read(rtf);
    }
    cursor.insertFragment(QTextDocumentFragment(&part));
}

QString PlainTextOfRtf(const QString &rtf)
{
    if (!IsRtf(rtf))
        return rtf;
    QTextDocument doc;
    ReadRtf(rtf, &doc);
    // Qt turns block ends and line separators alike into "\n" and no-break spaces into ordinary
    // ones, so \par and \line cannot be told apart in the result.
    return doc.toPlainText();
}

} // namespace Rtf
