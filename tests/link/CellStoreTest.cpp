/*
 * Drives messages from a simulated analyser into a real database and checks the rows, first with
 * the window inside the test process, then with the link program run as a process of its own. In
 * the fixture tests the bytes pass from the pseudo-terminal through the window to one connection,
 * and the checks read over a second one, which also plays the competing program by holding a
 * transaction. The process tests see only database rows, files, standard error and the exit code,
 * so they poll for those. They are built only when TARVO_LINK_EXE is defined.
 */
#include "QtPrint.h"
#include "LinkFixture.h"
#include "link/CellText.h"
#include "link/Cls_CellSettings.h"
#include "link/DbCellDatabase.h"
#include "platform/db/InstalledDatabase.h"
#include "link/Frm_CellSettings.h"
#include "link/Frm_TarvoDeredar.h"
#include "platform/db/Connection.h"
#include "platform/serial/CommPort.h"
#include "tests/support/TestDbServer.h"
#include "tests/support/TestProgramFolder.h"

#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <csignal>

namespace {

// The delivered databases in a fresh program folder, port 1 on the analyser.
class CellStore : public ::testing::Test
{
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs on a half-built
    // fixture.
    void SetUp() override
    {
        ASSERT_TRUE(program.IsValid()) << program.Error().toStdString();
        // The first call of Analyser() creates the device, so it has to come before Form_Load
        // opens the port.
        ASSERT_TRUE(folder.Analyser().IsOpen());
        QString error;
        ASSERT_TRUE(db.Open(program.CellDb(), &error)) << error.toStdString();
        reader.Open(program.CellDb()); // TarvoLab's own connection
    }

    std::unique_ptr<Frm_TarvoDeredar> loadWindow()
    {
        auto window = std::make_unique<Frm_TarvoDeredar>(db, settings);
        // With a short wait the received bytes are taken from the port soon after they arrive,
        // which keeps the tests quick.
        window->SetReceiveWait(20);
        window->SetExecutablePath(QString());
        QString error;
        // ASSERT needs a function that returns void, so a failed load is only recorded here and
        // the caller still gets the window.
        EXPECT_TRUE(window->Form_Load(&error)) << error.toStdString();
        return window;
    }

    // Counting over the second connection shows what another program would see, not what the
    // window's own connection believes it has written.
    int rowCount() { return reader.OpenRecordset("SELECT count(*) FROM CellData").Fields(0).Value().toInt(); }

