/*
 * Works the administrator's screens the way a user does: opens them from the menu or the screen
 * registry, presses buttons and keys, and reads the outcome from the database. It covers program
 * settings, rights, passwords, some small windows and the backups, whose tests add a fixture with
 * unlock codes on top of the common one. Message boxes and file dialogs go to the scripted
 * prompter, so a needed answer is queued before the click that asks for it. Writes go through the
 * program's own connection, while checks mostly read through a second one.
 */
#include "core/AdminLogic.h"
#include "core/Clock.h"
#include "core/GlobelUserSettings.h"
#include "core/LoginLogic.h"
#include "core/widgets/AdminScreens.h"
#include "core/widgets/BackupScreens.h"
#include "core/widgets/Frm_Authority.h"
#include "core/widgets/Frm_SqlResult.h"
#include "core/widgets/Frm_Setting.h"
#include "core/widgets/frm_ChangePwd.h"
#include "core/schema/PasswordHash.h"
#include "tests/support/EntryScreenFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {

class AdminScreensTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override { Admin::RegisterScreens(); }

    void Exec(const QString &sql, const QVariantList &params = {}) { Globel::Deredarion().Execute(sql, params); }
    // Read natively on a connection of its own: what was committed.
    QString Value(const QString &sql, const QVariantList &params = {})
    {
        // The text goes to the database in its own dialect, hence || and Group_Concat in the
        // queries below. A query without a row gives an empty text, just as an empty field does.
        Db::Connection fresh;
        fresh.Open(folder.MainDb());
        const Db::Recordset rs = fresh.OpenRecordsetNative(sql, params);
        return rs.Eof() ? QString() : Globel::NullToText(rs.Value(0));
    }
    void Grant(const QString &firm, const QString &user, const QVector<std::pair<QString, int>> &modules)
    {
        // The numbering starts at 2 and the rights tree builds its keys from it: the first pair
        // becomes K2, the second K3. Type 1 is a group, type 0 an entry below it.
        int sno = 2;
        for (const auto &[module, type] : modules)
            Exec("Insert Into Authority (FirmName, UserCode, ModuleName, SNo, MnuType) Values (?, ?, ?, ?, ?)",
                 {firm, user, module, sno++, type});
    }
    void AddUser(const QString &code, const QString &password)
    {
        // Stored as a hash, since the login and the password window check a typed password against
        // one.
        Exec("Insert Into UserInfo (UserCode, Pass) Values (?, ?)", {code, PasswordHash::Make(password)});
    }
    // Logs in as ADMIN; main is the main window (null when refused).
    void LogIn()
    {
        // The login window lives only for this call, while the main window it made stays in main
        // for the rest of the test.
        Frm_Login login(&Globel::Deredarion());
        login.Txt_UserName()->setText("ADMIN");
        login.Txt_Password()->setText(TestProgramFolder::AdminPassword);
        login.Cmd_Ok_Click();
        main = login.MainWindow();
        // Keeps the closing of this window from ending the test program's application.
        if (main)
            main->SetQuitOnClose(false);
    }
    static void Focus(QWidget *w)
    {
        // A widget takes the keyboard focus only in the active window, so the window is made
        // active before the focus is set.
        QApplication::setActiveWindow(w->window());
        w->setFocus();
    }
    static void Tick(QTreeWidgetItem *node, bool on) { node->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
    // The key of a node is kept in its user data, apart from the shown text; here it names the
    // node in a failure message.
    static std::string KeyText(QTreeWidgetItem *n) { return n->data(0, Qt::UserRole).toString().toStdString(); }
    static bool On(QTreeWidgetItem *node) { return node->checkState(0) == Qt::Checked; }
};

// ------------------------------------------------------ program settings

TEST_F(AdminScreensTest, SettingsSaveRewritesTheMarkedRowsAndSwitchesAtOnce)
{
    // The screen lists the rows with Authority 1. This one has 2, so it must neither be shown nor
    // be touched by the save; ODD KEY has 1 and counts among the rows to rewrite.
    Exec("Insert Into MasterList (FldName, Fldvalue, Authority) Values ('OTHER SWITCH', '1', 2)");
    Exec("Insert Into MasterList (FldName, Fldvalue, Authority) Values ('ODD KEY', '1', 1)");
    ASSERT_TRUE(Globel::ReadSwitches(Globel::SwitchReading::StartUp));
    auto *form = OpenFromMenu<Frm_Setting>("ProgramSettings", "Frm_Setting");
    ASSERT_NE(form, nullptr) << Boxes();
    auto *list = form->findChild<QListWidget *>("Lst_Setting");
    // The names keep the order of the list, so a position found in names can be used as the row in
    // the list further down.
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    EXPECT_FALSE(names.contains("OTHER SWITCH"));
    ASSERT_TRUE(names.contains("MAINTAINRECEIPT"));
    // With no font saved the name stays empty and the size falls back to 10.
    EXPECT_EQ(form->findChild<QComboBox *>("Cmb_FontName")->currentText(), "");
    EXPECT_EQ(form->findChild<QComboBox *>("Cmb_FontSize")->currentText(), "10");

    ASSERT_EQ(Globel::Settings.MaintainReceipt, 1);
    Globel::Settings.PrintHistogram = 1;  // start-up's value, not read again
    list->item(int(names.indexOf("MAINTAINRECEIPT")))->setCheckState(Qt::Unchecked);
    // The form may be deleted when it closes. The guarded pointer then turns null, and the check
    // accepts either a deleted or a hidden form.
    QPointer<Frm_Setting> alive(form);
    form->findChild<QPushButton *>("Cmd_Save")->click();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());

    EXPECT_EQ(Value("Select Fldvalue From MasterList Where FldName = 'MAINTAINRECEIPT' And Authority = 1"), "0");
    EXPECT_EQ(Value("Select Fldvalue From MasterList Where FldName = 'OTHER SWITCH' And Authority = 2"), "1");
    // As many rows as the list had lines: the rewrite has neither lost a switch nor stored one
    // twice.
    EXPECT_EQ(Value("Select Count(*) From MasterList Where Authority = 1"), QString::number(names.size()));
    EXPECT_EQ(Globel::Settings.MaintainReceipt, 0);
    EXPECT_EQ(Globel::Settings.PrintHistogram, 1);
    EXPECT_EQ(Globel::Settings.PrintReportHeader, true);
}

