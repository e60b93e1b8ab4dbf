// Laying out definitions over rows: groups, totals, page breaks, pictures,
// rich text, parameters and sub-reports.
#include "platform/reportengine/ReportLayout.h"
#include "tests/platform/reportengine/ReportFixtures.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace ReportEngine;
using namespace ReportFixtures;

namespace {

// Fixes the print date, so that expected texts such as "24/12/2026" do not depend on the day of
// the run. Parameters and sub-reports stay empty for the test to fill in.
ReportData WithRows(Db::Recordset rows)
{
    ReportData data;
    data.rows = std::move(rows);
    data.printDate = QDateTime(QDate(2026, 12, 24), QTime(9, 30));
    return data;
}

// Reads no file; the name only labels messages. A faulty definition throws, which fails the
// calling test.
Definition Parse(const QByteArray &json)
{
    return ParseDefinition(json, QStringLiteral("Report/T.rpt"));
}

// Collects the texts in the order the layout placed them, page after page, or from one page
// counted from 0. Empty texts are left out, so a field that prints nothing leaves no trace in the
// lists compared below. A page number past the end gives an empty list.
QStringList Texts(const LaidOutReport &report, int page = -1)
{
    QStringList texts;
    for (int p = 0; p < report.pages.size(); ++p)
        if (page < 0 || p == page)
            for (const PageItem &item : report.pages[p].items)
                if (item.kind == PageItem::Text && !item.text.isEmpty())
                    texts << item.text;
    return texts;
}

} // namespace

// Two group levels (the outer one on a new page), sums and counts per group,
// page and report, a page that overflows, a "*" value printed bold, a
// picture, a "0" picture that prints nothing, a column the rows lack, page
// numbers of all pages and a rich-text note.
TEST(ReportLayout, FixtureLaysOutAsItsGoldenPages)
{
    const Definition def = LoadDefinitionFile(DataFile("Fixture.rpt"), QStringLiteral("Fixture.rpt"));
    const LaidOutReport report = Layout(def, WithRows(FixtureRows()));
    // The whole layout is compared as one text, so a change of position or format anywhere in the
    // fixture shows here. A golden file that cannot be read gives an empty text and fails the
    // comparison.
    EXPECT_EQ(PagesAsText(report).toStdString(),
              QString::fromUtf8(FileBytes(DataFile("Fixture.pages.txt"))).toStdString());
}

TEST(ReportLayout, NoRowsGivesOnePageWithHeadersFootersAndZeroTotals)
{
    const Definition def = LoadDefinitionFile(DataFile("Fixture.rpt"), QStringLiteral("Fixture.rpt"));
    // The rows lack most of the columns the fixture's definition names, which must not matter when
    // there is nothing to print.
    const LaidOutReport report = Layout(def, WithRows(Rows({"GroupName", "Value"}, {})));
    ASSERT_EQ(report.pages.size(), 1);
    // No group text appears because no group ever starts, while the totals print as zeros instead
    // of staying blank.
    EXPECT_EQ(Texts(report), QStringList({"Fixture", "Page 1 of 1", "Report total", "0.00", "0", "0.00",
                                          "24/12/2026"}));
}

TEST(ReportLayout, FieldsFindColumnsInAnyCaseAndByTable)
{
    // Two columns share the base name TestCode, so only the table in front tells them apart;
    // "ITEM" has no table and is found by its name alone.
    const Definition def = Parse(R"({"format": "tarvo-report", "version": 1, "bands": {"detail": {"height": 5,
        "items": [{"kind": "field", "column": "test.testcode", "x": 0, "y": 0, "width": 30},
                  {"kind": "field", "column": "TestItem.TestCode", "x": 30, "y": 0, "width": 30},
                  {"kind": "field", "column": "ITEM", "x": 60, "y": 0, "width": 30},
                  {"kind": "field", "column": "Dated", "format": "dd/MM/yyyy", "x": 90, "y": 0, "width": 30}]}}})");
    // Rows splits a name at its last dot, which makes "Test.TestCode" the column TestCode of table
    // Test. The date has no time given, and its pattern puts the day first: 4 March becomes
    // "04/03/2026".
    const LaidOutReport report = Layout(
        def, WithRows(Rows({"Test.TestCode", "TestItem.TestCode", "Item", "Dated"},
                           {{"HEMO", "HEMO-1", "Haemoglobin", QDateTime(QDate(2026, 3, 4), QTime())}})));
    EXPECT_EQ(Texts(report), QStringList({"HEMO", "HEMO-1", "Haemoglobin", "04/03/2026"}));
}

