// The printed listing of the pick lists, and Frm_HBrowse driven through the
// keyboard.
#include "ReportFixture.h"

#include "core/widgets/BrowseGrid.h"
#include "core/widgets/Frm_Browse.h"
#include "core/widgets/Frm_HBrowse.h"
#include "core/widgets/GlobelBrowse.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/grid/FlexGrid.h"
#include "reports/Listing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class ListingTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        Reports::Install();
        // A stand-in for the print preview, so that "&Print" is offered.
        Forms::ScreenRegistry::Instance().Register(
            {QString::fromLatin1(Globel::PreviewScreen), [this] {
                 ++previews;
                 return new QWidget();
             },
             Forms::Placement::Window, QString()});
    }
    void TearDown() override
    {
        // The registered factory holds a pointer to this fixture, so the registry is emptied
        // before the fixture goes; a later test must not reach a counter that no longer exists.
        Forms::ScreenRegistry::Instance().Reset();
        ReportFixture::TearDown();
    }
    // The data lines of a page: those after the page head's rule.
    static QStringList RowsOf(const QByteArray &page)
    {
        const QString text = Desig::FromPageBytes(page);
        // The cut skips the 80 characters of the rule and its CR LF, 82 in all. The page ends in a
        // form feed and CR LF, so the split leaves the form feed and an empty string as its last
        // two pieces, which are no rows.
        QStringList lines = text.mid(text.indexOf(QString(80, '=')) + 82).split("\r\n");
        lines.removeLast();  // after the last line end
        lines.removeLast();  // the form feed's line
        return lines;
    }
    int previews = 0;
};

TEST_F(ListingTest, PagesOf55Then59RowsWithoutHiddenRowsOrNarrowColumns)
{
    Globel::Listing listing;
    listing.caption = "SEARCH ENGINE";
    listing.letterWidthTwips = 100;
    listing.columns = {{"Code", 450}, {"Key", 100}, {"Patient", 1000}};
    for (int i = 1; i <= 125; ++i) {
        listing.rows.append({QString("C%1").arg(i), "hidden", QString("Patient number %1").arg(i)});
        // A height of 0 marks a hidden row. Rows 25, 50, 75, 100 and 125 are hidden, so 120 are
        // printed: 55 + 59 + 6.
        listing.rowHeights.append(i % 25 == 0 ? 0 : 300);  // five filtered rows
    }
    // This leftover must be missing from the file list below: writing a listing clears the folder
    // first.
    WriteBytes(folder.FilePath("Temp/old.TXT"), "x");
    QString error;
    ASSERT_TRUE(Desig::WriteListing(listing, &error)) << error.toStdString();
    EXPECT_EQ(Desig::Page.PageNo, 3);
    EXPECT_EQ(Desig::Page.PageLayout.PageLength, 60);
    EXPECT_EQ(TempFiles(), QStringList({"001.LSR", "001.TXT", "002.LSR", "002.TXT", "003.LSR", "003.TXT"}));
    EXPECT_EQ(QDir::cleanPath(Globel::PrintJob.TempFolder), QDir::cleanPath(folder.FilePath("Temp")));

    // "Patient number 1" has 16 characters and its column 11, so 9 of them stay and ".." follows.
    // The text and laser files of a page hold the same bytes.
    const QByteArray first = ReadBytes(folder.FilePath("Temp/001.TXT"));
    EXPECT_EQ(first, ReadBytes(folder.FilePath("Temp/001.LSR")));
    // Widths: 450 / 100 + 1 = 5 and 11; the 100-twip column is left out.
    EXPECT_TRUE(first.startsWith("\r\nSEARCH ENGINE\r\nCode Patient    \r\n" + QByteArray(80, '=') + "\r\nC1   Patient n..\r\n"))
        << first.left(120).toStdString();
    EXPECT_FALSE(first.contains("hidden"));
    EXPECT_TRUE(first.endsWith("\x0c\r\n"));
    const QStringList counts = {QString::number(RowsOf(first).size()),
                                QString::number(RowsOf(ReadBytes(folder.FilePath("Temp/002.TXT"))).size()),
                                QString::number(RowsOf(ReadBytes(folder.FilePath("Temp/003.TXT"))).size())};
    EXPECT_EQ(counts, QStringList({"55", "59", "6"}));
    EXPECT_TRUE(ReadBytes(folder.FilePath("Temp/002.TXT")).startsWith("\r\nSEARCH ENGINE\r\n"));
}

