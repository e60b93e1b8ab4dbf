// The pick list's "&Print" end to end on the demonstration folder: F3 in the
// test master lists a group's tests, "&Print" writes the listing's pages and
// the print preview shows page 001 with the page count.
#include "masters/Frm_Test.h"

#include "platform/print/RecordingBackend.h"
#include "platform/rtf/RichTextBox.h"
#include "reports/Desig.h"
#include "reports/Listing.h"
#include "reports/ReportScreens.h"
#include "reports/frm_Preview.h"
#include "tests/support/EntryScreenFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class PickListPrint : public EntryScreenFixture {
protected:
    PickListPrint() : EntryScreenFixture(TestProgramFolder::Demo) {}
    void RegisterScreens() override
    {
        Reports::Install();
        Reports::RegisterScreens();
        Masters::RegisterScreens();
        Desig::InitPrinterCodes();
        QDir(folder.Path()).mkpath("Temp");  // made at start-up
    }
    Print::RecordingBackend printer;
};

TEST_F(PickListPrint, F3InTheTestMasterThenPrintShowsTheListingInThePreview)
{
    auto *form = OpenFromMenu<Frm_Test>("Test", "Frm_Test");
    ASSERT_NE(form, nullptr) << Boxes();
    // F3 in the group box lists the tests of the group chosen.
    form->GroupName()->setFocus();
    Key(Qt::Key_Down);
    bool offered = false;
    QTimer::singleShot(0, [&] {
        Frm_Browse *browse = Frm_Browse::Current();
        if (!browse)
            return;
        offered = browse->Cmd_Print()->isEnabled();
        browse->Cmd_Print()->setFocus();
        QTest::keyClick(browse->Cmd_Print(), Qt::Key_Return);
        if (Frm_Browse::Current() && Frm_Browse::Current()->isVisible())
            Frm_Browse::Current()->reject();
    });
    Key(Qt::Key_F3);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(QFile::exists(folder.FilePath("Temp/001.TXT")));
    EXPECT_TRUE(QFile::exists(folder.FilePath("Temp/001.LSR")));
    auto *preview = qobject_cast<frm_Preview *>(Forms::ScreenRegistry::Instance().Instance("frm_Preview"));
    ASSERT_NE(preview, nullptr) << Boxes();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_GE(Desig::Page.PageNo, 1);
    EXPECT_EQ(preview->lbl_TotalPages()->text(), QString::number(Desig::Page.PageNo));
    EXPECT_EQ(preview->Txt_PageNo()->text(), "1");
    const QString shown = preview->Rch_View()->toPlainText();
    EXPECT_TRUE(shown.contains("Blood Urea")) << shown.toStdString();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
    preview->close();
}

} // namespace
