/*
 * Drives the laboratory result grid through simulated key presses and checks the cells, colours,
 * rows and dialogs that follow. The fixture puts a grid, a line editor and a check box on one host
 * widget; a test loads lines with ShowLines, sends keys to the editor and reads the grid back.
 * Questions are answered by a scripted prompter, so an answer has to be queued before the key that
 * raises the question. The later tests go through the database loaders and the form wrapper
 * instead of handmade lines.
 */
#include "results/ResultSheet.h"
#include "results/SheetLoaders.h"
#include "results/ResultPart.h"
#include "platform/forms/Controls.h"
#include "platform/rtf/RichTextBox.h"

#include "core/widgets/GlobelGrid.h"
#include "tests/results/SheetFixture.h"

#include <QCheckBox>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Sheet;

namespace {

// Builds one grid line from text values. Long text, fill mark and profile are not set here, so a
// test that needs them writes to the grid after ShowLines or loads from the database.
Line MakeLine(const QString &testId, const QString &order, const QString &item, const QString &result = QString(),
              const QString &normal = QString(), const QString &formula = QString(), const QString &unit = QString())
{
    Line line;
    line.cells[ColTestId] = testId;
    line.cells[ColItemOrder] = order;
    line.cells[ColItem] = item;
    line.cells[ColResult] = result;
    line.cells[ColNormal] = normal;
    line.cells[ColFormula] = formula;
    line.cells[ColUnit] = unit;
    return line;
}

} // namespace

class ResultSheetTest : public SheetFixture {
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        // The settings are global and one test switches this flag off, so it is set again before
        // each test to keep the tests independent of their order.
        Globel::Settings.HighlightAbnormal = true;
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        grid = new FlexGrid(host.get());
        grid->setObjectName("Grd_TestResult");
        editor = new QLineEdit(host.get());
        editor->setObjectName("Txt_GrdTestResult");
        moveInAll = new QCheckBox("&Move in all columns", host.get());
        layout->addWidget(grid);
        layout->addWidget(moveInAll);
        host->resize(900, 500);
        // The screen kind affects the layout: the unit column is 1500 wide for ResultEntry, but 5
        // for Booking in the ResultPart test.
        sheet = new ResultSheet(grid, editor, Screen::ResultEntry, host.get());
        sheet->SetMoveInAll(moveInAll);
        sheet->Setup();
        host->show();
    }
    void TearDown() override
    {
        // The widgets go first, while whatever the base fixture set up still exists. The raw
        // pointers below dangle from here on.
        host.reset();
        SheetFixture::TearDown();
    }

    // Replaces the sheet's content. Afterwards the editor stands on the result cell of row 1 with
    // its text selected, which is where the key sequences in the tests start.
    void ShowLines(const QVector<Line> &lines)
    {
        Data data;
        data.lines = lines;
        sheet->Show(data);
    }
    void Type(const QString &text)
    {
        QTest::keyClicks(editor, text);
    }
    // Keys go to the editor, not to the grid, because the sheet's navigation is exercised from the
    // cell being edited.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(editor, key, mods);
    }
    QString Cell(int row, int col) const { return grid->TextMatrix(row, col); }

    std::unique_ptr<QWidget> host;
    // The editor and the check box are owned by their Qt parent, the host widget, so the tests
    // must not delete them.
    FlexGrid *grid = nullptr;
    QLineEdit *editor = nullptr;
    QCheckBox *moveInAll = nullptr;
    ResultSheet *sheet = nullptr;
};

