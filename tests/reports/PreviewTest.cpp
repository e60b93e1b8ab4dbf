// The print preview, its print dialog and the export of a page: the page
// moves by keyboard, the dialog's checks, what reaches the printer for each
// range and copies, and what is marked printed.
#include "ReportFixture.h"

#include "platform/print/PrintBackend.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/Rtf.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/system/DesktopOpener.h"
#include "reports/PreviewLogic.h"
#include "reports/ReportScreens.h"
#include "reports/frm_Preview.h"
#include "reports/frm_PrintDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace {

using Reports::PreviewLogic;
using Reports::PrintDialogLogic;

// Writes small page files and fills the global print job, then drives either the preview window or
// the logic classes behind it. The printer and the desktop opener only record, so tests compare
// the exact bytes, pages and file names that would have gone out. Booking marks are read back from
// the database as short texts.
class PreviewTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        Reports::RegisterScreens();
        Desktop::SetOpener(&opener);
        Globel::PrintJob.TempFolder = folder.FilePath("Temp") + "/";
    }
    void TearDown() override
    {
        // Tests that use only the logic classes open no preview, so none may be found here.
        if (auto *w = Forms::ScreenRegistry::Instance().Instance("frm_Preview"))
            w->close();
        Forms::ScreenRegistry::Instance().Reset();
        // The opener is a member of this fixture and goes away with it; the desktop must not keep
        // its address.
        Desktop::SetOpener(nullptr);
        ReportFixture::TearDown();
    }
    // A report of n pages: NNN.TXT "page N" and NNN.LSR holding "Page N".
    void Pages(int n)
    {
        for (int i = 1; i <= n; ++i) {
            // Padded to three digits, so page 2 is Temp/002.TXT. The text file says "page" and the
            // rich text file "Page", so the case of the letter shows which of the two was used.
            WriteBytes(folder.FilePath(QString("Temp/%1.TXT").arg(i, 3, 10, QChar('0'))),
                       QString("page %1\r\n").arg(i).toLatin1());
            WriteBytes(folder.FilePath(QString("Temp/%1.LSR").arg(i, 3, 10, QChar('0'))),
                       Rtf::RtfOfPlainText(QString("Page %1").arg(i)).toLatin1());
        }
        Desig::ResetReport();
        // Set after the reset, which would otherwise have the last word. This number is the total
        // the preview shows. Files of a longer earlier report are not removed here, so the total
        // cannot be taken from the files.
        Desig::Page.PageNo = qint16(n);
    }
    frm_Preview *Show(bool withPrint = true)
    {
        frm_Preview *p = frm_Preview::ShowPreview(false, withPrint);
        EXPECT_NE(p, nullptr);
        return p;
    }
    static QString Shown(frm_Preview *p) { return p->Rch_View()->toPlainText(); }
    // The booking 1 (code 5 of 1/3/2026 at LAB) with tests 10, 11, 12, and a
    // booking 2 of the same code and date at another centre with 10 and 11.
    void Bookings()
    {
        auto &db = Globel::Deredarion();
        db.Execute("Insert Into Booking (BookingID, BookingCode, Dated, CentreCode) Values (1, 5, ?, 'LAB')",
                   {QDate(2026, 3, 1)});
        db.Execute("Insert Into Booking (BookingID, BookingCode, Dated, CentreCode) Values (2, 5, ?, 'CITY')",
                   {QDate(2026, 3, 1)});
        // Both bookings share code 5 and tests 10 and 11. Marking by code or by test alone would
        // reach booking 2 and appear in Printed() as 2/10 or 2/11.
        for (const auto &[booking, test] : {std::pair{1, 10}, {1, 11}, {1, 12}, {2, 10}, {2, 11}})
            db.Execute("Insert Into BookingItem (BookingID, BookingCode, TestID, IsPrinted) Values (?, 5, ?, 0)",
                       {booking, test});
        // One earlier row, so a test can tell an added Work row from a changed one.
        db.Execute("Insert Into Work (BookingID, Booking, Printing, Dated) Values (1, 'DESK', 'OLD', ?)",
                   {QDate(2026, 3, 1)});
    }
    QString Printed() const
    {
        // Gives booking/test pairs such as "1/10,1/12", sorted so the text is stable, and empty
        // text when nothing is marked.
        QStringList marks;
        Db::Recordset rs = Globel::OpenRecordset(
            "Select BookingID, TestID From BookingItem Where IsPrinted = 1 Order By BookingID, TestID");
        for (; !rs.Eof(); rs.MoveNext())
            marks << rs.Value("BookingID").toString() + "/" + rs.Value("TestID").toString();
        return marks.join(',');
    }
    QString WorkRows() const
    {
        // One row reads "1 DESK OLD 1/3/2026". A null Booking becomes empty text and leaves two
        // spaces, as in "1  RITA" followed by the date.
        QStringList rows;
        Db::Recordset rs =
            Globel::OpenRecordset("Select BookingID, Booking, Printing, Dated From Work Order By Dated, Printing");
        for (; !rs.Eof(); rs.MoveNext())
            rows << QStringList{rs.Value("BookingID").toString(), Globel::NullToText(rs.Value("Booking")),
                                rs.Value("Printing").toString(), rs.Value("Dated").toDate().toString("d/M/yyyy")}
                        .join(' ');
        return rows.join('|');
    }

    Desktop::RecordingOpener opener;
};