// Runs the action once the modal window is open, then makes sure it closes.
template <class Window>
void WhenOpen(std::function<void(Window *)> action)
{
    // The timer is queued before the modal window opens and fires in that window's event loop, so
    // WhenOpen has to come before the blocking call. If no window is open by then, the action does
    // not run. Current() is asked again afterwards because the action may have closed the window;
    // one left open is rejected, or the test would never go on.
    QTimer::singleShot(0, [action] {
        Window *w = Window::Current();
        if (!w)
            return;
        action(w);
        if (Window::Current() && Window::Current()->isVisible())
            Window::Current()->reject();
    });
}

TEST_F(ListingTest, PickListPrintLeavesTheListingAndOpensThePreview)
{
    for (int i = 1; i <= 3; ++i)
        AddRow(i, QString("Patient %1").arg(i), i);
    // The flag shows that the action ran at all; otherwise a window that never opened would skip
    // the checks inside unnoticed. The lambda can hold locals by reference because it runs before
    // ShowBrowse returns.
    bool opened = false;
    WhenOpen<Frm_Browse>([&](Frm_Browse *b) {
        opened = true;
        ASSERT_TRUE(b->Cmd_Print()->isEnabled());
        b->Cmd_Print()->setFocus();
        QTest::keyClick(b->Cmd_Print(), Qt::Key_Return);
    });
    Globel::ShowBrowse("Select Id, Patient From Rows Order By Id", "Tests", 1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Globel::BrowseResult[0], "");
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(Desig::Page.PageNo, 1);
    const QString page = Desig::FromPageBytes(ReadBytes(folder.FilePath("Temp/001.TXT")));
    EXPECT_TRUE(page.startsWith("\r\nTests\r\nID")) << page.toStdString();
    EXPECT_TRUE(page.contains(QString(80, '=') + "\r\n1"));
    EXPECT_TRUE(page.contains("Patient 3"));
    EXPECT_TRUE(QFile::exists(folder.FilePath("Temp/001.LSR")));
}

TEST_F(ListingTest, PrintIsOfferedOnlyWithThePreview)
{
    AddRow(1, "A", 1);
    // This takes away the preview that SetUp registered. The button's state is copied out of the
    // window and checked after it closes; had it never opened, disabled would still be false and
    // the test would fail.
    Forms::ScreenRegistry::Instance().Reset();
    bool disabled = false;
    QString tip;
    WhenOpen<Frm_Browse>([&](Frm_Browse *b) {
        disabled = !b->Cmd_Print()->isEnabled();
        tip = b->Cmd_Print()->toolTip();
    });
    Globel::ShowBrowse("Select Id From Rows", "", 0);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(tip, "Not available yet");
}

class HBrowseTest : public ListingTest {
protected:
    void SetUp() override
    {
        ListingTest::SetUp();
        // Two names begin with "sh" in different case and Ravi stands between them, so the tests
        // can see both the case rule and the gathering of matches.
        AddRow(1, "Shah", 10, "Lab");
        AddRow(2, "Ravi", 20, "City");
        AddRow(3, "shyam", 30, "Lab");
    }
    QString View(const QStringList &heads, std::function<void(Frm_HBrowse *)> action)
    {
        // Scheduling comes first because Viewdoc blocks until the window closes. The query gives
        // six fields; the heads decide how many are shown.
        WhenOpen<Frm_HBrowse>(action);
        return Frm_HBrowse::Viewdoc("Select Patient, Id, Amount, Dept, Notes, AgeYear From Rows Order By Id", {},
                                    heads);
    }
};