TEST_F(ResultSheetTest, TypedValuesMoveDownAndAbnormalOnesTurnRed)
{
    ShowLines({MakeLine("1", "1", "Haemoglobin", "14", "13-17"), MakeLine("1", "2", "Platelets", "", "5-10"),
               MakeLine("1", "3", "Sugar", "", "<200")});
    // Three lines make five rows: the heading is row 0, the lines are rows 1 to 3, and a blank
    // entry row closes the grid.
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), ColResult);
    EXPECT_EQ(editor->selectedText(), "14");
    EXPECT_EQ(grid->ColWidth(ColUnit), 1500);

    // The whole text "14" is selected, so one Backspace empties the editor before the new value is
    // typed.
    Key(Qt::Key_Backspace);
    Type("18");
    Key(Qt::Key_Return);
    // 18 lies above 13-17, so leaving the cell stores it with a star and in red. Below, 5 is the
    // lower limit of 5-10 and counts as normal, while 250 fails "<200".
    EXPECT_EQ(Cell(1, ColResult), "*18");
    EXPECT_EQ(grid->CellForeColor(1, ColResult), QColor(255, 0, 0));
    EXPECT_EQ(grid->Row(), 2);
    Type("5");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(2, ColResult), "5");
    EXPECT_EQ(grid->CellForeColor(2, ColResult), QColor(Qt::black));
    Type("250");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(3, ColResult), "*250");

    // The blank entry row asks; No leaves the editor there, Yes saves.
    int saves = 0;
    sheet->save = [&] { ++saves; };
    prompter.Answer(Forms::Answer::No);
    Key(Qt::Key_Return);
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Do you want to save this entry"}));
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(saves, 0);
    prompter.Answer(Forms::Answer::Yes);
    Key(Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    // Saving adds no row: the blank entry row is still the last one.
    EXPECT_EQ(grid->Rows(), 5);

    // Esc goes back up; ticked "Move in all columns", Enter goes on to the unit.
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->Row(), 3);
    moveInAll->setChecked(true);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), ColUnit);
}

TEST_F(ResultSheetTest, FormulasThroughTheEditor)
{
    ShowLines({MakeLine("1", "1", "Haemoglobin", "12", "", "HB"), MakeLine("1", "2", "Triple", "", "", "(HB)*3"),
               MakeLine("1", "3", "Limited", "", "", "X<100"), MakeLine("1", "4", "X", "150", "", "X"),
               MakeLine("5654", "5", "Sum", "", "", "HB+HB")});
    Key(Qt::Key_Return);  // HB itself is a plain symbol: nothing asked
    EXPECT_TRUE(prompter.Records().isEmpty());
    ASSERT_EQ(grid->Row(), 2);

    // HB is 12 in row 1, so "(HB)*3" gives 36. That value is offered as the default of the
    // question, and the answer is what lands in the cell.
    prompter.Type("36");
    Key(Qt::Key_Return);
    ASSERT_EQ(prompter.Records().size(), 1);
    EXPECT_EQ(prompter.Records()[0].text, "Calculated Value ");
    EXPECT_EQ(prompter.Records()[0].defaultText, "36");
    EXPECT_EQ(Cell(2, ColResult), "36");
    EXPECT_EQ(grid->Row(), 3);

    // X<100 with the X below the row: the name is not found, 0 passes.
    prompter.Clear();
    Key(Qt::Key_Return);
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Check formula for  X"}));
    EXPECT_EQ(grid->Row(), 4);

    // Cancel at the question empties the cell.
    grid->SetRow(2);
    Globel::ShowGridEditor(editor, grid);
    prompter.CancelInput();
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(2, ColResult), "");

    // A test written without the question.
    grid->SetRow(5);
    Globel::ShowGridEditor(editor, grid);
    prompter.Clear();
    Key(Qt::Key_Return);
    EXPECT_TRUE(prompter.Records().isEmpty());
    // HB+HB is 12 + 12 = 24. Test 5654 takes the calculated value straight into the cell, whereas
    // test 1 asked first.
    EXPECT_EQ(Cell(5, ColResult), "24");
}

TEST_F(ResultSheetTest, FailedRangeCheckKeepsTheEditorOnTheCell)
{
    // X stands above the checked row this time, so its value is found. The check compares that 150
    // with 100, not the 7 typed in the row itself, which is why the message names 150.
    ShowLines({MakeLine("1", "1", "X", "150", "", "X"), MakeLine("1", "2", "Checked", "", "", "X<100")});
    Key(Qt::Key_Return);
    Type("7");
    Key(Qt::Key_Return);
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"your input 150 Not less then 100"}));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(editor->text(), "7");
    // The typed 7 is stored even though the check failed; what the failure prevents is the move to
    // the next row.
    EXPECT_EQ(Cell(2, ColResult), "7");
}

TEST_F(ResultSheetTest, ZoneSizeOfTest63)
{
    // For test 63 the unit cell holds the zone limit and the verdict is written to the normal
    // column. With a limit of 14, 12 gives RESISTANT and 18 gives "*SENSITIVE". Test 163 has 63
    // within its number but must keep its "old" text.
    ShowLines({MakeLine("63", "1", "Zone", "", "", "", "14"), MakeLine("63", "2", "Zone", "", "", "", "14"),
               MakeLine("163", "3", "Zone", "", "old", "", "10-14")});
    Type("12");
    Key(Qt::Key_Return);
    Type("18");
    Key(Qt::Key_Return);
    Type("18");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(1, ColNormal), "RESISTANT");
    EXPECT_EQ(Cell(2, ColNormal), "*SENSITIVE");
    EXPECT_EQ(Cell(3, ColNormal), "old");
}

