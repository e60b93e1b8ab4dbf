/*
 * Exercises the test master screen from the keyboard to the database: header fields, the grid of
 * result lines with its floating editor, and the dialogs opened from them. Most tests open the
 * screen from the menu, type through it with the helpers below, save, and read the stored rows
 * back. Dialogs are modal and block the key or click that opens them, so the steps for them are
 * queued beforehand and run in the dialog's event loop. Messages are collected by the prompter,
 * and an empty list there shows that nothing was refused.
 */
#include "masters/Frm_Test.h"
#include "masters/Frm_TestHelp.h"

#include "analyser/Frm_InputLsr.h"

#include "core/widgets/GlobelGrid.h"
#include "platform/print/RecordingBackend.h"
#include "platform/reportengine/ReportPainter.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MaskedBox.h"
#include "platform/rtf/RichTextBox.h"
#include "reports/Frm_CRViewer.h"
#include "tests/support/EntryScreenFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

class FrmTestTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override { Masters::RegisterScreens(); }

    // This name hides the template of the base class, so the call has to name the base explicitly.
    Frm_Test *OpenFromMenu() { return EntryScreenFixture::OpenFromMenu<Frm_Test>("Test", "Frm_Test"); }

    // One line typed into the grid: name, default result, unit, the range,
    // then Enter through the other columns to the next row.
    static void TypeLine(const QString &name, const QString &unit, const QString &range)
    {
        Type(name);
        Enter();
        Enter();  // no default result
        Type(unit);
        Enter();
        Type(range);
        // From column 4 to the last one, 13, is nine steps; the tenth goes on to the next row.
        Enter(10);  // N-Range is typed; the other columns left empty
    }

    // A new test typed up to the grid: code, name, the initial from the
    // code, the group chosen with the arrow key, rate and days.
    void TypeHeader(const QString &code, const QString &name)
    {
        // The focus has to be in the code box already; the steps below rely on Enter moving from
        // field to field and leave the focus in the grid editor.
        Type(code);
        Enter();
        Type(name);
        // One Enter leaves the name, the other passes the initial, which is already filled.
        Enter(2);
        Key(Qt::Key_Down);
        Enter();
        Type("100");
        Enter();
        Type("1");
        Enter();
    }
};

} // namespace

TEST_F(FrmTestTest, TestTypedThroughTheKeyboardIsSavedAndFoundAgainWithF3)
{
    Frm_Test *form = OpenFromMenu();
    ASSERT_NE(form, nullptr) << prompter.BoxTexts().join(" / ").toStdString();
    EXPECT_EQ(form->windowTitle(), "Test Profile");
    EXPECT_EQ(form->Cmd_Save()->text(), "&Save");
    // The id the new test will be stored under; after the save below it has moved on to 6.
    EXPECT_EQ(form->TestID()->text(), "5");
    EXPECT_FALSE(form->TestID()->isVisible());
    FlexGrid *grid = form->Grd_Test();
    EXPECT_EQ(grid->Cols(), 14);
    EXPECT_EQ(grid->TextMatrix(0, 4).trimmed(), "N-Range");
    ASSERT_EQ(Focused(), "TestCode");

    Type("lipid");
    EXPECT_EQ(form->TestCode()->text(), "LIPID");  // codes are typed in capitals
    Enter();
    ASSERT_EQ(Focused(), "TestName");
    Type("lipid profile");
    Enter();
    Enter();  // the initial was filled from the code
    ASSERT_EQ(Focused(), "GroupName");
    Key(Qt::Key_Down);  // chooses HAEMATOLOGY from the list
    EXPECT_EQ(form->GroupName()->currentText(), "HAEMATOLOGY");
    Enter();
    Type("35a0");  // the rate takes digits and the point only
    Enter();
    Type("1");
    Enter();
    ASSERT_EQ(Focused(), "Txt_GrdTest");
    TypeLine("Cholesterol", "mg/dL", "< 200");
    TypeLine("Triglycerides", "mg/dL", "< 150");
    ASSERT_EQ(grid->Rows(), 4);  // header, two lines, the entry row
    EXPECT_EQ(grid->TextMatrix(2, 1), "Triglycerides");

    form->Cmd_Save()->click();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << prompter.BoxTexts().join(" / ").toStdString();
    EXPECT_EQ(Globel::GetValue("Select TestName From Test Where TestCode = 'LIPID'"), "lipid profile");
    EXPECT_EQ(Globel::GetValue("Select Rate From Test Where TestCode = 'LIPID'"), "350");
    EXPECT_EQ(Globel::GetValue("Select TestInitial From Test Where TestCode = 'LIPID'"), "LIPID");
    // The entry row at the end of the grid is not stored as a line.
    EXPECT_EQ(Globel::GetValue("Select Count(*) From TestItem Where TestID = 5"), "2");
    EXPECT_EQ(Globel::GetValue("Select NormalDefault From TestItem Where TestID = 5 And ItemOrder = 2"), "< 150");
    EXPECT_EQ(form->TestID()->text(), "6");
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(Focused(), "TestCode");

    // F3 in the group box lists the group's tests; the chosen one loads.
    form->GroupName()->setFocus();
    // The save cleared the screen, so a group is chosen again before its tests can be listed.
    Key(Qt::Key_Down);
    bool opened = false;
    // Queued before F3, and the flag proves that the list really opened instead of the key doing
    // nothing.
    PickWhenOpen("LIPID", &opened);
    Key(Qt::Key_F3);
    EXPECT_TRUE(opened);
    EXPECT_EQ(form->TestCode()->text(), "LIPID");
    EXPECT_EQ(form->Cmd_Save()->text(), "&Update");
    EXPECT_EQ(form->TestName()->text(), "lipid profile");
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 0), "1");
    EXPECT_EQ(grid->TextMatrix(1, 1), "Cholesterol");
    EXPECT_EQ(grid->TextMatrix(2, 4), "< 150");
    ASSERT_NE(main->focusWidget(), nullptr);  // the window's focus, back once it is active again
    EXPECT_EQ(main->focusWidget()->objectName(), "TestName");
}

