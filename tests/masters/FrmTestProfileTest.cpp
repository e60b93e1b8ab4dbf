/*
 * Follows one profile through its whole life on the profile screen: header fields typed, members
 * entered by test code in the grid, saved, and loaded again by its code. The grid accepts codes of
 * plain tests and refuses a profile as a member. After the save the test reads the stored header
 * and member rows directly, then compares the reloaded grid with what was typed.
 */
#include "masters/Frm_TestProfile.h"

#include "masters/MasterScreens.h"
#include "tests/support/EntryScreenFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class FrmTestProfileTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override { Masters::RegisterScreens(); }
};

// A profile typed through the keyboard (its group picked with the mouse),
// saved from the member grid and loaded again by its code.
TEST_F(FrmTestProfileTest, ProfileTypedSavedAndLoadedAgain)
{
    auto *form = OpenFromMenu<Frm_TestProfile>("Profile", "Frm_TestProfile");
    ASSERT_NE(form, nullptr) << Boxes();
    EXPECT_EQ(form->windowTitle(), "Profile ");
    FlexGrid *grid = form->Grd_Profile();
    EXPECT_EQ(grid->Cols(), 4);
    EXPECT_EQ(grid->TextMatrix(0, 3).trimmed(), "Test Name");
    form->TestCode()->setFocus();
    Type("lipid");
    Enter();
    EXPECT_EQ(form->TestInitial()->text(), "LIPID");
    ASSERT_EQ(Focused(), "TestInitial");
    Enter();
    Type("lipid panel");
    Enter();
    ASSERT_EQ(Focused(), "GroupName");

    QComboBox *group = form->GroupName();
    group->showPopup();
    QAbstractItemView *list = group->view();
    // The row is looked up by name, so the click does not depend on where the group stands in the
    // list.
    const QModelIndex haematology = list->model()->index(group->findText("HAEMATOLOGY"), 0);
    ASSERT_TRUE(haematology.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(haematology).center());
    QApplication::processEvents();
    EXPECT_EQ(group->currentText(), "HAEMATOLOGY");

    // The popup list was a window of its own; the main window is made active again before typing
    // goes on.
    QApplication::setActiveWindow(main);
    form->findChild<QLineEdit *>("Rate")->setFocus();
    Type("300");
    Enter();
    Type("1");
    Enter(2);
    ASSERT_EQ(Focused(), "Txt_GrdProfile");
    Type("wbchemo");
    Enter();
    Type("hemo");  // a profile is no member
    Enter();
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"Testcode not found  "});
    // The refused code stays in the editor and would otherwise run together with the next one.
    form->Txt_GrdProfile()->clear();
    Type("plthemo");
    Enter();
    // Header, WBCHEMO, PLTHEMO and the entry row; the refused code added nothing.
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(2, 2), "PLTHEMO");
    EXPECT_EQ(grid->TextMatrix(2, 3), "Platelet Count and Indices");
    // The answer is queued before the key, because the question is answered while Enter is still
    // being handled.
    prompter.Answer(Forms::Answer::Ok);
    Enter();  // an empty editor offers the save
    EXPECT_EQ(prompter.BoxTexts().last(), "Do you want to save");
    EXPECT_EQ(ReadBack("Select GroupID From Test Where TestCode = 'LIPID' And TestType = 1"), "1");
    EXPECT_EQ(ReadBack("Select Count(*) From TestProfile Where TestID = 5 And GroupID = 1"), "2");
    // The second member typed was PLTHEMO, stored by its test id, 3.
    EXPECT_EQ(ReadBack("Select TestProfileItemID From TestProfile Where TestID = 5 And ItemOrder = 2"), "3");
    // Only the header and an empty entry row are left.
    EXPECT_EQ(grid->Rows(), 2);  // refreshed

    form->TestCode()->setFocus();
    Type("lipid");
    Enter();
    EXPECT_EQ(form->Cmd_Save()->text(), "&Update");
    EXPECT_EQ(Focused(), "Rate");
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 2), "WBCHEMO");
    // Column 0 numbers the member lines, starting at 1.
    EXPECT_EQ(grid->TextMatrix(2, 0), "2");
    EXPECT_EQ(group->currentText(), "HAEMATOLOGY");

    prompter.Clear();
    form->findChild<QPushButton *>("Cmd_Print")->click();
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"Print Function in updation process"});
}

} // namespace
