#pragma once
// Saving a booking's result sheet, its readiness, printing it and its
// histogram report: the steps behind "&Save", "&Print" and "Print
// &Histogram  [F11]" of the result-entry screen, without widgets of their
// own. A screen describes itself once as a Results::Host and forwards its
// buttons; the booking screen's result bar reuses the same steps.
//
//     Results::Host host;
//     host.sheet = &m_result->Host();           // boxes, sheet, Refresh, ValidSave
//     host.mode = [this] { return m_mode; };    // "Add" or "Edit"
//     host.remark = [this] { return ui->Txt_input->TextRTF(); };
//     host.pictures = [this] { return m_values ? std::optional(Results::PicturesOf(*m_values))
//                                               : std::nullopt; };
//     host.getNewRegNo = [this](const QString &regNo) { GetNewRegNo(regNo); };
//     host.showBooking = [this] { ... close, Frm_Booking in front ... };
//     m_saving = std::make_unique<Results::ResultSaving>(host);
//     ...
//     void Frm_TestResult::Cmd_Save_Click() { m_saving->Cmd_Save_Click(); }
//     void Frm_TestResult::Cmd_Cancel_Click() { ...; m_saving->ClearHistogramMode(); }
//
// Every question and message goes through the current prompter, worded as
// the system words it; the reports run through ReportRuns (the report
// bridge of reports/ReportCrystal.h unless a test hands its own). Every
// query binds the booking's values as parameters; the BookingID is bound in
// every report run too. No exception leaves these calls: a failure is
// shown and the action ends.
//
// The interface is kept stable for the screens; additions only.
#include <QDate>
#include <QImage>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

#include "reports/ReportCrystal.h"
#include "results/SheetLoaders.h"

class Cls_TestValues;

namespace Results {

// ------------------------------------------------------------ the pictures

// The three histogram pictures stored for a booking (GRPHisto).
struct HistogramPictures {
    QImage wbc, rbc, plt;
};
// The pictures decoded with a collection of analyser values.
HistogramPictures PicturesOf(const Cls_TestValues &values);

// ------------------------------------------------------------ the bridge

// The report runs these steps make; the default forwards to ReportCrystal.
// A failure throws ReportCrystal::Error with its description.
class ReportRuns {
public:
    virtual ~ReportRuns();
    virtual void RunReport(const QString &reportName, const QString &sql, const QVariantList &params,
                           bool printDirectly, const ReportCrystal::ViewerPermissions &permissions);
    // params are bound to the main query, subreportParams to each sub-report
    // query.
    virtual void RunReportEx(const QString &sql, const QString &reportName, const QString &subreports,
                             const QString &parameterText, ReportCrystal::Mode mode, const QVariantList &params,
                             const QVariantList &subreportParams);
    virtual QString ExportToWord(const QString &reportName, const QString &sql, const QVariantList &params,
                                 const QString &bookingId);
};
// The program's runs (ReportCrystal).
ReportRuns &BridgeRuns();

// ------------------------------------------------------------ the partial print

// The booking a partial print ("SHOW REPORT PARTLY") is for: its own
// BookingID, date and booking code.
struct PartialBooking {
    QString bookingId;
    QDate dated;
    QString bookingCode;
};
// Shows the parameter dialog of a partial print for the booking, modally,
// where the user prints or views the chosen tests (and they are marked
// there). Installed by the partial-printing dialog; while none is installed
// the save asks the ordinary print question even with "SHOW REPORT PARTLY"
// on.
using PartialPrinter = std::function<void(const PartialBooking &booking)>;
void SetPartialPrinter(PartialPrinter printer);  // an empty function removes it
const PartialPrinter &CurrentPartialPrinter();

// ------------------------------------------------------------ the screen

// What the steps need from the screen that holds the sheet.
struct Host {
    // The boxes (RegNo, Dated, BookingID, BookingCode, DiagnoseCode1,
    // DiagnoseName1, DiagnoseCode2), focus, the sheet, the screen's
    // "&Refresh" (host->refresh) and its ValidSave (host->validSave, else
    // Sheet::ValidSave). Not owned; must outlive the controller.
    Sheet::SheetHost *sheet = nullptr;
    // The entry mode: "Add" or "Edit" (anything else writes no diagnoses).
    std::function<QString()> mode;
    // The remark Txt_input as rich text (RTF).
    std::function<QString()> remark;
    // The pictures to store with the booking: on the result-entry screen
    // those of the analyser values handed over since the last "&Refresh"
    // (nothing when none was), on the booking screen the program's last
    // decoded ones.
    std::function<std::optional<HistogramPictures>()> pictures;
    // Proposes the booking after this registration number on the same date
    // (RegNo and BookingID boxes; both emptied when there is none).
    std::function<void(const QString &regNo)> getNewRegNo;
    // "BOOKING+TESTRESULT" 1 after a print step: this screen closes and the
    // booking screen is shown in front.
    std::function<void()> showBooking;
};

// How an action ended (tests and callers that care; the screen has been
// told already).
enum class End {
    NotValid,        // ValidSave failed (its hint shown), or no booking: nothing written
    Refused,         // the sheet was refused ("Number of rows must be more then two rows "): nothing written
    Failed,          // a failure was shown (for a failed sheet write, the program ends)
    NotReady,        // "Report Not Ready to Print ": everything as before the save
    NoBooking,       // results saved, the booking has no Booking row: nothing said, nothing printed
    NoCentre,        // "Centre Report File Not Found": results saved, nothing printed
    PicturesStored,  // the histogram mode's save: results and pictures saved, no print step
    Declined,        // No to " Do you want to save this entry "
    Printed,         // the report printed and marked
    Shown,           // shown on the screen (nothing marked; the histogram report marks)
    Exported,        // exported to Word
    Cancelled,       // Cancel at the print question
    Partial,         // handed to the partial print
};

class ResultSaving {
public:
    explicit ResultSaving(Host host, ReportRuns *runs = nullptr);

    // "&Save" (also Yes to "Do you want to save this entry" and the
    // histogram print's save).
    End Cmd_Save_Click();
    // Whether the query has at least one row.
    bool ISReportReady(const QString &sql, const QVariantList &params = {});
    // "&Print".
    End Cmd_Print_Click();
    // "Print &Histogram  [F11]" and F11.
    End Cmd_Histogram_Click();
    // Writes the booking's GRPHisto row from the host's pictures; false when
    // there are none (nothing written). A failure throws.
    bool SaveHistogramImages();

    // The histogram mode of the screen: set by the histogram print, cleared
    // by "&Refresh" (the screen calls this from its own).
    bool HistogramMode() const { return m_histogramMode; }
    void ClearHistogramMode() { m_histogramMode = false; }

private:
    Host m_host;
    ReportRuns *m_runs;
    bool m_histogramMode = false;
};

} // namespace Results