// The bindings refer to controls by name as text, so a renamed control still compiles and would
// only be missed at run time. This walks over the bound fields, the grid and its editor, and looks
// each one up on a form that is never shown.
TEST_F(FrmTestTest, EveryBoundNameFindsItsControl)
{
    Frm_Test form;
    const Entry::Bindings &b = TestMaster::Bindings();
    for (const Entry::Field &field : b.fields)
        EXPECT_NE(Forms::FindControl(&form, field.name), nullptr) << field.name.toStdString();
    ASSERT_TRUE(b.grid.has_value());
    EXPECT_NE(Forms::FindControlAs<FlexGrid>(&form, b.grid->grid), nullptr);
    EXPECT_NE(Forms::FindControlAs<QLineEdit>(&form, b.grid->editor), nullptr);
    // One bound column for each grid column; a column added on one side only would break the match
    // between them.
    EXPECT_EQ(b.grid->columns.size(), form.Grd_Test()->Cols());
}

TEST_F(FrmTestTest, LineCopyFromTheGridAndTheFiftyCharacterLimit)
{
    Frm_Test *form = OpenFromMenu();
    ASSERT_NE(form, nullptr);
    FlexGrid *grid = form->Grd_Test();
    QLineEdit *editor = form->Txt_GrdTest();
    editor->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(Focused(), "Txt_GrdTest");
    // Sixty characters typed, fifty kept. The Backspace after it shows that a full editor can
    // still be edited.
    Type(QString(60, 'x'));
    EXPECT_EQ(editor->text().size(), 50);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(editor->text().size(), 49);

    editor->clear();
    // The code of a stored test typed as a line name offers to copy the lines of that test.
    Type("plthemo");
    prompter.Answer(Forms::Answer::Ok);
    Enter();
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"Add this Test"});
    ASSERT_EQ(grid->Rows(), 6);  // four copied lines and the entry row
    EXPECT_EQ(grid->TextMatrix(1, 1), "Platelet Count");
    EXPECT_EQ(grid->TextMatrix(4, 1), "PDW");
    // The cursor waits in the name column of the entry row, below the four copied lines.
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(FrmTestTest, AgeCaptionFrameWithTheSwitchOn)
{
    // Set before the form is made, as the button checked below is only expected with this switch
    // on.
    Globel::Settings.TestAgeCaption = 1;
    auto form = std::make_unique<Frm_Test>();
    form->show();
    // The form stands alone here, outside the main window, so it has to be active itself before
    // focus and keys reach it.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto *setRange = form->findChild<QPushButton *>("Cmd_SetRange");
    ASSERT_NE(setRange, nullptr);
    EXPECT_TRUE(setRange->isVisible());
    form->TestCode()->setText("LIPID");
    form->TestName()->setText("Lipid");
    setRange->click();
    ASSERT_TRUE(form->Fra_Caption()->isVisible());
    auto *box1 = form->findChild<MaskedBox *>("Txt_Caption1");
    EXPECT_EQ(QApplication::focusWidget(), box1);
    // The sixth box stays hidden; the walk below ends at the fifth.
    EXPECT_FALSE(form->findChild<QWidget *>("Txt_Caption6")->isVisible());

    // Enter walks box, unit, box ...; Esc in the first box stays.
    Key(Qt::Key_Escape);
    EXPECT_EQ(Focused(), "Txt_Caption1");
    // The mask supplies the separator: four digits are the two ends of the range, so 0103 reads as
    // 01-03.
    Type("0003");
    Enter();
    EXPECT_EQ(Focused(), "Cmb_Unit1");
    const char *const boxes[] = {"0103", "0412", "0106", "0612"};
    for (int i = 0; i < 4; ++i) {
        // The first Enter goes from the unit to the next box, the second from that box to its own
        // unit. Four rounds lead from the first unit to the fifth.
        Enter();
        Type(boxes[i]);
        Enter();
        if (i == 0) {
            auto *unit = form->findChild<QComboBox *>("Cmb_Unit2");
            // Written in small letters on purpose: once confirmed, the unit reads "Month".
            unit->setCurrentText("month");
        }
    }
    EXPECT_EQ(Focused(), "Cmb_Unit5");
    form->findChild<QPushButton *>("Cmd_CaptionOk")->click();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << prompter.BoxTexts().join(" / ").toStdString();
    EXPECT_FALSE(form->Fra_Caption()->isVisible());
    EXPECT_EQ(form->findChild<QComboBox *>("Cmb_Unit2")->currentText(), "Month");
    // Column 5 takes the second caption: 0103 with the unit Month gives "01-03 Month".
    EXPECT_EQ(form->Grd_Test()->TextMatrix(0, 5).trimmed(), "01-03 Month");
    EXPECT_TRUE(form->State().CaptionsConfirmed);

    // An empty mask is refused and gets the focus.
    setRange->click();
    // Only the fourth box is emptied, so the focus has to land there and not simply in the first
    // box.
    form->findChild<MaskedBox *>("Txt_Caption4")->Clear();
    form->findChild<QPushButton *>("Cmd_CaptionOk")->click();
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"Please Fill Valid Caption"});
    EXPECT_EQ(Focused(), "Txt_Caption4");
}

