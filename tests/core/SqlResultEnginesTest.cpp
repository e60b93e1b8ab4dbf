// The SQL result window's rows written back on a database file and on a
// database server (a private one of this test program) alike: a table with
// a key and one without, in any letters, a saved query through its
// trigger, a join, and the refusals.
#include "core/SqlResultModel.h"
#include "core/schema/Schema.h"
#include "core/schema/ServerCopy.h"

#include "platform/db/Connection.h"

#include "tests/support/TestDbServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Edits cells in the SQL result model and reads the database again to see what was really written,
// once on a file and once on a server. The test parameter picks the engine in SetUp, and from
// there on the tests use db without knowing which one it is. A test opens a select in a model,
// changes cells through Edit or setData, and lets CommitRow write the row or refuse it. The
// outcome is read with Value through a query of its own, not from the model.
class SqlResultEngines : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("Data.mdb"));
        QString error;
        ASSERT_TRUE(Schema::BuildMain(path, QStringLiteral("first secret"), true, &error)) << error.toStdString();
        // The file is built in both cases, as the server's database is a copy of it. The server is
        // required only in this branch, so the file tests do not depend on one.
        if (GetParam()) {
            TARVO_REQUIRE_DB_SERVER();
            db.OpenServer(TestDbServer::FreshDatabase());
            ASSERT_TRUE(Schema::CopyToServer(path, db, false, &error)) << error.toStdString();
        } else {
            db.Open(path);
        }
    }

    // Returns "(none)" when no row matches, which keeps a missing row apart from an empty or Null
    // value.
    QString Value(const QString &sql, const QVariantList &params = {})
    {
        const Db::Recordset rs = db.OpenRecordset(sql, params);
        return rs.Eof() ? QStringLiteral("(none)") : rs.Value(0).toString();
    }

    // Changes one cell and leaves the row.
    static bool Edit(SqlResult::Model &model, int row, int column, const QString &text, QString *error = nullptr)
    {
        // The model must accept the typed text even in the tests that expect a refusal; the
        // refusal comes from CommitRow.
        EXPECT_TRUE(model.setData(model.index(row, column), text));
        return model.CommitRow(error);
    }

    QTemporaryDir dir;
    Db::Connection db;
};

TEST_P(SqlResultEngines, TableRowsAreWrittenBackWithOrWithoutAKey)
{
    // Test has no key of its own; the text names it in other letters.
    SqlResult::Model tests;
    // TestID sorts the rows but is not selected, so the model's columns do not contain it. Row 0
    // is TestID 5, row 1 is 6 and row 2 is 7.
    tests.Open(db, QStringLiteral("select testcode, rate from test where testid >= 5 order by testid"));
    ASSERT_TRUE(tests.IsUpdatable());
    ASSERT_EQ(tests.Text(1, 0), QStringLiteral("GLUPP"));
    ASSERT_TRUE(Edit(tests, 1, 1, QStringLiteral("65.5")));
    // The rate in this row was changed just before, so the model must look for the row with 65.5
    // and not with the rate it first read.
    ASSERT_TRUE(Edit(tests, 1, 0, QStringLiteral("GLU-PP")));
    EXPECT_EQ(Value(QStringLiteral("Select TestCode & '/' & Rate From Test Where TestID = 6")), QStringLiteral("GLU-PP/65.5"));
    // The neighbouring row keeps its rate, which shows that the edit reached one row only.
    EXPECT_EQ(Value(QStringLiteral("Select Rate From Test Where TestID = 5")), QStringLiteral("60"));

    // Sample is told apart by its counter.
    SqlResult::Model samples;
    samples.Open(db, QStringLiteral("SELECT SampleName FROM Sample WHERE SampleName = 'URINE'"));
    ASSERT_TRUE(samples.IsUpdatable());
    ASSERT_TRUE(Edit(samples, 0, 0, QStringLiteral("URINE (MID-STREAM)")));
    // A renamed row gives 1; a row added beside the old one would give 2.
    EXPECT_EQ(Value(QStringLiteral("Select Count(*) From Sample Where SampleName Like 'URINE*'")), QStringLiteral("1"));

    // A row another window changed meanwhile is not found again.
    db.Execute(QStringLiteral("Update Test Set Rate = 1 Where TestID = 7"));
    QString error;
    // The other window changed the rate while this edit changes the code, so a shown column that
    // is not being edited also takes part in finding the row.
    EXPECT_FALSE(Edit(tests, 2, 0, QStringLiteral("CREA"), &error));
    EXPECT_NE(error.indexOf(QLatin1String("no longer in the table")), -1) << error.toStdString();
    EXPECT_EQ(Value(QStringLiteral("Select TestCode From Test Where TestID = 7")), QStringLiteral("CREAT"));
}

