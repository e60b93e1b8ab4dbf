/*
 * Drives the real login window with key events and then reads what the login left behind: its
 * outcome, the message boxes caught by the scripted prompter, the global settings and the entries
 * visible in the main window. The fixture starts with one user and no rights, so a test grants
 * rights first, logs in next and looks at the results last. The screen registry and the Globel
 * settings are shared by the whole process, and the registry is reset before and after each test.
 * The last test does without the fixture and runs the complete start-up.
 */
#include "core/widgets/Frm_Login.h"

#include "core/widgets/Frm_Main.h"
#include "core/GlobelAnalyserRules.h"
#include "core/GlobelData.h"
#include "core/widgets/GlobelMain.h"
#include "core/GlobelStartup.h"
#include "core/widgets/GlobelTheme.h"
#include "core/GlobelUserSettings.h"
#include "core/schema/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/prompt/Prompter.h"
#include "platform/forms/ScreenRegistry.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TestUserSettings.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

const char *const Refused = "Log Administrator can not detect valid Logon User Name or Password.";

class LoginWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        ASSERT_TRUE(settings.IsValid());
        Forms::ScreenRegistry::Instance().Reset();
        db.Open(folder.MainDb());
        db.Execute("Delete From UserInfo");
        db.Execute("Insert Into UserInfo (UserCode, Pass) Values ('ADMIN', ?)", {PasswordHash::Make("SECRET")});
        db.Execute("Delete From Authority");
    }
    void TearDown() override
    {
        // There is no login when a test built its own window or none, and no main window when the
        // login did not succeed. The main window must be deleted while login can still hand out
        // its pointer, and with quit-on-close off, so that its end does not stop the application
        // the following tests run in.
        if (login && login->MainWindow()) {
            login->MainWindow()->SetQuitOnClose(false);
            delete login->MainWindow();
        }
        login.reset();
        Forms::ScreenRegistry::Instance().Reset();
    }
    // Adds one row per module for ADMIN, the only user the fixture creates. Repeated calls add up,
    // so a test can give several firms different rights; call it before LogIn, which applies them.
    void Grant(const QString &firm, const QStringList &modules)
    {
        for (const QString &m : modules)
            db.Execute("Insert Into Authority (FirmName, UserCode, ModuleName) Values (?, 'ADMIN', ?)", {firm, m});
    }
    // Types into the real login window as the user would.
    void LogIn(const QString &user, const QString &password)
    {
        // Assigning a new window destroys the one of an earlier call, so a test can log in several
        // times in a row.
        login = std::make_unique<Frm_Login>(&db);
        login->show();
        // A widget has the keyboard focus only in the active window; without this the hasFocus
        // check below could fail although Return moved on correctly.
        QApplication::setActiveWindow(login.get());
        QLineEdit *name = login->Txt_UserName();
        name->setFocus();
        // The box opens with "Admin" in it, so the whole text is selected for the typed name to
        // replace it instead of being added to it.
        name->selectAll();
        QTest::keyClicks(name, user);
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(login->Txt_Password()->hasFocus());
        QTest::keyClicks(login->Txt_Password(), password);
        // Return here submits the login. Key events are delivered synchronously, so Result() can
        // be read as soon as LogIn returns.
        QTest::keyClick(login->Txt_Password(), Qt::Key_Return);
    }
    // Needs a main window, so check for a successful login first. Actions without an object name
    // are skipped. Sorting makes the list independent of the order of creation; it goes by
    // character code, so "Mnu_Transaction" comes before "booking".
    QStringList ShownEntries() const
    {
        QStringList out;
        for (QAction *a : login->MainWindow()->findChildren<QAction *>())
            if (!a->objectName().isEmpty() && a->isVisible())
                out << a->objectName();
        out.sort();
        return out;
    }

    TestProgramFolder folder;
    TestUserSettings settings;
    Db::Connection db;
    // Holds a pointer to db and is therefore declared after it: members are destroyed in reverse
    // order, so the window goes before the connection.
    std::unique_ptr<Frm_Login> login;
    Forms::ScriptedPrompter prompter;
};

} // namespace

TEST_F(LoginWindowTest, WindowAsLoaded)
{
    Frm_Login window(&db);
    EXPECT_EQ(window.windowTitle(), "Login VudozIrez");
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.Txt_UserName()->text(), "Admin");
    EXPECT_EQ(window.Txt_Password()->text(), "");
    EXPECT_EQ(window.Txt_Password()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window.Txt_Firm()->echoMode(), QLineEdit::Password);
    // The window is never shown here, so isVisible() would be false for any of its boxes;
    // isHidden() tells that this one stays away even once the window appears.
    EXPECT_TRUE(window.Txt_Firm()->isHidden());
    EXPECT_EQ(window.findChild<QWidget *>("Cmd_OK")->property("text").toString(), "Ok");
    // The theme was chosen before the window painted itself.
    EXPECT_NE(Globel::Theme.Back, 0u);
}