TEST_F(AdminScreensTest, SettingsFailureOrEscLeavesTableAndFlags)
{
    Globel::SaveUserSetting("Font", "Arial");
    Globel::SaveUserSetting("FontSize", "12");
    ASSERT_TRUE(Globel::ReadSwitches(Globel::SwitchReading::StartUp));
    auto *form = OpenFromMenu<Frm_Setting>("ProgramSettings", "Frm_Setting");
    ASSERT_NE(form, nullptr) << Boxes();
    EXPECT_EQ(form->findChild<QComboBox *>("Cmb_FontName")->currentText(), "Arial");
    EXPECT_EQ(form->findChild<QComboBox *>("Cmb_FontSize")->currentText(), "12");

    // Puts the whole table into one text, so that a single comparison shows a change in any row's
    // name or value.
    const QString before = Value("Select Group_Concat(FldName || '=' || Fldvalue) From MasterList");
    // Makes the save fail at one particular row. Rows written or deleted before that point must be
    // undone too, which the comparison with the earlier text shows.
    Exec("Create Trigger Fail Before Insert On MasterList When New.FldName = 'LASERPRINTING' "
         "Begin Select Raise(Abort, 'table is locked'); End", {});
    // Unticks the whole list, so that a save that went through even in part would leave its mark
    // in the table.
    auto *list = form->findChild<QListWidget *>("Lst_Setting");
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
    form->findChild<QPushButton *>("Cmd_Save")->click();
    ASSERT_EQ(prompter.BoxTexts().size(), 1);
    EXPECT_TRUE(prompter.BoxTexts()[0].contains("table is locked")) << Boxes();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Value("Select Group_Concat(FldName || '=' || Fldvalue) From MasterList"), before);
    // The flags in memory follow the table: MAINTAINRECEIPT is unticked on the screen, but the
    // failed save leaves the old 1.
    EXPECT_EQ(Globel::Settings.MaintainReceipt, 1);

    QPointer<Frm_Setting> alive(form);
    Focus(list);
    // The boxes are still unticked here, so Esc has to drop real changes and not just close an
    // unchanged form.
    Key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    EXPECT_EQ(Value("Select Group_Concat(FldName || '=' || Fldvalue) From MasterList"), before);
}

// ------------------------------------------------------------ rights

TEST_F(AdminScreensTest, RightsTreeOfTheLoggedInUserAndTheCompleteTree)
{
    Grant("TARVO", "SAM", {{"&Transaction", 1}, {"Booking", 0}, {"Result Entry", 0}});
    Grant("OTHER LAB", "SAM", {{"&Master", 1}});
    AddUser("SAM", "x");
    // User and firm are written differently from the stored SAM and TARVO, so the rows are found
    // only when case is ignored.
    Globel::Settings.UserCode = "sam";
    Globel::Settings.FirmName = "Tarvo";
    Frm_Authority form;
    form.show();
    QTreeWidget *tree = form.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "ALL OPTION");
    // One group, although SAM has two in the table: &Master belongs to the other firm.
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), "&Transaction");
    EXPECT_EQ(root->child(0)->childCount(), 2);

    // Choosing a user ticks the rows of the current firm only.
    auto *users = form.findChild<QComboBox *>("UserCode");
    users->setCurrentIndex(users->findText("SAM"));
    // SAM's rows were numbered from 2, so K2 is the group &Transaction and K3 is Booking.
    EXPECT_TRUE(On(form.Node("K3")));
    EXPECT_TRUE(On(form.Node("K2")));
    users->setCurrentIndex(users->findText("ADMIN"));
    EXPECT_TRUE(On(form.Node("K3")));  // ADMIN holds Booking too

    // Ctrl+Shift+A: ADMIN's rows of the firm, else every menu entry.
    Focus(tree);
    Key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    const int adminRows = Value("Select Count(*) From Authority Where UserCode = 'ADMIN'").toInt();
    int nodes = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++nodes;
    // One node for each of ADMIN's rows, plus the root.
    EXPECT_EQ(nodes, adminRows + 1);
    Exec("Delete From Authority Where UserCode = 'ADMIN'");
    Key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // The tree built from the menu uses the names of the menu entries as keys, not K with a
    // number.
    ASSERT_NE(form.Node("Mnu_Transaction"), nullptr);
    EXPECT_EQ(form.Node("booking")->parent(), form.Node("Mnu_Transaction"));
    // A menu entry outside a group hangs directly under the root.
    EXPECT_EQ(form.Node("Mnu_Exit")->parent(), form.Node("ALL"));
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
}

