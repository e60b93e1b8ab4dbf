/*
 * Tests the pick list, its date filter, the lookups that open it and the search condition, against
 * the rows of a small Fixture table. The list is modal, so ShowBrowse, PickRow and ShowLookup do
 * not return until it closes; WhenOpen therefore has to be called first, to queue the keys and
 * checks that run inside. The choice comes back through the shared Globel::BrowseResult, or as a
 * value from PickRow. Each test starts from the same four rows and an empty result.
 */
#include "SaverFixture.h"

#include "core/widgets/Frm_Browse.h"
#include "core/widgets/Frm_Date.h"
#include "core/widgets/GlobelBrowse.h"
#include "core/widgets/GlobelLookup.h"
#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs the action on the pick list once it is open, then makes sure it is
// closed, so a failed expectation never leaves a modal window behind.
void WhenOpen(std::function<void(Frm_Browse *)> action)
{
    // The zero timer fires as soon as the list's own event loop runs.
    QTimer::singleShot(0, [action] {
        Frm_Browse *browse = Frm_Browse::Current();
        // With no list open the action is skipped without a failure, so a test that depends on it
        // sets a flag or checks the result afterwards.
        if (!browse)
            return;
        action(browse);
        // An action that has already chosen a row has closed the list, and rejecting it then would
        // be out of place.
        if (Frm_Browse::Current() && Frm_Browse::Current()->isVisible())
            Frm_Browse::Current()->reject();
    });
}

class PickListTest : public SaverFixture {
protected:
    void SetUp() override
    {
        SaverFixture::SetUp();
        // The three R names differ in case and share "sh", which the type-ahead, search and lookup
        // tests rely on; Lab Two is the one that does not match.
        InsertRow(1, "R1", "Ramesh", 10, QDate(2024, 6, 4));
        InsertRow(2, "K2", "Rokesh", 20, QDate(2024, 6, 5));
        InsertRow(3, "A3", "roshan", 30, QDate(2024, 6, 10));
        InsertRow(4, "B4", "Lab Two", 40, QDate(2024, 6, 11));
        // The result is shared by the program, so a choice made in an earlier test is cleared.
        Globel::ClearBrowseResult();
    }
    // Row 0 holds the headings, so data starts at row 1.
    QString Cell(Frm_Browse *b, int row, int col) { return b->Grd_Browse()->TextMatrix(row, col); }
};

TEST_F(PickListTest, WidthsHiddenColumnAndChoice)
{
    bool opened = false;
    // The preset waits for the next list that opens and is used up by it.
    Globel::SetBrowseColWidth(0, 5);
    WhenOpen([&](Frm_Browse *b) {
        opened = true;
        FlexGrid *grid = b->Grd_Browse();
        EXPECT_EQ(grid->Cols(), 5);
        // Four records and the heading row.
        EXPECT_EQ(grid->Rows(), 5);
        EXPECT_EQ(grid->ColWidth(0), 0);     // the caller's hidden key column
        EXPECT_EQ(grid->ColWidth(1), 800);   // size 10
        EXPECT_EQ(grid->ColWidth(2), 2500);  // size 50
        EXPECT_EQ(grid->ColWidth(4), 800);   // a date
        EXPECT_EQ(Cell(b, 0, 2), "DOCTOR");
        EXPECT_EQ(Cell(b, 1, 4), "04/06/2024");
        EXPECT_EQ(b->Grd_Browse()->Col(), 2);
        EXPECT_EQ(b->Lbl_Status()->text(), "Record 1 of 4");
        EXPECT_EQ(b->Cmd_Find()->text(), "&Find In DOCTOR");
        EXPECT_FALSE(b->Cmd_Print()->isEnabled());
        // Down moves from the first record to the second, so Return picks DoctorID 2, Rokesh.
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(b->Lbl_Status()->text(), "Record 2 of 4");
        QTest::keyClick(grid, Qt::Key_Return);
    });
    // The last argument is the starting column: 2 puts the cursor on Doctor and names it on the
    // Find button.
    Globel::ShowBrowse("Select DoctorID, DoctorCode, Doctor, Rate, Dated From Fixture Order By DoctorID", "", 2);
    EXPECT_TRUE(opened);
    EXPECT_EQ(Globel::BrowseResult[0], "2");  // the hidden cell is still returned
    EXPECT_EQ(Globel::BrowseResult[2], "Rokesh");
    EXPECT_EQ(Globel::BrowseResult[4], "05/06/2024");
    // The query has five columns, 0 to 4, and the place after them stays empty.
    EXPECT_EQ(Globel::BrowseResult[5], "");
    EXPECT_TRUE(Globel::BrowseSql.IsEmpty());

    // The preset applied to that opening only; one column is 4000 wide.
    WhenOpen([&](Frm_Browse *b) { EXPECT_EQ(b->Grd_Browse()->ColWidth(0), 4000); });
    Globel::ShowBrowse("Select DoctorCode From Fixture", "", 0);
}

