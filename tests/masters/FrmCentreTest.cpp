// "Centre Profile": its rules through the logic, then typed by keyboard.
#include "masters/CentreLogic.h"
#include "masters/Frm_Centre.h"
#include "masters/MasterScreens.h"

#include "platform/grid/FlexGrid.h"
#include "tests/masters/ViewerWatch.h"
#include "tests/support/EntryScreenFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Forms::Answer;

// Runs the logic without a window: the tests fill Fields directly and the prompter gives the
// answers and records the boxes. Two centres are seeded: OWN has Centretype 1 and a list of two
// rates, PLAIN has Centretype 0 and no rates of its own.
class CentreLogicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        // Must come before the inserts, which go through the shared connection opened here.
        Globel::OpenMainDeredarions(folder.MainDb());
        Exec("Insert Into Centre (CentreCode, CentreName, Centretype, CounterType) Values "
             "('OWN', 'Own Rates', 1, 'Daily'), ('PLAIN', 'Plain Centre', 0, 'Daily')");
        Exec("Insert Into CentreRate (CentreCode, TestID, TestCode, TestName, Rate) Values "
             "('OWN', 2, 'RBCHEMO', 'Haemoglobin and Red Cell Indices', 90), "
             "('OWN', 3, 'PLTHEMO', 'Platelet Count and Indices', 60)");
        logic.Refresh();
        prompter.Clear();
    }
    // Runs before the members are destroyed, so the connections are closed while the program
    // folder still exists.
    void TearDown() override { Globel::CloseDeredarions(); }

    static void Exec(const QString &sql) { Globel::Deredarion().Execute(sql); }
    static QString Value(const QString &sql) { return Globel::GetValue(sql); }
    // Also sets the counter type to Daily; a test that needs another value must set it after this
    // call.
    void TypeCentre(const QString &code, const QString &name)
    {
        logic.Fields["CentreCode"] = code;
        logic.Fields["CentreName"] = name;
        logic.Fields["CounterType"] = "Daily";
    }

    TestProgramFolder folder;
    Forms::ScriptedPrompter prompter;
    Centre::Logic logic;
};

TEST_F(CentreLogicTest, ValidSaveRefusesInItsOrder)
{
    // Each of the first four cases gets one step further than the one before, which shows the
    // order of the checks. An empty message means that the wording is left open and only some text
    // is required; those cases have a report name with a path separator in it.
    const struct { Entry::Mode mode; const char *code, *name, *counter, *report, *message; } cases[] = {
        {Entry::Mode::None, "", "", "", "", Centre::Text::NoMode},
        {Entry::Mode::Add, "", "", "", "", Centre::Text::FillCode},
        {Entry::Mode::Add, "N1", "", "", "", Centre::Text::FillName},
        {Entry::Mode::Add, "N1", "New", "", "", Centre::Text::FillCounterType},
        {Entry::Mode::Add, "N1", "New", "Daily", "../x", ""},
        {Entry::Mode::Add, "N1", "New", "Daily", "a/b", ""},
        {Entry::Mode::Add, "N1", "New", "Daily", "/x", ""},
    };
    for (const auto &c : cases) {
        prompter.Clear();
        logic.EntryMode = c.mode;
        TypeCentre(c.code, c.name);
        // Replaces the Daily that TypeCentre has just put in, or the missing counter type would
        // never be reached.
        logic.Fields["CounterType"] = c.counter;
        logic.Fields["ReportFileName"] = c.report;
        EXPECT_FALSE(logic.ValidSave()) << c.report;
        ASSERT_EQ(prompter.Boxes().size(), 1) << c.report;
        if (*c.message)
            EXPECT_EQ(prompter.Boxes()[0].text, c.message);
        else
            EXPECT_FALSE(prompter.Boxes()[0].text.isEmpty());
    }
    // The other fields are still those of the last case, so the plain report name alone turns the
    // refusal into a pass.
    logic.Fields["ReportFileName"] = "TestResultWithGraph";
    EXPECT_TRUE(logic.ValidSave());
}