TEST_F(AdminScreensTest, RightsTickingRules)
{
    Globel::Settings.UserCode = "ADMIN";
    Globel::Settings.FirmName = "TARVO";
    // Starts from an empty table, so that the tree holds just the six rows below and their keys
    // are known.
    Exec("Delete From Authority");
    // SNo 1 and 2 make the keys K1, K2; 10 and 20 the keys K10 and K20.
    for (const auto &[sno, text, type] : std::vector<std::tuple<int, QString, int>>{
             {5, "Stray", 0}, {1, "&Master", 1}, {2, "A", 0}, {10, "B", 0}, {20, "&Options", 1}, {21, "C", 0}})
        Exec("Insert Into Authority (FirmName, UserCode, ModuleName, SNo, MnuType) Values ('TARVO', 'ADMIN', ?, ?, ?)",
             {text, sno, type});
    // With 0 it sorts before &Master, so no group has been met yet when its node is made.
    Exec("Update Authority Set SNo = 0 Where ModuleName = 'Stray'");
    Frm_Authority form;
    form.show();
    // An entry before any group goes under the root.
    EXPECT_EQ(form.Node("K0")->parent(), form.Node("ALL"));

    // After the node in untick loses its tick, the keys in off must be clear and those in on must
    // still be ticked.
    struct Case {
        const char *untick;
        std::vector<const char *> off;
        std::vector<const char *> on;
    };
    // The numbers are chosen so that one key begins with another: K10 begins with K1, and K20 and
    // K21 with K2. K10 goes off with K1 because it is a child, while unticking K2 must leave K20
    // and K21 ticked.
    const std::vector<Case> cases = {
        {"K1", {"K1", "K2", "K10"}, {"K20", "K21", "K0"}},  // a group clears its children only
        {"K2", {"K2"}, {"K1", "K10", "K20", "K21"}},         // an entry leaves K20 alone
        {"ALL", {"K0", "K1", "K2", "K10", "K20", "K21"}, {}},
    };
    for (const Case &c : cases) {
        // Unticked first, so that the next line is a real change. Setting a state that a node
        // already has raises no signal, and the children would not follow.
        Tick(form.Node("ALL"), false);
        Tick(form.Node("ALL"), true);
        ASSERT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
        for (QTreeWidgetItemIterator it(form.Tree()); *it; ++it)
            ASSERT_TRUE(On(*it)) << KeyText(*it);
        Tick(form.Node(c.untick), false);
        for (const char *key : c.off)
            EXPECT_FALSE(On(form.Node(key))) << c.untick << " " << key;
        for (const char *key : c.on)
            EXPECT_TRUE(On(form.Node(key))) << c.untick << " " << key;
    }
    // Ticking an entry ticks its group, not the group's other entries.
    Tick(form.Node("K10"), true);
    // The last case left the tree without ticks, so K1 can only have been ticked by its child K10.
    EXPECT_TRUE(On(form.Node("K1")));
    EXPECT_FALSE(On(form.Node("K2")));
    // Ticking a group ticks its children.
    Tick(form.Node("K20"), true);
    EXPECT_TRUE(On(form.Node("K21")));
    form.findChild<QPushButton *>("Cmd_Clear")->click();
    for (QTreeWidgetItemIterator it(form.Tree()); *it; ++it)
        EXPECT_FALSE(On(*it));
}

TEST_F(AdminScreensTest, RightsSaveWritesTheTickedNodesOnlyForAdmin)
{
    // SAM gets rights in two firms, to show later that a save replaces those of the current firm
    // alone.
    AddUser("SAM", "x");
    Grant("TARVO", "SAM", {{"&Master", 1}});
    Grant("OTHER LAB", "SAM", {{"&Master", 1}});
    Globel::Settings.UserCode = "ADMIN";
    Globel::Settings.FirmName = "TARVO";
    Frm_Authority form;
    form.show();
    auto *users = form.findChild<QComboBox *>("UserCode");
    users->setCurrentIndex(users->findText("SAM"));
    // Choosing SAM has ticked his stored rights, so they are cleared to reach the state with
    // nothing ticked.
    form.findChild<QPushButton *>("Cmd_Clear")->click();
    auto *save = form.findChild<QPushButton *>("Cmd_Save");

    save->click();  // nothing ticked
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Atleast One Authority Must Be Assign"}));
    // The refusal comes before the old rows are removed; otherwise SAM would have lost his rights
    // here.
    EXPECT_EQ(Value("Select ModuleName From Authority Where UserCode = 'SAM' And FirmName = 'TARVO'"), "&Master");

    // Looked up by its text, because its key depends on the numbers of the rows the tree was built
    // from.
    QTreeWidgetItem *booking = nullptr;
    for (QTreeWidgetItemIterator it(form.Tree()); *it; ++it)
        if ((*it)->text(0) == "Booking")
            booking = *it;
    ASSERT_NE(booking, nullptr);
    Tick(booking, true);
    EXPECT_TRUE(On(booking->parent()));

    Globel::Settings.UserCode = "SAM";  // no ADMIN: nothing written
    prompter.Clear();
    save->click();
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Only Admin Can Save Rights"}));
    // Still one row in each firm, as before the click.
    EXPECT_EQ(Value("Select Count(*) From Authority Where UserCode = 'SAM'"), "2");

    // Lower case on purpose: the check for the administrator ignores case.
    Globel::Settings.UserCode = "admin";
    prompter.Clear();
    save->click();
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Module Saved For Firm /User  TARVO ... SAM"}));
    // The inner query sorts before the texts are joined. One entry was ticked but two rows are
    // stored, since its group was ticked with it, and the earlier &Master row is gone.
    EXPECT_EQ(Value("Select Group_Concat(ModuleName || ':' || MnuType, ',') From "
                    "(Select * From Authority Where UserCode = 'SAM' And FirmName = 'TARVO' Order By SNo)"),
              "&Transaction:1,Booking:0");
    EXPECT_EQ(Value("Select Count(*) From Authority Where UserCode = 'SAM' And FirmName = 'OTHER LAB'"), "1");
}

