/*
 * Sets the computer's date by running timedatectl as a child process and waiting for its answer.
 * ChangeSystemDate() is the way in: it leaves out invalid or unchanged days, asks the current
 * setter, and shows a refusal as a message. The current setter is one pointer for the whole
 * process, held without a lock; while it is null a built-in timedatectl setter answers instead.
 */
#include "core/SystemDate.h"

#include <QProcess>
#include <QStringList>
#include <QTime>

#include "core/GlobelMessages.h"

namespace Globel {

SystemDateSetter::~SystemDateSetter() = default;

QStringList TimedatectlSetter::Arguments(const QDate &day, const QTime &now)
{
    return {QStringLiteral("--no-ask-password"), QStringLiteral("set-time"),
            day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
                + now.toString(QStringLiteral("HH:mm:ss"))};
}

bool TimedatectlSetter::SetDate(const QDate &day, QString *reason)
{
    QProcess process;
    // With both output channels merged, readAll() below finds the tool's complaint whichever
    // channel it was written to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("timedatectl"), Arguments(day, QTime::currentTime()));
    if (!process.waitForStarted(5000)) {
        if (reason)
            *reason = process.errorString();
        return false;
    }
    // The wait blocks the caller for up to 15 seconds. A child that takes longer is killed and
    // given one more second to end.
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(1000);
        if (reason)
            *reason = QStringLiteral("timedatectl did not answer");
        return false;
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    if (reason)
        *reason = QString::fromLocal8Bit(process.readAll()).simplified();
    return false;
}

namespace {
SystemDateSetter *installed = nullptr;
}

SystemDateSetter &CurrentSystemDateSetter()
{
    static TimedatectlSetter real;
    return installed ? *installed : real;
}

SystemDateSetter *SetSystemDateSetter(SystemDateSetter *setter)
{
    SystemDateSetter *before = installed;
    installed = setter;
    return before;
}

bool ChangeSystemDate(const QDate &day, const QDate &today)
{
    if (!day.isValid() || day == today)
        return false;
    QString reason;
    if (CurrentSystemDateSetter().SetDate(day, &reason))
        return true;
    QString text = QStringLiteral("The computer's date was not changed");
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    ShowMessage(text);
    return false;
}

} // namespace Globel
