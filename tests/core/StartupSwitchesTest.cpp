/*
 * Checks how ReadSwitches turns the rows of MasterList into the fields of Globel::Settings and
 * Globel::PrintJob, which rows it adds itself, and where it stops. The fixture opens the main
 * database of a fresh folder and resets both records; a test then fills the table with Table, may
 * preset fields to see whether they are touched, calls Read and compares the fields and Added. Two
 * further tests cover the emptying of the NetReport folder and the recognition of the admin login.
 */
#include "core/GlobelStartup.h"
#include "platform/db/Connection.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QVariant>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Globel::SwitchReading;
using Row = std::pair<const char *, QVariant>;

class Switches : public ::testing::Test {
protected:
    // The settings and the print job are global, so without this reset values from an earlier test
    // would look like results of the reading.
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        db.Open(folder.MainDb());
        Globel::Settings = Globel::SettingsRecord();
        Globel::PrintJob = Globel::PrintJobRecord();
    }

    // The delivered rows are removed first, so the table holds just the given ones, in the given
    // order. Each gets Authority 1, which sets it apart from the rows that ReadSwitches adds; an
    // empty QVariant is stored as Null.
    void Table(const std::vector<Row> &rows)
    {
        db.Execute(QStringLiteral("Delete From MasterList"));
        for (const Row &r : rows)
            db.Execute(QStringLiteral("Insert Into MasterList (FldName, Fldvalue, Authority) Values (?, ?, 1)"),
                       {QString::fromLatin1(r.first), r.second});
    }

    bool Read(SwitchReading reading = SwitchReading::StartUp)
    {
        // A message from an earlier reading in the same test must not be taken for one of this
        // reading.
        error.clear();
        return Globel::ReadSwitches(db, reading, &error);
    }

    // The rows added by the reading: those without Authority.
    QStringList Added()
    {
        QStringList added;
        Db::Recordset rs = db.OpenRecordset(
            QStringLiteral("Select FldName, Fldvalue From MasterList Where Authority Is Null"));
        // Each row becomes one text of the form name=value, for example "LASERPRINTING=0".
        for (; rs.RecordCount() > 0 && !rs.Eof(); rs.MoveNext())
            added.append(rs.Value(0).toString() + QLatin1Char('=') + rs.Value(1).toString());
        return added;
    }

    TestProgramFolder folder;
    Db::Connection db;
    QString error;
};

TEST_F(Switches, DeliveredTableSetsEveryField)
{
    ASSERT_TRUE(Read()) << error.toStdString();
    const auto &s = Globel::Settings;
    EXPECT_TRUE(s.PrintReportHeader);
    EXPECT_FALSE(s.PrintSignature);
    EXPECT_EQ(s.MaintainReceipt, 1);
    EXPECT_EQ(s.LaserPrinting, 1);
    EXPECT_EQ(Globel::PrintJob.PageExtension, QStringLiteral(".LSR"));
    EXPECT_TRUE(s.PrintRefValues);
    EXPECT_TRUE(s.HighlightAbnormal);
    EXPECT_EQ(s.UseAutoCrNo, 1);
    EXPECT_EQ(s.FillHistoGraph, 1);
    EXPECT_EQ(s.ReceiptControlling, 0);
    EXPECT_TRUE(Added().isEmpty());
}

TEST_F(Switches, EmptyTableLeavesEverythingOff)
{
    Table({});
    ASSERT_TRUE(Read());
    EXPECT_FALSE(Globel::Settings.PrintReportHeader);
    EXPECT_EQ(Globel::Settings.LaserPrinting, 0);
    // Without a LASERPRINTING row the extension is not set at all, whereas a row with 0 sets it to
    // .TXT.
    EXPECT_TRUE(Globel::PrintJob.PageExtension.isEmpty());
    EXPECT_TRUE(Added().isEmpty());
}

