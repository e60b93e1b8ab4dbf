/*
 * Saves a booking's result sheet, then prints, shows or exports the report read back from the
 * database. Each button handler runs inside Guarded and builds a short-lived Steps over the host's
 * callbacks. Save and Histogram share SaveSteps, which writes in one transaction and commits if
 * the report query finds rows; PrintButton writes no results and works from the stored ones. The
 * histogram flag belongs to ResultSaving, outlives each Steps object, and switches SaveSteps from
 * recording the user and the diagnoses to storing pictures.
 */
#include "results/ResultSaving.h"

#include "analyser/CellModule.h"
#include "analyser/Cls_TestValues.h"
#include "core/GlobelData.h"
#include "core/GlobelRecords.h"
#include "core/GlobelStartup.h"
#include "platform/db/Transaction.h"
#include "platform/prompt/Prompter.h"
#include "platform/rtf/Rtf.h"
#include "platform/system/Paths.h"
#include "platform/values/Dates.h"
#include "reports/PrintMarks.h"
#include "results/ResultSheet.h"
#include "results/WorkFlow.h"

#include <QTextDocument>

namespace Results {

namespace {

using Forms::Answer;
using Forms::Buttons;
using Forms::Icon;

const char *const NotReadyText = "Report Not Ready to Print ";
const char *const NoCentreText = "Centre Report File Not Found";
const char *const CrLf = "\r\n";

// The rows of the booking's result report; the readiness test reads the
// same rows.
const char *const ReportSql = "Select * From rpttestresult Where BookingID = ? Order By GroupSNo, ItemOrder";

// The histogram report's rows: the booking with its filled result lines,
// the sheet's lines, and its pictures.
const char *const GraphSql =
    "Select Booking.*, Test.TestCode, Test.GroupID, TestGroup.GroupName, TestGroup.GroupSNo, TestResult.ItemOrder "
    "From ((Booking Inner Join TestResult On Booking.BookingID = TestResult.BookingID) "
    "Inner Join Test On TestResult.TestID = Test.TestID) "
    "Inner Join TestGroup On Test.GroupID = TestGroup.GroupID "
    "Where Booking.BookingID = ? And TestResult.TestValue <> '' And TestResult.IsFill = 1 "
    "Order By TestGroup.GroupSNo, TestResult.ItemOrder";
// Two entries parted by "|", each a query and its subreport name joined by ";". Neither character
// may therefore appear inside a query.
const char *const GraphSubreports =
    "Select TestResult.*, Test.GroupID, Test.TestCode, Test.TestInitial, Test.TestName From TestResult "
    "Inner Join Test On TestResult.TestID = Test.TestID Where TestResult.BookingID = ? "
    "Order By TestResult.ItemOrder;TestresultSub|"
    "Select GRPHisto.* From GRPHisto Where GRPHisto.BookingID = ?;TestResultGraph";
const char *const GraphReport = "TestResultWithGraph";

// The TestResult columns the sheet's columns 1 to 13 are saved to, after
// the four boxes.
const char *const BoxColumns[] = {"BookingID", "BookingCode", "RegNo", "Dated"};
const char *const GridColumns[] = {"ItemOrder", "TestID",   "Item",   "TestValue", "TestValueDesc",
                                   "RefValue",  "Unit",     "Normal", "Result",    "IsFill",
                                   "Formula",   "TestValueDuplicate", "TestProfileTestID"};
// Pairs with GridColumns by index: entry 3 saves the ColResult cell as TestValue, entry 11 the
// ColDefault cell as TestValueDuplicate. WriteRows takes its count from GridColumns, so a column
// added to one array needs its partner at the same place in the other, or values land in the wrong
// field or the read runs past the end.
constexpr int GridSources[] = {Sheet::ColItemOrder, Sheet::ColTestId,  Sheet::ColItem,    Sheet::ColResult,
                               Sheet::ColLongText,  Sheet::ColRefValue, Sheet::ColUnit,   Sheet::ColNormal,
                               Sheet::ColFlag,      Sheet::ColFill,    Sheet::ColFormula, Sheet::ColDefault,
                               Sheet::ColProfile};

// Asked for at each call rather than kept, so a prompter that is replaced while the program runs
// takes effect at the next message.
Forms::Prompter &Prompt()
{
    return Forms::CurrentPrompter();
}

Answer Ask(const QString &text, Buttons buttons, Icon icon, Answer defaultButton, const QString &title = QString())
{
    return Prompt().Message({text, title, buttons, icon, defaultButton});
}

// A text kept as the rich-text box would store it.
QString AsRichText(const QString &text)
{
    // Reading and writing through a QTextDocument brings plain or foreign text into the form
    // WriteRtf produces.
    QTextDocument doc;
    Rtf::ReadRtf(text, &doc);
    return Rtf::WriteRtf(&doc);
}

// One printer for the whole program, created empty at first use, so it can be set or asked for at
// any time during start-up.
PartialPrinter &Partial()
{
    static PartialPrinter printer;
    return printer;
}

} // namespace

// ---------------------------------------------------------------- pictures

HistogramPictures PicturesOf(const Cls_TestValues &values)
{
    return {values.WbcGraph(), values.RbcGraph(), values.PltGraph()};
}

// ---------------------------------------------------------------- bridge

ReportRuns::~ReportRuns() = default;

void ReportRuns::RunReport(const QString &reportName, const QString &sql, const QVariantList &params,
                           bool printDirectly, const ReportCrystal::ViewerPermissions &permissions)
{
    ReportCrystal::RunReport(reportName, sql, params, printDirectly, permissions);
}

void ReportRuns::RunReportEx(const QString &sql, const QString &reportName, const QString &subreports,
                             const QString &parameterText, ReportCrystal::Mode mode, const QVariantList &params,
                             const QVariantList &subreportParams)
{
    ReportCrystal::RunReportEx(sql, reportName, subreports, parameterText, mode, params, subreportParams);
}

QString ReportRuns::ExportToWord(const QString &reportName, const QString &sql, const QVariantList &params,
                                 const QString &bookingId)
{
    return ReportCrystal::ExportToWord(reportName, sql, params, bookingId);
}

// The fallback for a ResultSaving built without its own runs. Being static, it outlives the
// pointer kept to it.
ReportRuns &BridgeRuns()
{
    static ReportRuns runs;
    return runs;
}

// Replaces the printer for every ResultSaving. Setting an empty one makes Save fall back to the
// print question.
void SetPartialPrinter(PartialPrinter printer)
{
    Partial() = std::move(printer);
}

const PartialPrinter &CurrentPartialPrinter()
{
    return Partial();
}

// ---------------------------------------------------------------- controller

namespace {

// The steps over one host.
class Steps {
public:
    // host.sheet is dereferenced here and must not be null. Everything is held by reference, so a
    // Steps object must not outlive its ResultSaving.
    Steps(const Host &host, ReportRuns &runs, bool &histogramMode)
        : m_host(host), m_sheetHost(*host.sheet), m_runs(runs), m_histogramMode(histogramMode)
    {
    }