TEST_F(ResultSheetTest, LongTextsOptionValuesAndTypingLimits)
{
    ShowLines({MakeLine("1", "1", "Description"), MakeLine("1", "2", "Kept", "(Insert)"),
               MakeLine("1", "3", "Options", "", "4-11"), MakeLine("1", "4", "Star", "*")});
    grid->SetTextMatrix(2, ColLongText, "{\\rtf1 old}");
    QString opened;
    // Stands in for the long text editor: an empty text comes back as a new one, and an existing
    // text returns empty, which the sheet takes as cancelled.
    sheet->longText = [&](const QString &rich) {
        opened = rich;
        return rich.isEmpty() ? QString("{\\rtf1 new}") : QString();
    };
    Key(Qt::Key_Insert);
    // The result cell holds just the marker "(Insert)"; the rich text itself sits in the long text
    // column, with the fill column set to 1.
    EXPECT_EQ(Cell(1, ColResult), "(Insert)");
    EXPECT_EQ(Cell(1, ColFill), "1");
    EXPECT_EQ(Cell(1, ColLongText), "{\\rtf1 new}");
    ASSERT_EQ(grid->Row(), 2);

    // Typing refused in an "(Insert)" cell; a cancelled editor keeps the text.
    Type("9");
    EXPECT_EQ(editor->text(), "(Insert)");
    Key(Qt::Key_Insert);
    EXPECT_EQ(opened, "{\\rtf1 old}");
    EXPECT_EQ(Cell(2, ColResult), "(Insert)");
    EXPECT_EQ(Cell(2, ColLongText), "{\\rtf1 old}");
    ASSERT_EQ(grid->Row(), 3);

    // Page Down: a plain option, then a rich one; Insert does nothing on a
    // line with a normal range.
    QVariantList asked;
    sheet->optionPick = [&](const QString &, const QVariantList &params) {
        asked = params;
        // The second field of the picked row becomes the result. The picker was given the line's
        // order, 3, and its test ID, 1.
        return std::optional<QStringList>(QStringList({"", "Reactive"}));
    };
    Key(Qt::Key_Insert);
    EXPECT_EQ(grid->Row(), 3);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(asked, QVariantList({"3", "1"}));
    EXPECT_EQ(Cell(3, ColResult), "Reactive");
    ASSERT_EQ(grid->Row(), 4);

    // "*" takes Backspace only.
    editor->end(false);
    Type("5");
    EXPECT_EQ(editor->text(), "*");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), "");
}

