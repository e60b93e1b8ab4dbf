/*
 * Tests the window from the serial port to the appended rows, with a real pseudo-terminal on one
 * side and an in-memory database on the other. Bytes sent by the analyser wait in the port's
 * buffer, are drained into the framer, converted, listed and appended, and each test looks at one
 * or more of these stages. The fake database can be made to fail while the window runs, which
 * shows the queue and its retries. The event loop turns only inside WaitUntil and Settle, so
 * results that depend on received bytes or timers appear only there.
 */
#include "QtPrint.h"
#include "FakeCellDatabase.h"
#include "LinkFixture.h"
#include "link/Cls_CellSettings.h"
#include "link/Frm_TarvoDeredar.h"
#include "platform/serial/CommPort.h"
#include "platform/system/Autostart.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class LinkWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.dir.isValid());
        // Built here but not loaded, so a test can still change the settings row or the retry
        // intervals before Form_Load uses them.
        window = std::make_unique<Frm_TarvoDeredar>(db, settings);
        window->SetReceiveWait(20);
        window->SetExecutablePath(folder.dir.filePath("bin/TarvoLink"));
    }
    // The window goes first, while the database, the settings and the device it works with still
    // exist.
    void TearDown() override { window.reset(); }

    // Loads the window with the analyser on port 1.
    void load()
    {
        // The device has to exist before Form_Load, or the port would start in the waiting state.
        ASSERT_TRUE(folder.Analyser().IsOpen()) << folder.Analyser().Error().toStdString();
        QString error;
        ASSERT_TRUE(window->Form_Load(&error)) << error.toStdString();
        window->show();
        window->hide();
    }

    int items() const { return window->Lst_Communication()->topLevelItemCount(); }
    QString item(int i) const { return window->Lst_Communication()->topLevelItem(i)->text(0); }

    // Comes first because its constructor points XDG_CONFIG_HOME at a private folder, which has to
    // be done before a window can write an autostart entry.
    LinkFolder folder;
    FakeCellDatabase db;
    Cls_CellSettings settings{db};
    std::unique_ptr<Frm_TarvoDeredar> window;
};

TEST_F(LinkWindow, LoadOpensThePortWritesTheAutostartEntryAndHidesBehindTheIcon)
{
    load();
    EXPECT_EQ(window->lbl_Message()->text(), "Deredared...       on Com Port:-1");
    EXPECT_TRUE(window->MSComm1().PortOpen());
    // Put together from the row's baud rate, parity, data bits and stop bits; the parity None is
    // shortened to n.
    EXPECT_EQ(window->MSComm1().Settings(), "9600,n,8,1");
    EXPECT_EQ(window->MSComm1().Handshaking(), 0);
    EXPECT_TRUE(db.cursorOpen);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Tarvo Deredar (Interfacing)");

    EXPECT_EQ(window->TrayIcon()->toolTip(), "TarvoCell#M60 \nListening on port 1 (" + folder.device + ")");
    EXPECT_EQ(window->TrayIcon()->contextMenu(), window->Main());
    // Exit is the only entry, so the tests may fetch it as the first action.
    ASSERT_EQ(window->Main()->actions().size(), 1);
    EXPECT_EQ(window->Main()->actions().first()->text(), "Exit");
    EXPECT_FALSE(window->TrayIcon()->icon().isNull());
    // A left click or a double click on the icon does nothing.
    emit window->TrayIcon()->activated(QSystemTrayIcon::Trigger);
    emit window->TrayIcon()->activated(QSystemTrayIcon::DoubleClick);
    Settle(20);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->MSComm1().PortOpen());

    // The entry is named after the program file, so bin/TarvoLink gives TarvoLink.desktop.
    QFile entry(Autostart::EntryPath(folder.dir.filePath("bin/TarvoLink")));
    EXPECT_EQ(QFileInfo(entry).fileName(), "TarvoLink.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Exec=\"" + folder.dir.filePath("bin/TarvoLink").toUtf8() + "\"\n"));
}

