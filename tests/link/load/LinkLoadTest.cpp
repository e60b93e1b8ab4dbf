// A day's worth of analyser messages at full speed while TarvoLab lists and
// deletes rows through its own connection: every message is stored once,
// none is lost (a row the link's short busy wait could not place waits and
// is stored a moment later), and TarvoLab never meets a locked database.
#include "../LinkFixture.h"
#include "../QtPrint.h"
#include "link/Cls_CellSettings.h"
#include "link/DbCellDatabase.h"
#include "link/Frm_TarvoDeredar.h"
#include "platform/db/Connection.h"
#include "platform/serial/CommPort.h"
#include "tests/support/TestProgramFolder.h"

#include <QDate>
#include <QSet>
#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

constexpr int kMessages = 2000;

TEST(LinkLoad, EveryMessageIsStoredOnceWhileTarvoLabReadsAndDeletes)
{
    TestProgramFolder program;
    ASSERT_TRUE(program.IsValid()) << program.Error().toStdString();
    LinkFolder folder(program.Path());
    ASSERT_TRUE(folder.Analyser().IsOpen());

    DbCellDatabase db;
    QString error;
    ASSERT_TRUE(db.Open(program.CellDb(), &error)) << error.toStdString();
    Cls_CellSettings settings(db);
    Frm_TarvoDeredar window(db, settings);
    window.SetExecutablePath(QString());
    ASSERT_TRUE(window.Form_Load(&error)) << error.toStdString();
    ASSERT_TRUE(window.MSComm1().PortOpen());
    // Both spies are attached before the first byte is sent, since a spy counts only signals
    // emitted after it was made.
    QSignalSpy handled(&window, &Frm_TarvoDeredar::MessageHandled);
    window.SetStoreRetryInterval(50);
    QSignalSpy notKept(&window, &Frm_TarvoDeredar::NotKept);

    // The cell-counter screen: lists the day's rows not yet captured and
    // deletes every other one it lists, each by its ID.
    std::atomic<bool> stop{false};
    // Guards the two lists while the reader thread may still add to them.
    std::mutex m;
    QStringList deleted;
    QStringList readerErrors;
    std::thread reader([&] {
        // The connection is made, used and closed inside this thread and is not shared with the
        // window's one.
        Db::Connection lab;
        try {
            lab.Open(program.CellDb());
        } catch (const Db::Error &e) {
            std::lock_guard<std::mutex> lock(m);
            readerErrors << e.Description();
            return;
        }
        // An error ends only the current pass and the next one tries again, but it stays in
        // readerErrors and fails the test at the end.
        while (!stop) {
            try {
                Db::Recordset rs = lab.OpenRecordset(
                    "SELECT ID, SampleNo, Cap_Time FROM CellData WHERE Cap_Date = ? AND Captured = ? ORDER BY ID",
                    {QDate::currentDate(), false});
                // Starts afresh on each pass, so the first row listed is always deleted. With IDs
                // 4, 5 and 6, rows 4 and 6 go and 5 stays; on the next pass 5 is listed first and
                // goes too.
                bool tick = false;
                for (; !rs.Eof(); rs.MoveNext()) {
                    tick = !tick;
                    if (!tick)
                        continue;
                    // A sample counts as deleted only if this very statement removed its row, so
                    // the final account cannot count it by mistake.
                    if (lab.Execute("DELETE FROM CellData WHERE ID = ?", {rs.Fields("ID").Value()}) == 1) {
                        std::lock_guard<std::mutex> lock(m);
                        deleted << rs.Fields("SampleNo").Value().toString();
                    }
                }
            } catch (const Db::Error &e) {
                std::lock_guard<std::mutex> lock(m);
                readerErrors << e.Description();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    QByteArray stream;
    for (int i = 1; i <= kMessages; ++i)
        stream += AnalyserMessages::Full(QString::number(i));
    folder.Analyser().Send(stream, 4096);

    // A message can be handled while its row still waits in the queue, so both conditions are
    // needed. A row given up ends the wait at once.
    const bool done = WaitUntil(
        [&] { return (handled.count() >= kMessages && window.Queue().WaitingCount() == 0) || notKept.count() > 0; },
        240000);
    // The reader must be stopped and joined before the assertion below: a failed ASSERT returns
    // from the test, and destroying a thread that is still joinable terminates the whole program.
    stop = true;
    reader.join();
    ASSERT_TRUE(done) << "messages handled: " << handled.count();
    EXPECT_EQ(notKept.count(), 0);
    {
        std::lock_guard<std::mutex> lock(m);
        EXPECT_TRUE(readerErrors.isEmpty()) << readerErrors.join("; ").toStdString();
    }

    QStringList all = deleted;
    Db::Connection check;
    check.Open(program.CellDb());
    for (Db::Recordset rs = check.OpenRecordset("SELECT SampleNo FROM CellData"); !rs.Eof(); rs.MoveNext())
        all << rs.Fields(0).Value().toString();
    // Without a single deletion the two sides never competed for the table, and the rest would
    // prove little.
    EXPECT_GT(deleted.size(), 0);
    // Deleted and remaining rows together are the account. The count alone is not enough: one
    // message lost and another stored twice still gives 2000 entries, but only 1999 different
    // ones.
    ASSERT_EQ(all.size(), kMessages);
    const QSet<QString> unique(all.begin(), all.end());
    EXPECT_EQ(unique.size(), kMessages);
    for (int i = 1; i <= kMessages; ++i)
        ASSERT_TRUE(unique.contains(QString::number(i))) << i;
}

} // namespace
