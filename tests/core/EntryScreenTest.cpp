// The screen half of the entry base on a small screen built in code: each
// kind of bound control read and shown, the standard buttons by name, and
// the guarded place that keeps the screen alive through any failure.
#include "SaverFixture.h"

#include "core/widgets/EntryScreen.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

// The names must equal the object names given to the controls in FixtureScreen, since bound
// controls are found by name.
Entry::Bindings ScreenBindings()
{
    Entry::Bindings b;
    b.table = QStringLiteral("Fixture");
    b.fields = {{"DoctorID"}, {"DoctorCode"}, {"Doctor", Entry::Kind::Combo}, {"Dated", Entry::Kind::Masked},
                {"Active", Entry::Kind::Check}};
    return b;
}

class ScreenLogic : public Entry::Logic {
public:
    ScreenLogic() : Logic(ScreenBindings()) {}
    bool Validate() override { return true; }
    Globel::SaveStatus Write(Db::Connection &) override
    {
        // When an entry is edited, this statement removes the stored row with the same DoctorID
        // before the new one goes in.
        return SaveFields({}, "Delete From Fixture Where DoctorID = ?", {Fields["DoctorID"].toInt()});
    }
    void Saved() override {}  // the entry stays shown
};

class FixtureScreen : public Entry::Screen {
public:
    FixtureScreen()
    {
        setObjectName("Frm_Fixture");
        auto *layout = new QVBoxLayout(this);
        for (const char *name : {"DoctorID", "DoctorCode"}) {
            auto *box = new QLineEdit(this);
            box->setObjectName(name);
            layout->addWidget(box);
        }
        auto *doctor = new QComboBox(this);
        doctor->setObjectName("Doctor");
        // Lets a name be typed that is not in the list, such as Kapoor in the first test.
        doctor->setEditable(true);
        doctor->addItems({"Kumar", "Ramesh"});
        layout->addWidget(doctor);
        auto *dated = new MaskedBox(this);
        dated->setObjectName("Dated");
        layout->addWidget(dated);
        auto *active = new QCheckBox(this);
        active->setObjectName("Active");
        layout->addWidget(active);
        auto *save = new QPushButton("&Save", this);
        save->setObjectName("Cmd_Save");
        layout->addWidget(save);
        // Comes after all controls are created and named, because Setup() ties them to the
        // bindings. The logic member already exists by the time the constructor's body runs.
        Setup(logic, {"DoctorID,DoctorCode,Doctor,Dated,Active"});
        // The fixture holds the screen in a unique_ptr; if closing deleted it too, it would be
        // freed twice.
        setAttribute(Qt::WA_DeleteOnClose, false);  // owned by the test
        Cmd_Refresh_Click();
    }
    // F5 serves as a key whose handling fails. For other keys false is returned, so they go on to
    // the control as usual.
    bool KeyPressed(QWidget *, QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F5)
            throw std::runtime_error("key hook failed");
        return false;
    }
    ScreenLogic logic;
};

class EntryScreenTest : public SaverFixture {
protected:
    void SetUp() override
    {
        SaverFixture::SetUp();
        screen = std::make_unique<FixtureScreen>();
        screen->show();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    void TearDown() override
    {
        // The reverse of SetUp(): the screen goes while what the base fixture prepared is still
        // there.
        screen.reset();
        SaverFixture::TearDown();
    }
    QWidget *Control(const char *name) { return Forms::FindControl(screen.get(), name); }
    std::unique_ptr<FixtureScreen> screen;
};

} // namespace

