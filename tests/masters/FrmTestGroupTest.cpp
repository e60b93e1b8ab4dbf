/*
 * Runs the test group screen on the demonstration data, working on its two grids together: the
 * groups on one side and the tests of the current group on the other. Moving the current row in
 * the first grid refills the second, so the row count and columns of the second tell which group
 * is current. Groups are added from two entry boxes, number first and then name, and checked in
 * the database. The second test goes on from a listed test to the test master, by keyboard and by
 * mouse, and then with the right to it taken away.
 */
#include "masters/Frm_TestGroup.h"

#include "masters/Frm_Test.h"
#include "masters/MasterScreens.h"
#include "tests/support/EntryScreenFixture.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// The demonstration groups: HAEMATOLOGY (SNo 1), BIOCHEMISTRY (2, four
// tests) and CLINICAL PATHOLOGY (3).
class FrmTestGroupTest : public EntryScreenFixture {
protected:
    FrmTestGroupTest() : EntryScreenFixture(TestProgramFolder::Demo) {}
    void RegisterScreens() override { Masters::RegisterScreens(); }

    Frm_TestGroup *Open()
    {
        auto *form = OpenScreen<Frm_TestGroup>("Frm_TestGroup");
        // Key presses and focus checks need the main window active; a failed open skips this and
        // returns null for the caller to assert on.
        if (form)
            QApplication::setActiveWindow(main);
        return form;
    }
    // Joins the cells below the header. The group grid ends in an empty entry row, which shows as
    // a trailing comma; the tests grid has none, so its text ends with the last test.
    static QString Column(FlexGrid *grid, int col)
    {
        QStringList cells;
        for (int r = 1; r < grid->Rows(); ++r)
            cells << grid->TextMatrix(r, col);
        return cells.join(",");
    }
    static void Click(FlexGrid *grid, int row, int col)
    {
        // The row is counted with the header as 0, while the table items start below it: row 4 is
        // item row 3.
        QTableWidgetItem *item = grid->item(row - 1, col);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
    }
};