TEST_F(Switches, LaserPrintingValues)
{
    struct Case { QVariant value; int field; const char *extension; QStringList added; };
    // The value is compared as a number, so "01", "1.0" and " 1" all count as 1. 7 and Null are
    // neither 0 nor 1: the field becomes 0 and a default row with 0 is added.
    const Case cases[] = {
        {QStringLiteral("1"), 1, ".LSR", {}},
        {QStringLiteral("0"), 0, ".TXT", {}},
        {QStringLiteral("7"), 0, ".TXT", {QStringLiteral("LASERPRINTING=0")}},
        {QStringLiteral("01"), 1, ".LSR", {}},
        {QStringLiteral("1.0"), 1, ".LSR", {}},
        {QStringLiteral(" 1"), 1, ".LSR", {}},
        {QVariant(), 0, ".TXT", {QStringLiteral("LASERPRINTING=0")}},
    };
    for (const Case &c : cases) {
        // A preset of 5 is no possible result, so even the cases that expect 0 show that the field
        // was really set.
        Globel::Settings.LaserPrinting = 5;
        Table({{"LASERPRINTING", c.value}});
        ASSERT_TRUE(Read()) << error.toStdString();
        EXPECT_EQ(Globel::Settings.LaserPrinting, c.field) << c.value.toString().toStdString();
        EXPECT_EQ(Globel::PrintJob.PageExtension, QLatin1String(c.extension)) << c.value.toString().toStdString();
        EXPECT_EQ(Added(), c.added) << c.value.toString().toStdString();
    }
}

TEST_F(Switches, KeysMatchInCapitalsButNotWithBlanks)
{
    // The x values are not numbers and would stop the reading with an error if their keys were
    // matched. That it succeeds shows that the blank after RECEIPT CONTROLLING makes it an unknown
    // key, which is skipped.
    Table({{"maintainreceipt", QStringLiteral("1")}, {" USE AUTO CR NO", QStringLiteral("1")},
           {"RECEIPT CONTROLLING ", QStringLiteral("x")}, {"SOMETHING ELSE", QStringLiteral("x")}});
    ASSERT_TRUE(Read()) << error.toStdString();
    EXPECT_EQ(Globel::Settings.MaintainReceipt, 1);
    EXPECT_EQ(Globel::Settings.UseAutoCrNo, 0);
    EXPECT_EQ(Globel::Settings.ReceiptControlling, 0);
    EXPECT_TRUE(Added().isEmpty());
}

TEST_F(Switches, OddValueAddsADefaultRowAndALaterRowWins)
{
    // An odd value switches the field off for this reading, although the row added for it holds 1.
    // The default takes effect only at the next reading.
    Table({{"PRINT REPORT HEADER", QStringLiteral("2")}, {"PRINT SIGNATURE", QStringLiteral("9")}});
    ASSERT_TRUE(Read());
    EXPECT_FALSE(Globel::Settings.PrintReportHeader);
    EXPECT_FALSE(Globel::Settings.PrintSignature);
    EXPECT_EQ(Added(), (QStringList{QStringLiteral("PRINT REPORT HEADER=1"), QStringLiteral("PRINT SIGNATURE=1")}));

    // Next start: the added "1" rows come after the odd ones and decide; the
    // odd rows add one more row each.
    ASSERT_TRUE(Read());
    EXPECT_TRUE(Globel::Settings.PrintReportHeader);
    EXPECT_TRUE(Globel::Settings.PrintSignature);
    // Two rows came from the first reading and two from the second, because the odd rows are still
    // in the table.
    EXPECT_EQ(Added().size(), 4);
}

TEST_F(Switches, OddSignatureTurnsOffOnlyTheSignature)
{
    Table({{"PRINT REPORT HEADER", QStringLiteral("1")}, {"PRINT SIGNATURE", QStringLiteral("5")}});
    // The preset of true shows that the odd 5 actively turns the signature off and does not merely
    // leave it alone.
    Globel::Settings.PrintSignature = true;
    ASSERT_TRUE(Read());
    EXPECT_TRUE(Globel::Settings.PrintReportHeader);
    EXPECT_FALSE(Globel::Settings.PrintSignature);
}

TEST_F(Switches, HistogramSwitchesIgnoreOddValuesAtStartUp)
{
    Table({{"FILL HISTO GRAPH", QStringLiteral("2")}, {"PRINT HISTOGRAM", QStringLiteral("2")}});
    // Both fields start at 1, so that a value of 2 that reset them would be noticed. Unlike the
    // report switches, these two add no default row either.
    Globel::Settings.FillHistoGraph = 1;
    Globel::Settings.PrintHistogram = 1;
    ASSERT_TRUE(Read());
    EXPECT_EQ(Globel::Settings.FillHistoGraph, 1);
    EXPECT_EQ(Globel::Settings.PrintHistogram, 1);
    EXPECT_TRUE(Added().isEmpty());

    Table({{"PRINT HISTOGRAM", QStringLiteral("0")}});
    ASSERT_TRUE(Read());
    EXPECT_EQ(Globel::Settings.PrintHistogram, 1) << "a 0 leaves the histogram switch as it was";
}

