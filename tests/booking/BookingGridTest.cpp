/*
 * Drives the test grid of the booking screen through quick test boxes, typed codes, stored
 * bookings and outsource lines. The fixture gives each test a seeded database, a fixed date of
 * 10/03/2026 and a screen just refreshed by Cmd_Cancel_Click. The grid keeps one blank entry row
 * after the booked lines, and Recalculate writes the total into the rate column of that row.
 * Messages to the user go to a scripted prompter, which the tests clear between steps so that each
 * check sees only its own boxes.
 */
#include "BookingFixture.h"

#include "core/GlobelRecords.h"

using namespace Booking;

namespace {
using GridTest = BookingFixture;

QStringList Codes(const TestGrid &g)
{
    return g.Codes();
}
} // namespace

TEST_F(GridTest, FreshScreenHoldsTheHemogramLine)
{
    const TestGrid &g = logic.Grid;
    // Fatal on purpose, since the checks below index both rows.
    ASSERT_EQ(g.Rows.size(), 2);  // HEMO and the entry row: grid rows 1 and 2
    EXPECT_EQ(g.Rows[0][ColCode], "HEMO");
    EXPECT_EQ(g.Rows[0][ColTestID], "4");
    EXPECT_EQ(g.Rows[0][ColRate], "250");
    EXPECT_EQ(g.Rows[1][ColCode], "");
    // The rate of the entry row is the total of the lines, formatted with two decimals, while the
    // line itself shows the plain price "250".
    EXPECT_EQ(g.Rows[1][ColRate], "250.00");
    EXPECT_TRUE(g.Quick[0]);
}

TEST_F(GridTest, QuickTestsReplaceEachOther)
{
    struct Step {
        int box;
        bool ticked;
        QStringList codes;
        std::array<bool, 4> quick;
    };
    // The steps build on each other: each starts from the grid the one before left. Hemogram and
    // the single tests exclude one another, so ticking box 0 removes both WBCHEMO and PLTHEMO, but
    // two single tests can stand together.
    const Step steps[] = {
        {1, true, {"WBCHEMO"}, {false, true, false, false}},           // at row 1, where HEMO was
        {3, true, {"WBCHEMO", "PLTHEMO"}, {false, true, false, true}},
        {1, false, {"PLTHEMO"}, {false, false, false, true}},
        {0, true, {"HEMO"}, {true, false, false, false}},
        {3, true, {"PLTHEMO"}, {false, false, false, true}},           // PLT alone unticks Hemogram
        {3, false, {}, {false, false, false, false}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.box);
        logic.Chk_Test_Click(s.box, s.ticked);
        EXPECT_EQ(Codes(logic.Grid), s.codes);
        EXPECT_EQ(logic.Grid.Quick, s.quick);
        EXPECT_EQ(logic.Grid.Rows.last()[ColCode], "");
    }
    // Lines are swapped without a question or a message to the user.
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());
}

TEST_F(GridTest, RemovingAQuickTestTakesEveryLineOfItsCode)
{
    TestGrid &g = logic.Grid;
    g.Clear();
    // The rows are set directly because EnterCode refuses a code that is already booked, so it
    // could not produce the double WBCHEMO.
    g.Rows = {BlankLine(), BlankLine(), BlankLine(), BlankLine()};
    g.Rows[0][ColCode] = "WBCHEMO";
    g.Rows[1][ColCode] = "WBCHEMO";
    g.Rows[2][ColCode] = "HEMO";
    g.Row = 0;
    g.RemoveQuickTest(1);
    EXPECT_EQ(Codes(g), QStringList{"HEMO"});
    EXPECT_EQ(g.FindBookingRow(ColCode, "HEMO"), 1);
    // This search is exact in case and gives -1 when nothing matches, unlike EnterCode, which
    // accepts "wbchemo".
    EXPECT_EQ(g.FindBookingRow(ColCode, "hemo"), -1);
}

TEST_F(GridTest, CodesArePricedForTheCentre)
{
    Run("Insert Into Centre (CentreCode, CounterType) Values ('NORTH', 'D')");
    Run("Insert Into CentreRate (CentreCode, TestID, TestCode, TestName, Rate) Values ('NORTH', 1, 'WBCHEMO', 'W', 80)");
    // Gives the test's own row a rate and days that differ from the centre's, so each case shows
    // which row was used.
    Run("Update Test Set Rate = 100, ReportDays = 3 Where TestCode = 'WBCHEMO'");
    struct Case {
        const char *centre, *code;
        QString days, rate, name;
    };
    // A centre price replaces rate and name, and the centre is matched in any case. The days come
    // out as 0 for NORTH, not as the 3 of the Test row. Without a centre price the rate falls back
    // to the test's own, 120 for RBCHEMO.
    const Case cases[] = {
        {"LAB", "wbchemo", "3", "100", "Total and Differential Leucocyte Count"},
        {"north", "WBCHEMO", "0", "80", "W"},
        {"NORTH", "RBCHEMO", "0", "120", "Haemoglobin and Red Cell Indices"},  // no centre price
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const auto price = PriceTest(c.code, c.centre);
        ASSERT_TRUE(price.has_value());
        EXPECT_EQ(price->reportDays, c.days);
        EXPECT_EQ(price->rate, c.rate);
        EXPECT_EQ(price->name, c.name);
    }
    EXPECT_FALSE(PriceTest("NOSUCH", "LAB").has_value());

    TestGrid g;
    EXPECT_FALSE(g.EnterCode("NOSUCH"));
    EXPECT_EQ(prompter.BoxTexts(), QStringList{CodeNotFoundText});
    EXPECT_EQ(prompter.Boxes().at(0).title, ErrorTitle);
    EXPECT_EQ(g.LineCount(), 0);
    prompter.Clear();
    EXPECT_TRUE(g.EnterCode("WBCHEMO"));
    // Case and a trailing blank do not make a new code, so this counts as booked already and adds
    // no line.
    EXPECT_FALSE(g.EnterCode("wbchemo "));
    EXPECT_EQ(prompter.BoxTexts(), QStringList{AlreadyBookedText});
    EXPECT_EQ(g.LineCount(), 1);
    // The line itself may be priced again.
    g.Row = 0;
    EXPECT_TRUE(g.EnterCode("WBCHEMO"));
    EXPECT_EQ(g.LineCount(), 1);
    prompter.Clear();
    TestGrid empty;
    // An empty code in a grid without lines has a message of its own instead of the one for an
    // unknown code.
    EXPECT_FALSE(empty.EnterCode(""));
    EXPECT_EQ(prompter.BoxTexts(), QStringList{FillOneCodeText});
}

