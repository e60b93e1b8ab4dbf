// Saving a result sheet, its readiness, the print paths over a recording
// bridge, the histogram report with its pictures, and deleting results.
#include "platform/print/RecordingBackend.h"
#include "platform/rtf/Rtf.h"
#include "reports/ReportCrystal.h"
#include "results/ResultSaving.h"
#include "results/ResultSheet.h"
#include "results/WorkFlow.h"
#include "tests/link/QtPrint.h"
#include "tests/results/SheetFixture.h"
#include "tests/support/RecordsetText.h"

#include <QLineEdit>
#include <QMap>

#include <memory>

using Forms::Answer;
using Results::End;

namespace {

// Keeps each report run instead of running it.
class RecordingRuns : public Results::ReportRuns {
public:
    // One captured call. Fields that its kind of call does not carry keep their defaults, so a
    // RunReport entry has mode None and no subreports.
    struct Run {
        QString kind;  // "RunReport", "RunReportEx", "ExportToWord"
        QString report, sql, subreports;
        QVariantList params, subreportParams;
        bool print = false;
        ReportCrystal::ViewerPermissions permissions;
        ReportCrystal::Mode mode = ReportCrystal::Mode::None;
    };
    // In call order; tests clear it between rounds so that index 0 is the run of the round being
    // checked.
    QList<Run> runs;

    void RunReport(const QString &reportName, const QString &sql, const QVariantList &params, bool printDirectly,
                   const ReportCrystal::ViewerPermissions &permissions) override
    {
        Run &r = Record("RunReport", reportName, sql, params);
        r.print = printDirectly;
        r.permissions = permissions;
    }
    // The unnamed fourth argument is not kept, so no test can check it.
    void RunReportEx(const QString &sql, const QString &reportName, const QString &subreports, const QString &,
                     ReportCrystal::Mode mode, const QVariantList &params,
                     const QVariantList &subreportParams) override
    {
        Run &r = Record("RunReportEx", reportName, sql, params);
        r.subreports = subreports;
        r.subreportParams = subreportParams;
        r.mode = mode;
    }
    // Writes no document. The null string returned still lets Cmd_Print_Click end as
    // End::Exported.
    QString ExportToWord(const QString &reportName, const QString &sql, const QVariantList &params,
                         const QString &) override
    {
        Record("ExportToWord", reportName, sql, params);
        return QString();
    }

private:
    // The reference points into the list and holds only until the next append, so callers fill in
    // their extra fields at once.
    Run &Record(const QString &kind, const QString &report, const QString &sql, const QVariantList &params)
    {
        // Positional: the empty QString is subreports and the last braces are subreportParams. The
        // members after them take their defaults.
        runs.append(Run{kind, report, sql, QString(), params, {}});
        return runs.last();
    }
};

// One solid colour, so a single pixel read back from the database tells which picture was stored
// in which column.
QImage Picture(QRgb colour)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Drives Results::ResultSaving over a real grid and the test database, with the screen replaced by
// callbacks. Box texts live in a map, and focus moves, refreshes and proposed numbers are only
// recorded. A test books, loads, types, queues the answers to the coming questions, calls a button
// handler, then compares its End value, the boxes shown and the stored rows.
class ResultSaving : public SheetFixture {
protected:
    // The booking's ID, not its code: the partial print test expects code 740 for it, which is 700
    // + 40.
    static constexpr int Booking = 40;

    void SetUp() override
    {
        SheetFixture::SetUp();
        // These globals outlive a test, so each one is set again here; otherwise a switch turned
        // on by one test would change how the next one ends.
        Globel::Settings.UserCode = "lab1";
        Globel::Settings.BookingPlusResult = 0;
        Globel::Settings.ShowReportPartly = 0;
        Globel::PrintJob = Globel::PrintJobRecord();

        grid = std::make_unique<FlexGrid>();
        editor = std::make_unique<QLineEdit>();
        // The sheet is given raw pointers to the grid and the editor, so both must exist before it
        // and stay alive as long as it does.
        sheet = std::make_unique<ResultSheet>(grid.get(), editor.get(), Sheet::Screen::ResultEntry);
        sheet->Setup();

        sheetHost.sheet = sheet.get();
        // A name that is not in the map reads as an empty text, the same as a cleared box.
        sheetHost.box = [this](const QString &name) { return boxes.value(name); };
        sheetHost.setBox = [this](const QString &name, const QString &text) { boxes[name] = text; };
        sheetHost.focus = [this](const QString &name) { focused << name; };
        // Imitates the screen's own clearing: only the date survives. The registration number is
        // gone afterwards, which decides what getNewRegNo receives when a refresh comes before it.
        sheetHost.refresh = [this] {
            ++refreshes;
            const QString dated = boxes.value("Dated");
            boxes.clear();
            boxes["Dated"] = dated;
            sheet->Clear();
            mode = "Add";
        };
        host.sheet = &sheetHost;
        // The callbacks capture the fixture and read its members when called, so a test can change
        // mode, remark or pictures after SetUp and the next save sees it.
        host.mode = [this] { return mode; };
        host.remark = [this] { return remark; };
        host.pictures = [this] { return pictures; };
        host.getNewRegNo = [this](const QString &regNo) { proposedAfter << regNo; };
        host.showBooking = [this] { ++bookingShown; };
        // The recording runs go in here. Tests that want the real report bridge build a second
        // ResultSaving from the same host without them.
        saving = std::make_unique<Results::ResultSaving>(host, &runs);

        // HAEM: two lines; LFT: one line; TEXT: a long value; PROF: a
        // profile of two members, booked after HAEM.
        AddTest(9201, "HAEM");
        // The fourth argument is the line's default value, the fifth its normal range. Haemoglobin
        // has no default, so it counts as a result only once something is typed.
        AddItem(9201, 1, "Haemoglobin", "", "13-17");
        AddItem(9201, 2, "Colour", "Normal");
        AddTest(9202, "LFT");
        AddItem(9202, 1, "Bilirubin", "0.8");
        AddTest(9203, "TEXT");
        AddItem(9203, 1, "Impression", QString(40, 'x'));
        AddTest(9301, "MEM1");
        AddTest(9302, "MEM2");
        // A booking names the profile 9300, while its lines belong to members 9301 and 9302;
        // saving has to lead a member's value back to the profile's booked row.
        AddProfile(9300, {9301, 9302});
        AddItem(9301, 1, "Member one");
        AddItem(9302, 1, "Member two");
    }