TEST_F(AdminScreensTest, LoginWithoutRightsLandsInAccessAuthority)
{
    // Without rights the menus would offer ADMIN nothing, so after the message the login opens the
    // screen where rights are given.
    Exec("Delete From Authority Where UserCode = 'ADMIN'");
    LogIn();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"No modules assign for this User"}));
    auto *form = qobject_cast<Frm_Authority *>(Forms::ScreenRegistry::Instance().Instance("Frm_Authority"));
    ASSERT_NE(form, nullptr);
    EXPECT_NE(Forms::ScreenRegistry::Instance().SubWindow("Frm_Authority"), nullptr);
    // The tree is built from the user's own rows, and there are none left.
    EXPECT_EQ(form->Tree()->topLevelItemCount(), 0);
}

// ------------------------------------------------------------ users

TEST_F(AdminScreensTest, PasswordWindowRefusalsAndSteps)
{
    AddUser("SAM", "old");
    Grant("TARVO", "SAM", {{"&Master", 1}});
    Grant("OTHER LAB", "SAM", {{"&Master", 1}});
    frm_ChangePwd form;
    form.show();
    auto *code = form.findChild<QComboBox *>("Cmb_UserCode");
    auto *password = form.findChild<QLineEdit *>("Txt_Password");
    auto *second = form.findChild<QLineEdit *>("txt_newPwd");
    // Runs one attempt and returns its messages joined by a slash; an empty text means that
    // nothing was said. The tag chooses between adding, deleting and editing, so it is set before
    // the fields are filled.
    auto ok = [&](const QString &tag, const QString &user, const QString &p1, const QString &p2) {
        form.SetTag(tag);
        prompter.Clear();
        code->setEditText(user);
        password->setText(p1);
        second->setText(p2);
        form.Cmd_OK_Click();
        return prompter.BoxTexts().join("/");
    };
    struct Case {
        const char *tag, *user, *p1, *p2, *message;
    };
    // The second password is a confirmation when adding and the new password when editing;
    // deleting does not use it. "sam" clashes with SAM because case is ignored, " admin " is
    // recognised in spite of its blanks, and a blank user code is dropped without a message.
    const Case refusals[] = {
        {"ADDUSER", "sam", "a", "a", "User Already Exist ,Check your Entries"},
        {"ADDUSER", "NEW", "abc", "abd", "Please confirm Password"},
        {"DELETEUSER", " admin ", "x", "", "you can't Delete Admin"},
        {"EDITUSER", "SAM", "wrong", "new", "Not a valid UserCode or Password.Check your Entries "},
        {"DELETEUSER", "SAM", "wrong", "", "Not a valid UserCode or Password.Check your Entries "},
        {"ADDUSER", "  ", "a", "a", ""},
    };
    for (const Case &c : refusals)
        EXPECT_EQ(ok(c.tag, c.user, c.p1, c.p2), c.message) << c.tag << " " << c.user;
    // ADMIN and SAM, as at the start: the add attempts stored nobody and the delete attempts
    // removed nobody.
    EXPECT_EQ(Value("Select Count(*) From UserInfo"), "2");

    form.SetTag("DELETEUSER");
    EXPECT_EQ(form.windowTitle(), "Delete User");
    // Asks whether the box would show within the form, which does not depend on the form itself
    // being on the screen.
    EXPECT_FALSE(second->isVisibleTo(&form));
    form.SetTag("EDITUSER");
    EXPECT_EQ(form.findChild<QLabel *>("Lbl_ConfirmPWD")->text(), "New Password");

    // Add: stored as a hash, the password ignores case.
    EXPECT_EQ(ok("ADDUSER", " Rita ", "secret", "secret"), "");
    // After a successful add the fields are empty for the next user, and the new code, stored
    // without its blanks, is in the list already.
    EXPECT_EQ(code->currentText(), "");
    EXPECT_EQ(password->text(), "");
    EXPECT_GE(code->findText("Rita"), 0);
    const QString pass = Value("Select Pass From UserInfo Where UserCode = 'Rita'");
    // The stored text must not contain the password in any mix of case.
    EXPECT_FALSE(pass.contains("secret", Qt::CaseInsensitive));
    EXPECT_TRUE(LoginLogic::CheckUser(Globel::Deredarion(), "RITA", "SECRET"));

    // Edit, then delete with the new password: every firm's rights go.
    EXPECT_EQ(ok("EDITUSER", "sam", "OLD", "next"), "");
    // "OLD" was accepted for the stored "old", and the changed password can likewise be typed in
    // another case.
    EXPECT_TRUE(LoginLogic::CheckUser(Globel::Deredarion(), "SAM", "Next"));
    EXPECT_EQ(ok("DELETEUSER", "SAM", "next", ""), "");
    EXPECT_EQ(Value("Select Count(*) From UserInfo Where UserCode = 'SAM'"), "0");
    // Counted without a firm, so a right left behind in OTHER LAB would be noticed.
    EXPECT_EQ(Value("Select Count(*) From Authority Where UserCode = 'SAM'"), "0");
    EXPECT_LT(code->findText("SAM"), 0);
}

