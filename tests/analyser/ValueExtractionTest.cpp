/*
 * Checks how LoadValues turns a stored analyser message into row values, with small messages
 * written for each model's format. M60 lines go through CellText::Convert first, while the other
 * models get their text directly. Loaded fills a new collection and State reduces one row to a
 * short string, so each case is a line of model, message, key and expected state. The difference
 * between "unset" and an empty "text:" matters throughout: the first means that nothing was
 * written to the row, the second that it was written without a usable value.
 */
#include "analyser/CellModule.h"
#include "analyser/Cls_TestValues.h"
#include "analyser/Histograms.h"

#include "link/CellText.h"
#include "PtyAnalyser.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Analyser lines (CR separated) as TarvoLink stores them.
QString Stored(const QList<QByteArray> &lines)
{
    // The last line gets its CR as well, and fromLatin1 maps each byte to one character, so
    // control and high bytes reach Convert unchanged in number. Only the values part of its result
    // is kept.
    QByteArray m;
    for (const QByteArray &l : lines)
        m += l + '\r';
    return CellText::Convert(QString::fromLatin1(m)).values;
}

using AnalyserMessages::CurveLine;
using AnalyserMessages::ResultLine;

// A message holding the analyser's usual lines, with extra lines in front
// of them and the first line given.
QString M60Message(const QByteArray &firstLine, const QList<QByteArray> &extra)
{
    // The given first line stands ahead of the result lines, so a marker placed in it is met
    // before the real one.
    QList<QByteArray> lines = {firstLine, "q 21122026", "u 0000000000012345", "v RAVI KUTTAN         "};
    lines += extra;
    lines += {ResultLine('!', "7.5"), ResultLine('2', "4.52"), ResultLine('3', "13.5", 'H'),
              ResultLine('4', "----"), ResultLine('@', "250", 'H'), ResultLine('8', "13.1"),
              ResultLine('9', "42.0"), ResultLine('%', "6.1"), ResultLine('$', "0.5"), "MICROS60"};
    return Stored(lines);
}

// Builds a new collection on each call, so no value of an earlier message can remain in a row.
Cls_TestValues Loaded(const char *code, const QString &message)
{
    Cls_TestValues values{QString::fromLatin1(code)};
    values.LoadValues(message, false);
    return values;
}

// The value as "unset", "text:<t>" or "number:<n>".
QString State(const Cls_TestValues &values, const char *name)
{
    const Cls_TestValue *v = values.Item(QString::fromLatin1(name));
    // A key missing from the table gets its own answer, so a mistyped name in a case is not taken
    // for an unset value.
    if (!v)
        return QStringLiteral("no row");
    if (!v->Value.isValid())
        return QStringLiteral("unset");
    // Tells a value held as a double from the same digits held as text, which would otherwise look
    // alike: "number:13.5" against "text:13.5".
    if (v->Value.typeId() == QMetaType::Double)
        return QStringLiteral("number:") + v->ValueText();
    return QStringLiteral("text:") + v->Value.toString();
}

// Characters written into a text of blanks at 1-based columns.
QString Columns(int size, const QList<QPair<int, QString>> &at)
{
    QString s(size, QLatin1Char(' '));
    // Replaces as many characters as it writes, so the size and the later columns do not shift.
    // Column 36 with "0075" fills columns 36 to 39. An entry must end within the size, or the text
    // grows.
    for (const auto &p : at)
        s.replace(p.first - 1, p.second.size(), p.second);
    return s;
}

} // namespace

