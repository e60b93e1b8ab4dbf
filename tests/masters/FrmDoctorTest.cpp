/*
 * Drives the doctor entry screen with key presses, clicks and direct calls, then compares its
 * boxes, the recorded message boxes and the rows read back from the database. Each test opens the
 * screen through Open(), puts rows in place with AddDoctor() where it needs stored doctors, and
 * reads the number series with Counter(). The fixture's prompter is shared by test and screen: it
 * supplies the replies and records the boxes that came up. A reply or a pick from a list therefore
 * has to be set up before the key or click that opens the window, because that call returns only
 * after the window has been answered.
 */
#include "masters/Frm_Doctor.h"
#include "masters/MasterScreens.h"

#include "core/widgets/Frm_Browse.h"
#include "platform/forms/MaskedBox.h"
#include "tests/masters/ViewerWatch.h"
#include "tests/support/EntryScreenFixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using Forms::Answer;

class FrmDoctorTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override { Masters::RegisterScreens(); }

    // Returns null when the screen did not open, after recording a failure with the boxes seen so
    // far. Each test then stops with its own ASSERT_NE, because a gtest ASSERT can only leave a
    // function that returns void.
    Frm_Doctor *Open()
    {
        Frm_Doctor *form = OpenFromMenu<Frm_Doctor>("doctor", "Frm_Doctor");
        EXPECT_NE(form, nullptr) << Boxes();
        return form;
    }
    // Writes the row straight into the table, past the screen, so CounterProfile does not move. A
    // test that needs the series in step with such a row has to update it itself. The fixed note
    // 'kept note' is a marker that later shows whether a save or a print handled the Notes column.
    void AddDoctor(int id, const QString &code, const QString &name)
    {
        Globel::Deredarion().Execute("Insert Into Doctor (DoctorID, Initial, DoctorCode, Doctor, Desgn, Notes) "
                                     "Values (?, 'Dr.', ?, ?, 'MD', 'kept note')",
                                     {id, code, name});
    }
    // The stored value is the next number to be given out, not the last one used: it is 1 before
    // the first save, which takes 1 and leaves 2.
    QString Counter(const char *series)
    {
        return ReadBack("Select CounterValue From CounterProfile Where CounterName = ?", {series});
    }
};

} // namespace

