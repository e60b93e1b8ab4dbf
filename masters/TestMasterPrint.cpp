/*
 * Binds one test code into a joined query and hands it to ReportCrystal as the report "Test";
 * items and help are outer joins, so a test without them still gives a row.
 */
#include "masters/TestMasterPrint.h"

#include "reports/ReportCrystal.h"

namespace Masters {

const char *const TestReportSql =
    "SELECT Test.*, TestItem.*, TestHelp.HelpDesc, TestHelp.HelpDescRtf, TestGroup.GroupName "
    "FROM ((Test LEFT JOIN TestItem ON Test.TestID = TestItem.TestID) "
    "LEFT JOIN TestHelp ON Test.TestID = TestHelp.TestID) "
    "INNER JOIN TestGroup ON Test.GroupID = TestGroup.GroupID "
    "WHERE Test.TestCode = ? ORDER BY TestItem.TestID, TestItem.ItemOrder";

void ShowTestReport(const QString &testCode)
{
    ReportCrystal::RunReport(QStringLiteral("Test"), QString::fromLatin1(TestReportSql), {testCode}, false);
}

} // namespace Masters