TEST_F(GridTest, RecalculationDatesLinesAndTotalsThem)
{
    TestGrid g;
    // Fills the grid without price lookups, with codes T0, T1 and so on. The blank line at the end
    // is needed because Recalculate writes the total there.
    auto lines = [&g](const QVector<QPair<QString, QString>> &daysAndRates) {
        g.Clear();
        g.Rows.clear();
        for (const auto &dr : daysAndRates) {
            Line line = BlankLine();
            line[ColCode] = "T" + QString::number(g.Rows.size());
            line[ColDays] = dr.first;
            line[ColRate] = dr.second;
            g.Rows << line;
        }
        g.Rows << BlankLine();
    };
    struct Case {
        QVector<QPair<QString, QString>> lines;
        QString total;
    };
    // A blank rate or one that is no number counts as zero, so 5.5, "" and "x" total "05.50". The
    // total has at least two digits before the point, and rounding to two decimals hides the
    // binary error of 0.1 + 0.2.
    const Case cases[] = {
        {{{"", "150"}, {"", "99.5"}}, "249.50"},
        {{}, "00.00"},
        {{{"", "5.5"}, {"", ""}, {"", "x"}}, "05.50"},
        {{{"", "0.1"}, {"", "0.2"}}, "00.30"},
    };
    for (const Case &c : cases) {
        lines(c.lines);
        g.Recalculate(QDate(2026, 3, 10));
        EXPECT_EQ(g.Rows.last()[ColRate], c.total);
    }
    // A number of days is turned into a date, 10/03/2026 plus 2 giving 12/03/2026, while a full
    // date or an empty cell is kept.
    lines({{"2", "10"}, {"12/01/2026", "10"}, {"", "10"}});
    // A wrong serial number shows that the numbers are rewritten from the row order.
    g.Rows[1][ColSNo] = "9";
    g.Recalculate(QDate(2026, 3, 10));
    EXPECT_EQ(g.Rows[0][ColDays], "12/03/2026");
    EXPECT_EQ(g.Rows[1][ColDays], "12/01/2026");
    EXPECT_EQ(g.Rows[2][ColDays], "");
    EXPECT_EQ(g.Rows[1][ColSNo], "2");
    // Recalculation may run again on a later day. The count was replaced by its date in the first
    // run, so the day does not move on.
    g.Recalculate(QDate(2026, 3, 11));
    EXPECT_EQ(g.Rows[0][ColDays], "12/03/2026");  // a date stays the date
}

TEST_F(GridTest, LoadedLinesAndOutsourceLinesKeepTheirValues)
{
    Type({"WBCHEMO", "PLTHEMO"});
    ASSERT_TRUE(logic.Cmd_Save_Click());
    TestGrid &g = logic.Grid;
    // The save above is the first one in a new program folder, so its BookingID is 1.
    ASSERT_TRUE(g.Fill("1"));
    EXPECT_EQ(Codes(g), (QStringList{"WBCHEMO", "PLTHEMO"}));
    EXPECT_EQ(g.Rows[0][ColSNo], "1");
    EXPECT_EQ(g.Rows[0][ColDays], "10/03/2026");
    EXPECT_EQ(g.Rows.last()[ColRate], "180.00");
    prompter.Clear();
    EXPECT_FALSE(g.Fill("2"));
    EXPECT_EQ(prompter.BoxTexts().join(""), QString(Globel::NoEntryText) + "\r");

    // Loads the booking again so that WriteBack starts from two known lines, whatever the failed
    // Fill left behind.
    ASSERT_TRUE(g.Fill("1"));
    // Rows count from 0, so the line count, here 2, is the index of the entry row.
    g.Row = g.LineCount();
    g.WriteBack({{"5", "GLUF", "Glucose", "1", "60", "3"}, {"6", "TSH", "TSH", "2", "300", "3"}});
    EXPECT_EQ(Codes(g), (QStringList{"WBCHEMO", "PLTHEMO", "GLUF", "TSH"}));
    EXPECT_EQ(g.Rows[2][ColOutLab], "3");
    // Row has moved on to the entry row below the four lines.
    EXPECT_EQ(g.Row, 4);
    // The total is also returned as a number: 180 from the stored lines plus 60 and 300.
    EXPECT_EQ(g.Recalculate(QDate(2026, 3, 10)), 540);
}