TEST_F(LinkWindow, StartingFromAnotherFolderRewritesTheAutostartEntry)
{
    const QString first = folder.dir.filePath("one/TarvoLink");
    // Both paths end in the same file name and so share one entry, which the second write
    // replaces. The folder names hold a blank, a per cent sign and a dollar sign because each
    // needs its own treatment in Exec. The four backslashes in the expected literal are two in the
    // file.
    const QString moved = folder.dir.filePath("two words/100% $HOME/TarvoLink");
    ASSERT_TRUE(Autostart::Write(first));
    ASSERT_TRUE(Autostart::Write(moved));
    QFile entry(Autostart::EntryPath(moved));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_FALSE(text.contains("/one/"));
    // Quoted for the blank, $ escaped for the shell rules of Exec, % doubled.
    EXPECT_TRUE(text.contains("Exec=\"" + folder.dir.filePath("two words/100%% \\\\$HOME/TarvoLink") + "\"\n"))
        << text.toStdString();
}

TEST_F(LinkWindow, APortThatCannotBeOpenedIsShownAndExitStillEndsCleanly)
{
    db.row["portno"] = 2; // mapped to a device that does not exist
    QString error;
    // A port that does not open is no reason to fail the load: the window stays and shows the
    // device path.
    ASSERT_TRUE(window->Form_Load(&error));
    const QString label = window->lbl_Message()->text();
    EXPECT_TRUE(label.startsWith("Deredarion Fail.\r\n" + folder.device + "-absent")) << label.toStdString();
    EXPECT_FALSE(window->MSComm1().PortOpen());

    // Exit has to work without an open port too and still close the database.
    window->Exit();
    EXPECT_TRUE(db.closed);
    EXPECT_FALSE(window->TrayIcon()->isVisible());
}

TEST_F(LinkWindow, WithoutASettingsRowTheLoadSaysDeredarionFail)
{
    db.hasRow = false;
    // The device is there, so only the missing row can keep the port closed.
    folder.Analyser();
    QString error;
    ASSERT_TRUE(window->Form_Load(&error));
    EXPECT_EQ(window->lbl_Message()->text(), "Deredarion Fail.\r\nNo current record.");
    EXPECT_FALSE(window->MSComm1().PortOpen());
}

TEST_F(LinkWindow, ACursorThatCannotBeOpenedFailsTheLoad)
{
    db.failOpen = true;
    folder.Analyser();
    QString error;
    // Unlike a port failure, this one ends the load with false and passes on the database's text,
    // since nothing could be stored without the cell data.
    EXPECT_FALSE(window->Form_Load(&error));
    EXPECT_EQ(error, "no such table: CellData");
}

TEST_F(LinkWindow, TheMarkAtThe500thCharacterStoresOneRow)
{
    load();
    // 500 is the first position at which the end mark completes a message; the next test takes
    // 499.
    folder.Analyser().Send(AnalyserMessages::WithMarkAt(500, true, "42"));
    ASSERT_TRUE(WaitUntil([&] { return items() == 1; }));
    ASSERT_EQ(db.rows.size(), 1);
    EXPECT_EQ(db.rows[0].sampleNo, "42");
    EXPECT_EQ(db.rows[0].cellType, "M60");
    // The framer has to be empty after a complete message, or its text would run into the next
    // row.
    EXPECT_TRUE(window->Framer().GatheredText().isEmpty());
    EXPECT_EQ(window->Text1()->toPlainText(), db.rows[0].values);
    EXPECT_TRUE(folder.Analyser().ReadBack().isEmpty()); // nothing goes to the analyser
}

TEST_F(LinkWindow, TheMarkAtThe499thCharacterStoresNothingAndKeepsTheText)
{
    load();
    const QByteArray early = AnalyserMessages::WithMarkAt(499, true, "41");
    folder.Analyser().Send(early);
    ASSERT_TRUE(folder.Analyser().WaitSent());
    // One less than was sent, because the end mark itself is not kept.
    ASSERT_TRUE(WaitUntil([&] { return window->Framer().GatheredText().size() == early.size() - 1; }));
    // Gives a wrongly started store the time to show itself before the checks for nothing.
    Settle(100);
    EXPECT_EQ(items(), 0);
    EXPECT_TRUE(db.rows.isEmpty());
}

