/*
 * Checks the logic of a browse list without a window: widths and heights, the texts a load yields,
 * then searching, sorting, marking and filtering. Rows are addressed from 1 and columns from 0.
 * Most of the tools act on the column the cursor stands in, so the tests call MoveTo() before they
 * use one. Searching and sorting move the rows themselves, so a row number used afterwards refers
 * to the new order.
 */
#include "core/BrowseList.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

using Globel::BrowseList;
using Shade = BrowseList::Shade;

// Nested initializer lists let each cell convert to QVariant by itself, so one row can mix
// numbers, texts, dates and a null value.
QVector<QVector<QVariant>> Rows(std::initializer_list<std::initializer_list<QVariant>> rows)
{
    QVector<QVector<QVariant>> out;
    for (const auto &r : rows)
        out.append(QVector<QVariant>(r));
    return out;
}

// Takes in hidden rows too, which makes it the check for row order.
QStringList Column(const BrowseList &list, int col)
{
    QStringList texts;
    for (int r = 1; r <= list.RowCount(); ++r)
        texts << list.Text(r, col);
    return texts;
}

// Filtered rows still count in RowCount(), so the effect of a filter has to be read through
// IsHidden().
QStringList VisibleColumn(const BrowseList &list, int col)
{
    QStringList texts;
    for (int r = 1; r <= list.RowCount(); ++r)
        if (!list.IsHidden(r))
            texts << list.Text(r, col);
    return texts;
}

TEST(BrowseListWidths, FromDefinedSizes)
{
    struct Case { qint64 size; int firstLength; int width; };
    // The sizes sit on both sides of each step: 16 gives 800 and 17 gives 1200, 30 gives 1200 and
    // 31 gives 2500. Above 50 the first value's length decides as well: 11 characters give 2500,
    // while 10 leave the 1500 passed in below.
    const Case cases[] = {
        {4, 3, 800}, {16, 20, 800}, {17, 3, 1200}, {20, 3, 1200}, {30, 3, 1200}, {31, 3, 2500},
        {50, 3, 2500}, {51, 11, 2500}, {255, 40, 2500},
        {100, 10, 1500},        // a short first value leaves the width as it was
        {1073741823, 0, 3500},  // memo
        {2147483647, 0, 1000},  // any other large size
    };
    for (const Case &c : cases)
        EXPECT_EQ(BrowseList::WidthForSize(c.size, c.firstLength, 1500), c.width) << c.size;
}

TEST(BrowseListWidths, HiddenPresetKeptOneColumnWide)
{
    BrowseList list;
    list.Load({{"DoctorID", 4}, {"Doctor", 20}, {"Notes", 1073741823}},
              Rows({{1, "Smith", "x"}}), {5, 9000, BrowseList::DefaultWidth});
    EXPECT_EQ(list.Width(0), 0);  // 5 twips is less than a pixel: hidden
    EXPECT_EQ(list.Width(1), 1200);  // a large preset is replaced by the rule
    EXPECT_EQ(list.Width(2), 3500);
    EXPECT_EQ(list.Header(1), "DOCTOR");

    BrowseList one;
    // A single column gets 4000, not the 1200 that size 20 gives among several columns.
    one.Load({{"Doctor", 20}}, Rows({{"Smith"}}));
    EXPECT_EQ(one.Width(0), 4000);
}

TEST(BrowseListHeights, LinesOfTheLongestCellRoundHalfToEven)
{
    const QVector<int> widths{1000, 0};
    // At width 1000 a line holds 10 characters and is 300 high. 25 characters make 2.5 lines,
    // rounded to 2 and so 600; 35 make 3.5, rounded to 4 and so 1200. Empty cells still take one
    // line.
    EXPECT_EQ(BrowseList::RowHeightFor({"", ""}, widths), 300);
    EXPECT_EQ(BrowseList::RowHeightFor({QString(25, 'x'), ""}, widths), 600);   // 2.5 lines
    EXPECT_EQ(BrowseList::RowHeightFor({QString(35, 'x'), ""}, widths), 1200);  // 3.5 lines
    EXPECT_EQ(BrowseList::RowHeightFor({"x", QString(500, 'x')}, widths), 300);  // hidden column ignored
}