    // Reads the box afresh at each call, so after a refresh the same call may give another text.
    QString Box(const char *name) const { return m_sheetHost.box(QString::fromLatin1(name)).trimmed(); }
    QString BookingId() const { return Box("BookingID"); }
    QString Mode() const { return m_host.mode ? m_host.mode() : QString(); }
    FlexGrid *Grid() const { return m_sheetHost.sheet ? m_sheetHost.sheet->Grid() : nullptr; }
    // Row 0 and the last row are not data: a grid of 10 rows has data rows 1 to 8. Without a grid
    // the result is 0 and the row loops do not run.
    int LastDataRow() const { return Grid() ? Grid()->Rows() - 2 : 0; }
    QString Cell(int row, int col) const { return Grid()->TextMatrix(row, col); }

    // A check set by the host replaces the sheet's standard check; the two are not combined.
    bool ValidSave() const
    {
        return m_sheetHost.validSave ? m_sheetHost.validSave() : Sheet::ValidSave(m_sheetHost);
    }

    // Leaves histogram mode even when the host has no refresh callback, so the next save is an
    // ordinary one.
    void Refresh()
    {
        if (m_sheetHost.refresh)
            m_sheetHost.refresh();
        m_histogramMode = false;
    }

    void Focus(const char *name)
    {
        if (m_sheetHost.focus)
            m_sheetHost.focus(QString::fromLatin1(name));
    }

