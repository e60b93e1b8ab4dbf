/*
 * Checks how a raw analyser message turns into the stored text, the sample number, the date and
 * the line for the received list. Most checks are tables of input and expected output run in a
 * loop, each failure naming its case. The small number functions are tested directly first and
 * then once more through Convert, because the width of the sample number field also limits what
 * they get to see.
 */
#include "QtPrint.h"
#include "link/CellText.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The end follows the last line too: {"R", "u 5"} gives "R", CR, "u 5", CR.
QString msg(const QStringList &lines, const QString &end = "\r")
{
    return lines.join(end) + end;
}

TEST(CellText, AFullMessageBecomesItsStoredTextSampleNumberAndListLine)
{
    // The first character of a line is its code, which the stored text replaces by a name: "! 7.5"
    // becomes "WBC 7.5". The M of KUMAR and the H of 13.5H go as flag letters, while the curve
    // line "W 0DHL12" keeps its letters. The last line has no known code and is dropped.
    const QString m = msg({"RESULTS 60", "q 21122026", "u 00123", "v RAVI KUMAR", "! 7.5", "2 4.52",
                           "3 13.5H", "@ 250", "W 0DHL12", "MICROS60 V2.1"});
    const CellText::Converted c = CellText::Convert(m);
    EXPECT_EQ(c.values, "RESULTS 60 DATE 21122026SID 00123PATIENT RAVI KUARWBC 7.5RBC 4.52HGB 13.5"
                        "PLT 250WBCGP 0DHL12");
    EXPECT_TRUE(c.hasSid);
    // The field after "SID " reads "00123PATIENT RAV"; the number ends at the first letter and
    // loses its zeros.
    EXPECT_EQ(c.sampleNo, "123");
    EXPECT_EQ(c.dateText, "21/12/2026");
    // Sixteen characters after "SID " and eighteen after "PATIENT ", no
    // separators in between, as the received list always showed them.
    EXPECT_EQ(c.listLine, "00123PATIENT RAV - RAVI KUARWBC 7.5RB - 21/12/2026");
}

TEST(CellText, EdgeCasesOfTheStoredText)
{
    // hasSid and sampleNo are separate results. Without a SID line the number still comes from the
    // patient (456) but hasSid is false; with SID 0 and the patient ANNA the number is "0" and
    // hasSid stays true.
    const struct {
        const char *what;
        QString message;
        QString values;
        bool hasSid;
        QString sampleNo;
    } cases[] = {
        {"CR LF line ends keep the first line only", msg({"RESULTS", "u 5", "! 7"}, "\r\n"),
         "RESULTS ", false, "0"},
        {"CR LF with SID on the first line", msg({"u 42", "! 7"}, "\r\n"), "u 42 SID 42", true, "42"},
        {"repeated RBC keeps the first, repeated WBC both", msg({"R0", "2 4.5", "2 9.9", "! 7", "! 8", "u 1"}),
         "R0 RBC 4.5WBC 7WBC 8SID 1", true, "1"},
        {"MCH after MCHC is skipped", msg({"R", "7 33", "6 29", "u 1"}), "R MCHC 33SID 1", true, "1"},
        {"flag letters leave values and names", msg({"R", "@ 250H", "v MOHAN LAL DHl", "u 9"}),
         "R PLT 250PATIENT OAN A SID 9", true, "9"},
        {"curves keep their flag letters", msg({"R", "W DMLlHh01", "X H1", "Y L2", "w 5", "u 3"}),
         "R WBCGP DMLlHh01RBCGP H1PLTGP L2SID 3", true, "3"},
        {"AUTOSI goes after its flag letter", msg({"RUN AUTOSI", "u AUTOSID12"}), "RUN  SID 12", true, "12"},
        {"no SID gives no row", msg({"R", "v 456", "! 7"}), "R PATIENT 456WBC 7", false, "456"},
        {"SID 0 falls back to PATIENT", msg({"R", "u 0", "v 456 X"}), "R SID 0PATIENT 456 X", true, "456"},
        {"SID and PATIENT both 0", msg({"R", "u 0", "v ANNA"}), "R SID 0PATIENT ANNA", true, "0"},
        {"negative SID falls back", msg({"R", "u -4", "v 17"}), "R SID -4PATIENT 17", true, "17"},
        {"the first line is read for its code too", msg({"! 5", "u 2"}), "! 5 WBC 5SID 2", true, "2"},
        {"codes are case-sensitive", msg({"R", "a 1", "b 2", "c 3", "u 2"}), "R SID 2", true, "2"},
        {"every other code", msg({"R", "# 1", "% 2", "' 3", "\" 4", "$ 5", "& 6", "] 7", "_ 8", "^ 9",
                                  "4 40", "5 88", "8 13", "9 42", "A 8", "B 0.2", "C 15", "u 1"}),
         "R LYMPH% 1MONO% 2GRAN% 3LYMPH# 4MONO# 5GRAN# 6WTHR 7PTHR 8RTHR 9HCT 40MCV 88RDWCV 13"
         "RDWSD 42MPV 8PCT 0.2PDW 15SID 1",
         true, "1"},
    };
    for (const auto &c : cases) {
        const CellText::Converted out = CellText::Convert(c.message);
        EXPECT_EQ(out.values, c.values) << c.what;
        EXPECT_EQ(out.hasSid, c.hasSid) << c.what;
        EXPECT_EQ(out.sampleNo, c.sampleNo) << c.what;
        // The list line is filled only for a message with a SID; the table does not check its text
        // for the others.
        if (!c.hasSid) {
            EXPECT_TRUE(out.listLine.isEmpty()) << c.what;
        }
    }
}

