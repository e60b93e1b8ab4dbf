#include "analyser/Frm_CellData.h"

#include "analyser/AnalyserScreens.h"
#include "analyser/AnalyserHandOver.h"
#include "analyser/CellValuesReceiver.h"
#include "CellDataFixture.h"
#include "core/widgets/Frm_Login.h"
#include "core/widgets/Frm_Main.h"
#include "platform/forms/MaskedBox.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/prompt/Prompter.h"
#include "tests/support/EntryScreenFixture.h"

#include <algorithm>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

class FrmCellDataTest : public EntryScreenFixture, protected CellLink {
protected:
    void SetUp() override
    {
        // The base set-up runs before the cell link is started on the folder's database; a failed
        // start ends the test here with the link's own error text.
        EntryScreenFixture::SetUp();
        QString error;
        ASSERT_TRUE(StartCellLink(folder.CellDb(), &error)) << error.toStdString();
    }
    void TearDown() override
    {
        EntryScreenFixture::TearDown();
        // CellModule's pictures are static and would otherwise be carried into the next test.
        CellModule::Reset();
    }
    void RegisterScreens() override { Analyser::RegisterScreens(); }

    // Logs in as ADMIN and opens the screen from the Transaction menu.
    Frm_CellData *OpenFromMenu()
    {
        auto *form = EntryScreenFixture::OpenFromMenu<Frm_CellData>("CellData", "Frm_CellData");
        if (form)
            form->activateWindow();
        return form;
    }

    // An accelerator key: the button or box clicks itself a moment later.
    static void Alt(int key)
    {
        Key(key, Qt::AltModifier);
        // Checking at once would see the state from before the delayed click, so the event loop
        // runs for a quarter of a second first.
        QTest::qWait(250);
    }
    QStringList Listed(Frm_CellData *form) const
    {
        QStringList out;
        for (int i = 0; i < form->Lst_Data()->topLevelItemCount(); ++i)
            out << form->Lst_Data()->topLevelItem(i)->text(0);
        return out;
    }

    const QDate day{2026, 12, 21};
};

// A result-entry stand-in that records what it was handed.
class Receiver : public QWidget, public CellValuesReceiver {
public:
    // Static because the registry creates the Receiver and the test holds no pointer to it. An
    // empty optional means Viewdoc was not called, so a test must reset it before relying on that.
    static inline std::optional<AnalyserHandOver> values;
    static inline QString regNo;
    void Viewdoc(const AnalyserHandOver &v, const QString &r) override
    {
        values = v;
        regNo = r;
    }
};

} // namespace

