// Create Backup of ten years of a busy laboratory: the online copy of
// Data.mdb into a new file beside a plain copy of the file, in one run, and
// the longest wait of a writer that commits one row after another on a
// connection of its own while the online copy runs.
//   bench_backup [--root DIR]
#include "bench/labdata/LabData.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char **argv)
{
    QString root = QStringLiteral(TARVO_BENCH_DATA);
    // The bound i + 1 < argc guarantees a value after the option, so a trailing --root is ignored;
    // when it is given twice, the last one counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--root") == 0)
            root = QString::fromLocal8Bit(argv[i + 1]);
    QString error;
    const QString folder = LabData::CachedFolder(root, LabData::TenYears(), &error);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString data = QDir(folder).filePath(QStringLiteral("Data.mdb"));
    // Both copies go into this directory, which is deleted with its contents when out goes out of
    // scope.
    QTemporaryDir out(QDir(root).filePath(QStringLiteral("backup-XXXXXX")));
    try {
        Db::Connection main;
        main.Open(data);
        // Moves the pages still in the write-ahead log into Data.mdb and empties the log, since
        // the plain copy takes only the main file.
        main.ExecuteNative(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const auto bookings = main.OpenRecordsetNative(QStringLiteral("SELECT count(*) FROM Booking")).Value(0);

        QElapsedTimer timer;
        timer.start();
        if (!QFile::copy(data, out.filePath(QStringLiteral("plain.mdb"))))
            throw std::runtime_error("plain copy failed");
        const double plainMs = timer.nsecsElapsed() / 1e6;
        QFile::remove(out.filePath(QStringLiteral("plain.mdb")));

        // Shared by the two threads: main sets stop, the writer updates the other two, and main
        // reads and resets them.
        std::atomic<bool> stop{false};
        std::atomic<qint64> longestNs{0};
        std::atomic<int> writes{0};
        std::thread writer([&] {
            Db::Connection w;
            w.Open(data);
            QElapsedTimer t;
            while (!stop) {
                // The time covers the whole transaction from begin to commit, so waiting for a
                // lock held by the copy is included.
                t.start();
                w.BeginTrans();
                w.ExecuteNative(QStringLiteral("INSERT INTO Sqldump (SqlStr) VALUES ('bench backup writer')"));
                w.CommitTrans();
                const qint64 took = t.nsecsElapsed();
                longestNs = std::max<qint64>(longestNs, took);
                ++writes;
            }
        });
        // The writer first runs alone for 200 ms to give a figure to compare with. Each
        // exchange(0) then returns that figure and restarts the count, so the later numbers belong
        // to the copy.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const qint64 longestBefore = longestNs.exchange(0);
        const int writesBefore = writes.exchange(0);
        timer.restart();
        main.BackupTo(out.filePath(QStringLiteral("Data.mdb")));
        const double backupMs = timer.nsecsElapsed() / 1e6;
        stop = true;
        // The writer finishes its current transaction before it sees stop. Joining comes before
        // the DELETE, as a later insert would otherwise stay in the cached data, and it makes the
        // counters final for printing.
        writer.join();
        main.ExecuteNative(QStringLiteral("DELETE FROM Sqldump WHERE SqlStr = 'bench backup writer'"));

        std::printf("Data.mdb: %.0f MB, %lld bookings\n", QFileInfo(data).size() / 1e6,
                    static_cast<long long>(bookings.toLongLong()));
        std::printf("plain copy of the file:      %9.1f ms\n", plainMs);
        // A plain copy of 600 ms and an online copy of 900 ms print a ratio of 1.50.
        std::printf("online copy (Create Backup): %9.1f ms  (ratio %.2f)\n", backupMs, backupMs / plainMs);
        std::printf("writer meanwhile: %d commits, longest %.1f ms (before the copy: %d commits in 200 ms, "
                    "longest %.1f ms)\n",
                    int(writes), longestNs / 1e6, writesBefore, longestBefore / 1e6);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
