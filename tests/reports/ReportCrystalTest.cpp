// The report-engine bridge: parameter tags, sub-reports, modes, the viewer
// window, the word-processor and PDF exports and the text-file reader.
#include "core/GlobelData.h"
#include "platform/print/RecordingBackend.h"
#include "platform/system/DesktopOpener.h"
#include "reports/DesigTemplate.h"
#include "reports/Frm_CRViewer.h"
#include "reports/ReportCrystal.h"
#include "tests/support/TestProgramFolder.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using ReportCrystal::Mode;

namespace {

// A report of the tests' names with a title parameter and two sub-reports.
const char *LinesDefinition = R"({"format": "tarvo-report", "version": 1,
  "parameters": [{"name": "Title", "default": "Tests"}, {"name": "From", "default": "start"}],
  "bands": {
    "reportHeader": {"height": 6, "items": [
      {"kind": "parameter", "name": "Title", "x": 0, "y": 0, "width": 60},
      {"kind": "parameter", "name": "From", "x": 60, "y": 0, "width": 60}]},
    "detail": {"height": 6, "items": [{"kind": "field", "column": "TestCode", "x": 0, "y": 0, "width": 40}]},
    "reportFooter": {"height": 6, "items": [
      {"kind": "subreport", "name": "Groups", "x": 0, "y": 0},
      {"kind": "subreport", "name": "Items", "x": 0, "y": 0}]}},
  "subreports": {
    "Groups": {"bands": {"detail": {"height": 6, "items": [
      {"kind": "field", "column": "GroupName", "x": 0, "y": 0, "width": 40},
      {"kind": "parameter", "name": "Note", "x": 40, "y": 0, "width": 40}]}}},
    "Items": {"bands": {"detail": {"height": 6, "items": [
      {"kind": "field", "column": "Item", "x": 0, "y": 0, "width": 80}]}}}}})";

// Each test gets its own demonstration folder with the databases open, one report definition
// written into it, and an opener that records the paths it is asked to open.
class ReportCrystalTest : public ::testing::Test {
protected:
    // The folder is checked first because a failed ASSERT leaves SetUp at once, and the databases
    // and the report file both depend on it.
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
        // QFile creates no folders, so Report has to exist before Write puts the definition into
        // it.
        QDir(folder.Path()).mkpath("Report");
        Write("Report/Lines.rpt", LinesDefinition);
        // The opener is handed over as a pointer to a member of this fixture, so TearDown must
        // take it out again before the member is destroyed.
        Desktop::SetOpener(&opener);
    }
    void TearDown() override
    {
        Desktop::SetOpener(nullptr);
        Globel::CloseDeredarions();
    }

    // Replaces the content of an existing file. A failed ASSERT in here leaves only this helper:
    // the calling test goes on, though it is already marked as failed.
    void Write(const QString &relative, const QByteArray &bytes)
    {
        QFile file(folder.FilePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Turns a thrown report error into its text, so that a test can compare it with EXPECT_EQ. A
    // run that throws nothing gives "(no failure)", which matches no expected message. Other
    // exception types pass through and fail the test.
    static QString Failure(const std::function<void()> &run)
    {
        try {
            run();
        } catch (const ReportCrystal::Error &e) {
            return e.Description();
        }
        return QStringLiteral("(no failure)");
    }

    TestProgramFolder folder{TestProgramFolder::Demo};
    Desktop::RecordingOpener opener;
};

// Closes every viewer window that opens while it lives, with Enter, and
// keeps what each showed.
struct ViewerCloser {
    // The values are copied while the window is open, since the test looks at them only after the
    // window has closed.
    struct Seen {
        QString caption;
        bool modal = false;
        bool maximised = false;
        int viewerWidth = 0, windowWidth = 0;
        bool printing = false, exporting = false;
        int pages = 0;
    };
    QList<Seen> seen;
    QTimer timer;

    // The timer acts from the event loop, so a viewer can be closed while the call that shows it
    // is still running. The closer must therefore exist before that call.
    ViewerCloser()
    {
        timer.setInterval(10);
        // The lambda holds this, and the connection ends with the timer, a member of the same
        // object, so no tick can reach a destroyed closer.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Gives null when no modal window is active or when it is of another class, and the
            // tick then does nothing. A viewer shown without being modal would be neither recorded
            // nor closed.
            auto *viewer = qobject_cast<Frm_CRViewer *>(QApplication::activeModalWidget());
            if (!viewer)
                return;
            Seen s;
            s.caption = viewer->windowTitle();
            s.modal = viewer->isModal();
            s.maximised = viewer->windowState() & Qt::WindowMaximized;
            s.viewerWidth = viewer->Viewer()->width();
            s.windowWidth = viewer->width();
            s.printing = viewer->Viewer()->PrintAction()->isEnabled();
            s.exporting = viewer->Viewer()->ExportPdfAction()->isEnabled();
            s.pages = viewer->Viewer()->Report().pages.size();
            // Recorded before the key is sent, because the key closes the window the values are
            // read from.
            seen << s;
            // The key goes to the preview inside the window, so this also needs the viewer to
            // handle keys that arrive at its inner widget.
            QTest::keyClick(viewer->Viewer()->Preview(), Qt::Key_Return);
        });
        timer.start();
    }
};

