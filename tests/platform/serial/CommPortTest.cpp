/*
 * Exercises CommPort against a pseudo-terminal instead of real hardware. The fixture writes an ini
 * file that maps port 3 to a link path, and a PtyAnalyser created on that path makes the device
 * appear, so it has to exist before the port is opened. Bytes sent by the analyser's thread reach
 * the port's buffer while the test runs the event loop, which is why the waits process events
 * until a deadline.
 */
#include "platform/serial/CommPort.h"
#include "platform/serial/Utility.h"
#include "PtyAnalyser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder whose TarvoLab.ini maps port 3 to a device link.
class SerialFolder : public ::testing::Test
{
protected:
    // The variable and the ini file have to be in place before a test asks for port 3. The file is
    // flushed and closed when ini goes out of scope here, ahead of the test body.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("TARVO_PROGRAM_FOLDER", dir.path().toLocal8Bit());
        device = dir.filePath(QStringLiteral("ttyM60-%1").arg(QCoreApplication::applicationPid()));
        QFile ini(dir.filePath("TarvoLab.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Serial]\nCom3=" + device.toLocal8Bit() + "\n");
    }
    // The environment is shared by the whole process, and the folder is deleted with the fixture.
    void TearDown() override { qunsetenv("TARVO_PROGRAM_FOLDER"); }

    // Collects input until expected bytes have come or 5 seconds have passed. A timeout returns
    // what there is, so the caller's comparison reports the shortfall. The inner loop empties the
    // buffer, as one Input may take just part of it.
    QByteArray readAll(Serial::CommPort &port, int expected)
    {
        QByteArray got;
        QDeadlineTimer deadline(5000);
        while (got.size() < expected && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            while (port.InBufferCount() > 0)
                got += port.Input();
        }
        return got;
    }

    QTemporaryDir dir;
    QString device;
};

