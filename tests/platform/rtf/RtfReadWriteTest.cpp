/*
 * Checks the reading, writing and inserting of RTF, mostly by comparing the strings of
 * RtfDescribe.h. Samples are described once as read and, through Reread, once more after being
 * written out and read again, so that one expected string holds for both directions. The remaining
 * tests pin down plain-text conversion, the exact header written, code pages and insertion at a
 * cursor.
 */
#include "RtfDescribe.h"
#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Gives the samples fonts 0 (Arial) and 1 (Courier New) and colours 1 (red) and 2 (blue); the
// empty entry before the first semicolon is colour 0, the automatic one. The outer group is left
// open, so a sample that starts with Head must end with its own closing brace.
const QString Head = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fmodern Courier New;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\viewkind4\\uc1");

struct Case {
    const char *name;
    QString rtf;
    QString expected;
};

// Reads, writes and reads again; the first document is not described, so a difference may come
// from either the writer or the second reading.
QString Reread(const QString &rtf)
{
    QTextDocument doc;
    Rtf::ReadRtf(rtf, &doc);
    return DescribeRtf(Rtf::WriteRtf(&doc));
}

} // namespace

// Each sample reads to the expected text and formats, and what the writer
// makes of it reads back the same.
TEST(Rtf, ReadsAndWritesBackTheFormatsItHolds)
{
    const Case cases[] = {
        {"bold italic underline runs",
         Head + "\\pard\\f0\\fs20 plain \\b bold\\b0  \\i it\\i0  \\ul under\\ulnone  \\b\\i\\ul all\\par\r\n}",
         "[l]{Arial 10}plain {Arial 10 b}bold{Arial 10} {Arial 10 i}it{Arial 10} {Arial 10 u}under{Arial 10} "
         "{Arial 10 b i u}all"},
        {"fonts and sizes",
         Head + "\\pard\\f0\\fs20 ten \\f1\\fs28 fourteen \\fs19 nine and a half\\f0\\fs48  big\\par}",
         "[l]{Arial 10}ten {Courier New 14}fourteen {Courier New 9.5}nine and a half{Arial 24} big"},
        {"paragraph alignments, indents and tabs",
         Head + "\\pard\\qc\\f0\\fs20 centre\\par\\pard\\qr right\\par"
                "\\pard\\qj\\li720\\ri360\\fi-360 justified\\par"
                "\\pard\\sb120\\sa240\\tx1440\\tqr\\tx5000 a\\tab b\\tab c\\par}",
         "[c]{Arial 10}centre\n[r]{Arial 10}right\n[j li720 ri360 fi-360]{Arial 10}justified\n"
         "[l sb120 sa240 tx1440 txr5000]{Arial 10}a<tab>b<tab>c"},
        {"code page and unicode characters",
         Head + "\\pard\\f0\\fs20 caf\\'e9 \\'80 \\u8364? \\uc2\\u937\\'3f\\'3f \\uc0\\u8721 x"
                "\\uc1\\u-10179?\\u-8704?\\par}",
         QString::fromUtf8("[l]{Arial 10}café € € Ω ∑x😀")},
        {"text colours", Head + "\\pard\\f0\\fs20 auto \\cf1 red\\cf2  blue\\cf0  back\\par}",
         "[l]{Arial 10}auto {Arial 10 #ff0000}red{Arial 10 #0000ff} blue{Arial 10} back"},
        {"line, page and escaped characters",
         Head + "\\pard\\f0\\fs20 one\\line two \\\\ \\{x\\}\\page three\\par}",
         "[l]{Arial 10}one<line>two \\ {x}\n[l page]{Arial 10}three"},
        {"empty paragraphs are kept, the closing mark is not",
         Head + "\\pard\\f0\\fs20 a\\par\\par b\\par\\par}",
         "[l]{Arial 10}a\n[l]\n[l]{Arial 10}b\n[l]"},
        {"header of the older rich-text control",
         "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}}\r\n"
         "{\\colortbl\\red0\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
         "\\deflang1033\\pard\\plain\\f0\\fs17 text \\plain\\f0\\fs17\\cf1 green\r\n\\par }",
         "[l]{MS Sans Serif 8.5}text {MS Sans Serif 8.5 #008000}green"},
        {"font table without entry groups, unknown font number, hidden text",
         "{\\rtf1\\mac\\deff1{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\froman Times;}"
         "\\f0\\fs24 a\\f7 b{\\v hidden}c\\v x\\v0 d}",
         "[l]{Helvetica 12}a{Times 12}bcd"},
        {"destinations, pictures, objects and fields",
         Head + "{\\stylesheet{\\s0 Normal;}}{\\info{\\author Someone}}{\\*\\generator Writer 1.0;}"
                "{\\*\\unknownthing junk}{\\header head}\\pard\\f0\\fs20 a{\\pict\\pngblip 89504e47}b"
                "{\\object\\objemb{\\*\\objdata 0102}{\\result{\\pict 00}}}c"
                "{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}d{\\*\\bkmkstart x}e"
                "\\bin3 {{{f\\par}",
         "[l]{Arial 10}abclinkdef"},
    };
    // When the second check fails alone, the sample was understood and the trouble lies in the
    // written form or its rereading.
    for (const Case &c : cases) {
        EXPECT_EQ(DescribeRtf(c.rtf), c.expected) << c.name;
        EXPECT_EQ(Reread(c.rtf), c.expected) << c.name;
    }
}

