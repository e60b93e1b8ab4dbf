#include "link/Startup.h"

#include "link/Cls_CellSettings.h"
#include "link/DbCellDatabase.h"
#include "link/Frm_TarvoDeredar.h"
#include "platform/db/InstalledDatabase.h"
#include "platform/forms/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace Startup {

namespace {

int g_termPipe[2] = {-1, -1};

void termHandler(int)
{
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_termPipe[1], &c, 1);
}

// A failure that ends the program: on standard error, and in a message box
// when there is a screen to show it on.
void reportFatal(const QString &text)
{
    std::fprintf(stderr, "TarvoLink: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, QStringLiteral("TarvoLink"), text);
}

} // namespace

void OnTerminate(std::function<void()> onTerm)
{
    if (g_termPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_termPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_termPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier, onTerm] {
        char c;
        [[maybe_unused]] ssize_t n = ::read(g_termPipe[0], &c, 1);
        notifier->setEnabled(false);
        onTerm();
    });
    struct sigaction sa = {};
    sa.sa_handler = termHandler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
}

int Main(int argc, char **argv)
{
    // A failure that escapes a slot is shown and the link goes on receiving.
    Forms::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TarvoLink"));
    QApplication::setQuitOnLastWindowClosed(false);

    // The cell data where TarvoLab.ini places it: the program folder's file
    // or a database server.
    QString error;
    Db::Location location;
    try {
        location = Db::InstalledLocation(Db::InstalledData::Cell, ConnectTimeoutSeconds);
    } catch (const Db::Error &e) {
        reportFatal(e.Description());
        return 1;
    }
    const QString where = location.IsServer() ? QStringLiteral("on the database server") : location.file;
    DbCellDatabase db;
    if (!db.Open(location, &error)) {
        reportFatal(QStringLiteral("The cell data database %1 cannot be opened:\n%2").arg(where, error));
        return 1;
    }
    Cls_CellSettings settings(db);
    Frm_TarvoDeredar window(db, settings);
    if (!window.Form_Load(&error)) {
        reportFatal(QStringLiteral("The table CellData %1 cannot be opened:\n%2")
                        .arg(location.IsServer() ? where : QStringLiteral("of ") + where, error));
        return 1;
    }
    window.show();
    window.hide();
    OnTerminate([&window] { window.Exit(); });
    return app.exec();
}

} // namespace Startup