    // Each pair is a test ID and its starting IsOk, so {9201, 1} begins as "9201:10". The centre
    // LAB is what a later print looks up for its report name.
    void AddLabBooking(int id, int regNo, const QList<std::pair<int, int>> &tests, const QDate &dated = Day)
    {
        AddBooking(id, regNo, tests);
        Exec("Update Booking Set CentreCode = 'LAB', Dated = ? Where BookingID = ?", {dated, id});
        // The booking's own Work row, with Printing still null. A save writes the user into its
        // TestResult column, while prints that are recorded add rows of their own.
        Exec("Insert Into Work (BookingID, Booking) Values (?, 'desk')", {id});
    }

    // The booking on the sheet, as the screen's loader leaves it.
    void Load(int id)
    {
        const Sheet::Data data = LoadByCode(id);
        const Sheet::Header &h = data.header;
        // The boxes are replaced as a whole, so anything a test put there, such as a diagnosis,
        // has to be set again after each Load.
        boxes = {{"BookingID", h.BookingID}, {"BookingCode", h.BookingCode}, {"RegNo", h.RegNo},
                 {"Dated", h.Dated.isEmpty() ? Day.toString("dd/MM/yyyy") : h.Dated},
                 {"DiagnoseCode1", h.DiagnoseCode1}, {"DiagnoseName1", h.DiagnoseName1},
                 {"DiagnoseCode2", h.DiagnoseCode2}};
        // Bookings with stored results open in Edit, fresh ones in Add. A test that needs the
        // other mode overwrites this after loading.
        mode = data.editMode ? "Edit" : "Add";
        sheet->Show(data);
    }
    int RowOf(const QString &item) const
    {
        // Row 0 is skipped as the heading. An unknown item is reported as a failure, and row 1 is
        // returned so that the caller still gets a usable index.
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, Sheet::ColItem) == item)
                return r;
        ADD_FAILURE() << "no line " << item.toStdString();
        return 1;
    }
    // Writes the cell directly and not through the editor, so the fill mark in ColFill stays as it
    // was; tests that need the mark set it themselves.
    void Type(const QString &item, const QString &value) { grid->SetTextMatrix(RowOf(item), Sheet::ColResult, value); }

    static QString Value(const QString &sql, const QVariantList &params = {}) { return Globel::GetValue(sql, params); }
    static QString Rows(const QString &sql, int id)
    {
        return RecordsetText::Rows(Globel::OpenRecordset(sql, {id}));
    }
    // TestID:IsOk IsPrinted of each line.
    static QString Flags(int id)
    {
        // Rows come in booking order, joined by "; ". For example "9201:11; 9202:01" means both
        // are printed but only 9201 is resulted.
        return Rows("Select TestID & ':' & IsOk & IsPrinted From BookingItem Where BookingID = ? Order By ItemOrder",
                    id);
    }
    static int Count(const QString &table, int id)
    {
        // The table name is put into the SQL as it stands, so it must be a literal from the test;
        // only the ID is bound.
        return Value("Select Count(*) From " + table + " Where BookingID = ?", {id}).toInt();
    }
    // Printing|Dated of the printing rows.
    static QString PrintingRows(int id)
    {
        // The null filter leaves out the row made at booking, so an empty text means that no print
        // was recorded.
        return Rows("Select Printing, Dated From Work Where BookingID = ? And Printing Is Not Null", id);
    }
    // The system date and not the fixture's Day, because a printing row is expected to carry the
    // day of the print.
    static QString Today() { return QDate::currentDate().toString("yyyy-MM-dd"); }

    // Declaration order matters: members are destroyed in reverse, so saving goes before the runs
    // and the host, and the sheet before its editor and grid.
    std::unique_ptr<FlexGrid> grid;
    std::unique_ptr<QLineEdit> editor;
    std::unique_ptr<ResultSheet> sheet;
    Sheet::SheetHost sheetHost;
    Results::Host host;
    RecordingRuns runs;
    std::unique_ptr<Results::ResultSaving> saving;

    QMap<QString, QString> boxes;
    QString mode = "Add";
    QString remark;
    // Empty means that no pictures were handed over, in which case a histogram save stores no
    // GRPHisto row.
    std::optional<Results::HistogramPictures> pictures;
    QStringList focused;
    QStringList proposedAfter;
    int refreshes = 0;
    int bookingShown = 0;
};

// ---------------------------------------------------------------- resulted rows

