/*
 * Checks how screens talk to the user, find their controls, open through the registry and handle
 * keys. A ScriptedPrompter takes the place of the current prompter while it lives, so code under
 * test gets queued answers and its questions can be read back. The registry is one shared instance
 * that creates screens from registered factories, after asking the rights check where an entry is
 * named. KeyPreview is installed on a window and sees the keys of the controls inside it, through
 * hooks that use up a key by returning true.
 */
#include "platform/forms/Controls.h"
#include "platform/forms/KeyPreview.h"
#include "platform/prompt/Prompter.h"
#include "platform/forms/QtPrompter.h"
#include "platform/forms/ScreenRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Forms;

TEST(Prompter, ScriptedRecordsBoxesAndAnswersWithDefaultWhenUnscripted)
{
    ScriptedPrompter p;
    EXPECT_EQ(&CurrentPrompter(), &p);
    // Queued for the next question only: the first Message takes it although its default is Ok,
    // and the second falls back to its own default.
    p.Answer(Answer::Cancel);
    EXPECT_EQ(CurrentPrompter().Message({"one\r", "T", Buttons::OkCancel, Icon::Question, Answer::Ok}),
              Answer::Cancel);
    // Nothing scripted: the default button, as Enter would choose.
    EXPECT_EQ(CurrentPrompter().Message({"two", "", Buttons::OkCancel, Icon::Critical, Answer::Cancel}),
              Answer::Cancel);
    EXPECT_TRUE(CurrentPrompter().Confirm("three"));
    CurrentPrompter().Status("hint\r", "NO");
    QString typed;
    p.Type("abc");
    EXPECT_TRUE(CurrentPrompter().Input("Name", "Title", "d", &typed));
    EXPECT_EQ(typed, "abc");
    // The one typed text is used up, so this input counts as cancelled; it empties typed and does
    // not fall back to the offered "d".
    EXPECT_FALSE(CurrentPrompter().Input("Name", "Title", "d", &typed));
    EXPECT_EQ(typed, "");

    ASSERT_EQ(p.Boxes().size(), 3);
    EXPECT_EQ(p.Boxes()[0].text, "one\r");
    EXPECT_EQ(p.Boxes()[0].title, "T");
    EXPECT_EQ(p.Boxes()[0].icon, Icon::Question);
    EXPECT_EQ(p.Boxes()[1].defaultButton, Answer::Cancel);
    EXPECT_EQ(p.StatusText(), "hint\r");
    EXPECT_EQ(p.StatusImage(), "NO");
    // Two messages, a confirmation, a status and two inputs make six records; only the first three
    // of them are boxes.
    EXPECT_EQ(p.Records().size(), 6);
}

// Each scripted prompter puts itself in place when constructed and puts its predecessor back when
// destroyed, so they must end in the reverse order of their creation, as nested scopes do.
TEST(Prompter, ScriptedPrompterRestoresThePreviousOne)
{
    Prompter *before = &CurrentPrompter();
    {
        ScriptedPrompter outer;
        {
            ScriptedPrompter inner;
            EXPECT_EQ(&CurrentPrompter(), &inner);
        }
        EXPECT_EQ(&CurrentPrompter(), &outer);
    }
    EXPECT_EQ(&CurrentPrompter(), before);
}

TEST(Prompter, ScriptedFileQuestionsTakeTheirAnswersInOrderAndCancelWhenUnscripted)
{
    ScriptedPrompter p;
    p.ChooseFile("/tmp/a.rpt");
    // File answers form one queue shared by open and save questions: the open below takes the
    // path, the save takes this cancel, and the third question finds nothing and cancels too. A
    // cancel also clears the path passed in.
    p.CancelFile();
    QString path = "old";
    EXPECT_TRUE(p.OpenFile({"Pick", "/tmp", "Reports (*.rpt)", ""}, &path));
    EXPECT_EQ(path, "/tmp/a.rpt");
    EXPECT_FALSE(p.SaveFile({"Save", "/b", "", "x.bak"}, &path));
    EXPECT_TRUE(path.isEmpty());
    path = "old";
    EXPECT_FALSE(p.OpenFile({}, &path));
    EXPECT_TRUE(path.isEmpty());
    ASSERT_EQ(p.Records().size(), 3);
    EXPECT_EQ(p.Records()[0].kind, ScriptedPrompter::Kind::OpenFile);
    EXPECT_EQ(p.Records()[0].folder, "/tmp");
    EXPECT_EQ(p.Records()[0].filter, "Reports (*.rpt)");
    EXPECT_EQ(p.Records()[1].kind, ScriptedPrompter::Kind::SaveFile);
    EXPECT_EQ(p.Records()[1].defaultText, "x.bak");
    EXPECT_EQ(p.Records()[1].answer, Answer::Cancel);
    EXPECT_TRUE(p.BoxTexts().isEmpty());
}

