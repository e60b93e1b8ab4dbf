/*
 * Drives a RichTextBox through its text, selection and format properties and checks what it saves.
 * Most tests load text, set the start and then the length of the selection, change something, and
 * compare the saved rich text in the short form DescribeRtf gives: alignment and indent in square
 * brackets, then font, size and styles in braces before each run. The order of calls matters,
 * because setting the start drops the selection, and without a selection a format applies to the
 * text inserted next.
 */
#include "RtfDescribe.h"
#include "platform/rtf/RichTextBox.h"

#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {
// Reads as "Normal range", centred, and "end", left-aligned. "range" covers positions 7 to 11, the
// paragraph break is 12 and "end" starts at 13; the tests below count on these. The size \fs20 is
// in half points, so 10 points.
const QString Note = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
    "\\pard\\qc\\f0\\fs20 Normal \\b range\\b0\\par\\pard end\\par}");
}

TEST(RichTextBox, LoadsAndSavesRichText)
{
    RichTextBox box;
    box.SetTextRTF(Note);
    EXPECT_EQ(box.Text(), "Normal range\nend");
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(DescribeRtf(box.TextRTF()), "[c]{Arial 10}Normal {Arial 10 b}range\n[l]{Arial 10}end");

    box.SetTextRTF("typed as plain text");
    EXPECT_EQ(box.Text(), "typed as plain text");

    // An emptied box still saves a rich-text document, which reads as empty.
    box.SetText("");
    EXPECT_TRUE(Rtf::IsRtf(box.TextRTF()));
    EXPECT_EQ(Rtf::PlainTextOfRtf(box.TextRTF()), "");
}

TEST(RichTextBox, TypedTextIsSavedWithItsFormats)
{
    RichTextBox box;
    box.setFont(QFont("Arial", 10));
    box.show();
    QTest::keyClicks(&box, "Hb ");
    box.SetSelBold(true);
    QTest::keyClicks(&box, "low");
    // The new paragraph carries on in bold, so "x" is saved bold without a further call.
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, "x");
    EXPECT_EQ(box.Text(), "Hb low\nx");
    const QString d = DescribeRtf(box.TextRTF());
    EXPECT_TRUE(d.startsWith("[l]{Arial 10}Hb {Arial 10 b}low\n[l]{Arial 10 b}x")) << d.toStdString();
}

TEST(RichTextBox, SelectionStartLengthAndText)
{
    RichTextBox box;
    box.SetText("ab\ncd");
    box.SetSelStart(1);
    box.SetSelLength(3);
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 3);
    // The paragraph break counts as one character and reads as a plain line feed.
    EXPECT_EQ(box.SelText(), "b\nc");
    // Setting the start drops the selection; both are limited to the text.
    box.SetSelStart(99);
    EXPECT_EQ(box.SelStart(), 5);
    EXPECT_EQ(box.SelLength(), 0);
    box.SetSelStart(-3);
    box.SetSelLength(99);
    EXPECT_EQ(box.SelLength(), 5);
    // Positions 2 and 3 are the break and "c", so replacing them joins the two paragraphs, and the
    // caret ends at 2 + 1 = 3.
    box.SetSelStart(2);
    box.SetSelLength(2);
    box.SetSelText("X");
    EXPECT_EQ(box.Text(), "abXd");
    EXPECT_EQ(box.SelStart(), 3);
    EXPECT_EQ(box.SelLength(), 0);
}

TEST(RichTextBox, SelectionAsRichText)
{
    RichTextBox box;
    box.SetTextRTF(Note);
    box.SetSelStart(7);
    box.SetSelLength(5);
    EXPECT_EQ(Rtf::PlainTextOfRtf(box.SelRTF()), "range");
    EXPECT_EQ(DescribeRtf(box.SelRTF()), "[c]{Arial 10 b}range");

    // Inserting rich text replaces the selection, keeps the note's formats
    // and leaves the caret after it.
    box.SetSelRTF("{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\f0\\fs24\\i limits\\par}");
    EXPECT_EQ(box.Text(), "Normal limits\nend");
    EXPECT_EQ(box.SelStart(), 13);
    EXPECT_EQ(DescribeRtf(box.TextRTF()), "[c]{Arial 10}Normal {Courier New 12 i}limits\n[l]{Arial 10}end");
}

TEST(RichTextBox, FormatsOfTheSelection)
{
    RichTextBox box;
    box.SetTextRTF(Note);
    box.SetSelStart(0);
    box.SetSelLength(12);
    EXPECT_FALSE(box.SelBold()) << "mixed selection";
    EXPECT_EQ(box.SelFontName(), "Arial");
    EXPECT_EQ(box.SelFontSize(), 10);
    // A mixed selection reads as not bold, so this toggle makes all of it bold.
    box.SetSelBold(!box.SelBold());
    EXPECT_TRUE(box.SelBold());
    box.SetSelItalic(true);
    box.SetSelUnderline(true);
    box.SetSelFontName("Courier New");
    box.SetSelFontSize(14);
    EXPECT_TRUE(box.SelItalic());
    EXPECT_TRUE(box.SelUnderline());
    EXPECT_EQ(box.SelFontName(), "Courier New");
    EXPECT_EQ(box.SelFontSize(), 14);
    // Fourteen characters reach past the break to the "e" of "end", which is still Arial 10.
    // Differing fonts read as an empty name and differing sizes as 0.
    box.SetSelLength(14);
    EXPECT_EQ(box.SelFontName(), "") << "two fonts selected";
    EXPECT_EQ(box.SelFontSize(), 0);

    // Appending a run at the end in a chosen format, as report pages do.
    box.SetSelStart(box.Text().size());
    box.SetSelFontName("Times New Roman");
    box.SetSelFontSize(8);
    box.SetSelBold(false);
    box.SetSelItalic(false);
    box.SetSelUnderline(true);
    box.SetSelText(" run");
    EXPECT_EQ(DescribeRtf(box.TextRTF()),
              "[c]{Courier New 14 b i u}Normal range\n[l]{Arial 10}end{Times New Roman 8 u} run");
}

TEST(RichTextBox, AlignmentAndIndentOfTheSelectedParagraphs)
{
    RichTextBox box;
    box.SetText("one\ntwo\nthree");
    // Positions 1 to 4 only touch "one" and "two", yet both paragraphs are centred whole.
    box.SetSelStart(1);
    box.SetSelLength(4);
    box.SetSelAlignment(RichTextBox::rtfCenter);
    EXPECT_EQ(box.SelAlignment(), RichTextBox::rtfCenter);
    box.selectAll();
    box.SetSelIndent(849);
    EXPECT_EQ(box.SelIndent(), 849);
    // The font parts are cut out because this test sets no font.
    EXPECT_EQ(DescribeRtf(box.TextRTF()).replace(QRegularExpression("\\{[^}]*\\}"), ""),
              "[c li849]one\n[c li849]two\n[l li849]three");
    // Position 9 lies in "three", which starts at 8; a bare caret aligns its paragraph.
    box.SetSelStart(9);
    box.SetSelAlignment(RichTextBox::rtfRight);
    EXPECT_EQ(box.SelAlignment(), RichTextBox::rtfRight);
    box.SetSelAlignment(RichTextBox::rtfLeft);
    EXPECT_EQ(box.SelAlignment(), RichTextBox::rtfLeft);
}