TEST_F(LoginWindowTest, ScreenWarnings)
{
    // The lower limit for the width lies exactly at 9000: with 256 colours that width adds no
    // second warning, while 8999 with enough colours gives the width warning alone.
    EXPECT_EQ(Frm_Login::ScreenWarnings(65536, 12000), QStringList());
    const QStringList colours = Frm_Login::ScreenWarnings(256, 9000);
    ASSERT_EQ(colours.size(), 1);
    EXPECT_EQ(colours[0], "Software needs \r\nHigh Color [16 Bit]\r\nOr True Color [26 Bit] \r\n"
                          "And 800 by 600 Screen \r\nLess Resolution May Impact on Software Visibility\r\n"
                          "Please Check Color Settings");
    const QStringList width = Frm_Login::ScreenWarnings(65536, 8999);
    ASSERT_EQ(width.size(), 1);
    EXPECT_EQ(width[0], "Software needs 800 by 600 Screen \r\nLess screen area may impact on software "
                        "visibility\r\nPlease Check Color Settings");
}

TEST_F(LoginWindowTest, SmallLettersLogInAndRightsApply)
{
    Grant("TARVO", {"&Master", "-", "Revise Doctor"});
    // Clearing the prefix first leaves HGB as its only row. It must be there before the login,
    // which loads the analyser rules checked at the end.
    db.Execute("Delete From CounterProfile Where Prefix = 'INFCode'");
    db.Execute("Insert Into CounterProfile (CounterName, CounterValue, Prefix, formatStr) "
               "Values ('HGB', 1, 'INFCode', '')");
    LogIn("admin", "secret");
    ASSERT_EQ(login->Result(), Frm_Login::Outcome::LoggedIn);
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << prompter.BoxTexts().join("|").toStdString();
    EXPECT_FALSE(login->isVisible());
    // The user code is kept as typed, not as the stored ADMIN. No firm was typed, yet the login
    // settles on TARVO, which is why the rights granted under that name apply.
    EXPECT_EQ(Globel::Settings.UserCode, "admin");
    EXPECT_EQ(Globel::Settings.CompanyCode, "C01");
    EXPECT_EQ(Globel::Settings.FirmName, "TARVO");
    ASSERT_NE(login->MainWindow(), nullptr);
    EXPECT_TRUE(login->MainWindow()->isVisible());
    // Rights are stored by caption but the entries are listed by object name: "&Master" shows up
    // as Mnu_Master. Three rights show four entries, so the two do not map one to one.
    EXPECT_EQ(ShownEntries(), QStringList({"Bla1", "Bla2", "Mnu_Master", "ReviseDoctor"}));
    EXPECT_EQ(Globel::AnalyserParameterRules.Find("HGB")->decimals, 1);
    // The rules are global and TearDown does not clear them, so they would otherwise reach later
    // tests.
    Globel::AnalyserParameterRules.Reset();
}

TEST_F(LoginWindowTest, WrongPasswordIsRefused)
{
    Grant("TARVO", {"&Master"});
    for (const char *password : {"wrong", ""}) {
        SCOPED_TRACE(password);
        // Drops the box of the previous round; otherwise the second password would find two texts
        // where exactly one is expected.
        prompter.Clear();
        LogIn("admin", password);
        EXPECT_EQ(login->Result(), Frm_Login::Outcome::Refused);
        EXPECT_EQ(prompter.BoxTexts(), QStringList({Refused}));
        EXPECT_EQ(prompter.Boxes()[0].icon, Forms::Icon::Information);
        EXPECT_EQ(login->MainWindow(), nullptr);
        EXPECT_FALSE(login->isVisible());
    }
}

TEST_F(LoginWindowTest, DatabaseFailureIsToldAsOneNotAsAWrongPassword)
{
    struct Case {
        const char *name;
        std::function<void(Db::Connection &)> breakIt;
        const char *told;  // a part of the failure's description
    };
    const Case cases[] = {
        {"closed", [](Db::Connection &c) { c.Close(); }, "not open"},
        {"no user table", [](Db::Connection &c) { c.Execute("Drop Table UserInfo"); }, "UserInfo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.Clear();
        c.breakIt(db);
        LogIn("admin", "secret");
        EXPECT_EQ(login->Result(), Frm_Login::Outcome::Failed);
        ASSERT_EQ(prompter.Boxes().size(), 1);
        EXPECT_TRUE(prompter.BoxTexts()[0].contains(c.told)) << prompter.BoxTexts()[0].toStdString();
        // A failure box has no icon while a refusal has the information icon, so the two differ in
        // more than their text.
        EXPECT_EQ(prompter.Boxes()[0].icon, Forms::Icon::None);
        EXPECT_EQ(login->MainWindow(), nullptr);
        // The first case leaves the connection closed, and the next one needs it open to drop its
        // table.
        if (!db.IsOpen())
            db.Open(folder.MainDb());
    }
}

TEST_F(LoginWindowTest, RightsThatCannotBeReadShowTheFailureAndNoEntry)
{
    // UserInfo is still intact, so the password check passes and the failure comes only when the
    // rights are read. The user is logged in by then, but the main window offers nothing.
    db.Execute("Drop Table Authority");
    LogIn("admin", "secret");
    ASSERT_EQ(login->Result(), Frm_Login::Outcome::LoggedIn);
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_TRUE(prompter.BoxTexts()[0].contains("Authority")) << prompter.BoxTexts()[0].toStdString();
    EXPECT_EQ(ShownEntries(), QStringList());
}

TEST_F(LoginWindowTest, RightsOfAnotherFirmOnly)
{
    // Here the rights can be read but none belong to the firm logged in to, which gives a message
    // of its own instead of a database failure.
    Grant("OTHER LAB", {"&Master", "Booking"});
    LogIn("admin", "secret");
    ASSERT_EQ(login->Result(), Frm_Login::Outcome::LoggedIn);
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"No modules assign for this User"}));
    EXPECT_EQ(prompter.Boxes()[0].icon, Forms::Icon::None);
    EXPECT_EQ(ShownEntries(), QStringList());
    EXPECT_EQ(prompter.StatusText(), "");
}

