// The print backends: raw jobs through a stub lp first on PATH, a device or
// a file; painted pages into a PDF file; and what the recording double keeps.
#include "platform/print/PrintBackend.h"
#include "platform/print/RecordingBackend.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// A file that cannot be opened gives the same empty array as an empty file. The check that lp was
// never started relies on this, as args.txt does not exist then.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void and leaves only this helper, so the calling test
// runs on after a failure. The file is closed when f goes out of scope, so the bytes are there for
// the next reader.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A program folder whose TarvoLab.ini holds the given [Printer] lines, and
// a folder with a stub lp put first on PATH: it writes its arguments (one
// a line) to args.txt and copies the file it was given to job.prn; with
// FAIL set it complains on stderr and ends with code 1.
class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        const QString lp = bin.path() + "/lp";
        // The stub finds its folder from its own path and empties args.txt at each start, so only
        // the last run's arguments are kept. It takes the last argument as the file to print and
        // copies it before looking for FAIL.
        writeFile(lp,
                  "#!/bin/sh\n"
                  "d=$(dirname \"$0\")\n"
                  ": > \"$d/args.txt\"\n"
                  "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$d/args.txt\"; last=$a; done\n"
                  "cp \"$last\" \"$d/job.prn\"\n"
                  "if [ -f \"$d/FAIL\" ]; then echo 'lp: The printer or class does not exist.' >&2; exit 1; fi\n");
        // A newly written file is not executable. setPermissions replaces the whole set, so read
        // and write are named again beside execute; the shell must be able to read the script.
        QFile::setPermissions(lp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        // The old PATH stays behind the stub's folder because the script itself calls dirname and
        // cp.
        qputenv("PATH", bin.path().toLocal8Bit() + ":" + oldPath);
    }
    // The environment belongs to the whole process, so a changed PATH would reach the tests that
    // run later.
    void TearDown() override { qputenv("PATH", oldPath); }

    // Each call writes the whole file anew, so settings from an earlier call in the same test are
    // gone.
    void Settings(const QByteArray &lines) { writeFile(folder.FilePath("TarvoLab.ini"), "[Printer]\n" + lines); }
    QStringList LpArgs() const
    {
        return QString::fromUtf8(readAll(bin.path() + "/args.txt")).split('\n', Qt::SkipEmptyParts);
    }

    TestProgramFolder folder{TestProgramFolder::NoDatabases};
    QTemporaryDir bin;
    QByteArray oldPath;
    Print::SystemBackend backend;
    // Windows-1252 text with ESC/P codes: bold on, a pound sign, bold off.
    const QByteArray page = QByteArray("\x1b" "EA\xa3" "1\x1b" "F\r\n\x0c", 10);
};

TEST_F(PrintFixture, RawJobGoesToLpWithTheQueueOrTheDefaultPrinter)
{
    struct Case {
        QByteArray ini;
        QStringList before;  // the arguments in front of the file
    };
    // Without a Queue the -d option is left out altogether, which leaves the choice of printer to
    // lp.
    const Case cases[] = {
        {"Queue=Q\n", {"-d", "Q", "-o", "raw"}},
        {"", {"-o", "raw"}},
    };
    for (const Case &c : cases) {
        // Both cases use the same backend object, so the new settings must take effect with the
        // next job.
        Settings(c.ini);
        QString error;
        ASSERT_TRUE(backend.PrintRaw(page, "Rpt", &error)) << error.toStdString();
        QStringList args = LpArgs();
        // The one argument more is the path of the file to print. Only the arguments before it are
        // compared.
        ASSERT_EQ(args.size(), c.before.size() + 1) << args.join(' ').toStdString();
        EXPECT_EQ(args.mid(0, c.before.size()), c.before);
        // The page holds the single byte a3, which a detour through UTF-8 would turn into two, so
        // an exact comparison shows any conversion.
        EXPECT_EQ(readAll(bin.path() + "/job.prn"), page) << "the exact bytes reach lp";
    }
}

TEST_F(PrintFixture, FailingLpIsReportedWithItsMessage)
{
    Settings("Queue=NOSUCH\n");
    // The stub only asks whether FAIL exists, so an empty file is enough.
    writeFile(bin.path() + "/FAIL", "");
    QString error;
    EXPECT_FALSE(backend.PrintRaw(page, "Rpt", &error));
    EXPECT_TRUE(error.contains("The printer or class does not exist.")) << error.toStdString();
}