TEST_F(Switches, NonNumberStopsTheReadingAtItsRow)
{
    // The rows are taken in order: the first is applied, "yes" ends the reading, and the third is
    // never reached. What was set before the error is not undone.
    Table({{"MAINTAINRECEIPT", QStringLiteral("1")}, {"PRINTREFVALUES", QStringLiteral("yes")},
           {"USE AUTO CR NO", QStringLiteral("1")}});
    EXPECT_FALSE(Read());
    EXPECT_EQ(error, QStringLiteral("Type mismatch"));
    EXPECT_EQ(Globel::Settings.MaintainReceipt, 1);
    EXPECT_EQ(Globel::Settings.UseAutoCrNo, 0);

    Table({{"HIGHLIGHT ABNORMAL VALUES", QStringLiteral("")}});
    EXPECT_FALSE(Read());
    EXPECT_EQ(error, QStringLiteral("Type mismatch"));
}

TEST_F(Switches, SettingsWindowReadingSkipsTwoKeysAndDefaultsFillHistoGraph)
{
    // PRINT HISTOGRAM and TEST AGE CAPTION hold 1 but are passed over in this reading, so their
    // fields stay 0. The 2 of FILL HISTO GRAPH, ignored at start-up, here sets the field to 0 and
    // adds a default row.
    Table({{"FILL HISTO GRAPH", QStringLiteral("2")}, {"PRINT HISTOGRAM", QStringLiteral("1")},
           {"TEST AGE CAPTION", QStringLiteral("1")}, {"MAINTAINRECEIPT", QStringLiteral("0")}});
    Globel::Settings.FillHistoGraph = 1;
    Globel::Settings.MaintainReceipt = 1;
    ASSERT_TRUE(Read(SwitchReading::SettingsWindow));
    EXPECT_EQ(Globel::Settings.FillHistoGraph, 0);
    EXPECT_EQ(Globel::Settings.PrintHistogram, 0);
    EXPECT_EQ(Globel::Settings.TestAgeCaption, 0);
    EXPECT_EQ(Globel::Settings.MaintainReceipt, 0);
    EXPECT_EQ(Added(), QStringList{QStringLiteral("FILL HISTO GRAPH=0")});
}

TEST(NetReport, EmptiedFileByFileAndStopsAtOneThatStays)
{
    TestProgramFolder folder(TestProgramFolder::NoDatabases);
    EXPECT_TRUE(Globel::EmptyNetReport()) << "a missing folder counts as empty";

    // This makes NetReport as well as its subfolder. Only files are to be deleted, so the
    // subfolder has to survive.
    QDir(folder.Path()).mkpath(QStringLiteral("NetReport/keep"));
    for (const char *name : {"a.pdf", "b.pdf", ".hidden"}) {
        QFile f(folder.FilePath(QStringLiteral("NetReport/") + QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(Globel::EmptyNetReport());
    // Hidden files are listed too, otherwise a .hidden left behind would go unnoticed.
    EXPECT_EQ(QDir(folder.FilePath(QStringLiteral("NetReport"))).entryList(QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_TRUE(QDir(folder.FilePath(QStringLiteral("NetReport/keep"))).exists());

    if (::geteuid() != 0) {  // the super-user may delete anything
        QFile f(folder.FilePath(QStringLiteral("NetReport/c.pdf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // On Unix deleting a file needs write permission for its folder, not for the file, so
        // taking it from NetReport makes c.pdf stay.
        QFile::setPermissions(folder.FilePath(QStringLiteral("NetReport")), QFile::ReadOwner | QFile::ExeOwner);
        QString failed;
        EXPECT_FALSE(Globel::EmptyNetReport(&failed));
        EXPECT_TRUE(failed.endsWith(QStringLiteral("c.pdf")));
        // The permission is given back so that the folder and the file in it can be removed again.
        QFile::setPermissions(folder.FilePath(QStringLiteral("NetReport")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

} // namespace

// Blanks around the code and letter case do not matter, but the rest must be the whole word: a
// blank inside or a further character makes it another user.
TEST(IsAdmin, TheLoginCodeTrimmedInCapitals)
{
    const QString before = Globel::Settings.UserCode;
    const struct { const char *code; bool admin; } cases[] = {
        {"ADMIN", true}, {"admin", true}, {" Admin ", true}, {"ADMIN2", false}, {"", false}, {"AD MIN", false},
    };
    for (const auto &c : cases) {
        Globel::Settings.UserCode = QString::fromLatin1(c.code);
        EXPECT_EQ(Globel::IsAdmin(), c.admin) << c.code;
    }
    // The user code is global and this test has no fixture to reset it, so the former value is put
    // back for the tests that follow.
    Globel::Settings.UserCode = before;
}
