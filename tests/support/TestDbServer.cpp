/*
 * Keeps one private PostgreSQL server for the test process, built when something first reaches
 * server() and shared by later calls. The Server constructor finds the installed programs, clears
 * what dead test runs left, prepares a data folder and starts the server; a step that fails leaves
 * its text in error for Available() to hand out. A test's database is really a schema in the one
 * "postgres" database, chosen through search_path in the connection string. Stop() and Start()
 * work on the same data folder, so schemas outlive a restart.
 */
#include "TestDbServer.h"

#include "core/schema/ServerCopy.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <gtest/gtest.h>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace TestDbServer {

namespace {

struct Server {
    std::unique_ptr<QTemporaryDir> dir;
    QString bin;
    QString error;
    bool running = false;
    int schemas = 0;
    pid_t owner = getpid();

    QString dataDir() const { return dir->filePath(QStringLiteral("data")); }

    // Runs one of the server's programs, as "nobody" when this is root.
    bool run(const QString &program, const QStringList &args, QString *output = nullptr)
    {
        QProcess p;
        QString exe = bin + '/' + program;
        QStringList all = args;
        // As root the call becomes "runuser -u nobody -- /usr/lib/postgresql/16/bin/initdb -D
        // ..."; the "--" ends runuser's own options, so "-D" and the rest reach the program.
        if (geteuid() == 0) {
            all.prepend(exe);
            all = QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")} + all;
            exe = QStringLiteral("runuser");
        }
        p.setProcessChannelMode(QProcess::MergedChannels);
        // The server's programs start in its own folder: the test's folder
        // may be closed to the user they run as.
        p.setWorkingDirectory(dir ? dir->path() : QDir::rootPath());
        p.start(exe, all);
        // After two minutes the program is killed; the second wait collects its CrashExit, which
        // leads into the failure branch below.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
        }
        const QString out = QString::fromLocal8Bit(p.readAll());
        if (output)
            *output = out;
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            error = program + QStringLiteral(" failed: ") + out.trimmed() + p.errorString();
            return false;
        }
        return true;
    }

    bool start()
    {
        // The socket lies in the temporary folder and the empty listen_addresses turns TCP off, so
        // test programs running side by side don't compete for a port. Durability is given up for
        // speed, as the data goes with the folder.
        const QString options = QStringLiteral("-k %1 -c listen_addresses= -c fsync=off -c synchronous_commit=off "
                                               "-c full_page_writes=off -c max_connections=40")
                                    .arg(dir->path());
        running = run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataDir(), QStringLiteral("-l"),
                                                 dir->filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                                                 QStringLiteral("-o"), options, QStringLiteral("start")});
        return running;
    }

    // "fast" drops open connections instead of waiting for them. running is cleared in any case,
    // so a second call, such as the destructor's after Stop(), does nothing.
    void stop()
    {
        // A child process the test forked leaves its parent's server alone.
        if (running && getpid() == owner)
            run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("fast"),
                                           QStringLiteral("-w"), QStringLiteral("stop")});
        running = false;
    }

    Server()
    {
        const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &v : versions)
            if (QFile::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/initdb").arg(v)))
                bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (bin.isEmpty()) {
            error = QStringLiteral("the database server's programs are not installed (package postgresql)");
            return;
        }
        // Needs bin, but comes before dir exists, so run() uses the root folder as working
        // directory here.
        stopLeftOvers();
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarvo-db-server-XXXXXX"));
        if (!dir->isValid()) {
            error = QStringLiteral("no temporary folder");
            return;
        }
        // QTemporaryDir opens the folder to its creator alone, so root must hand it to nobody
        // before initdb can write there.
        if (geteuid() == 0) {
            const passwd *nobody = getpwnam("nobody");
            if (!nobody || chown(dir->path().toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
                error = QStringLiteral("the server cannot run as root, and there is no user \"nobody\" to run it as");
                return;
            }
        }
        if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), QStringLiteral("tarvo"),
                                            QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                                            QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")}))
            return;
        // The owner file is written once the server is up. stopLeftOvers() in another test program
        // skips a folder without it, so one still being set up is left alone.
        if (start()) {
            QFile mark(dir->filePath(QStringLiteral("owner")));
            if (mark.open(QIODevice::WriteOnly))
                mark.write(QByteArray::number(qint64(owner)));
        }
    }

    // Servers of test programs that ended without stopping theirs (killed
    // at a time-out) are stopped and their folders removed.
    void stopLeftOvers()
    {
        const QDir temp(QDir::tempPath());
        for (const QString &name : temp.entryList({QStringLiteral("tarvo-db-server-*")}, QDir::Dirs)) {
            const QString path = temp.filePath(name);
            QFile mark(path + QStringLiteral("/owner"));
            if (!mark.open(QIODevice::ReadOnly))
                continue;
            const pid_t pid = pid_t(mark.readAll().toLongLong());
            // Signal 0 only asks whether the process exists. ESRCH alone proves it gone; EPERM
            // means it lives under another user. An empty mark reads as 0, which kill() would take
            // as the caller's own process group.
            if (pid <= 0 || kill(pid, 0) == 0 || errno != ESRCH)
                continue;
            run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), path + QStringLiteral("/data"), QStringLiteral("-m"),
                                           QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
            QDir(path).removeRecursively();
        }
    }

    // Runs before the members are destroyed, so the server is stopped before dir removes the
    // folder under it.
    ~Server() { stop(); }
};

Server &server()
{
    static Server s;
    return s;
}

QString quoteValue(const QString &v)
{
    // Backslashes go first, or those added before quotes would be doubled again: a'b becomes
    // 'a\'b'.
    QString q = v;
    q.replace('\\', QLatin1String("\\\\")).replace('\'', QLatin1String("\\'"));
    return '\'' + q + '\'';
}

} // namespace

bool Available(QString *reason)
{
    Server &s = server();
    if (!s.running && reason)
        *reason = s.error;
    return s.running;
}

QString AdminConnection()
{
    Server &s = server();
    return QStringLiteral("host=%1 user=tarvo dbname=postgres").arg(quoteValue(s.dir ? s.dir->path() : QString()));
}

QString FreshDatabase()
{
    Server &s = server();
    // Process 4711 gets t4711_1, then t4711_2. The pid keeps a forked child, which inherits the
    // counter, from reusing its parent's names.
    const QString schema = QStringLiteral("t%1_%2").arg(getpid()).arg(++s.schemas);
    Db::Connection admin;
    admin.OpenServer(AdminConnection());
    admin.ExecuteNative(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    return AdminConnection() + QStringLiteral(" options='-c search_path=%1'").arg(schema);
}

QString FreshLaboratory(Laboratory parts, const QString &adminPassword)
{
    const QString info = FreshDatabase();
    Db::Connection db;
    db.OpenServer(info);
    QString error;
    // Main runs just the first build, Cell just the second, and Both runs them in turn in one
    // schema, stopping at a failure. ADD_FAILURE doesn't end the test, so the caller goes on with
    // the empty text.
    if ((parts != Laboratory::Cell && !Schema::BuildServer(db, adminPassword, false, false, false, &error))
        || (parts != Laboratory::Main && !Schema::BuildServer(db, QString(), false, true, false, &error))) {
        ADD_FAILURE() << "The laboratory database was not made on the server: " << error.toStdString();
        return QString();
    }
    return info;
}

void Stop() { server().stop(); }

void Start() { server().start(); }

} // namespace TestDbServer