TEST_F(ResultSaving, ResultedRowsMarkTheirBookedTestsAndFillMarks)
{
    AddTest(9204, "NOTE");
    AddItem(9204, 1, "Note", "");
    // This order fixes the ItemOrder values checked below: HAEM takes 1 and 2, LFT 3, the profile
    // 4 and 5, TEXT 6 and NOTE 7.
    AddLabBooking(Booking, 5, {{9201, 0}, {9202, 0}, {9300, 0}, {9203, 0}, {9204, 0}});
    Load(Booking);
    Type("Haemoglobin", "14.2");     // HAEM changed; its "Colour" stays at its default
    Type("Member one", "3");          // first member line: the row above is HAEM's
    // TEXT arrives as "(Insert)" with its long value; the editor's fill mark
    // makes it resulted. NOTE is turned into "(Insert)" without one.
    grid->SetTextMatrix(RowOf("Impression"), Sheet::ColFill, "1");
    Type("Note", "(Insert)");
    // Answers the print question that follows a successful save. End::Cancelled therefore speaks
    // of the print only; the results are already stored.
    prompter.Answer(Answer::Cancel);

    EXPECT_EQ(saving->Cmd_Save_Click(), End::Cancelled);

    // LFT stays at 0 because Bilirubin still holds its default 0.8. The typed member value marks
    // the profile 9300, not the member 9301.
    EXPECT_EQ(Flags(Booking), "9201:10; 9202:00; 9300:10; 9203:10; 9204:00");
    // Colour is filled although it is at its default, because its test is resulted. Bilirubin also
    // has a value, but its test is not, and Member two has nothing typed.
    EXPECT_EQ(Rows("Select ItemOrder, Item, IsFill From TestResult Where BookingID = ? Order By ItemOrder", Booking),
              "1|Haemoglobin|1; 2|Colour|1; 3|Bilirubin|Null; 4|Member one|1; 5|Member two|Null; "
              "6|Impression|1; 7|Note|Null");
    // The long text was given as plain characters and is stored as RTF in its own column.
    EXPECT_TRUE(Rtf::IsRtf(Value("Select TestValueDesc From TestResult Where BookingID = ? And Item = 'Impression'",
                                 {Booking})));
    EXPECT_EQ(Value("Select TestResult From Work Where BookingID = ?", {Booking}), "lab1");
}

TEST_F(ResultSaving, AnAllDefaultSheetMarksRowOnesTest)
{
    // LFT is booked first, so row 1 of the sheet is Bilirubin and the test that gets the fallback
    // mark is 9202.
    AddLabBooking(Booking, 5, {{9202, 0}, {9201, 0}});
    Load(Booking);
    // Nothing resulted and nothing filled: not ready, and row 1's mark goes
    // back with the rest.
    EXPECT_EQ(saving->Cmd_Save_Click(), End::NotReady);
    EXPECT_EQ(Flags(Booking), "9202:00; 9201:00");

    // A line filled before (at its default now) makes the report ready: the
    // test of row 1 is marked, not the filled line's.
    grid->SetTextMatrix(RowOf("Colour"), Sheet::ColFill, "1");
    prompter.Answer(Answer::Cancel);
    EXPECT_EQ(saving->Cmd_Save_Click(), End::Cancelled);
    // The filled line Colour belongs to 9201, yet 9202 carries the mark.
    EXPECT_EQ(Flags(Booking), "9202:10; 9201:00");
}

// ---------------------------------------------------------------- not ready

TEST_F(ResultSaving, NotReadyLeavesEveryTableAsBefore)
{
    // Starts with one resulted test and older values in the tables that a save touches, so any
    // write left behind by the refused save would show.
    AddLabBooking(Booking, 5, {{9201, 1}, {9202, 0}});
    AddResult(Booking, 1, 9201, "12.5");
    AddResult(Booking, 2, 9201, "Pale");
    Exec("Update Booking Set Remark = 'old remark' Where BookingID = ?", {Booking});
    Exec("Insert Into PatientDiagnose (BookingID, DiagnoseCode, DiagnoseName) Values (?, 'D50', 'Anaemia')", {Booking});
    Load(Booking);
    ASSERT_EQ(mode, "Edit");
    // Every line emptied: nothing left to report.
    for (int r = 1; r < grid->Rows() - 1; ++r) {
        // The default is emptied along with the value, since a line left at a default could still
        // count. The loop stops before the last row, the sheet's blank one.
        grid->SetTextMatrix(r, Sheet::ColResult, " ");
        grid->SetTextMatrix(r, Sheet::ColDefault, "");
    }
    // Remark and diagnosis are changed as well, to show that neither reaches its table when the
    // report is not ready.
    remark = "new remark";
    boxes["DiagnoseCode1"] = "E11";
    const QString before = grid->TextMatrix(1, Sheet::ColResult);

    EXPECT_EQ(saving->Cmd_Save_Click(), End::NotReady);

    EXPECT_EQ(prompter.BoxTexts(), QStringList{"Report Not Ready to Print "});
    EXPECT_EQ(prompter.Boxes().at(0).icon, Forms::Icon::Information);
    EXPECT_EQ(Flags(Booking), "9201:10; 9202:00");
    EXPECT_EQ(Rows("Select TestValue From TestResult Where BookingID = ? Order By ItemOrder", Booking), "12.5; Pale");
    EXPECT_EQ(Value("Select Remark From Booking Where BookingID = ?", {Booking}), "old remark");
    EXPECT_EQ(Value("Select DiagnoseCode From PatientDiagnose Where BookingID = ?", {Booking}), "D50");
    // The user is not written into the Work row either, so the booking does not look as if someone
    // had entered its results.
    EXPECT_EQ(Value("Select Count(*) From Work Where BookingID = ? And TestResult Is Not Null", {Booking}), "0");
    EXPECT_EQ(grid->TextMatrix(1, Sheet::ColResult), before);  // the sheet keeps its values
    // No refresh: the user stays on the same booking and can go on typing.
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(runs.runs.isEmpty());
}