// Top-level widgets include hidden ones, so a viewer that was closed but not deleted counts as
// left over too.
bool NoViewerLeft()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<Frm_CRViewer *>(w))
            return false;
    return true;
}

} // namespace

// A value runs from its opening tag to the first closing tag after it, so "<A>one</A> and
// <A>two</A>" gives "one". A missing tag and an empty pair both give an empty text, so the result
// alone cannot tell them apart.
TEST(ReportCrystalTags, ParameterTagsAreMatchedWithCase)
{
    const struct {
        const char *text, *name, *value;
    } cases[] = {
        {"<Title>Rate list</Title><From>1/12/2026</From>", "From", "1/12/2026"},
        {"<Title>Rate list</Title>", "From", ""},                       // tag missing
        {"<Title>Rate list<From>x</From>", "Title", "Rate list<From>x</From>"},  // no closing tag: the rest
        {"<title>Rate list</title>", "Title", ""},                      // matched with case
        {"<A></A>", "A", ""},
        {"<A>one</A> and <A>two</A>", "A", "one"},
        {"", "A", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReportCrystal::TagValue(c.text, c.name).toStdString(), c.value) << c.text << " / " << c.name;
}

// Empty text counts as Screen. A difference in case or a leading space is enough to give None,
// which neither prints nor shows anything.
TEST(ReportCrystalTags, ModesAreTheirExactTexts)
{
    EXPECT_EQ(ReportCrystal::ModeOfText("Print"), Mode::Print);
    EXPECT_EQ(ReportCrystal::ModeOfText("Screen"), Mode::Screen);
    EXPECT_EQ(ReportCrystal::ModeOfText(""), Mode::Screen);
    for (const char *other : {"print", "screen", "PRINT", " Print", "Preview"})
        EXPECT_EQ(ReportCrystal::ModeOfText(other), Mode::None) << other;
}

// The format has to be registered before the engine can find it by name. The expected words come
// from Desig itself, so the test fixes the link between the two and not the wording; the text
// "100" must give the same words as the number 100.
TEST(ReportCrystalFormats, AmountInWordsIsANamedFormat)
{
    ReportCrystal::RegisterFormats();
    EXPECT_EQ(ReportEngine::FormatValue(QVariant(1234.5), "AmountInWords"), Desig::AmountInWords(1234.5));
    EXPECT_EQ(ReportEngine::FormatValue(QVariant("100"), "AmountInWords"), Desig::AmountInWords(100));
}

TEST_F(ReportCrystalTest, ParameterTextFillsTheReportsFieldsAndIgnoresOthers)
{
    // Only prepares the report and returns the values meant for its parameter fields; nothing is
    // laid out, printed or shown.
    auto values = [](const QString &text) {
        return ReportCrystal::PrepareReportEx("SELECT TestCode FROM Test", "Lines", "", text).data.parameters;
    };
    EXPECT_TRUE(values("").isEmpty());      // the fields keep their defaults
    EXPECT_TRUE(values("   ").isEmpty());
    // Once the text is not blank, each field of the definition gets an entry: Title becomes
    // "Rates", and From becomes empty instead of keeping its default "start".
    const QMap<QString, QString> filled = values("<Title>Rates</Title><Unknown>x</Unknown>");
    EXPECT_EQ(filled.value("Title"), "Rates");
    // The fallback "(unset)" would show up if From had no entry at all, which tells an absent
    // entry from an empty one.
    EXPECT_EQ(filled.value("From", "(unset)"), "");  // its tag is missing
    EXPECT_FALSE(filled.contains("Unknown"));
}

// In the list, "|" separates the sub-reports and ";" separates a query from the sub-report's name.
// The text after <Prm> fills the query's placeholder, so Items reads the rows of TestID 10, and
// the text after <CRPrm> carries the sub-report's own parameter tags. Spaces round the parts do
// not matter, and "lines" finds Lines.rpt in spite of its case.
TEST_F(ReportCrystalTest, SubreportsOpenInTheListsOrderEachWithItsOwnRows)
{
    const ReportCrystal::PreparedReport run = ReportCrystal::PrepareReportEx(
        "SELECT TestCode FROM Test WHERE TestID = ? ORDER BY TestCode",
        "lines",
        "  SELECT Item FROM TestItem WHERE TestID = ? <Prm> TestID = 10 ; Items | "
        "SELECT GroupName FROM TestGroup ORDER BY GroupName <CRPrm><Note>seen</Note>;Groups ",
        "<Title>Rates</Title>", {10});
    // The order is that of the list, Items first, although the definition names Groups first.
    EXPECT_EQ(run.subreportOrder, QStringList({"Items", "Groups"}));
    EXPECT_EQ(run.data.rows.RecordCount(), 1);
    EXPECT_EQ(run.data.subreports.value("Items").RecordCount(),
              Globel::OpenRecordset("SELECT Item FROM TestItem WHERE TestID = 10").RecordCount());
    // More than one row rules out that the two equal counts above are both zero, and sets these
    // rows apart from the main query's single row.
    EXPECT_GT(run.data.subreports.value("Items").RecordCount(), 1);
    EXPECT_EQ(run.data.subreports.value("Groups").RecordCount(),
              Globel::OpenRecordset("SELECT GroupName FROM TestGroup").RecordCount());
    // Sub-report parameters are kept under the name in lower case, here "groups" for "Groups".
    EXPECT_EQ(run.data.subreportParameters.value("groups").value("Note"), "seen");
    const ReportEngine::LaidOutReport report = ReportEngine::Layout(run.definition, run.data);
    // The leading space shows that the note stands on the same line after the group name, as the
    // definition places it at x 40.
    EXPECT_TRUE(ReportEngine::PagesAsText(report).contains(" seen\n"));
}

// Faults in the definition, the file name, the file and the database all arrive as the same error
// type, so a caller needs only one catch.
TEST_F(ReportCrystalTest, FailuresReachTheCallerWithTheirDescription)
{
    EXPECT_EQ(Failure([] { ReportCrystal::PrepareReportEx("SELECT 1", "Lines", "SELECT 1;Graph", ""); }),
              "Report/Lines.rpt: the report has no sub-report named \"Graph\"");
    EXPECT_EQ(Failure([] { ReportCrystal::RunReport("Absent", "SELECT 1", {}, true); }),
              "Report/Absent.rpt: the report file does not exist");
    // Only the missing table's name is checked, which leaves the rest of the database's message
    // open.
    EXPECT_TRUE(Failure([] { ReportCrystal::RunReport("Lines", "SELECT Nothing FROM Nowhere", {}, true); })
                    .contains("Nowhere"));
    // Names that lead out of the Report folder are refused, with the name repeated in the message
    // as it was given.
    for (const char *bad : {"../x", "/", "\\", "/tmp/Lines"})
        EXPECT_TRUE(Failure([&] { ReportCrystal::RunReport(bad, "SELECT 1", {}, true); })
                        .startsWith(QStringLiteral("The file name \"%1\" is not allowed").arg(bad)))
            << bad;
}

TEST_F(ReportCrystalTest, PrintSendsPagesToThePrinterAndLeavesNoViewer)
{
    // Constructing the recording printer is enough to receive the jobs; the report calls are not
    // told about it.
    Print::RecordingBackend printer;
    ViewerCloser closer;
    ReportCrystal::RunReportEx("SELECT TestCode FROM Test ORDER BY TestCode", "Lines", "", "<Title>Rates</Title>",
                               Mode::Print);
    ASSERT_EQ(printer.PageJobs().size(), 1);
    // The header line is only "Rates" because From has no tag in the parameter text and so prints
    // empty. The codes follow in the order of the query.
    EXPECT_TRUE(printer.PageJobs().at(0).pages.at(0).Text().startsWith("Rates\nCREAT\nESR\nGLUF\n"))
        << printer.PageJobs().at(0).pages.at(0).Text().toStdString();
    ReportCrystal::RunReport("Lines", "SELECT TestCode FROM Test WHERE TestID = ?", {5}, true);
    EXPECT_EQ(printer.PageJobs().size(), 2);
    // Waits for about three ticks of the closer's 10 ms timer, so that a viewer opened late would
    // still be seen.
    QTest::qWait(30);
    EXPECT_TRUE(closer.seen.isEmpty());
    EXPECT_TRUE(NoViewerLeft());

    printer.FailNextJob("The printer is out of paper.");
    EXPECT_EQ(Failure([] { ReportCrystal::RunReport("Lines", "SELECT TestCode FROM Test", {}, true); }),
              "The printer is out of paper.");
}

TEST_F(ReportCrystalTest, ScreenAndEmptyModeShowTheViewerModallyOtherModesNothing)
{
    Print::RecordingBackend printer;
    ViewerCloser closer;
    ReportCrystal::RunReportEx("SELECT TestCode FROM Test", "Lines", "", "", ReportCrystal::ModeOfText("Screen"));
    ReportCrystal::RunReportEx("SELECT TestCode FROM Test", "Lines", "", "", ReportCrystal::ModeOfText(""));
    // The lower-case "print" gives the mode None, so three calls leave two viewers and no print
    // job.
    ReportCrystal::RunReportEx("SELECT TestCode FROM Test", "Lines", "", "", ReportCrystal::ModeOfText("print"));
    QTest::qWait(30);
    ASSERT_EQ(closer.seen.size(), 2);
    EXPECT_TRUE(printer.PageJobs().isEmpty());
    EXPECT_TRUE(NoViewerLeft());
    for (const auto &s : closer.seen) {
        EXPECT_EQ(s.caption, "Press Enter key to Close Screen");
        EXPECT_TRUE(s.modal);
        EXPECT_TRUE(s.maximised);
        EXPECT_TRUE(s.exporting);
        // A twip is 1/1440 inch, so 300 twips are 300 / 1440 * 96 = 20 pixels.
        EXPECT_EQ(s.viewerWidth, s.windowWidth - 20);  // 300 twips at 96 dots per inch
    }
}

// The last argument allows printing first and exporting second; the first call leaves it out and
// gets both.
TEST_F(ReportCrystalTest, RunReportOnScreenOffersPrintingAndExportAsTheCallerAllows)
{
    ViewerCloser closer;
    ReportCrystal::RunReport("Lines", "SELECT TestCode FROM Test", {}, false);
    ReportCrystal::RunReport("Lines", "SELECT TestCode FROM Test", {}, false, {false, false});
    ReportCrystal::RunReport("Lines", "SELECT TestCode FROM Test WHERE 0 = 1", {}, false, {true, false});
    ASSERT_EQ(closer.seen.size(), 3);
    EXPECT_TRUE(closer.seen[0].printing && closer.seen[0].exporting);
    EXPECT_FALSE(closer.seen[1].printing || closer.seen[1].exporting);
    EXPECT_TRUE(closer.seen[2].printing && !closer.seen[2].exporting);
    EXPECT_EQ(closer.seen[2].pages, 1);  // no rows is no failure
}

// The viewer is shown directly and not modally, so no closer is needed.
TEST_F(ReportCrystalTest, EnterPressedBeforeTheViewerOpenedDoesNotCloseIt)
{
    Frm_CRViewer viewer;
    viewer.show();
    // A release without a press is what the viewer receives when Enter went down in the calling
    // screen and came up after the viewer took the focus.
    QTest::keyRelease(&viewer, Qt::Key_Return);
    EXPECT_TRUE(viewer.isVisible());
    // A full click, press and release, does close it. This is the keypad's Enter, while the closer
    // uses Return, so both keys are covered.
    QTest::keyClick(viewer.Viewer()->Preview(), Qt::Key_Enter);
    EXPECT_FALSE(viewer.isVisible());
}

TEST_F(ReportCrystalTest, ExportToWordWritesTheBookingsDocumentAndOpensIt)
{
    const QString path = ReportCrystal::ExportToWord("Lines", "SELECT TestCode FROM Test ORDER BY TestCode", {}, "1024");
    EXPECT_EQ(path, folder.FilePath("Temp/1024.doc"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // The sizes are in twips: 210 mm / 25.4 * 1440 gives 11906 and 297 mm gives 16838.
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838"));  // A4
    EXPECT_TRUE(rtf.contains("GLUF"));
    EXPECT_EQ(opener.opened, QStringList({path}));
    // A second export of the same booking gives the same path and opens the document once more.
    EXPECT_EQ(ReportCrystal::ExportToWord("Lines", "SELECT TestCode FROM Test", {}, "1024"), path);
    EXPECT_EQ(opener.opened.size(), 2);

    // As the number names the file, an empty text, letters and path separators are all refused.
    for (const char *bad : {"12a", "", "../1", "1/2"})
        EXPECT_EQ(Failure([&] { ReportCrystal::ExportToWord("Lines", "SELECT 1", {}, bad); }),
                  QStringLiteral("The BookingID \"%1\" is no number: the document is not written.").arg(bad));
    // A document that no application opens is reported to the caller as an error instead of
    // passing silently.
    opener.succeed = false;
    EXPECT_EQ(Failure([] { ReportCrystal::ExportToWord("Lines", "SELECT 1", {}, "7"); }),
              "No application opens this file.");
}

TEST_F(ReportCrystalTest, ExportPdfWritesAPlainFileNameIntoNetReport)
{
    const QString path = ReportCrystal::ExportPdf("Lines", "SELECT TestCode FROM Test", {}, "B-17.pdf");
    EXPECT_EQ(path, folder.FilePath("NetReport/B-17.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after "/Page" is part of each search so that the page tree's "/Type /Pages" is
    // not counted as a page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
    // Both kinds of slash are refused, so the name cannot choose another folder.
    for (const char *bad : {"../x.pdf", "/tmp/x.pdf", "a\\b.pdf"})
        EXPECT_TRUE(Failure([&] { ReportCrystal::ExportPdf("Lines", "SELECT 1", {}, bad); })
                        .startsWith("The file name")) << bad;
}

// Line ends come back as they were written, CR LF included. A missing file or a folder gives an
// empty text and no error.
TEST_F(ReportCrystalTest, ReadTextFileGivesTheContentOrNothing)
{
    QDir(folder.Path()).mkpath("System");
    Write("System/Fonts.txt", "Arial\r\nCourier New\r\n");
    EXPECT_EQ(ReportCrystal::ReadTextFile(folder.FilePath("System/Fonts.txt")), "Arial\r\nCourier New\r\n");
    EXPECT_EQ(ReportCrystal::ReadTextFile(folder.FilePath("System/None.txt")), "");
    EXPECT_EQ(ReportCrystal::ReadTextFile(folder.Path()), "");  // a folder
    // Checked after the failing reads as well, so an early return that left an override cursor set
    // would be noticed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