TEST_F(PickListTest, EscapeAndExitChooseNothing)
{
    // An old choice is planted to show that leaving the list clears it, so a caller cannot take it
    // for a new one.
    Globel::BrowseResult[0] = "stale";
    WhenOpen([](Frm_Browse *b) { QTest::keyClick(b->Grd_Browse(), Qt::Key_Escape); });
    Globel::ShowBrowse("Select DoctorID, Doctor From Fixture", "", 1);
    EXPECT_EQ(Globel::BrowseResult[0], "");

    WhenOpen([](Frm_Browse *b) { b->Cmd_Exit()->click(); });
    Globel::ShowBrowse("Select DoctorID, Doctor From Fixture", "", 1);
    EXPECT_EQ(Globel::BrowseResult[0], "");
}

TEST_F(PickListTest, PickRowReturnsTheChosenRowAsAValue)
{
    // A chosen row whose first cell is empty is still a choice.
    Globel::Deredarion().Execute("Update Fixture Set DoctorCode = Null Where DoctorID = 3");
    WhenOpen([](Frm_Browse *b) {
        b->Grd_Browse()->SetRow(3);
        QTest::keyClick(b->Grd_Browse(), Qt::Key_Return);
    });
    // The bound 0 lets every record through, so grid row 3 is DoctorID 3, whose code was just set
    // to Null.
    const auto row = Globel::PickRow("Select DoctorCode, Doctor From Fixture Where DoctorID > ? Order By DoctorID",
                                     {0}, "", 1);
    // An optional tells "nothing chosen" from "a row with an empty first cell", which an empty
    // BrowseResult[0] cannot.
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(*row, (QStringList{"", "roshan"}));

    WhenOpen([](Frm_Browse *b) { QTest::keyClick(b->Grd_Browse(), Qt::Key_Escape); });
    EXPECT_FALSE(Globel::PickRow("Select DoctorCode From Fixture", {}, "", 0).has_value());
    // No rows: the list does not open and nothing is chosen.
    EXPECT_FALSE(Globel::PickRow("Select DoctorCode From Fixture Where DoctorID = ?", {99}, "", 0).has_value());
}

TEST_F(PickListTest, TypeAheadFindAndMarks)
{
    WhenOpen([&](Frm_Browse *b) {
        FlexGrid *grid = b->Grd_Browse();
        // Typing in the grid lifts the rows that begin with the text, whatever their case: Rokesh
        // and roshan move above Ramesh.
        QTest::keyClicks(grid, "RO");
        EXPECT_EQ(b->Txt_Entry()->text(), "RO");
        EXPECT_EQ(Cell(b, 1, 1), "Rokesh");
        EXPECT_EQ(Cell(b, 2, 1), "roshan");
        EXPECT_EQ(grid->Row(), 1);
        QTest::keyClick(grid, '%');  // not taken
        EXPECT_EQ(b->Txt_Entry()->text(), "RO");
        QTest::keyClick(grid, Qt::Key_Backspace);
        EXPECT_EQ(b->Txt_Entry()->text(), "R");

        // Find: the search box's text anywhere in the column.
        b->Txt_Entry()->clear();
        b->Txt_Entry()->setFocus();
        // Find looks anywhere in the column, so "sh" also matches Ramesh, which the type-ahead for
        // "RO" had left below.
        QTest::keyClicks(b->Txt_Entry(), "sh");
        EXPECT_EQ(b->Txt_Entry()->text(), "SH");  // typed in capitals
        QTest::keyClick(b->Txt_Entry(), Qt::Key_Return);
        EXPECT_EQ(Cell(b, 3, 1), "Ramesh");  // the three matches lifted in grid order
        EXPECT_EQ(Cell(b, 4, 1), "Lab Two");
        EXPECT_TRUE(grid->CellBold(1, 1));
        EXPECT_FALSE(grid->CellBold(4, 1));
        EXPECT_EQ(b->LastFindCol(), 1);

        // Marks and the filter by selection.
        grid->SetRow(1);
        QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(grid->CellBackColor(1, 1), QColor(0, 255, 0));
        grid->SetRow(4);
        QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
        // The names are noted before filtering, so the check is on the marked records and not on
        // their positions.
        const QString kept1 = Cell(b, 1, 1), kept2 = Cell(b, 4, 1);
        // With rows marked, the filter keeps those and hides the others without asking for
        // anything.
        b->Cmd_Filter_Click();
        QStringList visible;
        // The loop counts the heading as row 0 while isRowHidden counts data rows from 0, hence r
        // - 1.
        for (int r = 1; r < grid->Rows(); ++r)
            if (!grid->isRowHidden(r - 1))
                visible << Cell(b, r, 1);
        EXPECT_EQ(visible.size(), 2);
        EXPECT_TRUE(visible.contains(kept1) && visible.contains(kept2));
        b->Cmd_RemoveFilter_Click();
        for (int r = 1; r < grid->Rows(); ++r)
            EXPECT_FALSE(grid->isRowHidden(r - 1));
    });
    Globel::ShowBrowse("Select DoctorID, Doctor From Fixture Order By DoctorID", "", 1);
}

