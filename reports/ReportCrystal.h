#pragma once
// The one place where TarvoLab runs report definitions (Report/<name>.rpt,
// see platform/reportengine): it opens the rows of an SQL text on the main
// connection, fills parameter fields and sub-reports, and shows the report
// in Frm_CRViewer, prints it, or writes it as a word-processor document or
// PDF file.
//
// The runners show no messages of their own: a failure (a report file that
// is missing or faulty, an SQL text that fails, a sub-report the report
// lacks, a print that could not be sent) reaches the caller as
// ReportCrystal::Error with its description, for the caller to show. An SQL
// text that yields no rows is no failure: the report is laid out empty.
// Every run is synchronous; nothing re-enters the event loop but the modal
// viewer.
#include "platform/reportengine/ReportLayout.h"

#include <QString>
#include <QVariantList>

#include <stdexcept>

namespace ReportCrystal {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString &Description() const { return m_description; }

private:
    QString m_description;
};

// What the viewer offers besides paging and zoom.
struct ViewerPermissions {
    bool allowPrinting = true;
    bool allowExport = true;
};

// The mode of RunReportEx, from its texts "Print", "Screen" and "",
// compared exactly; any other text is None (the report is prepared and
// neither printed nor shown).
enum class Mode { Print, Screen, None };
Mode ModeOfText(const QString &text);

// Runs the report on the rows of the SQL text (its "?" marks bound to the
// parameters). Printing directly sends it to the default printer with no
// dialog and leaves no viewer; otherwise Frm_CRViewer shows it modally at
// zoom 94 and the call returns when the user has closed it.
void RunReport(const QString &reportName, const QString &sql, const QVariantList &params, bool printDirectly,
               const ViewerPermissions &permissions = ViewerPermissions());

// Runs the report with sub-reports and parameter values at zoom 100, export
// allowed.
//  - A source (main or sub-report) holding "<Prm>" is a command: the text
//    before the first "<Prm>" (found in any case) is run by
//    Globel::ExecuteCommand with the "name=value, ..." list after it; any
//    other source is an SQL text (the main one bound to params).
//  - subreports: "source;name|source;name|...", each part split at its first
//    ";" and both halves trimmed, opened in order; a name the report lacks
//    fails with that name. A source holding "<CRPrm>" is the query before the
//    marker; the tagged values after it fill the sub-report's parameter
//    fields.
//  - parameterText: "<Name>value</Name>..." (see TagValue); when it is not
//    blank every parameter field of the report takes its tag's value; an
//    empty text leaves the fields at their defaults.
//  - subreportParams are bound to the "?" marks of every sub-report query
//    (a booking's id, as in the main query).
void RunReportEx(const QString &sql, const QString &reportName, const QString &subreports,
                 const QString &parameterText, Mode mode, const QVariantList &params = {},
                 const QVariantList &subreportParams = {});

// The report prepared by RunReportEx: the definition, its rows and values,
// and the sub-reports in the order they were opened.
struct PreparedReport {
    ReportEngine::Definition definition;
    ReportEngine::ReportData data;
    QStringList subreportOrder;
};
PreparedReport PrepareReportEx(const QString &sql, const QString &reportName, const QString &subreports,
                               const QString &parameterText, const QVariantList &params = {},
                               const QVariantList &subreportParams = {});

// The value of one parameter in a parameter text: the text between
// "<name>" and the next "</name>" after it (the rest of the text when there
// is no closing tag; "" when the opening tag is absent). Tags match with
// case.
QString TagValue(const QString &parameterText, const QString &name);

// Writes the report on the rows of the SQL text as a word-processor
// document Temp/<bookingId>.doc on A4 paper (written anew each time) and
// opens it with the desktop's application. The booking must be digits.
// Returns the document's path.
QString ExportToWord(const QString &reportName, const QString &sql, const QVariantList &params,
                     const QString &bookingId);

// Writes the report on the rows of the SQL text as the PDF file
// NetReport/<fileName>. The file name must be a plain file name. Returns
// the file's path.
QString ExportPdf(const QString &reportName, const QString &sql, const QVariantList &params,
                  const QString &fileName);

// Registers the program's named formats with the report engine, once at
// start: "AmountInWords" (an amount in words, as bills print it).
void RegisterFormats();

// The whole content of a text file, or "" when it cannot be read.
QString ReadTextFile(const QString &path);

} // namespace ReportCrystal
