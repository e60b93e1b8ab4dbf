// The template run: both passes cut at the same rows, the page files they
// leave (golden files under data/), totals, groups and the run's failures.
#include "ReportFixture.h"

#include "platform/rtf/Rtf.h"
#include "reports/DesigRun.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Compares page files with data/<name>; TARVO_UPDATE_GOLDEN=1 writes them.
void ExpectGolden(const QString &name, const QByteArray &actual)
{
    const QString path = QStringLiteral(REPORTS_TEST_DATA "/") + name;
    // In this mode the file is written and the helper returns before comparing, so such a run says
    // nothing about whether the pages are right.
    if (qEnvironmentVariableIsSet("TARVO_UPDATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual);
        return;
    }
    QFile in(path);
    // A failed assertion leaves only this helper; the calling test goes on with its next page.
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(in.readAll(), actual) << "golden " << name.toStdString();
}

// Adds readers for the page files to the report fixture. A run leaves each page twice under Temp,
// as printer text in .TXT and as RTF in .LSR, and the tests compare both.
class DesigRun : public ReportFixture {
protected:
    QByteArray Page(int n, const QString &ext = ".TXT") const
    {
        // The number is padded to three digits, so page 1 is Temp/001.TXT.
        return ReadBytes(folder.FilePath(QString("Temp/%1%2").arg(n, 3, 10, QChar('0')).arg(ext)));
    }
    // The plain text of a laser page.
    QString LaserText(int n) const { return Rtf::PlainTextOfRtf(QString::fromLatin1(Page(n, ".LSR"))); }
    // Every page of a run of both passes against its golden files.
    void ExpectPages(const QString &name, int pages)
    {
        // Desig::Page is the run's own record, while plain Page(i) is the reader above; the
        // qualifier is needed because the member hides the other name. The count is asserted first
        // so that the loop reads only pages the run claims to have made.
        ASSERT_EQ(Desig::Page.PageNo, pages);
        for (int i = 1; i <= pages; ++i) {
            ExpectGolden(QString("%1-%2.TXT").arg(name).arg(i), Page(i));
            ExpectGolden(QString("%1-%2.laser.txt").arg(name).arg(i), LaserText(i).toUtf8());
        }
    }

    // Twenty lines a page. FF/1 puts a form feed after the last page too; the templates with F/0
    // have one only between pages. Long names such as Length and short ones such as L are both
    // accepted.
    const QStringList settings20 = {"[Setting", "Width/40,Length/20,FF/1,x/0,y/0,Last/0", "Setting]"};
};

TEST_F(DesigRun, PagesAreCutBeforeTheRowThatOverflowsInBothPasses)
{
    for (int i = 1; i <= 20; ++i)
        AddRow(i, QString("Patient %1").arg(i), i * 1.5);
    // Each line inside a block prints as one line, made of cells written
    // /kind;content;width;alignment;style. Alignment 0 fills on the right and 1 on the left, so
    // /LBL;Subtotal;10;0;0 gives "Subtotal" and two blanks. Style 1 is bold, and its printer codes
    // do not count towards the width.
    WriteTemplate("Paging", settings20 + QStringList{
        "[RH", "/LBL;REPORT;20;2;1", "/LBL;Rows of the fixture;20;0;0", "/FM;PAGENUMBER();12;0;0", "RH]",
        "[PH", "/LBL;Continued;10;0;0/FM;PAGENUMBERFROM();26;0;0", "PH]",
        "[DETAIL", "/FLD;Id;3;1;0/SUP;x;9;0;0/LBL; ;1;0;0/FLD;Patient;11;0;0/FLD;Amount;6;1;0", "DETAIL]",
        "[PF", "/FM;PAGENUMBERCONTINUE();24;0;0", "/LBL;Subtotal;10;0;0/GT;Grand(Amount);8;1;1", "PF]",
        "[RF", "/LBL;Total;10;0;0/GT;Grand(Amount);8;1;1", "RF]"});
    Desig::CreateReport("Select * From Rows Order By Id", "Paging");
    EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
    ExpectPages("paging", 2);
    // Page 1: the report header, 16 rows and the footer; the footer shows
    // the rows before the cut in both outputs.
    const QString first = Desig::FromPageBytes(Page(1));
    // Three lines of report header, 16 rows, two lines of footer, and the line end after the form
    // feed.
    EXPECT_EQ(first.count("\r\n"), 3 + 16 + 2 + 1);
    // PAGENUMBERCONTINUE names the page after the one it stands on.
    EXPECT_TRUE(first.contains("Continue to page No. 2"));
    // Rows 1 to 16 add up to 136 * 1.5 = 204; a cut one row later would show 229.5. The literal is
    // split after \x1b because E and F are hex digits and would otherwise be read as part of the
    // escape.
    EXPECT_TRUE(first.contains("Subtotal  \x1b" "E     204\x1b" "F"));
    EXPECT_TRUE(LaserText(1).contains("Subtotal       204"));
    // The total runs on across the cut: all 20 rows give 210 * 1.5 = 315.
    EXPECT_TRUE(LaserText(2).contains("Total          315"));
    EXPECT_EQ(TempFiles(), QStringList({"001.LSR", "001.TXT", "002.LSR", "002.TXT"}));
}

TEST_F(DesigRun, AMultiLineValueIsCutAcrossPages)
{
    AddRow(1, "A", 1);
    // Three lines in one cell on a five-line page force the cut to fall inside this row.
    AddRow(2, "B", 1, "D1", "line one\r\nline two\r\nline three");
    AddRow(3, "C", 1);
    WriteTemplate("Notes", QStringList{"[Setting", "W/40,L/5,F/0,x/0,y/0,Last/0", "Setting]",
        "[PH", "/LBL;Head;4;0;0/FM;PAGENUMBER();10;1;0", "PH]",
        "[DETAIL", "/FLD;Patient;2;0;0/FLD;Notes;10;0;0/LBL;end;3;0;0", "DETAIL]",
        "[PF", "/LBL;Foot;4;0;0/FM;PAGENUMBERCONTINUE();22;1;0", "PF]"});
    Desig::CreateReport("Select * From Rows Order By Id", "Notes");
    EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
    ExpectPages("notes", 2);
    // The footer of page 1 follows the value's line at which the count
    // passed the limit; the value goes on after page 2's header.
    EXPECT_TRUE(Desig::FromPageBytes(Page(1)).contains("line two\r\r\nFoot"));
    // The cell behind the value waits for the value's last line, so "end" of this row is printed
    // on page 2.
    EXPECT_TRUE(Desig::FromPageBytes(Page(2)).contains("Page No. 2\r\n\nline three\r\nend"));
}

TEST_F(DesigRun, TotalsTreatNullAsZeroAndPrintInBothOutputs)
{
    AddRow(1, "A", 10.5);
    // An invalid QVariant stores Null in Amount: the total must skip over it, 10.5 + 0 + 4 = 14.5,
    // and the row must still print.
    AddRow(2, "B", QVariant());
    AddRow(3, "C", 4);
    WriteTemplate("Sum", settings20 + QStringList{
        "[DETAIL", "/FLD;Patient;2;0;0/FLD;Amount;6;1;0", "DETAIL]",
        "[PF", "/LBL;Total;6;0;0/GT;Grand(Amount);6;1;0", "PF]"});
    Desig::CreateReport("Select * From Rows Order By Id", "Sum");
    EXPECT_TRUE(Desig::FromPageBytes(Page(1)).contains("Total   14.5\r\n"));
    EXPECT_TRUE(LaserText(1).contains("Total   14.5"));
    // The Null amount keeps its six columns as blanks. The first row follows the opening printer
    // codes directly.
    EXPECT_TRUE(Desig::FromPageBytes(Page(1)).startsWith("\x1bk2\x12" "A   10.5\r\nB       \r\n"))
        << "no report or page header";
}

TEST_F(DesigRun, TheWorkedExampleLine)
{
    // The name has 25 letters and its cell 20 columns, so the text is cut after T.
    AddRow(1, "ABCDEFGHIJKLMNOPQRSTUVWXY", 0);
    WriteTemplate("Example", settings20 + QStringList{
        "[DETAIL", "/LBL;Name:;8;0;0/FLD;Patient;20;0;1/FM;AGE();16;1;0", "DETAIL]",
        "[PF", "/FLD;Patient;6;0;2", "PF]"});
    Globel::Deredarion().Execute("Update Rows Set Patient = ?", {"ABCDEFGHIJKLMNOPQRSTUVWXY"});
    // The leading star asks for bold and is dropped before the value is padded: "*12.5" in six
    // columns gives "12.5" and two blanks. As the last row, it is also the one the page footer
    // reads.
    Globel::Deredarion().Execute("Insert Into Rows (Id, Patient, AgeYear, AgeMonth, AgeDay) Values (2, '*12.5', 0, 0, 0)");
    Desig::CreateReport("Select * From Rows Order By Id", "Example");
    const QByteArray page = Page(1);
    // AGE() ends in a blank of its own, so its 8 characters are pushed right by 8 blanks in the
    // 16-column cell.
    EXPECT_TRUE(page.startsWith("\x1bk2\x12Name:   \x1b" "EABCDEFGHIJKLMNOPQRST\x1b" "F        34 Yrs. \r\n"))
        << page.toStdString();
    // A "*" value in an italic cell: italic on, bold on, the value, bold off, italic off.
    EXPECT_TRUE(page.contains("\r\n\x1b" "4\x1b" "E12.5  \x1b" "F\x1b" "5\r\n")) << page.toStdString();

    // The laser page: the same characters, the name bold Courier New of 10 points.
    Globel::Settings.LaserPrinting = 1;
    // The run above has already left the .LSR page, so the laser switch can be set after it.
    ASSERT_TRUE(Desig::PrintReportFile(""));
    const Print::RecordedPage laser = printer.AllPages().at(0);
    EXPECT_TRUE(laser.Text().startsWith("Name:   ABCDEFGHIJKLMNOPQRST        34 Yrs. ")) << laser.Text().toStdString();
    // Font and weight belong to a run of text, not to the page, so the run holding the name is
    // looked up first. The assertion below must come before the iterator is used.
    const auto name = std::find_if(laser.runs.begin(), laser.runs.end(),
                                   [](const Print::TextRun &r) { return r.text.startsWith("ABCDEFGH"); });
    ASSERT_NE(name, laser.runs.end());
    EXPECT_TRUE(name->bold);
    EXPECT_EQ(name->family, "Courier New");
    EXPECT_EQ(name->pointSize, 10);
}

TEST_F(DesigRun, HeadersGroupsAndTheReportHeaderWithoutItsClosingTag)
{
    AddRow(1, "A", 1, "Lab");
    AddRow(2, "B", 1, "Lab");
    AddRow(3, "C", 1, "X-Ray");
    // "[RH" without "RH]": the first page starts with the page header.
    WriteTemplate("Groups", settings20 + QStringList{
        "[RH", "/LBL;never;5;0;0",
        "[PH", "/LBL;PH;2;0;0", "PH]",
        "[GHDept", "/LBL;Dept ;5;0;0/FLD;Dept;6;0;4", "GHDept]",
        "[DETAIL", "/FLD;Patient;2;0;0", "DETAIL]"});
    // The group header prints when Dept changes: once for A and B together and again before C.
    Desig::CreateReport("Select * From Rows Order By Id", "Groups");
    // Style 4 wraps its cell in ESC -1 and ESC -0, around the padded six columns. The laser text
    // has the same characters without the codes.
    EXPECT_EQ(Desig::FromPageBytes(Page(1)),
              "\x1bk2\x12PH\r\nDept \x1b-1Lab   \x1b-0\r\nA \r\nB \r\nDept \x1b-1X-Ray \x1b-0\r\nC \r\n\x0c\r\n");
    EXPECT_EQ(LaserText(1), "PH\nDept Lab   \nA \nB \nDept X-Ray \nC \n");
}

TEST_F(DesigRun, NoRowsEmptiesTheFolderAndLeavesNoPage)
{
    // A page from before must not survive a run that finds no rows, or it could be taken for the
    // new report.
    WriteBytes(folder.FilePath("Temp/001.TXT"), "old");
    WriteTemplate("Empty", settings20 + QStringList{"[DETAIL", "/FLD;Patient;2;0;0", "DETAIL]"});
    Desig::CreateReport("Select * From Rows", "Empty");
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"No Record Found/Selected  !!  "}));
    EXPECT_EQ(Desig::Page.PageNo, 0);
    EXPECT_TRUE(TempFiles().isEmpty());
    // The job takes the report's name even though no page was made.
    EXPECT_EQ(Globel::PrintJob.ReportName, "Empty");
}