TEST(ReportLayout, LongTextGrowsItsBandAndPushesTheNextRowDown)
{
    // At 20 mm the long text cannot stand on one line, and the layout makes a separate page item
    // of each line.
    const Definition def = Parse(R"({"format": "tarvo-report", "version": 1, "bands": {"detail": {"height": 6,
        "items": [{"kind": "field", "column": "Item", "x": 0, "y": 0, "width": 20}]}}})");
    const QString longText = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    const LaidOutReport report = Layout(def, WithRows(Rows({"Item"}, {{longText}, {"next"}})));
    const QVector<PageItem> &items = report.pages.at(0).items;
    // Guards the index size() - 2 used below and demands at least three lines of long text before
    // the item of the second row.
    ASSERT_GT(items.size(), 3);
    QStringList words;
    // Stops before the last item, which belongs to the second row.
    for (int i = 0; i + 1 < items.size(); ++i)
        words << items[i].text;
    // Joining the lines with single spaces gives the text back, so a break drops the space it
    // falls on and loses no word.
    EXPECT_EQ(words.join(' '), longText);
    const PageItem &next = items.last();
    EXPECT_EQ(next.text, "next");
    // The 0.01 mm allows for rounding where the next row begins exactly at the bottom of the last
    // line.
    EXPECT_GT(next.rect.top(), items[items.size() - 2].rect.bottom() - 0.01);
    // The band starts at the 15 mm top margin. Had it kept its 6 mm, the next row would begin at
    // 21 mm, so anything beyond 21.1 mm proves that it grew.
    EXPECT_GT(next.rect.top(), 15 + 6 + 0.1);  // below a band that grew past its 6 mm
}

TEST(ReportLayout, ParametersTakeTheirValuesElseTheirDefaults)
{
    const Definition def = Parse(R"({"format": "tarvo-report", "version": 1,
        "parameters": [{"name": "Title", "default": "Untitled"}, {"name": "From"}],
        "bands": {"reportHeader": {"height": 5, "items": [
            {"kind": "parameter", "name": "Title", "x": 0, "y": 0, "width": 40},
            {"kind": "parameter", "name": "From", "x": 40, "y": 0, "width": 40}]}}})");
    ReportData data;
    // "From" has neither value nor default and prints as an empty text, which Texts leaves out.
    // The report header prints although there are no rows.
    EXPECT_EQ(Texts(Layout(def, data)), QStringList({"Untitled"}));
    data.parameters.insert("From", "01/12/2026");
    data.parameters.insert("Title", "Rate list");
    // The same definition is laid out again: values belong to the data, and the first run has not
    // fixed the defaults in it. The order follows the items, not the order of insertion.
    EXPECT_EQ(Texts(Layout(def, data)), QStringList({"Rate list", "01/12/2026"}));
}

TEST(ReportLayout, SubreportsPrintTheirOwnRowsInTheirPlaceAndFollowTheirLink)
{
    // In the link, "column" names a column of the sub-report's rows and "to" one of the current
    // main row; only rows where the two agree are printed. "Notes" has no link and prints all its
    // rows.
    const Definition def = Parse(R"({"format": "tarvo-report", "version": 1,
        "bands": {
          "detail": {"height": 5, "items": [
            {"kind": "field", "column": "TestCode", "x": 0, "y": 0, "width": 30},
            {"kind": "subreport", "name": "Lines", "x": 10, "y": 5, "link": {"column": "Code", "to": "TestCode"}}]},
          "reportFooter": {"height": 5, "items": [
            {"kind": "subreport", "name": "Notes", "x": 0, "y": 0}]}},
        "subreports": {
          "Lines": {"bands": {"detail": {"height": 5, "items": [
              {"kind": "field", "column": "Item", "x": 0, "y": 0, "width": 30}]},
            "reportFooter": {"height": 5, "items": [{"kind": "count", "x": 0, "y": 0, "width": 10}]}}},
          "Notes": {"bands": {"detail": {"height": 5, "items": [
              {"kind": "field", "column": "Note", "x": 0, "y": 0, "width": 60}]}}}}})");
    ReportData data = WithRows(Rows({"TestCode"}, {{"HB"}, {"GLU"}}));
    // The rows stand in another order than the main rows, so taking them in sequence instead of by
    // link would fail. The keys "lines" and "NOTES" differ in case from the names in the
    // definition and are still found.
    data.subreports.insert("lines", Rows({"Code", "Item"}, {{"GLU", "Glucose"}, {"HB", "Haemoglobin"},
                                                            {"HB", "Haematocrit"}}));
    data.subreports.insert("NOTES", Rows({"Note"}, {{"Fasting sample"}}));
    const LaidOutReport report = Layout(def, data);
    // The count in the sub-report's footer starts afresh for each main row: 2 for HB, then 1 for
    // GLU.
    EXPECT_EQ(Texts(report), QStringList({"HB", "Haemoglobin", "Haematocrit", "2", "GLU", "Glucose", "1",
                                          "Fasting sample"}));
    // A sub-report stands at its item's left edge.
    for (const PageItem &item : report.pages[0].items)
        if (item.text == "Haemoglobin")
            EXPECT_DOUBLE_EQ(item.rect.left(), 15 + 10);
}

