// What laid-out pages become: printed pages, PDF files, word-processor
// documents, and the viewer that shows them.
#include "platform/print/RecordingBackend.h"
#include "platform/reportengine/ReportPainter.h"
#include "platform/reportengine/ReportPrint.h"
#include "platform/reportengine/ReportViewer.h"
#include "platform/rtf/Rtf.h"
#include "tests/platform/reportengine/ReportFixtures.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace ReportEngine;
using namespace ReportFixtures;

namespace {

// Loads and lays out the fixture anew on each call, so the tests share no report. The fixed print
// date keeps the printed date the same on any day.
LaidOutReport FixtureReport()
{
    const Definition def = LoadDefinitionFile(DataFile("Fixture.rpt"), QStringLiteral("Fixture.rpt"));
    ReportData data;
    data.rows = FixtureRows();
    data.printDate = QDateTime(QDate(2026, 12, 24), QTime(9, 30));
    return Layout(def, data);
}

} // namespace

TEST(ReportOutput, PrintingSendsEveryPageWithItsTextsInPlace)
{
    // PrintReport is given no printer, yet its job lands in this object, so the backend has to
    // exist before the call and live until the checks are done.
    Print::RecordingBackend printer;
    const LaidOutReport report = FixtureReport();
    QString error;
    ASSERT_TRUE(PrintReport(report, &error)) << error.toStdString();
    // The whole report goes out as one job with three pages, not as a job per page.
    ASSERT_EQ(printer.PageJobs().size(), 1);
    const Print::RecordedPageJob &job = printer.PageJobs().at(0);
    ASSERT_EQ(job.pages.size(), 3);
    EXPECT_EQ(job.pages.at(0).pictures, 1);  // the "0" picture prints nothing
    const QString first = job.pages.at(0).Text();
    // Runs on one line are joined without a separator, hence "FixturePage". The value "*High"
    // loses its star, which only asks for bold.
    EXPECT_TRUE(first.startsWith("FixturePage 1 of 3\nHAEMATOLOGY\nHB\nHaemoglobin13.50High")) << first.toStdString();
    EXPECT_TRUE(job.pages.at(2).Text().contains("End of report.")) << job.pages.at(2).Text().toStdString();
    // Texts stand where the layout put them: 10 mm from the left, in points.
    EXPECT_NEAR(job.pages.at(0).runs.at(0).position.x(), 10 * 72 / 25.4, 0.5);
    EXPECT_DOUBLE_EQ(job.pages.at(0).runs.at(0).pointSize, 10);
    // Starts as false, so the check also fails when no run reads "High".
    bool boldHigh = false;
    for (const Print::TextRun &run : job.pages.at(0).runs)
        if (run.text == "High")
            boldHigh = run.bold;
    EXPECT_TRUE(boldHigh);
}

TEST(ReportOutput, FailedPrintIsReported)
{
    Print::RecordingBackend printer;
    // Has to be set before printing, as it applies to the next job. The backend's text then
    // reaches the caller unchanged.
    printer.FailNextJob("The printer is out of paper.");
    QString error;
    EXPECT_FALSE(PrintReport(FixtureReport(), &error));
    EXPECT_EQ(error, "The printer is out of paper.");
}

TEST(ReportOutput, PdfFileHasOnePagePerLaidOutPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Fixture.pdf");
    QString error;
    ASSERT_TRUE(WritePdf(FixtureReport(), path, &error)) << error.toStdString();
    const QByteArray pdf = FileBytes(path);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // A PDF also holds a "/Type /Pages" node for the page tree. Counting only names followed by a
    // line end or a space leaves that node out.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 3);
    // The target folder does not exist and is not created for the caller, so writing fails with a
    // message.
    EXPECT_FALSE(WritePdf(FixtureReport(), dir.filePath("no/such/folder/x.pdf"), &error));
    EXPECT_TRUE(error.startsWith("The PDF file ")) << error.toStdString();
}

TEST(ReportOutput, WordDocumentIsRtfWithTheLinesOfEveryPage)
{
    const QString rtf = WordDocument(FixtureReport());
    ASSERT_TRUE(Rtf::IsRtf(rtf));
    // Breaks stand between pages, so three pages have two.
    EXPECT_EQ(rtf.count("\\page"), 2);
    QTextDocument doc;
    Rtf::ReadRtf(rtf, &doc);
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.contains("Haemoglobin\t13.50\tHigh")) << text.toStdString();
    // The sum covers all four rows: 13.5 + 40 + 7000 + 95.25 = 7148.75. Texts on one line are
    // parted by tabs.
    EXPECT_TRUE(text.contains("Report total\t7148.75\t4")) << text.toStdString();
    EXPECT_TRUE(text.contains("End of report.")) << text.toStdString();
}

TEST(ReportOutput, ViewerOffersPrintingAndExportAsAllowed)
{
    const struct {
        bool print, exportAllowed;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto &c : cases) {
        ReportViewer viewer;
        // The zoom is given in percent, so 94 becomes the factor 0.94 below. Both permissions are
        // tried in all four combinations because neither may affect the other.
        viewer.SetReport(FixtureReport(), {94, c.print, c.exportAllowed});
        EXPECT_EQ(viewer.PrintAction()->isEnabled(), c.print);
        EXPECT_EQ(viewer.ExportPdfAction()->isEnabled(), c.exportAllowed);
        EXPECT_EQ(viewer.ExportWordAction()->isEnabled(), c.exportAllowed);
        EXPECT_NEAR(viewer.Preview()->zoomFactor(), 0.94, 1e-9);
    }
}

TEST(ReportOutput, ViewerPrintsThroughTheBackendAndExportsToTheChosenFile)
{
    Print::RecordingBackend printer;
    QTemporaryDir dir;
    ReportViewer viewer;
    viewer.SetReport(FixtureReport(), {100, true, true});
    viewer.show();
    EXPECT_EQ(viewer.Preview()->pageCount(), 3);
    bool choose = false;
    // The lambda holds choose by reference, so the later change reaches it. It fills in a name
    // even when it returns false: the return value alone decides whether to print.
    viewer.SetPrinterChooser([&](QString *name) {
        *name = "LAB_LASER";
        return choose;
    });
    viewer.PrintAction()->trigger();  // the print dialog cancelled
    EXPECT_TRUE(printer.PageJobs().isEmpty());
    choose = true;
    viewer.PrintAction()->trigger();
    ASSERT_EQ(printer.PageJobs().size(), 1);
    EXPECT_EQ(printer.PageJobs().at(0).printerName, "LAB_LASER");
    EXPECT_EQ(printer.PageJobs().at(0).pages.size(), 3);

    // The chosen name has no extension; each export adds its own, .pdf or .doc, and the .doc file
    // holds rich text.
    viewer.SetFileChooser([&](const QString &, const QString &, const QString &) { return dir.filePath("out"); });
    viewer.ExportPdfAction()->trigger();
    EXPECT_TRUE(FileBytes(dir.filePath("out.pdf")).startsWith("%PDF"));
    viewer.ExportWordAction()->trigger();
    EXPECT_TRUE(FileBytes(dir.filePath("out.doc")).startsWith("{\\rtf"));
}