    // The declaration order matters: folder takes its path from program and settings is built on
    // db, so each follows what it needs and is destroyed before it.
    TestProgramFolder program;
    LinkFolder folder{program.Path()};
    DbCellDatabase db;
    Cls_CellSettings settings{db};
    Db::Connection reader;
};

TEST_F(CellStore, AStoredMessageIsOneCellDataRowThatTarvoLabReads)
{
    auto window = loadWindow();
    ASSERT_TRUE(window->MSComm1().PortOpen()) << window->lbl_Message()->text().toStdString();

    // The end mark is the 499th character, one short of the 500 from which a mark completes a
    // message, so the text is kept and no row is written.
    folder.Analyser().Send(AnalyserMessages::WithMarkAt(499, true, "41"));
    ASSERT_TRUE(folder.Analyser().WaitSent());
    // That nothing happens cannot be waited for, so the event loop runs for several times the
    // receive wait of 20 before the count is read.
    Settle(150);
    EXPECT_EQ(rowCount(), 0);
    // The kept text goes with the next message into one row.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    folder.Analyser().Send(AnalyserMessages::Full("00123", "O'BRIEN; DROP TABLE CellData"));
    ASSERT_TRUE(WaitUntil([&] { return window->Lst_Communication()->topLevelItemCount() == 1; }));
    // The second allowed on either side leaves room for a stored time that is less precise than
    // the clock.
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    // VALUES is an SQL keyword, so the column of that name has to stand in brackets.
    Db::Recordset rs = reader.OpenRecordset(
        "SELECT ID, SampleNo, [Values], Cap_Date, Cap_Time, CellType, Captured FROM CellData");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("SampleNo").Value().toString(), "41");
    const QString values = rs.Fields("Values").Value().toString();
    // The row opens with the text of the first, too early message: both messages became one row,
    // and its sample number is the first one, 41.
    EXPECT_TRUE(values.startsWith("RESULTS 60 SID 41PATIENT TEST")) << values.toStdString();
    EXPECT_TRUE(values.contains("PATIENT O'BRIEN; ROP TABE CeataWBC   7.5  ")) << values.toStdString();
    EXPECT_EQ(values, window->Text1()->toPlainText());
    EXPECT_EQ(rs.Fields("Cap_Date").Value(), QVariant(QDate::currentDate()));
    const QDateTime at = rs.Fields("Cap_Time").Value().toDateTime();
    EXPECT_GE(at, before);
    EXPECT_LE(at, after);
    // Date and time are two columns of one capture, so the date part of Cap_Time has to agree with
    // Cap_Date.
    EXPECT_EQ(at.date(), rs.Fields("Cap_Date").Value().toDate());
    EXPECT_EQ(rs.Fields("CellType").Value().toString(), "M60");
    EXPECT_FALSE(rs.Fields("Captured").Value().toBool());
    EXPECT_EQ(rs.Fields("Captured").Value().toInt(), 0);
}

TEST_F(CellStore, ABurstOfMessagesIsStoredInOrder)
{
    auto window = loadWindow();
    QByteArray burst;
    for (int i = 1; i <= 4; ++i)
        burst += AnalyserMessages::Full(QStringLiteral("%1").arg(100 + i));
    // All four go out in a single send, so several may lie in the receive buffer together and have
    // to be separated at their end marks.
    folder.Analyser().Send(burst);
    ASSERT_TRUE(WaitUntil([&] { return rowCount() == 4; }));
    // The rows are sorted by ID, so the comparison below shows the order in which they were
    // inserted.
    Db::Recordset rs = reader.OpenRecordset("SELECT SampleNo FROM CellData ORDER BY ID");
    QStringList got;
    for (; !rs.Eof(); rs.MoveNext())
        got << rs.Fields(0).Value().toString();
    EXPECT_EQ(got, QStringList({"101", "102", "103", "104"}));
}

