/*
 * Drives the savers and fillers that work on real widgets: a form or grid is filled, saved to or
 * loaded from the fixture table, and the outcome is read back through the database, the message
 * boxes and the counted program ends. A save is Saved; Refused, when a check stops it and the
 * program goes on; or Failed, when nothing of it stays in the table and the failure path runs. The
 * extra field values are global and a form save empties them, so they are set anew before each
 * one. In the grids, data starts at row 1 and the last row stays blank.
 */
#include "SaverFixture.h"

#include "core/widgets/GlobelGrid.h"
#include "platform/grid/FlexGrid.h"

#include <QDate>

namespace {

using Globel::SaveStatus;

// DoctorID has no box on the form and the Active check box gives no value to a save, so both must
// come from the extra values.
const char *const FormColumns = "DoctorID,DoctorCode,Doctor,Rate,Dated,Active";

class SaveFormTest : public SaverFixture {
protected:
    void Fill(const QString &c, const QString &name, const QString &r, const QString &d)
    {
        code->setText(c);
        doctor->setText(name);
        rate->setText(r);
        dated->SetText(d);
    }
    // Clears first, because a column that is added twice makes the save fail. Call it before each
    // SaveForm, which leaves the extra values empty whether it succeeds or not.
    void AddExtras(int id)
    {
        Globel::ClearExtraFieldValues();
        Globel::ExtraFieldValues.Add("DoctorID", id);
        Globel::ExtraFieldValues.Add("Active", true);
    }
};

TEST_F(SaveFormTest, AddStoresEveryColumnConvertedByItsClass)
{
    Fill("D1", "O'Neil", "", "05/06/2024");
    AddExtras(7);
    EXPECT_EQ(Globel::SaveForm(form.get(), "Add", "Fixture", FormColumns), SaveStatus::Saved);
    EXPECT_EQ(Globel::ExtraFieldValues.Count(), 0);

    const auto rs = Globel::Deredarion().OpenRecordset("Select DoctorID, DoctorCode, Doctor, Rate, Dated, Active From Fixture");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Value(0).toInt(), 7);
    EXPECT_EQ(rs.Value(1).toString(), "D1");
    EXPECT_EQ(rs.Value(2).toString(), "O`Neil");  // stored data relies on the backquote
    EXPECT_EQ(rs.Value(3).toDouble(), 0.0);      // an empty number box saves 0
    EXPECT_EQ(rs.Value(4).toDate(), QDate(2024, 6, 5));
    EXPECT_TRUE(rs.Value(5).toBool());

    // An empty date box saves Null.
    Fill("D2", "Roy", "12.5", "");
    // The first save used up the extra values; without this call DoctorID and Active would have no
    // value.
    AddExtras(8);
    EXPECT_EQ(Globel::SaveForm(form.get(), "Add", "Fixture", FormColumns), SaveStatus::Saved);
    const auto second = Globel::Deredarion().OpenRecordset("Select Rate, Dated From Fixture Where DoctorID = 8");
    EXPECT_EQ(second.Value(0).toDouble(), 12.5);
    EXPECT_FALSE(second.Value(1).isValid());
}

TEST_F(SaveFormTest, EditReplacesTheRowInOneTransaction)
{
    InsertRow(7, "D1", "Old", 1, QDate(2024, 1, 1));
    InsertRow(9, "D9", "Other", 1, QDate(2024, 1, 1));
    Fill("D1", "New", "3", "02/02/2024");
    AddExtras(7);
    // The 7 is bound to the question mark, so the delete takes the old row 7 and leaves row 9. One
    // row goes and one comes, which keeps the count at 2.
    EXPECT_EQ(Globel::SaveForm(form.get(), "Edit", "Fixture", FormColumns,
                               "Delete From Fixture Where DoctorID = ?", {7}),
              SaveStatus::Saved);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count("Where DoctorID = 7 And Doctor = 'New'"), 1);

    // The database refuses the insert: the delete is undone with it.
    Fill("D1", "Newer", "-1", "02/02/2024");
    AddExtras(7);
    EXPECT_EQ(Globel::SaveForm(form.get(), "Edit", "Fixture", FormColumns,
                               "Delete From Fixture Where DoctorID = ?", {7}),
              SaveStatus::Failed);
    EXPECT_EQ(Count("Where DoctorID = 7 And Doctor = 'New'"), 1);
    // No caller opened a transaction here, so the saver must have closed its own after the
    // failure.
    EXPECT_EQ(Globel::Deredarion().TransactionLevel(), 0);
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_EQ(Boxes().at(1), "Close and Re open Program");
    EXPECT_EQ(programEnds, 1);
}