TEST_F(LinkWindow, AShortMessageThenAFullOneAreStoredTogether)
{
    load();
    // Far shorter than 500 characters, so its end mark completes nothing and the text waits for
    // the next message.
    folder.Analyser().Send("R\ru 5\rMICROS60\r\x03");
    folder.Analyser().Send(AnalyserMessages::Full("00077"));
    ASSERT_TRUE(WaitUntil([&] { return items() == 1; }));
    ASSERT_EQ(db.rows.size(), 1);
    EXPECT_TRUE(db.rows[0].values.startsWith("R SID 5")) << db.rows[0].values.toStdString();
    EXPECT_EQ(db.rows[0].sampleNo, "5"); // the first SID counts
    // The second SID stays in the stored text although it does not decide the sample number.
    EXPECT_EQ(db.rows[0].values.count("SID"), 2);
}

TEST_F(LinkWindow, ABurstOfMessagesGivesThatManyRowsInOrder)
{
    load();
    QByteArray burst;
    // Pads to five digits, so 1 is sent as 00001. The list shows the number as sent, the row holds
    // it without zeros.
    for (int i = 1; i <= 5; ++i)
        burst += AnalyserMessages::Full(QStringLiteral("%1").arg(i, 5, 10, QChar('0')));
    folder.Analyser().Send(burst);
    ASSERT_TRUE(WaitUntil([&] { return items() == 5; }));
    ASSERT_EQ(db.rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(db.rows[i].sampleNo, QString::number(i + 1));
        EXPECT_EQ(item(i), QStringLiteral("0000%1 - RAVI KUTTAN - 21/12/2026").arg(i + 1));
    }
}

TEST_F(LinkWindow, APacedMessageSpreadOverManyReadsIsStoredOnce)
{
    load();
    folder.Analyser().Send(AnalyserMessages::Full("00009"), 37, 3);
    ASSERT_TRUE(WaitUntil([&] { return items() == 1; }));
    // Waits on after the first item, so that a second row made from the same message would be
    // noticed.
    Settle(100);
    ASSERT_EQ(db.rows.size(), 1);
    EXPECT_EQ(db.rows[0].sampleNo, "9");
}

TEST_F(LinkWindow, AMessageWithoutSidAddsAnEmptyItemAndNoRow)
{
    load();
    folder.Analyser().Send(AnalyserMessages::WithMarkAt(520, false));
    ASSERT_TRUE(WaitUntil([&] { return items() == 1; }));
    // The message is still counted in the list, but with an empty text, since the list line needs
    // a SID.
    EXPECT_EQ(item(0), "");
    EXPECT_TRUE(db.rows.isEmpty());
    EXPECT_TRUE(window->Text1()->toPlainText().startsWith("RESULTS 60 PATIENT TEST"));
}