TEST_F(CentreLogicTest, TheLaboratoryIsNeverDeleted)
{
    // The code is recognised in small letters and with spaces around it. No answer is prepared, as
    // the refusal is a notice and not a question.
    for (const char *code : {"lab", "LAB", " Lab "}) {
        prompter.Clear();
        logic.Fields["CentreCode"] = code;
        logic.Delete();
        ASSERT_EQ(prompter.Boxes().size(), 1);
        EXPECT_EQ(prompter.Boxes()[0].text, Centre::Text::CantDeleteLab);
        EXPECT_EQ(prompter.Boxes()[0].icon, Forms::Icon::Information);
    }
    EXPECT_EQ(Value("Select Count(*) From Centre Where CentreCode = 'LAB'"), "1");
    // An ordinary centre goes after one OK, again whatever the case of its code, and takes its two
    // rates with it. They were the only rows of CentreRate, hence the count without a condition.
    logic.Fields["CentreCode"] = "own";
    prompter.Answer(Answer::Ok);
    logic.Delete();
    EXPECT_EQ(Value("Select Count(*) From Centre Where CentreCode = 'OWN'"), "0");
    EXPECT_EQ(Value("Select Count(*) From CentreRate"), "0");
}

TEST_F(CentreLogicTest, ALabRateCentreLoadsInAddModeAndItsSaveAsks)
{
    logic.Fields["CentreCode"] = "plain";
    logic.LoadCentre();
    // The stored fields are loaded, yet the mode stays Add because the centre has no list of its
    // own. That is why the save below finds the code in the table and asks first.
    EXPECT_EQ(logic.EntryMode, Entry::Mode::Add);
    EXPECT_EQ(logic.SaveCaption(), "&Save");
    EXPECT_EQ(logic.Fields["CentreName"], "Plain Centre");
    EXPECT_TRUE(logic.LabRates());
    EXPECT_FALSE(logic.OtherEnabled());
    logic.Fields["Add1"] = "Main Road";
    prompter.Answer(Answer::Ok);
    EXPECT_TRUE(logic.Save().Done());
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(prompter.Boxes()[0].text, Entry::EntryFoundText);
    EXPECT_EQ(prompter.Boxes()[0].defaultButton, Answer::Ok);
    // Count and address in one string: still one row, and it carries the new address, so OK
    // changed the stored centre and added none.
    EXPECT_EQ(Value("Select Count(*) & '|' & Max(Add1) From Centre Where CentreCode = 'PLAIN'"), "1|Main Road");

    // A centre with its own list loads it, in edit mode.
    logic.Fields["CentreCode"] = "Own";
    logic.LoadCentre();
    EXPECT_EQ(logic.EntryMode, Entry::Mode::Edit);
    EXPECT_FALSE(logic.LabRates());
    // Two rates and the blank entry row.
    ASSERT_EQ(logic.Rows.size(), 3);
    EXPECT_EQ(logic.Rows[0][1], "RBCHEMO");
}

TEST_F(CentreLogicTest, AnExistingNameOrCodeAsks)
{
    // The name of another centre: OK saves the typed code, the older centre stays.
    TypeCentre("NEW", "plain centre");
    prompter.Answer(Answer::Ok);
    EXPECT_TRUE(logic.Save().Done());
    EXPECT_EQ(prompter.Boxes().size(), 1);
    // PLAIN and NEW both count, although the new name was typed in small letters.
    EXPECT_EQ(Value("Select Count(*) From Centre Where CentreName = 'Plain Centre'"), "2");

    // An existing code, whatever the name: never a second centre of that code.
    prompter.Clear();
    TypeCentre("plain", "Another Name");
    prompter.Answer(Answer::Cancel);
    EXPECT_FALSE(logic.Save().Done());
    EXPECT_EQ(prompter.Boxes().first().text, Entry::EntryFoundText);
    // The typed fields outlive the cancelled save, so the same entry can be saved again without
    // retyping.
    prompter.Answer(Answer::Ok);
    EXPECT_TRUE(logic.Save().Done());
    // UCase leaves open whether the code is now stored as typed or as it was before.
    EXPECT_EQ(Value("Select Count(*) From Centre Where UCase(CentreCode) = 'PLAIN'"), "1");
    EXPECT_EQ(Value("Select CentreName From Centre Where UCase(CentreCode) = 'PLAIN'"), "Another Name");
}

