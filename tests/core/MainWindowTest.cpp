#include "core/widgets/Frm_Main.h"

#include "core/widgets/Frm_Calendar.h"
#include "core/SystemDate.h"

#include "core/widgets/GlobelMain.h"
#include "core/GlobelMessages.h"
#include "core/GlobelStartup.h"
#include "core/GlobelUserSettings.h"
#include "core/MainMenu.h"
#include "platform/prompt/Prompter.h"
#include "platform/forms/ScreenRegistry.h"
#include "tests/core/RecordingDateSetter.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TestUserSettings.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The settings and the folder are members declared before the window, so they exist when SetUp
// builds it and outlive it on the way down.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.IsValid());
        Forms::ScreenRegistry::Instance().Reset();
        window = std::make_unique<Frm_Main>();
        // Some tests close the window and go on checking, so closing it must not end the test run.
        window->SetQuitOnClose(false);
    }
    // The window goes first, while the registry still knows the screens it may have open; only
    // then is the registry emptied for the next test.
    void TearDown() override
    {
        window.reset();
        Forms::ScreenRegistry::Instance().Reset();
    }
    bool Visible(const char *name) { return window->MenuControl(name)->isVisible(); }
    bool Enabled(const char *name) { return window->MenuControl(name)->isEnabled(); }

    TestUserSettings settings;
    TestProgramFolder folder{TestProgramFolder::NoDatabases};
    std::unique_ptr<Frm_Main> window;
};

// The assertion returns from this helper only, so after a failed save the calling test still runs
// on to its own checks.
void WriteJpeg(const QString &path)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path, "JPG"));
}

} // namespace

// The lookup ignores case but the control keeps the table's spelling: "BOOKING" finds the action
// named "booking". A sub-menu is a QMenu of its own, and its caption sits on its menuAction.
TEST_F(MainWindowTest, MenusCarryTheirNamesCaptionsAndOrder)
{
    QAction *booking = window->MenuControl("BOOKING");
    ASSERT_NE(booking, nullptr);
    EXPECT_EQ(booking->objectName(), "booking");
    EXPECT_EQ(booking->text(), "Booking");
    auto *transaction = window->findChild<QMenu *>("Mnu_Transaction");
    ASSERT_NE(transaction, nullptr);
    QStringList names;
    for (QAction *a : transaction->actions())
        names << a->objectName();
    EXPECT_EQ(names, QStringList({"booking", "Bla3", "TestResult", "Bla5", "CellData"}));
    auto *backup = window->findChild<QMenu *>("BackupOption");
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->menuAction()->text(), "Backup Option");
}

TEST_F(MainWindowTest, RightsShowGrantedEntriesAndDisableTheRest)
{
    // An entry as if its action were not built.
    MainMenu::SetBuilt("ReviseDoctor", false);
    // Bla2 has the same caption as Bla1 but still shows, because Revise Doctor appears between
    // them. Exit was not granted and so disappears as well.
    window->ApplyRights({"&Master", "-", "Revise Doctor", "R&eports", "WallPaper", "&Options"});
    EXPECT_TRUE(Visible("Mnu_Master"));
    EXPECT_TRUE(Visible("Bla1"));
    EXPECT_FALSE(Visible("OwnerProfile"));
    EXPECT_TRUE(Visible("ReviseDoctor"));
    EXPECT_TRUE(Visible("Bla2"));
    EXPECT_FALSE(Visible("Bla17"));
    EXPECT_FALSE(Visible("Mnu_Transaction"));
    EXPECT_TRUE(Visible("Mnu_Reports"));
    EXPECT_TRUE(Visible("sep01"));
    EXPECT_FALSE(Visible("bal67"));  // follows the separator shown last
    EXPECT_TRUE(Visible("WallPaper"));
    EXPECT_FALSE(Visible("Mnu_Exit"));
    // Hidden entries are disabled too; a shown entry whose screen is not
    // built yet is disabled with a tooltip.
    EXPECT_FALSE(Enabled("OwnerProfile"));
    EXPECT_FALSE(Enabled("ReviseDoctor"));
    // The first unbuilt screen entry is enough to check the tooltip, hence the break.
    for (const MainMenu::Entry &e : MainMenu::Entries()) {
        if (!e.built && e.kind == MainMenu::Kind::Screen) {
            EXPECT_EQ(window->MenuControl(e.name)->toolTip(), MainMenu::NotAvailableText) << e.name;
            break;
        }
    }
    EXPECT_TRUE(Enabled("WallPaper"));
    // The right is kept apart from the built state: Revise Doctor counts as granted though its
    // menu entry is disabled.
    EXPECT_TRUE(window->IsGranted("reviseDoctor"));
    EXPECT_FALSE(window->IsGranted("booking"));
    // The built mark lives in the shared table, not in the window, and would otherwise reach the
    // tests that follow.
    MainMenu::SetBuilt("ReviseDoctor", true);

    window->ApplyRights({});
    for (const MainMenu::Entry &e : MainMenu::Entries())
        EXPECT_FALSE(Visible(e.name)) << e.name;
}