TEST_F(FrmDoctorTest, DoctorTypedByKeyboardIsSavedAndFoundAgainByEnter)
{
    Frm_Doctor *form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Doctor Profile....");
    EXPECT_EQ(form->DoctorCode()->text(), "D0001");
    EXPECT_EQ(form->DoctorID()->text(), "1");
    EXPECT_FALSE(form->DoctorID()->isVisible());
    ASSERT_EQ(Focused(), "DoctorCode");

    Type("r7");  // an overtyped code, in capitals
    EXPECT_EQ(form->DoctorCode()->text(), "R7");
    Enter();  // a new code: on to the title
    ASSERT_EQ(Focused(), "Initial");
    Enter();
    Type("ravi shankar");
    Enter();
    Type("md");
    Enter(7);  // to the birthday
    ASSERT_EQ(Focused(), "BirthDay");
    // The mask puts in the separators, so eight digits are enough. They are read day first: 05 09
    // 1970 is 5 September, which the database reads back month first as 9/5/1970.
    Type("05091970");
    Enter(2);
    Type("12a.5");  // digits and the point only
    form->Cmd_Save()->click();
    // No box at all may have come up so far. The check of exactly one box further down relies on
    // this, since the prompter is not cleared in between.
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();

    EXPECT_EQ(ReadBack("Select Doctor From Doctor Where DoctorCode = 'R7'"), "Ravi Shankar");
    // The title was only passed with Enter, so "Dr." is what the screen itself proposed. "md"
    // became "Md" by the capitals given to words, and the letter in "12a.5" was dropped on typing,
    // leaving 12.5.
    EXPECT_EQ(ReadBack("Select Initial & '|' & Desgn & '|' & Compliment From Doctor Where DoctorID = 1"),
              "Dr.|Md|12.5");
    EXPECT_EQ(ReadBack("Select BirthDay From Doctor Where DoctorID = 1"), "9/5/1970");
    EXPECT_EQ(ReadBack("Select Anniversary Is Null From Doctor Where DoctorID = 1"), "1");
    // Both series moved, the code's though its proposal was overtyped.
    EXPECT_EQ(Counter("DoctorCode"), "2");
    EXPECT_EQ(Counter("DoctorID"), "2");
    EXPECT_EQ(form->DoctorCode()->text(), "D0002");
    EXPECT_EQ(Focused(), "Doctor");

    // Enter on the stored code in add mode asks, Cancel preselected; OK
    // loads it and leaves the caption.
    form->DoctorCode()->setFocus();
    form->DoctorCode()->clear();
    Type("r7");
    // Set before Enter, because the question opens and is answered while that key is being
    // handled. Without a reply the preselected Cancel would count and the doctor would not be
    // loaded.
    prompter.Answer(Answer::Ok);
    Enter();
    ASSERT_EQ(prompter.Boxes().size(), 1) << Boxes();
    const auto question = prompter.Boxes().first();
    EXPECT_EQ(question.text, "Entry Found !! \r\nChange/Modify Entry");
    EXPECT_EQ(question.title, "Modify Entry");
    EXPECT_EQ(question.icon, Forms::Icon::Question);
    EXPECT_EQ(question.defaultButton, Answer::Cancel);
    EXPECT_EQ(form->Doctor()->text(), "Ravi Shankar");
    EXPECT_EQ(form->DoctorID()->text(), "1");
    EXPECT_EQ(form->findChild<MaskedBox *>("BirthDay")->Text(), "05/09/1970");
    // The caption still says Save although a stored doctor is loaded, so the caption alone does
    // not tell whether a save adds a row or rewrites one.
    EXPECT_EQ(form->Cmd_Save()->text(), "&Save");

    // Saving it rewrites the one stored doctor; the series stay.
    form->Cmd_Save()->click();
    // The save went to DoctorID 1 again. A second row, or a series at 3, would mean that it had
    // been treated as a new doctor.
    EXPECT_EQ(ReadBack("Select Count(*) From Doctor"), "1");
    EXPECT_EQ(Counter("DoctorID"), "2");
}

TEST_F(FrmDoctorTest, ANewDoctorTakesTheNumberOfTheSeriesAtTheSave)
{
    Frm_Doctor *form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->DoctorID()->text(), "1");
    // Another window saved a doctor meanwhile.
    AddDoctor(1, "X1", "Other Window");
    // Moves the series by hand, as the other window's save would have done. The screen still shows
    // 1, which is now taken; the save has to read the series again, use 2 and leave 3. Saving the
    // displayed number would collide with the other window's row.
    Globel::Deredarion().Execute("Update CounterProfile Set CounterValue = 2 Where CounterName = 'DoctorID'");
    form->Doctor()->setText("Asha");
    form->Cmd_Save()->click();
    EXPECT_EQ(ReadBack("Select DoctorID From Doctor Where Doctor = 'Asha'"), "2");
    EXPECT_EQ(ReadBack("Select Doctor From Doctor Where DoctorID = 1"), "Other Window");
    EXPECT_EQ(Counter("DoctorID"), "3");
}