    // Tells an entered result from one still at its default. With the default "Nil", a cell
    // reading "Nil" does not count and "Trace" does. The insert mark says nothing by itself, so
    // there the fill mark decides.
    bool Resulted(int row) const
    {
        const QString result = Cell(row, Sheet::ColResult).trimmed();
        if (result == QLatin1String(Sheet::InsertMark))
            return Cell(row, Sheet::ColFill).trimmed() == QLatin1String("1");
        return result != Cell(row, Sheet::ColDefault).trimmed();
    }

    // Steps 4 and 5: the booked tests with results are marked fed; their
    // rows with a result get the fill mark.
    void MarkResulted(const QString &booking)
    {
        FlexGrid *grid = Grid();
        QString lastMarked;
        bool any = false;
        for (int row = 1; row <= LastDataRow(); ++row) {
            const QString testId = Cell(row, Sheet::ColTestId);
            // Neighbouring rows of one test are handled once: result rows of tests A, A, B give
            // two MarkFed calls. The flag is needed because lastMarked starts empty and would
            // otherwise match a row with an empty test id.
            if (!Resulted(row) || (any && testId == lastMarked))
                continue;
            any = true;
            lastMarked = testId;
            // A profile member marks its profile's booked line: the profile
            // id the row itself carries.
            const QString profile = Cell(row, Sheet::ColProfile).trimmed();
            WorkFlow::MarkFed(booking, profile.isEmpty() ? testId : profile);
            // Runs over the whole sheet, not just from the current row. Once one row of a test
            // counts, its other non-blank rows are filled too, even those still at their default.
            for (int r = 1; r <= LastDataRow(); ++r) {
                if (Cell(r, Sheet::ColTestId) != testId || Cell(r, Sheet::ColResult).trimmed().isEmpty())
                    continue;
                grid->SetTextMatrix(r, Sheet::ColFill, QStringLiteral("1"));
                // The reference value is converted only if the long text is empty; a row with both
                // keeps its reference value as it stands.
                if (!Cell(r, Sheet::ColLongText).isEmpty())
                    grid->SetTextMatrix(r, Sheet::ColLongText, AsRichText(Cell(r, Sheet::ColLongText)));
                else if (!Cell(r, Sheet::ColRefValue).isEmpty())
                    grid->SetTextMatrix(r, Sheet::ColRefValue, AsRichText(Cell(r, Sheet::ColRefValue)));
            }
        }
        // With no result on the sheet, the first row's test is still marked, so a sheet with data
        // rows leads to at least one MarkFed call.
        if (!any && LastDataRow() >= 1)
            WorkFlow::MarkFed(booking, Cell(1, Sheet::ColTestId));
    }

    // Step 6: the sheet's rows replace the booking's TestResult rows.
    Globel::SaveStatus WriteRows(const QString &booking)
    {
        // The field list and each row's values are built in the same order, the four boxes first
        // and then the grid columns. Keep the two in step when adding a column.
        QStringList fields;
        for (const char *c : BoxColumns)
            fields << QString::fromLatin1(c);
        for (const char *c : GridColumns)
            fields << QString::fromLatin1(c);
        QVector<Globel::FieldValues> rows;
        // Each data row is written, whether filled or not, and carries its own copy of the four
        // box values.
        for (int row = 1; row <= LastDataRow(); ++row) {
            Globel::FieldValues values;
            for (const char *c : BoxColumns)
                values.Add(QString::fromLatin1(c), m_sheetHost.box(QString::fromLatin1(c)).trimmed());
            for (int i = 0; i < int(std::size(GridColumns)); ++i)
                values.Add(QString::fromLatin1(GridColumns[i]), Cell(row, GridSources[i]));
            rows << values;
        }
        // Both modes replace: a booking saved in add mode over rows of an
        // earlier save keeps one set of rows.
        return Globel::SaveRows(QStringLiteral("Edit"), QStringLiteral("TestResult"), fields, rows,
                                QStringLiteral("Delete From TestResult Where BookingID = ?"), {booking});
    }

