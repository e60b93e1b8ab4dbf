// The printer codes, the page state and the page files.
#include "ReportFixture.h"

#include "reports/Desig.h"

#include <QTextDocument>

namespace {

QByteArray bytes(const QString &codes)
{
    return Desig::ToPageBytes(codes);
}

TEST(DesigCodes, TheTwelveStylesWrapTextInTheirBytesAndNameTheirLaserFont)
{
    Desig::InitPrinterCodes();
    struct Case {
        int style;
        const char *on;
        const char *off;
        double points;
        bool bold, italic, underline;
    };
    // The literals are split before E, F, 4 and 5 because a hex escape would swallow them as
    // digits. Each off string undoes its on string in reverse order: style 6 starts with 0x0f, ESC
    // E and ends with ESC F, 0x12. Style 3 is bold for the laser although its bytes hold no ESC E.
    const Case cases[] = {
        {0, "", "", 10, false, false, false},
        {1, "\x1b" "E", "\x1b" "F", 10, true, false, false},
        {2, "\x1b" "4", "\x1b" "5", 10, false, true, false},
        {3, "\x1b\x0e", "\x14", 13, true, false, false},
        {4, "\x1b-1", "\x1b-0", 10, false, false, true},
        {5, "\x0f", "\x12", 8, false, false, false},
        {6, "\x0f\x1b" "E", "\x1b" "F\x12", 8, true, false, false},
        {7, "\x1bG\x1b" "E\x1b\x0e\x1bw1", "\x1bw0\x14\x1b" "F\x1bH", 20, true, false, false},
        {8, "\x1b" "4\x1b" "E", "\x1b" "F\x1b" "5", 10, true, true, false},
        {9, "\x1b" "4\x1b" "E\x1b-1", "\x1b-0\x1b" "F\x1b" "5", 10, true, true, true},
        {10, "\x1b" "E\x1b-1", "\x1b-0\x1b" "F", 10, true, false, true},
        {11, "\x1bG\x1b" "E\x1b\x0e\x1bw1\x1b-1", "\x1b-0\x1bw0\x14\x1b" "F\x1bH", 20, true, false, true},
    };
    for (const Case &c : cases) {
        const Desig::Style *s = Desig::StyleOf(c.style);
        ASSERT_NE(s, nullptr) << c.style;
        EXPECT_EQ(bytes(s->on), QByteArray(c.on)) << "style " << c.style;
        EXPECT_EQ(bytes(s->off), QByteArray(c.off)) << "style " << c.style;
        EXPECT_EQ(s->laserPoints, c.points) << "style " << c.style;
        EXPECT_EQ(s->bold, c.bold) << "style " << c.style;
        EXPECT_EQ(s->italic, c.italic) << "style " << c.style;
        EXPECT_EQ(s->underline, c.underline) << "style " << c.style;
    }
    // Style numbers run from 0 to 11. Outside that range StyleOf returns null, so its result needs
    // a check before use.
    EXPECT_EQ(Desig::StyleOf(-1), nullptr);
    EXPECT_EQ(Desig::StyleOf(12), nullptr);
    EXPECT_EQ(bytes(Desig::PrinterCodes.FormFeed), "\x0c");
    EXPECT_EQ(bytes(Desig::PrinterCodes.Typeface), "\x1bk2");
    EXPECT_EQ(bytes(Desig::PrinterCodes.Reset), "\x1b@");
    EXPECT_EQ(bytes(Desig::PrinterCodes.DoubleStrikeOn + Desig::PrinterCodes.DoubleStrikeOff
                    + Desig::PrinterCodes.Elite),
              "\x1bG\x1bH\x1bM");
}

TEST(DesigAlign, CutsPadsAndCentres)
{
    struct Case {
        QString text;
        int width;
        QString left, right, centre;
    };
    // Text that is too long is cut alike for all three alignments: 10 characters in 6 columns keep
    // 4 and add "..". When centring leaves an odd number of blanks, the extra one goes to the
    // right: "abc" in 8 has 5 to spare, 2 before and 3 after.
    const Case cases[] = {
        {"ABCDEFGHIJ", 6, "ABCD..", "ABCD..", "ABCD.."},
        {"abc", 8, "abc     ", "     abc", "  abc   "},
        {"abcd", 9, "abcd     ", "     abcd", "  abcd   "},
        {"abc", 3, "abc", "abc", "abc"},
        {"abc", 1, "a", "a", "a"},  // too narrow for ".."
        {"abc", 0, "", "", ""},
        {"abc", -3, "", "", ""},
        {"", 2, "  ", "  ", "  "},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Desig::AlignLeft(c.text, c.width), c.left) << c.text.toStdString() << " in " << c.width;
        EXPECT_EQ(Desig::AlignRight(c.text, c.width), c.right) << c.text.toStdString() << " in " << c.width;
        // AlignCentre takes the width first, the other two take the text first.
        EXPECT_EQ(Desig::AlignCentre(c.width, c.text), c.centre) << c.text.toStdString() << " in " << c.width;
    }
}