TEST_F(FrmDoctorTest, RefusedSavesWriteNothingAndKeepTheBoxes)
{
    Frm_Doctor *form = Open();
    ASSERT_NE(form, nullptr);
    auto *compliment = form->findChild<QLineEdit *>("Compliment");
    auto *birthday = form->findChild<MaskedBox *>("BirthDay");
    // Each case breaks one rule and names the boxes and the status text expected. An empty code is
    // reported in two boxes, while a bad number or date appears only in the status text. 31022024
    // fits the mask but is no real day, as February 2024 has 29.
    struct Case {
        const char *code, *compliment, *birthday;
        QStringList boxes;
        const char *status;
    } cases[] = {
        {"", "", "", {"fill Doctor Code/SNo. \r", "Please check your entries "}, ""},
        {"D9", "1.2.3", "", {}, "Fill number only !!   Your input is  1.2.3\r"},
        {"D9", "", "31022024", {}, "Check your date !!  Your input is  31/02/2024\r"},
    };
    for (const Case &c : cases) {
        // Empties the record of boxes, so that the list compared below belongs to this case alone.
        prompter.Clear();
        form->DoctorCode()->setText(c.code);
        form->Doctor()->setText("Kept Name");
        compliment->setText(c.compliment);
        birthday->clear();
        // Type() sends its keys to the focused box, so the date box needs the focus first. The
        // date is typed rather than set, which takes it through the mask.
        birthday->setFocus();
        Type(c.birthday);
        form->Cmd_Save()->click();
        EXPECT_EQ(prompter.BoxTexts(), c.boxes) << c.code << c.compliment << Boxes();
        // The first case expects no status text of its own, so whatever stands there is left
        // unchecked.
        if (*c.status)
            EXPECT_EQ(prompter.StatusText().toStdString(), c.status);
        EXPECT_EQ(form->Doctor()->text(), "Kept Name");
        EXPECT_EQ(ReadBack("Select Count(*) From Doctor"), "0");
        // A refused save must not use up a number: both series still stand at 1 after each case.
        EXPECT_EQ(Counter("DoctorID"), "1");
        EXPECT_EQ(Counter("DoctorCode"), "1");
    }
}

TEST_F(FrmDoctorTest, EditSavesAndDeletesActOnTheLoadedDoctor)
{
    AddDoctor(1, "A1", "Anil");
    AddDoctor(2, "B2", "Bina");
    Frm_Doctor *form = Open();
    ASSERT_NE(form, nullptr);

    // Delete right after Refresh: nothing is loaded, nothing asked or deleted.
    form->findChild<QPushButton *>("Cmd_Delete")->click();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
    EXPECT_EQ(ReadBack("Select Count(*) From Doctor"), "2");

    // F1 in the code box: the look-up's first three columns load the doctor.
    bool opened = false;
    // Prepared before F1, because the look-up holds up the key call until a row is picked. The
    // text "1" leads to the doctor with DoctorID 1, and opened tells that the list really came up.
    // F1 acts on the code box, which has the focus after opening.
    PickWhenOpen("1", &opened);
    Key(Qt::Key_F1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(form->Doctor()->text(), "Anil");
    EXPECT_EQ(form->Cmd_Save()->text(), "&Update");
    ASSERT_NE(main->focusWidget(), nullptr);
    EXPECT_EQ(main->focusWidget()->objectName(), "DoctorCode");

    // Overtyped to the code Bina holds: refused, both stay.
    form->DoctorCode()->setText("b2");
    form->Doctor()->setText("Anil Kumar");
    form->Cmd_Save()->click();
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"This code belongs to another entry: b2"});
    EXPECT_EQ(ReadBack("Select Doctor From Doctor Where DoctorID = 1"), "Anil");
    EXPECT_EQ(ReadBack("Select Doctor From Doctor Where DoctorID = 2"), "Bina");

    // A code of its own: the loaded doctor is rewritten, its notes kept.
    form->DoctorCode()->setText("A9");
    form->Cmd_Save()->click();
    // The row is found by its DoctorID and not by its code, which is why the code can change from
    // A1 to A9 without a second row. The three texts are joined without separators.
    EXPECT_EQ(ReadBack("Select DoctorCode & Doctor & Notes From Doctor Where DoctorID = 1"), "A9Anil Kumarkept note");
    EXPECT_EQ(ReadBack("Select Count(*) From Doctor"), "2");

    // Delete acts on the loaded doctor after the confirmation.
    PickWhenOpen("2", &opened);
    form->Cmd_Search_Click();
    // Drops the box of the refused save, so that the count of one below is the delete confirmation
    // alone.
    prompter.Clear();
    prompter.Answer(Answer::Ok);
    form->findChild<QPushButton *>("Cmd_Delete")->click();
    EXPECT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(ReadBack("Select Count(*) From Doctor Where DoctorID = 2"), "0");
    EXPECT_EQ(ReadBack("Select Count(*) From Doctor"), "1");
}

