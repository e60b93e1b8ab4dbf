// The booking screen's database work on ten years of a busy laboratory and
// on an empty demonstration folder, in one run: loading a booking by its
// RegNo, saving a new booking (its numbers, its rows and the reload), and
// the F1 list of a date's bookings.
//
//   bench_booking [--root DIR] [Google Benchmark options]
//
// Prints each benchmark's time and, at the end, the ratio of ten years to
// the empty folder, which holds the busy day's bookings alone. The ten-year folder is the generated one of bench/labdata
// (cached under build/bench-data); the bookings the run saves are removed
// again at its end.
#include "bench/BenchTimes.h"
#include "bench/labdata/LabData.h"
#include "booking/BookingLogic.h"
#include "core/Clock.h"
#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "core/schema/Schema.h"
#include "platform/prompt/Prompter.h"
#include "platform/values/Dates.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct Folder {
    const char *name;
    QString path;
    QDate day;        // the busy day the screen works on
    QString firstNew; // the first BookingID the run saves
};

Folder g_folders[2] = {{"TenYears", {}, {}, {}}, {"Empty", {}, {}, {}}};

void Open(Folder &f)
{
    Globel::OpenMainDeredarions(f.path + QStringLiteral("/Data.mdb"));
    Globel::Settings = Globel::SettingsRecord();
    Globel::Settings.UserCode = QStringLiteral("Admin");
    Globel::Settings.CompanyCode = QStringLiteral("C01");
    Globel::Settings.UseAutoCrNo = 1;
    if (f.firstNew.isEmpty())
        f.firstNew = Globel::GetValue(QStringLiteral("Select CounterValue From CounterProfile Where CounterName = 'BookingID'"));
}

void BM_LoadByRegNo(benchmark::State &state)
{
    Folder &f = g_folders[state.range(0)];
    Globel::ScopedClock clock(QDateTime(f.day, QTime(11, 0)));
    Forms::ScriptedPrompter prompter;
    Open(f);
    Booking::Logic logic;
    logic.Cmd_Cancel_Click();
    const QString regNo = Globel::GetValue(
        QStringLiteral("Select Min(RegNo) From Booking Where Dated = ? And CentreCode = 'LAB'"), {f.day});
    for (auto _ : state) {
        logic.Fields["Dated"] = Values::ScreenDateText(f.day);
        logic.Fields["RegNo"] = regNo;
        logic.Fields["CentreCode"] = QStringLiteral("LAB");
        if (!logic.RegNo_KeyDown())
            state.SkipWithError("no booking of the day under its RegNo");
        prompter.Clear();
    }
    Globel::CloseDeredarions();
}

void BM_SaveNewBooking(benchmark::State &state)
{
    Folder &f = g_folders[state.range(0)];
    Globel::ScopedClock clock(QDateTime(f.day, QTime(11, 0)));
    Forms::ScriptedPrompter prompter;
    Open(f);
    Booking::Logic logic;
    for (auto _ : state) {
        state.PauseTiming();
        logic.Cmd_Cancel_Click();
        logic.Fields["Patient"] = QStringLiteral("Bench Patient");
        logic.Fields["AgeYear"] = QStringLiteral("40");
        logic.Chk_Test_Click(1, true);
        logic.Chk_Test_Click(2, true);
        prompter.Clear();
        state.ResumeTiming();
        if (!logic.Cmd_Save_Click())
            state.SkipWithError(qPrintable(prompter.BoxTexts().join('|')));
    }
    Globel::CloseDeredarions();
}

void BM_DateList(benchmark::State &state)
{
    Folder &f = g_folders[state.range(0)];
    Open(f);
    int rows = 0;
    for (auto _ : state)
        rows = Globel::OpenRecordset(Booking::Logic::DateListSql(), {f.day}).RecordCount();
    state.counters["rows"] = rows;
    Globel::CloseDeredarions();
}

BENCHMARK(BM_LoadByRegNo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveNewBooking)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The bookings the run saved leave the ten-year folder again.
void RemoveSaved(const Folder &f)
{
    if (f.firstNew.isEmpty())
        return;
    Globel::OpenMainDeredarions(f.path + QStringLiteral("/Data.mdb"));
    Db::Connection &db = Globel::Deredarion();
    for (const char *table : {"Booking", "BookingItem", "PatientTest", "Work"})
        db.Execute(QStringLiteral("Delete From %1 Where BookingID >= ?").arg(QLatin1String(table)), {f.firstNew.toLongLong()});
    db.Execute(QStringLiteral("Update CounterProfile Set CounterValue = ? Where CounterName = 'BookingID'"),
               {f.firstNew.toLongLong()});
    Globel::CloseDeredarions();
}

} // namespace

int main(int argc, char **argv)
{
    QString root = QStringLiteral(TARVO_BENCH_DATA);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0) {
            root = QString::fromLocal8Bit(argv[i + 1]);
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    }
    QString error;
    const LabData::Plan plan = LabData::TenYears();
    g_folders[0].path = LabData::CachedFolder(root, plan, &error);
    g_folders[0].day = plan.last;
    if (g_folders[0].path.isEmpty()) {
        std::fprintf(stderr, "bench_booking: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir empty;
    Schema::FolderOptions options;
    options.adminPassword = QStringLiteral("bench-only");
    options.demo = true;
    if (!Schema::BuildProgramFolder(empty.path(), options, &error)) {
        std::fprintf(stderr, "bench_booking: %s\n", qPrintable(error));
        return 1;
    }
    g_folders[1].path = empty.path();
    g_folders[1].day = plan.last;
    // The busy day alone on the empty folder, saved through the screen's
    // logic: the same day's work, without the history.
    {
        Globel::ScopedClock clock(QDateTime(plan.last, QTime(9, 0)));
        Forms::ScriptedPrompter prompter;
        Open(g_folders[1]);
        Booking::Logic logic;
        for (int i = 0; i < plan.bookingsPerDay; ++i) {
            logic.Cmd_Cancel_Click();
            logic.Fields["Patient"] = QStringLiteral("Patient %1").arg(i + 1);
            logic.Cmd_Save_Click();
        }
        Globel::CloseDeredarions();
        g_folders[1].firstNew.clear();
    }

    const int rc = Bench::RunWithTimes(argc, argv, [](const Bench::TimesReporter &times) {
        std::printf("\n%-20s %12s %12s %8s\n", "", "ten years", "empty", "ratio");
        for (const char *name : {"BM_LoadByRegNo", "BM_DateList", "BM_SaveNewBooking"}) {
            const double ten = times.Of(std::string(name) + "/0") * 1e3;
            const double none = times.Of(std::string(name) + "/1") * 1e3;
            std::printf("%-20s %9.3f ms %9.3f ms %7.2fx%s\n", name + 3, ten, none, none > 0 ? ten / none : 0.0,
                        ten > 100 ? "  over 100 ms" : "");
        }
    });
    RemoveSaved(g_folders[0]);
    return rc;
}