TEST(Prompter, DisplayTextTurnsCarriageReturnsIntoLines)
{
    // "\r\n" counts as one break, so a and b are not separated by an empty line.
    EXPECT_EQ(DisplayText("a\r\nb\rc\nd"), "a\nb\nc\nd");
}

TEST(Prompter, QtStatusGoesToTheInstalledSink)
{
    QString got, image;
    DefaultQtPrompter().SetStatusSink([&](const QString &t, const QString &i) { got = t; image = i; });
    DefaultQtPrompter().Status("Ready to use   ", "YES");
    // The sink refers to the local strings and the default prompter outlives this test, so the
    // sink has to be removed before they go.
    DefaultQtPrompter().SetStatusSink({});
    EXPECT_EQ(got, "Ready to use   ");
    EXPECT_EQ(image, "YES");
}

TEST(Controls, TwipsAtTheScreensDpi)
{
    const double dpi = LogicalDpi();
    // An inch has 1440 twips, so this many come out as the dpi itself.
    EXPECT_EQ(TwipsToPixels(1440), qRound(dpi));
    EXPECT_EQ(TwipsToPixels(0), 0);
    // Rounding to whole pixels loses a little on the way, so the round trip may differ by up to
    // one pixel's worth of twips, which is 15 at 96 dpi.
    EXPECT_NEAR(PixelsToTwips(TwipsToPixels(9000)), 9000, 1440.0 / dpi);
    if (qFuzzyCompare(dpi, 96.0)) {
        // 300 * 96 / 1440 = 20.
        EXPECT_EQ(TwipsToPixels(300), 20);
    }
}

TEST(Controls, FindByNameWithoutCaseAndTags)
{
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *inner = new QWidget(&w);
    layout->addWidget(inner);
    auto *box = new QLineEdit(inner);
    box->setObjectName("RegNo");
    auto *check = new QCheckBox(&w);
    check->setObjectName("Chk_Paid");
    EXPECT_EQ(FindControl(&w, "REGNO"), box);
    EXPECT_EQ(FindControlAs<QLineEdit>(&w, "regno"), box);
    // The name matches but the type does not, so the typed search gives null and not a wrongly
    // cast pointer.
    EXPECT_EQ(FindControlAs<QCheckBox>(&w, "regno"), nullptr);
    EXPECT_EQ(FindControl(&w, "Missing"), nullptr);
    EXPECT_EQ(FindControl(&w, ""), nullptr);
    // Order: the window's order of controls, depth first.
    const QList<QWidget *> all = Controls(&w);
    // The plain container is not listed, only what is in it. Its box comes before the check box
    // because the container was created first.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0], box);
    EXPECT_EQ(all[1], check);

    EXPECT_EQ(Tag(box), "");
    SetTag(box, "NOT HIDE");
    EXPECT_EQ(Tag(box), "NOT HIDE");
    EXPECT_EQ(box->property("tag").toString(), "NOT HIDE");
}

// The registry outlives each test while holding a rights check and factories that refer to this
// fixture, and the address of its area. Resetting it in TearDown happens while those members still
// exist; the reset in SetUp removes what earlier tests may have left.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScreenRegistry::Instance().Reset();
        ScreenRegistry::Instance().SetMdiArea(&area);
        ScreenRegistry::Instance().SetRightsCheck([this](const QString &entry) { return granted.contains(entry); });
    }
    void TearDown() override { ScreenRegistry::Instance().Reset(); }
    void Register(const QString &name, const QString &entry, Placement placement = Placement::Child)
    {
        ScreenRegistry::Instance().Register({name, [this, placement]() -> QWidget * {
                                                 // Counts the factory's calls, which lets a test tell
                                                 // a raised screen from a newly created one and see
                                                 // that a refused screen was never built.
                                                 ++made;
                                                 if (placement == Placement::Modal)
                                                     return new QDialog;
                                                 return new QWidget;
                                             },
                                             placement, entry});
    }
    QMdiArea area;
    QStringList granted;
    int made = 0;
    ScriptedPrompter prompter;
};