TEST_F(ResultSheetTest, CommentRowsInsertedAndRemovedRenumberTheirTest)
{
    // The inserted comment row takes its text from the item with the same test ID and order as the
    // current row, here 77 and 3.
    Exec("Insert Into TestItem (TestID, ItemOrder, Item, Comment) Values (77, 3, 'Third', 'see the film')");
    QVector<Line> lines;
    for (int order = 1; order <= 5; ++order)
        lines << MakeLine("77", QString::number(order), "Item " + QString::number(order));
    lines << MakeLine("78", "1", "Other test");
    ShowLines(lines);
    grid->SetRow(3);
    Globel::ShowGridEditor(editor, grid);

    Key(Qt::Key_Insert, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(grid->Rows(), 9);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(editor->text(), "see the film");
    QStringList orders;
    // Stops before the last row, which is the blank entry row and has no order.
    for (int row = 1; row < grid->Rows() - 1; ++row)
        orders << Cell(row, ColItemOrder);
    // The new row below row 3 takes order 4, and the old 4 and 5 become 5 and 6. Test 78 keeps its
    // 1, as numbering runs within one test.
    EXPECT_EQ(orders, QStringList({"1", "2", "3", "4", "5", "6", "1"}));
    EXPECT_EQ(Cell(4, ColTestId), "77");

    prompter.Answer(Forms::Answer::Ok);
    Key(Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Remove  Row No 4"}));
    orders.clear();
    for (int row = 1; row < grid->Rows() - 1; ++row)
        orders << Cell(row, ColItemOrder);
    EXPECT_EQ(orders, QStringList({"1", "2", "3", "4", "5", "1"}));
}

TEST_F(ResultSheetTest, GridWideMarking)
{
    // With highlighting off, MarkAbnormalValues still marks when called directly: 12 is outside
    // 4-11, while 7 and 1 are within their ranges.
    Globel::Settings.HighlightAbnormal = false;
    ShowLines({MakeLine("1", "1", "A", "12", "4-11"), MakeLine("1", "2", "B", "7", "4-11"),
               MakeLine("1", "3", "C", "1", "<5")});
    sheet->MarkAbnormalValues();
    EXPECT_EQ(Cell(1, ColResult), "*12");
    EXPECT_EQ(grid->CellForeColor(1, ColResult), QColor(255, 0, 0));
    EXPECT_EQ(Cell(2, ColResult), "7");
    EXPECT_EQ(Cell(3, ColResult), "1");
    // The editor covers row 1, so its text has to follow the marked cell; a stale "12" could
    // otherwise be written back.
    EXPECT_EQ(editor->text(), "*12");
}

TEST_F(ResultSheetTest, LoadersFillTheScreenAndPlaceTheEditor)
{
    AddTest(9001, "FIRST");
    AddItem(9001, 1, "Haemoglobin", "14", "12-16", "13-17");
    AddTest(9002, "SAVED");
    AddBooking(1, 5, {{9001, 0}, {9002, 1}});
    AddResult(1, 1, 9002, "*7");

    QHash<QString, QString> boxes;
    QStringList calls;
    // Hides the fixture's host widget for the rest of this test. The callbacks replace a form:
    // boxes holds the field texts and calls records the order of requests.
    SheetHost host;
    host.sheet = sheet;
    host.box = [&](const QString &name) { return boxes.value(name); };
    host.setBox = [&](const QString &name, const QString &text) { boxes[name] = text; };
    host.focus = [&](const QString &name) { calls << "focus " + name; };
    host.refresh = [&] {
        calls << "refresh";
        // Clearing is left to the host's refresh callback, so the two rows expected after an
        // unknown number, heading and blank entry row, depend on this call.
        sheet->Clear();
    };
    host.setEditMode = [&] { calls << "edit"; };

    // A bad date: the status hint and the date box, on any key.
    boxes["Dated"] = "31/02/2026";
    boxes["RegNo"] = "5";
    RegNo_KeyDown(host, 53, 0);
    EXPECT_EQ(prompter.StatusText(), "Check your date !!  Your input is  31/02/2026\r");
    EXPECT_EQ(calls, QStringList({"focus Dated"}));

    calls.clear();
    boxes["Dated"] = "14/03/2026";
    RegNo_KeyDown(host, 13, 0);
    EXPECT_EQ(calls, QStringList({"edit"}));
    EXPECT_EQ(boxes["Patient"], "Ravi Kumar");
    EXPECT_EQ(boxes["BookingID"], "1");
    EXPECT_EQ(boxes["BookingCode"], "701");
    EXPECT_EQ(boxes["Txt_input"], "note");
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), ColResult);
    EXPECT_EQ(editor->selectedText(), "14");
    // The saved result "*7" of the second test is shown in red as soon as it is loaded.
    EXPECT_EQ(grid->CellForeColor(2, ColResult), QColor(255, 0, 0));

    // No booking for the key: Refresh, nothing said.
    calls.clear();
    prompter.Clear();
    boxes["RegNo"] = "6";
    RegNo_KeyDown(host, 13, 0);
    EXPECT_EQ(calls, QStringList({"refresh"}));
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());
    EXPECT_EQ(grid->Rows(), 2);

    // By BookingID: none given asks for the lists.
    boxes["BookingID"] = "";
    BookingCode_KeyDown(host, 13, 0);
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"press F1 or F2 to Select from booking List"}));
    boxes["BookingID"] = "1";
    BookingCode_KeyDown(host, 13, 0);
    // The box still held 6 from the failed search, so 5 shows that the booking found by its ID
    // overwrites it.
    EXPECT_EQ(boxes["RegNo"], "5");
    EXPECT_EQ(grid->Rows(), 4);
}