TEST_F(FrmTestTest, InsertOpensTheValueEditorForACellAndTheFootNote)
{
    Frm_Test *form = OpenFromMenu();
    ASSERT_NE(form, nullptr);
    // The value editor hands back a text longer than the typing limit.
    const QString longText = QString(70, 'r');
    auto answer = [](const QString &text) {
        // Runs once the modal editor is up. The text is captured by copy, because the argument of
        // the helper is gone by then.
        QTimer::singleShot(0, [text] {
            auto *editor = qobject_cast<Frm_InputLsr *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            editor->Txt_input()->SetText(text);
            editor->Cmd_Ok_Click();
        });
    };
    form->Txt_GrdTest()->setFocus();
    answer(longText);
    Key(Qt::Key_Insert);
    FlexGrid *grid = form->Grd_Test();
    // More than 50 characters arrive in the cell, so the typing limit does not cut a text handed
    // back by the value editor.
    EXPECT_EQ(grid->TextMatrix(1, 1).size() > 50, true);
    EXPECT_TRUE(grid->TextMatrix(1, 1).contains("rrrr"));
    EXPECT_EQ(grid->Col(), 2);  // entered: the editor moved on

    // The dialog had taken the activation; the focus set next needs the main window active again.
    QApplication::setActiveWindow(main);
    form->ResultPass()->setFocus();
    answer("Fasting sample required");
    Key(Qt::Key_Insert);
    EXPECT_EQ(form->ResultPass()->Text(), "Fasting sample required");
}

