// Time from a message's ETX on the serial line to its committed CellData
// row, beside a bare SQLite insert of the same row into the same file.
//
// The link program waits 500 ms after a receive event before it reads (its
// fixed pacing); the ETX-to-row figure is measured without that wait and
// once with it, so the cost of reading, framing, converting and storing
// stands on its own.
#include "PtyAnalyser.h"
#include "bench/BenchTimes.h"
#include "link/Cls_CellSettings.h"
#include "link/CellText.h"
#include "link/DbCellDatabase.h"
#include "link/Frm_TarvoDeredar.h"
#include "platform/db/Connection.h"
#include "tests/support/TestProgramFolder.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Keyed by benchmark name: record fills it during a run, summarise and main read it. The names
// given by the benchmarks must match the keys spelled out in main, or main finds an empty list.
std::map<std::string, std::vector<double>> g_samples; // milliseconds per row

// Keeps the figure in milliseconds for the closing report and hands it to the library in seconds,
// so 2.5 ms goes in as 0.0025. The benchmarks are registered with UseManualTime, so this is the
// time the library reports.
void record(benchmark::State &state, const std::string &name, double ms)
{
    g_samples[name].push_back(ms);
    state.SetIterationTime(ms / 1000.0);
}

// Sorts a copy and takes the element at size / 2, the upper of the two middle ones for an even
// count: index 150 of 300 samples.
void summarise(benchmark::State &state, const std::string &name)
{
    std::vector<double> v = g_samples[name];
    if (v.empty())
        return;
    std::sort(v.begin(), v.end());
    state.counters["median_ms"] = v[v.size() / 2];
    state.counters["worst_ms"] = v.back();
}

// A program folder whose port 1 is the pseudo-terminal analyser.
struct LinkSetup
{
    // Members are destroyed in reverse order, so the window goes before the settings and database
    // it was built with, and the analyser before the folder that holds its device path.
    TestProgramFolder program;
    std::unique_ptr<PtyAnalyser> analyser;
    DbCellDatabase db;
    std::unique_ptr<Cls_CellSettings> settings;
    std::unique_ptr<Frm_TarvoDeredar> window;
    int handled = 0;

