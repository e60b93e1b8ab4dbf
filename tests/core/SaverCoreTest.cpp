// The savers without widgets, on their own and inside a caller's transaction.
#include "SaverFixture.h"

#include <QDate>

namespace {

using Globel::SaveStatus;

// The column list for SaveRows; its names must match those that RowOf adds.
const QStringList RowFields = {"DoctorID", "DoctorCode", "Doctor", "Rate", "Dated"};

// One row as a grid would give it: the id is a ready value, the rest are texts still to be
// converted. The rate is a text so that a test can pass a bad number such as 1x.
Globel::FieldValues RowOf(const QVariant &id, const QString &c, const QString &name, const QString &rateText,
                          const QString &date = QString())
{
    Globel::FieldValues row;
    row.Add("DoctorID", id);
    row.Add("DoctorCode", c);
    row.Add("Doctor", name);
    row.Add("Rate", rateText);
    row.Add("Dated", date);
    return row;
}

class SaverCoreTest : public SaverFixture {};

TEST_F(SaverCoreTest, SaveRecordConvertsTextsAsTheFormSaverDoes)
{
    Globel::RecordValues values;
    values.AddValue("DoctorID", 7);
    values.AddText("DoctorCode", "D1");
    values.AddText("Doctor", "O'Neil");
    // An empty number text becomes 0 here; SaveRows below stores Null for the same text.
    values.AddText("Rate", "");
    // Masked texts are read day first: 05/06/2024 is 5 June.
    values.AddMaskedText("Dated", "05/06/2024");
    // A ready value skips the text conversion, so its apostrophes stay while the one in O'Neil
    // becomes a backquote.
    values.AddValue("Notes", "kept 'as' it is");
    Globel::ExtraFieldValues.Add("Active", true);  // not read by the widget-free saver
    EXPECT_EQ(Globel::SaveRecord("Add", "Fixture", "DoctorID,DoctorCode,Doctor,Rate,Dated,Notes", values),
              SaveStatus::Saved);
    EXPECT_EQ(Globel::ExtraFieldValues.Count(), 1);

    const auto rs = Globel::Deredarion().OpenRecordset("Select Doctor, Rate, Dated, Notes, Active From Fixture");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Value(0).toString(), "O`Neil");
    EXPECT_EQ(rs.Value(1).toDouble(), 0.0);
    EXPECT_EQ(rs.Value(2).toDate(), QDate(2024, 6, 5));
    EXPECT_EQ(rs.Value(3).toString(), "kept 'as' it is");
    // Active is neither in the column list nor in the values, so it stays Null although the extra
    // value says true.
    EXPECT_FALSE(rs.Value(4).isValid());

    // The refusals of the form saver, and a column with a text and a ready value.
    Globel::RecordValues bad;
    bad.AddValue("DoctorID", 8);
    bad.AddText("Rate", "12a");
    // 12a is no number, so the save stops with a message and the program goes on.
    EXPECT_EQ(Globel::SaveRecord("Add", "Fixture", "DoctorID,Rate", bad), SaveStatus::Refused);
    EXPECT_EQ(prompter.StatusText().toStdString(), "Fill number only !!   Your input is  12a\r");
    Globel::RecordValues masked;
    masked.AddMaskedText("Doctor", "05/06/2024");
    EXPECT_EQ(Globel::SaveRecord("Add", "Fixture", "Doctor", masked), SaveStatus::Refused);
    EXPECT_EQ(Boxes().last(), "field type not exist   Add fieldtype in procedure ");
    EXPECT_EQ(programEnds, 0);
    // Column names are matched without regard to case, so Doctor and doctor are one column with
    // two values. That counts as Failed, not Refused: the program end runs.
    Globel::RecordValues twice;
    twice.AddText("Doctor", "Roy");
    twice.AddValue("doctor", "Roy");
    EXPECT_EQ(Globel::SaveRecord("Add", "Fixture", "Doctor", twice), SaveStatus::Failed);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(Count(), 1);
}

