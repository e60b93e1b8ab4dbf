// Entry point of every test executable: the program's application object
// (its event dispatch stops escaping failures) exists for the whole run so
// that widget tests can create windows on the offscreen platform.
#include "platform/forms/Application.h"
#include "platform/forms/QtPrompter.h"

#include <gtest/gtest.h>

namespace {

// What a test that installs no ScriptedPrompter falls back to: status texts
// reach the Qt prompter (and the main window's status bar) as in the
// program, but a box or input box, which would wait for a user nobody is,
// fails the test and takes its default answer.
class UnexpectedBoxes : public Forms::Prompter {
public:
    Forms::Answer Message(const Forms::MessageRequest &request) override
    {
        ADD_FAILURE() << "a message box no test scripted: " << request.text.toStdString();
        return request.defaultButton;
    }
    bool Input(const QString &prompt, const QString &, const QString &, QString *result) override
    {
        ADD_FAILURE() << "an input box no test scripted: " << prompt.toStdString();
        if (result)
            result->clear();
        return false;
    }
    bool OpenFile(const Forms::FileRequest &request, QString *path) override
    {
        ADD_FAILURE() << "an open-file question no test scripted: " << request.title.toStdString();
        return Prompter::OpenFile(request, path);
    }
    bool SaveFile(const Forms::FileRequest &request, QString *path) override
    {
        ADD_FAILURE() << "a save-file question no test scripted: " << request.title.toStdString();
        return Prompter::SaveFile(request, path);
    }
    void Status(const QString &text, const QString &imageKey) override
    {
        Forms::DefaultQtPrompter().Status(text, imageKey);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Forms::Application app(argc, argv);
    UnexpectedBoxes fallback;
    Forms::SetDefaultPrompter(&fallback);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    Forms::SetDefaultPrompter(nullptr);
    return result;
}