TEST_F(ResultSaving, AddModeSavesReplaceTheRowsAndDiagnoses)
{
    AddLabBooking(Booking, 5, {{9201, 0}});
    Load(Booking);
    Type("Haemoglobin", "14");
    boxes["DiagnoseCode1"] = "D50";
    boxes["DiagnoseName1"] = "Anaemia";
    boxes["DiagnoseCode2"] = "E11";
    remark = "{\\rtf1 seen}";
    prompter.Answer(Answer::Cancel);
    EXPECT_EQ(saving->Cmd_Save_Click(), End::Cancelled);
    // A second add-mode save over the same booking (as after a failed load).
    Load(Booking);
    // Load would give Edit here because rows exist. Forcing Add checks that this path removes the
    // old rows before inserting.
    mode = "Add";
    Type("Haemoglobin", "15");
    boxes["DiagnoseCode1"] = "D50";
    boxes["DiagnoseName1"] = "Anaemia";
    boxes["DiagnoseCode2"] = "E11";
    prompter.Answer(Answer::Cancel);
    EXPECT_EQ(saving->Cmd_Save_Click(), End::Cancelled);

    // Two lines, not four: the second save replaced the first one's rows.
    EXPECT_EQ(Count("TestResult", Booking), 2);
    EXPECT_EQ(Value("Select TestValue From TestResult Where BookingID = ? And ItemOrder = 1", {Booking}), "15");
    // No name was given for the second diagnosis, and the empty box is stored as Null. Each code
    // appears once after two saves.
    EXPECT_EQ(Rows("Select DiagnoseCode, DiagnoseName From PatientDiagnose Where BookingID = ?", Booking),
              "D50|Anaemia; E11|Null");
    EXPECT_EQ(Value("Select Remark From Booking Where BookingID = ?", {Booking}), "{\\rtf1 seen}");
}

// ---------------------------------------------------------------- printing

TEST_F(ResultSaving, FirstYesPrintsTheCentresReportAndMarksTheBooking)
{
    AddLabBooking(Booking, 5, {{9201, 0}, {9202, 0}});
    Load(Booking);
    Type("Haemoglobin", "14");
    // One answer is enough, because a save that is ready asks only the print question.
    prompter.Answer(Answer::Yes);

    EXPECT_EQ(saving->Cmd_Save_Click(), End::Printed);

    const auto box = prompter.Boxes().at(0);
    EXPECT_EQ(box.text, "Yes   : Enter to Print  \r\nNo   : To view on Screen     \r\nCancel   : Esc to Cancel ");
    EXPECT_EQ(box.buttons, Forms::Buttons::YesNoCancel);
    EXPECT_EQ(box.icon, Forms::Icon::Information);
    ASSERT_EQ(runs.runs.size(), 1);
    EXPECT_EQ(runs.runs[0].kind, "RunReport");
    EXPECT_EQ(runs.runs[0].report, "TestResult");
    EXPECT_TRUE(runs.runs[0].print);
    EXPECT_EQ(runs.runs[0].params, QVariantList{QString::number(Booking)});
    EXPECT_TRUE(runs.runs[0].sql.contains("rpttestresult"));
    // Printing marks the whole booking: 9202 has no result and still gets IsPrinted, while its
    // IsOk stays 0.
    EXPECT_EQ(Flags(Booking), "9201:11; 9202:01");
    EXPECT_EQ(PrintingRows(Booking), "lab1|" + Today());
    EXPECT_EQ(Globel::PrintJob.BookingID, QString::number(Booking));
    // "BOOKING+TESTRESULT" off: cleared, the next registration number proposed.
    EXPECT_EQ(refreshes, 1);
    // The number 5 was on the screen when it was read, before the refresh emptied the box.
    EXPECT_EQ(proposedAfter, QStringList{"5"});
    EXPECT_EQ(bookingShown, 0);

    // Saved again: the reprint question, Yes prints and records again.
    Load(Booking);
    // Drops the boxes of the first save, so that index 0 below is the reprint question.
    prompter.Clear();
    prompter.Answer(Answer::Yes);
    EXPECT_EQ(saving->Cmd_Save_Click(), End::Printed);
    EXPECT_EQ(prompter.Boxes().at(0).text, "Report all ready Printed  !! \r\nPrint Again ");
    EXPECT_EQ(prompter.Boxes().at(0).title, "Reprint Report");
    // Cancel is the default button, so Enter alone does not print a second copy.
    EXPECT_EQ(prompter.Boxes().at(0).defaultButton, Answer::Cancel);
    // A reprint adds a second row and leaves the first one in place.
    EXPECT_EQ(PrintingRows(Booking), "lab1|" + Today() + "; lab1|" + Today());
}