TEST(ReportLayout, SubreportWithoutRowsPrintsOnlyItsReportBands)
{
    const Definition def = Parse(R"({"format": "tarvo-report", "version": 1,
        "bands": {"reportHeader": {"height": 5, "items": [{"kind": "subreport", "name": "S", "x": 0, "y": 0}]}},
        "subreports": {"S": {"bands": {
            "reportHeader": {"height": 5, "items": [{"kind": "text", "text": "Lines", "x": 0, "y": 0, "width": 20}]},
            "detail": {"height": 5, "items": [{"kind": "field", "column": "Item", "x": 0, "y": 0, "width": 20}]}}}}})");
    // No rows are supplied under the name "S" at all, and this counts as an empty sub-report, not
    // as an error.
    EXPECT_EQ(Texts(Layout(def, ReportData())), QStringList({"Lines"}));
}

TEST(ReportLayout, NamedFormatsWinOverPatterns)
{
    // The format is registered by name outside any definition, before the layout that looks it up.
    RegisterFormat("Shout", [](const QVariant &v) { return v.toString().toUpper() + "!"; });
    const Definition def = Parse(R"({"format": "tarvo-report", "version": 1, "bands": {"detail": {"height": 5,
        "items": [{"kind": "field", "column": "A", "format": "Shout", "x": 0, "y": 0, "width": 30},
                  {"kind": "field", "column": "B", "format": "0.00", "x": 30, "y": 0, "width": 30}]}}})");
    // The value of B is the string "2.5", so a number pattern also applies to text that reads as a
    // number.
    EXPECT_EQ(Texts(Layout(def, WithRows(Rows({"A", "B"}, {{"fine", "2.5"}})))), QStringList({"FINE!", "2.50"}));
}

TEST(ReportLayout, ReportHeaderStandsAboveTheFirstPageHeaderOnly)
{
    // The margins leave 50 - 5 - 5 = 40 mm. Page one holds the title, the heading and two rows, 10
    // + 6 + 20 = 36 mm, and a third row would need 46. Page two has no title, so its heading and
    // two rows take 26 mm.
    const Definition def = Parse(R"({"format": "tarvo-report", "version": 1,
        "page": {"size": {"width": 100, "height": 50}, "margins": {"left": 5, "top": 5, "right": 5, "bottom": 5}},
        "bands": {
          "reportHeader": {"height": 10, "items": [{"kind": "text", "text": "Title", "x": 0, "y": 0, "width": 50}]},
          "pageHeader": {"height": 6, "items": [{"kind": "text", "text": "Heading", "x": 0, "y": 0, "width": 50}]},
          "detail": {"height": 10, "items": [{"kind": "field", "column": "A", "x": 0, "y": 0, "width": 50}]}}})");
    const LaidOutReport report = Layout(def, WithRows(Rows({"A"}, {{"1"}, {"2"}, {"3"}, {"4"}})));
    ASSERT_EQ(report.pages.size(), 2);
    EXPECT_EQ(Texts(report, 0), QStringList({"Title", "Heading", "1", "2"}));
    EXPECT_EQ(Texts(report, 1), QStringList({"Heading", "3", "4"}));
    // Item 0 is the title and item 1 the heading, which starts at the 5 mm margin plus the 10 mm
    // band above it.
    EXPECT_DOUBLE_EQ(report.pages[0].items[1].rect.top(), 15);  // below the 10 mm title
}
