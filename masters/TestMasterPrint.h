#pragma once
// The test master's "&Print": the report "Test" on screen, on the rows of
// one test.
#include <QString>

namespace Masters {

// The rows of the report "Test" for the test whose code is bound to the one
// "?": all columns of Test and of its TestItem lines, the help texts of the
// test and its group's name; a test without a group gives no rows.
extern const char *const TestReportSql;

// Shows the report "Test" for the code in the viewer (not printed).
// Failures reach the caller as ReportCrystal::Error.
void ShowTestReport(const QString &testCode);

} // namespace Masters