TEST_F(SaveFormTest, RefusalsWriteNothing)
{
    Fill("D1", "Roy", "12a", "05/06/2024");
    AddExtras(7);
    EXPECT_EQ(Globel::SaveForm(form.get(), "Add", "Fixture", FormColumns), SaveStatus::Refused);
    // The raw status text still has the line break that Boxes() would cut off.
    EXPECT_EQ(prompter.StatusText().toStdString(), "Fill number only !!   Your input is  12a\r");
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Globel::ExtraFieldValues.Count(), 0);

    // A mode other than "Add" or "Edit" writes nothing.
    Fill("D1", "Roy", "1", "05/06/2024");
    AddExtras(7);
    EXPECT_EQ(Globel::SaveForm(form.get(), "", "Fixture", FormColumns), SaveStatus::Refused);
    EXPECT_EQ(Count(), 0);

    // A masked box on a column that is no date.
    delete notes;
    notes = nullptr;
    auto *masked = new MaskedBox(form.get());
    masked->setObjectName("Notes");
    AddExtras(7);
    // The short column list keeps the other boxes out of it: DoctorID comes from the extra values,
    // so Notes is the field that is refused.
    EXPECT_EQ(Globel::SaveForm(form.get(), "Add", "Fixture", "DoctorID,Notes"), SaveStatus::Refused);
    EXPECT_EQ(Boxes().last(), "field type not exist   Add fieldtype in procedure ");
    EXPECT_EQ(Count(), 0);

    // A text box on a date column.
    dated->setObjectName("Txt_Dated");
    auto *datedText = new QLineEdit(form.get());
    datedText->setObjectName("Dated");
    datedText->setText("05/06/2024");
    AddExtras(7);
    EXPECT_EQ(Globel::SaveForm(form.get(), "Add", "Fixture", "DoctorID,Dated"), SaveStatus::Refused);
    EXPECT_EQ(Boxes().last(), "field type not exist");
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Globel::ExtraFieldValues.Count(), 0);
    // None of the refusals above ran the failure path.
    EXPECT_EQ(programEnds, 0);
}

TEST_F(SaveFormTest, ListedFieldWithoutValueFailsWithTheThreeMessages)
{
    Fill("D1", "Roy", "1", "05/06/2024");
    Globel::ClearExtraFieldValues();
    Globel::ExtraFieldValues.Add("DoctorID", 7);  // Active has no control that gives a value
    EXPECT_EQ(Globel::SaveForm(form.get(), "Add", "Fixture", FormColumns), SaveStatus::Failed);
    const QStringList boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3);
    // The wording of the first box is left open; the test requires only that it says something.
    EXPECT_FALSE(boxes.at(0).isEmpty());
    EXPECT_EQ(boxes.at(1), "Either Control Name not Exist or value not Assign for field");
    EXPECT_EQ(boxes.at(2), "Close and Re open Program");
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Globel::ExtraFieldValues.Count(), 0);
}

TEST_F(SaveFormTest, ControlAndExtraValueForOneColumnFails)
{
    Fill("D1", "Roy", "1", "05/06/2024");
    AddExtras(7);
    // Written in lower case on purpose: it still meets the Doctor box, so one column has two
    // values and the save fails.
    Globel::ExtraFieldValues.Add("doctor", "Twice");
    EXPECT_EQ(Globel::SaveForm(form.get(), "Add", "Fixture", FormColumns), SaveStatus::Failed);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(programEnds, 1);
}