// ---- faults found using the screen as a new user would

TEST_F(FrmTestTest, InsertedLineTakesTheNextTypingAndTheLineBelowKeepsItsText)
{
    Frm_Test *form = OpenFromMenu();
    ASSERT_NE(form, nullptr) << Boxes();
    FlexGrid *grid = form->Grd_Test();
    QLineEdit *editor = form->Txt_GrdTest();
    TypeHeader("lipid", "lipid profile");
    ASSERT_EQ(Focused(), "Txt_GrdTest");
    TypeLine("Cholesterol", "mg/dL", "< 200");
    TypeLine("Triglycerides", "mg/dL", "< 150");
    // Typing two lines left the editor on the entry row, row 3; one step up is Triglycerides.
    Key(Qt::Key_Up);  // the editor on the second line
    ASSERT_EQ(grid->Row(), 2);

    Key(Qt::Key_Insert, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"Insert a Row before  2"});
    // While the editor is hidden, the typing that follows has to bring it back on the inserted
    // row. An editor still holding "Triglycerides" could write its old text into the wrong line.
    EXPECT_FALSE(Globel::GridEditorShown(editor, grid));  // the editor is away
    EXPECT_EQ(grid->Row(), 2);
    Type("HDL");
    Enter();
    EXPECT_EQ(grid->TextMatrix(2, 1), "HDL");
    EXPECT_EQ(grid->TextMatrix(3, 1), "Triglycerides");
    // The line moved from row 2 to row 3 and its number in column 0 moved with it.
    EXPECT_EQ(grid->TextMatrix(3, 0), "3");

    // The button does the same.
    grid->SetRow(1);
    grid->SetCol(1);
    form->findChild<QPushButton *>("Cmd_InsertRow")->click();
    EXPECT_FALSE(Globel::GridEditorShown(editor, grid));
    Type("LDL");
    Enter();
    EXPECT_EQ(grid->TextMatrix(1, 1), "LDL");
    EXPECT_EQ(grid->TextMatrix(2, 1), "Cholesterol");

    form->Cmd_Save()->click();
    // LDL, Cholesterol, HDL and Triglycerides in this order, which makes HDL the third item below.
    EXPECT_EQ(ReadBack("Select Count(*) From TestItem Where TestCode = 'LIPID'"), "4");
    EXPECT_EQ(ReadBack("Select Item From TestItem Where TestCode = 'LIPID' And ItemOrder = 3"), "HDL");
    // Neither the inserted rows nor the entry row left a blank line in the table.
    EXPECT_EQ(ReadBack("Select Count(*) From TestItem Where TestCode = 'LIPID' And Item = ''"), "0");
}

TEST_F(FrmTestTest, CodeWithAnApostropheIsOneCodeHoweverOftenTyped)
{
    Frm_Test *form = OpenFromMenu();
    ASSERT_NE(form, nullptr) << Boxes();
    TypeHeader("x'y", "Apostrophe");
    TypeLine("Item", "", "");
    form->Cmd_Save()->click();
    // The apostrophe is stored as a backquote and the letter in capitals, so x'y becomes X`Y. The
    // value is passed as a parameter and needs no quoting in the query.
    ASSERT_EQ(ReadBack("Select Count(*) From Test Where TestCode = ?", {"X`Y"}), "1") << Boxes();

    // Typed again: the stored test is found (OK loads it), and the save
    // changes that test instead of storing a second one.
    prompter.Clear();
    ASSERT_EQ(Focused(), "TestCode");
    // The lookup has to change the typed code in the same way as the save did, or the stored test
    // would not be found. The name loaded with it is replaced by the one typed here.
    TypeHeader("x'y", "Second");
    EXPECT_EQ(prompter.BoxTexts().value(0), QString(TestMaster::Text::EntryFound));
    EXPECT_EQ(form->Cmd_Save()->text(), "&Update");
    form->Cmd_Save()->click();
    // Still one row, now with the second name: the save was an update.
    EXPECT_EQ(ReadBack("Select Count(*) From Test Where TestCode = ?", {"X`Y"}), "1") << Boxes();
    EXPECT_EQ(ReadBack("Select TestName From Test Where TestCode = ?", {"X`Y"}), "Second");
}

