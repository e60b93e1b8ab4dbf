/*
 * Drives the diagnosis screen by keys, set texts and clicks, then reads the Diagnose table back,
 * so that what was stored is checked and not only what is shown. Rows a test needs beforehand are
 * inserted straight into the table, and the prompter answers and records the message boxes. The
 * tests cover a new entry and its look-up, codes that clash while adding or editing, and deletion.
 */
#include "masters/Frm_Diagnose.h"
#include "masters/MasterScreens.h"

#include "tests/support/EntryScreenFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

using Forms::Answer;

class FrmDiagnoseTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override { Masters::RegisterScreens(); }

    Frm_Diagnose *Open()
    {
        Frm_Diagnose *form = OpenScreen<Frm_Diagnose>("Frm_Diagnose");
        // ASSERT cannot be used in a function that returns a value, so each caller checks the
        // pointer again before using it.
        EXPECT_NE(form, nullptr) << Boxes();
        return form;
    }
    // Writes past the screen, so the code and name are stored exactly as given, without the
    // capitals the screen puts in.
    void AddDiagnose(const char *code, const char *name)
    {
        Globel::Deredarion().Execute(
            "Insert Into Diagnose (DiagnoseCode, DiagnoseName, GroupName) Values (?, ?, 'Metabolic')", {code, name});
    }
    QPushButton *Button(Frm_Diagnose *form, const char *name) { return form->findChild<QPushButton *>(name); }
};

} // namespace

TEST_F(FrmDiagnoseTest, DiagnosisTypedByKeyboardIsSavedAndFoundAgainByF1)
{
    Frm_Diagnose *form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Diagnose Code");
    ASSERT_EQ(Focused(), "DiagnoseCode");
    Type("dm2");
    // Capitals are put in while typing, before the box is left.
    EXPECT_EQ(form->DiagnoseCode()->text(), "DM2");
    Enter();
    Type("diabetes mellitus type 2");
    Enter();
    Type("metabolic");
    Enter();
    ASSERT_EQ(Focused(), "DiagnoseDetail");
    Type("fasting sugar high");
    Enter();  // the detail box moves on too
    EXPECT_NE(Focused(), "DiagnoseDetail");
    form->Cmd_Save()->click();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
    EXPECT_EQ(ReadBack("Select DiagnoseName & '|' & GroupName & '|' & DiagnoseDetail From Diagnose Where "
                       "DiagnoseCode = 'DM2'"),
              "Diabetes Mellitus Type 2|Metabolic|Fasting Sugar High");
    // The number is needed below: the look-up picks the row with 1 in its first column.
    EXPECT_EQ(ReadBack("Select DiagnoseID From Diagnose Where DiagnoseCode = 'DM2'"), "1");
    // The next part relies on this, as F1 is pressed in whichever box has the focus.
    EXPECT_EQ(Focused(), "DiagnoseCode");

    // F1 in the code: the look-up of table Help, then the search list.
    // The first list opened chooses DiagnoseID 1, the next one is closed.
    bool looked = false, searched = false;
    // Becomes null if the first list is destroyed, so the comparison in the timer never uses a
    // stale address.
    QPointer<Frm_Browse> first;
    QTimer closeNext;
    closeNext.setInterval(10);
    QObject::connect(&closeNext, &QTimer::timeout, [&] {
        Frm_Browse *browse = Frm_Browse::Current();
        if (browse && browse->isVisible() && browse != first.data()) {
            searched = true;
            closeNext.stop();
            browse->reject();
        }
    });
    // Queued before F1 is pressed, because that call comes back only after the lists have been
    // closed; the handlers run from the event loop in between.
    QTimer::singleShot(0, [&] {
        first = Frm_Browse::Current();
        if (!first)
            return;
        looked = true;
        FlexGrid *grid = first->Grd_Browse();
        // Starts at 1 to pass over the heading row.
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0) == "1")
                grid->SetRow(r);
        // Started before Return is sent, since the second list may open within that key press and
        // would then wait for someone to close it.
        closeNext.start();
        QTest::keyClick(grid, Qt::Key_Return);
    });
    Key(Qt::Key_F1);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(searched);
    EXPECT_EQ(form->DiagnoseName()->text(), "Diabetes Mellitus Type 2");
    EXPECT_EQ(form->findChild<QPlainTextEdit *>("DiagnoseDetail")->toPlainText(), "Fasting Sugar High");
    // The caption shows that the chosen diagnosis is loaded for editing and not just displayed.
    EXPECT_EQ(form->Cmd_Save()->text(), "&Update");
}

