// Loading and laying out the result sheet of a booking with 30 result lines
// (a profile of three member tests of ten lines each), from the catalogue
// and from saved results, and saving such a sheet with its readiness query,
// on the demonstration folder and on ten years of a busy laboratory.
#include <QApplication>
#include <QDir>
#include <QMap>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/BenchTimes.h"
#include "bench/labdata/LabData.h"
#include "core/GlobelData.h"
#include "platform/db/Transaction.h"
#include "platform/prompt/Prompter.h"
#include "results/ResultSaving.h"
#include "results/ResultSheet.h"
#include "results/SheetLoader.h"
#include "tests/support/TestProgramFolder.h"

namespace {

// The profile's own test number. Its members take the next three, 990001 to 990003. The bookings
// below use the same numbers, which do not clash because they stand in BookingID and not in
// TestID.
constexpr int ProfileId = 990000;
constexpr int FromCatalogue = 990001;  // BookingIDs
constexpr int FromResults = 990002;
constexpr int ToSave = 990003;  // saved over and over, apart from the two loaded
const QDate Day(2026, 12, 26);

void Exec(const QString &sql, const QVariantList &params = {})
{
    Globel::Deredarion().Execute(sql, params);
}

// Called before AddFixture to clear what an interrupted run may have left, and again after the
// benchmarks. The range of ten test numbers covers the profile and its three members; TestProfile
// rows are found by the profile alone.
void RemoveFixture()
{
    Exec("Delete From Test Where TestID >= ? And TestID < ?", {ProfileId, ProfileId + 10});
    Exec("Delete From TestItem Where TestID >= ? And TestID < ?", {ProfileId, ProfileId + 10});
    Exec("Delete From TestProfile Where TestID = ?", {ProfileId});
    for (int id : {FromCatalogue, FromResults, ToSave}) {
        Exec("Delete From Booking Where BookingID = ?", {id});
        Exec("Delete From BookingItem Where BookingID = ?", {id});
        Exec("Delete From TestResult Where BookingID = ?", {id});
        Exec("Delete From Work Where BookingID = ?", {id});
    }
}

// The profile, one booking of it not yet resulted and one resulted.
void AddFixture()
{
    Db::Transaction transaction(Globel::Deredarion());
    Exec("Insert Into Test (TestID, TestCode, TestName) Values (?, 'BENCHPROF', 'Bench profile')", {ProfileId});
    // Three members of ten items each make the 30 lines that LoadSheet insists on. A change to
    // either count must be made there too.
    for (int m = 1; m <= 3; ++m) {
        const int member = ProfileId + m;
        Exec("Insert Into Test (TestID, TestCode, TestName, ResultPass, PrintRefValue) Values (?, ?, ?, '', 'No')",
             {member, "BENCH" + QString::number(m), "Bench member"});
        Exec("Insert Into TestProfile (TestID, ItemOrder, TestProfileItemID) Values (?, ?, ?)",
             {ProfileId, m, member});
        for (int order = 1; order <= 10; ++order) {
            // Items 3, 6 and 9 of each member get the help code H, and the others a null.
            Exec("Insert Into TestItem (TestID, ItemOrder, Item, TestValue, Unit, NormalDefault, NormalMale, HelpCode) "
                 "Values (?, ?, ?, '', 'g/dL', '4-11', '5-12', ?)",
                 {member, order, "Line " + QString::number(order), order % 3 ? QVariant() : QVariant("H")});
            // Results are stored for one booking only. Items 4 and 8 of each member hold "*14" and
            // the rest "7", so the loaded sheet has both starred and plain values.
            Exec("Insert Into TestResult (BookingID, RegNo, Dated, ItemOrder, TestID, Item, TestValue, Normal, "
                 "IsFill, TestProfileTestID) Values (?, 99001, ?, ?, ?, ?, ?, '4-11', 1, ?)",
                 {FromResults, Day, order, member, "Line " + QString::number(order), order % 4 ? "7" : "*14",
                  ProfileId});
        }
    }
    for (int id : {FromCatalogue, FromResults, ToSave}) {
        Exec("Insert Into Booking (BookingID, BookingCode, RegNo, Dated, Patient, AgeYear, Sex) "
             "Values (?, ?, ?, ?, 'Bench patient', 30, 'M')",
             {id, id, id - 900000, Day});
        Exec("Update Booking Set CentreCode = 'LAB' Where BookingID = ?", {id});
        Exec("Insert Into Work (BookingID, Booking) Values (?, 'bench')", {id});
        // IsOk is 1 just for the booking with stored results. The other two begin as not yet
        // resulted.
        Exec("Insert Into BookingItem (BookingID, ItemOrder, TestID, IsOk) Values (?, 1, ?, ?)",
             {id, ProfileId, id == FromResults ? 1 : 0});
    }
    transaction.Commit();
}

// A result sheet on a window of its own. The grid and the editor are created on the host widget,
// so the host has to stay for as long as the sheet is used.
struct Sheet1 {
    std::unique_ptr<QWidget> host;
    ResultSheet *sheet = nullptr;
    Sheet1()
    {
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        auto *grid = new FlexGrid(host.get());
        layout->addWidget(grid);
        auto *editor = new QLineEdit(host.get());
        sheet = new ResultSheet(grid, editor, Sheet::Screen::ResultEntry, host.get());
        sheet->Setup();
        // A fixed size and a shown window give each run the same area to lay out and paint.
        host->resize(1000, 600);
        host->show();
    }
};

// The booking on the sheet; its lines.
qsizetype Show(Sheet1 &view, int bookingId)
{
    Sheet::LoadRequest request;
    request.key = Sheet::Key::BookingId;
    request.bookingId = QString::number(bookingId);
    Sheet::Data data;
    Sheet::Load(request, data);
    view.sheet->Show(data);
    return data.lines.size();
}

// One window serves all iterations, so its construction is not timed; each iteration reads the
// booking again and puts it on the sheet.
void LoadSheet(benchmark::State &state, int bookingId)
{
    Sheet1 view;
    for (auto _ : state) {
        const qsizetype lines = Show(view, bookingId);
        // Lets the layout and painting that Show has left waiting happen within the timed part.
        QApplication::processEvents();
        // A sheet with another number of lines would give a time that cannot be compared, so the
        // benchmark is marked as failed.
        if (lines != 30)
            state.SkipWithError("the sheet does not hold 30 lines");
    }
}

// The report runs of a save that reaches its print question: none.
class NoRuns : public Results::ReportRuns {
public:
    void RunReport(const QString &, const QString &, const QVariantList &, bool,
                   const ReportCrystal::ViewerPermissions &) override {}
};

// Saving the 30 lines of a booking not yet resulted, every value typed,
// with the readiness query; the print question is cancelled. The booking is
// its own, so the loading cases still find theirs as they were; before each
// save it is made unresulted again and its sheet loaded, neither timed.
void SaveSheet(benchmark::State &state)
{
    Sheet1 view;
    Sheet::SheetHost sheetHost;
    sheetHost.sheet = view.sheet;
    // These boxes stand in for the entry screen's fields. The lambda below holds the map by
    // reference, so the map must live as long as sheetHost is in use.
    QMap<QString, QString> boxes{{"BookingID", QString::number(ToSave)},
                                 {"BookingCode", QString::number(ToSave)},
                                 {"RegNo", QString::number(ToSave - 900000)},
                                 {"Dated", Day.toString("dd/MM/yyyy")}};
    sheetHost.box = [&boxes](const QString &name) { return boxes.value(name); };
    // What the save writes to the boxes is dropped, so every iteration starts from the same field
    // values.
    sheetHost.setBox = [](const QString &, const QString &) {};
    sheetHost.focus = [](const QString &) {};
    Results::Host host;
    host.sheet = &sheetHost;
    host.mode = [] { return QStringLiteral("Edit"); };
    host.remark = [] { return QString(); };
    NoRuns runs;
    Results::ResultSaving saving(host, &runs);
    // The cast is unchecked: it relies on the current prompter being the ScriptedPrompter that
    // main creates before any benchmark runs.
    auto &prompter = static_cast<Forms::ScriptedPrompter &>(Forms::CurrentPrompter());
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration's save may have stored results, so they are deleted and the item
        // is marked open again before the sheet is loaded.
        Exec("Delete From TestResult Where BookingID = ?", {ToSave});
        Exec("Update BookingItem Set IsOk = 0 Where BookingID = ?", {ToSave});
        Show(view, ToSave);
        FlexGrid *grid = view.sheet->Grid();
        // Leaves out the heading row 0 and the grid's last row. The values run from 1 to 9, row 8
        // getting 9 and row 9 getting 1, so no result is left empty.
        for (int r = 1; r < grid->Rows() - 1; ++r)
            grid->SetTextMatrix(r, Sheet::ColResult, QString::number(r % 9 + 1));
        // Clearing first drops what the previous save left with the prompter, so that the one
        // answer queued here meets this save's print question.
        prompter.Clear();
        prompter.Answer(Forms::Answer::Cancel);
        state.ResumeTiming();
        // Cancelled is the expected end, as it comes from the answer queued above. Another end
        // means the save stopped or went on elsewhere, and its time would not be of the same work.
        if (saving.Cmd_Save_Click() != Results::End::Cancelled)
            state.SkipWithError("the save did not reach its print question");
    }
}