TEST_F(FrmTestTest, GroupTypedBesideTheListIsRefusedAndATypedListedOneIsStored)
{
    // Inserted before the screen is opened, so that the group list already contains it.
    Globel::Deredarion().Execute("Insert Into TestGroup (GroupID, GroupSNo, GroupName) Values (2, 2, 'BIOCHEMISTRY')");
    Frm_Test *form = OpenFromMenu();
    ASSERT_NE(form, nullptr) << Boxes();
    TypeHeader("lipid", "lipid profile");
    TypeLine("Cholesterol", "mg/dL", "< 200");

    // HAEMATOLOGY was chosen with the arrow key; typed over, the group
    // shown is not in the list.
    form->GroupName()->setFocus();
    form->GroupName()->lineEdit()->selectAll();
    Type("XYZ");
    Enter();
    form->Cmd_Save()->click();
    EXPECT_EQ(prompter.BoxTexts(), QStringList{TestMaster::Text::GroupNotListed});
    EXPECT_EQ(Focused(), "GroupName");
    // The refusal comes before anything is written: neither the test nor its line is stored.
    EXPECT_EQ(ReadBack("Select Count(*) From Test Where TestCode = 'LIPID'"), "0");
    EXPECT_EQ(ReadBack("Select Count(*) From TestItem Where TestCode = 'LIPID'"), "0");

    // Typed over with another listed name (the list completes it): that
    // group is stored, not the one chosen before.
    prompter.Clear();
    // The header and the line typed before are still on the screen, so correcting the group is
    // enough for the next save.
    form->GroupName()->lineEdit()->selectAll();
    Type("bio");
    Enter();
    EXPECT_EQ(form->GroupName()->currentText(), "BIOCHEMISTRY");
    form->Cmd_Save()->click();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
    // The id belongs to the name now shown, BIOCHEMISTRY, and not to the group picked earlier with
    // the arrow key.
    EXPECT_EQ(ReadBack("Select GroupID From Test Where TestCode = 'LIPID'"), "2");
}

TEST_F(FrmTestTest, RichTextCellShowsItsPlainTextAndKeepsItsStoredValue)
{
    // In RTF, \'e9 is the letter é and the space after \b only ends the control word, so the plain
    // text is "Café sample" with a single space. The bold marks exist only in the stored form.
    const QString rich = "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Arial;}\\f0\\fs20 Caf\\'e9 \\b sample\\b0\\par}";
    Globel::Deredarion().Execute("Update TestItem Set TestValue = ? Where TestID = 3 And ItemOrder = 1", {rich});
    Frm_Test *form = OpenFromMenu();
    ASSERT_NE(form, nullptr) << Boxes();
    Type("plthemo");
    Enter();  // the stored test is found and loaded (OK)
    FlexGrid *grid = form->Grd_Test();
    ASSERT_EQ(grid->TextMatrix(1, 1), "Platelet Count") << Boxes();
    EXPECT_EQ(grid->TextMatrix(1, 2), QString::fromUtf8("Caf\u00e9 sample"));

    // Entered through unchanged, then saved: the stored text stays as it was.
    grid->SetRow(1);
    grid->SetCol(2);
    form->Txt_GrdTest()->setFocus();
    // Puts the editor over the cell, so that Enter passes through the same path as for a typed
    // value.
    Globel::ShowGridEditor(form->Txt_GrdTest(), grid);
    Enter();
    form->Cmd_Save()->click();
    // The editor shows plain text. Writing that back on an unchanged Enter would lose the font and
    // the bold marks.
    EXPECT_EQ(ReadBack("Select TestValue From TestItem Where TestID = 3 And ItemOrder = 1"), rich) << Boxes();
}

