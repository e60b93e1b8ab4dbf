// The template format: sections, settings, totals, cells and formulas, and
// the amount in words.
#include "ReportFixture.h"

#include "reports/DesigTemplate.h"

#include <QLocale>

namespace {

using Desig::Template;

TEST(DesigTemplate, SectionsAreFoundByTheirTagsInAnyCase)
{
    // The tags are matched without regard to case, so "[rh" answers to "[RH". A section is the
    // text after its opening tag up to the line end before the closing one: the leading line end
    // stays in, the trailing one does not.
    const Template tpl(QStringLiteral("notes\r\n[rh\r\n/LBL;A;1;0;0\r\nRH]\r\n"
                                      "[PH  ignored\r\nno slash here\r\n  /LBL;B;1;0;0  \r\n\r\nPH]\r\n"
                                      "[RF\r\nRF]\r\n"
                                      "[PF\r\n/LBL;C;1;0;0\r\n"));
    EXPECT_EQ(tpl.SectionText("[RH"), "\r\n/LBL;A;1;0;0");
    EXPECT_EQ(Template::LineCount(tpl.SectionText("[RH")), 1);
    // Three lines count 3 whatever they hold; the rest of the tag's line is
    // the skipped first piece.
    const QString ph = tpl.SectionText("[PH");
    EXPECT_EQ(Template::LineCount(ph), 3);
    EXPECT_EQ(Template::Lines(ph), QStringList({"no slash here", "  /LBL;B;1;0;0  ", ""}));
    EXPECT_EQ(tpl.SectionText("[RF"), "") << "nothing between the tags";
    EXPECT_EQ(tpl.SectionText("[PF"), "") << "no closing tag";
    EXPECT_EQ(tpl.SectionText("[DETAIL"), "");
}

TEST(DesigTemplate, LfLineEndsReadAsCrLf)
{
    // LF and CR LF are mixed here. Converting must leave an existing CR LF alone, since a doubled
    // CR would show in the text compared below.
    const Template tpl(QStringLiteral("[DETAIL\n/LBL;A;1;0;0\r\n/LBL;B;1;0;0\nDETAIL]\n"));
    EXPECT_EQ(tpl.SectionText("[DETAIL"), "\r\n/LBL;A;1;0;0\r\n/LBL;B;1;0;0");
}

TEST(DesigTemplate, SettingsAreReadByPositionAndResetFirst)
{
    Desig::PageLayoutRecord layout;
    QString error;
    // A value is taken by its place in the list, and the word before the slash is not matched: the
    // later block writes W, L and F for the same first three places. Both 1 and True set the flag.
    ASSERT_TRUE(Template("[Setting\r\nWidth/136,Length/72,FF/1,x/0,y/0,Last/60\r\nSetting]").ReadSettings(layout, &error))
        << error.toStdString();
    EXPECT_EQ(layout.PageWidth, 136);
    EXPECT_EQ(layout.PageLength, 72);
    EXPECT_TRUE(layout.FormFeedAtEnd);
    EXPECT_FALSE(layout.ExtraFlag);
    EXPECT_EQ(layout.LastFooterLine, 60);

    // A shorter block leaves the rest at 0, not at the last template's values.
    ASSERT_TRUE(Template("[SETTING\r\nW/80,L/20,F/True\r\nsetting]").ReadSettings(layout, &error));
    EXPECT_EQ(layout.PageLength, 20);
    EXPECT_TRUE(layout.FormFeedAtEnd);
    EXPECT_EQ(layout.LastFooterLine, 0);

    struct Bad {
        const char *text;
        const char *error;
    };
    const Bad bad[] = {
        {"[DETAIL\r\n/LBL;A;1;0;0\r\nDETAIL]", "The report template has no [Setting block"},
        {"[Setting\r\nW/80,L/twenty\r\nSetting]", "Type mismatch"},
        {"[Setting\r\nW/80,L/99999\r\nSetting]", "Overflow"},
    };
    for (const Bad &b : bad) {
        EXPECT_FALSE(Template(b.text).ReadSettings(layout, &error)) << b.text;
        EXPECT_EQ(error, b.error) << b.text;
    }
}

TEST(DesigTemplate, GroupsSplitAtCapitalTagsAndTotalsComeFromTheFooters)
{
    // Group tags count only in capitals, whereas "Grand(" and "grand(" both give a total. One line
    // can hold several cells, as the next slash starts a new one.
    const Template tpl(QStringLiteral("[GHDept\r\n/FLD;Dept;5;0;0\r\nGHDept]\r\n"
                                      "[ghPatient\r\n/FLD;Patient;5;0;0\r\nghPatient]\r\n"
                                      "[GHId\r\n/FLD;Id;5;0;0\r\nGHId]\r\n"
                                      "[PF\r\n/GT;Grand(Amount);8;1;0/GT;grand(Id);8;1;0\r\nPF]\r\n"
                                      "[RF\r\n/LBL;Grand total;12;0;0\r\nRF]\r\n"));
    const auto levels = tpl.GroupLevels();
    ASSERT_EQ(levels.size(), 2);
    EXPECT_EQ(levels.at(0).column, "Dept");
    EXPECT_EQ(levels.at(0).header, "\r\n/FLD;Dept;5;0;0");
    EXPECT_EQ(levels.at(1).column, "Id") << "a group tag in small letters is no level";
    // The report footer's words hold no "Grand(": the page footer's totals.
    EXPECT_EQ(tpl.GrandFields(), QStringList({"Amount", "Id"}));
    // This report footer does hold "Grand(", so the page footer's B is not used. A field named
    // twice stays in the list twice.
    EXPECT_EQ(Template("[RF\r\n/GT;Grand(A);5;0;0/GT;Grand(A);5;0;0\r\nRF]\r\n[PF\r\n/GT;Grand(B);5;0;0\r\nPF]")
                  .GrandFields(),
              QStringList({"A", "A"}));
}

// Cells made on one row of the fixture table.
class DesigCells : public ReportFixture {
protected:
    // The context is rebuilt from the fixture's members on each call, so a test changes pageNo,
    // continued or started, or opens another row, and the next cell sees it.
    Desig::CellOutput Make(const QString &cell, Desig::Pass pass = Desig::Pass::Text)
    {
        Desig::CellContext c;
        c.row = &rs;
        c.pass = pass;
        c.pageNo = pageNo;
        c.pageContinued = continued;
        c.grandFields = &fields;
        c.grandTotals = &totals;
        c.totalsStarted = started;
        c.today = QDate(2026, 12, 5);
        c.now = QTime(14, 7, 9);
        return Desig::MakeCell(cell, c);
    }
    QString Text(const QString &cell) { return Make(cell).text; }
    void Open(const QString &sql, const QVariantList &params)
    {
        rs = Globel::OpenRecordset(sql, params);
    }