TEST_F(PrintFixture, MissingLpIsReported)
{
    Settings("Queue=Q\n");
    // With this PATH no lp can be found, neither the stub nor a real one. TearDown puts the old
    // value back.
    qputenv("PATH", QByteArray("/nonexistent"));
    QString error;
    EXPECT_FALSE(backend.PrintRaw(page, "Rpt", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(PrintFixture, DeviceOrFileTakeTheBytesInsteadOfLp)
{
    // File= is written anew by every job; Device= wins over File=.
    const QString file = folder.FilePath("raw.prn");
    Settings("Queue=Q\nFile=" + file.toLocal8Bit() + "\n");
    // The first job is longer than the ten bytes of page, so overwriting without truncating would
    // leave its tail in the file.
    ASSERT_TRUE(backend.PrintRaw("old page that is longer", "Rpt", nullptr));
    ASSERT_TRUE(backend.PrintRaw(page, "Rpt", nullptr));
    EXPECT_EQ(readAll(file), page);

    const QString device = folder.FilePath("device");
    // An ordinary empty file plays the device, so the bytes sent to it can be read back.
    writeFile(device, "");
    Settings("File=" + file.toLocal8Bit() + "\nDevice=" + device.toLocal8Bit() + "\n");
    ASSERT_TRUE(backend.PrintRaw("to the device", "Rpt", nullptr));
    EXPECT_EQ(readAll(device), "to the device");
    // The file still holds the page of the earlier job: with Device set, nothing is written to
    // File as well.
    EXPECT_EQ(readAll(file), page);
    EXPECT_TRUE(LpArgs().isEmpty()) << "lp was never started";

    // The folder "missing" is never created, so the file cannot be opened, and the error has to
    // name its path.
    Settings("File=" + folder.FilePath("missing/raw.prn").toLocal8Bit() + "\n");
    QString error;
    EXPECT_FALSE(backend.PrintRaw(page, "Rpt", &error));
    EXPECT_TRUE(error.contains("missing/raw.prn")) << error.toStdString();
}

// Builds a job of two pages. The painter function keeps the pointer to the list, not a copy, so
// the caller's list must live until the job is printed; with null nothing is noted.
Print::PageJob twoPages(QStringList *painted = nullptr)
{
    Print::PageJob job;
    job.title = "Listing";
    job.pageCount = 2;
    job.paint = [painted](QPainter &p, int index) {
        QFont font("Courier New", 10);
        // The index counts from 0 and the printed number from 1: index 1 draws "Page 2", in bold.
        // The recorder's test tells the pages apart by this.
        font.setBold(index == 1);
        p.setFont(font);
        p.drawText(QPointF(10, 20), QString("Page %1").arg(index + 1));
        if (painted)
            painted->append(QString::number(index));
        return true;
    };
    return job;
}

TEST_F(PrintFixture, PagesGoIntoThePdfFileOfTheSettings)
{
    const QString pdf = folder.FilePath("laser.pdf");
    Settings("LaserPdf=" + pdf.toLocal8Bit() + "\n");
    QStringList painted;
    QString error;
    ASSERT_TRUE(backend.PrintPages(twoPages(&painted), &error)) << error.toStdString();
    EXPECT_EQ(painted, QStringList({"0", "1"}));
    const QByteArray bytes = readAll(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after "/Page" is part of each pattern, so that the "/Type /Pages" node of the
    // page tree is not counted as a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
}

TEST(RecordingBackend, KeepsRawBytesAndEachPagesTextAndFonts)
{
    Print::RecordingBackend recorder;
    // Nothing but the construction of the recorder has happened so far, so that alone makes it the
    // current backend.
    EXPECT_EQ(&Print::CurrentBackend(), &recorder);
    // The length is given because the data contains a zero byte, at which the constructor would
    // otherwise stop.
    ASSERT_TRUE(Print::CurrentBackend().PrintRaw(QByteArray("\x1b" "E\x00x", 4), "Rpt", nullptr));
    ASSERT_TRUE(Print::CurrentBackend().PrintPages(twoPages(), nullptr));

    // A rich-text page drawn as the laser pages are drawn.
    QTextDocument doc;
    doc.setHtml("<p style='font-family:Courier New; font-size:20pt'><b><u>BIG</u></b></p><p>next</p>");
    Print::PageJob job;
    job.pageCount = 1;
    // The document is captured by reference and has to outlive the printing of the job.
    job.paint = [&doc](QPainter &p, int) {
        doc.drawContents(&p);
        return true;
    };
    ASSERT_TRUE(Print::CurrentBackend().PrintPages(job, nullptr));

    ASSERT_EQ(recorder.RawJobs().size(), 1);
    EXPECT_EQ(recorder.RawJobs().at(0).bytes, QByteArray("\x1b" "E\x00x", 4));
    const QList<Print::RecordedPage> pages = recorder.AllPages();
    // Two pages of the first job and one of the second, in printing order. The size is asserted
    // first because at() must not go past the end.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages.at(0).Text(), "Page 1");
    EXPECT_FALSE(pages.at(0).runs.at(0).bold);
    EXPECT_EQ(pages.at(1).Text(), "Page 2");
    EXPECT_TRUE(pages.at(1).runs.at(0).bold);
    EXPECT_DOUBLE_EQ(pages.at(1).runs.at(0).position.x(), 10);

    // Text on separate lines of the page is joined with a line break.
    EXPECT_EQ(pages.at(2).Text(), "BIG\nnext");
    const Print::TextRun big = pages.at(2).runs.at(0);
    EXPECT_EQ(big.family, "Courier New");
    EXPECT_DOUBLE_EQ(big.pointSize, 20);
    EXPECT_TRUE(big.bold);
    EXPECT_TRUE(big.underline);

    // The next job fails with this message and is not kept, so the count of raw jobs stays at 1.
    recorder.FailNextJob("Out of paper");
    QString error;
    EXPECT_FALSE(Print::CurrentBackend().PrintRaw("x", "Rpt", &error));
    EXPECT_EQ(error, "Out of paper");
    EXPECT_EQ(recorder.RawJobs().size(), 1);
}

TEST(RecordingBackend, AFailingPageStopsTheJob)
{
    Print::RecordingBackend recorder;
    Print::PageJob job = twoPages();
    // Page index 0 succeeds and index 1 returns false. The job then fails as a whole, with
    // paintError as its error text.
    job.paint = [](QPainter &, int index) { return index == 0; };
    job.paintError = "Page 2 is missing";
    QString error;
    EXPECT_FALSE(Print::CurrentBackend().PrintPages(job, &error));
    EXPECT_EQ(error, "Page 2 is missing");
}

} // namespace