TEST(Rtf, PlainTextTurnsIntoRtfAndBackUnchanged)
{
    // Line breaks at the end matter here: the mark that closes the last paragraph is not text, so
    // "ends with a break\n" must come back with exactly one break and "a" with none. Backslashes
    // and braces are RTF syntax and have to be escaped to survive.
    const QString texts[] = {
        "", "a", "HAEMOGLOBIN 13.5 g/dL", "two\nlines", "ends with a break\n", "\n\nblank lines\n\n",
        "tab\tseparated\tvalues", "back\\slash {braces} and ;semicolons;", "  leading and trailing  ",
        QString::fromUtf8("café € — “quoted” Ω ∑ 😀 µl"),
    };
    for (const QString &t : texts) {
        const QString rtf = Rtf::RtfOfPlainText(t);
        // Holds for the empty string too: it still becomes a full RTF document.
        EXPECT_TRUE(Rtf::IsRtf(rtf)) << t.toStdString();
        EXPECT_EQ(Rtf::PlainTextOfRtf(rtf), t) << rtf.toStdString();
    }
}

TEST(Rtf, TextThatIsNotRtfIsPlainText)
{
    // The header must come first, with nothing but white space before it; RTF further inside a
    // text does not count.
    EXPECT_FALSE(Rtf::IsRtf("plain {\\rtf1 later}"));
    EXPECT_FALSE(Rtf::IsRtf(""));
    EXPECT_TRUE(Rtf::IsRtf("\r\n {\\rtf1\\ansi x}"));
    EXPECT_EQ(Rtf::PlainTextOfRtf("Normal 4.0 - 11.0"), "Normal 4.0 - 11.0");
    // \line and \par both give a line break, while the last \par merely closes the paragraph of c
    // and adds none.
    EXPECT_EQ(Rtf::PlainTextOfRtf("{\\rtf1 a\\line b\\par c\\par}"), "a\nb\nc");

    QTextDocument doc;
    Rtf::ReadRtf("line one\nline two", &doc);
    // A line break in plain text starts a new block, as \par does in RTF.
    EXPECT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.toPlainText(), "line one\nline two");
}

