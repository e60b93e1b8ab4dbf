/*
 * Passes event delivery through RunGuarded; handled starts as false, so a delivery cut short by an
 * exception reports the event unhandled.
 */
#include "platform/forms/Application.h"

#include "platform/forms/QtPrompter.h"

namespace Forms {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    InstallQtPrompter();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace Forms
