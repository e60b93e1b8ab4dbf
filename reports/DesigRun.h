#pragma once
// The template report run: a report query and its template turned into
// numbered page files in the print job's temporary folder, first every page
// as dot-matrix text with control codes (the print job's page extension),
// then every page again as rich text (".LSR"), cut at the same rows, so
// that both outputs have the same pages. Desig::Page.PageNo is the page
// count afterwards (0 when the query has no rows).
//
// The laser pages are made in an off-screen document; the run touches no
// window (the window passed only lends its boxes to the placeholders).
#include "reports/DesigTemplate.h"

#include <QString>
#include <QVariantList>

class QWidget;

namespace Desig {

// A query with the values of its "?" marks, in order.
struct ReportQuery {
    QString sql;
    QVariantList params;
};

// Binds the placeholders of a report query. A placeholder is "&name&"
// between double quotes (one blank either side of every "&" is dropped
// first); the first control of the window, in control order, whose tool tip
// is the name (any case) gives its text, and the placeholder, with the
// single quotes or # signs around it, becomes a "?" parameter: a screen
// date or the empty date mask as a date (the mask as Null), anything else
// as text. A placeholder no control matches stays as it is. params are the
// values of the query's own "?" marks; the result holds them and the bound
// placeholders in the order of the text. Without a window, the main
// window's active child window is used.
ReportQuery FillSqlParams(const QString &sql, QWidget *window = nullptr, const QVariantList &params = {});

// How a run differs for the patient's test-result report.
struct RunOptions {
    bool bindPlaceholders = true;                 // through FillSqlParams
    QString templateExtension = QStringLiteral(".txt");
    bool padLastFooter = false;                   // the last page footer starts at LastFooterLine
};

// Runs the template Report/<name>.txt over the rows of the query. An empty
// query shows "Report sql not Found"; no rows shows "No Record Found/
// Selected  !!  ", empties the temporary folder (unless keepTemporary) and
// leaves PageNo 0; a missing template, a missing or bad settings block and
// a group or total column the query lacks show their description and end
// the run. A cell that cannot be made shows "Err create text" (text pages)
// or "Err. createtxtlaser" (laser pages) and ends that section's rendering.
// The name "TESTRESULT" (any case) runs the test-result report instead.
// option is not used. Returns an empty text.
QString CreateReport(const QString &sql, const QString &reportName, qint16 option = 0, bool keepTemporary = false,
                     QWidget *window = nullptr);
QString CreateReport(const ReportQuery &query, const QString &reportName, qint16 option = 0,
                     bool keepTemporary = false, QWidget *window = nullptr);

// The patient's test-result report: the template TESTRESULT when "PRINT
// REPORT HEADER" is on, else TESTRESULTWH (.txt in text mode, .Lsr in laser
// mode, made from its .TXT twin when missing), no placeholders, the
// temporary folder always emptied first, and the last page footer pushed
// down to LastFooterLine.
QString CreateTestReport(const ReportQuery &query, const QString &reportName, qint16 option = 0,
                         bool keepTemporary = false);

// The run itself, as both entry points use it.
void RunTemplate(const ReportQuery &query, bool keepTemporary, const RunOptions &options, QWidget *window);

} // namespace Desig