TEST_F(RegistryTest, EachScreenOnceCreatedThenRaised)
{
    Register("Frm_Booking", "booking");
    granted << "booking";
    QWidget *first = ScreenRegistry::Instance().Show("Frm_Booking");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "Frm_Booking");
    EXPECT_EQ(ScreenRegistry::Instance().Show("FRM_BOOKING"), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.activeSubWindow(), ScreenRegistry::Instance().SubWindow("Frm_Booking"));

    // Closed, it is made anew next time.
    ScreenRegistry::Instance().SubWindow("Frm_Booking")->close();
    // Closing only schedules the deletion. No event loop runs here, so the deferred delete has to
    // be delivered by hand before the registry can forget the screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ScreenRegistry::Instance().Instance("Frm_Booking"), nullptr);
    EXPECT_NE(ScreenRegistry::Instance().Show("Frm_Booking"), nullptr);
    EXPECT_EQ(made, 2);
}

TEST_F(RegistryTest, RightsGuardEveryWayIn)
{
    Register("Frm_CellData", "CellData");
    Register("Frm_Status", "");
    Register("frm_ChangePwd", "ChangeUserPassword", Placement::Modal);
    EXPECT_EQ(ScreenRegistry::Instance().Show("Frm_CellData"), nullptr);
    EXPECT_EQ(ScreenRegistry::Instance().ShowModal("frm_ChangePwd"), -1);
    // The right is checked before the factory runs, so nothing was built; each of the two refusals
    // showed a box.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(prompter.Boxes().size(), 2);
    EXPECT_FALSE(ScreenRegistry::Instance().Allowed("Frm_CellData"));
    EXPECT_TRUE(ScreenRegistry::Instance().Allowed("Frm_Status"));
    EXPECT_FALSE(ScreenRegistry::Instance().Allowed("Frm_Unknown"));
    EXPECT_NE(ScreenRegistry::Instance().Show("Frm_Status"), nullptr);

    // No rights check installed: nothing with a menu entry opens.
    ScreenRegistry::Instance().SetRightsCheck({});
    // The right is granted now, so the refusal below can only come from the absent check.
    granted << "CellData";
    EXPECT_EQ(ScreenRegistry::Instance().Show("Frm_CellData"), nullptr);
}

TEST_F(RegistryTest, ModalScreenRunsPreparedAndIsDeletedAfterwards)
{
    Register("frm_ChangePwd", "ChangeUserPassword", Placement::Modal);
    granted << "ChangeUserPassword";
    QString seenTag;
    // ShowModal does not return until the dialog closes, so the accept has to be queued
    // beforehand; the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->accept();
    });
    // The first callback prepares the screen before it runs. The second gets it after closing but
    // before its deletion, so the tag can still be read.
    const int result = ScreenRegistry::Instance().ShowModal(
        "frm_ChangePwd", [](QWidget *w) { SetTag(w, "EDITUSER"); },
        [&](QWidget *w) { seenTag = Tag(w); });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(seenTag, "EDITUSER");
    EXPECT_EQ(ScreenRegistry::Instance().Instance("frm_ChangePwd"), nullptr);
}

namespace {
// The window owns the controls, so the raw pointers are valid as long as the Screen. Creation
// order sets the tab order: a, b, memo, button.
struct Screen {
    QWidget window;
    QLineEdit *a, *b;
    QPlainTextEdit *memo;
    QPushButton *button;
    Screen()
    {
        auto *l = new QVBoxLayout(&window);
        a = new QLineEdit("first", &window);
        a->setObjectName("Txt_A");
        b = new QLineEdit("second", &window);
        b->setObjectName("Txt_B");
        memo = new QPlainTextEdit(&window);
        memo->setObjectName("Txt_Memo");
        button = new QPushButton("&Save", &window);
        button->setObjectName("Cmd_Save");
        l->addWidget(a);
        l->addWidget(b);
        l->addWidget(memo);
        l->addWidget(button);
        window.show();
        // Focus is only real in the active window, so the window is shown and activated before a
        // gets it.
        QApplication::setActiveWindow(&window);
        a->setFocus();
    }
};
} // namespace

