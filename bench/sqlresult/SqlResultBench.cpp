// The SQL result window on 200,000 result lines: the time from the SQL
// text to the grid shown, beside the same rows fetched through the SQLite
// C API with every value read. Prints both and their ratio.
#include "bench/BenchTimes.h"
#include "bench/MainDbBench.h"
#include "core/GlobelData.h"
#include "core/widgets/Frm_SqlResult.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int Rows = 200000;
const char *const Query = "SELECT * FROM TESTRESULT";

// SQLite generates the rows itself: the recursive query counts from 1 to Rows, and each column is
// worked out from that number. Row 30, for example, is dated 2026-12-05, as 30 % 26 is 4.
// QString::arg replaces only the lowest-numbered marker, %1, so the %02d meant for SQLite's printf
// stays.
struct Fixture : Bench::MainDb {
    Fixture()
    {
        Globel::Deredarion().ExecuteNative(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO TestResult (BookingID, BookingCode, RegNo, Dated, ItemOrder, TestID, Item, TestValue, "
            "Unit, Normal, Result, IsFill, Formula, RefValue) "
            "SELECT i / 7, i / 7, i % 150, '2026-12-' || printf('%02d', 1 + i % 26), i % 7, 1 + i % 4, "
            "'Item number ' || (i % 7), CAST(i % 97 AS TEXT) || '.5', 'g/dL', '12.0 - 17.0', '', 1, 'HGB', '' FROM n")
                                               .arg(Rows));
    }
};

Fixture &Data()
{
    static Fixture fixture;
    return fixture;
}

// A new form is built in each iteration, so its construction counts too. Processing the events
// makes the grid lay out and paint before the iteration ends.
void GridShown(benchmark::State &state)
{
    Data();
    for (auto _ : state) {
        Frm_SqlResult form;
        form.SetRecordSource(QString::fromLatin1(Query));
        form.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.DataGrid1()->model()->rowCount());
    }
}

void CApiFetch(benchmark::State &state)
{
    // Calling Data() here also fills the table if GridShown has not run yet. The file is opened
    // once, outside the loop, so connecting is not timed.
    const QByteArray path = Data().folder.MainDb().toUtf8();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, Query, -1, &st, nullptr);
        // Adding up the lengths gives the values read a use, and DoNotOptimize below keeps the sum
        // from being discarded.
        long long bytes = 0;
        const int cols = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < cols; ++c)
                bytes += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}

// A fixed count makes the library add "/iterations:5" to the benchmark's name. The look-ups in
// main use that full name, so a change of the count must be made there as well.
BENCHMARK(GridShown)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CApiFetch)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return Bench::RunWithTimes<QApplication>(argc, argv, [](const Bench::TimesReporter &times) {
        const double grid = times.Of("GridShown/iterations:5");
        const double api = times.Of("CApiFetch/iterations:5");
        if (grid > 0 && api > 0)
            std::printf("%d rows: grid shown %.1f ms, C API fetch %.1f ms, ratio %.2f\n", Rows, grid * 1e3, api * 1e3,
                        grid / api);
        // Runs whether or not a ratio was printed, so the databases are also closed after a run of
        // just one benchmark.
        Globel::CloseDeredarions();
    });
}