// ---------------------------------------------------------------- preview

TEST_F(PreviewTest, KeysMoveBetweenPagesAndTheBoxFollows)
{
    // The page expected after the key; the steps of a case build on each other.
    struct Step {
        Qt::Key key;
        int page;
    };
    struct Case {
        int pages;
        std::vector<Step> steps;
    };
    // Moves stop at both ends: on three pages the third Page Down stays on 3, and on a single page
    // every key stays on 1.
    const Case cases[] = {
        {1, {{Qt::Key_PageUp, 1}, {Qt::Key_PageDown, 1}, {Qt::Key_End, 1}, {Qt::Key_Home, 1}}},
        {3,
         {{Qt::Key_PageUp, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 3},
          {Qt::Key_Home, 1}, {Qt::Key_End, 3}, {Qt::Key_PageUp, 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pages);
        Pages(c.pages);
        frm_Preview *p = Show();
        ASSERT_TRUE(p);
        EXPECT_EQ(Shown(p), "Page 1");
        EXPECT_EQ(p->Txt_PageNo()->text(), "1");
        EXPECT_EQ(p->lbl_TotalPages()->text(), QString::number(c.pages));
        for (const Step &s : c.steps) {
            // The keys go to the page box, where Home and End must change the page and not just
            // move the caret as in a plain line edit.
            QTest::keyClick(p->Txt_PageNo(), s.key);
            EXPECT_EQ(Shown(p), QString("Page %1").arg(s.page)) << s.key;
            EXPECT_EQ(p->Txt_PageNo()->text(), QString::number(s.page));
        }
        p->close();
    }
    // Pressing on past the first or last page is silent, not an error.
    EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
}

TEST_F(PreviewTest, ThePageBoxTakesDigitsAndEnterOpensAnExistingPage)
{
    Pages(3);
    frm_Preview *p = Show();
    ASSERT_TRUE(p);
    QLineEdit *box = p->Txt_PageNo();
    box->setFocus();
    // The cases run on one preview in this order. The last leaves page 2 shown, which the button
    // clicks below start from.
    const struct {
        const char *typed;
        const char *message;  // empty: the page opens
    } cases[] = {{"x3", ""}, {"0", "This Page Number Does Not Exist"}, {"4", "This Page Number Does Not Exist"},
                 {"", "Please Enter Page Number"}, {"2", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.Clear();
        box->clear();
        // The x of "x3" never reaches the box, so Enter opens page 3. The empty case sends no key
        // and leaves the box blank.
        QTest::keyClicks(box, c.typed);
        EXPECT_FALSE(box->text().contains('x'));
        QTest::keyClick(box, Qt::Key_Return);
        if (*c.message) {
            ASSERT_EQ(prompter.Boxes().size(), 1);
            EXPECT_EQ(prompter.Boxes().at(0).text, c.message);
            EXPECT_EQ(prompter.Boxes().at(0).icon, Forms::Icon::Information);
            // A refused number is left selected, so the next digit replaces it. For the blank box
            // both sides are empty.
            EXPECT_EQ(box->selectedText(), box->text());
        } else {
            EXPECT_TRUE(prompter.Records().isEmpty());
            EXPECT_EQ(Shown(p), QString("Page %1").arg(box->text()));
        }
    }
    // The buttons move as the keys do, from the page now shown.
    p->findChild<QPushButton *>("Cmd_Next")->click();
    EXPECT_EQ(Shown(p), "Page 3");
    p->findChild<QPushButton *>("Cmd_Previous")->click();
    p->findChild<QPushButton *>("Cmd_Previous")->click();
    EXPECT_EQ(Shown(p), "Page 1");
    EXPECT_EQ(box->text(), "1");
}

// Shows a second report while the first is still open on its last page, then closes the preview
// and checks that the global print job no longer names a booking.
TEST_F(PreviewTest, ANewReportOpensOnPageOneAndClosingEmptiesTheBooking)
{
    Pages(3);
    Globel::PrintJob.BookingID = "7";
    Globel::PrintJob.TestIDs = "1,2";
    frm_Preview *p = Show(false);
    ASSERT_TRUE(p);
    // isHidden tells whether the button itself was hidden, regardless of the state of its window.
    EXPECT_TRUE(p->Cmd_print()->isHidden());
    QTest::keyClick(p->Txt_PageNo(), Qt::Key_End);
    // The preview stands on page 3 at this moment, a page the new report does not have, so it must
    // go back to page 1 and count again.
    Pages(2);
    p = Show();
    EXPECT_FALSE(p->Cmd_print()->isHidden());
    EXPECT_EQ(Shown(p), "Page 1");
    EXPECT_EQ(p->lbl_TotalPages()->text(), "2");
    // The page is indented as printed, the caret after the first character.
    EXPECT_DOUBLE_EQ(p->Rch_View()->document()->begin().blockFormat().leftMargin(),
                     Desig::LaserIndentTwips / Rtf::TwipsPerUnit);
    EXPECT_EQ(p->Rch_View()->textCursor().position(), 1);
    QTest::keyClick(p->Txt_PageNo(), Qt::Key_Escape);
    // Carries out the deletion queued by closing, after which the registry must no longer return
    // the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::ScreenRegistry::Instance().Instance("frm_Preview"), nullptr);
    // The print job is global and its booking decides what gets marked printed, so a value left
    // over from this report could mark the wrong tests with the next one.
    EXPECT_EQ(Globel::PrintJob.BookingID, "");
    EXPECT_EQ(Globel::PrintJob.TestIDs, "");
}

TEST_F(PreviewTest, AnUnreadablePageShowsItsFailure)
{
    Pages(2);
    // Both forms of page 2 go, so there is no file of it left to show. Page 1 still opens, and the
    // failure comes only with the move.
    QFile::remove(folder.FilePath("Temp/002.LSR"));
    QFile::remove(folder.FilePath("Temp/002.TXT"));
    frm_Preview *p = Show();
    ASSERT_TRUE(p);
    QTest::keyClick(p->Txt_PageNo(), Qt::Key_PageDown);
    ASSERT_EQ(prompter.BoxTexts().size(), 1);
    EXPECT_TRUE(prompter.BoxTexts().at(0).contains("002.LSR")) << prompter.BoxTexts().at(0).toStdString();
    // The view is emptied, so page 1 does not stay on show as if it were page 2.
    EXPECT_EQ(Shown(p), "");
}

// ------------------------------------------------------------ the dialog

TEST_F(PreviewTest, TheDialogsPageChecksAndTheirMessages)
{
    Pages(3);
    using Box = PrintDialogLogic::Box;
    // An empty message means the entry passes. Box::None means the logic asks for no move of the
    // focus, and select whether the text of that box is to be selected.
    struct Case {
        const char *box;  // "From", "To" (Enter there) or "OK"
        const char *from, *to;
        const char *message, *title;
        Box focus;
        bool select;
    };
    const char *const smaller = "From Page Must Be Smaller Than or Equal to To Page";
    // The place of the check decides where the cursor goes: 3..2 returns to From when Enter was
    // pressed there, but to To after Enter in To or after OK. With both boxes empty, To is asked
    // for first. With 4..5 on three pages, From is the one reported.
    const Case cases[] = {
        {"From", "", "", "Please Enter From Page", "From Page Number Validation", Box::None, false},
        {"From", "3", "2", smaller, "", Box::From, true},
        {"From", "0", "", "Invalid Page Number", "", Box::From, true},
        {"From", "4", "", "Page Number Does Not Exist", "", Box::From, true},
        {"From", "2", "", "", "", Box::To, false},
        {"To", "", "", "Please Enter To Page", "To Page Number Validation", Box::To, false},
        {"To", "", "2", "Please Enter From Page", "From Page Number Validation", Box::From, false},
        {"To", "0", "2", "Invalid Page Number", "", Box::From, true},
        {"To", "1", "0", "Invalid Page Number", "", Box::To, true},
        {"To", "3", "2", smaller, "", Box::To, true},
        {"To", "4", "5", "Page Number Does Not Exist", "", Box::From, true},
        {"To", "2", "4", "Page Number Does Not Exist", "", Box::To, true},
        {"To", "2", "3", "", "", Box::Ok, false},
        {"OK", "3", "2", smaller, "", Box::To, true},
        {"OK", "", "", "Please Enter To Page", "To Page Number Validation", Box::To, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.from + ".." + c.to);
        prompter.Clear();
        PrintDialogLogic logic;
        logic.Choice = PrintDialogLogic::Range::Pages;
        logic.From = c.from;
        logic.To = c.to;
        if (QString(c.box) == "From")
            logic.EnterFrom();
        else if (QString(c.box) == "To")
            logic.EnterTo();
        else
            EXPECT_FALSE(logic.Ok());
        // The first character is enough to tell an empty message from a text.
        if (*c.message) {
            ASSERT_EQ(prompter.Boxes().size(), 1);
            EXPECT_EQ(prompter.Boxes().at(0).text, c.message);
            EXPECT_EQ(prompter.Boxes().at(0).title, c.title);
            EXPECT_EQ(prompter.Boxes().at(0).icon, Forms::Icon::Information);
        } else {
            EXPECT_TRUE(prompter.Records().isEmpty());
        }
        // The logic touches no controls. It leaves its wish for focus and selection to be
        // collected, which is what the dialog needs to move the cursor.
        EXPECT_EQ(logic.TakeFocus(), c.focus);
        EXPECT_EQ(logic.TakeSelect(), c.select);
    }
    // Not even the entries that pass may print: Enter in a box only checks.
    EXPECT_TRUE(printer.RawJobs().isEmpty());
}

// One logic object is used for all the prints, so a range left over from an earlier OK would show
// in the bytes of the next.
TEST_F(PreviewTest, TextModePrintsTheRangeChosenAtEachOkOncePerCopy)
{
    Pages(3);
    const QByteArray p1 = "page 1\r\n", p2 = "page 2\r\n", p3 = "page 3\r\n";
    PrintDialogLogic logic;
    logic.CurrentPage = 2;

    ASSERT_TRUE(logic.Ok());  // All, copies left empty
    // Empty copies count as one, and the 1 is written back for the user to see.
    EXPECT_EQ(logic.Copies, "1");
    ASSERT_EQ(printer.RawJobs().size(), 1);
    // In a range each page is followed by one more line end, so page 2 goes out as "page 2", its
    // own line end and an empty line.
    EXPECT_EQ(printer.RawJobs().at(0).bytes, p1 + "\r\n" + p2 + "\r\n" + p3 + "\r\n");
    EXPECT_TRUE(Desig::Page.PrintFileBuilt);

    printer.Clear();
    logic.Choice = PrintDialogLogic::Range::Pages;
    logic.From = "2";
    logic.To = "3";
    logic.Copies = "2";
    ASSERT_TRUE(logic.Ok());
    // Two copies are two jobs with the same bytes, not one job of double length.
    ASSERT_EQ(printer.RawJobs().size(), 2);
    EXPECT_EQ(printer.RawJobs().at(0).bytes, p2 + "\r\n" + p3 + "\r\n");
    EXPECT_EQ(printer.RawJobs().at(1).bytes, printer.RawJobs().at(0).bytes);

    // Pages 2 to 3 and then All: All prints every page again.
    printer.Clear();
    logic.Choice = PrintDialogLogic::Range::All;
    // From and To still hold 2 and 3 here, and All must ignore them.
    logic.Copies = "1";
    ASSERT_TRUE(logic.Ok());
    EXPECT_EQ(printer.RawJobs().at(0).bytes, p1 + "\r\n" + p2 + "\r\n" + p3 + "\r\n");

    printer.Clear();
    logic.Choice = PrintDialogLogic::Range::Current;
    ASSERT_TRUE(logic.Ok());
    ASSERT_EQ(printer.RawJobs().size(), 1);
    // The current page is sent just as its file holds it, without the extra line end that a range
    // adds.
    EXPECT_EQ(printer.RawJobs().at(0).bytes, p2);

    // Copies of 0 or less print nothing and leave the flag as it was.
    printer.Clear();
    // The earlier prints set this flag, so it is cleared by hand to show that these calls do not
    // set it.
    Desig::Page.PrintFileBuilt = false;
    for (const char *copies : {"0", "-2"}) {
        logic.Copies = copies;
        // OK accepts such a number without a message; it is simply a print of no copies.
        EXPECT_TRUE(logic.Ok());
    }
    EXPECT_TRUE(printer.RawJobs().isEmpty());
    EXPECT_FALSE(Desig::Page.PrintFileBuilt);
    EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
}

TEST_F(PreviewTest, LaserModePrintsOnlyThePagesChosen)
{
    Pages(3);
    Globel::Settings.LaserPrinting = 1;
    // Selects the rich text pages, hence the capital P in the texts expected below.
    Globel::PrintJob.PageExtension = ".LSR";
    PrintDialogLogic logic;
    logic.CurrentPage = 3;
    const struct {
        PrintDialogLogic::Range range;
        const char *from, *to;
        QStringList pages;
    } cases[] = {{PrintDialogLogic::Range::All, "", "", {"Page 1", "Page 2", "Page 3"}},
                 {PrintDialogLogic::Range::Current, "", "", {"Page 3"}},
                 {PrintDialogLogic::Range::Pages, "1", "2", {"Page 1", "Page 2"}}};
    for (const auto &c : cases) {
        printer.Clear();
        logic.Choice = c.range;
        logic.From = c.from;
        logic.To = c.to;
        ASSERT_TRUE(logic.Ok());
        // All chosen pages travel in a single job, and the test needs that job to exist before it
        // reads it.
        ASSERT_EQ(printer.PageJobs().size(), 1);
        QStringList texts;
        for (const auto &page : printer.PageJobs().at(0).pages)
            texts << page.Text();
        EXPECT_EQ(texts, c.pages);
    }
}

// Every other print here goes to the recording backend; this one lets the real one write a file,
// whose name it takes from the LaserPdf entry of the ini file.
TEST_F(PreviewTest, TheRealBackendWritesThePdfThatLaserPdfNames)
{
    Pages(3);
    Globel::Settings.LaserPrinting = 1;
    Globel::PrintJob.PageExtension = ".LSR";
    const QString pdf = folder.FilePath("laser.pdf");
    WriteBytes(folder.FilePath("TarvoLab.ini"), ("[Printer]\nLaserPdf=" + pdf + "\n").toUtf8());
    // Passing null brings in the real backend and returns the recording one. Only EXPECT is used
    // until that is put back, because an ASSERT would leave the test with the real backend still
    // set.
    Print::Backend *recording = Print::SetBackend(nullptr);
    PrintDialogLogic logic;
    EXPECT_TRUE(logic.Ok());
    Print::SetBackend(recording);
    const QByteArray bytes = ReadBytes(pdf);
    // Counts page objects by what follows the name: a line feed, a return or a space. Without
    // that, "/Type /Pages", the entry of the page tree, would be counted too. The untouched range
    // is All, so three pages give 3.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3)
        << bytes.left(400).toStdString();
}

// Marks depend on a print that really went out, on the booking and on the listed tests. The same
// logic object goes through no copies, one copy and a failure.
TEST_F(PreviewTest, APartialPrintMarksOnlyItsTestsOfItsBooking)
{
    Pages(1);
    Bookings();
    Globel::PrintJob.ReportName = "TESTRESULTPARTLY";
    Globel::PrintJob.BookingID = "1";
    Globel::PrintJob.TestIDs = "10,12";
    PrintDialogLogic logic;
    logic.Copies = "0";
    EXPECT_TRUE(logic.Ok());
    EXPECT_EQ(Printed(), "") << "no copies, no marks";
    // OK succeeded but nothing was printed, so the preview is to stay open.
    EXPECT_FALSE(logic.ClosesPreview());

    logic.Copies = "1";
    EXPECT_TRUE(logic.Ok());
    // Test 11 of the same booking is not in the list "10,12" and stays unmarked, as do tests 10
    // and 11 of booking 2.
    EXPECT_EQ(Printed(), "1/10,1/12");
    EXPECT_TRUE(logic.ClosesPreview());
    EXPECT_EQ(WorkRows(), "1 DESK OLD 1/3/2026") << "a partial print adds no Work row";

    // A failed print marks nothing.
    Globel::Deredarion().Execute("Update BookingItem Set IsPrinted = 0");
    // With both files of the only page gone there is nothing to read. Any mark found afterwards
    // would come from this failed print, since the earlier marks were cleared.
    QFile::remove(folder.FilePath("Temp/001.TXT"));
    QFile::remove(folder.FilePath("Temp/001.LSR"));
    EXPECT_FALSE(logic.Ok());
    EXPECT_EQ(Printed(), "");
}

// ------------------------------------------------------------ the export

TEST_F(PreviewTest, ExportWritesTheA4DocumentOpensItAndMarksATestReport)
{
    Pages(2);
    Bookings();
    Globel::Settings.UserCode = "RITA";
    struct Case {
        const char *report, *booking;
        const char *printed;
        bool workAdded;
    };
    // A report that is no test report marks nothing even with a booking, nor does a test report
    // without one. The third shows that the case of the name does not matter. It comes last
    // because marks and Work rows stay in the database from case to case.
    const Case cases[] = {{"LHEAD", "1", "", false},
                          {"TESTRESULT", "", "", false},
                          {"TestResultWH", "1", "1/10,1/11,1/12", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.report);
        opener.opened.clear();
        Globel::PrintJob.ReportName = c.report;
        Globel::PrintJob.BookingID = c.booking;
        PreviewLogic logic;
        // An empty page box means page 1, and the number is written back into it; the same number
        // names the file, 001.doc.
        logic.PageBox = "";
        const QString path = logic.Export();
        EXPECT_EQ(logic.PageBox, "1");
        EXPECT_EQ(path, folder.FilePath("Temp/001.doc"));
        EXPECT_EQ(opener.opened, QStringList{path});
        EXPECT_EQ(Printed(), c.printed);
        const QString today = QDate::currentDate().toString("d/M/yyyy");
        // The added row carries the user code as Printing and today's date, with Booking left
        // empty, hence the two spaces before RITA.
        EXPECT_EQ(WorkRows(), c.workAdded ? "1 DESK OLD 1/3/2026|1  RITA " + today : "1 DESK OLD 1/3/2026");
    }
    const QString doc = QString::fromLatin1(ReadBytes(folder.FilePath("Temp/001.doc")));
    // RTF measures in twips, 1440 to the inch, so 11906 by 16838 is 210 by 297 mm, an A4 sheet
    // held upright.
    EXPECT_TRUE(doc.contains("\\paperw11906\\paperh16838\\margl1400\\margr200")) << doc.toStdString();
    EXPECT_EQ(Rtf::PlainTextOfRtf(doc), "Page 1");

    // The desktop refusing: its description, and nothing marked.
    Globel::Deredarion().Execute("Update BookingItem Set IsPrinted = 0");
    // From here the opener refuses and gives its failure text, which must reach the user
    // unchanged.
    opener.succeed = false;
    PreviewLogic logic;
    logic.PageBox = "2";
    // An empty path tells the caller that the export did not succeed.
    EXPECT_EQ(logic.Export(), "");
    EXPECT_EQ(prompter.BoxTexts(), QStringList{opener.failure});
    EXPECT_EQ(Printed(), "");
}

// ---------------------------------------------------------- by keyboard

TEST_F(PreviewTest, PrintingPagesFromThePreviewByKeyboard)
{
    Pages(3);
    frm_Preview *p = Show();
    ASSERT_TRUE(p);
    bool ran = false;
    // The dialog is modal, so the click that opens it does not return until it closes. The steps
    // are queued beforehand and run inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<frm_PrintDialog *>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, not the test, so ran is set after it and
        // checked once the click has returned.
        ASSERT_TRUE(d);
        ran = true;
        EXPECT_TRUE(d->findChild<QRadioButton *>("Opt_All")->isChecked());
        auto *from = d->findChild<QLineEdit *>("txt_From");
        auto *to = d->findChild<QLineEdit *>("txt_To");
        from->setFocus();
        QTest::keyClicks(from, "2");
        EXPECT_EQ(from->text(), "") << "dropped while All is chosen";
        d->findChild<QRadioButton *>("Opt_Pages")->click();
        from->setFocus();
        // The letter is dropped here as well, so Enter finds a plain 2, accepts it and moves on to
        // the other box.
        QTest::keyClicks(from, "a2");
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(d->focusWidget(), to);
        QTest::keyClicks(to, "3");
        QTest::keyClick(to, Qt::Key_Return);
        EXPECT_EQ(d->focusWidget(), d->findChild<QPushButton *>("Cmd_Ok"));
        // Enter on OK prints but leaves the dialog open, which is why the copies box can still be
        // read in the next step.
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(d->findChild<QLineEdit *>("txt_Copies")->text(), "1");
        // Escape closes the dialog and so lets the click that opened it return.
        QTest::keyClick(d->findChild<QPushButton *>("Cmd_Ok"), Qt::Key_Escape);
    });
    p->Cmd_print()->click();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(prompter.Records().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
    ASSERT_EQ(printer.RawJobs().size(), 1);
    // Pages 2 and 3 only, each with the extra line end of a range, and in one job because the
    // copies were left empty.
    EXPECT_EQ(printer.RawJobs().at(0).bytes, "page 2\r\n\r\npage 3\r\n\r\n");
    EXPECT_TRUE(p->isVisible());
}

} // namespace