TEST(DesigPageState, NewLinesCountsUpAndDownAndResetStartsAtPageOne)
{
    // Desig::Page is shared state, so the test sets its own start values. NewLines returns the
    // line ends and moves the count in one step; a negative number returns no text and just moves
    // the count back, here 13 - 2 = 11.
    Desig::Page.LineCount = 10;
    Desig::Page.PageText = "x";
    EXPECT_EQ(Desig::NewLines(3), "\r\n\r\n\r\n");
    EXPECT_EQ(Desig::Page.LineCount, 13);
    EXPECT_EQ(Desig::NewLines(-2), "");
    EXPECT_EQ(Desig::Page.LineCount, 11);
    EXPECT_EQ(Desig::NewLines(0), "");
    EXPECT_EQ(Desig::Page.LineCount, 11);
    Desig::ResetReport();
    EXPECT_EQ(Desig::Page.LineCount, 0);
    EXPECT_EQ(Desig::Page.PageNo, 1);
    EXPECT_TRUE(Desig::Page.PageText.isEmpty());
}

using DesigFiles = ReportFixture;

TEST_F(DesigFiles, ClearingAnEmptyFolderSettingClearsTempAndTellsTheCaller)
{
    WriteBytes(folder.FilePath("Temp/001.TXT"), "a");
    WriteBytes(folder.FilePath("Temp/old.bat"), "b");
    QDir(folder.Path()).mkpath("Temp/All");
    // ClearTempFolder writes the folder it used back into its argument, so an empty setting is
    // filled in for the caller. cleanPath keeps a trailing slash from mattering in the comparison.
    QString setting;
    Desig::ClearTempFolder(setting);
    EXPECT_EQ(QDir::cleanPath(setting), QDir::cleanPath(folder.FilePath("Temp")));
    EXPECT_TRUE(TempFiles().isEmpty());
    EXPECT_TRUE(QDir(folder.FilePath("Temp/All")).exists()) << "subfolders stay";
    EXPECT_TRUE(prompter.Records().isEmpty());

    // "temp", "Temp" and "TEMP" are one folder.
    WriteBytes(folder.FilePath("Temp/002.TXT"), "c");
    QString spelt = folder.Path() + "/TEMP/";
    Desig::ClearTempFolder(spelt);
    EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(DesigFiles, ReadingMakesAMissingLaserFileFromItsTwinAndNamesWhatIsMissing)
{
    // The byte 0xe9 is é in a one-byte encoding, whereas UTF-8 needs two bytes for it. The new
    // .Lsr file has to match the .TXT byte for byte.
    WriteBytes(folder.FilePath("Report/X.TXT"), "caf\xe9\r\n");
    EXPECT_EQ(Desig::ReadTextFile(folder.FilePath("Report/X.Lsr")), QString::fromUtf8("café\r\n"));
    EXPECT_EQ(ReadBytes(folder.FilePath("Report/X.Lsr")), "caf\xe9\r\n");
    EXPECT_TRUE(prompter.Records().isEmpty());

    // A missing folder: the information box.
    const QString lost = folder.FilePath("Nowhere/X.txt");
    EXPECT_EQ(Desig::ReadTextFile(lost), "");
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(prompter.Boxes().at(0).text, lost + "\r\nCheck location of  File  ");
    EXPECT_EQ(prompter.Boxes().at(0).icon, Forms::Icon::Information);

    // Neither the file nor its twin: the caller gets the failure.
    prompter.Clear();
    // Here the failure string takes the message and no box is shown. Both failed calls return an
    // empty text, which alone does not tell a failure from an empty file.
    QString failure;
    EXPECT_EQ(Desig::ReadTextFile(folder.FilePath("Report/Y.Lsr"), &failure), "");
    EXPECT_TRUE(failure.contains("Y.Lsr")) << failure.toStdString();
    EXPECT_TRUE(prompter.Records().isEmpty());
}

TEST_F(DesigFiles, JoiningWritesThePrintFileAnewAndPrintingSendsItsBytes)
{
    // PageNo tells JoinPageFiles how many pages to join, so it is set first and matches the number
    // of files written.
    Desig::Page.PageNo = 3;
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(Desig::WritePageFile(Desig::PageFilePath(i, ".TXT"), QString("page %1\x0c").arg(i), nullptr));
    ASSERT_TRUE(Desig::JoinPageFiles());
    // The second call proves that Rpt.TXT is replaced, since appending would leave the pages in it
    // twice. A CR LF follows each page and one more ends the file.
    ASSERT_TRUE(Desig::JoinPageFiles());
    const QByteArray joined = "page 1\x0c\r\npage 2\x0c\r\npage 3\x0c\r\n\r\n";
    EXPECT_EQ(ReadBytes(folder.FilePath("Temp/Rpt.TXT")), joined);

    ASSERT_TRUE(Desig::PrintReportFile(Desig::PrintFilePath()));
    ASSERT_EQ(printer.RawJobs().size(), 1);
    EXPECT_EQ(printer.RawJobs().at(0).bytes, joined);

    // A printer that refuses: its message in a plain box.
    printer.FailNextJob("lp: no such queue");
    EXPECT_FALSE(Desig::PrintReportFile(Desig::PageFilePath(3, ".TXT")));
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"lp: no such queue"}));

    // Laser mode joins nothing.
    Globel::Settings.LaserPrinting = 1;
    // The file from the earlier join is removed first, or its presence would hide whether laser
    // mode wrote one. Joining nothing still counts as success.
    QFile::remove(folder.FilePath("Temp/Rpt.TXT"));
    EXPECT_TRUE(Desig::JoinPageFiles());
    EXPECT_FALSE(QFile::exists(folder.FilePath("Temp/Rpt.TXT")));
}