TEST_F(ResultSaving, NoShowsTheReportWithTheSwitchesForAdminOnly)
{
    AddLabBooking(Booking, 5, {{9201, 0}});
    // The comparison is case-sensitive: "ADMIN" gets the same locked viewer as an ordinary user.
    for (const char *user : {"Admin", "ADMIN", "lab1"}) {
        SCOPED_TRACE(user);
        Globel::Settings.UserCode = user;
        runs.runs.clear();
        Load(Booking);
        Type("Haemoglobin", "14");
        prompter.Answer(Answer::No);
        EXPECT_EQ(saving->Cmd_Save_Click(), End::Shown);
        ASSERT_EQ(runs.runs.size(), 1);
        EXPECT_FALSE(runs.runs[0].print);
        const bool on = QString(user) == "Admin";
        EXPECT_EQ(runs.runs[0].permissions.allowPrinting, on);
        EXPECT_EQ(runs.runs[0].permissions.allowExport, on);
    }
    // Viewing is not printing: after three rounds IsPrinted is still 0 and no printing row exists,
    // which is also why the first-print question came each time.
    EXPECT_EQ(Flags(Booking), "9201:10");
    EXPECT_EQ(PrintingRows(Booking), "");
}

TEST_F(ResultSaving, AfterThePrintStepTheScreenEndsOnTheBookingScreenOrTheNextRegNo)
{
    AddLabBooking(Booking, 5, {{9201, 0}});
    // Cancel clears the screen first: the number proposed is the one after
    // an empty box.
    Load(Booking);
    Type("Haemoglobin", "14");
    prompter.Answer(Answer::Cancel);
    EXPECT_EQ(saving->Cmd_Save_Click(), End::Cancelled);
    // Cancel refreshes once and the common ending refreshes again. The first of these empties
    // RegNo, so the number is proposed after "".
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(proposedAfter, QStringList{""});
    EXPECT_TRUE(runs.runs.isEmpty());

    Globel::Settings.BookingPlusResult = 1;
    // Nothing is typed here: the results stored by the save above make the report ready again.
    for (Answer answer : {Answer::Cancel, Answer::Yes}) {
        Load(Booking);
        prompter.Answer(answer);
        saving->Cmd_Save_Click();
    }
    EXPECT_EQ(bookingShown, 2);
    // Still the single entry from before the switch was turned on; with it on, the booking screen
    // is shown and no number is proposed.
    EXPECT_EQ(proposedAfter.size(), 1);
}

TEST_F(ResultSaving, PrintButtonRecordsNoWorkRowOnTheFirstPrintButOnAReprint)
{
    AddLabBooking(Booking, 5, {{9201, 1}});
    AddResult(Booking, 1, 9201, "14");
    Load(Booking);
    prompter.Answer(Answer::Yes);
    EXPECT_EQ(saving->Cmd_Print_Click(), End::Printed);
    EXPECT_EQ(prompter.Boxes().at(0).text,
              " Enter to Print   : Yes\r\n Esc to view on Screen : Cancel \r\n Export In Word Press : No ");
    EXPECT_EQ(Flags(Booking), "9201:11");
    // Unlike a print after saving, the first print from this button sets IsPrinted without adding
    // a printing row.
    EXPECT_EQ(PrintingRows(Booking), "");
    EXPECT_EQ(focused.last(), "BookingCode");
    EXPECT_EQ(refreshes, 1);

    Load(Booking);
    prompter.Clear();
    // The booking is now printed, so the question changes to OK or Cancel, and OK prints again and
    // records it.
    prompter.Answer(Answer::Ok);
    EXPECT_EQ(saving->Cmd_Print_Click(), End::Printed);
    EXPECT_EQ(prompter.Boxes().at(0).text, "All ready Printed  !! \r\nPrint Again ");
    EXPECT_EQ(prompter.Boxes().at(0).buttons, Forms::Buttons::OkCancel);
    EXPECT_EQ(PrintingRows(Booking), "lab1|" + Today());

    // Cancel, then the second question: view (print switch off), Word, or
    // Cancel that only refreshes.
    struct Case {
        Answer second;
        End end;
        QString kind;
    };
    for (const Case &c : {Case{Answer::Yes, End::Shown, "RunReport"}, Case{Answer::No, End::Exported, "ExportToWord"},
                          Case{Answer::Cancel, End::Cancelled, ""}}) {
        Load(Booking);
        runs.runs.clear();
        prompter.Clear();
        // Cancel on the reprint question does not end the call; it leads to the second question,
        // which c.second answers.
        prompter.Answer(Answer::Cancel);
        prompter.Answer(c.second);
        EXPECT_EQ(saving->Cmd_Print_Click(), c.end);
        EXPECT_EQ(prompter.Boxes().at(1).text, " Yes : To view on Screen  \r\n No : Export In Word ");
        EXPECT_EQ(prompter.Boxes().at(1).title, "Print Report");
        if (c.kind.isEmpty()) {
            EXPECT_TRUE(runs.runs.isEmpty());
        } else {
            ASSERT_EQ(runs.runs.size(), 1);
            EXPECT_EQ(runs.runs[0].kind, c.kind);
            EXPECT_EQ(runs.runs[0].params, QVariantList{QString::number(Booking)});
        }
        if (c.second == Answer::Yes) {
            // Here the viewer may export but not print, whereas the same user gets neither switch
            // when viewing after a save.
            EXPECT_FALSE(runs.runs[0].permissions.allowPrinting);
            EXPECT_TRUE(runs.runs[0].permissions.allowExport);
        }
    }
    // Viewing, exporting and cancelling added no row; this is still the one from the reprint.
    EXPECT_EQ(PrintingRows(Booking), "lab1|" + Today());
}

