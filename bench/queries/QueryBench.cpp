// The selects of the screens and reports on ten years of a busy laboratory
// and on a folder of one day, in one run, through Db::Connection (so the
// dialect translator is part of what is measured).
//
//   bench_queries [--filter TEXT] [--without INDEX,...] [--before] [--explain] [--root DIR]
//
// Prints per statement the median time on both folders, their ratio and the
// rows returned, then the statements over 10 ms and over 100 ms on ten
// years and the ones that miss their goal: a screen's select at most 10 ms,
// a report over a day or a month at most 100 ms, each (but what reads a
// month or a year) at most 5 times its time on one day; what reads all
// history by its nature is measured without a limit.
//
// The generated folders are cached under build/bench-data (made at the
// first run, about a minute). --without drops the named indexes for this
// run, --before puts back the indexes and saved queries of a database made
// before they were rewritten (the next run without it upgrades the folders
// again), --explain prints the plan of each statement over 10 ms.
#include "bench/labdata/LabData.h"
#include "bench/queries/Statements.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace QueryBench;

namespace {

struct Timing {
    double ms = 0;
    int rows = 0;
    QString error;
};

Timing Time(Db::Connection &db, const Statement &s, const Values &v)
{
    Timing t;
    const QVariantList params = s.params(v);
    std::vector<double> runs;
    QElapsedTimer total;
    total.start();
    try {
        // The first run also translates and fills the caches; it counts
        // only when it is the one run a slow statement gets.
        QElapsedTimer once;
        once.start();
        t.rows = db.OpenRecordset(s.sql, params).RecordCount();
        const double first = once.nsecsElapsed() / 1e6;
        while (runs.size() < 25 && (runs.size() < 3 || total.elapsed() < 300)) {
            if (first > 1000 && !runs.empty())
                break;
            once.restart();
            db.OpenRecordset(s.sql, params);
            runs.push_back(once.nsecsElapsed() / 1e6);
        }
    } catch (const Db::Error &e) {
        t.error = e.Description();
        return t;
    }
    std::sort(runs.begin(), runs.end());
    t.ms = runs[runs.size() / 2];
    return t;
}

struct Folder {
    QString path;
    Db::Connection main, cell;
    Values values;
};

bool OpenFolder(Folder &f, const LabData::Plan &plan, const QString &root)
{
    QString error;
    f.path = LabData::CachedFolder(root, plan, &error);
    if (f.path.isEmpty()) {
        std::fprintf(stderr, "bench_queries: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// Runs native statements on a folder's main database without the layer.
bool RunScript(const QString &path, const QString &script)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char *message = nullptr;
    const bool ok = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "bench_queries: %s\n", message ? message : "failed");
    sqlite3_free(message);
    sqlite3_close_v2(db);
    return ok;
}

// The indexes, views and triggers of a database made before the rewrite.
bool PutBackOldDefinitions(const QString &mainPath)
{
    QFile fixture(QStringLiteral(TARVO_SOURCE_DIR "/tests/core/fixtures/schema-before-upgrade.sql"));
    if (!fixture.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_queries: cannot read %s\n", qPrintable(fixture.fileName()));
        return false;
    }
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(mainPath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    QString drops;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master WHERE type IN ('view', 'index') AND sql IS NOT NULL",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        drops += QStringLiteral("DROP %1 IF EXISTS \"%2\";")
                     .arg(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))),
                          QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))));
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return RunScript(mainPath, QStringLiteral("BEGIN;") + drops + QString::fromUtf8(fixture.readAll())
                                   + QStringLiteral(";COMMIT;"));
}

const char *KindName(Kind k)
{
    return k == Kind::Screen ? "screen" : k == Kind::Report ? "report" : "history";
}