TEST_F(LinkWindow, MessagesTheDatabaseRefusesWaitAndAreStoredInOrderWhenItIsFree)
{
    load();
    window->SetStoreRetryInterval(50);
    // The spy has to exist before the messages are sent, as it records only signals emitted after
    // it was made.
    QSignalSpy waits(window.get(), &Frm_TarvoDeredar::StoreWaits);
    db.failAppend = true;
    folder.Analyser().Send(AnalyserMessages::Full("00031") + AnalyserMessages::Full("00032"));
    ASSERT_TRUE(WaitUntil([&] { return items() == 2; }));
    EXPECT_TRUE(db.rows.isEmpty());
    EXPECT_EQ(waits.count(), 2);
    EXPECT_TRUE(item(1).startsWith("00032")); // listed: it is kept
    const QString waiting = "Storing waits for the database: 2 waiting (database is locked)";
    EXPECT_EQ(window->lbl_Message()->text(), "Deredared...       on Com Port:-1\r\n" + waiting);
    EXPECT_TRUE(window->TrayIcon()->toolTip().endsWith("\n" + waiting)) << window->TrayIcon()->toolTip().toStdString();
    // Three retry intervals of 50 ms, so several attempts fail and must neither lose nor store
    // anything.
    Settle(150); // retried, still refused
    EXPECT_TRUE(db.rows.isEmpty());

    db.failAppend = false;
    // A new message comes in while two older ones wait. It has to go behind them, which the order
    // 31, 32, 33 shows.
    folder.Analyser().Send(AnalyserMessages::Full("00033"));
    ASSERT_TRUE(WaitUntil([&] { return db.rows.size() == 3; }));
    EXPECT_EQ(db.rows[0].sampleNo, "31");
    EXPECT_EQ(db.rows[1].sampleNo, "32");
    EXPECT_EQ(db.rows[2].sampleNo, "33");
    EXPECT_LE(db.rows[0].captured, db.rows[2].captured);
    EXPECT_EQ(window->lbl_Message()->text(), "Deredared...       on Com Port:-1");
    EXPECT_TRUE(window->TrayIcon()->toolTip().contains("\nLast sample stored: 33 at "));
}

TEST_F(LinkWindow, PastTheBoundAWaitingMessageIsNotKeptAndSaysSo)
{
    load();
    // So long that no retry takes place during the test; what is stored later comes from Exit.
    window->SetStoreRetryInterval(60000);
    // With room for two, samples 1 and 2 wait while 3 and 4 are turned away and reported; those
    // already waiting are not pushed out.
    window->Queue().SetBound(2);
    QSignalSpy notKept(window.get(), &Frm_TarvoDeredar::NotKept);
    db.failAppend = true;
    for (int i = 1; i <= 4; ++i)
        folder.Analyser().Send(AnalyserMessages::Full(QString::number(i)));
    ASSERT_TRUE(WaitUntil([&] { return items() == 4; }));
    EXPECT_EQ(window->Queue().WaitingSamples(), QStringList({"1", "2"}));
    ASSERT_EQ(notKept.count(), 2);
    EXPECT_EQ(notKept[0][0].toString(), "3");
    EXPECT_EQ(notKept[1][0].toString(), "4");
    // A message that is not kept still gets its item, but an empty one, so the list does not claim
    // it.
    EXPECT_EQ(item(2), "");
    EXPECT_TRUE(window->lbl_Message()->text().endsWith("\r\n2 not kept: too many waiting"));

    // Exit tries once more: the two that waited are stored.
    db.failAppend = false;
    // Exit stores the queue before it closes the database; the other way round the two would be
    // lost.
    window->Exit();
    ASSERT_EQ(db.rows.size(), 2);
    EXPECT_EQ(db.rows[1].sampleNo, "2");
    EXPECT_TRUE(db.closed);
}

