// Failures that escape a handler stop at the edges (the application's event
// dispatch, the key preview, the screen registry): the user is told through
// the prompter and the program goes on.
#include "platform/forms/KeyPreview.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/prompt/Prompter.h"

#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace Forms;

namespace {

const char *const Missing = "no such table: Test";

[[noreturn]] void Fail()
{
    throw std::runtime_error(Missing);
}

class EventThatFails : public QObject {
public:
    bool event(QEvent *) override { Fail(); }
};

} // namespace

TEST(FailureEdges, ASlotThatThrowsIsToldAndTheEventLoopGoesOn)
{
    ScriptedPrompter prompter;
    // Delivered by the event loop: the timer's slot fails, the loop runs on.
    QEventLoop loop;
    bool ranAfter = false;
    QTimer::singleShot(0, [] { Fail(); });
    QTimer::singleShot(0, [&] {
        ranAfter = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(ranAfter);
    EXPECT_EQ(prompter.BoxTexts(), QStringList({Missing}));

    // Sent straight to an object: the dispatch stops the failure and the
    // event counts as not handled.
    prompter.Clear();
    EventThatFails failing;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &event));
    EXPECT_EQ(prompter.BoxTexts(), QStringList({Missing}));
    EXPECT_EQ(prompter.Boxes()[0].icon, Icon::None);
    EXPECT_EQ(prompter.Boxes()[0].buttons, Buttons::Ok);
}

TEST(FailureEdges, AKeyHookThatThrowsUsesUpItsKeyAndTheWindowGoesOn)
{
    ScriptedPrompter prompter;
    QWidget window;
    auto *box = new QLineEdit(&window);
    auto *next = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addWidget(next);
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    auto *preview = KeyPreview::Install(&window);
    preview->onTyped = [](QWidget *, QKeyEvent *e) {
        if (e->text() == "x")
            Fail();
        return false;
    };
    QTest::keyClicks(box, "axb");
    EXPECT_EQ(box->text(), "ab");
    EXPECT_EQ(prompter.BoxTexts(), QStringList({Missing}));
    // The preview still works: Enter moves on.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(next->hasFocus());
}

namespace {

// A screen whose constructor fails half-way, as one does when its table is
// missing.
class BrokenScreen : public QWidget {
public:
    BrokenScreen()
    {
        new QLineEdit(this);
        Fail();
    }
};

class RegistryFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScreenRegistry::Instance().Reset();
        ScreenRegistry::Instance().SetMdiArea(&area);
        ScreenRegistry::Instance().SetRightsCheck([](const QString &) { return true; });
    }
    void TearDown() override { ScreenRegistry::Instance().Reset(); }
    static void Register(const QString &name, std::function<QWidget *()> factory,
                         Placement placement = Placement::Child)
    {
        ScreenRegistry::Instance().Register({name, std::move(factory), placement, QString()});
    }
    QMdiArea area;
    ScriptedPrompter prompter;
};

} // namespace

TEST_F(RegistryFailures, AScreenWhoseConstructionFailedIsToldAndNotShown)
{
    auto &registry = ScreenRegistry::Instance();
    Register("Frm_Test", [] { return new BrokenScreen; });
    Register("frm_Range", [] { return new BrokenScreen; }, Placement::Modal);
    Register("Frm_Doctor", [] { return new QWidget; });

    EXPECT_EQ(registry.Show("Frm_Test"), nullptr);
    EXPECT_EQ(registry.Instance("Frm_Test"), nullptr);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_EQ(registry.ShowModal("frm_Range"), -1);
    EXPECT_EQ(registry.Show("frm_Range"), nullptr);
    EXPECT_EQ(prompter.BoxTexts(), QStringList({Missing, Missing, Missing}));

    // The program goes on: another screen opens, and so does the broken
    // one's next try once it is mended.
    EXPECT_NE(registry.Show("Frm_Doctor"), nullptr);
    Register("Frm_Test", [] { return new QWidget; });
    EXPECT_NE(registry.Show("Frm_Test"), nullptr);
    EXPECT_EQ(area.subWindowList().size(), 2);
}

TEST_F(RegistryFailures, AModalScreenWhosePreparationOrRunFailsIsToldAndDeleted)
{
    auto &registry = ScreenRegistry::Instance();
    QPointer<QDialog> made;
    Register("frm_ChangePwd", [&] { return made = new QDialog; }, Placement::Modal);

    bool finished = false;
    EXPECT_EQ(registry.ShowModal("frm_ChangePwd", [](QWidget *) { Fail(); }, [&](QWidget *) { finished = true; }),
              -1);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(registry.Instance("frm_ChangePwd"), nullptr);

    // A handler of the running dialog fails: told, and the dialog runs on
    // until it is closed.
    QTimer::singleShot(0, [] { Fail(); });
    QTimer::singleShot(0, [&] { made->accept(); });
    EXPECT_EQ(registry.ShowModal("frm_ChangePwd", {}, [&](QWidget *) { finished = true; }), QDialog::Accepted);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(prompter.BoxTexts(), QStringList({Missing, Missing}));
}

TEST_F(RegistryFailures, AModalDialogThatDeletesItselfOnClose)
{
    auto &registry = ScreenRegistry::Instance();
    QPointer<QDialog> made;
    Register("frm_Preview", [&] {
        made = new QDialog;
        made->setAttribute(Qt::WA_DeleteOnClose);
        return made.data();
    }, Placement::Modal);
    QTimer::singleShot(0, [&] { made->accept(); });
    bool finished = false;
    EXPECT_EQ(registry.ShowModal("frm_Preview", {}, [&](QWidget *) { finished = true; }), QDialog::Accepted);
    // Gone with its close: nothing runs on it afterwards.
    EXPECT_TRUE(made.isNull());
    EXPECT_FALSE(finished);
    EXPECT_EQ(registry.Instance("frm_Preview"), nullptr);
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());
}

TEST_F(RegistryFailures, AFactoryThatRegistersScreensKeepsItsOwnEntry)
{
    auto &registry = ScreenRegistry::Instance();
    // Registering many screens while one is made moves the registry's
    // entries; the screen being made must still be recorded as open.
    auto registerMore = [] {
        for (int i = 0; i < 200; ++i)
            Register(QString("Frm_More%1").arg(i), [] { return new QWidget; });
    };
    Register("Frm_Main", [&] {
        registerMore();
        return new QWidget;
    });
    QWidget *first = registry.Show("Frm_Main");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(registry.Instance("Frm_Main"), first);
    EXPECT_EQ(registry.Show("Frm_Main"), first);

    Register("frm_Range", [&] {
        registerMore();
        return new QDialog;
    }, Placement::Modal);
    QTimer::singleShot(0, [&] {
        EXPECT_NE(registry.Instance("frm_Range"), nullptr);
        if (auto *d = qobject_cast<QDialog *>(registry.Instance("frm_Range")))
            d->reject();
    });
    EXPECT_EQ(registry.ShowModal("frm_Range"), QDialog::Rejected);
}
