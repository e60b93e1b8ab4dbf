#pragma once
// The analyser for tests: a pseudo-terminal pair whose slave side the link
// program opens as its serial port, reached through a symbolic link named
// like a serial device. Bytes are written on the master side by a thread of
// its own, so that the program's event loop keeps reading while a long
// stream is sent.
#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class PtyAnalyser
{
public:
    // Opens the pair and makes the symbolic link linkPath to the slave
    // (none when linkPath is empty).
    explicit PtyAnalyser(const QString &linkPath = QString());
    ~PtyAnalyser();

    bool IsOpen() const { return m_master >= 0; }
    QString Error() const { return m_error; }
    QString SlavePath() const { return m_slavePath; }
    QString LinkPath() const { return m_linkPath; }

    // Queues bytes to be written in pieces of chunk bytes (0: all at once)
    // with pauseMs between the pieces. Returns at once.
    void Send(const QByteArray &bytes, int chunk = 0, int pauseMs = 0);
    // Queues bytes written at once; the moment just before their write is
    // kept for LastStamp (for timing what follows a given byte).
    void SendStamped(const QByteArray &bytes);
    std::chrono::steady_clock::time_point LastStamp();

    // Waits until everything queued was written; false on a write failure.
    bool WaitSent(int timeoutMs = 30000);

    // Bytes the program sent to the analyser (it never should).
    QByteArray ReadBack();

private:
    struct Job { QByteArray bytes; int chunk; int pause; bool stamp = false; };
    void run();

    int m_master = -1;
    int m_slaveKeep = -1; // keeps the slave side alive while nobody has it open
    QString m_slavePath;
    QString m_linkPath;
    QString m_error;

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    bool m_failed = false;
    std::chrono::steady_clock::time_point m_stamp;
    std::thread m_thread;
};

// Messages as the analyser sends them: lines ended by CR, the model mark
// "MICROS60" in the trailer, the whole ended by ETX.
namespace AnalyserMessages {

// A full result message for the sample number (digits as sent, e.g.
// "00123") and patient; the date as ddmmyyyy. Laid out as the analyser
// sends it: values right-justified in 5 and followed by a flag, the sample
// number 16 wide, the name 20 wide, curves of 128 bytes (codes 30-255).
QByteArray Full(const QString &sampleId, const QString &patient = QStringLiteral("RAVI KUTTAN"),
                const QString &ddmmyyyy = QStringLiteral("21122026"));

// One result line: code, blank, the value right-justified in 5, blank, the
// flag (a blank for none).
QByteArray ResultLine(char code, const QByteArray &value, char flag = ' ');
// One curve line: code, blank, the curve's bytes (128 of them from the
// analyser).
QByteArray CurveLine(char code, const QByteArray &bytes);

// A message whose "MICROS60" begins at the 1-based position markAt, then
// ETX; it holds a SID line when withSid.
QByteArray WithMarkAt(int markAt, bool withSid = true, const QString &sampleId = QStringLiteral("77"));

} // namespace AnalyserMessages