TEST_F(DesigRun, KeepingTemporaryFilesLeavesTheLaterPagesOfAnEarlierRun)
{
    for (int i = 1; i <= 9; ++i)
        AddRow(i, QString("P%1").arg(i), i);
    // Two rows a page.
    WriteTemplate("TwoPerPage", QStringList{"[Setting", "W/40,L/2,F/0,x/0,y/0,Last/0", "Setting]",
                                            "[DETAIL", "/FLD;Patient;2;0;0", "DETAIL]", "[PF", "/LBL;-;1;0;0", "PF]"});
    // Nine rows at two a page make five pages, the last with one row.
    Desig::CreateReport("Select * From Rows Order By Id", "TwoPerPage");
    ASSERT_EQ(Desig::Page.PageNo, 5);
    // The last argument keeps the files in Temp. Three rows rewrite pages 1 and 2 in both outputs,
    // and pages 3 to 5 stay, so the folder still holds ten files while the page count is 2.
    Desig::CreateReport("Select * From Rows Where Id <= 3 Order By Id", "TwoPerPage", 0, true);
    EXPECT_EQ(Desig::Page.PageNo, 2);
    EXPECT_EQ(TempFiles().size(), 10);
    // Rows 5 and 6 can only come from the first run. A later page also lacks the opening printer
    // codes, which stand on page 1 alone.
    EXPECT_EQ(Page(3), "P5\r\nP6\r\n-\r\n\x0c\r\n") << "page 3 of the first run stays";
    Desig::CreateReport("Select * From Rows Where Id <= 3 Order By Id", "TwoPerPage");
    // Without the flag the folder is emptied first, leaving two pages in two outputs.
    EXPECT_EQ(TempFiles().size(), 4);
}

