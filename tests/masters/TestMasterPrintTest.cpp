// The report "Test" over the rows the test master's "&Print" gives it.
#include "core/GlobelData.h"
#include "masters/TestMasterPrint.h"
#include "reports/ReportCrystal.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

// The database is opened and closed inside the test, as there is no fixture to do it.
TEST(TestMasterPrint, TestReportShowsTheTestItsLinesAndItsGroup)
{
    TestProgramFolder folder(TestProgramFolder::Demo);
    ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
    Globel::OpenMainDeredarions(folder.MainDb());
    // Prepares the report with the code as its only parameter, lays it out and returns the pages
    // as plain text, so the checks can search for words.
    auto pages = [](const QString &code) {
        const ReportCrystal::PreparedReport run =
            ReportCrystal::PrepareReportEx(Masters::TestReportSql, "Test", "", "", {code});
        return ReportEngine::PagesAsText(ReportEngine::Layout(run.definition, run.data));
    };
    const QString urine = pages("URINE");
    for (const char *text : {"Urine Routine Examination", "URINE R/E", "CLINICAL PATHOLOGY", "Colour",
                             "Pale Yellow", "Specific Gravity", "1.005 - 1.030", "Pus Cells", "/hpf", "100.00"})
        EXPECT_TRUE(urine.contains(text)) << text << "\n" << urine.toStdString();
    // A code no test has, and a profile (no group), give an empty report.
    Globel::Deredarion().Execute("UPDATE Test SET GroupID = NULL WHERE TestCode = 'ESR'");
    // Neither code may yield a test's data, but the page with its title is still produced.
    for (const char *code : {"NOSUCH", "ESR"}) {
        const QString empty = pages(code);
        EXPECT_FALSE(empty.contains("Erythrocyte")) << empty.toStdString();
        EXPECT_TRUE(empty.contains("Test Profile"));
    }
    // Has to come before the end of the block, where the folder is destroyed.
    Globel::CloseDeredarions();
}
