// Every report definition shipped in the program folder loads and lays out
// over the rows its caller gives, on the demonstration laboratory (the test
// master's "Test" is tested with its screen).
#include "core/GlobelData.h"
#include "core/schema/ProgramFiles.h"
#include "reports/ReportCrystal.h"
#include "tests/support/TestProgramFolder.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Uses the demonstration data, since the tests look for names, codes and rates that are stored
// there.
class ShippedReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        Globel::OpenMainDeredarions(folder.MainDb());
    }
    void TearDown() override { Globel::CloseDeredarions(); }

    // Prepares and lays out a report in memory, with no printer or viewer. The values in params
    // fill the query's placeholders in order, and the parameter text is empty, so the report's
    // fields keep their defaults. A definition that cannot be loaded throws, which fails the test.
    ReportEngine::LaidOutReport Run(const QString &name, const QString &sql, const QVariantList &params = {},
                                    const QString &subreports = QString())
    {
        const ReportCrystal::PreparedReport run = ReportCrystal::PrepareReportEx(sql, name, subreports, "", params);
        return ReportEngine::Layout(run.definition, run.data);
    }

    TestProgramFolder folder{TestProgramFolder::Demo};
};

// Makes a small but valid picture, so that the layout has real image data to decode.
QByteArray Png()
{
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage can write only to an open device, and the buffer passes what it receives on to bytes.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Counts over all pages; the comparison adds 1 for a picture and 0 for any other item.
int Pictures(const ReportEngine::LaidOutReport &report)
{
    int n = 0;
    for (const ReportEngine::Page &page : report.pages)
        for (const ReportEngine::PageItem &item : page.items)
            n += item.kind == ReportEngine::PageItem::Picture;
    return n;
}

} // namespace

// The first loop notices a report dropped from the program's own list, which the second loop alone
// would miss because it checks only the names still listed. EXPECT lets both loops run on and
// report each missing file.
TEST_F(ShippedReports, EveryShippedFileIsInTheFolder)
{
    const QStringList names = ProgramFiles::Names();
    for (const char *report : {"Test", "Doctor", "CentreProfile", "OutsourceRateList", "CentreWiseRateList",
                               "LabRateList", "DoctorList", "TestResult", "TestResultWithGraph"})
        EXPECT_TRUE(names.contains(QStringLiteral("Report/%1.rpt").arg(report))) << report;
    for (const QString &name : names)
        EXPECT_TRUE(QFile::exists(folder.FilePath(name))) << name.toStdString();
}

TEST_F(ShippedReports, MasterReportsLayOutOverTheirCallersRows)
{
    // DoctorID comes twice in this result, once through Doctor.* and once by name, and the layout
    // has to cope with that.
    const QString doctor = ReportEngine::PagesAsText(
        Run("Doctor", "SELECT Doctor.*, Doctor.DoctorID FROM Doctor WHERE DoctorID = ?", {2}));
    for (const char *text : {"D0002", "R. Sharma", "City Clinic", "10.00"})
        EXPECT_TRUE(doctor.contains(text)) << text << "\n" << doctor.toStdString();

    // Test.* brings a Rate column of its own, so the centre's rate is renamed to CRate to keep the
    // two apart.
    const QString own = ReportEngine::PagesAsText(Run(
        "CentreProfile",
        "SELECT Centre.*, CentreRate.CentreCode, CentreRate.TestID, CentreRate.TestCode, CentreRate.TestName, "
        "CentreRate.Rate AS CRate, Test.* FROM (Centre INNER JOIN CentreRate ON Centre.CentreCode = "
        "CentreRate.CentreCode) INNER JOIN Test ON CentreRate.TestID = Test.TestID WHERE Centre.CentreCode = ?",
        {"NORTH"}));
    for (const char *text : {"North Side Collection Centre", "GLUF", "Blood Sugar Fasting", "60.00", "50.00"})
        EXPECT_TRUE(own.contains(text)) << text << "\n" << own.toStdString();
    // The inner join keeps only tests that have a CentreRate row for NORTH, and URINE has none.
    EXPECT_FALSE(own.contains("URINE"));  // only the centre's own list
    // The same definition is run here without a CRate column. With no condition between Centre and
    // Test, the one centre is paired with every test, which is why URINE appears this time.
    const QString lab = ReportEngine::PagesAsText(Run(
        "CentreProfile",
        "SELECT Centre.*, Test.*, Centre.Centretype, Centre.CentreCode FROM Centre, Test WHERE Centre.CentreCode = ?",
        {"LAB"}));
    EXPECT_TRUE(lab.contains("URINE") && lab.contains("Urine Routine Examination")) << lab.toStdString();

    // The query below joins laboratory and rates with an inner join, so it needs a rate row to
    // return CREAT. The rate is stored as 95 and expected on the page as "95.00".
    Globel::Deredarion().Execute("INSERT INTO OutsourceLabRate (OutsourceLabID, TestID, TestCode, TestName, Rate, "
                                 "ReportDays) VALUES (1, 7, 'CREAT', 'Serum Creatinine', 95, 2)");
    const QString outsource = ReportEngine::PagesAsText(Run(
        "OutsourceRateList",
        "SELECT OutsourceLab.OutsourceLabID, OutLabCode, OutLabName, RateType, Percentage, Add1, Add2, Phone1, "
        "Phone2, OutsourceLabRate.TestID, OutsourceLabRate.TestCode, OutsourceLabRate.TestName, "
        "OutsourceLabRate.Rate, OutsourceLabRate.ReportDays FROM OutsourceLab INNER JOIN OutsourceLabRate ON "
        "OutsourceLab.OutsourceLabID = OutsourceLabRate.OutsourceLabID WHERE OutsourceLab.OutsourceLabID = ?",
        {1}));
    for (const char *text : {"Regional Reference Laboratory", "CREAT", "Serum Creatinine", "95.00"})
        EXPECT_TRUE(outsource.contains(text)) << text << "\n" << outsource.toStdString();
}

