// The database layer against the same work done directly with the engine's
// C API, in one run:
//   (a) 10,000 inserts of a 25-column booking row in one transaction,
//   (b) opening a recordset of 10,000 such rows,
//   (c) 1,000 runs of one dialect SELECT with a #date# range and a Like
//       filter (its translation cached after the first run).
// Prints each time and the three ratios (layer / direct).
#include "bench/db/BookingRows.h"
#include "platform/db/Connection.h"
#include "platform/db/jet/JetFunctions.h"

#include <QDate>
#include <QMap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace BenchDb;


// The 24 columns stand in the order of BookingRow's values, because bindDirect binds by position.
// BookingID is left out, so SQLite numbers the rows itself.
const char *kInsertNative =
    "INSERT INTO Booking (BookingCode, RegNo, Dated, Prefix, Patient, Sex, AgeYear, AgeMonth, AgeDay, Doctor, "
    "DoctorID, CentreCode, Sample, Amount, Discount, Paid, IsPrinted, CCode, Bookingtype, Remarks, CollCharges, "
    "SampleBy, DelivaryDate, UserCode) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
const char *kSelectAll = "Select * From Booking";
constexpr int kRows = 10000;


// Owns the temporary folder of the whole run; the database files in it go when the folder object
// is destroyed.
struct Workspace {
    QTemporaryDir dir;
    int files = 0;
    // A new database file with the booking table, optionally filled.
    QString newDatabase(bool fill)
    {
        // The counter gives each call its own file, bench0.db, then bench1.db, so no benchmark
        // finds rows left by another.
        const QString path = dir.filePath(QStringLiteral("bench%1.db").arg(files++));
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // The table is made through the C API and that connection closed before the layer opens
        // the file, so both sides start from the same schema.
        sqlite3_exec(db, kBookingTable, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (fill) {
            Db::Connection c;
            c.Open(path);
            // One transaction holds the whole fill; without it each of the 10,000 inserts would
            // commit by itself.
            c.BeginTrans();
            for (int n = 0; n < kRows; ++n)
                c.Execute(kInsertJet, BookingRow(n));
            c.CommitTrans();
        }
        return path;
    }
};

Workspace &workspace()
{
    // Made on first use and kept until the program exits, so paths handed out earlier stay valid
    // during the run.
    static Workspace w;
    return w;
}

QString &filledDatabase()
{
    // Filled once, on the first call. The four reading benchmarks share this file, so the layer
    // and the direct code read the same rows.
    static QString path = workspace().newDatabase(true);
    return path;
}

// Opens an existing file for the direct side; the caller closes the handle. The settings and the
// functions are applied here because synchronous, foreign_keys and registered functions belong to
// a connection, not to the file.
sqlite3 *openDirect(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    QString error;
    RegisterJetFunctions(db, &error);
    return db;
}

// The direct code binds what a caller holds: texts as UTF-8, dates as their
// stored text, numbers as numbers.
void bindDirect(sqlite3_stmt *st, const QVariantList &values)
{
    // Values count from 0 but SQLite's parameters from 1, hence i + 1.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        switch (v.typeId()) {
        case QMetaType::Int:
            sqlite3_bind_int64(st, i + 1, v.toInt());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(st, i + 1, v.toDouble());
            break;
        case QMetaType::Bool:
            sqlite3_bind_int(st, i + 1, v.toBool() ? 1 : 0);
            break;
        case QMetaType::QDate: {
            // The text dies at the end of this case, before the statement is stepped, so
            // SQLITE_TRANSIENT makes SQLite take its own copy. Row 31 binds Dated as "2024-02-01".
            const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
            sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // The strings of BookingRow come here. A null value would be bound as empty text and
            // not as NULL, but BookingRow has none.
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
    }
}

// Reads every row into memory, as a detached snapshot holds it.
std::vector<QVariant> readAllDirect(sqlite3_stmt *st)
{
    // One flat list, row after row: 10,000 rows of 25 columns give 250,000 values.
    std::vector<QVariant> values;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            // The stored type is asked for each value, as SQLite lets one column hold different
            // types from row to row.
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                values.emplace_back(qlonglong(sqlite3_column_int64(st, c)));
                break;
            case SQLITE_FLOAT:
                values.emplace_back(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT:
                // SQLite's text pointer lasts only until the next step, so the value is copied
                // into a QString here.
                values.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                                      sqlite3_column_bytes(st, c)));
                break;
            case SQLITE_NULL:
                // An invalid QVariant stands for NULL and keeps the later columns in their places.
                values.emplace_back();
                break;
            default:
                values.emplace_back(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)),
                                               sqlite3_column_bytes(st, c)));
            }
        }
    }
    return values;
}

std::vector<QVariantList> &allRows()
{
    // Built before the timed loops start, so the cost of making the QVariants is in neither side's
    // time.
    static std::vector<QVariantList> rows = [] {
        std::vector<QVariantList> r;
        for (int n = 0; n < kRows; ++n)
            r.push_back(BookingRow(n));
        return r;
    }();
    return rows;
}