TEST_F(EntryScreenTest, EveryKindIsReadTypedAndShownBack)
{
    Control("DoctorID")->setFocus();
    QTest::keyClicks(Control("DoctorID"), "7");
    // Enter moves to the next control, so the keys that follow go to whichever widget has the
    // focus. The check on Dated below confirms that three Enters passed three controls.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "d7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "Kapoor");  // typed beside the list
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), Control("Dated"));
    qobject_cast<MaskedBox *>(Control("Dated"))->setCursorPosition(0);
    QTest::keyClicks(Control("Dated"), "05062024");
    qobject_cast<QCheckBox *>(Control("Active"))->setChecked(true);
    qobject_cast<QPushButton *>(Control("Cmd_Save"))->click();
    ASSERT_TRUE(prompter.BoxTexts().isEmpty()) << prompter.BoxTexts().join(" / ").toStdString();
    // One text shows all the stored values: the code in capitals, the typed name, and day 5, which
    // means that 05062024 was read with the day first.
    EXPECT_EQ(Globel::GetValue("Select DoctorCode & '|' & Doctor & '|' & Day(Dated) & '|' & Active From Fixture"),
              "D7|Kapoor|5|1");

    // The logic's state shown back into each kind.
    screen->Run([this] {
        screen->logic.Fields["Doctor"] = "ramesh";
        screen->logic.Fields["Dated"] = "__/__/____";
        screen->logic.Fields["Active"] = "0";
    });
    auto *doctor = qobject_cast<QComboBox *>(Control("Doctor"));
    EXPECT_EQ(doctor->currentIndex(), 1);  // the list's entry, found without regard to case
    EXPECT_EQ(qobject_cast<MaskedBox *>(Control("Dated"))->Text(), "__/__/____");
    EXPECT_FALSE(qobject_cast<QCheckBox *>(Control("Active"))->isChecked());
    EXPECT_EQ(qobject_cast<QPushButton *>(Control("Cmd_Save"))->text(), "&Save");
}

TEST_F(EntryScreenTest, FailuresOfAnActionAndOfAKeyAreShownAndTheScreenGoesOn)
{
    EXPECT_FALSE(screen->Run([] { throw Db::Error(Db::Error::Kind::Engine, "no such table: Nowhere"); }));
    EXPECT_FALSE(screen->Run([] { throw std::runtime_error("out of range"); }));
    // A thrown int carries no text, so the check below asks just for some message in the third
    // box.
    EXPECT_FALSE(screen->Run([] { throw 42; }));
    Control("DoctorCode")->setFocus();
    // Qt does not support exceptions that pass through its event handling, so this one has to be
    // caught before it leaves the screen's key handler.
    QTest::keyClick(Control("DoctorCode"), Qt::Key_F5);
    ASSERT_EQ(prompter.BoxTexts().size(), 4);
    EXPECT_EQ(prompter.BoxTexts().mid(0, 2), (QStringList{"no such table: Nowhere", "out of range"}));
    EXPECT_FALSE(prompter.BoxTexts().at(2).isEmpty());
    EXPECT_EQ(prompter.BoxTexts().at(3), "key hook failed");
    EXPECT_TRUE(screen->isVisible());
    // And it still works.
    QTest::keyClicks(Control("DoctorCode"), "k9");
    EXPECT_EQ(qobject_cast<QLineEdit *>(Control("DoctorCode"))->text(), "K9");
}

TEST_F(EntryScreenTest, AnActionStartedInsideAnotherKeepsWhatTheFirstChanged)
{
    // This text stands in the control when Run() starts, so it is what the logic sees first.
    qobject_cast<QLineEdit *>(Control("DoctorCode"))->setText("OLD");
    // The first action changes a field; the second, started by it (as a
    // focus move does), must not read the controls' older text over it.
    const bool focusAsked = screen->Run([this] {
        screen->logic.Fields["DoctorCode"] = "NEW";
        // If this inner call read the controls again, DoctorCode would fall back to OLD and
        // DoctorID would become OLD-1.
        screen->Run([this] {
            screen->logic.Fields["DoctorID"] = screen->logic.Fields["DoctorCode"] + "-1";
            screen->logic.Focus("DoctorID");
        });
    });
    EXPECT_EQ(qobject_cast<QLineEdit *>(Control("DoctorCode"))->text(), "NEW");
    EXPECT_EQ(qobject_cast<QLineEdit *>(Control("DoctorID"))->text(), "NEW-1");
    // The focus was asked for in the inner action, yet the outer Run() reports it, and the focus
    // has moved by the time it returns.
    EXPECT_TRUE(focusAsked);
    EXPECT_EQ(QApplication::focusWidget(), Control("DoctorID"));
}
