/*
 * Runs Cls_Machine against a CellData table filled through the fixture's Store: BuildRs lists a
 * day's rows, and TextValues decodes one row by its ID and passes its pictures on to CellModule.
 * The closing test follows Globel::CellMachine through the main window instead, from Load to a
 * confirmed close.
 */
#include "analyser/AnalyserScreens.h"
#include "analyser/Cls_Machine.h"

#include "CellDataFixture.h"
#include "core/widgets/Frm_Main.h"
#include "platform/prompt/Prompter.h"
#include "tests/support/TestUserSettings.h"

namespace {

class CellMachine : public CellDataFixture {
protected:
    // Reads from the current record to Eof, so it needs a freshly built recordset; a row becomes
    // its field texts joined by bars.
    static QStringList Rows(Db::Recordset rs)
    {
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << rs.Fields(i).Value().toString();
            out << cells.join('|');
        }
        return out;
    }

    Cls_Machine machine;
    const QDate day{2026, 12, 21};
};

} // namespace

TEST_F(CellMachine, BuildRsListsADaysRowsByCapturedStateInTextOrder)
{
    EXPECT_TRUE(Rows(machine.BuildRs(day, false)).isEmpty());

    Store("9", QDateTime(day, QTime(8, 5)));
    // The day runs up to but not including the next midnight: 23:59:59 is listed, 00:00 of the
    // following day is not.
    Store("10", QDateTime(day, QTime(23, 59, 59)));
    Store("11", QDateTime(day.addDays(1), QTime(0, 0)));
    const qint64 captured = Store("12", QDateTime(day, QTime(9, 0)));
    Globel::CellDeredarion().Execute("Update CellData set Captured=True where ID=?", {captured});

    Db::Recordset rs = machine.BuildRs(day, false);
    ASSERT_EQ(rs.FieldCount(), 4);
    EXPECT_EQ(rs.Fields(1).Name(), "SampleNo");
    EXPECT_EQ(rs.Fields(2).Name(), "Cap_Date");
    EXPECT_EQ(rs.Fields(3).Name(), "Cap_Time");
    QStringList rows;
    // ListTexts gives three texts for the four fields, with the seconds cut off, not rounded:
    // 23:59:59 shows as 23:59. Sample 10 precedes 9 because '1' sorts before '9' as text.
    for (; !rs.Eof(); rs.MoveNext())
        rows << Cls_Machine::ListTexts(rs).join('|');
    EXPECT_EQ(rows, QStringList({"10|21/12/26|23:59", "9|21/12/26|08:05"}));
    EXPECT_EQ(Rows(machine.BuildRs(day, true)).size(), 1);
    EXPECT_TRUE(Rows(machine.BuildRs(day.addDays(-1), false)).isEmpty());

    Globel::CellDeredarion().Execute("Update CellData set Captured=True");
    EXPECT_TRUE(Rows(machine.BuildRs(day, false)).isEmpty());
}

TEST_F(CellMachine, TextValuesDecodesTheRowAndADeletedRowGivesNoValues)
{
    const qint64 id = Store("00077", QDateTime(day, QTime(10, 30)));
    const std::shared_ptr<Cls_TestValues> values = machine.TextValues(id);
    ASSERT_EQ(values->Count(), 21);
    EXPECT_EQ(values->Item("SEQ")->ValueText(), "77");
    EXPECT_EQ(values->Item("HGB")->ValueText(), "13.5");
    EXPECT_EQ(values->Row().id, id);
    EXPECT_EQ(values->Row().sampleNo, "77");
    EXPECT_EQ(values->Row().capDate.toDate(), day);
    ASSERT_TRUE(values->HasGraphs());
    EXPECT_EQ(CellModule::WbcGraph(), values->WbcGraph());

    Globel::CellDeredarion().Execute("Delete from CellData where ID=?", {id});
    // A missing row still yields the full set of 21 items, each without a value, and leaves the
    // pictures of the previous load in CellModule.
    const std::shared_ptr<Cls_TestValues> gone = machine.TextValues(id);
    EXPECT_EQ(gone->Count(), 21);
    for (const Cls_TestValue &v : *gone)
        EXPECT_FALSE(v.Value.isValid()) << v.Test.toStdString();
    EXPECT_FALSE(gone->HasGraphs());
    EXPECT_EQ(CellModule::WbcGraph(), values->WbcGraph());
}

TEST_F(CellMachine, ADatabaseFailureReachesTheCaller)
{
    Globel::CellDeredarion().Execute("Drop table CellData");
    EXPECT_THROW(machine.BuildRs(day, false), Db::Error);
    EXPECT_THROW(machine.TextValues(1), Db::Error);
}

TEST(MainWindowCellMachine, MadeByTheLoadAndReleasedAtTheConfirmedExit)
{
    TestUserSettings settings;
    TestProgramFolder folder(TestProgramFolder::NoDatabases);
    Analyser::RegisterScreens();
    // Cleared first, so that the later non-null check shows that Load made the machine.
    Globel::CellMachine.reset();
    Frm_Main window;
    window.SetQuitOnClose(false);
    window.Load(QDate(2026, 12, 21));
    EXPECT_EQ(Globel::MachineType, "M60");
    EXPECT_NE(Globel::CellMachine, nullptr);

    Forms::ScriptedPrompter prompter;
    // A refused exit keeps the machine; the second close, answered Ok, releases it.
    prompter.Answer(Forms::Answer::Cancel);
    window.close();
    EXPECT_NE(Globel::CellMachine, nullptr);
    prompter.Answer(Forms::Answer::Ok);
    window.close();
    EXPECT_EQ(Globel::CellMachine, nullptr);
}