TEST(Rtf, WrittenRtfHasTheHeaderOfTheRichTextControl)
{
    // The default font supplies what a run leaves unset: the first run names no font at all and
    // the bold run no size, yet both are expected back at 10 points.
    QTextDocument doc;
    doc.setDefaultFont(QFont("Arial", 10));
    QTextCursor c(&doc);
    c.insertText(QString::fromUtf8("Plain é "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(255, 0, 0));
    bold.setFontFamilies(QStringList{"Courier New"});
    c.insertText("{bold}", bold);

    const QString rtf = Rtf::WriteRtf(&doc);
    // The header is compared byte for byte. The default font comes first as \f0, matching \deff0,
    // and the colour table opens with the empty automatic entry, which makes red colour 1.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
                               "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Courier New;}}\r\n"
                               "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.endsWith("\\par\r\n}\r\n")) << rtf.toStdString();
    // é exists in code page 1252 as byte e9, so it is written as a hex escape.
    EXPECT_TRUE(rtf.contains("Plain \\'e9 ")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\{bold\\}")) << rtf.toStdString();
    // Braces must nest: the depth may not fall below zero on the way and has to be zero at the
    // end.
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        ASSERT_LT(rtf[i].unicode(), 128) << "written RTF is 7-bit text";
        // Steps over the character after a backslash, so that \{ and \} of the text are not
        // counted as group braces.
        if (rtf[i] == '\\') { ++i; continue; }
        if (rtf[i] == '{') ++depth;
        if (rtf[i] == '}') { --depth; ASSERT_GE(depth, 0); }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(DescribeRtf(rtf), QString::fromUtf8("[l]{Arial 10}Plain é {Courier New 10 b #ff0000}{bold}"));
}

TEST(Rtf, CodePagesOfTheDocumentAndOfFonts)
{
    // \ansicpg names the document's code page; \fcharset a font's own.
    EXPECT_EQ(Rtf::PlainTextOfRtf("{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}"), QString::fromUtf8("Аб"));
    // Byte e8 is è in the Western code page used without \ansicpg, but č in the Central European
    // one that \fcharset238 selects. The font in force at the byte decides.
    EXPECT_EQ(Rtf::PlainTextOfRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}"
                                  "\\f0\\'e8 \\f1\\'e8}"),
              QString::fromUtf8("è č"));
    // Raw bytes of a file are characters of the code page too.
    QTextDocument doc;
    // Passed as bytes because a QString made from this literal would be decoded as UTF-8, where e9
    // and 80 are not valid here. The space and the brace after the hex escapes also end them; a
    // hex digit there would be taken into the escape.
    Rtf::ReadRtfBytes(QByteArray("{\\rtf1\\ansi caf\xe9 \x80}"), &doc);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("café €"));
}

TEST(Rtf, InsertingRichTextAtACursorKeepsItsFormats)
{
    QTextDocument doc;
    doc.setPlainText("before  after");
    QTextCursor c(&doc);
    // Position 7 lies between the two blanks. The blank after \b ends the control word and is not
    // text, so four characters go in and the cursor ends at 7 + 4 = 11. The closing \par must not
    // split the block.
    c.setPosition(7);
    Rtf::InsertRtf(c, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\b note\\b0\\par}");
    EXPECT_EQ(doc.toPlainText(), "before note after");
    EXPECT_EQ(c.position(), 11);
    QTextCursor at(&doc);
    // charFormat gives the format of the character before the cursor: position 9 looks at the o of
    // "note", position 13 at the a of "after", which must not have turned bold.
    at.setPosition(9);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    at.setPosition(13);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
}