TEST_F(SerialFolder, PortNumbersMapToDevicesThroughTheInstallationSetting)
{
    // Port 3 comes from the ini file; the others fall back to ttyS with the number less one, so 12
    // gives ttyS11.
    EXPECT_EQ(Serial::CommPort::DevicePath(3), device);
    EXPECT_EQ(Serial::CommPort::DevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(Serial::CommPort::DevicePath(12), "/dev/ttyS11");

    EXPECT_FALSE(Utility::ComPortExists(3)); // the link is not there yet
    PtyAnalyser analyser(device);
    ASSERT_TRUE(analyser.IsOpen()) << analyser.Error().toStdString();
    EXPECT_TRUE(Utility::ComPortExists(3));
    EXPECT_FALSE(Utility::ComPortExists(0));
}

TEST_F(SerialFolder, EveryByteArrivesAsOneCharacterWithTheReceiveEvent)
{
    PtyAnalyser analyser(device);
    ASSERT_TRUE(analyser.IsOpen());
    Serial::CommPort port;
    ASSERT_TRUE(port.SetPortNumber(3));
    ASSERT_TRUE(port.SetSettings("9600,n,8,1"));
    QString error;
    ASSERT_TRUE(port.Open(&error)) << error.toStdString();
    EXPECT_TRUE(port.PortOpen());
    // Set up before anything is sent, so the first event is caught.
    QSignalSpy events(&port, &Serial::CommPort::OnComm);

    // All 256 values, among them NUL, CR, XON and XOFF, which a terminal line not in raw mode
    // could change or swallow.
    QByteArray all;
    for (int c = 0; c < 256; ++c)
        all.append(char(c));
    analyser.Send(all);
    ASSERT_TRUE(analyser.WaitSent());
    EXPECT_EQ(readAll(port, all.size()), all);
    ASSERT_GE(events.count(), 1);
    EXPECT_EQ(events.first().first().toInt(), int(Serial::CommPort::ComEvReceive));

    // One character a read when the input length is 1.
    port.SetInputLen(1);
    analyser.Send("AB\x03");
    ASSERT_TRUE(analyser.WaitSent());
    // WaitSent tells that the bytes were written, not that the port has read them, so the buffer
    // is awaited separately.
    QDeadlineTimer deadline(5000);
    while (port.InBufferCount() < 3 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(port.InBufferCount(), 3);
    EXPECT_EQ(port.Input(), "A");
    EXPECT_EQ(port.Input(), "B");
    EXPECT_EQ(port.Input(), "\x03");
    EXPECT_EQ(port.InBufferCount(), 0);

    port.Close();
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_TRUE(port.Input().isEmpty());
    EXPECT_TRUE(analyser.ReadBack().isEmpty()); // nothing is ever sent back
}

TEST_F(SerialFolder, RefusedValuesLeaveThePortAsItWas)
{
    Serial::CommPort port;
    // The order matters: the refused settings follow the last accepted one, 2400,Odd,5,1, which
    // must therefore still stand after the loop. Each refused text spoils one part: parity, data
    // bits, speed, a missing stop field, or stop bits.
    const struct { const char *text; bool ok; } cases[] = {
        {"9600,n,8,1", true},  {"19200,E,7,2", true}, {"1200,None,8,1.5", true},
        {"2400,Odd,5,1", true}, {"9600,x,8,1", false}, {"9600,n,4,1", false},
        {"abc,n,8,1", false},  {"9600,n,8", false},   {"9600,n,8,3", false},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_EQ(port.SetSettings(c.text, &error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty()) << c.text;
        }
    }
    EXPECT_EQ(port.Settings(), "2400,Odd,5,1");
    EXPECT_FALSE(port.SetHandshaking(4));
    EXPECT_TRUE(port.SetHandshaking(3));
    EXPECT_EQ(port.Handshaking(), 3);
    EXPECT_FALSE(port.SetPortNumber(0));
    // The refused 0 leaves the initial port number, 1.
    EXPECT_EQ(port.PortNumber(), 1);
}

TEST_F(SerialFolder, OpeningAMissingDeviceFailsWithItsDescription)
{
    // No analyser exists yet, so the link is missing; the same port object must open once it
    // appears.
    Serial::CommPort port;
    ASSERT_TRUE(port.SetPortNumber(3));
    QString error;
    EXPECT_FALSE(port.Open(&error));
    EXPECT_TRUE(error.contains(device)) << error.toStdString();
    EXPECT_FALSE(port.PortOpen());

    PtyAnalyser analyser(device);
    ASSERT_TRUE(port.Open(&error)) << error.toStdString();
    EXPECT_FALSE(port.SetPortNumber(4)); // not while open
    EXPECT_FALSE(port.Open(&error));     // already open
    EXPECT_TRUE(port.PortOpen());
}

TEST_F(SerialFolder, ADeviceThatGoesAwayClosesThePortOnce)
{
    // Held by pointer so that the far end can be destroyed in mid-test.
    auto analyser = std::make_unique<PtyAnalyser>(device);
    Serial::CommPort port;
    ASSERT_TRUE(port.SetPortNumber(3));
    ASSERT_TRUE(port.Open());
    analyser->Send("AB\x03");
    // The three bytes must be in the port's buffer before the hang-up, since the end of the test
    // expects to take them.
    QDeadlineTimer arrived(5000);
    while (port.InBufferCount() < 3 && !arrived.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QSignalSpy events(&port, &Serial::CommPort::OnComm);
    analyser.reset(); // the other end hangs up
    // Runs the full 300 ms instead of stopping at the first event, so that repeated events would
    // be counted.
    QDeadlineTimer deadline(300);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_FALSE(port.LostReason().isEmpty());
    EXPECT_LE(events.count(), 3); // no endless stream of events
    ASSERT_GE(events.count(), 1);
    EXPECT_EQ(events.last().first().toInt(), int(Serial::CommPort::ComEvError));
    // What was read before the loss is still there to be taken.
    EXPECT_EQ(port.InBufferCount(), 3);
    EXPECT_EQ(port.Input(), "AB\x03");
    EXPECT_EQ(port.InBufferCount(), 0);
}

} // namespace