TEST(BrowseListLoad, DateColumnsShowDayFirst)
{
    BrowseList list;
    list.Load({{"Dated", 8}, {"Patient", 30}},
              Rows({{QDate(2009, 3, 18), "A"}, {QVariant(), "B"}, {"2009-12-18", "C"}}));
    EXPECT_EQ(Column(list, 0), QStringList({"18/03/2009", "", "18/12/2009"}));
}

class BrowseListTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "Ab" begins three of the names and stands inside the two others, and 10 June occurs
        // twice. This lets the tests tell a match at the start from one inside, and see whether
        // equal keys keep their order.
        list.Load({{"Code", 10}, {"Name", 30}, {"Dated", 8}},
                  Rows({{"B1", "Lab One", QDate(2024, 6, 4)},
                        {"A1", "abc", QDate(2024, 6, 5)},
                        {"A2", "xLABy", QDate(2024, 6, 10)},
                        {"C1", "Ab", QDate(2024, 6, 11)},
                        {"A3", "AB", QDate(2024, 6, 10)}}));
        list.Start(0);
    }
    BrowseList list;
};

TEST_F(BrowseListTools, TypeAheadLiftsMatchesInOrder)
{
    list.MoveTo(3, 1);
    QString search;
    bool matched = false;
    // The caller holds the search text, and each accepted key is added to it. Matching ignores
    // case and looks at the start of the cell, so "Lab One" and "xLABy" stay below the three
    // matches.
    EXPECT_TRUE(list.TypeAhead(search, 'A', &matched));
    EXPECT_TRUE(list.TypeAhead(search, 'B', &matched));
    EXPECT_TRUE(matched);
    EXPECT_EQ(search, "AB");
    EXPECT_EQ(Column(list, 1), QStringList({"abc", "Ab", "AB", "Lab One", "xLABy"}));
    EXPECT_EQ(list.Row(), 1);
    EXPECT_EQ(list.At(2, 1).shade, Shade::Highlight);
    EXPECT_EQ(list.At(4, 1).shade, Shade::Plain);

    // A refused key returns false and leaves both the search text and the row order alone.
    EXPECT_FALSE(list.TypeAhead(search, '%'));
    EXPECT_EQ(search, "AB");
    EXPECT_EQ(Column(list, 1), QStringList({"abc", "Ab", "AB", "Lab One", "xLABy"}));
}

TEST_F(BrowseListTools, FindBoldsAndASecondFindClearsTheFirst)
{
    list.MoveTo(1, 1);
    EXPECT_TRUE(list.Find("LAB"));
    EXPECT_EQ(Column(list, 1).mid(0, 2), QStringList({"Lab One", "xLABy"}));
    EXPECT_TRUE(list.At(1, 1).bold);
    EXPECT_TRUE(list.At(2, 1).bold);
    EXPECT_EQ(list.LastFindCol(), 1);

    // Unlike TypeAhead(), Find() also matches inside a cell. Lifting "abc" pushes the two earlier
    // finds down to rows 2 and 3, where the loop checks that their bold is gone.
    EXPECT_TRUE(list.Find("abc"));
    EXPECT_EQ(list.Text(1, 1), "abc");
    for (int r = 2; r <= list.RowCount(); ++r)
        EXPECT_FALSE(list.At(r, 1).bold) << r;
    EXPECT_FALSE(list.Find("zzz"));
}