TEST_P(SqlResultEngines, ASavedQueryIsWrittenThroughItsTriggerForOneRowOnly)
{
    SqlResult::Model model;
    model.SetUniqueCode({QStringLiteral("Test"), QStringLiteral("TestCode")});
    model.Open(db, QStringLiteral("SELECT * FROM rptReviseTest"));
    ASSERT_TRUE(model.IsUpdatable());
    // The select has no Order By, so the row is looked up by its code instead of by a fixed
    // position.
    int row = 0;
    while (row < model.rowCount() && model.Text(row, 0) != QLatin1String("UREA"))
        ++row;
    ASSERT_LT(row, model.rowCount());
    ASSERT_TRUE(Edit(model, row, 3, QStringLiteral("130")));
    EXPECT_EQ(Value(QStringLiteral("Select Rate From Test Where TestCode = 'UREA'")), QStringLiteral("130"));

    QString error;
    // The typed code is in small letters and still clashes with the existing ESR, so codes are
    // compared without regard to case.
    EXPECT_FALSE(Edit(model, row, 0, QStringLiteral("esr"), &error));
    EXPECT_NE(error.indexOf(QLatin1String("ESR")), -1) << error.toStdString();

    // This second UREA is inserted behind the model's back, and only after the edit to 130, which
    // needed a single matching row.
    db.Execute(QStringLiteral("Insert Into Test (TestID, TestCode, TestName, Rate) Values (99, 'UREA', 'Blood Urea', 1)"));
    EXPECT_FALSE(Edit(model, row, 3, QStringLiteral("140"), &error));
    EXPECT_NE(error.indexOf(QLatin1String("more than one row")), -1) << error.toStdString();
    // The refusal must leave nothing behind: neither of the two UREA rows may hold 140.
    EXPECT_EQ(Value(QStringLiteral("Select Count(*) From Test Where Rate = 140")), QStringLiteral("0"));
}

TEST_P(SqlResultEngines, AJoinWritesEachColumnIntoItsOwnTable)
{
    SqlResult::Model model;
    // The list at the end of the join names the table of each selected column in order: TestCode
    // belongs to Test, the other two to TestItem.
    model.Open(db,
               QStringLiteral("SELECT Test.TestCode, TestItem.ItemOrder, TestItem.NormalDefault FROM Test INNER JOIN TestItem "
                              "ON TestItem.TestID = Test.TestID WHERE Test.TestCode = 'URINE' ORDER BY TestItem.ItemOrder"),
               SqlResult::Join{QStringLiteral("\"Test\" JOIN \"TestItem\" ON \"TestItem\".\"TestID\" = \"Test\".\"TestID\""),
                               {QStringLiteral("Test"), QStringLiteral("TestItem"), QStringLiteral("TestItem")}});
    ASSERT_TRUE(model.IsUpdatable());
    // Row 1 is the item with ItemOrder 2. Both cells are set before the single CommitRow, so one
    // commit has to write into two tables.
    ASSERT_TRUE(model.setData(model.index(1, 2), QStringLiteral("Clear or hazy")));
    ASSERT_TRUE(model.setData(model.index(1, 0), QStringLiteral("URINE-RE")));
    ASSERT_TRUE(model.CommitRow());
    EXPECT_EQ(Value(QStringLiteral("Select Count(*) From Test Where TestCode = 'URINE-RE'")), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("Select NormalDefault From TestItem Where TestID = 10 And ItemOrder = 2")),
              QStringLiteral("Clear or hazy"));
    // The URINE test has several items in the result; a count of 1 shows that only the edited one
    // was written.
    EXPECT_EQ(Value(QStringLiteral("Select Count(*) From TestItem Where NormalDefault = 'Clear or hazy'")), QStringLiteral("1"));
}

// The parameter false runs as "File" and true as "Server"; googletest needs these names to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(FileAndServer, SqlResultEngines, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Server" : "File"; });

} // namespace