TEST_F(PickListTest, DateRangeFilterThroughTheDateDialog)
{
    WhenOpen([&](Frm_Browse *b) {
        FlexGrid *grid = b->Grd_Browse();
        grid->SetRow(3);
        // The date dialog is modal too and blocks inside Cmd_Filter_Click, so what it is to do is
        // queued beforehand.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<Frm_Date *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            EXPECT_EQ(dialog->Msk_FromDate()->Text(), "10/06/2024");
            dialog->Msk_FromDate()->SetText("05/06/2024");
            dialog->Msk_ToDate()->SetText("10/06/2024");
            dialog->Cmd_OK_Click();
        });
        b->Cmd_Filter_Click();
        QStringList visible;
        for (int r = 1; r < grid->Rows(); ++r)
            if (!grid->isRowHidden(r - 1))
                visible << Cell(b, r, 1);
        // Both ends of the range belong to it: 5 and 10 June stay, 4 and 11 June are hidden.
        EXPECT_EQ(visible, QStringList({"05/06/2024", "10/06/2024"}));
        // The cursor ends on the first row still visible.
        EXPECT_EQ(grid->Row(), 1);
    });
    Globel::ShowBrowse("Select Doctor, Dated From Fixture Order By Doctor", "", 1);
}

TEST_F(PickListTest, FailingOrEmptyQueryNeverOpens)
{
    bool opened = false;
    WhenOpen([&](Frm_Browse *) { opened = true; });
    Globel::ShowBrowse("Select Nope From Fixture", "", 0);
    EXPECT_FALSE(opened);
    ASSERT_EQ(Boxes().size(), 1);  // the failure's description
    EXPECT_FALSE(Boxes().first().isEmpty());

    // A query without rows is not an error: the list stays closed, and the result is empty.
    Globel::ShowBrowse("Select Doctor From Fixture Where DoctorID = ?", {99}, "", 0);
    EXPECT_FALSE(opened);
    EXPECT_EQ(Globel::BrowseResult[0], "");
    // No list ran the queued timer, so it is run here, while the local flag it refers to still
    // exists.
    QCoreApplication::processEvents();
}

// Adds a lookup to the pick list's rows: a query stored in the Help table for one control of the
// form, with the names of other controls as placeholders.
class LookupTest : public PickListTest {
protected:
    void SetUp() override
    {
        PickListTest::SetUp();
        // The Help row has to exist before LoadLookupTags, which puts the query in the tag of the
        // control it names.
        Globel::Deredarion().Execute(
            "Insert Into Help (frmName, Ctlname, Sql) Values ('FRM_FIXTURE', 'doctorcode', ?)",
            {"Select DoctorID, DoctorCode, Doctor From Fixture Where Doctor Like '\"&Doctor&\"*' "
             "And (#\"&Dated&\"# Is Null Or Dated = #\" & Dated & \"#) And 'C01' = '\"&Ccode&\"' Order By DoctorID"});
        // A name with an apostrophe would end the quoted text if it were pasted into the query.
        InsertRow(5, "Q5", "O'Neil", 50, QDate(2024, 6, 5));
        form->show();
        Globel::LoadLookupTags(form.get());
    }
};