TEST_F(BrowseListTools, SortsDatesAsDatesAndNumbersAsNumbers)
{
    list.MoveTo(1, 2);
    list.Sort(false);
    EXPECT_EQ(Column(list, 2), QStringList({"11/06/2024", "10/06/2024", "10/06/2024", "05/06/2024", "04/06/2024"}));
    EXPECT_EQ(Column(list, 0).mid(1, 2), QStringList({"A2", "A3"}));  // equal dates keep their order

    BrowseList nums;
    // Compared as texts these would sort as "", "100", "20", "3"; the expected order shows that
    // values are compared, with the empty cell first.
    nums.Load({{"Rate", 8}}, Rows({{"100"}, {"20"}, {"3"}, {""}}));
    nums.Start(0);
    nums.Sort(true);
    EXPECT_EQ(Column(nums, 0), QStringList({"", "3", "20", "100"}));
}

TEST_F(BrowseListTools, FilterBySelectionOfMarksOrTheCursorCell)
{
    list.MoveTo(2, 0);  // A1
    list.ToggleMark();
    list.MoveTo(4, 0);  // C1
    list.ToggleMark();
    EXPECT_EQ(list.At(2, 0).shade, Shade::Mark);
    list.FilterBySelection();
    EXPECT_EQ(VisibleColumn(list, 0), QStringList({"A1", "C1"}));
    EXPECT_EQ(list.Row(), 1);
    EXPECT_EQ(list.At(1, 0).shade, Shade::Highlight);  // marks cleared, cursor on row 1

    // Without marks the cursor's cell is the selection; filters add up.
    list.MoveTo(1, 0);
    // The filter run from row 1 keeps A1 and not B1, which was loaded first, so by now row 1 no
    // longer stands for the hidden B1.
    list.FilterBySelection();
    EXPECT_EQ(VisibleColumn(list, 0), QStringList({"A1"}));

    list.RemoveFilter(300);
    EXPECT_EQ(VisibleColumn(list, 0).size(), 5);

    // Texts are compared exactly.
    list.MoveTo(1, 1);
    // Finds the row by its text, so the test does not depend on the order the filters left. The
    // loop ends because "AB" is among the loaded rows.
    while (list.Text(list.Row(), 1) != "AB")
        list.MoveTo(list.Row() + 1, 1);
    list.FilterBySelection();
    EXPECT_EQ(VisibleColumn(list, 1), QStringList({"AB"}));
}

TEST_F(BrowseListTools, FilterByDateRangeInclusiveAndOneDay)
{
    list.MoveTo(1, 2);
    EXPECT_TRUE(list.CurrentIsDate());
    list.Sort(true);
    list.FilterByDates(2, QDate(2024, 6, 5), QDate(2024, 6, 10));
    EXPECT_EQ(VisibleColumn(list, 2), QStringList({"05/06/2024", "10/06/2024", "10/06/2024"}));
    // The second range narrows the first one. A2 still precedes A3 because the sort kept the order
    // of equal dates.
    list.FilterByDates(2, QDate(2024, 6, 10), QDate(2024, 6, 10));
    EXPECT_EQ(VisibleColumn(list, 0), QStringList({"A2", "A3"}));
    list.MoveTo(1, 0);
    EXPECT_FALSE(list.CurrentIsDate());
}

TEST_F(BrowseListTools, CursorShadesRefreshAndChosenRow)
{
    EXPECT_EQ(list.At(1, 0).shade, Shade::Highlight);
    EXPECT_EQ(list.At(2, 0).shade, Shade::Grid);
    list.MoveTo(2, 0);
    // A cell the cursor has left turns Plain, not back to the Grid shade it had before the first
    // visit.
    EXPECT_EQ(list.At(1, 0).shade, Shade::Plain);
    EXPECT_EQ(list.At(2, 0).shade, Shade::Highlight);
    list.ToggleMark();
    list.MoveTo(3, 0);
    EXPECT_EQ(list.At(2, 0).shade, Shade::Mark);  // leaving keeps a mark

    EXPECT_EQ(list.CurrentRowTexts(), QStringList({"A2", "xLABy", "10/06/2024"}));

    list.Refresh();
    EXPECT_EQ(list.Row(), 1);
    EXPECT_EQ(list.Col(), 0);
    EXPECT_EQ(list.At(2, 0).shade, Shade::Plain);
    EXPECT_EQ(list.At(1, 0).shade, Shade::Highlight);
}

} // namespace