class SaveGridTest : public SaverFixture {
protected:
    void SetUp() override
    {
        // Must come first: it creates the form and the boxes that are renamed below.
        SaverFixture::SetUp();
        // The grid's columns come from its cells, not from boxes of the form.
        for (QWidget *box : {static_cast<QWidget *>(code), static_cast<QWidget *>(doctor),
                             static_cast<QWidget *>(rate), static_cast<QWidget *>(dated)})
            box->setObjectName(QStringLiteral("Txt_") + box->objectName());
        // A child of the form, so it is deleted with the form in TearDown.
        grid = new FlexGrid(form.get());
        grid->setObjectName("Grd_Doctors");
        grid->SetCols(4);
        // Two rows are the header and the blank last row, so the grid starts without data.
        grid->SetRows(2);
        // The one mapped column that comes from a control: the same id goes into each saved row.
        idBox = AddBox<QLineEdit>(static_cast<QVBoxLayout *>(form->layout()), "DoctorID");
        idBox->setText("5");
    }
    // Fills a data row and keeps a blank row below it. For r = 1 in a grid of two rows, 2 <= 2
    // holds and the grid grows to three. Row 0 is the header, so data starts at r = 1.
    void Row(int r, const QString &c, const QString &name, const QString &rateText, const QString &date = QString())
    {
        if (grid->Rows() <= r + 1)
            grid->SetRows(r + 2);
        grid->SetTextMatrix(r, 0, c);
        grid->SetTextMatrix(r, 1, name);
        grid->SetTextMatrix(r, 2, rateText);
        grid->SetTextMatrix(r, 3, date);
    }
    // Each pair is a field and its source: a number is a grid column, a name is a control. The
    // uneven spaces are deliberate, as pairs have to be trimmed.
    const QString mapping = "DoctorID/DoctorID, DoctorCode/0,Doctor/1 ,Rate/2,Dated/3";
    FlexGrid *grid = nullptr;
    QLineEdit *idBox = nullptr;
};

TEST_F(SaveGridTest, TwoRowsAreRefusedEvenBeforeTheDelete)
{
    InsertRow(5, "OLD", "Old", 1, QVariant());
    // The delete has no Where and would empty the table, so the remaining row shows that the
    // refusal left it without effect.
    EXPECT_EQ(Globel::SaveGrid(form.get(), "Edit", "Fixture", mapping, grid, "Delete From Fixture"),
              SaveStatus::Refused);
    EXPECT_EQ(Boxes(), QStringList({"Number of rows must be more then two rows "}));
    EXPECT_EQ(Count(), 1);
}

TEST_F(SaveGridTest, DataRowsSavedWithoutTheBlankLastRow)
{
    Row(1, "A", "O'Neil", "", "18/03/2009");
    // Header, one data row and the blank one: the save must store exactly one record.
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(Globel::SaveGrid(form.get(), "Add", "Fixture", mapping, grid), SaveStatus::Saved);
    const auto rs = Globel::Deredarion().OpenRecordset("Select DoctorID, DoctorCode, Doctor, Rate, Dated From Fixture");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Value(0).toInt(), 5);  // from the control, for every row
    EXPECT_EQ(rs.Value(2).toString(), "O`Neil");
    EXPECT_FALSE(rs.Value(3).isValid());  // an empty number cell saves Null
    EXPECT_EQ(rs.Value(4).toDate(), QDate(2009, 3, 18));

    // Edit: the delete and the inserts together.
    Row(1, "A", "Ann", "1");
    Row(2, "B", "Bob", "2");
    EXPECT_EQ(Globel::SaveGrid(form.get(), "Edit", "Fixture", mapping, grid,
                               "Delete From Fixture Where DoctorID = ?", {5}),
              SaveStatus::Saved);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count("Where Doctor = 'O`Neil'"), 0);
}