    void WriteDiagnoses(const QString &booking, const QString &mode)
    {
        // In any other mode the stored diagnoses stay untouched, because the return comes before
        // the delete.
        if (mode != QLatin1String("Add") && mode != QLatin1String("Edit"))
            return;
        Db::Connection &db = Globel::Deredarion();
        // Deleting first means that a code emptied on the screen also disappears from the table.
        // The statements rely on the transaction opened by SaveSteps to stand or fall together.
        db.Execute(QStringLiteral("Delete From PatientDiagnose Where BookingID = ?"), {booking});
        const QString code1 = m_sheetHost.box(QStringLiteral("DiagnoseCode1"));
        const QString code2 = m_sheetHost.box(QStringLiteral("DiagnoseCode2"));
        if (!code1.isEmpty())
            db.Execute(QStringLiteral("Insert Into PatientDiagnose (BookingID, DiagnoseCode, DiagnoseName) Values (?, ?, ?)"),
                       {booking, code1, m_sheetHost.box(QStringLiteral("DiagnoseName1"))});
        if (!code2.isEmpty())
            db.Execute(QStringLiteral("Insert Into PatientDiagnose (BookingID, DiagnoseCode) Values (?, ?)"),
                       {booking, code2});
    }

    bool Ready(const QString &booking, ResultSaving &owner)
    {
        return owner.ISReportReady(QString::fromLatin1(ReportSql), {booking});
    }

    // The booking's centre report, its date; nothing when the booking has no
    // row (*noBooking) or its centre none.
    std::optional<QString> CentreReport(const QString &booking, bool *noBooking, QDate *dated = nullptr)
    {
        Db::Recordset rs = Globel::OpenRecordset(
            QStringLiteral("Select CentreCode, Dated From Booking Where BookingID = ?"), {booking});
        *noBooking = !Globel::HasRecords(rs);
        if (*noBooking)
            return std::nullopt;
        // Filled before the centre is looked up, so the date is set even if the centre turns out
        // to be missing.
        if (dated)
            *dated = rs.Fields(QStringLiteral("Dated")).Value().toDate();
        Db::Recordset centre = Globel::OpenRecordset(
            QStringLiteral("Select ReportFileName From Centre Where CentreCode = ?"),
            {Globel::NullToText(rs.Fields(QStringLiteral("CentreCode")).Value())});
        if (!Globel::HasRecords(centre)) {
            // A missing centre is reported here, while a missing booking returns without a message
            // and is known from the flag alone.
            Prompt().Inform(QString::fromUtf8(NoCentreText));
            return std::nullopt;
        }
        return Globel::NullToText(centre.Fields(QStringLiteral("ReportFileName")).Value());
    }

    void Print(const QString &report, const QString &booking, bool addWork)
    {
        // The report runs first, so a run that throws leaves the booking unmarked and a later
        // print is still treated as the first.
        m_runs.RunReport(report, QString::fromLatin1(ReportSql), {booking}, true, {});
        Reports::MarkPrinted({booking, {}, addWork, Globel::Settings.UserCode});
    }

    void Show(const QString &report, const QString &booking, bool allowPrinting, bool allowExport)
    {
        // Opens the viewer with the two flags as its print and export permissions. Unlike Print,
        // it does not call MarkPrinted.
        m_runs.RunReport(report, QString::fromLatin1(ReportSql), {booking}, false, {allowPrinting, allowExport});
    }

    void Export(const QString &report, const QString &booking)
    {
        m_runs.ExportToWord(report, QString::fromLatin1(ReportSql), {booking}, booking);
    }

    // Step 13: the print question of a save.
    End PrintQuestion(const QString &report, const QString &booking)
    {
        // A booking already printed has Cancel as its default button, so a hasty Enter does not
        // print it again; a first print defaults to Yes.
        const Answer answer =
            WorkFlow::IsPrinted(booking)
                ? Ask(QStringLiteral("Report all ready Printed  !! ") + CrLf + QStringLiteral("Print Again "),
                      Buttons::YesNoCancel, Icon::Question, Answer::Cancel, QStringLiteral("Reprint Report"))
                : Ask(QStringLiteral("Yes   : Enter to Print  ") + CrLf + QStringLiteral("No   : To view on Screen     ")
                          + CrLf + QStringLiteral("Cancel   : Esc to Cancel "),
                      Buttons::YesNoCancel, Icon::Information, Answer::Yes);
        switch (answer) {
        case Answer::Yes:
            Print(report, booking, true);
            return End::Printed;
        case Answer::No: {
            // The viewer's print and export are both on for the user code "Admin", compared with
            // its exact case, and both off for other users.
            const bool admin = Globel::Settings.UserCode == QLatin1String("Admin");
            Show(report, booking, admin, admin);
            return End::Shown;
        }
        default:
            Refresh();
            return End::Cancelled;
        }
    }