TEST_F(DesigFiles, LaserPrintingPaintsEveryPageIndentedAndStopsAtAMissingOne)
{
    Globel::Settings.LaserPrinting = 1;
    // PageNo says three pages, yet only two .LSR files are written. The missing third stops the
    // whole print: not even pages 1 and 2 reach the printer.
    Desig::Page.PageNo = 3;
    for (int i = 1; i <= 2; ++i)
        ASSERT_TRUE(Desig::WritePageFile(Desig::PageFilePath(i, ".LSR"),
                                         QString("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20 Page %1\\b  bold\\par}").arg(i),
                                         nullptr));
    // Page 3's text twin is no laser page: the print fails there.
    EXPECT_FALSE(Desig::PrintReportFile(Desig::PageFilePath(3, ".TXT")));
    EXPECT_EQ(prompter.Boxes().size(), 1);
    EXPECT_TRUE(printer.PageJobs().isEmpty());

    prompter.Clear();
    Desig::Page.PageNo = 2;
    // In laser mode the pages are found through PageNo and the path passed in is not used, so any
    // text will do.
    ASSERT_TRUE(Desig::PrintReportFile("ignored"));
    const QList<Print::RecordedPage> pages = printer.AllPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(0).Text(), "Page 1 bold");
    // In the page's "\b  bold" the first blank ends the control word and the second is printed, so
    // the run starts with a blank.
    EXPECT_EQ(pages.at(1).runs.last().text, " bold");
    EXPECT_TRUE(pages.at(1).runs.last().bold);
    EXPECT_EQ(pages.at(1).runs.first().family, "Courier New");
    // 849 twips are 42.45 points.
    EXPECT_NEAR(pages.at(0).runs.first().position.x(), 42.45, 0.5);

    // A range for the print dialog.
    printer.Clear();
    // The two numbers are the first and last page, both included, so 2 to 2 prints one page. Clear
    // comes first so that AllPages holds this job alone.
    ASSERT_TRUE(Desig::PrintReportFile("ignored", 2, 2));
    ASSERT_EQ(printer.AllPages().size(), 1);
    EXPECT_EQ(printer.AllPages().at(0).Text(), "Page 2 bold");
}

} // namespace