TEST(KeyPreview, EnterAndEscMoveTheFocusAndSelectTheText)
{
    Screen s;
    KeyPreview::Install(&s.window);
    QTest::keyClick(s.a, Qt::Key_Return);
    EXPECT_TRUE(s.b->hasFocus());
    EXPECT_EQ(s.b->selectedText(), "second");
    EXPECT_EQ(s.a->text(), "first");
    QTest::keyClick(s.b, Qt::Key_Escape);
    EXPECT_TRUE(s.a->hasFocus());
    EXPECT_EQ(s.a->selectedText(), "first");

    // A multi-line box keeps its Enter.
    s.memo->setFocus();
    QTest::keyClick(s.memo, Qt::Key_Return);
    EXPECT_TRUE(s.memo->hasFocus());
    EXPECT_EQ(s.memo->toPlainText(), "\n");
}

TEST(KeyPreview, HooksAndExemptControls)
{
    Screen s;
    auto *preview = KeyPreview::Install(&s.window);
    QStringList seen;
    preview->onF1 = [&](QWidget *w) { seen << "F1 " + w->objectName(); return true; };
    preview->onFunctionKey = [&](QWidget *w, int key, Qt::KeyboardModifiers m) {
        // Turns the key code into its number: Key_F2 - Key_F1 + 1 = 2.
        seen << QString("F%1 %2 %3").arg(key - Qt::Key_F1 + 1).arg(w->objectName()).arg(m & Qt::ShiftModifier ? "shift" : "");
        return true;
    };
    preview->onTyped = [&](QWidget *, QKeyEvent *e) {
        if (e->text() == "x") {
            seen << "refused x";
            return true;
        }
        return false;
    };
    // The name is matched without regard to case. Exemption only keeps Enter from moving on; the
    // hooks still see the keys of this control.
    preview->SetExempt({"txt_a"});
    QTest::keyClick(s.a, Qt::Key_F1);
    QTest::keyClick(s.a, Qt::Key_F2, Qt::ShiftModifier);
    QTest::keyClick(s.a, Qt::Key_X);
    QTest::keyClick(s.a, Qt::Key_Y);
    QTest::keyClick(s.a, Qt::Key_Return);  // exempt: stays
    // F1 appears once: it went to its own hook, which used it up, and not to onFunctionKey as
    // well. The y was let through and is not listed.
    EXPECT_EQ(seen, QStringList({"F1 Txt_A", "F2 Txt_A shift", "refused x"}));
    EXPECT_TRUE(s.a->hasFocus());
    EXPECT_TRUE(s.a->text().endsWith("y"));
}

TEST(KeyPreview, ChildScreenKeepsItsKeysFromTheOuterWindow)
{
    QWidget outer;
    auto *l = new QVBoxLayout(&outer);
    auto *inner = new QWidget(&outer);
    l->addWidget(inner);
    auto *box = new QLineEdit(inner);
    auto *il = new QVBoxLayout(inner);
    il->addWidget(box);
    outer.show();
    int outerKeys = 0, innerKeys = 0;
    KeyPreview::Install(&outer)->onKey = [&](QWidget *, QKeyEvent *) { ++outerKeys; return false; };
    KeyPreview::Install(inner)->onKey = [&](QWidget *, QKeyEvent *) { ++innerKeys; return false; };
    QTest::keyClick(box, Qt::Key_F5);  // ignored by the box: travels to its parents
    // The ignored key passes from the box to its parents, yet the inner preview counts it once and
    // the outer one not at all. A key sent to the outer window itself does reach the outer hook.
    EXPECT_EQ(innerKeys, 1);
    EXPECT_EQ(outerKeys, 0);
    QTest::keyClick(&outer, Qt::Key_F5);
    EXPECT_EQ(outerKeys, 1);
}

TEST(KeyPreview, SendKeyPostsARealKey)
{
    Screen s;
    KeyPreview::Install(&s.window);
    Globel::SendKey(s.a, Qt::Key_Return);
    EXPECT_TRUE(s.a->hasFocus());  // posted, not yet delivered
    // Delivers the posted key; until then the focus has not moved.
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.b->hasFocus());
    s.b->clear();
    // Delivered before the call returns, so no event processing is needed. The text "z" is passed
    // along because a line edit inserts the event's text, not its key code.
    Globel::SendKeyNow(s.b, Qt::Key_Z, Qt::NoModifier, "z");
    EXPECT_EQ(s.b->text(), "z");
}