    // Steps 1 to 11 of the save. True when the print steps follow (ready,
    // the centre's report in *report, the booking's date in *dated); else
    // *end says how the save ended.
    bool SaveSteps(ResultSaving &owner, End *end, QString *report, QDate *dated)
    {
        *end = End::NotValid;
        FlexGrid *grid = Grid();
        // Stops before anything is written or renumbered, with the end still NotValid.
        if (!ValidSave() || !grid)
            return false;
        const QString booking = BookingId();
        // Numbers the rows from 1 in sheet order, so three data rows get 1, 2 and 3. Both reports
        // sort by ItemOrder, so this is what makes them follow the sheet.
        for (int row = 1; row <= LastDataRow(); ++row)
            grid->SetTextMatrix(row, Sheet::ColItemOrder, QString::number(row));
        Globel::PrintJob.TempFolder = Paths::Resolve(QStringLiteral("Temp")) + QLatin1Char('/');
        Globel::PrintJob.BookingID = booking;

        const QString mode = Mode();
        {
            // The block closes the transaction before the centre lookup and the print questions,
            // so it is not held open while the user decides.
            Db::Transaction trans(Globel::Deredarion());
            // Must come before WriteRows, because it sets the fill marks and rewrites the rich
            // texts in the very cells that WriteRows saves.
            MarkResulted(booking);
            const Globel::SaveStatus written = WriteRows(booking);
            // Returns without reaching the commit. A refusal is kept apart from other failures so
            // that the caller can tell them apart.
            if (written != Globel::SaveStatus::Saved) {
                *end = written == Globel::SaveStatus::Refused ? End::Refused : End::Failed;
                return false;
            }
            // Without a remark callback the booking's stored remark is left alone, rather than
            // overwritten with an empty text.
            if (m_host.remark)
                Globel::Deredarion().Execute(QStringLiteral("Update Booking Set Remark = ? Where BookingID = ?"),
                                             {m_host.remark(), booking});
            if (m_histogramMode) {
                owner.SaveHistogramImages();
            } else {
                // The user is recorded when results are first added; saving in edit mode does not
                // call this again.
                if (mode == QLatin1String("Add"))
                    WorkFlow::RecordResultUser(booking, Globel::Settings.UserCode);
                WriteDiagnoses(booking, mode);
            }
            // Not ready: everything this save wrote goes back, the earlier
            // results with it.
            if (!Ready(booking, owner)) {
                // Rolled back before the message appears, so the transaction does not stay open
                // while the message waits.
                trans.Rollback();
                Prompt().Inform(QString::fromUtf8(NotReadyText));
                *end = End::NotReady;
                return false;
            }
            trans.Commit();
        }
        // False here does not mean a failed save: the results are committed, but the ordinary
        // print steps must not follow. Histogram looks for this end and goes on with its own
        // report.
        if (m_histogramMode) {
            *end = End::PicturesStored;
            return false;
        }
        // The results are already committed, so a missing booking or centre from here on stops the
        // printing and does not undo the save.
        bool noBooking = false;
        const std::optional<QString> found = CentreReport(booking, &noBooking, dated);
        if (!found) {
            *end = noBooking ? End::NoBooking : End::NoCentre;
            return false;
        }
        *report = *found;
        return true;
    }