TEST_F(CentreLogicTest, TheRateListBoxCopiesOnlyInAddModeForTheLaboratory)
{
    logic.CopyFromList("TARVO");  // the laboratory's name in the seed
    EXPECT_EQ(logic.Rows.size(), 5);  // every test and the entry row
    EXPECT_EQ(logic.Rows[0][2], "Complete Haemogram");
    EXPECT_EQ(logic.Rows[0][3], "250");
    // A second copy replaces the rows of the first: two rates and the entry row make 3, where
    // adding them to the earlier list would give more than 5.
    logic.CopyFromList("own rates");
    ASSERT_EQ(logic.Rows.size(), 3);
    EXPECT_EQ(logic.Rows[1][3], "60");
    EXPECT_TRUE(prompter.Boxes().isEmpty());

    logic.SetEditMode();
    logic.CopyFromList("TARVO");
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(prompter.Boxes()[0].text, Centre::Text::AlreadyAssigned);
    // The refused copy leaves the list as it was: still the 3 rows of Own Rates and not the
    // laboratory's 5.
    EXPECT_EQ(logic.Rows.size(), 3);
}

TEST_F(CentreLogicTest, F2ChoosesTheOptionOfTheCentreCopied)
{
    logic.Fields["CentreName"] = "Typed";
    // Copies the rates and sets the matching option, but must not touch the name already typed for
    // the new centre.
    logic.CopyByF2("TARVO");
    EXPECT_EQ(logic.Rows.size(), 5);
    EXPECT_EQ(logic.Fields["CentreName"], "Typed");
    EXPECT_TRUE(logic.LabRates());
    EXPECT_FALSE(logic.OtherEnabled());
    // Copying a centre with its own list turns the option round: the laboratory's rates are no
    // longer chosen and cannot be chosen.
    logic.CopyByF2("Own Rates");
    EXPECT_FALSE(logic.LabRates());
    EXPECT_FALSE(logic.LabEnabled());
    EXPECT_EQ(logic.Rows.size(), 3);
}

TEST_F(CentreLogicTest, AnOwnListWithoutRowsSavesTheCentreAndKeepsTheOldRates)
{
    logic.Fields["CentreCode"] = "OWN";
    logic.LoadCentre();
    logic.Fields["Add1"] = "New Address";
    // A single blank line is what an empty list looks like, so there is no rate to save.
    logic.Rows = {logic.BlankLine()};
    logic.Save();
    ASSERT_EQ(prompter.Boxes().size(), 1);
    // Spaces and line ends around the text are left open; on a failure the full length is printed
    // to show them.
    EXPECT_EQ(prompter.Boxes()[0].text.trimmed(), "Number of rows must be more then two rows") << prompter.Boxes()[0].text.size();
    // The save is not all or nothing: the address is written although the list was refused, and
    // the two old rates stay in place.
    EXPECT_EQ(Value("Select Add1 From Centre Where CentreCode = 'OWN'"), "New Address");
    EXPECT_EQ(Value("Select Count(*) From CentreRate Where CentreCode = 'OWN'"), "2");
    EXPECT_EQ(logic.Fields["CentreCode"], "OWN");  // the screen is kept
}

TEST_F(CentreLogicTest, ThePrintRowsTakeTheShapeOfTheCentresList)
{
    logic.Fields["CentreCode"] = "own";
    logic.LoadCentre();
    Db::Recordset own = Globel::OpenRecordset(logic.ReportSql(), logic.ReportParams());
    // With its own list only the centre's two tests are printed, its rate of 90 in CRate beside
    // the test's general rate of 120.
    EXPECT_EQ(own.RecordCount(), 2);
    EXPECT_EQ(Globel::NullToText(own.Value("CRate")), "90");
    EXPECT_EQ(Globel::NullToText(own.Value("Test.Rate")), "120");
    EXPECT_EQ(Globel::NullToText(own.Value("CentreName")), "Own Rates");

    // Empties the logic first, so that nothing of OWN's list can shape the second query.
    logic.Refresh();
    logic.Fields["CentreCode"] = "plain";
    logic.LoadCentre();
    Db::Recordset plain = Globel::OpenRecordset(logic.ReportSql(), logic.ReportParams());
    // Without its own list the centre gets every test of the seed: the 5 rows seen when copying
    // the laboratory, less the entry row.
    EXPECT_EQ(plain.RecordCount(), 4);
    EXPECT_EQ(Globel::NullToText(plain.Value("CentreName")), "Plain Centre");
    EXPECT_EQ(Globel::NullToText(plain.Value("Test.TestName")), "Complete Haemogram");
}

// Repeats the main path through the real window. The screens must be registered, or the menu would
// have no form to open.
class FrmCentreTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override { Masters::RegisterScreens(); }
};