TEST(ValueExtraction, M60MessagesAsTarvoLinkStoresThem)
{
    CellModule::Reset();
    const QString message = M60Message("RESULTS 60", {});
    const Cls_TestValues values = Loaded("M60", message);
    // A marker followed by something that is no number gives empty text, as HCT does, while a
    // marker that is absent leaves the row unset, as with MCV. Numbers lose leading zeros, so SEQ
    // is 12345, and NAME loses its trailing blanks.
    const struct {
        const char *name;
        const char *state;
    } cases[] = {
        {"HGB", "number:13.5"},     // flagged H; the flag letter is gone
        {"WBC", "number:7.5"},
        {"HCT", "text:"},           // "----"
        {"PDW", "unset"},           // no C line
        {"PLT", "number:250"},      // "*" without operand: not scaled
        {"SEQ", "number:12345"},
        {"RDW", "text:"},           // "RDW" finds "RDWCV 13.1 RDWSD..."
        {"MID%", "number:6.1"},
        {"MID#", "number:0.5"},
        {"DATE", "number:21122026"},
        {"NAME", "text:RAVI KUTTAN"},
        {"MCV", "unset"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(State(values, c.name), QLatin1String(c.state)) << c.name;
    EXPECT_EQ(values.Item("PDW")->ValueText(), "");

    // A "WBC" in the first line shadows the value of the "!" line; the
    // marker is found in any case.
    const Cls_TestValues shadowed = Loaded("M60", M60Message("wbc  99.9 RUN", {}));
    EXPECT_EQ(State(shadowed, "WBC"), "number:99.9");
}

TEST(ValueExtraction, OneCasePerRuleOfTheOtherModels)
{
    // The digits carry no decimal point, so the row's scale supplies it: "0075" becomes 7500 for
    // WBC and "145" becomes 14.5 for HGB. The time "1030" gets its colon on reading.
    const QString c19 = Columns(150, {{36, "0075"}, {64, "145"}, {32, "1030"}, {13, "0000012345"}});
    QStringList nkFields(40, QStringLiteral("0"));
    // This is the only field that is not "0", so both PLT rows must read it: 2.5 / 100 gives 0.025
    // for PLTL and 2.5 * 1000 gives 2500 for PLT.
    nkFields[36] = QStringLiteral("2.5");
    const QString nk = nkFields.join(';');
    // The literal is split after \x02 because a hex escape takes in every hex digit that follows,
    // and the 2 of the date would become part of it. "7.5 x" shows that text after the number is
    // dropped.
    const QString nk6550 = QStringLiteral("\x02" "21/12/26\r" "17\r" "7.5 x\r");
    // WBC has a scale and becomes a number, 7.5 * 1000 = 7500. HGB comes out as the text read.
    const QString m18 = QStringLiteral("DATE;21/12/2026;SEQ;123;WBC;7.5;;HGB;13.5;");
    const QString alfa = QStringLiteral("SEQ:12;WBC:5.2:ZZHGB:9:HGB:13.5:xx");
    const QString alfaOnce = QStringLiteral("SEQ:12;ZZHGB:9:xx");
    // The date is cut at the "T". The HGB of 1 ahead of <smpresults> must not be taken for the
    // result, which is 13.5.
    const QString bdAlfa = QStringLiteral("DATE:2026-12-21T10:30;HGB:1:<smpresults>hgb:13.5:PLT:2.5:x");
    // SID drops the "AUTO_SID" in front of 123, and the date is built from the first eight digits
    // of 20261221103000.
    const QString hb5p = QStringLiteral("\x02" "1H|\\^&|||HB5P\r\n"
                                        "\x02" "1O|1|AUTO_SID123||^^^|R|20261221103000\r\n"
                                        "\x02" "2R|1|^^^HGB|13.5|g/dL||N\r\n"
                                        "\x02" "3R|2|^^^WBC|7.5|10^3||N\r\n");
    // Position counts the bars from the marker on: two from ^WBC^ to 9.18 and five from PID to
    // DOE^JOHN, as in the BC5150 rows. The hour loses its leading zero, so 093015 reads as
    // 9:30:15.
    const QString hl7 = QStringLiteral("MSH|^~\\&|BC5150\rPID|1||||DOE^JOHN||19800101|M\r"
                                       "OBR|1||42|a|b|c|20261221093015\r"
                                       "OBX|5|NM|6690-2^WBC^LN||9.18|10*3/uL\r");
    // The Date row is 45/8, eight characters from column 45, so the two blanks belong to the field
    // and are dropped on reading.
    const QString xp100 = Columns(200, {{45, "  211226"}, {76, "0075"}});
    const QString nr3h = QStringLiteral("OBR|1|2|3|42|\rOBX|1|NM|^WBC||75|\r");

    const struct {
        const char *code;
        QString message;
        const char *name;
        const char *state;
    } cases[] = {
        {"C19", c19, "WBC", "number:7500"},
        {"C19", c19, "HGB", "number:14.5"},
        {"C19", c19, "Sampling Time", "text:10:30"},
        {"C19", c19, "SampleID", "text:0000012345"},  // no scaling: the text as read
        {"C19", c19, "PLT Histo", "text:"},            // beyond the end
        {"XP100", xp100, "Date", "text:21/12/26"},
        {"XP100", xp100, "WBC", "number:7500"},
        {"NK", nk, "PLTL", "number:0.025"},
        {"NK", nk, "PLT", "number:2500"},
        {"NK", nk, "PLT Histo", "text:"},              // fewer fields
        {"NK6550", nk6550, "Date", "text:21/12/26"},
        {"NK6550", nk6550, "WBC", "number:7.5"},
        {"NK6550", nk6550, "RBC", "number:0"},          // no line 12
        {"M18", m18, "WBC", "number:7500"},
        {"M18", m18, "HGB", "text:13.5"},
        {"M18", m18, "PDW", "text:"},                   // missing marker
        {"Alfa", alfa, "HGB", "text:13.5"},             // the first HGB: follows a letter
        {"Alfa", alfaOnce, "HGB", "text:"},
        {"BDAlfa", bdAlfa, "DATE", "text:2026-12-21"},
        {"BDAlfa", bdAlfa, "HGB", "text:13.5"},         // after <smpresults>, any case
        {"BDAlfa", bdAlfa, "PLTH", "number:2500"},
        {"HB5P", hb5p, "SID", "text:123"},
        {"HB5P", hb5p, "DATE", "text:21/12/2026"},
        {"HB5P", hb5p, "HGB", "text:13.5"},
        {"HB5P", hb5p, "WBC", "number:7500"},
        {"HB5P", QString(), "SID", "text:"},
        {"BC5150", hl7, "WBC", "number:9180"},
        {"BC5150", hl7, "ID", "number:42"},
        {"BC5150", hl7, "DATE", "text:21/12/2026"},
        {"BC5150", hl7, "TIME", "text:9:30:15"},
        {"BC5150", hl7, "NAME", "text:DOE^JOHN"},
        {"BC5150", hl7, "HGB", "text:"},
        {"H33S", hl7, "WBC1", "text:9.18"},
        {"NR3H", nr3h, "WBC", "unset"},                 // no rule reads NR3H
        {"NR3H", nr3h, "PLTH", "unset"},                // and no false zero from scaling
    };
    for (const auto &c : cases) {
        const Cls_TestValues values = Loaded(c.code, c.message);
        EXPECT_EQ(State(values, c.name), QLatin1String(c.state)) << c.code << " " << c.name;
    }
}

TEST(ValueExtraction, TheStrictNumberReading)
{
    using AnalyserText::ReadNumber;
    // Outer blanks are allowed, and so are a sign, an exponent with its own sign and a number that
    // starts with the point.
    EXPECT_EQ(ReadNumber(" 13.5 "), 13.5);
    EXPECT_EQ(ReadNumber("-2"), -2.0);
    EXPECT_EQ(ReadNumber("1.5E+2"), 150.0);
    EXPECT_EQ(ReadNumber(".5"), 0.5);
    // The whole text has to be one number: a second point, a comma, trailing letters, an exponent
    // without digits or a blank after the sign refuses it. Blanks around a number are skipped but
    // a tab is not.
    for (const char *no : {"", "  ", ".", "1.2.3", "1,5", "12abc", "&H1F", "1E", "- 1", "\t1", "----"})
        EXPECT_FALSE(ReadNumber(QString::fromLatin1(no))) << no;
}

TEST(ValueExtraction, AnotherModelsMessageGivesEmptyValuesNeverAFailure)
{
    const QString hl7 = QStringLiteral("MSH|^~\\&|BC5150\rOBX|5|NM|6690-2^WBC^LN||9.18|\r");
    // BC5150 is left out because the message is its own.
    for (const char *code : {"M60", "M18", "C19", "BC23", "XP100", "NK", "NK6550", "Alfa", "BDAlfa", "HB5P", "H33S"}) {
        Cls_TestValues values{QString::fromLatin1(code)};
        // The same collection takes three messages in a row: a foreign one, an empty one and one
        // of separators only. An exception thrown from a load fails the test.
        values.LoadValues(hl7, true);
        for (const QString &m : {QString(), QStringLiteral(";;;|||^^^\r\n\x02\x03")})
            values.LoadValues(m, true);
        // Models with histograms still have a graph of full size when no message brought a curve.
        if (Histogram::HasHistograms(values.MachineType())) {
            EXPECT_EQ(values.WbcGraph().size(), QSize(171, 151)) << code;
        }
    }
}