TEST_F(DesigRun, FailuresAreShownAndEndTheRunOrTheSection)
{
    AddRow(1, "A", 1);
    AddRow(2, "B", 2);
    struct Case {
        QString sql;
        QString report;
        QStringList lines;  // the template, none: no file
        QStringList boxes;
    };
    const QStringList detail = {"[DETAIL", "/FLD;Patient;2;0;0", "DETAIL]"};
    // Each row lists the exact boxes in order. The empty SQL is reported although that template
    // does not exist either, so it is checked first. A missing column in the group header ends the
    // run with one box, while in the detail block it ends only that section: two rows in two
    // passes give four boxes, text pass first.
    const Case cases[] = {
        {"", "Any", {}, {"Report sql not Found"}},
        {"Select * From Rows", "Missing", {}, {"File not found: " + folder.FilePath("Report/Missing.txt")}},
        {"Select * From Rows", "NoSettings", detail, {"The report template has no [Setting block"}},
        {"Select * From Rows", "NoColumn", settings20 + QStringList{"[GHWard", "/FLD;Ward;2;0;0", "GHWard]"} + detail,
         {"The recordset has no field named Ward."}},
        {"Select * From Rows", "BadCell",
         settings20 + QStringList{"[DETAIL", "/FLD;Patient;2;0;0/FLD;Ward;2;0;0/LBL;x;1;0;0", "DETAIL]"},
         {"Err create text", "Err create text", "Err. createtxtlaser", "Err. createtxtlaser"}},
        {"Select * From Rows", "../Rows", {}, {}},
    };
    for (const Case &c : cases) {
        // The boxes of the case before would otherwise be counted again.
        prompter.Clear();
        if (!c.lines.isEmpty())
            WriteTemplate(c.report, c.lines);
        Desig::CreateReport(c.sql, c.report);
        // A report name that leads out of the folder is refused with one box. Its wording is not
        // fixed here, only that there is some.
        if (c.report == "../Rows") {
            ASSERT_EQ(prompter.Boxes().size(), 1);
            EXPECT_FALSE(prompter.BoxTexts().at(0).isEmpty());
            continue;
        }
        EXPECT_EQ(prompter.BoxTexts(), c.boxes) << c.report.toStdString();
    }
    // The broken cell ended its section; what came before it stays.
    EXPECT_EQ(Page(1), "\x1b" "k2\x12" "A B \x0c\r\n");
}

