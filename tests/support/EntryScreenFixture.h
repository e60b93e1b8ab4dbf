#pragma once
// The fixture of every entry screen's GUI test: a fresh program folder with
// its databases open, user settings of its own, the scripted prompter, and
// the screen opened the way a user opens it, then driven through the
// keyboard.
//
//     class FrmDoctorTest : public EntryScreenFixture {
//     protected:
//         void RegisterScreens() override { Masters::RegisterScreens(); }
//     };
//     TEST_F(FrmDoctorTest, ...)
//     {
//         auto *form = OpenFromMenu<Frm_Doctor>("Doctor", "Frm_Doctor");
//         ASSERT_NE(form, nullptr) << Boxes();
//         Type("d7");
//         Enter();
//         ...
//         EXPECT_EQ(ReadBack("Select Doctor From Doctor Where DoctorCode = ?", {"D7"}), "...");
//     }
//
// Keys go to the widget that has the focus, as the user's keys do.
#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "core/widgets/Frm_Browse.h"
#include "core/widgets/Frm_Login.h"
#include "core/widgets/Frm_Main.h"
#include "platform/db/Connection.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/grid/FlexGrid.h"
#include "platform/prompt/Prompter.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TestUserSettings.h"

#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

class EntryScreenFixture : public ::testing::Test {
protected:
    // A program folder of that kind (the demonstration laboratory for a
    // screen that lists its rows).
    explicit EntryScreenFixture(TestProgramFolder::Kind kind = TestProgramFolder::Seeded) : folder(kind) {}

    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        ASSERT_TRUE(settings.IsValid());
        Globel::OpenMainDeredarions(folder.MainDb());
        Globel::OpenCellDeredarion(folder.CellDb());
        Forms::ScreenRegistry::Instance().Reset();
        RegisterScreens();
    }
    void TearDown() override
    {
        delete main;
        main = nullptr;
        Forms::ScreenRegistry::Instance().Reset();
        Globel::CloseDeredarions();
    }

    // The screens of the library under test, registered with the registry.
    virtual void RegisterScreens() = 0;

    // Logs in as ADMIN and opens the screen through its menu entry (the
    // entry's control name); null when the login, the entry or the screen
    // is missing.
    template <class Form>
    Form *OpenFromMenu(const QString &menuControl, const QString &screen)
    {
        if (!LogIn())
            return nullptr;
        QAction *entry = main->MenuControl(menuControl);
        if (!entry || !entry->isEnabled() || !entry->isVisible())
            return nullptr;
        entry->trigger();
        auto *form = qobject_cast<Form *>(Forms::ScreenRegistry::Instance().Instance(screen));
        if (form)
            QApplication::setActiveWindow(main);
        return form;
    }

    // Logs in as ADMIN and shows a new main window; false when the login fails.
    bool LogIn()
    {
        delete main;  // a second login replaces the main window of the first
        main = nullptr;
        Frm_Login login(&Globel::Deredarion());
        login.Txt_UserName()->setText(QStringLiteral("ADMIN"));
        login.Txt_Password()->setText(QString::fromLatin1(TestProgramFolder::AdminPassword));
        login.Cmd_Ok_Click();
        main = login.MainWindow();
        if (!main)
            return false;
        main->SetQuitOnClose(false);
        main->show();
        return true;
    }

    // Logs in and opens a screen that no menu entry opens, as the main
    // window's routine does (a modal one is shown and left open); null when
    // the login or the screen is missing.
    template <class Form>
    Form *OpenScreen(const QString &screen)
    {
        if (!LogIn())
            return nullptr;
        auto &registry = Forms::ScreenRegistry::Instance();
        if (registry.Registration(screen).placement == Forms::Placement::Modal)
            registry.ShowModal(screen);
        else
            registry.Show(screen);
        auto *form = qobject_cast<Form *>(registry.Instance(screen));
        if (form) {
            QApplication::setActiveWindow(form->window());
            form->activateWindow();
        }
        return form;
    }

    static void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key(key), mods);
    }
    // Each character to the widget that has the focus when it is typed.
    static void Type(const QString &text)
    {
        for (const QChar ch : text) {
            QWidget *focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QTest::keyClicks(focused, QString(ch));
        }
    }
    static void Enter(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Key(Qt::Key_Return);
    }
    static QString Focused()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    // Chooses, once the pick list is open, the row whose first cell is
    // code (none such: closes it choosing nothing); *opened tells whether
    // it opened, *listed gets the first cells of its rows and *column the
    // column the cursor started in (each when given).
    static void PickWhenOpen(const QString &code, bool *opened, QStringList *listed = nullptr,
                             int *column = nullptr)
    {
        QTimer::singleShot(0, [code, opened, listed, column] {
            Frm_Browse *browse = Frm_Browse::Current();
            if (!browse)
                return;
            if (opened)
                *opened = true;
            FlexGrid *grid = browse->Grd_Browse();
            if (column)
                *column = grid->Col();
            for (int r = 1; listed && r < grid->Rows(); ++r)
                *listed << grid->TextMatrix(r, 0);
            for (int r = 1; r < grid->Rows(); ++r) {
                if (grid->TextMatrix(r, 0) == code) {
                    grid->SetRow(r);
                    QTest::keyClick(grid, Qt::Key_Return);
                    return;
                }
            }
            browse->reject();
        });
    }

    // The first value of a query, read on a connection of its own: what
    // was committed, as another program would see it ("" for no row).
    QString ReadBack(const QString &sql, const QVariantList &params = {}) const
    {
        Db::Connection fresh;
        fresh.Open(folder.MainDb());
        const Db::Recordset rs = fresh.OpenRecordset(sql, params);
        return rs.Eof() ? QString() : Globel::NullToText(rs.Value(0));
    }

    // The boxes shown so far, for a failure's message.
    std::string Boxes() const { return prompter.BoxTexts().join(QStringLiteral(" / ")).toStdString(); }

    TestProgramFolder folder;
    TestUserSettings settings;
    Forms::ScriptedPrompter prompter;
    Frm_Main *main = nullptr;
};
