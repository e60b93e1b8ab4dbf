// Two TarvoLab programs, each in a program folder of its own whose
// TarvoLab.ini names one database server, started the way the program
// starts: a test that one of them saves is seen by the other at once.
#include "masters/TestMasterLogic.h"

#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "core/LoginLogic.h"
#include "platform/prompt/Prompter.h"
#include "tests/support/TestDbServer.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void WriteIni(const QString &folder, const QString &server)
{
    QFile ini(folder + QStringLiteral("/TarvoLab.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Database]\nServer=" + server.toUtf8() + "\nCellServer=" + server.toUtf8() + "\n");
}

// One program's start: folders and connections, the login, the switches.
// The text of what went wrong, or empty.
QString StartProgram()
{
    Forms::ScriptedPrompter prompter;
    Globel::OpenDatabase();
    if (!prompter.BoxTexts().isEmpty())
        return prompter.BoxTexts().join(QStringLiteral(" / "));
    if (!Globel::Deredarion().IsServer() || !Globel::CellDeredarion().IsServer())
        return QStringLiteral("not on the server");
    if (!LoginLogic::CheckUser(Globel::Deredarion(), QStringLiteral("admin"),
                               QString::fromLatin1(TestProgramFolder::AdminPassword)))
        return QStringLiteral("login refused");
    QString error;
    if (!Globel::ReadSwitches(Globel::SwitchReading::StartUp, &error))
        return error;
    return QString();
}

bool TestExists(const char *code)
{
    return Globel::RecordExists(QStringLiteral("Select TestID From Test Where TestCode = ?"), {QString::fromLatin1(code)});
}

} // namespace

TEST(TwoProgramsOnOneServer, ATestSavedByOneIsSeenByTheOtherAtOnce)
{
    TARVO_REQUIRE_DB_SERVER();
    const QString server = TestDbServer::FreshLaboratory(TestDbServer::Laboratory::Both,
                                                         QString::fromLatin1(TestProgramFolder::AdminPassword));
    ASSERT_FALSE(server.isEmpty());
    TestProgramFolder first(TestProgramFolder::NoDatabases);
    TestProgramFolder second(TestProgramFolder::NoDatabases);  // names itself the program folder
    WriteIni(first.Path(), server);
    WriteIni(second.Path(), server);

    int go[2], done[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(done), 0);
    Globel::CloseDeredarions();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The second program: started, it waits for the word, saves a new
        // test through the test screen's logic and says so. It never
        // returns into the test runner.
        QByteArray result = "not started";
        try {
            const QString started = StartProgram();
            result = started.toUtf8();
            char word;
            if (started.isEmpty() && read(go[0], &word, 1) == 1) {
                Forms::ScriptedPrompter prompter;
                TestMaster::Logic logic;
                logic.Refresh();
                logic.Fields["TestCode"] = "LIPID";
                logic.Fields["TestName"] = "Lipid Profile";
                logic.Fields["GroupName"] = "HAEMATOLOGY";
                logic.GroupChosen("haematology");
                logic.Fields["Rate"] = "350";
                logic.Fields["ReportDays"] = "1";
                TestMaster::Line line = TestMaster::BlankLine();
                line[1] = "Cholesterol";
                logic.Rows = {line, TestMaster::BlankLine()};
                result = logic.Save().Done() ? QByteArray("saved") : prompter.BoxTexts().join(" / ").toUtf8();
            }
        } catch (const std::exception &e) {
            result = e.what();
        }
        [[maybe_unused]] ssize_t n = write(done[1], result.constData(), size_t(result.size()));
        close(done[1]);
        Globel::CloseDeredarions();
        _exit(0);
    }
    // The first program, started in its own folder while the second runs.
    qputenv("TARVO_PROGRAM_FOLDER", first.Path().toLocal8Bit());
    const QString started = StartProgram();
    qputenv("TARVO_PROGRAM_FOLDER", second.Path().toLocal8Bit());
    EXPECT_EQ(started, QString());
    ASSERT_TRUE(Globel::Deredarion().IsOpen());
    EXPECT_FALSE(TestExists("LIPID"));

    [[maybe_unused]] ssize_t n = write(go[1], "g", 1);
    close(done[1]);
    QByteArray result;
    char buffer[256];
    for (ssize_t got; (got = read(done[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, int(got));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(result.toStdString(), "saved") << "what the second program said";
    // The first program's connections, open since before the save, see it.
    EXPECT_TRUE(TestExists("LIPID"));
    EXPECT_EQ(Globel::GetValue(QStringLiteral("Select Count(*) From TestItem Where TestID = "
                                              "(Select TestID From Test Where TestCode = ?)"),
                               {QStringLiteral("LIPID")}),
              QStringLiteral("1"));
    Globel::CloseDeredarions();
    for (int fd : {go[0], go[1], done[0]})
        close(fd);
}