TEST_F(ResultSaving, PrintButtonOnAnUnreadyOrUnknownBookingDeletesNothing)
{
    AddLabBooking(Booking, 5, {{9201, 1}});
    // The last argument is the fill mark. With "0" the booking has IsOk set but no filled line, so
    // the report counts as not ready.
    AddResult(Booking, 1, 9201, "14", {}, "0");
    Load(Booking);
    EXPECT_EQ(saving->Cmd_Print_Click(), End::NotReady);
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"Report Not Ready to Print "});
    EXPECT_EQ(Count("TestResult", Booking), 1);
    EXPECT_EQ(Flags(Booking), "9201:10");

    prompter.Clear();
    // An ID without a booking and an empty ID both end as NotValid without a message box.
    boxes["BookingID"] = "999";
    EXPECT_EQ(saving->Cmd_Print_Click(), End::NotValid);
    boxes["BookingID"] = "";
    EXPECT_EQ(saving->Cmd_Print_Click(), End::NotValid);
    EXPECT_TRUE(prompter.Boxes().isEmpty());
}

// ---------------------------------------------------------------- bad input

TEST_F(ResultSaving, BadInputWritesNothing)
{
    AddLabBooking(Booking, 5, {{9201, 0}});
    Load(Booking);
    Type("Haemoglobin", "14");
    // February has no 31st, so the text has the right form but is no date. The complaint goes to
    // the status text and the focus to the date box.
    boxes["Dated"] = "31/02/2026";
    EXPECT_EQ(saving->Cmd_Save_Click(), End::NotValid);
    EXPECT_TRUE(prompter.StatusText().startsWith("Check your date !!  Your input is  31/02/2026"));
    EXPECT_EQ(focused, QStringList{"Dated"});
    boxes["Dated"] = Day.toString("dd/MM/yyyy");
    // With the date valid again, the missing registration number alone stops both buttons, and no
    // box is shown.
    boxes["RegNo"] = "";
    EXPECT_EQ(saving->Cmd_Save_Click(), End::NotValid);
    EXPECT_EQ(saving->Cmd_Print_Click(), End::NotValid);
    EXPECT_TRUE(prompter.Boxes().isEmpty());

    boxes["RegNo"] = "5";
    // A cleared sheet has too few rows to save. This refusal does use a message box, and the
    // booking's marks stay untouched.
    sheet->Clear();
    EXPECT_EQ(saving->Cmd_Save_Click(), End::Refused);
    ASSERT_EQ(prompter.BoxTexts().size(), 1);
    EXPECT_TRUE(prompter.BoxTexts().at(0).startsWith("Number of rows must be more then two rows "));
    EXPECT_EQ(Count("TestResult", Booking), 0);
    EXPECT_EQ(Flags(Booking), "9201:00");
}

TEST_F(ResultSaving, WithoutACentreRowTheResultsStaySavedAndNothingPrints)
{
    AddLabBooking(Booking, 5, {{9201, 0}});
    // No Centre row has this code, so the report name cannot be found. That lookup comes after the
    // save, which is why the results remain.
    Exec("Update Booking Set CentreCode = 'GONE' Where BookingID = ?", {Booking});
    Load(Booking);
    Type("Haemoglobin", "14");
    EXPECT_EQ(saving->Cmd_Save_Click(), End::NoCentre);
    EXPECT_EQ(prompter.BoxTexts(), QStringList{"Centre Report File Not Found"});
    EXPECT_EQ(Count("TestResult", Booking), 2);
    EXPECT_EQ(Flags(Booking), "9201:10");
    EXPECT_TRUE(runs.runs.isEmpty());
    EXPECT_EQ(refreshes, 0);  // the screen keeps the booking
}

TEST_F(ResultSaving, AFailedPrintMarksNothing)
{
    // On the real bridge: a printer that refuses the job, and a centre's
    // report name that is no plain file name.
    AddLabBooking(Booking, 5, {{9201, 0}});
    Print::RecordingBackend printer;
    // Built without the recording runs, so its reports take the real path to the printer backend
    // above.
    Results::ResultSaving real(host);
    // The first name fails at the printer, the second is turned down for its path part. Both must
    // end alike, with the results kept and no print recorded.
    for (const char *reportName : {"TestResult", "../TestResult"}) {
        SCOPED_TRACE(reportName);
        Exec("Update Centre Set ReportFileName = ? Where CentreCode = 'LAB'", {QString(reportName)});
        printer.FailNextJob("No printer is installed");
        Load(Booking);
        Type("Haemoglobin", "14");
        prompter.Clear();
        prompter.Answer(Answer::Yes);
        EXPECT_EQ(real.Cmd_Save_Click(), End::Failed);
        // The print question and then the error text.
        ASSERT_EQ(prompter.Boxes().size(), 2);
        if (QString(reportName) == "TestResult")
            EXPECT_EQ(prompter.BoxTexts().last(), "No printer is installed");
        else
            EXPECT_TRUE(prompter.BoxTexts().last().contains("../TestResult")) << prompter.BoxTexts().last().toStdString();
        EXPECT_EQ(Flags(Booking), "9201:10");  // the results are saved, not printed
        EXPECT_EQ(PrintingRows(Booking), "");
        EXPECT_TRUE(printer.PageJobs().isEmpty());
    }
}

// ---------------------------------------------------------------- partial print