TEST_F(LookupTest, PlaceholdersReachTheQueryAsParameters)
{
    EXPECT_FALSE(Forms::Tag(code).isEmpty());
    EXPECT_TRUE(Forms::Tag(doctor).isEmpty());

    // The focused control decides which lookup opens, so the focus is on the code although the
    // doctor's text is what narrows it.
    code->setFocus();
    doctor->setText("O'N");
    dated->SetText("");  // the empty mask binds Null: every date
    QString chosen;
    WhenOpen([&](Frm_Browse *b) {
        // The heading and one record: O'Neil alone begins with "O'N".
        EXPECT_EQ(b->Grd_Browse()->Rows(), 2);
        EXPECT_EQ(b->Grd_Browse()->Col(), 2);
        QTest::keyClick(b->Grd_Browse(), Qt::Key_Return);
    });
    EXPECT_TRUE(Globel::ShowLookup(form.get()));
    EXPECT_EQ(Globel::BrowseResult[2], "O'Neil");

    // Two records are dated 05/06/2024, O'Neil and Rokesh, and the R leaves only Rokesh.
    doctor->setText("R");
    dated->SetText("05/06/2024");
    // Nothing is chosen here and the helper closes the list. ShowLookup still returns true, so its
    // result tells that a list opened, not that a row was picked.
    WhenOpen([&](Frm_Browse *b) { chosen = b->Grd_Browse()->TextMatrix(1, 2); });
    EXPECT_TRUE(Globel::ShowLookup(form.get()));
    EXPECT_EQ(chosen, "Rokesh");

    // No record has this date, so no list opens and the status line says so.
    dated->SetText("01/01/2020");
    EXPECT_FALSE(Globel::ShowLookup(form.get()));
    EXPECT_EQ(prompter.StatusText().toStdString(), "No Record Found/Selected  !!  \r");
}

TEST_F(LookupTest, PlaceholderOfAControlNotOnTheScreenFails)
{
    // The tag is set directly, which gives the control a lookup without a Help row. Its
    // placeholder matches no control, and the error box has to name it.
    Forms::SetTag(doctor, "Select Doctor From Fixture Where Doctor = '\"&Nowhere&\"'");
    doctor->setFocus();
    EXPECT_FALSE(Globel::ShowLookup(form.get()));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes().first().contains("Nowhere"));
}

TEST_F(LookupTest, ControlWithoutLookup)
{
    // Even a control without a lookup clears the old result, so the caller does not read an
    // earlier choice.
    Globel::BrowseResult[0] = "stale";
    doctor->setFocus();
    EXPECT_FALSE(Globel::ShowLookup(form.get()));
    EXPECT_EQ(prompter.StatusText().toStdString(), "No help provide  !!  \r");
    EXPECT_EQ(Globel::BrowseResult[0], "");
}

TEST_F(PickListTest, SearchConditionChecksTheColumnAndBindsThePattern)
{
    // A name that is not a column of the table gives no condition, and neither does an empty
    // search text.
    EXPECT_FALSE(Globel::MakeSearchCondition("Fixture", "Txt_Doctor", "ro"));
    EXPECT_FALSE(Globel::MakeSearchCondition("Fixture", "Doctor", ""));
    struct Case { const char *text; QStringList doctors; };
    // The text may match anywhere and in any case, and * stands for any characters between:
    // "ro*sh" finds Rokesh and roshan but not Ramesh.
    const Case cases[] = {
        {"ro*sh", {"Rokesh", "roshan"}},
        {"esh", {"Ramesh", "Rokesh"}},
        {"*b T", {"Lab Two"}},
        {"[", {}},
        {"'", {}},
        // Characters the database's Like reads as wildcards match themselves.
        {"b_T", {}},
        {"b_O", {"Lab_One"}},
        {"a%e", {}},
        {"?", {}},
    };
    // The underscore in this name shows that "_" is taken literally: "b_O" finds Lab_One, while
    // "b_T" does not find Lab Two.
    InsertRow(6, "U6", "Lab_One", 60, QVariant());
    for (const Case &c : cases) {
        const auto condition = Globel::MakeSearchCondition("Fixture", "doctor", c.text);
        ASSERT_TRUE(condition) << c.text;
        // The column appears in the table's own spelling, not the caller's "doctor", and the
        // search text stays out of the SQL, in the parameters.
        EXPECT_EQ(condition->condition, "[Doctor] Like ?");
        const auto rs = Globel::Deredarion().OpenRecordset(
            "Select Doctor From Fixture Where " + condition->condition + " Order By DoctorID", condition->params);
        QStringList doctors;
        for (auto r = rs; !r.Eof(); r.MoveNext())
            doctors << r.Value(0).toString();
        EXPECT_EQ(doctors, c.doctors) << c.text;
    }
}

} // namespace