void InsertLayer(benchmark::State &state)
{
    const auto &rows = allRows();
    for (auto _ : state) {
        // Making the file and opening it stay out of the time. Each iteration needs a new file, or
        // later ones would insert into a table that already holds rows.
        state.PauseTiming();
        Db::Connection db;
        db.Open(workspace().newDatabase(false));
        state.ResumeTiming();
        db.BeginTrans();
        for (const QVariantList &row : rows)
            db.Execute(kInsertJet, row);
        db.CommitTrans();
    }
}

void InsertDirect(benchmark::State &state)
{
    const auto &rows = allRows();
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3 *db = openDirect(workspace().newDatabase(false));
        state.ResumeTiming();
        // IMMEDIATE takes the write lock at once instead of at the first insert.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        // Prepared once for all rows. The reset after each step makes the statement ready again,
        // and bindDirect then overwrites all 24 parameters, so old bindings need no clearing.
        sqlite3_prepare_v2(db, kInsertNative, -1, &st, nullptr);
        for (const QVariantList &row : rows) {
            bindDirect(st, row);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        // Finalized before the close below, since sqlite3_close refuses a connection that still
        // has statements.
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

void OpenRecordsetLayer(benchmark::State &state)
{
    Db::Connection db;
    // The first call fills the file here, ahead of the timed loop.
    db.Open(filledDatabase());
    for (auto _ : state) {
        Db::Recordset rs = db.OpenRecordset(kSelectAll);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}

void OpenRecordsetDirect(benchmark::State &state)
{
    sqlite3 *db = openDirect(filledDatabase());
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        // Compiled again in each iteration, so the direct time covers the whole way from the SQL
        // text to the values in memory.
        sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr);
        std::vector<QVariant> values = readAllDirect(st);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(values.size());
    }
    sqlite3_close(db);
}

void JetSelectLayer(benchmark::State &state)
{
    Db::Connection db;
    db.Open(filledDatabase());
    for (auto _ : state) {
        // The filter fits 364 of the 10,000 rows: March is days 60 to 90 of the 365-day cycle, 13
        // of those days fall on "Ali Khan" or "Anita Sen", and the rows reach March 28 times.
        for (int n = 0; n < 1000; ++n) {
            Db::Recordset rs = db.OpenRecordset(kSelectJet);
            benchmark::DoNotOptimize(rs.RecordCount());
        }
    }
}

void JetSelectDirect(benchmark::State &state)
{
    Db::Connection translator;
    translator.Open(filledDatabase());
    // The dialect is translated once, outside the time, so the direct side runs the same SQL
    // without paying for translation. The bytes are kept in a local because each prepare below
    // reads them.
    const QByteArray sql = translator.Translate(kSelectJet).toUtf8();
    sqlite3 *db = openDirect(filledDatabase());
    for (auto _ : state) {
        for (int n = 0; n < 1000; ++n) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
            std::vector<QVariant> values = readAllDirect(st);
            sqlite3_finalize(st);
            benchmark::DoNotOptimize(values.size());
        }
    }
    sqlite3_close(db);
}

// A fixed count, as every iteration makes a new database file. The reading benchmarks below repeat
// for at least a second instead.
BENCHMARK(InsertLayer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(InsertDirect)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OpenRecordsetLayer)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(OpenRecordsetDirect)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(JetSelectLayer)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(JetSelectDirect)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Keeps the time of each benchmark for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Time by full benchmark name, in the benchmark's own unit. All six use milliseconds, so the
    // times can be divided as they are.
    QMap<QString, double> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            times[QString::fromStdString(run.benchmark_name())] = run.GetAdjustedRealTime();
        // The base class still prints the usual table.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Takes the library's own options out of argv before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Compares by the start of the name, because the library appends the settings: "InsertLayer"
    // is reported as "InsertLayer/iterations:5". No benchmark's name may therefore begin with
    // another's.
    auto ratio = [&](const char *layer, const char *direct) {
        double l = 0, d = 0;
        for (auto it = reporter.times.cbegin(); it != reporter.times.cend(); ++it) {
            if (it.key().startsWith(QLatin1String(layer)))
                l = it.value();
            if (it.key().startsWith(QLatin1String(direct)))
                d = it.value();
        }
        // A direct benchmark that did not run, for instance because a filter left it out, leaves d
        // at 0 and gives 0.00 instead of a division by zero.
        return d > 0 ? l / d : 0.0;
    };
    std::printf("\nRatios of the database layer to the direct C API (goal in brackets):\n");
    // The goals are printed text only; the exit code is 0 whatever the ratios are.
    std::printf("  (a) 10,000 inserts in one transaction:   %.2fx  (1.5x)\n", ratio("InsertLayer", "InsertDirect"));
    std::printf("  (b) recordset of 10,000 rows:            %.2fx  (1.5x)\n", ratio("OpenRecordsetLayer", "OpenRecordsetDirect"));
    std::printf("  (c) 1,000 dialect SELECTs, translation cached: %.2fx  (1.2x)\n", ratio("JetSelectLayer", "JetSelectDirect"));
    benchmark::Shutdown();
    return 0;
}
