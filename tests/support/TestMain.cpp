// Entry point of every test executable: a QApplication exists for the
// whole run so that widget tests can create windows on the offscreen platform.
#include "platform/forms/QtPrompter.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Forms::InstallQtPrompter();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