TEST_F(FrmTestTest, MainCaptionNamesAMaximisedScreenOnceAndForgetsItWhenClosed)
{
    Frm_Test *form = OpenFromMenu();
    ASSERT_NE(form, nullptr) << Boxes();
    auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    ASSERT_NE(sub, nullptr);
    // Qt adds the title of a maximised subwindow to that of the main window, while the timer
    // handler called below works on the same caption.
    sub->showMaximized();
    // Many ticks in a row, because a title that is added again at each tick would pile up only
    // over time.
    for (int i = 0; i < 20; ++i)
        main->Timer1_Timer();
    EXPECT_LE(main->windowTitle().count("Test Profile"), 1) << main->windowTitle().toStdString();

    form->findChild<QPushButton *>("Cmd_Exit")->setFocus();
    Enter();  // E&xit
    // Lets the closing finish before the list of subwindows is checked.
    QApplication::processEvents();
    ASSERT_TRUE(main->MdiArea()->subWindowList().isEmpty());
    // The ticks after closing must not bring the title back from a remembered caption.
    for (int i = 0; i < 5; ++i)
        main->Timer1_Timer();
    EXPECT_FALSE(main->windowTitle().contains("Test Profile")) << main->windowTitle().toStdString();
}

TEST_F(FrmTestTest, PrintShowsTheTestReportOfTheLoadedTestInTheViewer)
{
    Frm_Test *form = OpenFromMenu();
    ASSERT_NE(form, nullptr);
    Type("rbchemo");
    prompter.Answer(Forms::Answer::Ok);  // "Entry Found !! ": load it
    Enter();
    ASSERT_EQ(form->Cmd_Save()->text(), "&Update");

    QString caption, pages;
    // The starting value -1 tells a viewer that never opened from one that printed nothing.
    int printed = -1;
    // A repeating timer, because the report may take longer than one turn of the event loop to
    // open the viewer. It stops at the first hit, so the steps run once.
    QTimer poll;  // until the viewer opens
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *viewer = qobject_cast<Frm_CRViewer *>(QApplication::activeModalWidget());
        if (!viewer)
            return;
        poll.stop();
        caption = viewer->windowTitle();
        pages = ReportEngine::PagesAsText(viewer->Viewer()->Report());
        // Records the print jobs while it is in scope, so the count is taken inside this block.
        Print::RecordingBackend printer;  // the viewer's own print button, the default printer chosen
        // Accepts at once and leaves the printer name as it is, so no printer dialog opens and
        // blocks the test.
        viewer->Viewer()->SetPrinterChooser([](QString *) { return true; });
        viewer->Viewer()->PrintAction()->trigger();
        printed = printer.PageJobs().size();
        // Closes the viewer, as its caption says; until then the Enter that started the print does
        // not return.
        QTest::keyClick(viewer->Viewer(), Qt::Key_Return);
    });
    poll.start();
    QApplication::setActiveWindow(main);
    auto *print = form->findChild<QPushButton *>("Cmd_Print");
    ASSERT_NE(print, nullptr);
    print->setFocus();
    Enter();  // "&Print"
    EXPECT_EQ(caption, "Press Enter key to Close Screen");
    for (const char *text : {"Test Profile", "RBCHEMO", "Haemoglobin and Red Cell Indices", "HAEMATOLOGY",
                             "Haemoglobin", "g/dL"})
        EXPECT_TRUE(pages.contains(text)) << text << "\n" << pages.toStdString();
    EXPECT_EQ(printed, 1);
    // The single box is the question asked on loading; a second one would be a message from the
    // report or the print.
    ASSERT_EQ(prompter.BoxTexts().size(), 1) << prompter.BoxTexts().join(" / ").toStdString();  // no failure shown
    EXPECT_TRUE(prompter.BoxTexts().at(0).startsWith("Entry Found !! "));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// "&Create Help" on a stored line: two texts typed and saved are the line's