TEST_F(FrmDoctorTest, F3ListsTheMatchingDoctorsOnly)
{
    AddDoctor(1, "A1", "Ramesh");   // ra ... sh
    AddDoctor(2, "A2", "Rakesh");   // ra ... sh
    AddDoctor(3, "A3", "Shravan");  // holds both, begins otherwise
    AddDoctor(4, "A4", "Raman");    // no sh
    Frm_Doctor *form = Open();
    ASSERT_NE(form, nullptr);
    form->Doctor()->setFocus();
    Key(Qt::Key_F3);  // an empty box: nothing
    EXPECT_EQ(Frm_Browse::Current(), nullptr);
    Type("ra*sh");
    QStringList listed;
    // The list blocks the F3 call further down, so its rows are read by a timer that fires once
    // the list runs its own event loop. If no list opens, listed stays empty and the comparison
    // fails.
    QTimer::singleShot(0, [&listed] {
        Frm_Browse *browse = Frm_Browse::Current();
        if (!browse)
            return;
        // Row 0 holds the headings, so the doctors start at row 1; column 2 is the name.
        for (int r = 1; r < browse->Grd_Browse()->Rows(); ++r)
            listed << browse->Grd_Browse()->TextMatrix(r, 2);
        // Closes the list without a choice, which lets the F3 call return and leaves the screen in
        // add mode.
        browse->reject();
    });
    Key(Qt::Key_F3);
    // Only the set of names matters here, so the order of the list is taken out of the comparison.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"Rakesh", "Ramesh"}));
    EXPECT_EQ(form->Cmd_Save()->text(), "&Save");  // nothing taken over
}

TEST_F(FrmDoctorTest, PreFillShowsTheCallersDoctorInAddMode)
{
    AddDoctor(1, "K1", "Kiran");
    Frm_Doctor *form = Open();
    ASSERT_NE(form, nullptr);
    auto *opened = Forms::ScreenRegistry::Instance().ShowAs<Frm_Doctor>("Frm_Doctor");
    ASSERT_EQ(opened, form);
    // The name given differs from the stored "Kiran" on purpose: PreFill shows the caller's text
    // and does not load the row. The screen stays in add mode, so the save meets the existing K1,
    // asks, and writes nothing after Cancel.
    form->PreFill("K1", "Kiran Rao");
    EXPECT_EQ(form->DoctorCode()->text(), "K1");
    EXPECT_EQ(form->Doctor()->text(), "Kiran Rao");
    EXPECT_EQ(form->Cmd_Save()->text(), "&Save");
    EXPECT_EQ(Focused(), "Desgn");
    prompter.Answer(Answer::Cancel);
    form->Cmd_Save()->click();
    EXPECT_EQ(prompter.BoxTexts().value(0), "Entry Found !! \r\nChange/Modify Entry");
    EXPECT_EQ(ReadBack("Select Count(*) From Doctor"), "1");

    // An empty code leaves the code box as it was, here K1, and puts the focus there. With a code
    // given, the focus goes on to Desgn.
    form->PreFill("", "New Name");
    EXPECT_EQ(form->Doctor()->text(), "New Name");
    EXPECT_EQ(form->DoctorCode()->text(), "K1");
    EXPECT_EQ(Focused(), "DoctorCode");
}

TEST_F(FrmDoctorTest, PrintShowsTheDoctorOfTheNumberBox)
{
    AddDoctor(7, "P1", "Prakash Menon");
    Frm_Doctor *form = Open();
    ASSERT_NE(form, nullptr);
    auto *print = form->findChild<QPushButton *>("Cmd_Print");
    ASSERT_TRUE(print->isEnabled());
    ViewerWatch watch;
    // AddDoctor() left the series alone, so the number box shows 1 while the only stored doctor
    // has number 7. The print still opens a viewer, just without that doctor.
    print->click();  // add mode: the next number, no row
    // The viewer may have taken the active window; the main window has to be active again for the
    // focus and the Enter below to reach the code box.
    QApplication::setActiveWindow(main);
    form->DoctorCode()->setText("P1");
    prompter.Answer(Answer::Ok);
    form->DoctorCode()->setFocus();
    Enter();
    print->click();
    ASSERT_EQ(watch.shown.size(), 2) << Boxes();
    EXPECT_FALSE(watch.shown[0].contains("Prakash Menon"));
    EXPECT_TRUE(watch.shown[1].contains("Prakash Menon")) << watch.shown[1].toStdString();
    EXPECT_TRUE(watch.shown[1].contains("kept note"));
}