TEST_F(DesigRun, PlaceholdersAreBoundFromTheWindowsToolTips)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // The tool tip ties a box to a placeholder. The window is the parent of each box and deletes
    // it.
    const auto box = [&](const QString &tip, const QString &text) {
        auto *b = new QLineEdit(text, &window);
        b->setObjectName("Txt_" + QString::number(layout->count()));
        b->setToolTip(tip);
        layout->addWidget(b);
    };
    box("", "no tip");
    box("FromDate", "05/06/2024");
    box("patient", "O'Brien");
    box("ToDate", "__/__/____");
    // The second box with this tip, differing only in case, must lose to the first one.
    box("Patient", "second");
    // A placeholder is replaced together with its quotes or # signs and the blanks around its
    // name, leaving a bare question mark. Nobody matches no box, so that part stays as written.
    const Desig::ReportQuery q = Desig::FillSqlParams(
        "Select * From Rows Where Dated >= #\" & FromDate & \"# And Patient = '\"&PATIENT&\"' And Id = ? "
        "And Dated <= #\"&ToDate&\"# And X = '\"&Nobody&\"'",
        &window, {7});
    EXPECT_EQ(q.sql.toStdString(), "Select * From Rows Where Dated >= ? And Patient = ? And Id = ? And Dated <= ? And X = '\"&Nobody&\"'");
    // Question marks are filled by position, so the given 7 has to land between the values found
    // before and after it.
    ASSERT_EQ(q.params.size(), 4);
    // The box text is day first: 05/06/2024 is 5 June. It is bound as a date, not as text.
    EXPECT_EQ(q.params.at(0), QVariant(QDate(2024, 6, 5)));
    // The apostrophe needs no escaping because the value is bound and never joins the SQL text.
    EXPECT_EQ(q.params.at(1), QVariant("O'Brien"));
    EXPECT_EQ(q.params.at(2), QVariant(7));
    EXPECT_FALSE(q.params.at(3).isValid()) << "the empty mask is Null";
}