TEST_F(LinkWindow, APortThatGoesAwayIsOpenedAgainWhenTheDeviceComesBack)
{
    load();
    window->SetPortRetryInterval(100);
    window->SetReceiveWait(60000); // read, not yet drained, when the line goes
    // A whole message and half of the next, then the analyser is switched off.
    const QByteArray second = AnalyserMessages::Full("00051");
    // Half of the second message has no end mark, so it can never become a row by itself.
    const QByteArray sent = AnalyserMessages::Full("00050") + second.left(second.size() / 2);
    folder.Analyser().Send(sent);
    // All bytes are in the port's buffer and none is drained, which is the state the loss of the
    // line has to cope with.
    ASSERT_TRUE(WaitUntil([&] { return window->MSComm1().InBufferCount() == sent.size(); }));
    folder.DropAnalyser();
    ASSERT_TRUE(WaitUntil([&] { return !window->MSComm1().PortOpen(); }));
    // The buffer has to be emptied into the framer when the line is lost, without waiting for the
    // receive wait of 60000.
    ASSERT_EQ(db.rows.size(), 1); // the whole one is stored all the same
    EXPECT_EQ(db.rows[0].sampleNo, "50");
    const QString label = window->lbl_Message()->text();
    EXPECT_TRUE(label.startsWith("The serial port " + folder.device + " was lost: ")) << label.toStdString();
    EXPECT_TRUE(label.endsWith("\r\nWaiting for the port, trying again every 0.1 s.")) << label.toStdString();
    EXPECT_TRUE(window->TrayIcon()->toolTip().startsWith("TarvoCell#M60 \nWaiting for the port " + folder.device + "\n"));
    // The half message is thrown away, because its rest will not come and it would otherwise be
    // put in front of the next one.
    EXPECT_TRUE(window->Framer().GatheredText().isEmpty());
    // About three retry intervals, so failed attempts come before the one that succeeds.
    Settle(300); // tried, still absent

    folder.Analyser(); // a new one on the same device path
    ASSERT_TRUE(WaitUntil([&] { return window->MSComm1().PortOpen(); }));
    EXPECT_EQ(window->lbl_Message()->text(), "Deredared...       on Com Port:-1");
    // Back to the short wait, or the next message would lie in the buffer for a minute.
    window->SetReceiveWait(20);
    folder.Analyser().Send(AnalyserMessages::Full("00052"));
    ASSERT_TRUE(WaitUntil([&] { return db.rows.size() == 2; }));
    EXPECT_EQ(db.rows[1].sampleNo, "52");
    EXPECT_EQ(db.rows[1].values.count("SID"), 1); // nothing of the unfinished one
}

TEST_F(LinkWindow, ADeviceMissingAtStartIsOpenedWhenItAppears)
{
    window->SetPortRetryInterval(100);
    QString error;
    // Analyser() has not been called, so the device is absent, yet the load succeeds and the
    // window goes on trying.
    ASSERT_TRUE(window->Form_Load(&error));
    EXPECT_FALSE(window->MSComm1().PortOpen());
    const QString label = window->lbl_Message()->text();
    EXPECT_TRUE(label.startsWith("Deredarion Fail.\r\n" + folder.device)) << label.toStdString();
    // The interval is shown in seconds: 100 ms appear as 0.1 s.
    EXPECT_TRUE(label.endsWith("\r\nWaiting for the port, trying again every 0.1 s.")) << label.toStdString();

    folder.Analyser();
    // The window opens the port on a retry; the test does not load it a second time.
    ASSERT_TRUE(WaitUntil([&] { return window->MSComm1().PortOpen(); }));
    folder.Analyser().Send(AnalyserMessages::Full("00053"));
    ASSERT_TRUE(WaitUntil([&] { return db.rows.size() == 1; }));
    EXPECT_EQ(db.rows[0].sampleNo, "53");
}

TEST_F(LinkWindow, EventsOtherThanReceiveAreIgnored)
{
    load();
    window->SetReceiveWait(60000); // no drain happens by itself in this test
    folder.Analyser().Send(AnalyserMessages::Full("1"));
    ASSERT_TRUE(folder.Analyser().WaitSent());
    ASSERT_TRUE(WaitUntil([&] { return window->MSComm1().InBufferCount() > 0; }));
    window->MSComm1_OnComm(Serial::CommPort::ComEvError);
    window->MSComm1_OnComm(1004);
    Settle(50);
    // A whole message is waiting, so a drain started by either event would have emptied the buffer
    // and changed the framer or the list.
    EXPECT_GT(window->MSComm1().InBufferCount(), 0);
    EXPECT_TRUE(window->Framer().GatheredText().isEmpty());
    EXPECT_EQ(items(), 0);
}

TEST_F(LinkWindow, ExitFromTheMenuClosesThePortTheDatabaseAndTheIcon)
{
    load();
    ASSERT_TRUE(window->MSComm1().PortOpen());
    // trigger() runs the action before it returns, so the checks follow at once without waiting.
    window->Main()->actions().first()->trigger();
    EXPECT_FALSE(window->MSComm1().PortOpen());
    EXPECT_FALSE(window->TrayIcon()->isVisible());
    EXPECT_TRUE(db.closed);
}

} // namespace