TEST_F(ResultSheetTest, HaemogramOfAManWithAHighHaemoglobin)
{
    AddBooking(1, 5, {{4, 0}});  // HEMO of the delivered catalogue, a man of 30
    ShowLines(LoadByRegNo(5).lines);
    // The catalogue test has 19 lines, plus the heading and the blank entry row.
    ASSERT_EQ(grid->Rows(), 19 + 2);
    int haemoglobin = 0;
    for (int row = 1; row <= 19; ++row)
        if (Cell(row, ColItem) == "Haemoglobin")
            haemoglobin = row;
    ASSERT_GT(haemoglobin, 0);
    EXPECT_EQ(Cell(haemoglobin, ColNormal), "13.0 - 17.0");
    EXPECT_EQ(Cell(haemoglobin, ColProfile), "4");
    EXPECT_EQ(editor->maxLength(), 255);

    // Starts on row 1, so one press fewer than the row number reaches the haemoglobin line.
    for (int row = 1; row < haemoglobin; ++row)
        Key(Qt::Key_Down);
    ASSERT_EQ(grid->Row(), haemoglobin);
    Type("18");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(haemoglobin, ColResult), "*18");
    EXPECT_EQ(grid->CellForeColor(haemoglobin, ColResult), QColor(255, 0, 0));
}

TEST_F(ResultSheetTest, FormulasRunAgainFromRow12)
{
    QVector<Line> lines;
    for (int row = 1; row <= 13; ++row)
        lines << MakeLine("1", QString::number(row), "Line", QString::number(row), "", "S" + QString::number(row));
    // Indexes count from 0 and grid rows from 1, so this is row 1, whose result 1 becomes the
    // value of A.
    lines[0].cells[ColFormula] = "A";
    lines[10].cells[ColTestId] = "5655";
    lines[10].cells[ColFormula] = "A*5";  // row 11: not run again
    lines[11].cells[ColTestId] = "5655";
    lines[11].cells[ColFormula] = "A*50";
    ShowLines(lines);
    sheet->GetValuesOfFormula();
    // A*5 would give 5, so the kept 11 proves row 11 was skipped, while row 12 becomes 1 * 50 =
    // 50.
    EXPECT_EQ(Cell(11, ColResult), "11");
    EXPECT_EQ(Cell(12, ColResult), "50");
    EXPECT_TRUE(prompter.Records().isEmpty());
}

// Runs without the fixture, so it opens its own database and prompter and has to close the
// connection itself at the end.
TEST(ResultPartTest, FindsTheSheetAndFillsTheFormsBoxes)
{
    TestProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    Globel::OpenMainDeredarions(folder.MainDb());
    Forms::ScriptedPrompter prompter;
    QWidget form;
    auto *grid = new FlexGrid(&form);
    grid->setObjectName("Grd_TestResult");
    // ResultPart finds its controls by object name, so they need to exist and be named before it
    // is constructed.
    for (const char *name : {"RegNo", "Dated", "BookingID", "Patient"})
        (new QLineEdit(&form))->setObjectName(name);
    auto *remark = new RichTextBox(&form);
    remark->setObjectName("Txt_input");
    ResultPart part(&form, Screen::Booking);
    int refreshed = 0;
    part.Host().refresh = [&] { ++refreshed; };
    // No cell editor was created above, so finding one shows that ResultPart supplies it.
    ASSERT_TRUE(Forms::FindControlAs<QLineEdit>(&form, "Txt_GrdTestResult"));
    EXPECT_EQ(grid->ColWidth(ColUnit), 5);

    Globel::Deredarion().Execute("Insert Into Booking (BookingID, RegNo, Dated, Patient, Remark, AgeYear, Sex) "
                                 "Values (1, 5, ?, 'Asha', 'fasting', 30, 'F')", {QDate(2026, 3, 14)});
    Globel::Deredarion().Execute("Insert Into BookingItem (BookingID, ItemOrder, TestID, IsOk) Values (1, 1, 4, 0)");
    Forms::FindControlAs<QLineEdit>(&form, "RegNo")->setText("5");
    Forms::FindControlAs<QLineEdit>(&form, "Dated")->setText("14/03/2026");
    part.RegNo_KeyDown(13, 0);
    EXPECT_EQ(Forms::FindControlAs<QLineEdit>(&form, "Patient")->text(), "Asha");
    EXPECT_EQ(Forms::FindControlAs<QLineEdit>(&form, "BookingID")->text(), "1");
    EXPECT_EQ(remark->Text(), "fasting");
    EXPECT_EQ(grid->Rows(), 21);
    EXPECT_EQ(grid->TextMatrix(8, ColNormal), "12.0 - 15.0");  // a woman's haemoglobin
    Forms::FindControlAs<QLineEdit>(&form, "RegNo")->setText("6");
    part.RegNo_KeyDown(13, 0);
    // No booking has number 6, so the part asks the form to refresh, once; the successful load
    // before it did not.
    EXPECT_EQ(refreshed, 1);
    Globel::CloseDeredarions();
}