    End Save(ResultSaving &owner)
    {
        QString report;
        QDate dated;
        End end;
        if (!SaveSteps(owner, &end, &report, &dated))
            return end;
        const QString booking = BookingId();
        // Needs both the setting and a registered printer; if either is missing, the ordinary
        // question is asked. The partial printer gets the date read by SaveSteps.
        if (Globel::Settings.ShowReportPartly && CurrentPartialPrinter()) {
            Globel::PrintJob.ReportName = QStringLiteral("TESTRESULTPARTLY");
            CurrentPartialPrinter()({booking, dated, Box("BookingCode")});
            end = End::Partial;
        } else {
            end = PrintQuestion(report, booking);
        }
        // With the value 1 the host goes back to its booking view and the boxes are not refreshed
        // here. Otherwise the screen is refreshed and the registration number handed on for the
        // next entry.
        if (Globel::Settings.BookingPlusResult == 1) {
            if (m_host.showBooking)
                m_host.showBooking();
        } else {
            const QString regNo = Box("RegNo");
            Refresh();
            if (m_host.getNewRegNo)
                m_host.getNewRegNo(regNo);
        }
        return end;
    }

    End PrintButton(ResultSaving &owner)
    {
        const QString booking = BookingId();
        // Ends without a message of its own when the box is empty or the booking is not stored.
        // The empty test comes first and spares the query.
        if (booking.isEmpty()
            || !Globel::RecordExists(QStringLiteral("Select BookingID From Booking Where BookingID = ?"), {booking}))
            return End::NotValid;
        if (!ValidSave())
            return End::NotValid;
        Globel::PrintJob.BookingID = booking;
        // Tests the stored rows. Changes on the sheet that were not saved are neither counted here
        // nor printed.
        if (!Ready(booking, owner)) {
            Prompt().Inform(QString::fromUtf8(NotReadyText));
            return End::NotReady;
        }
        bool noBooking = false;
        const std::optional<QString> found = CentreReport(booking, &noBooking);
        if (!found)
            return noBooking ? End::NoBooking : End::NoCentre;
        const QString &report = *found;
        End end;
        if (WorkFlow::IsPrinted(booking)) {
            const Answer again = Ask(QStringLiteral("All ready Printed  !! ") + CrLf + QStringLiteral("Print Again "),
                                     Buttons::OkCancel, Icon::Question, Answer::Cancel,
                                     QStringLiteral("Reprint Report"));
            // Declining a reprint does not end the action: it leads to a second question offering
            // the screen or Word.
            if (again == Answer::Ok) {
                Print(report, booking, true);
                end = End::Printed;
            } else {
                const Answer how = Ask(QStringLiteral(" Yes : To view on Screen  ") + CrLf
                                           + QStringLiteral(" No : Export In Word "),
                                       Buttons::YesNoCancel, Icon::None, Answer::Yes, QStringLiteral("Print Report"));
                if (how == Answer::Yes) {
                    // A booking already printed is shown with printing off and export on, so
                    // another paper copy goes through the reprint question.
                    Show(report, booking, false, true);
                    end = End::Shown;
                } else if (how == Answer::No) {
                    Export(report, booking);
                    end = End::Exported;
                } else {
                    // Returns at once, so this path refreshes but skips the move to the
                    // BookingCode box.
                    Refresh();
                    return End::Cancelled;
                }
            }
        } else {
            // Cancel does not abort here: Esc opens the report on screen, with printing and export
            // allowed.
            const Answer how = Ask(QStringLiteral(" Enter to Print   : Yes") + CrLf
                                       + QStringLiteral(" Esc to view on Screen : Cancel ") + CrLf
                                       + QStringLiteral(" Export In Word Press : No "),
                                   Buttons::YesNoCancel, Icon::Information, Answer::Yes);
            if (how == Answer::Yes) {
                // The first print from this button records no Work row.
                Print(report, booking, false);
                end = End::Printed;
            } else if (how == Answer::No) {
                Export(report, booking);
                end = End::Exported;
            } else {
                Show(report, booking, true, true);
                end = End::Shown;
            }
        }
        Focus("BookingCode");
        Refresh();
        return end;
    }

