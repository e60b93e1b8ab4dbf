/*
 * Checks the test picker, a modal dialog that returns the chosen tests as one comma-separated text
 * of ids. Choosing a group fills the tests grid, and a click on a test turns its "OK" mark on or
 * off. The ids come back in the order of ticking, not of the rows, while leaving with Esc or
 * ticking nothing gives an empty text.
 */
#include "masters/Frm_TestList.h"

#include "masters/MasterScreens.h"

#include <QPushButton>
#include "tests/support/EntryScreenFixture.h"

namespace {

class FrmTestListTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override { Masters::RegisterScreens(); }

    // A click on a grid's data row (1 = the first below the header).
    static void Click(FlexGrid *grid, int row, bool twice = false)
    {
        // The model has no header row, so grid row 1 is model row 0.
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        if (twice)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The picker's answer after the steps run on it.
    static QString Pick(const std::function<void(Frm_TestList *)> &steps)
    {
        // The picker blocks until it is closed, so the steps are queued first and run inside its
        // own event loop. They have to end by closing it, or the call below would not return.
        QTimer::singleShot(0, [steps] {
            if (auto *picker = qobject_cast<Frm_TestList *>(QApplication::activeModalWidget()))
                steps(picker);
        });
        return Frm_TestList::Viewdoc();
    }
};

// The haemogram group's tests by name: 1 Complete Haemogram (4),
// 2 Haemoglobin ... (2), 3 Platelet ... (3), 4 Total and ... (1).
TEST_F(FrmTestListTest, TicksAcrossGroupsComeBackInTheirOrder)
{
    // Stops here on a failed login, before a modal window is opened.
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(Pick([](Frm_TestList *p) {
                  EXPECT_EQ(p->windowTitle(), " Test List");
                  Click(p->Grd_TestGroup(), 1);
                  ASSERT_EQ(p->Grd_Tests()->TextMatrix(3, 1), "PLTHEMO");
                  Click(p->Grd_Tests(), 4);
                  Click(p->Grd_Tests(), 3);
                  // The second click takes id 1 out again. What remains is row 3 (id 3) and then
                  // row 2 (id 2), hence "3,2".
                  Click(p->Grd_Tests(), 4);  // unticked
                  EXPECT_EQ(p->Grd_Tests()->TextMatrix(4, 3), "");
                  Click(p->Grd_Tests(), 2);
                  // Back to the group: its ticks are shown again.
                  Click(p->Grd_TestGroup(), 1);
                  EXPECT_EQ(p->Grd_Tests()->TextMatrix(3, 3), "OK");
                  EXPECT_EQ(p->Grd_Tests()->TextMatrix(2, 3), "OK");
                  EXPECT_EQ(p->Grd_Tests()->TextMatrix(1, 3), "");
                  QTest::mouseClick(p->findChild<QPushButton *>("Cmd_Ok"), Qt::LeftButton);
              }),
              "3,2");
    // Esc drops the tick made just before.
    EXPECT_EQ(Pick([](Frm_TestList *p) {
                  Click(p->Grd_TestGroup(), 1);
                  Click(p->Grd_Tests(), 2);
                  QTest::keyClick(p, Qt::Key_Escape);
              }),
              "");
    // Nothing is ticked in this new picker, so the ticks of the earlier calls are not carried
    // over.
    EXPECT_EQ(Pick([](Frm_TestList *p) { QTest::mouseClick(p->findChild<QPushButton *>("Cmd_Ok"), Qt::LeftButton); }),
              "");
}

} // namespace