TEST_F(CellStore, MessagesArrivingWhileAnotherProgramHoldsTheDatabaseAreStoredInOrderAfterIt)
{
    auto window = loadWindow();
    // A short retry interval lets the waiting rows be stored soon after the lock is released.
    window->SetStoreRetryInterval(100);
    const QList<QByteArray> messages = {AnalyserMessages::Full("00201"), AnalyserMessages::Full("00202", "ASHA DEVI"),
                                        AnalyserMessages::Full("00203", "MOHAN")};
    reader.BeginTrans(); // BEGIN IMMEDIATE: the cell-counter screen deleting rows, a backup
    QElapsedTimer held;
    held.start();
    for (const QByteArray &m : messages)
        folder.Analyser().Send(m);
    // The list shows a message as soon as it is queued, so three items appear although none of
    // them is stored yet.
    ASSERT_TRUE(WaitUntil([&] { return window->Lst_Communication()->topLevelItemCount() == 3; }));
    // Holds the lock for at least four busy timeouts counted from BeginTrans. The time already
    // spent is taken off, and qMax turns a negative rest into 0: after one timeout three more are
    // waited, after five none.
    Settle(qMax<qint64>(0, 4 * DbCellDatabase::BusyTimeoutMs - held.elapsed())); // longer than the busy timeout
    EXPECT_EQ(window->Queue().WaitingCount(), 3);
    // This reads over the connection that holds the transaction, so the lock does not stand in its
    // way.
    EXPECT_EQ(rowCount(), 0);
    // The waiting line is added below the port line, with the number of messages and the
    // database's own error text.
    EXPECT_TRUE(window->lbl_Message()->text().endsWith("\r\nStoring waits for the database: 3 waiting (database is locked)"))
        << window->lbl_Message()->text().toStdString();
    reader.CommitTrans();

    // Nothing new is sent after the commit, so the rows can only come from the window's own retry.
    ASSERT_TRUE(WaitUntil([&] { return rowCount() == 3; }));
    Db::Recordset rs = reader.OpenRecordset("SELECT SampleNo, [Values], CellType FROM CellData ORDER BY ID");
    for (const QByteArray &m : messages) {
        ASSERT_FALSE(rs.Eof());
        // The last byte is the end mark and not part of the text, so it is cut off first. The
        // expected values come from the same converter, so this test proves storing and order,
        // while CellTextTest.cpp covers the conversion.
        const CellText::Converted c = CellText::Convert(QString::fromLatin1(m.left(m.size() - 1)));
        EXPECT_EQ(rs.Fields("SampleNo").Value().toString(), c.sampleNo);
        EXPECT_EQ(rs.Fields("Values").Value().toString(), c.values);
        EXPECT_EQ(rs.Fields("CellType").Value().toString(), "M60");
        rs.MoveNext();
    }
    EXPECT_EQ(window->Queue().WaitingCount(), 0);
    // Once the queue is empty the waiting line has to go, leaving the port line alone.
    EXPECT_EQ(window->lbl_Message()->text(), "Deredared...       on Com Port:-1");
}

TEST_F(CellStore, ALongSampleNumberIsStoredWithEveryDigit)
{
    auto window = loadWindow();
    // Both numbers fill the sixteen characters. The first is above 2^53, where a double holds only
    // even whole numbers and would give 9123456789012344; the second loses its leading zeros and
    // becomes 42.
    folder.Analyser().Send(AnalyserMessages::Full("9123456789012345") + AnalyserMessages::Full("0000000000000042"));
    ASSERT_TRUE(WaitUntil([&] { return rowCount() == 2; }));
    Db::Recordset rs = reader.OpenRecordset("SELECT SampleNo FROM CellData ORDER BY ID");
    EXPECT_EQ(rs.Fields(0).Value().toString(), "9123456789012345");
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(0).Value().toString(), "42");
    // TarvoLab finds the rows of a sample by its text.
    EXPECT_EQ(reader.OpenRecordset("SELECT count(*) FROM CellData WHERE SampleNo = ?", {"9123456789012345"})
                  .Fields(0).Value().toInt(), 1);
}