TEST_F(FrmTestGroupTest, GroupAddedByKeyboardThenDeletedAtOnce)
{
    Frm_TestGroup *form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    EXPECT_EQ(form->windowTitle(), "Test Group Creation/Modification");
    FlexGrid *groups = form->Grd_TestGroup();
    // On opening the groups stand in the order of their numbers, 1 to 3; after the save below they
    // are listed by name.
    EXPECT_EQ(Column(groups, 2), "HAEMATOLOGY,BIOCHEMISTRY,CLINICAL PATHOLOGY,");
    ASSERT_EQ(Focused(), "Txt_GroupSNo");

    Type("4a");  // digits only
    EXPECT_EQ(form->Txt_GroupSNo()->text(), "4");
    Enter();
    ASSERT_EQ(Focused(), "NewGroupName");
    Type("virology");
    EXPECT_EQ(form->NewGroupName()->text(), "Virology");
    Enter();
    EXPECT_EQ(Boxes(), "");
    EXPECT_EQ(ReadBack("Select GroupSNo From TestGroup Where GroupName = 'Virology'"), "4");
    EXPECT_EQ(Column(groups, 2), "BIOCHEMISTRY,CLINICAL PATHOLOGY,HAEMATOLOGY,Virology,");
    EXPECT_EQ(form->Txt_GroupSNo()->text(), "");
    EXPECT_EQ(form->NewGroupName()->text(), "");
    EXPECT_EQ(Focused(), "Txt_GroupSNo");
    // The first group is current: its tests are listed.
    EXPECT_EQ(form->DataGrid1()->Rows(), 5);

    Type("2");  // BIOCHEMISTRY's number
    Enter();
    EXPECT_EQ(Boxes(), "GroupNo All ready Exist");
    EXPECT_EQ(Focused(), "Txt_GroupSNo");

    // Virology is last of the four by name, hence row 4.
    Click(groups, 4, 2);
    ASSERT_EQ(Focused(), "Txt_GrdTestGroup");
    EXPECT_EQ(form->DataGrid1()->Rows(), 1);  // no tests
    Key(Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(ReadBack("Select Count(*) From TestGroup Where GroupName = 'Virology'"), "0");
    EXPECT_EQ(Column(groups, 2), "BIOCHEMISTRY,CLINICAL PATHOLOGY,HAEMATOLOGY,");
}

// Moving down the list shows each group's tests; with "Show Test Detail"
// ticked, Enter or a double-click on a test opens the test master on it, when the user may
// open the test master.
TEST_F(FrmTestGroupTest, TestsOfTheCurrentGroupOpenTheTestMaster)
{
    Frm_TestGroup *form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    FlexGrid *tests = form->DataGrid1();
    EXPECT_EQ(Column(tests, 1), "HEMO,ESR,RBCHEMO,PLTHEMO,WBCHEMO")
        << "by name; the profile HEMO is a test of its group too";
    form->Txt_GrdTestGroup()->setFocus();
    // Groups are still in number order here, so one step down from HAEMATOLOGY reaches
    // BIOCHEMISTRY.
    Key(Qt::Key_Down);
    EXPECT_EQ(form->Grd_TestGroup()->Row(), 2);
    EXPECT_EQ(Column(tests, 0), "Blood Sugar Fasting,Blood Sugar Post Prandial,Blood Urea,Serum Creatinine");
    EXPECT_EQ(Column(tests, 2), "60,60,120,150");

    Enter();  // an unchanged number
    EXPECT_EQ(Boxes(), "GroupNo All ready Exist");

    form->Chk_TestDetail()->setChecked(true);
    tests->setFocus();
    // The third test by name is Blood Urea, whose code is UREA.
    tests->SetRow(3);
    Enter();
    auto *master = qobject_cast<Frm_Test *>(Forms::ScreenRegistry::Instance().Instance("Frm_Test"));
    ASSERT_NE(master, nullptr) << Boxes();
    EXPECT_EQ(master->TestCode()->text(), "UREA");
    EXPECT_EQ(master->TestName()->text(), "Blood Urea");
    Entry::CloseScreen(master);
    // Lets the closing finish, so that the registry no longer holds this instance and the next
    // lookup can only find a newly opened one.
    QApplication::processEvents();
    ASSERT_EQ(Forms::ScreenRegistry::Instance().Instance("Frm_Test"), nullptr);

    QApplication::setActiveWindow(main);
    // A double-click: a press and release, then the second press.
    const QPoint first = tests->visualItemRect(tests->item(0, 0)).center();
    QTest::mouseClick(tests->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(tests->viewport(), Qt::LeftButton, {}, first);
    master = qobject_cast<Frm_Test *>(Forms::ScreenRegistry::Instance().Instance("Frm_Test"));
    ASSERT_NE(master, nullptr) << Boxes();
    // The first row is Blood Sugar Fasting. A code other than UREA shows that the double-click
    // opened the clicked test, not the row used before.
    EXPECT_EQ(master->TestCode()->text(), "GLUF");
    Entry::CloseScreen(master);
    QApplication::processEvents();

    // Refuses just the entry "Test" and allows any other, so the group screen itself goes on
    // working.
    Forms::ScreenRegistry::Instance().SetRightsCheck([](const QString &entry) { return entry != "Test"; });
    QApplication::setActiveWindow(main);
    tests->setFocus();
    // Earlier messages are still in the list, so the refusal is recognised by the count growing by
    // one.
    const auto before = prompter.BoxTexts().size();
    Enter();
    EXPECT_EQ(Forms::ScreenRegistry::Instance().Instance("Frm_Test"), nullptr);
    EXPECT_EQ(prompter.BoxTexts().size(), before + 1) << "the refusal";
}

} // namespace