void Explain(Db::Connection &db, const Statement &s, const Values &v)
{
    Q_UNUSED(v);
    try {
        std::printf("      sql: %s\n", qPrintable(db.Translate(s.sql)));
        Db::Recordset rs = db.OpenRecordsetNative(QStringLiteral("EXPLAIN QUERY PLAN ") + db.Translate(s.sql),
                                                  s.params(v));
        for (; !rs.Eof(); rs.MoveNext())
            std::printf("      plan: %s\n", qPrintable(rs.Value(3).toString()));
    } catch (const Db::Error &e) {
        std::printf("      plan: %s\n", qPrintable(e.Description()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString filter, root = QStringLiteral(TARVO_BENCH_DATA);
    QStringList without;
    bool before = false, explain = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--filter") && i + 1 < args.size())
            filter = args[++i];
        else if (args[i] == QLatin1String("--without") && i + 1 < args.size())
            without = args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (args[i] == QLatin1String("--root") && i + 1 < args.size())
            root = args[++i];
        else if (args[i] == QLatin1String("--before"))
            before = true;
        else if (args[i] == QLatin1String("--explain"))
            explain = true;
        else {
            std::fputs("usage: bench_queries [--filter TEXT] [--without INDEX,...] [--before] [--explain] [--root DIR]\n",
                       stderr);
            return 2;
        }
    }

    Folder ten, day;
    QElapsedTimer setup;
    setup.start();
    if (!OpenFolder(ten, LabData::TenYears(), root) || !OpenFolder(day, LabData::OneDay(), root))
        return 1;
    for (Folder *f : {&ten, &day}) {
        const QString mainPath = QDir(f->path).filePath(QStringLiteral("Data.mdb"));
        if (before && !PutBackOldDefinitions(mainPath))
            return 1;
        for (const QString &index : without)
            if (!RunScript(mainPath, QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(index)))
                return 1;
        try {
            f->main.Open(mainPath);
            f->cell.Open(QDir(f->path).filePath(QStringLiteral("Data/CellData.mdb")));
            f->values = Values::Read(f->main, f->cell);
        } catch (const Db::Error &e) {
            std::fprintf(stderr, "bench_queries: %s: %s\n", qPrintable(f->path), qPrintable(e.Description()));
            return 1;
        }
    }
    std::printf("ten years: %s\none day:   %s\n(folders ready in %.1f s)%s%s\n\n", qPrintable(ten.path),
                qPrintable(day.path), setup.elapsed() / 1000.0, before ? "  [indexes and views from before]" : "",
                without.isEmpty() ? "" : qPrintable(QStringLiteral("  [without %1]").arg(without.join(QLatin1Char(',')))));

    struct Row {
        const Statement *s;
        Timing ten, day;
    };
    std::vector<Row> rows;
    std::printf("%-8s %-52s %10s %9s %7s %9s %6s\n", "kind", "statement", "10y ms", "1d ms", "ratio", "10y rows",
                "1d rows");
    for (const Statement &s : Statements()) {
        if (!filter.isEmpty() && !QString::fromUtf8(s.where).contains(filter, Qt::CaseInsensitive))
            continue;
        Row r{&s, Time(s.cell ? ten.cell : ten.main, s, ten.values), Time(s.cell ? day.cell : day.main, s, day.values)};
        if (!r.ten.error.isEmpty() || !r.day.error.isEmpty()) {
            std::printf("%-8s %-52s failed: %s\n", KindName(s.kind), s.where,
                        qPrintable(r.ten.error.isEmpty() ? r.day.error : r.ten.error));
            continue;
        }
        std::printf("%-8s %-52s %10.3f %9.3f %7.1f %9d %6d\n", KindName(s.kind), s.where, r.ten.ms, r.day.ms,
                    r.ten.ms / std::max(r.day.ms, 0.001), r.ten.rows, r.day.rows);
        if (explain && r.ten.ms > 10)
            Explain(s.cell ? ten.cell : ten.main, s, ten.values);
        rows.push_back(r);
    }

    int over10 = 0, over100 = 0;
    QStringList misses;
    for (const Row &r : rows) {
        over10 += r.ten.ms > 10;
        over100 += r.ten.ms > 100;
        const double limit = r.s->kind == Kind::Screen ? 10 : r.s->kind == Kind::Report ? 100 : -1;
        // Below a millisecond the ratio says more about noise than growth;
        // a month or a year holds 30 or 365 times the rows of the one-day
        // folder, so what reads one is held to its limit only.
        const QString where = QString::fromUtf8(r.s->where);
        const bool month = where.contains(QLatin1String("(month)")) || where.contains(QLatin1String("(year)"));
        const bool slow = limit > 0 && r.ten.ms > limit;
        const bool grows = limit > 0 && !month && r.ten.ms > 1 && r.ten.ms > 5 * r.day.ms;
        if (slow || grows)
            misses.append(QStringLiteral("  %1 %2: %3 ms (one day %4 ms)%5")
                              .arg(QLatin1String(KindName(r.s->kind)), QString::fromUtf8(r.s->where))
                              .arg(r.ten.ms, 0, 'f', 3)
                              .arg(r.day.ms, 0, 'f', 3)
                              .arg(slow ? QStringLiteral(" over its limit") : QStringLiteral(" over 5x one day")));
    }
    std::vector<Row> slowest = rows;
    std::sort(slowest.begin(), slowest.end(), [](const Row &a, const Row &b) { return a.ten.ms > b.ten.ms; });
    std::printf("\n%zu selects on ten years: %d over 10 ms, %d over 100 ms\n", rows.size(), over10, over100);
    std::printf("slowest ten:\n");
    for (size_t i = 0; i < slowest.size() && i < 10; ++i)
        std::printf("  %10.3f ms  %-8s %s\n", slowest[i].ten.ms, KindName(slowest[i].s->kind), slowest[i].s->where);
    std::printf("goal misses: %lld\n%s", qlonglong(misses.size()), qPrintable(misses.join(QLatin1Char('\n'))));
    std::printf("%s", misses.isEmpty() ? "" : "\n");
    return 0;
}