TEST_F(CellStore, OkWritesTheSettingsRowAndCancelAfterRestoreDefaultDoesNot)
{
    // Reads the row afresh at each call and turns the columns into texts, so numbers and strings
    // compare alike, in the order of the SELECT.
    auto current = [&] {
        Db::Recordset rs = reader.OpenRecordset(
            "SELECT portno, Baudrate, parity, databits, stopbits, FlowControls FROM Settings WHERE CellType='M60'");
        QStringList out;
        for (int i = 0; i < rs.FieldCount(); ++i)
            out << rs.Fields(i).Value().toString();
        return out;
    };
    // Fixes the starting point: without it a delivered row that already held the new values would
    // let the later checks pass for nothing.
    ASSERT_EQ(current(), QStringList({"1", "9600", "None", "8", "1", "0"}));
    Serial::CommPort port;
    settings.SetPort(&port);
    {
        Frm_CellSettings form(settings, [](int) { return false; });
        form.Cmb_ComPort()->setEditText("3");
        // On a combo box that is not editable, setCurrentText picks the item with that text and
        // changes nothing when there is none, so a missing choice would show up in the row read
        // back.
        form.Cmb_BaudRate()->setCurrentText("2400");
        form.Cmb_Parity()->setCurrentText("Mark");
        form.Cmb_DataBit()->setCurrentText("7");
        form.Cmb_Stopbits()->setCurrentText("1.5");
        form.Cmb_FlowControl()->setCurrentText("RTS");
        // The buttons are looked up by object name, so renaming one in the form breaks these tests
        // at run time and not at compile time.
        QTest::mouseClick(form.findChild<QPushButton *>("Cmd_Ok"), Qt::LeftButton);
    }
    // Five fields are stored as the text chosen, but the flow control is stored as a number: RTS
    // becomes 2.
    EXPECT_EQ(current(), QStringList({"3", "2400", "Mark", "7", "1.5", "2"}));
    {
        // A new form has to show the stored row, which the parity Mark proves before the defaults
        // are put in.
        Frm_CellSettings form(settings, [](int) { return false; });
        EXPECT_EQ(form.Cmb_Parity()->currentText(), "Mark");
        QTest::mouseClick(form.findChild<QPushButton *>("Cmd_RetstoreDefault"), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QPushButton *>("Cmd_Cancel"), Qt::LeftButton);
    }
    // The defaults were only in the form's fields, so Cancel leaves the row as OK wrote it.
    EXPECT_EQ(current(), QStringList({"3", "2400", "Mark", "7", "1.5", "2"}));
}

TEST_F(CellStore, WithoutTheSettingsRowThePortIsNotOpened)
{
    // The row has to be gone before the window loads, as the port settings are read in Form_Load.
    reader.Execute("DELETE FROM Settings");
    auto window = loadWindow();
    const QString label = window->lbl_Message()->text();
    EXPECT_TRUE(label.startsWith("Deredarion Fail.\r\n")) << label.toStdString();
    // A text longer than the heading line means that a reason follows it; its wording is left
    // open.
    EXPECT_GT(label.size(), int(QString("Deredarion Fail.\r\n").size())); // with the description
    // Form_Load still succeeds without the row, as loadWindow checks; only the port stays closed.
    EXPECT_FALSE(window->MSComm1().PortOpen());
}