TEST_F(FrmCellDataTest, TheKeyboardListsTicksDeletesAndShowsADaysMessages)
{
    Store("101", QDateTime(day, QTime(9, 0)));
    Store("102", QDateTime(day, QTime(9, 5)));
    Store("103", QDateTime(day, QTime(9, 10)));
    Frm_CellData *form = OpenFromMenu();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Cell Counter Data");
    // No receiver screen is registered in this test; the next one registers it and expects the
    // button to be enabled.
    EXPECT_EQ(form->findChild<QPushButton *>("Cmd_ResultEntry")->isEnabled(), false);
    EXPECT_TRUE(Listed(form).isEmpty());  // today has none

    auto *dated = form->findChild<MaskedBox *>("txt_Dated");
    dated->setFocus();
    dated->selectAll();
    // The digits go in without separators, as day, month and four-digit year: 21122026 is 21
    // December 2026.
    QTest::keyClicks(dated, "21122026");
    Key(Qt::Key_Return);
    EXPECT_EQ(Listed(form), QStringList({"101", "102", "103"}));
    EXPECT_EQ(Focused(), "Lst_Data");
    QStringList headings;
    for (int c = 0; c < form->Lst_Data()->columnCount(); ++c)
        headings << form->Lst_Data()->headerItem()->text(c);
    EXPECT_EQ(headings, QStringList({"SampleNo", "Cap Date", "Cap Time"}));
    EXPECT_EQ(form->Lst_Data()->topLevelItem(1)->text(2), "09:05");

    // The first row is current on entering the list: it and the third are
    // ticked with Space, then Alt+D.
    Key(Qt::Key_Space);
    // Two steps down go from row 0 to row 2 and leave row 1, sample 102, unticked; it is the one
    // that survives the deletion.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Space);
    EXPECT_EQ(form->Lst_Data()->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(form->Lst_Data()->topLevelItem(2)->checkState(0), Qt::Checked);
    Alt(Qt::Key_D);
    EXPECT_EQ(Listed(form), QStringList({"102"}));
    EXPECT_EQ(CellRows(), 1);
    EXPECT_TRUE(prompter.Boxes().isEmpty());

    // A click on the row: its printable values and three pictures.
    QTreeWidget *list = form->Lst_Data();
    // visualItemRect is in viewport coordinates, so the click has to go to the viewport and not to
    // the tree widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    EXPECT_EQ(form->findChild<QLineEdit *>("txt_SampleID")->text(), "102");
    ASSERT_EQ(form->Lst_values()->topLevelItemCount(), 19);
    EXPECT_EQ(form->Lst_values()->topLevelItem(1)->text(0), "HGB");
    EXPECT_EQ(form->Lst_values()->topLevelItem(1)->text(1), "13.5");
    for (const char *name : {"Img_WBC", "Img_RBC", "IMG_Plt"})
        EXPECT_EQ(form->findChild<QLabel *>(name)->pixmap().size(), QSize(171, 151)) << name;

    // "Print &Fill Graph" by its key, stored in MasterList each time.
    auto *fill = form->findChild<QCheckBox *>("Chk_IsFill");
    // Compared with its own starting state, so the test holds whichever way the setting begins.
    const bool before = fill->isChecked();
    Alt(Qt::Key_F);
    EXPECT_NE(fill->isChecked(), before);
    EXPECT_EQ(MasterFill(), fill->isChecked() ? "1" : "0");
    Alt(Qt::Key_F);
    EXPECT_EQ(fill->isChecked(), before);
    EXPECT_EQ(MasterFill(), before ? "1" : "0");

    // "&Captured Data" lists the captured rows: none.
    Alt(Qt::Key_C);
    // Sample 102 is still stored but not captured, so the switched list is empty although the
    // table is not.
    EXPECT_TRUE(Listed(form).isEmpty());

    // A bad date: its message, the list as it was.
    dated->setFocus();
    dated->selectAll();
    // 31 February passes as digits but is no date. The whole list of box texts is compared, which
    // also shows that none of the earlier steps raised a message.
    QTest::keyClicks(dated, "31022026");
    Key(Qt::Key_Return);
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Please Fill Dated in dd/mm/yy."}));
    EXPECT_EQ(Focused(), "txt_Dated");

    // E&xit closes it.
    Alt(Qt::Key_X);
    // Closing leaves the deletion to a DeferredDelete event, which no running event loop delivers
    // here; without this call the registry could still hold the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::ScreenRegistry::Instance().Instance("Frm_CellData"), nullptr);
}

TEST_F(FrmCellDataTest, ResultEntryHandsTheClickedValuesOverAndCloses)
{
    // Registered under the name the form looks up for its receiver, so the hand-over creates a
    // Receiver in place of the real entry screen.
    Forms::ScreenRegistry::Instance().Register(
        {Frm_CellData::ReceiverScreen, [] { return new Receiver; }, Forms::Placement::Child, QString()});
    Receiver::values.reset();
    // Stored under today's date because the screen opens on today, and the row is then listed
    // without typing a date.
    Store("55", QDateTime(QDate::currentDate(), QTime(9, 0)));
    Frm_CellData *form = OpenFromMenu();
    ASSERT_NE(form, nullptr);
    auto *button = form->findChild<QPushButton *>("Cmd_ResultEntry");
    EXPECT_TRUE(button->isEnabled());

    // A double-click with "Reg No." empty only shows the row.
    QTreeWidget *list = form->Lst_Data();
    const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
    // A double-click: a press and release, then the second press.
    const auto doubleClick = [&] {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick();
    EXPECT_EQ(form->Lst_values()->topLevelItemCount(), 19);
    EXPECT_FALSE(Receiver::values);

    // With a registration number set, the same double-click that merely showed the row before now
    // hands its values over and closes the form.
    form->OpenForRegNo("7");
    EXPECT_EQ(Focused(), "Lst_Data");
    doubleClick();
    ASSERT_TRUE(Receiver::values);
    EXPECT_EQ(Receiver::regNo, "7");
    const auto &handed = Receiver::values->Values();
    const auto hgb = std::find_if(handed.begin(), handed.end(), [](const auto &v) { return v.name == "HGB"; });
    ASSERT_NE(hgb, handed.end());
    EXPECT_EQ(hgb->text, "13.5");
    EXPECT_EQ(Receiver::values->Graph(1).size(), QSize(171, 151));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::ScreenRegistry::Instance().Instance("Frm_CellData"), nullptr);

    // Without a clicked row: "Data not found", closed all the same.
    form = Forms::ScreenRegistry::Instance().ShowAs<Frm_CellData>("Frm_CellData");
    ASSERT_NE(form, nullptr);
    // The reopened form is a new one: the earlier click does not count, so there are no values to
    // hand over.
    form->findChild<QPushButton *>("Cmd_ResultEntry")->click();
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Data not found"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Forms::ScreenRegistry::Instance().Instance("Frm_CellData"), nullptr);
}