TEST(CellText, MissingDateAndPatientReadFromTheStartOfTheText)
{
    // With no DATE or PATIENT label the position found counts as 0, and the length of the label is
    // still added. The date starts at 0 + 5, the t, and the patient at 0 + 8, the w.
    const CellText::Converted c = CellText::Convert(msg({"pqrstuvwxyzk", "u 9"}));
    EXPECT_EQ(c.values, "pqrstuvwxyzk SID 9");
    EXPECT_EQ(c.dateText, "tu/vw/xyzk");
    EXPECT_TRUE(c.hasSid);
    EXPECT_EQ(c.listLine, "9 - wxyzk SID 9 - tu/vw/xyzk"); // from position 8
}

TEST(CellText, NumericValueAndPlainNumber)
{
    // Blanks, tabs and line feeds inside a number are skipped, so " 12 3" is 123. Reading stops at
    // the first character that does not fit, an exponent without digits is ignored, and text
    // without a number gives 0.
    const struct { const char *text; double value; } values[] = {
        {" 12 3", 123}, {"\t4\n2", 42}, {"1.5e2x", 150}, {"-7", -7}, {"+3.25", 3.25}, {".5", 0.5},
        {"1e", 1},      {"12E-1", 1.2}, {"abc", 0},      {"+.", 0},  {"", 0},         {"00123PAT", 123},
    };
    for (const auto &v : values)
        EXPECT_DOUBLE_EQ(CellText::NumericValue(v.text), v.value) << v.text;

    EXPECT_EQ(CellText::PlainNumber(123), "123");
    EXPECT_EQ(CellText::PlainNumber(12.5), "12.5");
    // Negative zero must not show its sign.
    EXPECT_EQ(CellText::PlainNumber(-0.0), "0");
    // Large and small values are written out in full, never with an exponent.
    EXPECT_EQ(CellText::PlainNumber(1e20), "100000000000000000000");
    EXPECT_EQ(CellText::PlainNumber(0.1), "0.1");
    EXPECT_EQ(CellText::PlainNumber(-2.5e-7), "-0.00000025");

    // Only D, M, L, l, H and h are flags: the small d and m stay, and 21DEC loses its D.
    EXPECT_EQ(CellText::RemoveFlags("DMLlHh dmx 21DEC"), " dmx 21EC");
}

TEST(CellText, SampleNumbersKeepTheirDigits)
{
    // Up to 18 digits are kept exactly as text. The 19 digits of 1234567890123456789 are rounded
    // to 123456789012346 and filled up with four zeros.
    const struct { const char *sid; const char *text; } cases[] = {
        {"9123456789012345", "9123456789012345"},      // 16 digits, above 2^53
        {"123456789012345678", "123456789012345678"},  // 18 digits
        {"-123456789012345678", "-123456789012345678"},
        {"0000000000000042", "42"},
        {"+007", "7"},
        {"12.", "12"},
        {"-0", "0"},
        {"1234567890123456789", "1234567890123460000"}, // past 18 digits: 15 significant
        {"1.2345678901E-10", "0.00000000012345678901"},
        {"1.2345678901E+20", "123456789010000000000"},
        {"12.50", "12.5"},
        {"1e3", "1000"},
        {"-3.5", "-3.5"},
        {"AB12", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CellText::NumberText(c.sid), c.text) << c.sid;

    // Through the stored text: the sixteen characters after "SID ", and a
    // wider sample-number width for the 18 digits.
    EXPECT_EQ(CellText::Convert(msg({"R", "u 9123456789012345", "v X"})).sampleNo, "9123456789012345");
    // At the default width of sixteen this number would be cut to 1234567890123456.
    EXPECT_EQ(CellText::Convert(msg({"R", "u 123456789012345678"}), 20).sampleNo, "123456789012345678");
    // This form is exactly sixteen characters long, so the exponent just fits.
    EXPECT_EQ(CellText::Convert(msg({"R", "u 1.2345678901E+20"})).sampleNo, "123456789010000000000");
    // A negative sample identification still falls back to the patient's.
    EXPECT_EQ(CellText::Convert(msg({"R", "u -9123456789012345", "v 42"})).sampleNo, "42");
}

} // namespace