// A document as a word processor writes it: style sheet, \pard\plain with
// the \rtlch/\ltrch groups, associated fonts, a generator, document
// information, a footer with a page field and a picture.
TEST(Rtf, ReadsADocumentWrittenByAWordProcessor)
{
    const QString sample = QStringLiteral(
        "{\\rtf1\\ansi\\deff3\\adeflang1025\r\n"
        "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\froman\\fprq2\\fcharset2 Symbol;}"
        "{\\f2\\fswiss\\fprq2\\fcharset0 Arial;}{\\f3\\froman\\fprq2\\fcharset0 Liberation Serif{\\*\\falt Times New Roman};}"
        "{\\f4\\fswiss\\fprq2\\fcharset0 Liberation Sans{\\*\\falt Arial};}{\\f5\\fnil\\fprq2\\fcharset0 Noto Sans;}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red200\\green0\\blue0;}\r\n"
        "{\\stylesheet{\\s0\\snext0\\rtlch\\af5\\afs24\\alang1081 \\ltrch\\lang2057\\langfe2052\\hich\\af3\\loch\\ql"
        "\\widctlpar\\hyphpar0\\ltrpar\\cf0\\f3\\fs24\\lang2057\\kerning1\\dbch\\af5\\langfe2052 Normal;}\r\n"
        "{\\s15\\sbasedon0\\snext16\\rtlch\\af5\\afs28 \\ltrch\\hich\\af4\\loch\\sb240\\sa120\\keepn\\f4\\fs28 Heading;}\r\n"
        "{\\s16\\sbasedon0\\snext16\\loch\\sl276\\slmult1\\sb0\\sa140 Text Body;}\r\n"
        "}{\\*\\generator Writer/7.4$Linux_X86_64}{\\info{\\creatim\\yr2026\\mo12\\dy21\\hr10\\min5}"
        "{\\revtim\\yr2026\\mo12\\dy21\\hr10\\min6}{\\printim\\yr0\\mo0\\dy0\\hr0\\min0}}{\\*\\userprops}\\deftab709\r\n"
        "\\hyphauto1\\viewscale100\\formshade\\paperh16838\\paperw11906\\margl1134\\margr1134\\margt1134\\margb1134"
        "\\sectd\\sbknone\\sftnnar\\saftnnrlc\\sectunlocked1\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\margrsxn1134"
        "\\ftnbj\\ftnstart1\\ftnrstcont\\ftnnar\\aenddoc\\aftnrstcont\\aftnstart1\\aftnnrlc\r\n"
        "{\\footer\\pard\\plain \\s0\\qc\\f3\\fs24{\\field{\\*\\fldinst \\\\page}{\\fldrslt 1}}\\par}\r\n"
        "{\\*\\ftnsep\\chftnsep}\\pgndec\\pard\\plain \\s0\\rtlch\\af5\\afs24\\alang1081 \\ltrch\\lang2057\\langfe2052"
        "\\hich\\af3\\loch\\qc\\widctlpar\\hyphpar0\\ltrpar\\cf0\\f3\\fs24\\lang2057\\kerning1\\dbch\\af5\\langfe2052"
        "{\\rtlch\\ab \\ltrch\\loch\\b\\fs28\\loch\\f4\r\nHAEMATOLOGY REPORT}\r\n"
        "\\par \\pard\\plain \\s16\\rtlch\\af5\\afs24\\alang1081 \\ltrch\\lang2057\\langfe2052\\hich\\af3\\loch"
        "\\qj\\sb0\\sa140\\li567\\ri0\\lin567\\rin0\\fi0\\f3\\fs24{\\loch\r\nThe patient\\u8217\\'92s sample showed }"
        "{\\i\\loch mild}{\\loch  anaemia with }{\\ul\\ulc0\\loch target cells}{\\loch  and caf\\'e9 au lait spots.}"
        "{\\*\\shppict{\\pict\\picscalex100\\pngblip 89504e470d0a1a0a}}{\\nonshppict{\\pict\\wmetafile8 0100}}\r\n"
        "\\par \\pard\\plain \\s0\\tx2835\\tqr\\tx9071\\f3\\fs24{\\loch Haemoglobin\\tab 13.5\\tab g/dL}\\line"
        "{\\loch Platelets\\tab 250\\tab x10\\'b3/\\'b5L}\r\n"
        "\\par \\pard\\plain \\s0\\qr\\f3\\fs24{\\cf3\\fs20\\loch Dr. A. Nurse}\r\n"
        "\\par }");

    // Style names, document information, the footer's page number and both pictures leave no
    // trace. \cf0 gives no colour, while \cf3 is the third entry after the empty one, 200,0,0 or
    // #c80000. The final \par adds no empty paragraph.
    const QString expected = QString::fromUtf8(
        "[c]{Liberation Sans 14 b}HAEMATOLOGY REPORT\n"
        "[j li567 sa140]{Liberation Serif 12}The patient’s sample showed {Liberation Serif 12 i}mild"
        "{Liberation Serif 12} anaemia with {Liberation Serif 12 u}target cells{Liberation Serif 12} and café au lait spots.\n"
        "[l tx2835 txr9071]{Liberation Serif 12}Haemoglobin<tab>13.5<tab>g/dL<line>Platelets<tab>250<tab>x10³/µL\n"
        "[r]{Liberation Serif 10 #c80000}Dr. A. Nurse");
    EXPECT_EQ(DescribeRtf(sample), expected);
    EXPECT_EQ(Reread(sample), expected);
}

// A file saved by a word processor from a document that this module wrote:
// the same text and formats come back, and survive writing again.
TEST(Rtf, ReadsAFileSavedByAWordProcessor)
{
    // RTF_TEST_DATA must be defined by the build as a quoted string, since it is joined to the
    // file name as adjacent literals.
    QFile file(QStringLiteral(RTF_TEST_DATA "/written-by-word-processor.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    // The raw bytes are handed over so that the reader can decode them by the code pages named
    // inside the file.
    Rtf::ReadRtfBytes(file.readAll(), &doc);
    const QString expected = QString::fromUtf8(
        "[c]{Times New Roman 16 b}Haemogram Report\n"
        "[l]{Arial 10}Haemoglobin {Arial 10 i #c80000}13.5 g/dL{Arial 10 u} café – reviewed\n"
        "[j]{Arial 10}A justified paragraph of several words that should wrap across more than one line "
        "in the word processor so that justification is visible at the right margin of the page.");
    EXPECT_EQ(DescribeDocument(doc), expected);
    // WriteRtf writes once and Reread writes again, so the formats have to stay stable over two
    // rounds.
    EXPECT_EQ(Reread(Rtf::WriteRtf(&doc)), expected);
}