// The registry keeps one instance per screen name, so the factory's counter tells a raised window
// from a second one.
TEST_F(MainWindowTest, SecondMenuClickRaisesTheSameScreen)
{
    int made = 0;
    Forms::ScreenRegistry::Instance().Register({"Frm_Booking", [&]() -> QWidget * {
                                                    ++made;
                                                    auto *w = new QWidget;
                                                    w->setObjectName("Frm_Booking");
                                                    return w;
                                                },
                                                Forms::Placement::Child, "booking"});
    // Granting alone is not enough: an entry that is not built stays disabled and its trigger
    // would do nothing.
    MainMenu::SetBuilt("booking", true);
    window->ApplyRights({"&Transaction", "Booking"});
    window->MenuControl("booking")->trigger();
    QWidget *first = Forms::ScreenRegistry::Instance().Instance("Frm_Booking");
    ASSERT_NE(first, nullptr);
    window->MenuControl("booking")->trigger();
    EXPECT_EQ(Forms::ScreenRegistry::Instance().Instance("Frm_Booking"), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(window->MdiArea()->subWindowList().size(), 1);

    // Without the right the screen opens by no way in.
    first->parentWidget()->close();
    // Closing only posts the deletion, and no event loop runs here to carry it out. Sending the
    // posted events by hand removes the old screen, so the attempts below cannot just raise it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Forms::ScriptedPrompter prompter;
    window->ApplyRights({"&Transaction"});
    // Choose and the registry's Show go round the disabled menu entry, so both have to ask for the
    // right themselves. The counter staying at 1 shows that neither reached the factory.
    window->Choose("booking");
    EXPECT_EQ(Forms::ScreenRegistry::Instance().Show("Frm_Booking"), nullptr);
    EXPECT_EQ(made, 1);
    MainMenu::SetBuilt("booking", false);
}

// The double-click is a second way to the cell data screen, so it is tried without the right, then
// with it on a child window, then with it on the bare area.
TEST_F(MainWindowTest, DoubleClickOnTheEmptyAreaNeedsCellData)
{
    int made = 0;
    Forms::ScreenRegistry::Instance().Register({"Frm_CellData", [&]() -> QWidget * {
                                                    ++made;
                                                    return new QWidget;
                                                },
                                                Forms::Placement::Child, "CellData"});
    // The area needs a real size on the screen, so that the child placed at 150,150 leaves the
    // corner at 5,5 uncovered.
    window->resize(800, 600);
    window->show();
    Forms::ScriptedPrompter prompter;
    window->ApplyRights({"Booking"});
    QTest::mouseDClick(window->MdiArea()->viewport(), Qt::LeftButton);
    EXPECT_EQ(made, 0);
    window->ApplyRights({"Cell Data"});
    // A double-click inside a child window is that window's own.
    auto *child = new QWidget;
    child->resize(200, 150);
    QMdiSubWindow *sub = window->MdiArea()->addSubWindow(child);
    sub->move(150, 150);
    sub->show();
    // The point lies within the child's 200 by 150, so this click belongs to the child although
    // the right is now granted.
    QTest::mouseDClick(child, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(made, 0);
    QTest::mouseDClick(window->MdiArea()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(made, 1);
}

TEST_F(MainWindowTest, LoadTakesSchemeFontsMachineAndTheDaysWallpaper)
{
    // The settings are saved before Load runs, since Load is what copies them into
    // Globel::Settings.
    Globel::SaveUserSetting("Color", "Green");
    Globel::SaveUserSetting("Font", "Arial");
    Globel::SaveUserSetting("FontSize", "10");
    QDir(folder.Path()).mkpath("WALLPAPER");  // found whatever its case
    WriteJpeg(folder.FilePath("WALLPAPER/1.jpg"));
    window->Load(QDate(2024, 5, 1));
    EXPECT_TRUE(window->Wallpaper().isNull());  // "1.jpg" is not the first's picture
    EXPECT_EQ(Globel::Settings.Colour, "Green");
    EXPECT_EQ(Globel::Settings.FontName, "Arial");
    EXPECT_EQ(Globel::Settings.FontSize, "10");
    EXPECT_EQ(Globel::MachineType, "M60");

    // A second Load on the same window looks in the folder again and now finds the two-digit name
    // for the 1st.
    WriteJpeg(folder.FilePath("WALLPAPER/01.jpg"));
    window->Load(QDate(2024, 5, 1));
    EXPECT_FALSE(window->Wallpaper().isNull());
}

// No colour is saved here, so Load falls back to Yellow.
TEST_F(MainWindowTest, NoColourSettingReadsYellow)
{
    window->Load(QDate(2024, 5, 2));
    EXPECT_EQ(Globel::Settings.Colour, "Yellow");
}

// The text goes to the panel as it is, inner blanks included. An ordinary message brings the NO
// picture; an empty text with the key "Ready" brings the ready text and the YES picture.
TEST_F(MainWindowTest, StatusPanelShowsMessagesWithTheirPicture)
{
    EXPECT_EQ(window->StatusText(), "Ready to  use");
    Globel::ShowMessage("Please fill only   0123456789.");
    EXPECT_EQ(window->StatusText(), "Please fill only   0123456789.");
    EXPECT_EQ(window->StatusImageKey(), "NO");
    Globel::ShowMessage(QString(), "Ready");
    EXPECT_EQ(window->StatusText(), "Ready to use   ");
    EXPECT_EQ(window->StatusImageKey(), "YES");
    EXPECT_FALSE(Frm_Main::StatusImage("YES").isNull());
    EXPECT_FALSE(Frm_Main::StatusImage("NO").isNull());
}

// The timer's handler is called directly, so no real time passes. The title starts empty, the
// first tick puts 80 blanks before the firm name and the second leaves 79.
TEST_F(MainWindowTest, CaptionTimerScrolls)
{
    Globel::Settings.FirmName = "AB";
    EXPECT_EQ(window->windowTitle(), "");
    window->Timer1_Timer();
    EXPECT_TRUE(window->windowTitle().startsWith(QString(80, ' ') + "AB  "));
    window->Timer1_Timer();
    EXPECT_TRUE(window->windowTitle().startsWith(QString(79, ' ') + "AB  "));
}

TEST_F(MainWindowTest, ExitEmptiesNetReportThenAsks)
{
    QDir(folder.Path()).mkpath("NetReport");
    // Two files, so that clearing only the first one found would be noticed.
    for (const char *name : {"a.pdf", "b.pdf"}) {
        QFile f(folder.FilePath(QString("NetReport/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    window->show();
    // A disabled action ignores trigger, so Exit has to be granted first.
    window->ApplyRights({"&Exit"});
    Forms::ScriptedPrompter prompter;
    // The answer is queued before the trigger, because the question is put and answered inside
    // that call.
    prompter.Answer(Forms::Answer::Cancel);
    window->MenuControl("Mnu_Exit")->trigger();
    ASSERT_EQ(prompter.Boxes().size(), 1);
    const auto box = prompter.Boxes()[0];
    EXPECT_EQ(box.text, "Are you sure to Exit ");
    EXPECT_EQ(box.title, "Exit from VudozIrez");
    EXPECT_EQ(box.icon, Forms::Icon::Information);
    EXPECT_EQ(box.buttons, Forms::Buttons::OkCancel);
    EXPECT_TRUE(window->isVisible());  // Cancel: runs on
    // The report folder is emptied before the question is asked, so its files are gone even though
    // the answer was Cancel.
    EXPECT_TRUE(QDir(folder.FilePath("NetReport")).entryList(QDir::Files).isEmpty());

    prompter.Answer(Forms::Answer::Ok);
    window->close();  // the close box asks the same
    // The count includes the cancelled question, so 2 means that closing asked exactly once more.
    EXPECT_EQ(prompter.Boxes().size(), 2);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, DatePanelOpensTheCalendarAndShowsTheNewDay)
{
    RecordingDateSetter setter;
    Forms::ScriptedPrompter prompter;
    window->resize(900, 700);
    window->show();
    auto *panel = window->findChild<QLabel *>("PNLDATE");
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel, Qt::LeftButton);
    ASSERT_EQ(window->MdiArea()->subWindowList().size(), 1);
    auto *calendar = qobject_cast<Frm_Calendar *>(window->MdiArea()->subWindowList().first()->widget());
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(prompter.StatusText().isEmpty());

    // Another day chosen: set on closing, and the panel is refreshed.
    const QDate today = QDate::currentDate();
    // Yesterday is taken, except on the 1st, when it is tomorrow: the 15th gives the 14th, the 1st
    // gives the 2nd. The day thus differs from today but stays within the month.
    const QDate day = today.addDays(today.day() == 1 ? 1 : -1);
    calendar->MonthView1()->setSelectedDate(day);
    // A false text makes the refresh visible, as the panel would otherwise read today's date
    // before and after.
    panel->setText("stale");
    // Escape closes the calendar, and closing is what hands the chosen day to the date setter.
    QTest::keyClick(calendar->MonthView1(), Qt::Key_Escape);
    EXPECT_EQ(setter.days, QList<QDate>{day});
    EXPECT_EQ(panel->text(), today.toString("dd/MM/yyyy"));  // the double keeps the clock
}

// The close question answered OK ends the program at once: an open child
// window runs no closing code of its own (the calendar would set the date).
TEST_F(MainWindowTest, ClosingEndsWithoutTheChildWindowsClosingCode)
{
    RecordingDateSetter setter;
    Forms::ScriptedPrompter prompter;
    window->resize(900, 700);
    window->show();
    QTest::mouseClick(window->findChild<QLabel *>("PNLDATE"), Qt::LeftButton);
    ASSERT_EQ(window->MdiArea()->subWindowList().size(), 1);
    auto *calendar = qobject_cast<Frm_Calendar *>(window->MdiArea()->subWindowList().first()->widget());
    ASSERT_NE(calendar, nullptr);
    // A day other than today gives the calendar something to set, so an empty list below means its
    // closing code did not run.
    calendar->MonthView1()->setSelectedDate(QDate::currentDate().addDays(3));
    prompter.Answer(Forms::Answer::Ok);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(prompter.Boxes().size(), 1);
    EXPECT_TRUE(setter.days.isEmpty());
    // Destroying the window takes the open calendar with it, which must not set the date either.
    window.reset();
    EXPECT_TRUE(setter.days.isEmpty());
}
