// Malformed rich text never crashes or hangs the reader; it reads as far as
// it makes sense.
#include "platform/rtf/Rtf.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <random>

namespace {

const QString Sample = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1 Courier New;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}{\\*\\generator x;}"
    "\\viewkind4\\uc1\\pard\\qc\\li720\\tx1440\\f0\\fs20 Head\\b bold\\b0\\par\\pard\\qj caf\\'e9 \\u8364?"
    "\\cf1 red\\cf0\\tab t\\line l{\\field{\\*\\fldinst X}{\\fldrslt r}}{\\pict\\pngblip 0a0b}\\bin2 xx"
    "{\\object{\\*\\objdata 00}}\\page p\\par}");

QString Read(const QString &rtf)
{
    QTextDocument doc;
    Rtf::ReadRtf(rtf, &doc);
    // Writing what was read must work too.
    const QString back = Rtf::WriteRtf(&doc);
    EXPECT_TRUE(Rtf::IsRtf(back));
    return doc.toPlainText();
}

} // namespace

TEST(RtfBadInput, TruncatedAtEveryPosition)
{
    for (qsizetype n = 0; n <= Sample.size(); ++n)
        Read(Sample.left(n));
    EXPECT_EQ(Read(Sample.left(Sample.indexOf("bold") + 4)), "Headbold");
}

TEST(RtfBadInput, UnbalancedAndDeeplyNestedGroups)
{
    EXPECT_EQ(Read("{\\rtf1 a}}}} b}"), "a");
    EXPECT_EQ(Read("{\\rtf1 a{{{{b"), "ab");
    const int deep = 100000;
    EXPECT_EQ(Read("{\\rtf1 " + QString(deep, '{') + "x" + QString(deep, '}') + "y}"), "xy");
    EXPECT_EQ(Read("{\\rtf1 " + QString(deep, '{') + "\\b deep"), "deep");
    // A skipped destination that never closes swallows the rest, no more.
    EXPECT_EQ(Read("{\\rtf1 a{\\*\\x " + QString(5000, '{') + "b"), "a");
}

TEST(RtfBadInput, OutOfRangeValuesAndBrokenControls)
{
    const QString samples[] = {
        "{\\rtf1\\fs99999999999999999999 a\\fs-5 b\\fs0 c}",
        "{\\rtf1\\li-2147483648\\ri2147483647\\fi99999999999\\sb-1\\sa99999999 a\\par}",
        "{\\rtf1\\tx999999999\\tx-5" + QString("\\tx100").repeated(1000) + " a\\par}",
        "{\\rtf1\\cf999\\cf-1 a\\f-7\\f123456 b}",
        "{\\rtf1\\u999999 \\u-999999 \\u55357 \\u56832\\uc-4\\uc99999 \\u65 abc}",
        "{\\rtf1\\bin999999999 ab}",
        "{\\rtf1\\bin-5 ab}",
        "{\\rtf1 \\'zz\\'4\\'\\",
        "{\\rtf1 \\" + QString(1000, 'a') + "123456789012345678901234567890 x}",
        "{\\rtf1{\\fonttbl" + QString("{\\f1 A;}").repeated(5000) + "}\\f1 x}",
        "{\\rtf1{\\colortbl" + QString("\\red1;").repeated(5000) + "}\\cf4999 x}",
        "{\\rtf1 " + QString(QChar(0xFDD0)) + QChar(0x2029) + QChar(0xFFFC) + QChar(0) + "x}",
        "{\\rtf1{\\fonttbl{\\f0\\fcharset128 J;}}\\f0\\'82\\'a0\\ansicpg0\\'e9\\ansicpg99999\\'e9}",
    };
    for (const QString &s : samples)
        Read(s);
    EXPECT_EQ(Read("{\\rtf1\\uc99999 \\u65 abc}"), "A");
}

// Random damage to a sample: characters dropped, doubled, swapped for
// RTF's own syntax characters, and pieces cut out and repeated. Whatever
// the damage, what was read writes back as rich text (Read checks it), and
// an insertion leaves the text around it as it was, with the cursor after
// the inserted part.
TEST(RtfBadInput, MutatedSamplesWriteBackAndInsertBetweenTheirNeighbours)
{
    std::mt19937 random(20261221);
    const QString syntax = "{}\\;'*0123456789-uabfx \r\n";
    for (int round = 0; round < 3000; ++round) {
        QString s = Sample;
        const int edits = 1 + random() % 12;
        for (int e = 0; e < edits && !s.isEmpty(); ++e) {
            const int at = random() % s.size();
            switch (random() % 5) {
            case 0: s.remove(at, 1 + random() % 8); break;
            case 1: s.insert(at, syntax[random() % syntax.size()]); break;
            case 2: s[at] = syntax[random() % syntax.size()]; break;
            case 3: s.insert(at, s.mid(random() % s.size(), random() % 40)); break;
            default: s[at] = QChar(static_cast<char16_t>(random() % 0x10000)); break;
            }
        }
        Read(s);
        QTextDocument doc;
        doc.setPlainText("ab");
        QTextCursor c(&doc);
        c.setPosition(1);
        Rtf::InsertRtf(c, s);
        const QString text = doc.toPlainText();
        ASSERT_TRUE(text.startsWith('a') && text.endsWith('b')) << "round " << round;
        ASSERT_EQ(doc.characterAt(c.position()), QChar('b')) << "round " << round;
    }
}