TEST_F(ShippedReports, MenuReportsLayOutOverTheirCallersRows)
{
    // Each rate row finds its group through Test, as CentreRate itself is joined only by the
    // test's number. The result is ordered by group, so the rows of one group come together.
    const QString centreWise = ReportEngine::PagesAsText(Run(
        "CentreWiseRateList",
        "SELECT DISTINCT Centre.CentreCode, Centre.CentreName, Centre.Centretype, CentreRate.TestID, "
        "CentreRate.TestCode, CentreRate.TestName, CentreRate.Rate, TestGroup.GroupName "
        "FROM ((Centre INNER JOIN CentreRate ON Centre.CentreCode = CentreRate.CentreCode) "
        "INNER JOIN Test ON CentreRate.TestID = Test.TestID) INNER JOIN TestGroup ON Test.GroupID = TestGroup.GroupID "
        "WHERE Centre.Centretype = True AND Centre.CentreCode = ? ORDER BY TestGroup.GroupName, CentreRate.TestCode",
        {"CLINIC"}));
    for (const char *text : {"City Clinic Collection Point", "BIOCHEMISTRY", "GLUPP", "55.00"})
        EXPECT_TRUE(centreWise.contains(text)) << text << "\n" << centreWise.toStdString();

    // The query sets no order, and the checks below look only for texts that appear somewhere on
    // the pages.
    const QString labList = ReportEngine::PagesAsText(
        Run("LabRateList", "SELECT DISTINCT TestGroup.GroupName, Test.TestID, Test.TestCode, Test.TestInitial, "
                           "Test.TestName, Test.Rate, Test.ReportDays, Test.TestType FROM TestGroup INNER JOIN Test "
                           "ON TestGroup.GroupID = Test.GroupID"));
    for (const char *text : {"HAEMATOLOGY", "CREAT", "150.00"})
        EXPECT_TRUE(labList.contains(text)) << text << "\n" << labList.toStdString();

    const QString doctors = ReportEngine::PagesAsText(Run("DoctorList", "Select Doctor.* from Doctor"));
    for (const char *text : {"D0004", "S. Iyer", "East End"})
        EXPECT_TRUE(doctors.contains(text)) << text << "\n" << doctors.toStdString();
}