TEST_F(LoginWindowTest, FirmBoxChoosesTheFirmsRights)
{
    Grant("TARVO", {"&Master"});
    Grant("OTHER LAB", {"&Transaction", "Booking"});
    login = std::make_unique<Frm_Login>(&db);
    login->show();
    // Enter on an empty firm box only hides it.
    QTest::keyClick(login->Txt_UserName(), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_TRUE(login->Txt_Firm()->isVisible());
    QTest::keyClick(login->Txt_Firm(), Qt::Key_Return);
    EXPECT_TRUE(login->Txt_Firm()->isHidden());
    EXPECT_EQ(Globel::Settings.FirmName, "");

    // F2 opens the firm box from the password box too, and without Ctrl. Return then stores a
    // typed firm at once, in the session and in the user settings, before any password is entered.
    QTest::keyClick(login->Txt_Password(), Qt::Key_F2);
    QTest::keyClicks(login->Txt_Firm(), "OTHER LAB");
    QTest::keyClick(login->Txt_Firm(), Qt::Key_Return);
    EXPECT_TRUE(login->Txt_Firm()->isHidden());
    EXPECT_EQ(Globel::Settings.FirmName, "OTHER LAB");
    EXPECT_EQ(Globel::GetUserSetting("Firm"), "OTHER LAB");
    QTest::keyClicks(login->Txt_Password(), "secret");
    QTest::keyClick(login->Txt_Password(), Qt::Key_Return);
    ASSERT_EQ(login->Result(), Frm_Login::Outcome::LoggedIn);
    EXPECT_EQ(ShownEntries(), QStringList({"Mnu_Transaction", "booking"}));
}

TEST_F(LoginWindowTest, EscEndsTheLoginEvenWithTheFirmBoxOpen)
{
    login = std::make_unique<Frm_Login>(&db);
    login->show();
    QTest::keyClick(login->Txt_UserName(), Qt::Key_F2);
    // Return only hides the firm box, but Esc pressed in it ends the whole login, even with Shift
    // held.
    QTest::keyClick(login->Txt_Firm(), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(login->Result(), Frm_Login::Outcome::Cancelled);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->MainWindow(), nullptr);
}

// The whole start-up on a program folder: the real login window, typed into,
// then the main window with the granted menus and the switches read.
TEST(StartUp, LogsInThroughTheLoginWindowAndShowsTheMainWindow)
{
    TestProgramFolder folder;
    ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
    TestUserSettings settings;
    Forms::ScreenRegistry::Instance().Reset();
    Forms::ScriptedPrompter prompter;

    bool typed = false;
    // Globel::Main() blocks while the login window is open, so the typing is queued beforehand and
    // runs from the event loop of that modal window.
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<Frm_Login *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        QTest::keyClick(window->Txt_UserName(), Qt::Key_Return);  // "Admin" as it stands
        QTest::keyClicks(window->Txt_Password(), TestProgramFolder::AdminPassword);
        QTest::keyClick(window->Txt_Password(), Qt::Key_Return);
        // A failed ASSERT inside the lambda leaves only the lambda, so this flag shows the outer
        // test that the typing got to its end.
        typed = true;
    });
    ASSERT_TRUE(Globel::Main()) << prompter.BoxTexts().join("|").toStdString();
    EXPECT_TRUE(typed);
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << prompter.BoxTexts().join("|").toStdString();
    Frm_Main *main = Frm_Main::Instance();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(main->MenuControl("Mnu_Master")->isVisible());
    EXPECT_TRUE(main->MenuControl("booking")->isVisible());
    EXPECT_TRUE(main->MenuControl("Mnu_Exit")->isVisible());
    EXPECT_TRUE(main->MenuControl("Mnu_Exit")->isEnabled());
    EXPECT_EQ(Globel::PrintJob.PageExtension.isEmpty(), false);  // the switches were read
    // No fixture cleans up here, so the test does it itself: the main window goes first, then the
    // globals opened at start-up, then the registry.
    main->SetQuitOnClose(false);
    delete main;
    Globel::CloseDeredarions();
    Forms::ScreenRegistry::Instance().Reset();
}