TEST_F(ResultSaving, PartialPrintTakesTheBookingsOwnDateWithoutAQuestion)
{
    // Differs from Day, so the date handed to the partial printer can only have come from the
    // booking.
    const QDate older(2025, 11, 3);
    AddLabBooking(Booking, 5, {{9201, 0}}, older);
    Globel::Settings.ShowReportPartly = 1;
    QList<Results::PartialBooking> asked;
    // The callback is installed globally and holds a reference to the local list, so it must be
    // taken out before this test ends.
    Results::SetPartialPrinter([&](const Results::PartialBooking &b) { asked << b; });
    Load(Booking);
    Type("Haemoglobin", "14");
    const End end = saving->Cmd_Save_Click();
    // Removed before the first check, because a failing ASSERT leaves the function at once and
    // would keep a callback to a dead list.
    Results::SetPartialPrinter({});

    EXPECT_EQ(end, End::Partial);
    EXPECT_TRUE(prompter.Boxes().isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].bookingId, QString::number(Booking));
    EXPECT_EQ(asked[0].dated, older);
    EXPECT_EQ(asked[0].bookingCode, QString::number(700 + Booking));
    // The print job is given the partial report's name even though the ordinary report was not
    // run.
    EXPECT_EQ(Globel::PrintJob.ReportName, "TESTRESULTPARTLY");
    EXPECT_EQ(proposedAfter, QStringList{"5"});

    // No dialog installed: the ordinary question.
    Load(Booking);
    prompter.Answer(Answer::Cancel);
    EXPECT_EQ(saving->Cmd_Save_Click(), End::Cancelled);
    EXPECT_EQ(prompter.Boxes().size(), 1);
}

// ---------------------------------------------------------------- histogram

TEST_F(ResultSaving, HistogramPrintStoresTheHandedOverPicturesAndRunsTheGraphReport)
{
    AddLabBooking(Booking, 5, {{9201, 0}});
    Load(Booking);
    Type("Haemoglobin", "14");
    // Without handed-over values no GRPHisto row.
    prompter.Answer(Answer::Yes);
    // Two questions are asked in turn: Yes to saving, then Cancel to printing. The results are
    // saved and the report is not run.
    prompter.Answer(Answer::Cancel);
    EXPECT_EQ(saving->Cmd_Histogram_Click(), End::Cancelled);
    EXPECT_EQ(Count("GRPHisto", Booking), 0);
    EXPECT_EQ(prompter.Boxes().at(0).text, " Do you want to save this entry ");
    EXPECT_EQ(prompter.Boxes().at(0).title, "Save Report");
    EXPECT_EQ(prompter.Boxes().at(1).text,
              "Yes :- Enter to Print Report  \r\n No :- To view on Screen \r\nCancle :- Esc to Cancle Report");
    EXPECT_FALSE(saving->HistogramMode());
    // Histogram mode writes no Work user and no diagnoses.
    EXPECT_EQ(Value("Select Count(*) From Work Where BookingID = ? And TestResult Is Not Null", {Booking}), "0");

    // Red, green and blue stand in the order WBC, RBC, PLT, so a swapped column would show in the
    // pixel check below.
    pictures = Results::HistogramPictures{Picture(qRgb(255, 0, 0)), Picture(qRgb(0, 255, 0)), Picture(qRgb(0, 0, 255))};
    Load(Booking);
    Type("Haemoglobin", "14");
    // Set so that the zero count of PatientDiagnose below proves that histogram mode skips
    // diagnoses, and not just that there were none.
    boxes["DiagnoseCode1"] = "D50";
    prompter.Clear();
    prompter.Answer(Answer::Yes);
    prompter.Answer(Answer::Yes);
    EXPECT_EQ(saving->Cmd_Histogram_Click(), End::Printed);
    // A second store keeps one row.
    Load(Booking);
    // Stores the pictures for a booking that already has a row; the count of 1 shows that the old
    // row is replaced.
    EXPECT_TRUE(saving->SaveHistogramImages());
    EXPECT_EQ(Count("GRPHisto", Booking), 1);
    Db::Recordset rs = Globel::OpenRecordset("Select WBC, RBC, PLT From GRPHisto Where BookingID = ?", {Booking});
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        const QByteArray bmp = rs.Value(i).toByteArray();
        // "BM" is the signature of a BMP file, so the column holds the picture in that format and
        // not raw pixels.
        EXPECT_TRUE(bmp.startsWith("BM")) << i;
        EXPECT_EQ(QImage::fromData(bmp, "BMP").pixel(0, 0), colours[i]) << i;
    }
    EXPECT_EQ(Count("PatientDiagnose", Booking), 0);
    // One run only, since the first pass was cancelled at the print question.
    ASSERT_EQ(runs.runs.size(), 1);
    const RecordingRuns::Run &run = runs.runs[0];
    EXPECT_EQ(run.kind, "RunReportEx");
    EXPECT_EQ(run.report, "TestResultWithGraph");
    EXPECT_EQ(run.mode, ReportCrystal::Mode::Print);
    EXPECT_TRUE(run.subreports.contains(";TestresultSub|"));
    EXPECT_TRUE(run.subreports.endsWith(";TestResultGraph"));
    EXPECT_EQ(run.params, QVariantList{QString::number(Booking)});
    // The booking ID is handed over twice, for the main report and for its subreports.
    EXPECT_EQ(run.subreportParams, QVariantList{QString::number(Booking)});
    EXPECT_EQ(Flags(Booking), "9201:11");
    EXPECT_EQ(PrintingRows(Booking), "lab1|" + Today());
    EXPECT_TRUE(focused.contains("RegNo"));
}