    // Stops at the first step that fails. The ini file naming the device is written and closed
    // before the window loads, and a loaded window counts as started only if its port is open too.
    bool start(int receiveWait)
    {
        if (!program.IsValid())
            return false;
        const QString device = program.FilePath(QStringLiteral("ttyBench-%1").arg(QCoreApplication::applicationPid()));
        QFile ini(program.FilePath("TarvoLab.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        ini.write("[Serial]\nCom1=" + device.toLocal8Bit() + "\n");
        ini.close();
        analyser = std::make_unique<PtyAnalyser>(device);
        QString error;
        if (!analyser->IsOpen() || !db.Open(program.CellDb(), &error))
            return false;
        settings = std::make_unique<Cls_CellSettings>(db);
        window = std::make_unique<Frm_TarvoDeredar>(db, *settings);
        window->SetReceiveWait(receiveWait);
        window->SetExecutablePath(QString());
        // The lambda holds this, so a LinkSetup must stay where it is while its window lives.
        QObject::connect(window.get(), &Frm_TarvoDeredar::MessageHandled, [this] { ++handled; });
        return window->Form_Load(&error) && window->MSComm1().PortOpen();
    }
};

// Runs this thread's event loop until done() holds, or returns false after 30 seconds. The window
// does its work inside processEvents, so a plain sleep would stall it. A condition that already
// holds returns at once.
bool spin(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// The argument is the receive wait in milliseconds. The message body is sent and gathered first,
// so the timed part starts at the stamp of the ETX and ends when the window reports the message
// handled.
void EtxToCommittedRow(benchmark::State &state)
{
    const int wait = int(state.range(0));
    const std::string name = "etx_to_row/wait:" + std::to_string(wait);
    LinkSetup setup;
    if (!setup.start(wait)) {
        state.SkipWithError("cannot set up the link program");
        return;
    }
    int sample = 0;
    for (auto _ : state) {
        QByteArray message = AnalyserMessages::Full(QString::number(++sample));
        message.chop(1); // the ETX goes on its own, timed
        setup.analyser->Send(message);
        setup.analyser->WaitSent();
        // The body is in and gathered; only the ETX remains.
        if (!spin([&] { return setup.window->MSComm1().InBufferCount() == 0
                            && setup.window->Framer().GatheredText().size() == message.size(); })) {
            state.SkipWithError("the message body did not arrive");
            return;
        }
        // Read before the ETX is sent, so the rise of the counter cannot be missed.
        const int before = setup.handled;
        setup.analyser->SendStamped("\x03");
        spin([&] { return setup.handled > before; });
        const Clock::time_point end = Clock::now();
        record(state, name, std::chrono::duration<double, std::milli>(end - setup.analyser->LastStamp()).count());
    }
    summarise(state, name);
}

// A message that arrived while another program held the write lock: time
// from the lock's release to the message's committed row, at the default
// retry interval.
void LockReleaseToCommittedRow(benchmark::State &state)
{
    const std::string name = "lock_release_to_row";
    LinkSetup setup;
    if (!setup.start(0)) {
        state.SkipWithError("cannot set up the link program");
        return;
    }
    Db::Connection other;
    other.Open(setup.program.CellDb());
    int sample = 0;
    for (auto _ : state) {
        other.BeginTrans();
        // Taken while the other connection's transaction is open; the message then has to be
        // handled and also be the one entry left waiting in the queue.
        const int before = setup.handled;
        setup.analyser->Send(AnalyserMessages::Full(QString::number(++sample)));
        if (!spin([&] { return setup.handled > before && setup.window->Queue().WaitingCount() == 1; })) {
            // Gives up the lock before leaving, as the benchmark ends here.
            other.RollbackTrans();
            state.SkipWithError("the message did not wait");
            return;
        }
        // Released at a random moment of the retry cycle.
        const QDeadlineTimer hold(std::rand() % Frm_TarvoDeredar::StoreRetryMs);
        // Waits through the event loop, so the window keeps retrying while the lock is held.
        spin([&] { return hold.hasExpired(); });
        other.CommitTrans();
        const Clock::time_point released = Clock::now();
        // An empty queue means the row was stored. The figure includes what was left of the retry
        // interval at the release.
        spin([&] { return setup.window->Queue().WaitingCount() == 0; });
        record(state, name, std::chrono::duration<double, std::milli>(Clock::now() - released).count());
    }
    summarise(state, name);
}

// The baseline: one prepared insert, run once per iteration with no explicit transaction, so each
// step commits its own row.
void BareSqliteInsert(benchmark::State &state)
{
    const std::string name = "bare_sqlite_insert";
    TestProgramFolder program;
    sqlite3 *db = nullptr;
    // Opened without the create flag, so a missing database is an error and not a new empty file.
    if (!program.IsValid()
        || sqlite3_open_v2(QFile::encodeName(program.CellDb()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the cell-data database");
        return;
    }
    sqlite3_busy_timeout(db, 5000);
    // In WAL mode with synchronous FULL each commit syncs the log, and that sync is part of the
    // measured time.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO CellData (SampleNo, \"Values\", Cap_Date, Cap_Time, CellType) VALUES (?,?,?,?,?)",
                       -1, &st, nullptr);
    // Converted once, outside the loop, with the closing ETX cut off; the cost of conversion stays
    // out of the baseline.
    const QByteArray values =
        CellText::Convert(QString::fromLatin1(AnalyserMessages::Full("1").chopped(1))).values.toUtf8();
    int sample = 0;
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        const QByteArray no = QByteArray::number(++sample);
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray date = now.date().toString("yyyy-MM-dd").toLatin1();
        const QByteArray time = now.toString("yyyy-MM-dd HH:mm:ss").toLatin1();
        // SQLITE_TRANSIENT makes SQLite copy the text, as these arrays live for one iteration
        // only.
        sqlite3_bind_text(st, 1, no.constData(), int(no.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, values.constData(), int(values.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, time.constData(), int(time.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, "M60", 3, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            // Leaves by break and not return, so the statement and the connection are still closed
            // below.
            break;
        }
        // The statement must be reset before the next iteration can bind to it again.
        sqlite3_reset(st);
        record(state, name, std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    summarise(state, name);
}

BENCHMARK(EtxToCommittedRow)->Arg(0)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
// Ten runs at half a second of waiting take about 5 seconds; 300 would take 150.
BENCHMARK(EtxToCommittedRow)->Arg(500)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LockReleaseToCommittedRow)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareSqliteInsert)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

double median(const std::vector<double> &samples)
{
    std::vector<double> v = samples;
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double worst(const std::vector<double> &v)
{
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char **argv)
{
    return Bench::RunWithTimes<QApplication>(argc, argv, [](const Bench::TimesReporter &) {
        // A benchmark left out by a filter has no entry; operator[] then adds an empty list, and
        // median and worst give 0 for it.
        const auto &link = g_samples["etx_to_row/wait:0"];
        const auto &paced = g_samples["etx_to_row/wait:500"];
        const auto &bare = g_samples["bare_sqlite_insert"];
        const auto &released = g_samples["lock_release_to_row"];
        std::printf("\nETX to committed row (no receive wait): median %.3f ms, worst %.3f ms\n", median(link), worst(link));
        std::printf("ETX to committed row (500 ms receive wait): median %.3f ms, worst %.3f ms\n", median(paced), worst(paced));
        std::printf("Bare SQLite insert of the same row:       median %.3f ms, worst %.3f ms\n", median(bare), worst(bare));
        std::printf("Lock released to waiting row committed:  median %.3f ms, worst %.3f ms\n", median(released),
                    worst(released));
        // Guards the division when the bare insert did not run.
        if (median(bare) > 0)
            std::printf("Ratio link / bare insert (median): %.2f\n", median(link) / median(bare));
    });
}