// The names, such as demo/save, are the keys main uses to look up the times, so the folder and the
// three endings must match the strings there.
void Register(const char *folder)
{
    benchmark::RegisterBenchmark((std::string(folder) + "/save").c_str(), SaveSheet)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(folder) + "/catalogue").c_str(), LoadSheet, FromCatalogue)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(folder) + "/saved").c_str(), LoadSheet, FromResults)
        ->Unit(benchmark::kMillisecond);
}

// Opens one database, adds the fixture, runs the three benchmarks on it and removes the fixture
// again. It returns false, with the reason on stderr, if the database cannot be opened or filled.
bool RunOn(const QString &mainDb, const char *name, int argc, char **argv, Bench::TimesReporter &reporter)
{
    try {
        Globel::OpenMainDeredarions(mainDb);
        RemoveFixture();
        AddFixture();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_results: %s: %s\n", name, e.what());
        return false;
    }
    // Without this the second call would also run the first folder's benchmarks again, now against
    // the wrong database.
    benchmark::ClearRegisteredBenchmarks();
    Register(name);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ten-year data comes from a cached folder, so the bench rows must not stay behind in it.
    // This has to come before the database is closed.
    RemoveFixture();
    Globel::CloseDeredarions();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is constructed, because Qt picks its platform plugin there. A
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Forms::ScriptedPrompter prompter;
    // One reporter collects the times of both folders, so they can be set against each other at
    // the end.
    Bench::TimesReporter reporter;

    TestProgramFolder demo(TestProgramFolder::Demo);
    if (!demo.IsValid() || !RunOn(demo.MainDb(), "demo", argc, argv, reporter))
        return 1;
    QString error;
    const QString ten = LabData::CachedFolder(TARVO_BENCH_DATA, LabData::TenYears(), &error);
    if (ten.isEmpty()) {
        std::fprintf(stderr, "bench_results: %s\n", qPrintable(error));
        return 1;
    }
    if (!RunOn(QDir(ten).filePath("Data.mdb"), "tenyears", argc, argv, reporter))
        return 1;
    // The ratio is ten years over demo, so 1.00 means that the size of the database makes no
    // difference; a missing demo time prints 0.
    for (const char *kind : {"catalogue", "saved", "save"}) {
        const double a = reporter.Of(std::string("demo/") + kind);
        const double b = reporter.Of(std::string("tenyears/") + kind);
        std::printf("%-10s demo %.2f ms, ten years %.2f ms, ratio %.2f\n", kind, a * 1e3, b * 1e3, a > 0 ? b / a : 0);
    }
    benchmark::Shutdown();
    return 0;
}