TEST_F(DesigRun, TheTestResultReportTakesItsTemplateByTheHeaderSwitch)
{
    AddRow(1, "A", 1);
    Globel::Settings.PrintReportHeader = false;
    WriteTemplate("TESTRESULTWH", QStringList{"[Setting", "W/40,L/20,F/0,x/0,y/0,LastFooter/5", "Setting]",
                                              "[DETAIL", "/FLD;Patient;2;0;0", "DETAIL]", "[PF", "/LBL;F;1;0;0", "PF]"});
    WriteBytes(folder.FilePath("Temp/009.TXT"), "old");
    // The last argument asks to keep the files, but this report empties the folder all the same,
    // as the check of 009.TXT shows.
    Desig::CreateReport("Select * From Rows", "TestResult", 0, true);
    EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
    EXPECT_EQ(Globel::PrintJob.ReportName, "TESTRESULTWH");
    // The last page footer starts after line 5; the folder was emptied.
    EXPECT_EQ(Page(1), "\x1bk2\x12" "A \r\n\r\n\r\n\r\n\r\nF\r\n\r\n");
    EXPECT_FALSE(QFile::exists(folder.FilePath("Temp/009.TXT")));
}

// The last page footer of the test-result report starts at LastFooterLine:
// padded up to it on the last page only, and past it the lines used still
// count for the report footer's fit.
TEST_F(DesigRun, TheTestResultReportPushesItsLastPageFooterDown)
{
    struct Case {
        const char *name;
        int rows, length, lastFooter, reportFooterLines;
        QByteArray page1, lastPage;
        int pages;
        int laserPage, laserFooterLine;  // where the laser page's footer stands (from 0)
    };
    // The printer codes that open page 1; the later pages below start without them.
    const QByteArray head = "\x1bk2\x12";
    const auto rows = [](int n) { return QByteArray("A \r\n").repeated(n); };
    const auto blank = [](int n) { return QByteArray("\r\n").repeated(n); };
    const QByteArray footer = "F\r\n";
    const QByteArray reportFooter = QByteArray("R\r\n").repeated(21);
    const Case cases[] = {
        {"ends at line 30: ten line ends", 30, 66, 40, 0, head + rows(30) + blank(10) + footer + "\r\n", {}, 1, 1, 40},
        {"ends at line 45: none, and the fit counts 45", 45, 66, 40, 21,
         head + rows(45) + footer + "\x0c\r\n", reportFooter + "\r\n", 2, 1, 45},
        {"LastFooterLine 0: none", 30, 66, 0, 0, head + rows(30) + footer + "\r\n", {}, 1, 1, 30},
        {"only the last page is padded", 25, 20, 18, 0, head + rows(20) + footer + "\x0c\r\n",
         rows(5) + blank(13) + footer + "\r\n", 2, 2, 18},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table, so the rows of the last case have to go first.
        Globel::Deredarion().Execute("Delete From Rows");
        for (int i = 1; i <= c.rows; ++i)
            AddRow(i, "A", i);
        QStringList tpl{"[Setting", QString("W/40,L/%1,F/0,x/0,y/0,Last/%2").arg(c.length).arg(c.lastFooter),
                        "Setting]", "[DETAIL", "/FLD;Patient;2;0;0", "DETAIL]", "[PF", "/LBL;F;1;0;0", "PF]"};
        if (c.reportFooterLines > 0) {
            tpl << "[RF";
            for (int i = 0; i < c.reportFooterLines; ++i)
                tpl << "/LBL;R;1;0;0";
            tpl << "RF]";
        }
        WriteTemplate("TESTRESULT", tpl);
        // The lower-case name must still be treated as the test-result report.
        Desig::CreateReport(Desig::ReportQuery{"Select * From Rows Order By Id", {}}, "testresult");
        EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
        ASSERT_EQ(Desig::Page.PageNo, c.pages);
        EXPECT_EQ(Page(1), c.page1);
        if (c.pages > 1)
            EXPECT_EQ(Page(c.pages), c.lastPage);
        // The laser page is padded alike: its footer on the same line.
        const QStringList laser = LaserText(c.laserPage).split('\n');
        // value() gives an empty string past the end, so a page that is too short fails the
        // comparison instead of reading outside the list.
        EXPECT_EQ(laser.value(c.laserFooterLine), "F") << LaserText(c.laserPage).toStdString();
    }
}

