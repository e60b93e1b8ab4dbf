/*
 * Plays the instrument's end of a serial line and builds the messages it sends. The constructor
 * opens a raw pseudo-terminal pair, links its slave side and starts a single writer thread. Send
 * and SendStamped append jobs to a queue guarded by m_mutex; run takes them in order, and WaitSent
 * sleeps on the same condition variable until the queue is empty and no job is under way. The
 * functions in AnalyserMessages just return bytes, which the caller passes to Send.
 */
#include "PtyAnalyser.h"

#include <QFile>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// There are two kinds of failure. Without a pair, IsOpen is false and no thread runs; if just the
// link fails, the pair is open and working but Error is set. Callers that need the link have to
// check both.
PtyAnalyser::PtyAnalyser(const QString &linkPath)
{
    int master = -1;
    int slave = -1;
    char name[256] = {0};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    struct termios tio;
    // Raw mode keeps the bytes as they are. Otherwise the line could echo them to the master, turn
    // CR into LF and take the ETX (03) as the interrupt character.
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    m_master = master;
    m_slaveKeep = slave;
    m_slavePath = QString::fromLocal8Bit(name);
    if (!linkPath.isEmpty()) {
        // QFile::link does not replace an existing file, so a link left from an earlier run has to
        // go first.
        QFile::remove(linkPath);
        if (!QFile::link(m_slavePath, linkPath))
            m_error = QStringLiteral("cannot link %1").arg(linkPath);
        m_linkPath = linkPath;
    }
    // Started last, when m_master is set, because run uses it without the lock.
    m_thread = std::thread([this] { run(); });
}

PtyAnalyser::~PtyAnalyser()
{
    {
        // Changing m_stop under the lock keeps run from missing the wake-up between testing its
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    // Joined before the descriptors are closed, as the thread writes to m_master. Jobs still
    // queued are dropped.
    if (m_thread.joinable())
        m_thread.join();
    if (!m_linkPath.isEmpty())
        QFile::remove(m_linkPath);
    if (m_slaveKeep >= 0)
        ::close(m_slaveKeep);
    if (m_master >= 0)
        ::close(m_master);
}

void PtyAnalyser::Send(const QByteArray &bytes, int chunk, int pauseMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back({bytes, chunk, pauseMs});
    }
    m_cv.notify_all();
}

void PtyAnalyser::SendStamped(const QByteArray &bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back({bytes, 0, 0, true});
    }
    m_cv.notify_all();
}

// Holds the clock's zero point until a stamped job has started; call WaitSent first to get the
// time of the job just queued.
std::chrono::steady_clock::time_point PtyAnalyser::LastStamp()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stamp;
}

bool PtyAnalyser::WaitSent(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough, since run removes a job before writing it; m_busy covers that
    // time. With nothing queued this returns at once.
    const bool done = m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [this] { return m_jobs.empty() && !m_busy; });
    // m_failed is never cleared, so after one failed write every later wait gives false.
    return done && !m_failed;
}

QByteArray PtyAnalyser::ReadBack()
{
    QByteArray out;
    if (m_master < 0)
        return out;
    for (;;) {
        struct pollfd p = {m_master, POLLIN, 0};
        // A timeout of 0 makes poll return at once: what has arrived is taken, nothing is waited
        // for.
        if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN))
            break;
        char buf[256];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, int(n));
    }
    return out;
}

void PtyAnalyser::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop)
                return;
            job = m_jobs.front();
            m_jobs.pop_front();
            // Set under the same lock as the removal, so WaitSent cannot see an empty queue with
            // no job running in between.
            m_busy = true;
        }
        if (job.stamp) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stamp = std::chrono::steady_clock::now();
        }
        const int chunk = job.chunk > 0 ? job.chunk : int(job.bytes.size());
        // With 150 bytes and a chunk of 64 the pieces are 64, 64 and 22, with a pause after the
        // first two. After a failure, later jobs are still taken from the queue but not written,
        // so waiting callers are released.
        for (int at = 0; at < job.bytes.size() && !m_failed;) {
            const int n = qMin(chunk, int(job.bytes.size()) - at);
            int written = 0;
            // write may accept fewer bytes than offered or be interrupted by a signal; the rest is
            // offered again until the piece is complete.
            while (written < n) {
                const ssize_t w = ::write(m_master, job.bytes.constData() + at + written, size_t(n - written));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    m_failed = true;
                    break;
                }
                written += int(w);
            }
            at += n;
            if (job.pause > 0 && at < job.bytes.size())
                std::this_thread::sleep_for(std::chrono::milliseconds(job.pause));
            // Looked at after each piece, so the destructor need not wait for a long stream to
            // end.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
        }
        m_cv.notify_all();
    }
}