TEST_F(SaveGridTest, FailureAtTheThirdRowLeavesTheTableAsItWas)
{
    InsertRow(1, "KEEP", "Keep", 1, QVariant());
    Row(1, "A", "Ann", "1");
    Row(2, "B", "Bob", "2");
    Row(3, "C", "Cid", "-3");  // the database refuses a negative rate
    // The first two rows are valid, yet nothing of them may stay once the third is refused. KEEP,
    // which was there before, is the one row left.
    EXPECT_EQ(Globel::SaveGrid(form.get(), "Add", "Fixture", mapping, grid), SaveStatus::Failed);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Globel::Deredarion().TransactionLevel(), 0);
    EXPECT_EQ(Boxes().last(), "Close and Re open Program");
    EXPECT_EQ(programEnds, 1);
}

TEST_F(SaveGridTest, NumberCheckStopsTheWholeGrid)
{
    Row(1, "A", "Ann", "1");
    Row(2, "B", "Bob", "12a");
    // The bad number is in the second data row; the good first row isn't stored either.
    EXPECT_EQ(Globel::SaveGrid(form.get(), "Add", "Fixture", mapping, grid), SaveStatus::Refused);
    EXPECT_EQ(Boxes(), QStringList({"Fill number only !!   Your input is  12a"}));
    EXPECT_EQ(Count(), 0);

    // A text pair whose source is neither a control nor a column number.
    prompter.Clear();
    // Repairs the number so that the refusal below can come only from the mapping.
    Row(2, "B", "Bob", "2");
    EXPECT_EQ(Globel::SaveGrid(form.get(), "Add", "Fixture", "DoctorCode/Nowhere", grid), SaveStatus::Refused);
    EXPECT_EQ(Boxes(), QStringList({"Please Check your ControlName "}));
    EXPECT_EQ(Count(), 0);
}

TEST(Mapping, PairsTrimmedAndSplit)
{
    // The text has five pieces between commas; the empty one is dropped, which leaves four. Spaces
    // around names and numbers are cut, and Rate, which has no slash, still gives a pair whose
    // source is not a column.
    const auto pairs = Globel::ParseMapping(" BookingID/BookingID, ItemOrder / 0 ,TestID/1,,Rate");
    ASSERT_EQ(pairs.size(), 4);
    EXPECT_EQ(pairs[0].field, "BookingID");
    EXPECT_FALSE(pairs[0].sourceIsColumn);
    EXPECT_EQ(pairs[1].field, "ItemOrder");
    EXPECT_TRUE(pairs[1].sourceIsColumn);
    EXPECT_EQ(pairs[1].column, 0);
    EXPECT_EQ(pairs[2].column, 1);
    EXPECT_EQ(pairs[3].field, "Rate");
    EXPECT_FALSE(pairs[3].sourceIsColumn);
}

class FillTest : public SaverFixture {
protected:
    // Boxes named like no column, so that grid pairs fill the grid.
    void RenameBoxes()
    {
        for (QWidget *box : {static_cast<QWidget *>(code), static_cast<QWidget *>(doctor),
                             static_cast<QWidget *>(rate), static_cast<QWidget *>(dated)})
            box->setObjectName(QStringLiteral("Txt_") + box->objectName());
    }
};

TEST_F(FillTest, FillFormFromTheFirstRow)
{
    InsertRow(7, "D1", "Roy", 0, QDate(2024, 6, 5));
    // An old text in the box, so that the empty result below proves that the fill replaced it.
    rate->setText("9");
    EXPECT_TRUE(Globel::FillForm(form.get(), "Select * From Fixture Where DoctorID = ?", {7}));
    EXPECT_EQ(code->text(), "D1");
    EXPECT_EQ(doctor->text(), "Roy");
    EXPECT_EQ(rate->text(), "");  // a 0 shows empty
    EXPECT_EQ(dated->Text(), "05/06/2024");
    // InsertRow stores 1 in Active for each row.
    EXPECT_TRUE(active->isChecked());
    EXPECT_EQ(notes->text(), "");  // Null

    // Without a row the fill returns false, shows a box and leaves the form as it was, so D1 from
    // the first fill is still there.
    EXPECT_FALSE(Globel::FillForm(form.get(), "Select * From Fixture Where DoctorID = ?", {99}));
    EXPECT_EQ(Boxes(), QStringList({"No entry found"}));
    EXPECT_EQ(code->text(), "D1");
}