TEST_F(AdminScreensTest, PasswordChangedFromTheMenuByKeyboardIsThenUsed)
{
    LogIn();
    ASSERT_NE(main, nullptr) << Boxes();
    QAction *entry = main->MenuControl("ChangeUserPassword");
    ASSERT_TRUE(entry->isEnabled() && entry->isVisible());
    entry->trigger();
    auto *form = qobject_cast<frm_ChangePwd *>(Forms::ScreenRegistry::Instance().Instance("frm_ChangePwd"));
    ASSERT_NE(form, nullptr) << Boxes();
    // One window serves several menu entries; the entry chosen sets the tag that makes it the edit
    // window.
    EXPECT_EQ(form->Tag(), "EDITUSER");
    EXPECT_EQ(form->windowTitle(), "Edit User");
    // Key presses reach the form only while it is the active window.
    QApplication::setActiveWindow(form);
    form->findChild<QComboBox *>("Cmb_UserCode")->setFocus();
    Type("admin");
    Enter();
    EXPECT_EQ(Focused(), "Txt_Password");
    Type(TestProgramFolder::AdminPassword);
    Enter();
    EXPECT_EQ(Focused(), "txt_newPwd");
    Type("fresh pass");
    Enter();
    EXPECT_EQ(Focused(), "Cmd_OK");
    // Space presses the button that has the focus, so the whole change is done without the mouse.
    Key(Qt::Key_Space);
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
    EXPECT_TRUE(LoginLogic::CheckUser(Globel::Deredarion(), "ADMIN", "FRESH PASS"));
    EXPECT_FALSE(LoginLogic::CheckUser(Globel::Deredarion(), "ADMIN", TestProgramFolder::AdminPassword));
}

} // namespace