TEST_F(DesigRun, TheTestResultReportInLaserModeMakesItsLsrTemplateFromTheText)
{
    AddRow(1, "A", 1);
    Globel::Settings.LaserPrinting = 1;
    // The fixture has only the .txt template, while a laser run of this report looks for one
    // ending in .Lsr.
    Globel::PrintJob.PageExtension = ".LSR";
    WriteTemplate("TESTRESULT", QStringList{"[Setting", "W/40,L/20,F/0,x/0,y/0,Last/0", "Setting]", "[DETAIL",
                                            "/FLD;Patient;2;0;0", "DETAIL]"});
    Desig::CreateReport("Select * From Rows", "TESTRESULT");
    EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
    EXPECT_EQ(Globel::PrintJob.ReportName, "TESTRESULT");
    // The template is copied byte for byte, and the text template stays in place.
    EXPECT_EQ(ReadBytes(folder.FilePath("Report/TESTRESULT.Lsr")), ReadBytes(folder.FilePath("Report/TESTRESULT.txt")));
    EXPECT_EQ(LaserText(1).split('\n').value(0), "A ");

    // Neither template: the run shows why and ends.
    QFile::remove(folder.FilePath("Report/TESTRESULT.Lsr"));
    // Removing the .Lsr alone would not do, since the run would make it again from this file.
    QFile::remove(folder.FilePath("Report/TESTRESULT.txt"));
    Desig::CreateReport("Select * From Rows", "TESTRESULT");
    ASSERT_EQ(prompter.BoxTexts().size(), 1);
    EXPECT_TRUE(prompter.BoxTexts().at(0).contains("TESTRESULT.Lsr")) << prompter.BoxTexts().at(0).toStdString();
}

} // namespace

namespace {

// Runs outside the fixture because it needs the demo database, so it opens the databases, sets the
// printer codes and makes the folders itself before the run.
TEST(DesigRunOnTheDelivered, TheLetterheadTemplateOverOwner)
{
    TestProgramFolder folder(TestProgramFolder::Demo);
    ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
    Globel::OpenMainDeredarions(folder.MainDb());
    Forms::ScriptedPrompter prompter;
    Print::RecordingBackend printer;
    Desig::InitPrinterCodes();
    // The print job is global, so it is reset to keep values of earlier tests out of this run.
    Globel::PrintJob = Globel::PrintJobRecord();
    QDir(folder.Path()).mkpath("Report");
    QDir(folder.Path()).mkpath("Temp");
    QFile t(folder.FilePath("Report/LHead.txt"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // There is no detail block: a report header alone must still give one page. In CONCAT the &
    // signs part the pieces, so the comma and the blank between the two fields are plain text to
    // print.
    t.write("[Setting\r\nW/80,L/66,F/1,x/0,y/0,Last/0\r\nSetting]\r\n"
            "[RH\r\n/FLD;Owner;40;2;7\r\n/FLD;OwnDegree;40;2;0\r\n/FM;CONCAT(OwnAdd1&, &OwnAdd2);40;2;0\r\nRH]\r\n");
    t.close();
    Desig::CreateReport("Select * From Owner Where CCode = 'C01'", "LHead");
    EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
    ASSERT_EQ(Desig::Page.PageNo, 1);
    QFile page(folder.FilePath("Temp/001.TXT"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = Desig::FromPageBytes(page.readAll());
    EXPECT_TRUE(text.contains("Dr. A. Demo")) << text.toStdString();
    EXPECT_TRUE(text.contains("12 Station Road, Old Town"));
    // The databases opened above are global and live in the temporary folder, so they are closed
    // before that folder goes out of scope.
    Globel::CloseDeredarions();
}

} // namespace