TEST_F(FillTest, FillGridShowsDatesDayFirstAndKeepsTheBlankRow)
{
    // Both days are above 12, so day and month can't be mistaken for each other in the texts
    // checked below.
    InsertRow(1, "A", "Ann", 0, QDate(2009, 12, 18));
    InsertRow(2, "B", "Bob", 2.5, QDate(2009, 3, 18));
    RenameBoxes();
    // Lives on the stack although the form is its parent. It is destroyed when the test body ends,
    // before TearDown deletes the form, and so takes itself off the form in time.
    FlexGrid grid(form.get());
    grid.SetCols(4);
    EXPECT_TRUE(Globel::FillGrid(form.get(), &grid, "DoctorCode/0,Doctor/1,Rate/2,Dated/3",
                                 "Select * From Fixture Order By DoctorID"));
    // The test sets no row count; the fill makes it the header, two records and the blank row.
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(1, 0), "A");
    EXPECT_EQ(grid.TextMatrix(1, 2), "0");  // no "0" rule in grids
    EXPECT_EQ(grid.TextMatrix(2, 2), "2.5");
    EXPECT_EQ(grid.TextMatrix(1, 3), "18/12/2009");
    EXPECT_EQ(grid.TextMatrix(2, 3), "18/03/2009");
    EXPECT_EQ(grid.TextMatrix(3, 0), "");
    EXPECT_TRUE(Boxes().isEmpty());

    // A pair whose Field names a control fills it, with the last row's value.
    dated->setObjectName("Dated");
    EXPECT_TRUE(Globel::FillGrid(form.get(), &grid, "Dated/Dated,DoctorCode/0", "Select * From Fixture Order By DoctorID"));
    EXPECT_EQ(dated->Text(), "18/03/2009");

    EXPECT_FALSE(Globel::FillGrid(form.get(), &grid, "DoctorCode/0", "Select * From Fixture Where DoctorID = 99"));
    EXPECT_EQ(Boxes(), QStringList({"No entry found"}));
    EXPECT_EQ(grid.Rows(), 4);  // left as it was
}

TEST_F(FillTest, FillGridNamesAMissingField)
{
    InsertRow(1, "A", "Ann", 0, QVariant());
    RenameBoxes();
    FlexGrid grid(form.get());
    grid.SetCols(4);
    // A field that the query lacks is reported in a box, yet the fill still returns true. Callers
    // can't tell this case from the result.
    EXPECT_TRUE(Globel::FillGrid(form.get(), &grid, "DoctorCode/0,Nope/1", "Select * From Fixture"));
    EXPECT_EQ(Boxes().last(), "Check field =  Nope   Not found in table");
    EXPECT_EQ(grid.TextMatrix(1, 0), "A");  // what was filled stays

    prompter.Clear();
    // The grid has columns 0 to 3, so 9 is outside it. This too is reported in a box while the
    // result stays true.
    EXPECT_TRUE(Globel::FillGrid(form.get(), &grid, "DoctorCode/0,Doctor/9", "Select * From Fixture"));
    EXPECT_EQ(Boxes().last(), "Check Grd Cols");
}

TEST_F(FillTest, MaxLengthsFromColumnSizes)
{
    // The lengths come from the declared types, VARCHAR(50) for Doctor and VARCHAR(10) for
    // DoctorCode. Rate is a DOUBLE without a declared length, and its box is expected to take 50.
    Globel::SetMaxLengths(form.get(), "Fixture");
    EXPECT_EQ(doctor->maxLength(), 50);
    EXPECT_EQ(code->maxLength(), 10);
    EXPECT_EQ(rate->maxLength(), 50);
    EXPECT_EQ(notes->maxLength(), 32767);  // memo: no limit
    EXPECT_EQ(dated->maxLength(), 10);     // masked boxes keep their own
}

} // namespace