// help set, and the window shows them again when it is opened once more.
TEST_F(FrmTestTest, CreateHelpOnAStoredLineKeepsItsTexts)
{
    Frm_Test *form = OpenFromMenu();
    ASSERT_NE(form, nullptr) << Boxes();
    bool picked = false;
    // Queued before F1, which opens the list the test is picked from.
    PickWhenOpen("RBCHEMO", &picked);
    Key(Qt::Key_F1);
    ASSERT_TRUE(picked);
    FlexGrid *grid = form->Grd_Test();
    ASSERT_GT(grid->Rows(), 3) << Boxes();
    ASSERT_EQ(grid->TextMatrix(2, 1), "Total RBC Count");
    QPushButton *createHelp = form->findChild<QPushButton *>("Cmd_CreateHelp");
    ASSERT_TRUE(createHelp && createHelp->isEnabled());

    // The entry row has no help texts: nothing opens.
    grid->SetRow(grid->Rows() - 1);
    bool opened = false;
    QTimer::singleShot(0, [&] { opened = qobject_cast<Frm_TestHelp *>(QApplication::activeModalWidget()); });
    createHelp->click();
    // Makes the queued check run now, before its result is read and while the variable it writes
    // to still exists.
    QApplication::processEvents();
    EXPECT_FALSE(opened);

    QStringList shown;
    auto inHelp = [&](const std::function<void(Frm_TestHelp *)> &steps) {
        // The steps are copied into the timer call because the parameter is gone when it fires;
        // the other variables are captured by reference and outlive the dialog.
        QTimer::singleShot(0, [&, steps] {
            auto *help = qobject_cast<Frm_TestHelp *>(QApplication::activeModalWidget());
            if (!help)
                return;
            QApplication::setActiveWindow(help);
            help->Txt_GrdTesthelp()->setFocus();
            // Taken before the steps run, so it records the window as it opened: title, mode,
            // column heading and then the stored texts.
            shown = {help->windowTitle(), help->Mode(), help->Grd_TestHelp()->TextMatrix(0, 1).trimmed()};
            // Leaves out the header and the entry row, so a help set without texts adds nothing.
            for (int r = 1; r < help->Grd_TestHelp()->Rows() - 1; ++r)
                shown << help->Grd_TestHelp()->TextMatrix(r, 1);
            steps(help);
        });
    };
    grid->SetRow(2);
    grid->SetCol(1);
    inHelp([&](Frm_TestHelp *help) {
        Enter();  // an empty text is not entered
        EXPECT_EQ(help->Grd_TestHelp()->Row(), 1);
        Type("Raised in polycythaemia");
        Enter();
        // The second text comes from the value editor, as rich text.
        QTimer::singleShot(0, [] {
            auto *editor = qobject_cast<Frm_InputLsr *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            editor->Txt_input()->SetText("Low in anaemia");
            editor->Cmd_Ok_Click();
        });
        // Insert opens a second modal window on top of the help window; its answer was queued just
        // above for that reason.
        Key(Qt::Key_Insert);
        EXPECT_EQ(help->Grd_TestHelp()->TextMatrix(2, 1), "Low in anaemia");
        // Column 1 shows the plain text, while column 2 keeps the rich text behind it.
        EXPECT_TRUE(help->Grd_TestHelp()->TextMatrix(2, 2).startsWith("{\\rtf"));
        EXPECT_EQ(help->Grd_TestHelp()->Row(), 3);
        // Saving also closes the window, which lets the click on the button return.
        help->Cmd_Save()->click();
    });
    createHelp->click();
    EXPECT_EQ(shown, (QStringList{"Test Help", "Add", "Help Text"}));
    // The new code appears in column 13 of the line, and the stored line below has it too,
    // although the test itself was not saved again.
    EXPECT_EQ(grid->TextMatrix(2, 13), "HaeH0001");
    EXPECT_EQ(grid->Row(), 3);  // Down after the window closed
    EXPECT_EQ(ReadBack("Select HelpCode From TestItem Where TestID = 2 And ItemOrder = 2"), "HaeH0001");
    EXPECT_EQ(ReadBack("Select Helpdesc From TestHelp Where TestId = 2 And Helpcode = 'HaeH0001' And SNo = 2"),
              "Low in anaemia");

    // The cursor had moved down to row 3, so it is set back to the line that owns the help set.
    grid->SetRow(2);
    inHelp([&](Frm_TestHelp *) { Key(Qt::Key_Escape); });
    createHelp->click();
    // The same line now opens in "Edit" with both texts in the order they were entered.
    EXPECT_EQ(shown, (QStringList{"Test Help", "Edit", "Help Text", "Raised in polycythaemia", "Low in anaemia"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