TEST_F(SaverCoreTest, SaveRowsConvertsAsTheGridSaverDoes)
{
    // A grid row's empty number is Null (the form saver's is 0).
    const QVector<Globel::FieldValues> rows = {RowOf(5, "A", "Ann's", "", "01/02/2024"),
                                               RowOf(5, "B", "Bob", "2.5")};
    EXPECT_EQ(Globel::SaveRows("Add", "Fixture", RowFields, rows), SaveStatus::Saved);
    const auto rs = Globel::Deredarion().OpenRecordset("Select Doctor, Rate, Dated From Fixture Order By DoctorCode");
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Value(0).toString(), "Ann`s");
    EXPECT_FALSE(rs.Value(1).isValid());
    EXPECT_EQ(rs.Value(2).toDate(), QDate(2024, 2, 1));

    struct Case {
        const char *what;
        QVector<Globel::FieldValues> rows;
        QString box;
    };
    // A row that lacks one of the RowFields: Doctor has neither a text nor a value.
    Globel::FieldValues noText = RowOf(5, "C", "x", "1");
    noText.Remove("Doctor");
    const Case refusals[] = {
        {"no rows", {}, "Number of rows must be more then two rows "},
        {"second row's number", {RowOf(5, "C", "x", "1"), RowOf(5, "D", "y", "1x")},
         "Fill number only !!   Your input is  1x"},
        {"text field without a source", {noText}, "Please Check your ControlName "},
    };
    for (const Case &c : refusals) {
        // Boxes pile up over the cases; once cleared, the list must hold exactly this case's
        // message.
        prompter.Clear();
        // The delete has no Where, so a count still at 2 shows that a refusal keeps the old rows,
        // even when the first row of the batch was good.
        EXPECT_EQ(Globel::SaveRows("Edit", "Fixture", RowFields, c.rows, "Delete From Fixture"), SaveStatus::Refused)
            << c.what;
        EXPECT_EQ(Boxes(), QStringList{c.box}) << c.what;
        EXPECT_EQ(Count(), 2) << c.what;
    }
    EXPECT_EQ(programEnds, 0);
}

TEST_F(SaverCoreTest, InsideACallersTransactionOnlyTheSaversPartIsUndone)
{
    Db::Connection &db = Globel::Deredarion();
    InsertRow(1, "OLD", "Old", 1, QVariant());

    // Both savers succeed: nothing is final until the caller commits.
    db.BeginTrans();
    Globel::RecordValues head;
    head.AddValue("DoctorID", 2);
    head.AddText("Doctor", "Head");
    ASSERT_EQ(Globel::SaveRecord("Add", "Fixture", "DoctorID,Doctor", head), SaveStatus::Saved);
    // The delete takes row 1 and the insert adds row 3; with row 2 from the first saver, two rows
    // remain after the commit.
    ASSERT_EQ(Globel::SaveRows("Edit", "Fixture", RowFields, {RowOf(3, "L1", "Line", "4")},
                               "Delete From Fixture Where DoctorID = ?", {1}),
              SaveStatus::Saved);
    // Still 1: neither saver closed the level that the caller's BeginTrans opened.
    EXPECT_EQ(db.TransactionLevel(), 1);
    db.CommitTrans();
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count("Where DoctorID = 1"), 0);

    // The second saver fails: its delete and inserts are undone, the failure
    // path runs, and the caller's transaction is still open for it to roll
    // back, taking the first saver's row with it.
    db.BeginTrans();
    Globel::RecordValues next;
    next.AddValue("DoctorID", 4);
    next.AddText("Doctor", "Next");
    ASSERT_EQ(Globel::SaveRecord("Add", "Fixture", "DoctorID,Doctor", next), SaveStatus::Saved);
    // -1 is a valid number and passes the text check; the table's CHECK on Rate is what refuses
    // it. The result is therefore Failed and not Refused.
    const QVector<Globel::FieldValues> refused = {RowOf(5, "A", "a", "1"), RowOf(6, "B", "b", "-1")};
    EXPECT_EQ(Globel::SaveRows("Edit", "Fixture", RowFields, refused, "Delete From Fixture Where DoctorID = ?", {3}),
              SaveStatus::Failed);
    EXPECT_EQ(db.TransactionLevel(), 1);
    EXPECT_EQ(Count("Where DoctorID = 3"), 1);  // the delete is undone
    EXPECT_EQ(Count("Where DoctorID = 5"), 0);
    EXPECT_EQ(Count("Where DoctorID = 4"), 1);  // the caller's part is the caller's
    EXPECT_EQ(Boxes().last(), "Close and Re open Program");
    EXPECT_EQ(programEnds, 1);
    // Rows 2, 3 and 4 are there before this; the rollback removes 4 and leaves the committed 2 and
    // 3.
    db.RollbackTrans();
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count("Where DoctorID = 4"), 0);
}

} // namespace