TEST_F(HBrowseTest, HeadsGiveColumnsAndWidths)
{
    // Heads go to the fields by position, not by name: RegNo stands over Id and Rate over Amount.
    // The width follows the bar; none, or "x", gives the standard width. Row 0 holds the heads, so
    // row 2 is the second record.
    View({"Patient|2500", "RegNo", "Rate|x"}, [](Frm_HBrowse *h) {
        FlexGrid *grid = h->Grd();
        EXPECT_EQ(grid->Cols(), 3);
        EXPECT_EQ(grid->ColWidth(0), 2500);
        const int standard = grid->ColWidth(1);
        EXPECT_NE(standard, 2500);
        EXPECT_EQ(grid->ColWidth(2), standard) << "a width that is no number";
        EXPECT_EQ(grid->TextMatrix(0, 0), "Patient");
        EXPECT_EQ(grid->TextMatrix(0, 2), "Rate");
        EXPECT_EQ(grid->TextMatrix(2, 0), "Ravi");
        EXPECT_EQ(h->Lbl_Status()->text(), "Record 1 of 3");
        EXPECT_EQ(h->Cmd_Find()->text(), "&Find In Patient");
    });
    View({"Patient", "Id", "Amount", "Dept"}, [](Frm_HBrowse *h) {
        EXPECT_EQ(h->Grd()->Cols(), 4) << "fields beyond the heads are not shown";
        EXPECT_EQ(h->Grd()->TextMatrix(1, 3), "Lab");
    });
    EXPECT_EQ(Frm_HBrowse::Viewdoc("Select Patient From Rows", {}, {}), "") << "no heads: no window";
}

TEST_F(HBrowseTest, OkAndEnterReturnTheFirstColumnEscExitAndPrintReturnNothing)
{
    struct Case {
        const char *how;
        std::function<void(Frm_HBrowse *)> act;
        QString result;
    };
    // The grid starts on row 1, so OK returns Shah and one Down makes it Ravi. Typing "sh" moves
    // shyam from row 3 to row 2, behind Shah.
    const Case cases[] = {
        {"Enter in the grid", [](Frm_HBrowse *h) {
             QTest::keyClick(h->Grd(), Qt::Key_Down);
             QTest::keyClick(h->Grd(), Qt::Key_Return);
         }, "Ravi"},
        {"type-ahead, then Enter in the search box", [](Frm_HBrowse *h) {
             QTest::keyClicks(h->Grd(), "sh");
             EXPECT_EQ(h->Txt_Entry()->text(), "sh");
             EXPECT_EQ(h->Grd()->TextMatrix(2, 0), "shyam") << "matches gather at the top";
             h->Txt_Entry()->setFocus();
             h->Grd()->SetRow(2);
             QTest::keyClick(h->Txt_Entry(), Qt::Key_Enter);
         }, "shyam"},
        {"OK", [](Frm_HBrowse *h) { QTest::mouseClick(h->Cmd_Ok(), Qt::LeftButton); }, "Shah"},
        {"Esc", [](Frm_HBrowse *h) { QTest::keyClick(h->Grd(), Qt::Key_Escape); }, ""},
        {"E&xit", [](Frm_HBrowse *h) { h->findChild<QPushButton *>("Cmd_Exit")->click(); }, ""},
        {"&Print", [](Frm_HBrowse *h) { h->Cmd_Print()->click(); }, ""},
    };
    for (const Case &c : cases) {
        // The counter is cleared for each case, so the check after the loop sees the last case
        // alone; "&Print" has to stay last.
        previews = 0;
        EXPECT_EQ(View({"Patient|2500", "Id|600"}, c.act), c.result) << c.how;
    }
    // The last case printed the listing under the window's caption.
    EXPECT_EQ(previews, 1);
    const QString page = Desig::FromPageBytes(ReadBytes(folder.FilePath("Temp/001.TXT")));
    EXPECT_TRUE(page.startsWith("\r\nSEARCH ENGINE\r\nPatient")) << page.toStdString();
    EXPECT_TRUE(page.contains("shyam"));
}

TEST_F(HBrowseTest, FindSearchesAnywhereAndStartsAtColumnZeroEachTime)
{
    View({"Patient", "Id"}, [](Frm_HBrowse *h) {
        EXPECT_EQ(h->List().LastFindCol(), 0);
        h->Grd()->SetRow(3);
        // Capitals find both Shah and shyam, which move to rows 1 and 2, and the match is shown in
        // bold. Column 1 is left current at the end, yet the next window has to start at column 0
        // again.
        h->Txt_Entry()->setText("SH");
        h->Cmd_Find()->click();
        EXPECT_EQ(h->Grd()->TextMatrix(1, 0), "Shah");
        EXPECT_EQ(h->Grd()->TextMatrix(2, 0), "shyam");
        EXPECT_TRUE(h->Grd()->CellBold(2, 0));
        h->Grd()->SetCol(1);
    });
    View({"Patient", "Id"}, [](Frm_HBrowse *h) { EXPECT_EQ(h->List().LastFindCol(), 0); });
}

} // namespace
