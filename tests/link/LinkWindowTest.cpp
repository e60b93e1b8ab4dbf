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
        window = std::make_unique<Frm_TarvoDeredar>(db, settings);
        window->SetReceiveWait(20);
        window->SetExecutablePath(folder.dir.filePath("bin/TarvoLink"));
    }
    void TearDown() override { window.reset(); }

    // Loads the window with the analyser on port 1.
    void load()
    {
        ASSERT_TRUE(folder.Analyser().IsOpen()) << folder.Analyser().Error().toStdString();
        QString error;
        ASSERT_TRUE(window->Form_Load(&error)) << error.toStdString();
        window->show();
        window->hide();
    }

    int items() const { return window->Lst_Communication()->topLevelItemCount(); }
    QString item(int i) const { return window->Lst_Communication()->topLevelItem(i)->text(0); }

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
    EXPECT_EQ(window->MSComm1().Settings(), "9600,n,8,1");
    EXPECT_EQ(window->MSComm1().Handshaking(), 0);
    EXPECT_TRUE(db.cursorOpen);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Tarvo Deredar (Interfacing)");

    EXPECT_EQ(window->TrayIcon()->toolTip(), "TarvoCell#M60 ");
    EXPECT_EQ(window->TrayIcon()->contextMenu(), window->Main());
    ASSERT_EQ(window->Main()->actions().size(), 1);
    EXPECT_EQ(window->Main()->actions().first()->text(), "Exit");
    EXPECT_FALSE(window->TrayIcon()->icon().isNull());
    // A left click or a double click on the icon does nothing.
    emit window->TrayIcon()->activated(QSystemTrayIcon::Trigger);
    emit window->TrayIcon()->activated(QSystemTrayIcon::DoubleClick);
    Settle(20);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->MSComm1().PortOpen());

    QFile entry(Autostart::EntryPath(folder.dir.filePath("bin/TarvoLink")));
    EXPECT_EQ(QFileInfo(entry).fileName(), "TarvoLink.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Exec=\"" + folder.dir.filePath("bin/TarvoLink").toUtf8() + "\"\n"));
}

TEST_F(LinkWindow, StartingFromAnotherFolderRewritesTheAutostartEntry)
{
    const QString first = folder.dir.filePath("one/TarvoLink");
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
    ASSERT_TRUE(window->Form_Load(&error));
    const QString label = window->lbl_Message()->text();
    EXPECT_TRUE(label.startsWith("Deredarion Fail.\r\n" + folder.device + "-absent")) << label.toStdString();
    EXPECT_FALSE(window->MSComm1().PortOpen());

    window->Exit();
    EXPECT_TRUE(db.closed);
    EXPECT_FALSE(window->TrayIcon()->isVisible());
}

TEST_F(LinkWindow, WithoutASettingsRowTheLoadSaysDeredarionFail)
{
    db.hasRow = false;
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
    EXPECT_FALSE(window->Form_Load(&error));
    EXPECT_EQ(error, "no such table: CellData");
}

TEST_F(LinkWindow, TheMarkAtThe500thCharacterStoresOneRow)
{
    load();
    folder.Analyser().Send(AnalyserMessages::WithMarkAt(500, true, "42"));
    ASSERT_TRUE(WaitUntil([&] { return items() == 1; }));
    ASSERT_EQ(db.rows.size(), 1);
    EXPECT_EQ(db.rows[0].sampleNo, "42");
    EXPECT_EQ(db.rows[0].cellType, "M60");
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
    ASSERT_TRUE(WaitUntil([&] { return window->Framer().GatheredText().size() == early.size() - 1; }));
    Settle(100);
    EXPECT_EQ(items(), 0);
    EXPECT_TRUE(db.rows.isEmpty());
}

TEST_F(LinkWindow, AShortMessageThenAFullOneAreStoredTogether)
{
    load();
    folder.Analyser().Send("R\ru 5\rMICROS60\r\x03");
    folder.Analyser().Send(AnalyserMessages::Full("00077"));
    ASSERT_TRUE(WaitUntil([&] { return items() == 1; }));
    ASSERT_EQ(db.rows.size(), 1);
    EXPECT_TRUE(db.rows[0].values.startsWith("R SID 5")) << db.rows[0].values.toStdString();
    EXPECT_EQ(db.rows[0].sampleNo, "5"); // the first SID counts
    EXPECT_EQ(db.rows[0].values.count("SID"), 2);
}

TEST_F(LinkWindow, ABurstOfMessagesGivesThatManyRowsInOrder)
{
    load();
    QByteArray burst;
    for (int i = 1; i <= 5; ++i)
        burst += AnalyserMessages::Full(QStringLiteral("%1").arg(i, 5, 10, QChar('0')));
    folder.Analyser().Send(burst);
    ASSERT_TRUE(WaitUntil([&] { return items() == 5; }));
    ASSERT_EQ(db.rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(db.rows[i].sampleNo, QString::number(i + 1));
        EXPECT_EQ(item(i), QStringLiteral("0000%1 - RAVI KUMAR - 21/12/2026").arg(i + 1));
    }
}

TEST_F(LinkWindow, APacedMessageSpreadOverManyReadsIsStoredOnce)
{
    load();
    folder.Analyser().Send(AnalyserMessages::Full("00009"), 37, 3);
    ASSERT_TRUE(WaitUntil([&] { return items() == 1; }));
    Settle(100);
    ASSERT_EQ(db.rows.size(), 1);
    EXPECT_EQ(db.rows[0].sampleNo, "9");
}

TEST_F(LinkWindow, AMessageWithoutSidAddsAnEmptyItemAndNoRow)
{
    load();
    folder.Analyser().Send(AnalyserMessages::WithMarkAt(520, false));
    ASSERT_TRUE(WaitUntil([&] { return items() == 1; }));
    EXPECT_EQ(item(0), "");
    EXPECT_TRUE(db.rows.isEmpty());
    EXPECT_TRUE(window->Text1()->toPlainText().startsWith("RESULTS 60 PATIENT TEST"));
}

TEST_F(LinkWindow, AFailedAppendIsShownAndReceptionGoesOn)
{
    load();
    QSignalSpy failed(window.get(), &Frm_TarvoDeredar::StoreFailed);
    db.failAppend = true;
    folder.Analyser().Send(AnalyserMessages::Full("00031"));
    ASSERT_TRUE(WaitUntil([&] { return failed.count() == 1; }));
    EXPECT_TRUE(window->lbl_Message()->text().contains("database is locked"));
    EXPECT_TRUE(window->lbl_Message()->text().contains("31"));

    db.failAppend = false;
    folder.Analyser().Send(AnalyserMessages::Full("00032"));
    ASSERT_TRUE(WaitUntil([&] { return db.rows.size() == 1; }));
    EXPECT_EQ(db.rows[0].sampleNo, "32");
    EXPECT_EQ(items(), 2);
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
    EXPECT_GT(window->MSComm1().InBufferCount(), 0);
    EXPECT_TRUE(window->Framer().GatheredText().isEmpty());
    EXPECT_EQ(items(), 0);
}

TEST_F(LinkWindow, ExitFromTheMenuClosesThePortTheDatabaseAndTheIcon)
{
    load();
    ASSERT_TRUE(window->MSComm1().PortOpen());
    window->Main()->actions().first()->trigger();
    EXPECT_FALSE(window->MSComm1().PortOpen());
    EXPECT_FALSE(window->TrayIcon()->isVisible());
    EXPECT_TRUE(db.closed);
}

} // namespace
