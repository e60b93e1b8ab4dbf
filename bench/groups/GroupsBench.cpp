// Moving down the report-group list, which at every row lists the group's
// tests and runs the catalogue's upkeep, on a catalogue of 2,000 tests in
// 20 groups with 20,000 result lines: the time per row change on the
// screen and in its logic alone, beside the upkeep's two statements (the
// result lines take their test's code, the centre "LAB" its firm name)
// through the SQLite C API in one transaction. Prints the times and their
// ratios.
#include "bench/BenchTimes.h"
#include "bench/MainDbBench.h"
#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "core/widgets/GlobelGrid.h"
#include "masters/Frm_TestGroup.h"
#include "masters/TestGroupLogic.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int Groups = 20;
constexpr int Tests = 2000;
constexpr int LinesPerTest = 10;

const char *const TestItemUpkeep =
    "UPDATE TestItem SET TestCode = Test.TestCode FROM Test WHERE TestItem.TestID = Test.TestID";
const char *const LabUpkeep = "UPDATE Centre SET CentreName = ?1 WHERE upper(CentreCode) = 'LAB'";

struct Fixture : Bench::MainDb {
    Fixture()
    {
        Globel::Settings.FirmName = QStringLiteral("TARVO");
        Db::Connection &db = Globel::Deredarion();
        db.ExecuteNative(QStringLiteral("DELETE FROM TestGroup"));
        db.ExecuteNative(QStringLiteral("DELETE FROM Test"));
        db.ExecuteNative(QStringLiteral("DELETE FROM TestItem"));
        db.ExecuteNative(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO TestGroup (GroupID, GroupSNo, GroupName) SELECT i, i, 'GROUP ' || printf('%02d', i) FROM n")
                             .arg(Groups));
        db.ExecuteNative(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Test (DeptID, TestID, TestCode, TestName, TestInitial, Rate, ReportDays, TestType, GroupID) "
            "SELECT 'D001', i, 'T' || i, 'Test number ' || printf('%04d', i), 'T' || i, 100 + i % 400, i % 3, 0, "
            "1 + i % %2 FROM n")
                             .arg(Tests)
                             .arg(Groups));
        db.ExecuteNative(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
            "INSERT INTO TestItem (TestID, TestCode, ItemOrder, Item, Unit, NormalDefault) "
            "SELECT 1 + i / %2, '', 1 + i % %2, 'Line ' || (1 + i % %2), 'g/dL', '4 - 11' FROM n")
                             .arg(Tests * LinesPerTest)
                             .arg(LinesPerTest));
    }
};

Fixture &Data()
{
    static Fixture fixture;
    return fixture;
}

// The Down key in the list's editor, from the first group to the last and
// over again.
void ScreenRowChange(benchmark::State &state)
{
    Data();
    auto form = std::make_unique<Frm_TestGroup>();
    form->show();
    QApplication::processEvents();
    FlexGrid *grid = form->Grd_TestGroup();
    QLineEdit *editor = form->Txt_GrdTestGroup();
    for (auto _ : state) {
        if (grid->Row() >= grid->Rows() - 2) {
            state.PauseTiming();
            grid->SetRow(1);
            state.ResumeTiming();
        }
        Globel::GridEditKeyDown(grid, editor, Qt::Key_Down, QStringLiteral("1"));
        benchmark::DoNotOptimize(form->DataGrid1()->Rows());
    }
    form.reset();
    QApplication::processEvents();
}

// The same step in the screen's logic, without widgets.
void LogicRowChange(benchmark::State &state)
{
    Data();
    TestGroup::Logic logic;
    logic.Open();
    int line = 0;
    for (auto _ : state) {
        logic.CurrentLine = line;
        logic.CurrentGroupChanged();
        benchmark::DoNotOptimize(logic.Tests.size());
        line = (line + 1) % Groups;
    }
}

// The upkeep's two statements, prepared once, in one transaction each time.
void CApiUpkeep(benchmark::State &state)
{
    const QByteArray path = Data().folder.MainDb().toUtf8();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *items = nullptr;
    sqlite3_stmt *lab = nullptr;
    sqlite3_prepare_v2(db, TestItemUpkeep, -1, &items, nullptr);
    sqlite3_prepare_v2(db, LabUpkeep, -1, &lab, nullptr);
    sqlite3_bind_text(lab, 1, "TARVO", -1, SQLITE_STATIC);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_step(items);
        sqlite3_reset(items);
        sqlite3_step(lab);
        sqlite3_reset(lab);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(sqlite3_changes(db));
    }
    sqlite3_finalize(items);
    sqlite3_finalize(lab);
    sqlite3_close(db);
}

BENCHMARK(ScreenRowChange)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(LogicRowChange)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(CApiUpkeep)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    return Bench::RunWithTimes<QApplication>(argc, argv, [](const Bench::TimesReporter &times) {
        const double screen = times.Of("ScreenRowChange/iterations:100");
        const double logic = times.Of("LogicRowChange/iterations:100");
        const double api = times.Of("CApiUpkeep/iterations:100");
        if (screen > 0 && logic > 0 && api > 0)
            std::printf("%d tests, %d result lines, %d groups: row change on the screen %.2f ms, in the logic %.2f ms, "
                        "the two statements through the C API %.2f ms; ratios %.2f and %.2f\n",
                        Tests, Tests * LinesPerTest, Groups, screen * 1e3, logic * 1e3, api * 1e3, screen / api,
                        logic / api);
        Globel::CloseDeredarions();
    });
}