namespace {

// ------------------------------------------------------ small windows

TEST_F(AdminScreensTest, StatusListsTodaysOpenBookingsOnce)
{
    // Fixes today, which decides both the date in the title and the bookings that are listed.
    Globel::ScopedClock clock(QDate(2025, 1, 5));
    Exec("Insert Into Test (TestID, TestCode, TestName) Values (900, 'HB', 'Haemoglobin')");
    Exec("Insert Into Test (TestID, TestCode, TestName) Values (901, 'SU', 'Sugar')");
    const QVariantList today{QDate(2025, 1, 5)}, yesterday{QDate(2025, 1, 4)};
    Exec("Insert Into Booking (BookingID, BookingCode, Dated, Patient, RegNo) Values (1, 11, ?, 'Asha', 5)", today);
    Exec("Insert Into Booking (BookingID, BookingCode, Dated, Patient) Values (2, 12, ?, 'Old')", yesterday);
    Exec("Insert Into Booking (BookingID, BookingCode, Dated, Patient) Values (3, 13, ?, 'Done')", today);
    // Booking 1 has one result of two and so counts as open; booking 2 is open but from yesterday;
    // booking 3 is finished and printed. Only the first belongs in the list.
    Exec("Insert Into BookingItem (BookingID, TestID, IsOk, IsPrinted) Values (1, 900, 1, 0), (1, 901, 0, 0), "
         "(2, 900, 0, 0), (3, 900, 1, 1)");
    Exec("Insert Into PatientTest (BookingID, Tests) Values (1, 'HB,SU'), (2, 'HB'), (3, 'HB')");
    QWidget *w = Forms::ScreenRegistry::Instance().Show("Frm_Status");
    ASSERT_NE(w, nullptr) << Boxes();
    EXPECT_EQ(w->windowTitle(), "Today Status  05/Jan/2025");
    auto *grid = w->findChild<FlexGrid *>("Grd_Browse");
    // The heading and one booking: its two test lines must not produce two rows.
    ASSERT_EQ(grid->Rows(), 2) << Boxes();
    QStringList heads, row;
    for (int c = 0; c < grid->Cols(); ++c) {
        heads << grid->TextMatrix(0, c);
        row << grid->TextMatrix(1, c);
    }
    EXPECT_EQ(heads, QStringList({"BOOKINGID", "REGNO", "CENTRECODE", "BOOKINGCODE", "PATIENT", "TESTS", "RESULT",
                                  "PRINTING"}));
    EXPECT_EQ(row, QStringList({"1", "5", "", "11", "Asha", "HB,SU", "Not Completed", "Not Printed"}));
    EXPECT_EQ(grid->ColWidth(0), 5);
}

TEST_F(AdminScreensTest, ReminderSavesTheHourAndListsTodaysOnF1)
{
    Globel::ScopedClock clock(QDateTime(QDate(2025, 1, 5), QTime(9, 0)));
    Globel::Settings.UserCode = "ADMIN";
    // A note of the day before, which F1 must leave out of the list.
    Exec("Insert Into reminder (Dated, Timed, Subject, Reminder) Values (?, 8, 'Old note', 'x')",
         {QDate(2025, 1, 4)});
    QWidget *w = Forms::ScreenRegistry::Instance().Show("Frm_Reminder");
    ASSERT_NE(w, nullptr) << Boxes();
    // The minutes are there to be dropped: 14:35 is stored as 14 and comes back as 14:00.
    w->findChild<QTimeEdit *>("Timed")->setTime(QTime(14, 35));
    auto *subject = w->findChild<QLineEdit *>("Subject");
    auto *to = w->findChild<QLineEdit *>("MsgTo");
    auto *save = w->findChild<QPushButton *>("Cmd_Ok");
    Focus(to);
    Type("Ravi");
    // A subject made of blanks counts as empty, so the save is refused and the table keeps its one
    // old note.
    subject->setText("   ");
    save->click();
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Please fill subject "}));
    EXPECT_EQ(Value("Select Count(*) From reminder"), "1");

    prompter.Clear();
    subject->setText("Calibration");
    w->findChild<QPlainTextEdit *>("Reminder")->setPlainText("Run the controls\nbefore nine");
    save->click();
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
    EXPECT_EQ(Value("Select Timed || '|' || msgFrom || '|' || msgTo || '|' || Dated From reminder "
                    "Where Subject = 'Calibration'"),
              "14|ADMIN|Ravi|2025-01-05");
    // A successful save empties the form, so the texts seen after F1 must come from the table.
    EXPECT_EQ(subject->text(), "");
    EXPECT_EQ(to->text(), "");

    QStringList listed;
    // The list opened by F1 holds up the key press until it closes. This has to be queued
    // beforehand, so that it runs while the list is open and can close it.
    QTimer::singleShot(0, [&listed] {
        Frm_Browse *browse = Frm_Browse::Current();
        if (!browse)
            return;
        FlexGrid *grid = browse->Grd_Browse();
        // Row 0 is the heading; the subject stands in column 3.
        for (int r = 1; r < grid->Rows(); ++r)
            listed << grid->TextMatrix(r, 3);
        // Return on row 1 chooses that reminder, which closes the list and fills the form.
        grid->SetRow(1);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    Focus(to);
    Key(Qt::Key_F1);
    EXPECT_EQ(listed, QStringList({"Calibration"}));
    EXPECT_EQ(subject->text(), "Calibration");
    EXPECT_EQ(w->findChild<QLineEdit *>("MsgFrom")->text(), "ADMIN");
    EXPECT_EQ(w->findChild<QTimeEdit *>("Timed")->time(), QTime(14, 0));
}

TEST_F(AdminScreensTest, AboutShowsTheVersionAndClosesOnEsc)
{
    LogIn();
    ASSERT_NE(main, nullptr) << Boxes();
    QAction *entry = main->MenuControl("Aboutus");
    ASSERT_TRUE(entry->isEnabled() && entry->isVisible());
    entry->trigger();
    QPointer<QWidget> about = Forms::ScreenRegistry::Instance().Instance("frmAbout");
    ASSERT_FALSE(about.isNull());
    EXPECT_EQ(about->windowTitle(), "About VudozIrez");
    // Checks the form of the version, three numbers with dots between them, so a new release
    // doesn't break the test.
    EXPECT_TRUE(about->findChild<QLabel *>("lblVersion")->text().contains(QRegularExpression("^Version \\d+\\.\\d+\\.\\d+$")));
    Focus(about->findChild<QPushButton *>("cmdOK"));
    Key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(about.isNull() || !about->isVisible());
}

} // namespace

namespace {

// ------------------------------------------------------------ backups

class BackupScreensTest : public AdminScreensTest {
protected:
    // The common set-up comes first. The settings file must be in the program folder before a test
    // opens a backup screen, since the codes in it are what the screens compare with.
    void SetUp() override
    {
        AdminScreensTest::SetUp();
        QFile ini(folder.FilePath("TarvoLab.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Backup]\nBackupCode=abcdef\nCopyCode=\"!#$-+.,:?@\"\n");
    }
    static void Press(QWidget *form, const char *button) { form->findChild<QPushButton *>(button)->click(); }
    static bool Enabled(QWidget *form, const char *button) { return form->findChild<QPushButton *>(button)->isEnabled(); }
    static void Code(QWidget *form, const QString &code) { form->findChild<QLineEdit *>("Txt_Checking")->setText(code); }
    // Opens the file it is given, so a test can tell the program's data from a copy, whichever of
    // them is in use.
    QString Patients(const QString &path)
    {
        Db::Connection c;
        c.Open(path);
        QStringList names;
        for (Db::Recordset rs = c.OpenRecordset("Select Patient From Booking Order By BookingID"); !rs.Eof();
             rs.MoveNext())
            names << rs.Value(0).toString();
        return names.join(",");
    }
    // Writes through the program's current connection; which file receives the patient therefore
    // shows where the program is connected.
    void Book(const QString &patient)
    {
        // Lasts as long as the test program, so bookings added in a row get rising numbers, and
        // Patients lists them in that order.
        static int id = 100;
        ++id;
        Exec("Insert Into Booking (BookingID, BookingCode, Patient) Values (?, ?, ?)", {id, id, patient});
    }
};

TEST_F(BackupScreensTest, CreateBackupUnlocksOnTheExactCodeAndCopiesIntoANewFolder)
{
    Book("Today");
    auto *form = OpenFromMenu<Frm_Backup>("Backup", "Frm_Backup");
    ASSERT_NE(form, nullptr) << Boxes();
    EXPECT_FALSE(Enabled(form, "Cmd_Dest"));
    // One letter too few, the wrong case and a blank at the end: the code has to match exactly,
    // with no trimming.
    for (const char *wrong : {"abcde", "ABCDEF", "abcdef "}) {
        Code(form, wrong);
        Press(form, "Cmd_Ok");
        EXPECT_FALSE(Enabled(form, "Cmd_Dest")) << wrong;
    }
    Code(form, "abcdef");
    Press(form, "Cmd_Ok");
    EXPECT_TRUE(Enabled(form, "Cmd_Dest"));
    Press(form, "Cmd_Cancle");
    EXPECT_FALSE(Enabled(form, "Cmd_Dest"));
    // No code is typed again: cancelling locks the button but leaves the text in the box, so OK
    // unlocks it at once.
    Press(form, "Cmd_Ok");
    ASSERT_TRUE(Enabled(form, "Cmd_Dest"));

    // A blank name is replaced by "Backup" as the proposal in the file dialog.
    form->findChild<QLineEdit *>("Txt_Backup")->setText(" ");
    const QString target = folder.FilePath("Monday");
    prompter.ChooseFile(target);
    Press(form, "Cmd_Dest");
    // One record for the file dialog and one for the closing message.
    ASSERT_EQ(prompter.Records().size(), 2) << Boxes();
    EXPECT_EQ(prompter.Records()[0].kind, Forms::ScriptedPrompter::Kind::SaveFile);
    EXPECT_EQ(prompter.Records()[0].title, "Data Backup ");
    EXPECT_EQ(prompter.Records()[0].defaultText, "Backup");
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Data Backup Saved"}));
    EXPECT_EQ(form->findChild<QLabel *>("Lbl_Dest")->text(), target);
    // The chosen path becomes a new folder, and the copy lies in it as Data.mdb.
    EXPECT_EQ(Patients(target + "/Data.mdb"), "Today");

    // The same folder again: the error, the program still connected.
    prompter.Clear();
    prompter.ChooseFile(target);
    Press(form, "Cmd_Dest");
    ASSERT_EQ(prompter.BoxTexts().size(), 1);
    EXPECT_TRUE(prompter.BoxTexts()[0].contains("exists already")) << Boxes();
    // Needs a working connection after the failed backup, and must reach the main data but not the
    // earlier copy.
    Book("Later");
    EXPECT_EQ(Patients(folder.MainDb()), "Today,Later");
    EXPECT_EQ(Patients(target + "/Data.mdb"), "Today");
}

TEST_F(BackupScreensTest, UseBackupSwitchesUntilCloseDeredarion)
{
    Book("Main");
    // The copy gets a folder of its own, because the screen goes by the file name data.mdb.
    ASSERT_TRUE(QDir().mkdir(folder.FilePath("x")));
    const QString copy = folder.FilePath("x/data.mdb");
    Globel::Deredarion().BackupTo(copy);
    auto *form = OpenFromMenu<Frm_Restore>("UseBackup", "Frm_Restore");
    ASSERT_NE(form, nullptr) << Boxes();
    EXPECT_EQ(form->windowTitle(), " ");

    prompter.ChooseFile(copy);
    Press(form, "Cmd_Restore");
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Data connected\r" + copy})) << Boxes();
    EXPECT_EQ(form->findChild<QLabel *>("Lbl_Successfully")->text(), "Successfully Deredared");
    Book("OnCopy");
    // The new booking is in the copy alone, so the program has really moved over and the main data
    // stays as it was.
    EXPECT_EQ(Patients(copy), "Main,OnCopy");
    EXPECT_EQ(Patients(folder.MainDb()), "Main");

    // A file of another program named data.mdb: the copy stays in use.
    ASSERT_TRUE(QDir().mkdir(folder.FilePath("y")));
    // The right file name with another database's content: the name alone must not be enough to
    // switch to it.
    QFile::copy(folder.CellDb(), folder.FilePath("y/data.mdb"));
    prompter.Clear();
    prompter.ChooseFile(folder.FilePath("y/data.mdb"));
    Press(form, "Cmd_Restore");
    EXPECT_EQ(prompter.BoxTexts().size(), 1);
    EXPECT_EQ(Globel::DeredarionString(), copy);

    Press(form, "Cmd_Default");
    EXPECT_EQ(form->findChild<QLabel *>("Lbl_Main")->text(), "Main Data connected");
    Book("BackHome");
    EXPECT_EQ(Patients(folder.MainDb()), "Main,BackHome");

    const QString standard = QDir(folder.Path()).filePath("Data.mdb");
    // A cancelled dialog and a file with a name other than data.mdb end alike: the program goes to
    // the standard data file and says where it is.
    for (bool cancel : {false, true}) {
        prompter.Clear();
        if (cancel)
            prompter.CancelFile();
        else
            prompter.ChooseFile(folder.FilePath("x/Data.bak"));
        Press(form, "Cmd_Restore");
        EXPECT_EQ(prompter.BoxTexts(), QStringList({"Default Data connected\rLocation :" + standard})) << cancel;
        EXPECT_EQ(form->findChild<QLabel *>("lbl_Apppath")->text(), standard);
    }
    // E&xit hides it; the labels stay for the next showing.
    Press(form, "Cmd_Exit");
    // The same object is still registered, so the form was hidden and not destroyed.
    EXPECT_EQ(Forms::ScreenRegistry::Instance().Instance("Frm_Restore"), form);
}

TEST_F(BackupScreensTest, CopyBackupReplacesTheDataOnlyAfterOk)
{
    Book("Old");
    ASSERT_TRUE(QDir().mkdir(folder.FilePath("saved")));
    const QString copy = folder.FilePath("saved/Data.mdb");
    // The copy holds "Old" as well; the row added next is what tells it from the main data.
    Globel::Deredarion().BackupTo(copy);
    {
        // The block closes this connection before the screen starts working with the file.
        Db::Connection c;
        c.Open(copy);
        c.Execute("Insert Into Booking (BookingID, Patient) Values (900, 'FromCopy')");
    }
    auto &registry = Forms::ScreenRegistry::Instance();
    QPointer<QWidget> form = registry.Show("Frm_CopyBackup");
    ASSERT_FALSE(form.isNull());
    // The code lacks its last character. Here a wrong code closes the window, while the window for
    // creating a backup stays open and locked.
    Code(form, "!#$-+.,:?");
    Press(form, "Cmd_Ok");
    QApplication::processEvents();
    EXPECT_TRUE(form.isNull() || !form->isVisible());

    form = registry.Show("Frm_CopyBackup");
    ASSERT_FALSE(form.isNull());
    EXPECT_FALSE(Enabled(form, "Cmd_Dest"));
    Code(form, "!#$-+.,:?@");
    Press(form, "Cmd_Ok");
    ASSERT_TRUE(Enabled(form, "Cmd_Dest"));
    prompter.ChooseFile(copy);
    // This button just chooses the file to copy from and shows its path; the replacing starts with
    // Cmd_Dest.
    Press(form, "Cmd_Restore");
    EXPECT_EQ(form->findChild<QLabel *>("lbl_Apppath")->text(), copy);

    prompter.Answer(Forms::Answer::Cancel);
    Press(form, "Cmd_Dest");
    EXPECT_EQ(prompter.BoxTexts(),
              QStringList({"Are you Soure to Replace existing data file ", "Restore Canceled! Now using existing data file"}));
    EXPECT_EQ(Patients(folder.MainDb()), "Old");

    prompter.Clear();
    // The chosen file is still remembered after the refusal, so Cmd_Dest can be pressed again
    // without choosing it anew.
    prompter.Answer(Forms::Answer::Ok);
    Press(form, "Cmd_Dest");
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Are you Soure to Replace existing data file ", "Data Backup Restore"}));
    EXPECT_EQ(prompter.Boxes()[0].icon, Forms::Icon::Critical);
    EXPECT_EQ(form->findChild<QLabel *>("Lbl_Successfully")->text(), "Successfully Copy");
    EXPECT_EQ(Patients(folder.MainDb()), "Old,FromCopy");
    // The data that was replaced is kept beside the new file with .bak added to its name.
    EXPECT_EQ(Patients(folder.MainDb() + ".bak"), "Old");
    // Asks through the program's own connection: it must be open again and see the two bookings of
    // the new data.
    EXPECT_EQ(Globel::Deredarion().OpenRecordset("Select Count(*) From Booking").Value(0).toInt(), 2);
}

TEST_F(AdminScreensTest, AboutDoubleClickOpensTheTabOrderTable)
{
    // An empty table first: the double click then opens no result window.
    Exec("Delete From Tabsetting");
    LogIn();
    QWidget *about = Forms::ScreenRegistry::Instance().Show("frmAbout");
    ASSERT_NE(about, nullptr);
    QTest::mouseDClick(about, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(Frm_SqlResult::Current(), nullptr);
    Exec("Insert Into Tabsetting (FrmName, ControlCaption, TabOrder) Values ('Frm_Test', 'TestCode', 1)");
    QTest::mouseDClick(about, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    Frm_SqlResult *result = Frm_SqlResult::Current();
    ASSERT_NE(result, nullptr) << Boxes();
    EXPECT_EQ(result->windowTitle(), "Revise Tab Order by FrmName,TabOrder ");
    // Being non-modal, the window lets the double click return while it is still open, so the test
    // can inspect it and has to close it itself.
    EXPECT_FALSE(result->isModal());
    result->close();
}

} // namespace
