#pragma once
// A program folder whose port 1 is the pseudo-terminal analyser (port 2 a
// device that does not exist), and a private autostart folder. Without a
// folder of its own it makes one and names it in TARVO_PROGRAM_FOLDER.
#include "PtyAnalyser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class LinkFolder
{
public:
    explicit LinkFolder(const QString &programFolder = QString())
        : path(programFolder.isEmpty() ? dir.path() : programFolder), m_ownFolder(programFolder.isEmpty())
    {
        m_oldFolder = qgetenv("TARVO_PROGRAM_FOLDER");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        if (m_ownFolder)
            qputenv("TARVO_PROGRAM_FOLDER", path.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
        static int serial = 0;
        device = dir.filePath(QStringLiteral("ttyM60-%1-%2").arg(QCoreApplication::applicationPid()).arg(++serial));
        QFile ini(path + "/TarvoLab.ini");
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Serial]\nCom1=" + device.toLocal8Bit() + "\nCom2=" + device.toLocal8Bit() + "-absent\n");
    }
    ~LinkFolder()
    {
        if (m_ownFolder)
            restore("TARVO_PROGRAM_FOLDER", m_oldFolder);
        restore("XDG_CONFIG_HOME", m_oldConfig);
    }

    // Starts the analyser on port 1.
    PtyAnalyser &Analyser()
    {
        if (!m_analyser)
            m_analyser = std::make_unique<PtyAnalyser>(device);
        return *m_analyser;
    }
    // The analyser goes away (switched off, its adapter pulled): the
    // device link is removed and the line hangs up.
    void DropAnalyser() { m_analyser.reset(); }

    QTemporaryDir dir;  // the device link and the autostart folder
    QString path;       // the program folder
    QString device;

private:
    static void restore(const char *name, const QByteArray &old)
    {
        if (old.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, old);
    }
    bool m_ownFolder;
    QByteArray m_oldFolder;
    QByteArray m_oldConfig;
    std::unique_ptr<PtyAnalyser> m_analyser;
};

// Runs the event loop until done() or the time is up.
inline bool WaitUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the event loop for a while (for checks that nothing happens).
inline void Settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
