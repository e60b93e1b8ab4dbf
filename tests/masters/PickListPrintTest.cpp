// The pick list's "&Print" end to end on the demonstration folder: F3 in the
// test master lists a group's tests, "&Print" writes the listing's pages and the
// print preview shows page 001 with the page count.
#include "masters/Frm_Test.h"

#include "core/widgets/Frm_Browse.h"
#include "core/widgets/Frm_Login.h"
#include "core/widgets/Frm_Main.h"
#include "core/GlobelData.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/prompt/Prompter.h"
#include "platform/print/RecordingBackend.h"
#include "platform/rtf/RichTextBox.h"
#include "reports/Desig.h"
#include "reports/Listing.h"
#include "reports/ReportScreens.h"
#include "reports/frm_Preview.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TestUserSettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(PickListPrint, F3InTheTestMasterThenPrintShowsTheListingInThePreview)
{
    TestProgramFolder folder(TestProgramFolder::Demo);
    ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
    QDir(folder.Path()).mkpath("Temp");  // made at start-up
    TestUserSettings settings;
    Forms::ScriptedPrompter prompter;
    Print::RecordingBackend printer;
    Globel::OpenMainDeredarions(folder.MainDb());
    Globel::OpenCellDeredarion(folder.CellDb());
    Forms::ScreenRegistry::Instance().Reset();
    Reports::Install();
    Reports::RegisterScreens();
    Masters::RegisterScreens();
    Desig::InitPrinterCodes();

    Frm_Login login(&Globel::Deredarion());
    login.Txt_UserName()->setText("ADMIN");
    login.Txt_Password()->setText(TestProgramFolder::AdminPassword);
    login.Cmd_Ok_Click();
    Frm_Main *main = login.MainWindow();
    ASSERT_NE(main, nullptr) << prompter.BoxTexts().join(" / ").toStdString();
    main->SetQuitOnClose(false);
    main->show();
    main->MenuControl("Test")->trigger();
    auto *form = qobject_cast<Frm_Test *>(Forms::ScreenRegistry::Instance().Instance("Frm_Test"));
    ASSERT_NE(form, nullptr);
    QApplication::setActiveWindow(main);
    // F3 in the group box lists the tests of the group chosen.
    form->GroupName()->setFocus();
    QTest::keyClick(form->GroupName(), Qt::Key_Down);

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
    QTest::keyClick(form->GroupName(), Qt::Key_F3);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(QFile::exists(folder.FilePath("Temp/001.TXT")));
    EXPECT_TRUE(QFile::exists(folder.FilePath("Temp/001.LSR")));
    auto *preview = qobject_cast<frm_Preview *>(Forms::ScreenRegistry::Instance().Instance("frm_Preview"));
    ASSERT_NE(preview, nullptr) << prompter.BoxTexts().join(" / ").toStdString();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_GE(Desig::Page.PageNo, 1);
    EXPECT_EQ(preview->lbl_TotalPages()->text(), QString::number(Desig::Page.PageNo));
    EXPECT_EQ(preview->Txt_PageNo()->text(), "1");
    const QString shown = preview->Rch_View()->toPlainText();
    EXPECT_TRUE(shown.contains("Blood Urea")) << shown.toStdString();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << prompter.BoxTexts().join(" / ").toStdString();

    preview->close();
    delete main;
    Forms::ScreenRegistry::Instance().Reset();
    Globel::CloseDeredarions();
}

} // namespace