TEST_F(FrmDiagnoseTest, ExistingCodeAsksAndMissingCodeIsRefused)
{
    AddDiagnose("HT", "Hypertension");
    Frm_Diagnose *form = Open();
    ASSERT_NE(form, nullptr);
    form->Cmd_Save()->click();
    EXPECT_EQ(prompter.BoxTexts(), (QStringList{"fill Diagnose Code/SNo. \r", "Please check your entries "}));

    prompter.Clear();
    // Set in small letters on purpose: it must still be matched with the stored HT.
    form->DiagnoseCode()->setText("ht");
    form->DiagnoseName()->setText("Typed");
    prompter.Answer(Answer::Ok);
    form->Cmd_Save()->click();
    ASSERT_FALSE(prompter.Boxes().isEmpty());
    EXPECT_EQ(prompter.Boxes().first().text, "Entry Found !! \r\nChange/Modify Entry");
    // Cancel is the default, so a hasty Enter does not change the stored entry.
    EXPECT_EQ(prompter.Boxes().first().defaultButton, Answer::Cancel);
    // OK loaded the stored diagnosis and saved it back: still one.
    EXPECT_EQ(ReadBack("Select Count(*) From Diagnose"), "1");
    EXPECT_EQ(ReadBack("Select DiagnoseName From Diagnose"), "Hypertension");
}

TEST_F(FrmDiagnoseTest, EditSaveActsOnTheLoadedDiagnosis)
{
    AddDiagnose("AA", "First");
    AddDiagnose("BB", "Second");
    Frm_Diagnose *form = Open();
    ASSERT_NE(form, nullptr);
    bool opened = false;
    // Prepared before the search opens its list. The 1 is the DiagnoseID of AA, the first row
    // inserted.
    PickWhenOpen("1", &opened);
    form->Cmd_Search_Click();
    ASSERT_TRUE(opened);
    EXPECT_EQ(form->DiagnoseName()->text(), "First");

    // Overtyped to the other's code: refused, both unchanged.
    form->DiagnoseCode()->setText("bb");
    form->DiagnoseName()->setText("Changed");
    form->Cmd_Save()->click();
    // The message quotes the code as typed, bb, and not the stored BB.
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"This code belongs to another entry: bb"});
    EXPECT_EQ(ReadBack("Select DiagnoseName From Diagnose Where DiagnoseCode = 'AA'"), "First");
    EXPECT_EQ(ReadBack("Select DiagnoseName From Diagnose Where DiagnoseCode = 'BB'"), "Second");

    // A new code of its own renames the loaded one.
    form->DiagnoseCode()->setText("CC");
    // After the refusal the screen still holds the loaded AA and the name Changed, so only the
    // code needs a new value.
    form->Cmd_Save()->click();
    EXPECT_EQ(ReadBack("Select Count(*) From Diagnose Where DiagnoseCode = 'AA'"), "0");
    EXPECT_EQ(ReadBack("Select DiagnoseName From Diagnose Where DiagnoseCode = 'CC'"), "Changed");
    // CC and BB: the row was renamed and no third one added.
    EXPECT_EQ(ReadBack("Select Count(*) From Diagnose"), "2");
}

TEST_F(FrmDiagnoseTest, DeleteOfACodeTypedInSmallLettersRemovesTheStoredOne)
{
    AddDiagnose("TB", "Tuberculosis");
    Frm_Diagnose *form = Open();
    ASSERT_NE(form, nullptr);
    Button(form, "Cmd_Delete")->click();  // an empty code: nothing
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());
    form->DiagnoseCode()->setText("tb");
    prompter.Answer(Answer::Ok);
    Button(form, "Cmd_Delete")->click();
    // Only the question that OK answered; the successful deletion adds no notice of its own.
    EXPECT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(ReadBack("Select Count(*) From Diagnose"), "0");
}