TEST_F(ResultSaving, HistogramPrintNotReadyOrDeclinedWritesNothing)
{
    AddLabBooking(Booking, 5, {{9201, 0}});
    // Pictures are present, so the missing GRPHisto row below comes from the declined or unready
    // save and not from a lack of pictures.
    pictures = Results::HistogramPictures{Picture(qRgb(1, 2, 3)), Picture(qRgb(1, 2, 3)), Picture(qRgb(1, 2, 3))};
    Load(Booking);
    prompter.Answer(Answer::No);
    EXPECT_EQ(saving->Cmd_Histogram_Click(), End::Declined);
    EXPECT_FALSE(saving->HistogramMode());

    // Only the save question is answered: an unready sheet stops before the print question.
    prompter.Answer(Answer::Yes);
    EXPECT_EQ(saving->Cmd_Histogram_Click(), End::NotReady);
    EXPECT_EQ(prompter.BoxTexts().last(), "Report Not Ready to Print ");
    EXPECT_EQ(Count("GRPHisto", Booking), 0);
    EXPECT_EQ(Count("TestResult", Booking), 0);
    EXPECT_EQ(Flags(Booking), "9201:00");
    // Declining left the mode off, but a save that began and was not ready leaves it on.
    EXPECT_TRUE(saving->HistogramMode());  // until the screen's Refresh
    EXPECT_TRUE(runs.runs.isEmpty());
}

// ---------------------------------------------------------------- the real bridge

TEST_F(ResultSaving, TheShippedReportsPrintOnTheBridge)
{
    Exec("Update Test Set GroupID = 1 Where TestID = 9201");
    AddLabBooking(Booking, 5, {{9201, 0}});
    Print::RecordingBackend printer;
    // Uses the real bridge, so the shipped report files have to load and lay out; the backend
    // keeps the pages for checking.
    Results::ResultSaving real(host);
    pictures = Results::HistogramPictures{Picture(qRgb(9, 9, 9)), Picture(qRgb(9, 9, 9)), Picture(qRgb(9, 9, 9))};

    Load(Booking);
    Type("Haemoglobin", "14.5");
    prompter.Answer(Answer::Yes);
    EXPECT_EQ(real.Cmd_Save_Click(), End::Printed) << prompter.BoxTexts().join('|').toStdString();
    ASSERT_EQ(printer.PageJobs().size(), 1);
    EXPECT_TRUE(printer.AllPages().at(0).Text().contains("14.5"));

    Load(Booking);
    prompter.Answer(Answer::Yes);
    // Save, then print: the histogram path asks the same two questions although this booking was
    // printed just before.
    prompter.Answer(Answer::Yes);
    EXPECT_EQ(real.Cmd_Histogram_Click(), End::Printed) << prompter.BoxTexts().join('|').toStdString();
    ASSERT_EQ(printer.PageJobs().size(), 2);
    // At least three, for the three handed-over pictures; the report may place others on the page
    // too.
    EXPECT_GE(printer.PageJobs().at(1).pages.at(0).pictures, 3);
}

// ---------------------------------------------------------------- deleting results

TEST_F(ResultSaving, DeletingResultsOfAPrintedBookingNeedsAdmin)
{
    struct Case {
        const char *user;
        bool printed;
        bool deleted;
    };
    // Anyone may delete while nothing is printed. Once printed, only the exact spelling "Admin"
    // may.
    for (const Case &c : {Case{"lab1", false, true}, Case{"Admin", true, true}, Case{"ADMIN", true, false},
                          Case{"lab1", true, false}}) {
        SCOPED_TRACE(std::string(c.user) + (c.printed ? " printed" : ""));
        // The rounds reuse the same booking ID, so what the last one left has to go before it is
        // booked again.
        Exec("Delete From BookingItem");
        Exec("Delete From Booking");
        Exec("Delete From TestResult");
        Exec("Delete From Work");
        AddLabBooking(Booking, 5, {{9201, 1}, {9202, c.printed ? 1 : 0}});
        // Only the second test is printed in the printed cases, so one printed line is enough to
        // lock the whole booking.
        Exec("Update BookingItem Set IsPrinted = ? Where TestID = 9202", {c.printed ? 1 : 0});
        AddResult(Booking, 1, 9201, "14");
        Exec("Insert Into PatientDiagnose (BookingID, DiagnoseCode) Values (?, 'D50')", {Booking});
        Exec("Insert Into GRPHisto (BookingID) Values (?)", {Booking});
        prompter.Clear();

        EXPECT_EQ(WorkFlow::DeleteResults(QString::number(Booking), c.user), c.deleted);
        EXPECT_EQ(Count("TestResult", Booking), c.deleted ? 0 : 1);
        EXPECT_EQ(Count("PatientDiagnose", Booking), c.deleted ? 0 : 1);
        // Deleting puts both marks of each line back to 0, also for the printed one. A refusal
        // leaves them as they were.
        EXPECT_EQ(Flags(Booking), c.deleted ? "9201:00; 9202:00" : "9201:10; 9202:11");
        // The Work row and the histogram row outlive the deletion; only results and diagnoses are
        // removed.
        EXPECT_EQ(Count("Work", Booking), 1);
        EXPECT_EQ(Count("GRPHisto", Booking), 1);
        EXPECT_EQ(prompter.BoxTexts(), c.deleted ? QStringList() : QStringList{"Sorry.... Entry Can`t Delete"});
        Exec("Delete From GRPHisto");
        Exec("Delete From PatientDiagnose");
    }
    // An empty booking ID is refused even for Admin.
    EXPECT_FALSE(WorkFlow::DeleteResults("", "Admin"));
}
