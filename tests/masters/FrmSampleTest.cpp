/*
 * Drives the sample list screen by keystrokes, button clicks and direct grid access, then compares
 * two views of the outcome: the rows the grid shows and the names the database holds. Each test
 * starts from a list with the single name BLOOD; some add rows by SQL before opening the screen,
 * so that the grid is filled with them. Where the two views are meant to differ, after a delete or
 * a rename not yet saved, both are checked.
 */
#include "masters/Frm_Sample.h"
#include "masters/MasterScreens.h"

#include "platform/grid/FlexGrid.h"
#include "tests/support/EntryScreenFixture.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

class FrmSampleTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override { Masters::RegisterScreens(); }

    // A failed open is reported here but still returns null, so each test has to assert on the
    // pointer before using it.
    Frm_Sample *Open()
    {
        Frm_Sample *form = OpenFromMenu<Frm_Sample>("SampleList", "Frm_Sample");
        EXPECT_NE(form, nullptr) << Boxes();
        return form;
    }
    static FlexGrid *Grid(Frm_Sample *form) { return form->findChild<FlexGrid *>("Grd_Sample"); }
    // Row 0 is the header. The entry row at the end is included, so a list holding only BLOOD
    // gives "BLOOD" and "".
    static QStringList Shown(Frm_Sample *form)
    {
        QStringList names;
        for (int r = 1; r < Grid(form)->Rows(); ++r)
            names << Grid(form)->TextMatrix(r, 1);
        return names;
    }
    // The stored names in name order, as another program reads them.
    QString Names() const
    {
        // A separate connection sees only what the program has really written, not a change still
        // pending on its own connection.
        Db::Connection fresh;
        fresh.Open(folder.MainDb());
        QStringList names;
        for (Db::Recordset rs = fresh.OpenRecordset("Select SampleName From Sample Order By SampleName"); !rs.Eof();
             rs.MoveNext())
            names << Globel::NullToText(rs.Value(0));
        return names.join(',');
    }
};

} // namespace

TEST_F(FrmSampleTest, SampleTypedByKeyboardIsAddedToTheList)
{
    Frm_Sample *form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Sample Creation/Modification");
    EXPECT_EQ(Shown(form), (QStringList{"BLOOD", ""}));
    ASSERT_EQ(Focused(), "NewSampleName");
    Type("serum");
    Enter();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
    EXPECT_EQ(Names(), "BLOOD,Serum");
    EXPECT_EQ(Shown(form), (QStringList{"BLOOD", "Serum", ""}));
    EXPECT_TRUE(form->NewSampleName()->text().isEmpty());
    EXPECT_EQ(Focused(), "NewSampleName");
}

TEST_F(FrmSampleTest, NameOfTheListOrEmptyIsRefused)
{
    Frm_Sample *form = Open();
    ASSERT_NE(form, nullptr);
    // Case and outer spaces do not make a name new, and an empty name gets the same message as a
    // taken one.
    for (const char *name : {" blood ", "Blood", ""}) {
        prompter.Clear();
        form->NewSampleName()->setText(name);
        form->NewSampleName()->setFocus();
        Enter();
        EXPECT_EQ(prompter.BoxTexts(), QStringList{"Sample All ready Exist"}) << name;
    }
    EXPECT_EQ(Names(), "BLOOD");
}

TEST_F(FrmSampleTest, DeleteRemovesEverySampleOfTheNameAtOnce)
{
    // Two of the names differ only in case, so deleting one has to take both out of the table.
    Globel::Deredarion().Execute("Insert Into Sample (SampleName) Values ('Urine'), ('URINE'), ('Pus')");
    Frm_Sample *form = Open();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(Shown(form), (QStringList{"BLOOD", "Pus", "Urine", "URINE", ""}));
    Grid(form)->SetRow(3);
    form->findChild<QPushButton *>("Cmd_DeleteSample")->click();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
    EXPECT_EQ(Names(), "BLOOD,Pus");
    // The other row of the name stays shown until the list is filled again.
    EXPECT_EQ(Shown(form), (QStringList{"BLOOD", "Pus", "URINE", ""}));
    EXPECT_EQ(form->GridEditor()->text(), "URINE");
    // URINE moved up from row 4 to row 3, so the unchanged row number now stands on it and the
    // editor shows its text.
    EXPECT_EQ(Grid(form)->Row(), 3);
}

TEST_F(FrmSampleTest, RenamesAreWrittenOnlyByUpdateList)
{
    Globel::Deredarion().Execute("Insert Into Sample (SampleName) Values ('Serum')");
    Frm_Sample *form = Open();
    ASSERT_NE(form, nullptr);
    // Rename the second row in the grid, then leave the screen.
    Grid(form)->setFocus();
    Grid(form)->SetRow(2);
    Grid(form)->SetCol(1);
    form->GridEditor()->setFocus();
    // Selects the whole cell text, so that the typing replaces Serum instead of adding to it.
    Key(Qt::Key_A, Qt::ControlModifier);
    Type("Plasma");
    Enter();
    EXPECT_EQ(Grid(form)->TextMatrix(2, 1), "Plasma");
    Forms::ScreenRegistry::Instance().SubWindow("Frm_Sample")->close();
    QApplication::processEvents();
    EXPECT_EQ(Names(), "BLOOD,Serum");

    form = Open();
    ASSERT_NE(form, nullptr);
    Grid(form)->SetTextMatrix(2, 1, "Plasma");
    // A row inserted with Shift+Ctrl+Insert has no SampleID: it is skipped.
    Grid(form)->SetRow(1);
    form->GridEditor()->setFocus();
    prompter.Answer(Forms::Answer::Ok);
    Key(Qt::Key_Insert, Qt::ShiftModifier | Qt::ControlModifier);
    // Header, inserted row, BLOOD, Plasma and the entry row.
    ASSERT_EQ(Grid(form)->Rows(), 5);
    Grid(form)->SetTextMatrix(1, 1, "New Row");
    // Drops what the insert asked, so that only the message of the update is compared.
    prompter.Clear();
    form->findChild<QPushButton *>("Cmd_UpdateList")->click();
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"Records Updated"});
    EXPECT_EQ(Names(), "BLOOD,Plasma");
    // The inserted row is gone from the grid as well, since it was never stored.
    EXPECT_EQ(Shown(form), (QStringList{"BLOOD", "Plasma", ""}));
}