TEST_F(CellStore, AMissingOrDamagedDatabaseIsRefused)
{
    DbCellDatabase other;
    QString error;
    EXPECT_FALSE(other.Open(program.FilePath("Data/Nothing.mdb"), &error));
    EXPECT_FALSE(error.isEmpty());
    // SQLite can create a file that is not there. Open must not do so, or a wrong path would turn
    // into an empty database.
    EXPECT_FALSE(QFile::exists(program.FilePath("Data/Nothing.mdb")));

    QFile junk(program.FilePath("Data/Junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file exists and can be read, but 4096 bytes of 'x' do not begin with a database header,
    // so the refusal has to come from the content.
    junk.write(QByteArray(4096, 'x'));
    // Closing writes the buffered bytes to the disk before Open reads the file.
    junk.close();
    // Emptied so that the text checked below comes from this attempt and not from the one before.
    error.clear();
    EXPECT_FALSE(other.Open(junk.fileName(), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The settings row on a server reads back what was written, also when a
// second row of the type is there (a written row moves on the server).
TEST(CellStoreOnServer, TheSettingsRowReadsBackWhatWasWritten)
{
    TARVO_REQUIRE_DB_SERVER();
    Db::Connection admin;
    admin.OpenServer(TestDbServer::FreshLaboratory(TestDbServer::Laboratory::Cell));
    QString error;
    // Adds a further M60 row with a baud rate of its own, so reading and writing have to settle on
    // the same row.
    admin.Execute("INSERT INTO Settings (CellType, portno, Baudrate) VALUES ('M60', 2, '1200')");
    Db::Location location;
    // The connected admin connection supplies the text by which db finds the same server database.
    location.server = admin.Path();
    DbCellDatabase db;
    ASSERT_TRUE(db.Open(location, &error)) << error.toStdString();
    // The three rates differ from each other and from the added row's 1200, so a read that returns
    // an older value or the other row fails.
    for (const char *baud : {"2400", "19200", "4800"}) {
        // The name is written as BAUDRATE and read as baudrate while the column is Baudrate: upper
        // and lower case make no difference.
        ASSERT_TRUE(db.WriteSetting("BAUDRATE", QString::fromLatin1(baud), &error)) << error.toStdString();
        QVariant value;
        ASSERT_TRUE(db.ReadSetting("baudrate", &value, &error)) << error.toStdString();
        EXPECT_EQ(value.toString(), baud);
    }
    // CellType tells which analyser a row belongs to, so it is refused as a setting.
    EXPECT_FALSE(db.WriteSetting("CellType", "X", &error));
    EXPECT_EQ(error, "Unknown setting CellType");
}

#ifdef TARVO_LINK_EXE
// Starts the program itself on a program folder.
void startLink(QProcess &link, const QString &programFolder, const QString &configFolder)
{
    // Starts from the test's own environment, so that library paths and the like stay, and
    // replaces just the three variables below.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set here because a LinkFolder that was given a program folder does not set this variable
    // itself.
    env.insert("TARVO_PROGRAM_FOLDER", programFolder);
    env.insert("XDG_CONFIG_HOME", configFolder);
    // Qt's offscreen platform needs no display, so the program also runs on a machine without a
    // screen.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    link.setProcessEnvironment(env);
    // start() returns before the program runs; callers follow it with waitForStarted or
    // waitForFinished.
    link.start(QStringLiteral(TARVO_LINK_EXE), {});
}

// The program started, and what it has said on standard error so far.
struct SayingLink {
    SayingLink(const QString &programFolder, const QString &configFolder)
    {
        startLink(process, programFolder, configFolder);
    }
    // Waits until standard error holds the text.
    bool Said(const QString &text)
    {
        // Each read takes the output away from the process, so it is added to err and the whole of
        // err is searched. A text split over two reads is still found, and one that came earlier
        // counts at once.
        return WaitUntil([&] {
            err += QString::fromLocal8Bit(process.readAllStandardError());
            return err.contains(text);
        }, 15000);
    }
    // SIGTERM; the exit code, with the last words in err.
    int Terminate()
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        // The rest of the output is read only after the process has ended, so the lines written on
        // the way out are in err too.
        EXPECT_TRUE(process.waitForFinished(10000));
        err += QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitCode();
    }
    // Destroying a QProcess kills a program that still runs, so a test that stops at a failed
    // ASSERT leaves none behind.
    QProcess process;
    // Grows only in Said and Terminate; a check on it sees what had arrived by the last of these
    // calls.
    QString err;
};

// The program itself on a demonstration folder, its port on the analyser.
TEST(LinkProgram, StoresTheAnalysersMessagesAndEndsCleanlyOnSigterm)
{
    TestProgramFolder program(TestProgramFolder::Demo);
    ASSERT_TRUE(program.IsValid()) << program.Error().toStdString();
    LinkFolder folder(program.Path());
    ASSERT_TRUE(folder.Analyser().IsOpen());

    QProcess link;
    startLink(link, program.Path(), folder.dir.filePath("config"));
    ASSERT_TRUE(link.waitForStarted());

    folder.Analyser().Send(AnalyserMessages::Full("00501") + AnalyserMessages::Full("00502"), 64, 2);
    Db::Connection reader;
    reader.Open(program.CellDb());
    // Queries anew at each call, so WaitUntil can poll it while the program writes.
    auto samples = [&] {
        QStringList out;
        Db::Recordset rs = reader.OpenRecordset("SELECT SampleNo FROM CellData ORDER BY ID");
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).Value().toString();
        return out;
    };
    // Waits for at least two rows, so that a surplus row shows in the next check and not as a
    // timeout.
    ASSERT_TRUE(WaitUntil([&] { return samples().size() >= 2; }, 15000)) << link.readAllStandardError().toStdString();
    EXPECT_EQ(samples(), QStringList({"501", "502"}));

    // The autostart folder lies below XDG_CONFIG_HOME, which startLink pointed at this test's own
    // folder, so the user's real one is not touched.
    QFile entry(folder.dir.filePath("config/autostart/TarvoLink.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Exec=\"" + QFileInfo(TARVO_LINK_EXE).absoluteFilePath().toUtf8() + "\""));

    ::kill(pid_t(link.processId()), SIGTERM);
    ASSERT_TRUE(link.waitForFinished(10000));
    // A process ended by the signal itself would report CrashExit, so NormalExit shows that the
    // program handled SIGTERM and left by its own path.
    EXPECT_EQ(link.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(link.exitCode(), 0);
}

// Standard error tells what the hidden window's label says: a port missing
// at start and waited for, messages waiting for a busy database, and at
// exit the sample numbers that could not be stored.
TEST(LinkProgram, SaysOnStandardErrorWhatItWaitsForAndWhatItCouldNotStore)
{
    TestProgramFolder program(TestProgramFolder::Demo);
    ASSERT_TRUE(program.IsValid()) << program.Error().toStdString();
    // Analyser() is not called yet, so the ini names a device that does not exist when the program
    // starts.
    LinkFolder folder(program.Path());
    SayingLink link(program.Path(), folder.dir.filePath("config"));
    ASSERT_TRUE(link.process.waitForStarted());
    const QString &err = link.err;
    ASSERT_TRUE(link.Said("the serial port cannot be opened: " + folder.device)) << err.toStdString();
    EXPECT_TRUE(err.contains("waiting for the port, trying again every 3 s")) << err.toStdString();

    // The call is made for its effect: it creates the device the program is waiting for.
    folder.Analyser();
    ASSERT_TRUE(link.Said("the serial port " + folder.device + " is open again; receiving")) << err.toStdString();
    Db::Connection reader;
    reader.Open(program.CellDb());
    // Holds the write lock from here until after the program has ended.
    reader.BeginTrans();
    folder.Analyser().Send(AnalyserMessages::Full("00602") + AnalyserMessages::Full("00603"));
    // Waiting for the second sample means that both are queued when the signal is sent.
    ASSERT_TRUE(link.Said("sample 603 waits to be stored (2 waiting)")) << err.toStdString();
    EXPECT_TRUE(err.contains("storing waits for the database: database is locked")) << err.toStdString();

    // The lock is still held, so a last attempt to store fails as well. Samples left over do not
    // change the exit code: it stays 0.
    EXPECT_EQ(link.Terminate(), 0);
    EXPECT_TRUE(err.contains("sample 602 not stored: database is locked")) << err.toStdString();
    EXPECT_TRUE(err.contains("sample 603 not stored: database is locked")) << err.toStdString();
    // Rolled back only now, because a lock released before Terminate would let the two samples be
    // stored.
    reader.RollbackTrans();
}

TEST(LinkProgram, EndsWithAnErrorWhenTheCellDataDatabaseIsMissing)
{
    TestProgramFolder program(TestProgramFolder::NoDatabases);
    QProcess link;
    startLink(link, program.Path(), program.FilePath("config"));
    // No signal is sent: the program has to end by itself when it finds no database.
    ASSERT_TRUE(link.waitForFinished(10000));
    EXPECT_EQ(link.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(link.readAllStandardError());
    EXPECT_TRUE(err.contains("CellData.mdb")) << err.toStdString();
    // The failed start must not leave an empty database behind, which the next start would find.
    EXPECT_FALSE(QFile::exists(program.FilePath("Data/CellData.mdb")));
}

// A program folder without database files whose TarvoLab.ini names the cell
// data's server.
void AddCellServer(const QString &programFolder, const QString &server)
{
    // Append keeps the [Serial] section already in the file and creates the file when there is
    // none.
    QFile ini(programFolder + "/TarvoLab.ini");
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[Database]\nCellServer=" + server.toUtf8() + "\n");
}

// The program on the cell data of a database server: every message stored
// there, also one that arrives while the server is away, which waits and
// is stored once the server is back.
TEST(LinkProgram, StoresIntoTheServerAndKeepsWhatArrivesWhileTheServerIsAway)
{
    TARVO_REQUIRE_DB_SERVER();
    const QString server = TestDbServer::FreshLaboratory(TestDbServer::Laboratory::Cell);
    Db::Connection reader; // TarvoLab's connection to the same server
    reader.OpenServer(server);
    TestProgramFolder program(TestProgramFolder::NoDatabases);
    LinkFolder folder(program.Path());
    // Has to follow the LinkFolder, whose constructor writes the ini anew and would wipe the
    // [Database] section.
    AddCellServer(program.Path(), server);
    ASSERT_TRUE(folder.Analyser().IsOpen());

    SayingLink link(program.Path(), folder.dir.filePath("config"));
    ASSERT_TRUE(link.process.waitForStarted());
    const QString &err = link.err;
    // The server's first answer after it came back may be that it went.
    auto samples = [&] {
        QStringList out;
        // While the connection is broken the query throws. The list then comes back short and the
        // next poll asks again, so the error does not end the test.
        try {
            for (Db::Recordset rs = reader.OpenRecordset("SELECT SampleNo FROM CellData ORDER BY ID"); !rs.Eof();
                 rs.MoveNext())
                out << rs.Fields(0).Value().toString();
        } catch (const Db::Error &) {
        }
        return out;
    };
    folder.Analyser().Send(AnalyserMessages::Full("00701"));
    // The first sample is stored before the server stops, so exactly one message waits afterwards.
    ASSERT_TRUE(WaitUntil([&] { return samples().size() == 1; }, 15000)) << link.process.readAllStandardError().toStdString();

    TestDbServer::Stop();
    folder.Analyser().Send(AnalyserMessages::Full("00702"));
    ASSERT_TRUE(link.Said("sample 702 waits to be stored (1 waiting)")) << err.toStdString();
    EXPECT_TRUE(err.contains("The connection to the database server was lost")) << err.toStdString();
    TestDbServer::Start();
    // No further message is sent, so the second row shows that the program connects again and
    // stores by itself.
    ASSERT_TRUE(WaitUntil([&] { return samples().size() == 2; }, 15000)) << err.toStdString();
    EXPECT_EQ(samples(), QStringList({"701", "702"}));

    EXPECT_EQ(link.Terminate(), 0) << err.toStdString();
    // Checked after Terminate, which has by then collected what the program said at exit.
    EXPECT_FALSE(err.contains("not stored")) << err.toStdString();
}

TEST(LinkProgram, EndsWithAnErrorNamingTheSettingWhenTheServerCannotBeReached)
{
    TestProgramFolder program(TestProgramFolder::NoDatabases);
    // PostgreSQL's client takes a host that is a folder path as the place of a local socket. No
    // server listens in the program folder, so the connection fails without using the network.
    AddCellServer(program.Path(), "host=" + program.Path() + " dbname=lab");
    QProcess link;
    startLink(link, program.Path(), program.FilePath("config"));
    ASSERT_TRUE(link.waitForFinished(10000));
    EXPECT_EQ(link.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(link.readAllStandardError());
    EXPECT_TRUE(err.contains("The cell data database on the database server cannot be opened")) << err.toStdString();
    EXPECT_TRUE(err.contains("could not be reached")) << err.toStdString();
    // The message has to name the section and key, so that the user knows which entry to correct.
    EXPECT_TRUE(err.contains("[Database] CellServer")) << err.toStdString();
}
#endif

} // namespace
