#include "platform/forms/Application.h"

#include "platform/forms/QtPrompter.h"

namespace Forms {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    InstallQtPrompter();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &failure) {
        ShowFailure(failure);
    } catch (...) {
        ShowFailure(UnknownFailureText());
    }
    return false;
}

} // namespace Forms