TEST_F(ShippedReports, ResultReportsLayOutWithAndWithoutResults)
{
    // Run before the booking is inserted below: a result without rows still gives one page and no
    // failure.
    EXPECT_EQ(Run("TestResult", "SELECT * FROM rpttestresult WHERE BookingID = ?", {1}).pages.size(), 1);

    Db::Connection &db = Globel::Deredarion();
    // The booking's data are spread over four tables, and both reports below read from them. The
    // date is stored year first and is expected on the page as 24/12/2026.
    db.Execute("INSERT INTO Booking (BookingID, BookingCode, Dated, Prefix, Patient, Sex, AgeYear, Doctor, Sample, "
               "CentreCode, RegNo) VALUES (1, 1, '2026-12-24', 'Mr.', 'Test Patient', 'M', 40, 'R. Sharma', "
               "'BLOOD', 'LAB', 7)");
    // The asterisk before 142 is stored with the value and appears on the page as "B 142". The
    // second result, 12, carries no such mark. Both rows have IsFill set to 1, as the graph
    // report's query passes over rows without it.
    db.Execute("INSERT INTO TestResult (BookingID, ItemOrder, TestID, Item, TestValue, Unit, Normal, IsFill) VALUES "
               "(1, 1, 5, 'Blood Sugar Fasting', '*142', 'mg/dL', '70 - 100', 1), "
               "(1, 2, 9, 'ESR (Westergren, 1st hour)', '12', 'mm', '0 - 20', 1)");
    // WBC and RBC get real pictures, while PLT gets the single character "0", which is no image.
    db.Execute("INSERT INTO GRPHisto (BookingID, WBC, RBC, PLT) VALUES (1, ?, ?, ?)", {Png(), Png(), QByteArray("0")});
    db.Execute("INSERT INTO BookingItem (BookingID, BookingCode, ItemOrder, TestID, TestCode, IsOk) VALUES "
               "(1, 1, 1, 5, 'GLUF', 1), (1, 1, 2, 9, 'ESR', 1)");

    // Ordered by the group's number and then by the item's, so that the lines of one group stand
    // together.
    const QString result = ReportEngine::PagesAsText(
        Run("TestResult", "SELECT * FROM rpttestresult WHERE BookingID = ? ORDER BY BookingID, GroupSNo, ItemOrder",
            {1}));
    for (const char *t : {"Dr. A. Demo", "Test Patient", "24/12/2026", "HAEMATOLOGY", "Erythrocyte Sedimentation Rate", "ESR (Westergren, 1st hour)", "12",
                          "BIOCHEMISTRY", "Blood Sugar Fasting", "B 142", "70 - 100"})
        EXPECT_TRUE(result.contains(t)) << t << "\n" << result.toStdString();

    // The main query returns one row for each filled result, here two. Its placeholder takes the 1
    // from the list, while the two sub-report queries have the booking number written into their
    // text. Each sub-report query ends with ";" and the sub-report's name, and "|" separates the
    // two.
    const ReportEngine::LaidOutReport graph = Run(
        "TestResultWithGraph",
        "SELECT Booking.*, Test.TestCode, Test.GroupID, TestGroup.GroupName, TestGroup.GroupSNo, TestResult.ItemOrder "
        "FROM ((Booking INNER JOIN TestResult ON Booking.BookingID = TestResult.BookingID) INNER JOIN Test ON "
        "TestResult.TestID = Test.TestID) INNER JOIN TestGroup ON Test.GroupID = TestGroup.GroupID "
        "WHERE Booking.BookingID = ? AND TestResult.TestValue <> '' AND TestResult.IsFill = 1 "
        "ORDER BY TestGroup.GroupSNo, TestResult.ItemOrder",
        {1},
        "SELECT TestResult.*, Test.GroupID, Test.TestCode, Test.TestInitial, Test.TestName FROM TestResult "
        "INNER JOIN Test ON TestResult.TestID = Test.TestID WHERE TestResult.BookingID = 1 "
        "ORDER BY TestResult.ItemOrder;TestresultSub|SELECT GRPHisto.* FROM GRPHisto WHERE BookingID = 1;TestResultGraph");
    const QString text = ReportEngine::PagesAsText(graph);
    // The three names WBC, RBC and PLT must stand on the page as text, even for PLT, whose picture
    // is missing.
    for (const char *t : {"Test Patient", "HAEMATOLOGY", "BIOCHEMISTRY", "Blood Sugar Fasting", "B 142",
                          "ESR (Westergren, 1st hour)", "0 - 20", "WBC", "RBC", "PLT"})
        EXPECT_TRUE(text.contains(t)) << t << "\n" << text.toStdString();
    // Two real pictures give exactly 2 although the main query has two rows, so the graph
    // sub-report is laid out once and not once per result.
    EXPECT_EQ(Pictures(graph), 2);  // the "0" picture prints nothing
}