TEST_F(FrmCentreTest, ACentreWithItsOwnListOfTwoTestsIsTypedSavedAndPrinted)
{
    auto *form = OpenFromMenu<Frm_Centre>("CollectionCentre", "Frm_Centre");
    ASSERT_NE(form, nullptr) << Boxes();
    EXPECT_EQ(form->windowTitle(), "Centre Profile");
    auto *grid = form->findChild<FlexGrid *>("Grd_Centre");
    EXPECT_EQ(grid->Cols(), 4);
    EXPECT_EQ(grid->TextMatrix(0, 3), "Rate");
    form->CentreCode()->setFocus();
    Type("city");
    Enter();
    ASSERT_EQ(Focused(), "CentreName");
    Type("city collection");
    form->findChild<QComboBox *>("CounterType")->setCurrentIndex(1);
    form->Opt_Other()->click();
    form->findChild<QLineEdit *>("Txt_GrdCentre")->setFocus();
    for (const auto &line : {std::pair<const char *, const char *>{"wbchemo", "95"}, {"plthemo", "70"}}) {
        Type(line.first);
        Enter();
        // Selects whatever the box holds at this point, so the typed rate replaces it instead of
        // being joined to it.
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(line.second);
        Enter();
    }
    // The code typed in small letters found its test, whose name was filled in without typing.
    EXPECT_EQ(grid->TextMatrix(1, 2), "Total and Differential Leucocyte Count");
    form->Cmd_Save()->click();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
    // The name typed in small letters is stored with capitals, 1 stands for the centre's own list,
    // and Monthly is the choice at index 1.
    EXPECT_EQ(ReadBack("Select CentreName & '|' & Centretype & '|' & CounterType From Centre Where CentreCode = 'City'"),
              "City Collection|1|Monthly");
    EXPECT_EQ(ReadBack("Select Rate From CentreRate Where CentreCode = 'City' And TestCode = 'PLTHEMO'"), "70");
    EXPECT_EQ(ReadBack("Select Count(*) From CentreRate Where CentreCode = 'City'"), "2");

    // Enter on the code loads it again, in edit mode; Print shows its list.
    form->CentreCode()->setFocus();
    Type("city");
    Enter();
    EXPECT_EQ(form->Cmd_Save()->text(), "&Update");
    EXPECT_TRUE(form->Opt_Other()->isChecked());
    EXPECT_FALSE(form->Opt_lab()->isEnabled());
    // The heading, the two tests and the entry row.
    ASSERT_EQ(grid->Rows(), 4);
    ViewerWatch watch;
    form->findChild<QPushButton *>("Cmd_Print")->click();
    ASSERT_EQ(watch.shown.size(), 1) << Boxes();
    EXPECT_TRUE(watch.shown[0].contains("City Collection"));
    EXPECT_TRUE(watch.shown[0].contains("Platelet Count and Indices"));
    // This test is in the seed but not in the centre's list, so its absence shows that the
    // laboratory's list was not printed.
    EXPECT_FALSE(watch.shown[0].contains("Complete Haemogram"));
}

TEST_F(FrmCentreTest, TheReportPickerTakesOnlyAFileOfTheReportFolder)
{
    auto *form = OpenFromMenu<Frm_Centre>("CollectionCentre", "Frm_Centre");
    ASSERT_NE(form, nullptr) << Boxes();
    auto *picker = form->findChild<QPushButton *>("Cmd_ReportFile");
    // Without a code the picker refuses before any file is chosen.
    picker->click();
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(prompter.Boxes()[0].text, Centre::Text::SelectCode);
    form->CentreCode()->setText("X");
    prompter.ChooseFile(folder.FilePath("Report/TestResultWithGraph.rpt"));
    picker->click();
    // The folder and the .rpt ending are dropped; the field takes the bare name, the form that
    // ValidSave accepts.
    EXPECT_EQ(form->ReportFileName()->text(), "TestResultWithGraph") << Boxes();
    prompter.ChooseFile("/tmp/Other.rpt");
    picker->click();
    EXPECT_EQ(form->ReportFileName()->text(), "TestResultWithGraph");
    // One box for the missing code and one for the file outside the folder; the accepted file
    // brought none.
    EXPECT_EQ(prompter.Boxes().size(), 2);
    prompter.CancelFile();
    picker->click();
    EXPECT_EQ(form->ReportFileName()->text(), "TestResultWithGraph");
}

} // namespace