    End Histogram(ResultSaving &owner)
    {
        // Checked before the question so that the user is not asked about an invalid sheet.
        // SaveSteps checks again, so a host's validSave must bear being called twice.
        if (!ValidSave())
            return End::NotValid;
        if (Ask(QStringLiteral(" Do you want to save this entry "), Buttons::YesNo, Icon::Question, Answer::Yes,
                QStringLiteral("Save Report"))
            != Answer::Yes)
            return End::Declined;
        // Must be set before SaveSteps, which reads it to choose the pictures and to end with
        // PicturesStored.
        m_histogramMode = true;
        QString report;
        QDate dated;
        End saved;
        // The returned bool is ignored because it is false in histogram mode even on success; the
        // end value tells the outcome.
        SaveSteps(owner, &saved, &report, &dated);
        if (saved != End::PicturesStored)
            return saved;
        const QString booking = BookingId();
        Globel::PrintJob.BookingID = booking;
        const Answer how = Ask(QStringLiteral("Yes :- Enter to Print Report  ") + CrLf
                                   + QStringLiteral(" No :- To view on Screen ") + CrLf
                                   + QStringLiteral("Cancle :- Esc to Cancle Report"),
                               Buttons::YesNoCancel, Icon::Information, Answer::Yes);
        End end = End::Cancelled;
        if (how == Answer::Yes || how == Answer::No) {
            const bool print = how == Answer::Yes;
            m_runs.RunReportEx(QString::fromLatin1(GraphSql), QString::fromLatin1(GraphReport),
                               QString::fromLatin1(GraphSubreports), QString(),
                               print ? ReportCrystal::Mode::Print : ReportCrystal::Mode::Screen, {booking},
                               {booking});
            // Runs for the screen view as well as for the print, unlike the ordinary report, where
            // Show leaves the mark alone.
            Reports::MarkPrinted({booking, {}, true, Globel::Settings.UserCode});
            Focus("RegNo");
            end = print ? End::Printed : End::Shown;
        }
        // Reached for all three answers, so histogram mode is switched off even if the report is
        // cancelled.
        Refresh();
        return end;
    }

private:
    const Host &m_host;
    const Sheet::SheetHost &m_sheetHost;
    ReportRuns &m_runs;
    bool &m_histogramMode;
};

// Runs an action; a failure is shown and the action ends Failed.
template <class F>
End Guarded(F &&action)
{
    // Starts as Failed and is overwritten when the action returns, so an exception part-way leaves
    // Failed standing.
    End end = End::Failed;
    Forms::RunGuarded([&] { end = action(); });
    return end;
}

} // namespace

// Given runs are kept by pointer, so they must live as long as this object; null selects the
// shared BridgeRuns.
ResultSaving::ResultSaving(Host host, ReportRuns *runs) : m_host(std::move(host)), m_runs(runs ? runs : &BridgeRuns())
{
}

End ResultSaving::Cmd_Save_Click()
{
    return Guarded([this] { return Steps(m_host, *m_runs, m_histogramMode).Save(*this); });
}

// Ready means that the query finds at least one row; the contents of the rows are not examined.
bool ResultSaving::ISReportReady(const QString &sql, const QVariantList &params)
{
    return Globel::HasRecords(Globel::OpenRecordset(sql, params));
}

End ResultSaving::Cmd_Print_Click()
{
    return Guarded([this] { return Steps(m_host, *m_runs, m_histogramMode).PrintButton(*this); });
}

End ResultSaving::Cmd_Histogram_Click()
{
    return Guarded([this] { return Steps(m_host, *m_runs, m_histogramMode).Histogram(*this); });
}

bool ResultSaving::SaveHistogramImages()
{
    // A host without the callback is treated like one that has no pictures. Either case, or an
    // empty booking id, returns false before the old row is deleted.
    const std::optional<HistogramPictures> pictures = m_host.pictures ? m_host.pictures() : std::nullopt;
    const QString booking = m_host.sheet->box(QStringLiteral("BookingID")).trimmed();
    if (!pictures || booking.isEmpty())
        return false;
    Db::Connection &db = Globel::Deredarion();
    // Keeps the delete and the insert together when this is called by itself. During a histogram
    // save, the transaction of SaveSteps is already open around it.
    Db::Transaction trans(db);
    // One row per booking.
    db.Execute(QStringLiteral("Delete From GRPHisto Where BookingID = ?"), {booking});
    db.Execute(QStringLiteral("Insert Into GRPHisto (BookingID, WBC, RBC, PLT) Values (?, ?, ?, ?)"),
               {booking, CellModule::BmpBytes(pictures->wbc), CellModule::BmpBytes(pictures->rbc),
                CellModule::BmpBytes(pictures->plt)});
    trans.Commit();
    return true;
}

} // namespace Results
