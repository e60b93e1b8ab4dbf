/*
 * Checks how a range of paragraphs in a rich text box is justified, and that the result survives
 * saving as RTF. The helpers set single paragraphs up and read all alignments back as one string,
 * such as "ljrl", which keeps the expected results readable in a table.
 */
#include "platform/rtf/RichTextBox.h"
#include "reports/clsRichTextJustify.h"

#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

// One letter per paragraph: l, c, r or j.
std::string Alignments(const RichTextBox &box)
{
    std::string s;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        // The mask drops the vertical flags, and a paragraph with none of the three tested
        // alignments counts as left.
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        s += (a & Qt::AlignJustify) ? 'j' : (a & Qt::AlignHCenter) ? 'c' : (a & Qt::AlignRight) ? 'r' : 'l';
    }
    return s;
}

void Align(RichTextBox &box, int paragraph, int alignment)
{
    const QTextBlock b = box.document()->findBlockByNumber(paragraph);
    // The alignment applies to the selection, so the caret is first put into the wanted paragraph.
    box.SetSelStart(b.position());
    box.SetSelAlignment(alignment);
}

} // namespace

TEST(RichTextJustify, JustifiesOnlyWhenTheFirstParagraphIsLeftAligned)
{
    struct Case {
        const char *name;
        int firstAlignment;
        int start, end;
        const char *expected;
    };
    // The four paragraphs start at positions 0, 4, 8 and 12. The range 5 to 6 lies inside "two",
    // so only the second is justified; the range 8 to 14 begins in the right-aligned "six", so
    // nothing changes. The paragraph that decides is thus the first of the range, not of the text.
    const Case cases[] = {
        {"left first paragraph: every selected one justified", RichTextBox::rtfLeft, 0, 14, "jjjj"},
        {"centred first paragraph: nothing changes", RichTextBox::rtfCenter, 0, 14, "clrl"},
        {"right first paragraph: nothing changes", RichTextBox::rtfRight, 0, 14, "rlrl"},
        {"end beyond the text is the end of the text", RichTextBox::rtfLeft, 0, 1000000, "jjjj"},
        {"part of the text: its paragraphs only", RichTextBox::rtfLeft, 5, 6, "ljrl"},
        {"range starting in a right paragraph", RichTextBox::rtfLeft, 8, 14, "llrl"},
        {"range starting after it", RichTextBox::rtfLeft, 12, 14, "llrj"},
    };
    for (const Case &c : cases) {
        RichTextBox box;
        box.SetText("one\ntwo\nsix\nten");
        Align(box, 0, c.firstAlignment);
        Align(box, 2, RichTextBox::rtfRight);
        // The caret is moved off 0 beforehand, so that the check for 0 below proves that Justify
        // puts it there.
        box.SetSelStart(9);
        clsRichTextJustify().Justify(&box, c.start, c.end);
        EXPECT_EQ(Alignments(box), c.expected) << c.name;
        EXPECT_EQ(box.SelStart(), 0) << c.name;
        EXPECT_EQ(box.SelLength(), 0) << c.name;
        EXPECT_EQ(box.Text(), "one\ntwo\nsix\nten") << c.name;
    }
}

TEST(RichTextJustify, TwiceIsTheSameAsOnceAndTheFormatIsSaved)
{
    RichTextBox box;
    box.SetTextRTF("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\pard \\b Result\\b0\\par\\pard\\qc centre\\par}");
    const clsRichTextJustify justify;
    justify.Justify(&box, 0, box.Text().size());
    const QString once = box.TextRTF();
    // This run starts on a paragraph that is already justified and must leave the RTF exactly as
    // it was.
    justify.Justify(&box, 0, box.Text().size());
    EXPECT_EQ(box.TextRTF(), once);
    // A left first paragraph justifies every selected one, the centred too.
    EXPECT_EQ(Alignments(box), "jj");
    // A new box holds nothing but the saved text, so the alignment can only come from the RTF.
    RichTextBox saved;
    saved.SetTextRTF(once);
    EXPECT_EQ(Alignments(saved), "jj");
    EXPECT_EQ(saved.Text(), "Result\ncentre");
}
