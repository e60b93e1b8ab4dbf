// A fixture entry form that saves, reloads, searches with F3 and picks with
// F1 through the generic routines alone, driven with real keys.
#include "SaverFixture.h"

#include "core/widgets/Frm_Browse.h"
#include "core/widgets/GlobelBrowse.h"
#include "core/widgets/GlobelLookup.h"
#include "platform/forms/KeyPreview.h"
#include "platform/grid/FlexGrid.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Must be called before the key that opens the pick list, since that key press does not return
// until the list is closed. The timer then fires in the list's own event loop and answers it.
void PickFirstRowWhenOpen()
{
    QTimer::singleShot(0, [] {
        if (Frm_Browse *b = Frm_Browse::Current()) {
            QTest::keyClick(b->Grd_Browse(), Qt::Key_Return);
            // If Enter did not close the list, it is closed here; otherwise the waiting key press
            // would hang the test.
            if (Frm_Browse::Current() && Frm_Browse::Current()->isVisible())
                Frm_Browse::Current()->reject();
        }
    });
}

class EntryFormFlow : public SaverFixture {
protected:
    void SetUp() override
    {
        SaverFixture::SetUp();
        // Registers the look-up of the DoctorCode box. The box's text takes the place of
        // &DoctorCode&, so a typed K asks for codes like K*.
        Globel::Deredarion().Execute(
            "Insert Into Help (frmName, Ctlname, Sql) Values ('Frm_Fixture', 'DoctorCode', ?)",
            {"Select DoctorID, DoctorCode, Doctor From Fixture Where DoctorCode Like '\"&DoctorCode&\"*'"});
        save = new QPushButton("&Save", form.get());
        save->setObjectName("Cmd_Save");
        form->layout()->addWidget(save);
        QObject::connect(save, &QPushButton::clicked, [this] {
            // The extra values are global, so those of the previous save are dropped before new
            // ones are added.
            Globel::ClearExtraFieldValues();
            Globel::ExtraFieldValues.Add("DoctorID", nextId);
            Globel::ExtraFieldValues.Add("Active", active->isChecked());
            // The number moves on after a successful save alone, so the test can read nextId as
            // proof that a row was stored.
            if (Globel::SaveForm(form.get(), "Add", "Fixture", "DoctorID,DoctorCode,Doctor,Rate,Dated,Active")
                == Globel::SaveStatus::Saved)
                ++nextId;
        });
        auto *preview = Forms::KeyPreview::Install(form.get());
        preview->onF1 = [this](QWidget *) {
            // Element 0 is the first column of the chosen row. Load() needs the DoctorID there, so
            // both this look-up and the F3 query select it first.
            if (Globel::ShowLookup(form.get()) && !Globel::BrowseResult[0].isEmpty())
                Load(Globel::BrowseResult[0]);
            return true;
        };
        preview->onF3 = [this](QWidget *) {
            if (Globel::ShowSearch(form.get(), "Fixture", "Select DoctorID, DoctorCode, Doctor From Fixture Order By DoctorCode")
                && !Globel::BrowseResult[0].isEmpty())
                Load(Globel::BrowseResult[0]);
            return true;
        };
        form->show();
        Globel::LoadLookupTags(form.get());
        Globel::SetMaxLengths(form.get(), "Fixture");
    }
    void Load(const QString &id)
    {
        Globel::FillForm(form.get(), "Select * From Fixture Where DoctorID = ?", {id.toInt()});
    }
    void Clear()
    {
        for (QLineEdit *box : {code, doctor, rate, notes})
            box->clear();
        dated->Clear();
        active->setChecked(false);
    }
    QPushButton *save = nullptr;
    int nextId = 1;
};

TEST_F(EntryFormFlow, SaveReloadSearchAndPick)
{
    code->setFocus();
    QTest::keyClicks(code, "D7");
    QTest::keyClicks(doctor, "O'Neil");
    QTest::keyClicks(rate, "12.5");
    dated->setFocus();
    // Typing into the mask starts at the cursor, so it goes to the first place. The eight digits
    // then fill the places between the slashes.
    dated->setCursorPosition(0);
    QTest::keyClicks(dated, "05062024");
    active->setChecked(true);
    ASSERT_EQ(dated->Text(), "05/06/2024");
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(nextId, 2);

    Clear();
    // This row is saved without a rate or a date, which the F1 step at the end relies on.
    QTest::keyClicks(code, "K9");
    QTest::keyClicks(doctor, "Kumar");
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(nextId, 3);
    EXPECT_EQ(Count(), 2);

    // F3 in the name box: the rows whose name holds the typed text.
    Clear();
    doctor->setFocus();
    // The match lies inside the name and ignores case. The name comes back as O`Neil because
    // saving turned the apostrophe into a backquote.
    QTest::keyClicks(doctor, "neil");
    PickFirstRowWhenOpen();
    QTest::keyClick(doctor, Qt::Key_F3);
    EXPECT_EQ(code->text(), "D7");
    EXPECT_EQ(doctor->text(), "O`Neil");
    EXPECT_EQ(rate->text(), "12.5");
    EXPECT_EQ(dated->Text(), "05/06/2024");
    EXPECT_TRUE(active->isChecked());

    // F3 with "*": the rows whose name begins with the first piece and holds
    // the next one later.
    Clear();
    doctor->setFocus();
    QTest::keyClicks(doctor, "o*ne");
    PickFirstRowWhenOpen();
    QTest::keyClick(doctor, Qt::Key_F3);
    EXPECT_EQ(code->text(), "D7");

    // A text that no row holds opens no pick list and loads nothing.
    Clear();
    doctor->setFocus();
    // O`Neil holds "ne" but does not begin with it, so the row that matched "o*ne" is not found.
    QTest::keyClicks(doctor, "ne*o");
    PickFirstRowWhenOpen();
    QTest::keyClick(doctor, Qt::Key_F3);
    // No list opened, so the timer is still waiting. It is run off here, where it finds no list,
    // and cannot answer the next look-up too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(code->text(), "");

    // F1 in the code box: its look-up, with the box's own text bound in.
    Clear();
    code->setFocus();
    QTest::keyClicks(code, "K");
    PickFirstRowWhenOpen();
    QTest::keyClick(code, Qt::Key_F1);
    EXPECT_EQ(doctor->text(), "Kumar");
    EXPECT_EQ(rate->text(), "");  // 0 shows empty
    EXPECT_EQ(dated->Text(), "__/__/____");
}

} // namespace