namespace AnalyserMessages {

// ('3', "13.5", 'H') gives "3  13.5 H": the value is padded to " 13.5". A value longer than 5 is
// not cut and makes the line longer.
QByteArray ResultLine(char code, const QByteArray &value, char flag)
{
    return QByteArray(1, code) + ' ' + value.rightJustified(5, ' ') + ' ' + flag;
}

QByteArray CurveLine(char code, const QByteArray &bytes)
{
    return QByteArray(1, code) + ' ' + bytes;
}

namespace {

QByteArray result(char code, const char *value, char flag = ' ')
{
    return ResultLine(code, value, flag);
}

// 128 bytes of codes 30 to 255 shaped like a size distribution; they
// include flag letters, which the stored text keeps in the curves.
QByteArray curve(char code, int seed)
{
    QByteArray bytes;
    // Seeds 1, 2 and 3 put the peak at 37, 49 and 61 and widen it from 14 to 18 and 22.
    const double centre = 25 + 12 * seed;
    for (int i = 0; i < 128; ++i) {
        const double d = (i - centre) / (10.0 + 4 * seed);
        const double height = seed == 3 ? 100 : 200;  // PLT is drawn three times as high
        // The sum is 30, plus up to 200 for the bell curve, plus 0 to 8 of ripple, so it stays
        // within 30 and 238. That fits a byte and can never be CR or ETX, which would end the line
        // or the message early.
        bytes.append(char(30 + int(height * std::exp(-d * d)) + (i * 7 + seed) % 9));
    }
    return CurveLine(code, bytes);
}

} // namespace

QByteArray Full(const QString &sampleId, const QString &patient, const QString &ddmmyyyy)
{
    // The padding widens but does not cut: "00123" gets 11 blanks before it, while a name over 20
    // characters lengthens its line.
    QList<QByteArray> lines = {
        "RESULTS 60",
        "q " + ddmmyyyy.toLatin1(),
        "u " + sampleId.toLatin1().rightJustified(16, ' '),
        "v " + patient.toLatin1().leftJustified(20, ' '),
        result('!', "7.5"),
        result('2', "4.52"),
        result('3', "13.5", 'H'),
        result('4', "40.1"),
        result('5', "88.7"),
        result('6', "29.9"),
        result('7', "33.7"),
        result('8', "13.1"),
        result('9', "42.0"),
        result('@', "250", 'H'),
        result('A', "8.4"),
        result('B', "0.21"),
        result('C', "15.2"),
        result('#', "30.2"),
        result('%', "6.1"),
        result('\'', "63.7"),
        result('"', "2.3"),
        result('$', "0.5"),
        result('&', "4.7"),
        curve('W', 1),
        curve('X', 2),
        curve('Y', 3),
        result(']', "14"),
        result('_', "18"),
        result('^', "30"),
        "MICROS60 V2.1",
    };
    QByteArray out;
    // CR ends each line, the trailer included; ETX follows it alone.
    for (const QByteArray &l : lines)
        out += l + '\r';
    out += '\x03';
    return out;
}

QByteArray WithMarkAt(int markAt, bool withSid, const QString &sampleId)
{
    QByteArray head = "RESULTS 60\r";
    if (withSid)
        head += "u " + sampleId.toLatin1() + '\r';
    head += "v TEST\r";
    // A filler line (code 'z' adds nothing) brings the mark to its place.
    const int fill = markAt - 1 - int(head.size()) - 2; // 'z' ... '\r'
    QByteArray filler = "z" + QByteArray(qMax(0, fill), '0') + "\r";
    QByteArray out = head + filler;
    out += "MICROS60\r\x03";
    return out;
}

} // namespace AnalyserMessages