    Db::Recordset rs;
    int pageNo = 1;
    bool continued = false;
    // Position ties a field to its total: fields[0], Amount, has totals[0], 14.5. The two lists
    // must keep the same order.
    QStringList fields{"Amount"};
    QVector<double> totals{14.5};
    bool started = true;
};

TEST_F(DesigCells, KindsWidthsAndTheAsteriskRule)
{
    Open("Select ? As Patient, ? As Star, ? As Lone, ? As Empty", {"ABCDEFGHIJKL", "*12.5", "*", QVariant()});
    struct Case {
        const char *cell;
        const char *text;
        bool bold;
    };
    // After the kind come content, width, alignment (0 left, 1 right, 2 centred) and style. A
    // leading asterisk in a value is dropped and makes the cell bold: "*12.5" right-aligned in 6
    // columns is two blanks and 12.5. A lone asterisk leaves bold blanks.
    const Case cases[] = {
        {"LBL;ABCDEFGHIJKL;8;0;0", "ABCDEF..", false},
        {"FLD;Patient;8;0;0", "ABCDEFGH", false},  // a value is cut, never ".."
        {"FLD;patient;14;1;0", "  ABCDEFGHIJKL", false},
        {"LBL;abcd;9;2;0", "  abcd   ", false},
        {"FLD;Star;6;1;2", "  12.5", true},
        {"FLD;Lone;3;0;0", "   ", true},
        {"FLD;Empty;2;0;0", "  ", false},
        {"GT;Grand(Amount);6;1;0", "  14.5", false},
        {"GT;Grand(Rate);6;1;0", "      ", false},  // a total not listed prints empty
        {"GT;Amount;6;1;0", "      ", false},
        {"lbl;x;3;0;0", "x  ", false},
    };
    for (const Case &c : cases) {
        const Desig::CellOutput out = Make(c.cell);
        EXPECT_EQ(out.kind, Desig::CellOutput::Kind::Text) << c.cell;
        EXPECT_EQ(out.text, c.text) << c.cell;
        EXPECT_EQ(out.bold, c.bold) << c.cell;
    }
    started = false;
    EXPECT_EQ(Text("GT;Grand(Amount);4;0;0"), "    ") << "no row added yet";

    const char *nothing[] = {"SUP;x;5;0;0", "XYZ;a;5;0;0", ""};
    for (const char *cell : nothing)
        EXPECT_EQ(Make(cell).kind, Desig::CellOutput::Kind::Nothing) << cell;
    // In turn: a missing fifth part, a width that is no number, an alignment past 2, a style past
    // 11, and a column the row does not have.
    const char *errors[] = {"LBL;x;5;0", "LBL;x;five;0;0", "LBL;x;5;3;0", "LBL;x;5;0;12", "FLD;Missing;5;0;0"};
    for (const char *cell : errors)
        EXPECT_EQ(Make(cell).kind, Desig::CellOutput::Kind::Error) << cell;
}

TEST_F(DesigCells, AValueHoldingACarriageReturnPrintsInPieces)
{
    Open("Select ? As Notes", {"one\r\ntwo\rthree"});
    // The value is split at CR alone, so the LF of a CR LF pair stays at the head of the next
    // piece. Pieces are not padded: "one" keeps three characters in a cell of 5.
    const Desig::CellOutput out = Make("FLD;Notes;5;0;0");
    EXPECT_EQ(out.kind, Desig::CellOutput::Kind::MultiLine);
    EXPECT_EQ(out.pieces, QStringList({"one", "\ntwo", "three"}));
}

TEST_F(DesigCells, Formulas)
{
    Open("Select ? As AgeYear, ? As AgeMonth, ? As AgeDay, ? As Patient, ? As City, ? As Amount, ? As Zero",
         {0, 5, 0, "Ravi", "Pune", 1234.5, 0});
    struct Case {
        const char *cell;
        const char *text;
    };
    // Zero parts of an age are left out, so 0, 5, 0 gives "5 Months". In CONCAT the text between
    // two ampersands is copied; the quoted piece takes four columns, one for each quote and blank.
    // CONCATSINGLE drops its label too when the value is 0. An unknown formula prints blanks and
    // is no error.
    const Case cases[] = {
        {"FM;AGE();16;0;0", "5 Months        "},
        {"FM;DATE();10;0;0", "05/12/2026"},
        {"FM;date();12;1;0", "  05/12/2026"},
        {"FM;TIME();5;0;0", "14:07"},
        {"FM;DATEMMM();11;0;0", "05/Dec/2026"},
        {"FM;PAGENUMBER();12;0;0", "Page No. 1  "},
        {"FM;PAGENUMBERFROM();3;0;0", "   "},
        {"FM;PAGENUMBERCONTINUE();3;0;0", "   "},
        {"FM;CONCAT(Patient&, &City);12;0;0", "Ravi, Pune  "},
        {"FM;CONCAT(Patient&\"  \"&City);12;0;0", "Ravi    Pune"},
        {"FM;CONCATSINGLE(Age: &Zero);8;0;0", "        "},
        {"FM;CONCATSINGLE(Age: &AgeMonth);8;0;0", "Age: 5  "},
        {"FM;NUMTOTXT(Amount);12;1;0", " ONE THOUSAN"},
        {"FM;LEFT(Patient);4;0;0", "    "},
        {"FM;OTHER();4;0;0", "    "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Text(c.cell), c.text) << c.cell;

    // German month names never appear.
    const QLocale before;
    // The default locale is shared by the whole process, so it is put back below; otherwise later
    // tests would run in German, which shortens December to Dez.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Text("FM;DATEMMM();11;0;0"), "05/Dec/2026");
    QLocale::setDefault(before);

    // Page 3 comes from 3 - 1 = 2 and goes on to 3 + 1 = 4. Page 1 names itself, not page 0, and
    // the laser pass leaves that cell blank.
    pageNo = 3;
    continued = true;
    EXPECT_EQ(Text("FM;PAGENUMBERFROM();26;0;0"), "Continued from page No. 2 ");
    EXPECT_EQ(Text("FM;PAGENUMBERCONTINUE();23;0;0"), "Continue to page No. 4 ");
    pageNo = 1;
    EXPECT_EQ(Text("FM;PAGENUMBERFROM();25;0;0"), "Continued from page No. 1");
    EXPECT_EQ(Make("FM;PAGENUMBERFROM();25;0;0", Desig::Pass::Laser).text, QString(25, ' '));

    const char *errors[] = {"FM;AGE();5;0;0", "FM;CONCAT(Patient&&City);5;0;0", "FM;NUMTOTXT(Missing);5;0;0"};
    // This row has no age columns, which makes AGE() fail, and its amount is null. The doubled
    // ampersand is an error of its own.
    Open("Select ? As Patient, ? As City, ? As Amount", {"A", "B", QVariant()});
    for (const char *cell : errors)
        EXPECT_EQ(Make(cell).kind, Desig::CellOutput::Kind::Error) << cell;
    EXPECT_EQ(Make("FM;NUMTOTXT(Amount);5;0;0").kind, Desig::CellOutput::Kind::Error) << "an empty amount";
}

TEST_F(DesigCells, AnEmptyAgeYearStillPrintsItsUnit)
{
    // A null year is not treated as zero: the zero months drop out, but the year's unit is printed
    // with nothing before it.
    Open("Select ? As AgeYear, ? As AgeMonth, ? As AgeDay", {QVariant(), 0, 3});
    EXPECT_EQ(Text("FM;AGE();14;0;0"), " Yrs. 3 Days  ");
}

TEST_F(DesigCells, AFormulaWithoutParenthesesIsReportedAndPrintsEmpty)
{
    Open("Select 1 As Id", {});
    EXPECT_EQ(Make("FM;AGE;4;0;0").text, "    ");
    EXPECT_EQ(Make("FM;AGE;4;0;0", Desig::Pass::Laser).text, "    ");
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Fm not found AGE", "Fm not found"}));
}

TEST(DesigAmountInWords, IndianNumberingWithPaise)
{
    struct Case {
        double amount;
        const char *words;
    };
    // The number is split into crore (10,000,000), lac (100,000), thousand and the rest: 12345678
    // is 1 crore, 23 lac, 45 thousand and 678. Fractions are rounded to whole paise first, so
    // 5.999 carries to 6. The sign is dropped and zero parts are left out. The leading and double
    // blanks belong to the expected text.
    const Case cases[] = {
        {1234.50, " ONE THOUSAND TWO HUNDRED THIRTY FOUR AND  PAISE  FIFTY ONLY"},
        {100, " ONE HUNDRED ONLY"},
        {0, " ONLY"},
        {2500000, " TWENTY FIVE LAC ONLY"},
        {105000, " ONE LAC FIVE THOUSAND ONLY"},
        {1000001, " TEN LAC ONE ONLY"},
        {12.05, " TWELVE AND  PAISE  FIVE ONLY"},
        {0.75, " AND  PAISE  SEVENTY FIVE ONLY"},
        {5.999, " SIX ONLY"},  // whole paise: 600
        {12345678, " ONE CRORE TWENTY THREE LAC FORTY FIVE THOUSAND SIX HUNDRED SEVENTY EIGHT ONLY"},
        {-12.05, " TWELVE AND  PAISE  FIVE ONLY"},
        {0.1 + 0.2, " AND  PAISE  THIRTY ONLY"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Desig::AmountInWords(c.amount), c.words) << c.amount;
}

} // namespace
