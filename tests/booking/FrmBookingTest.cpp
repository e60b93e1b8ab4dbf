#include "booking/Frm_Booking.h"

#include "core/Clock.h"
#include "masters/Frm_Doctor.h"
#include "masters/MasterScreens.h"
#include "platform/forms/MaskedBox.h"
#include "tests/support/EntryScreenFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class FrmBookingTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override { Booking::RegisterScreens(); }

    Frm_Booking *Open()
    {
        Frm_Booking *form = OpenFromMenu<Frm_Booking>("booking", "Frm_Booking");
        QApplication::processEvents();
        return form;
    }
    static QString Text(Frm_Booking *form, const char *name)
    {
        return form->findChild<QLineEdit *>(name)->text();
    }

    Globel::ScopedClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
};

} // namespace

TEST_F(FrmBookingTest, BookingTypedThroughTheHeaderIsSavedAndShownAgainInEditMode)
{
    Frm_Booking *form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    EXPECT_EQ(Focused(), "RegNo");
    EXPECT_EQ(Text(form, "Dated"), "10/03/2026");
    EXPECT_EQ(Text(form, "RegNo"), "1");
    EXPECT_EQ(Text(form, "Sample"), "BLOOD");
    EXPECT_TRUE(form->QuickTest(0)->isChecked());
    EXPECT_FALSE(form->QuickTest(0)->isHidden());
    EXPECT_FALSE(form->findChild<QWidget *>("Grd_Booking")->isVisible());
    EXPECT_FALSE(form->findChild<QWidget *>("BookingCode")->isVisible());
    EXPECT_GE(form->findChild<QWidget *>("Sample")->x(), form->width());

    // A booking of another day, typed from the date box on.
    form->findChild<QWidget *>("Dated")->setFocus();
    Key(Qt::Key_Home);
    Type("09032026");
    Enter();
    EXPECT_EQ(Focused(), "RegNo");
    EXPECT_EQ(Text(form, "RegNo"), "1");
    Enter();
    EXPECT_EQ(Focused(), "Careof");
    Type("id-7");
    Enter(2);  // past the prefix
    EXPECT_EQ(Focused(), "Patient");
    Type("ravi kumar");
    EXPECT_EQ(Text(form, "Patient"), "Ravi Kumar");
    Enter();
    EXPECT_EQ(Focused(), "AgeYear");  // the prefix gave the sex
    Type("3a4");
    EXPECT_EQ(Text(form, "AgeYear"), "34");
    Enter();
    EXPECT_EQ(Focused(), "SampleBy");
    Type("ward 3");
    Enter(2);
    EXPECT_EQ(Focused(), "DoctorCode");
    Enter();
    EXPECT_EQ(Focused(), "Doctor");
    Type("dr. rao");
    Enter();
    EXPECT_EQ(Focused(), "Sample");
    Enter();  // saves

    EXPECT_EQ(ReadBack("Select Patient & '|' & RegNo & '|' & BookingCode & '|' & AgeYear & '|' & CareOf & '|' & "
                       "Doctor & '|' & Sample & '|' & Format(Dated, 'dd/mm/yyyy') From Booking"),
              "Ravi Kumar|1|1|34|Id-7|Dr. Rao|BLOOD|09/03/2026")
        << Boxes();
    EXPECT_EQ(ReadBack("Select TestCode & '|' & Rate From BookingItem Where BookingID = 1"), "HEMO|250");
    EXPECT_EQ(ReadBack("Select Tests From PatientTest Where BookingID = 1"), "HEMO");
    EXPECT_EQ(ReadBack("Select Booking From Work Where BookingID = 1"), "ADMIN");
    EXPECT_EQ(form->SaveButton()->text(), "&Update");
    EXPECT_EQ(form->Logic().EntryMode, Booking::Mode::Edit);
    EXPECT_EQ(Text(form, "BookingID"), "1");
    EXPECT_EQ(Text(form, "Patient"), "Ravi Kumar");

    // Refresh on the result bar: a new booking of today again.
    form->findChild<QPushButton *>("Cmd_Cancel")->click();
    EXPECT_EQ(form->SaveButton()->text(), "&Save");
    EXPECT_EQ(Text(form, "Patient"), "");
    EXPECT_EQ(Text(form, "Dated"), "10/03/2026");
}

TEST_F(FrmBookingTest, QuickTestBoxesAndShowSave)
{
    Frm_Booking *form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    form->QuickTest(1)->setChecked(true);  // WBC in place of the haemogram
    EXPECT_FALSE(form->QuickTest(0)->isChecked());
    form->QuickTest(0)->setChecked(false);
    form->QuickTest(1)->setChecked(false);
    form->findChild<QPushButton *>("Cmd_Book")->click();  // nothing ticked: nothing
    EXPECT_EQ(ReadBack("Select Count(*) From Booking"), "0");
    form->QuickTest(2)->setChecked(true);
    form->findChild<QLineEdit *>("Patient")->setText("Asha");
    form->findChild<QPushButton *>("Cmd_Book")->click();
    EXPECT_EQ(ReadBack("Select Tests From PatientTest"), "RBCHEMO") << Boxes();
}

TEST_F(FrmBookingTest, FunctionKeysWaitOnTheirScreensAndF2IsForAdmin)
{
    Frm_Booking *form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    for (int key : {Qt::Key_F2, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6})
        Key(key);
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << Boxes();
    Globel::Settings.UserCode = "clerk";
    Key(Qt::Key_F2);
    EXPECT_EQ(prompter.BoxTexts(), QStringList{Booking::Text::OnlyAdmin});
}

TEST_F(FrmBookingTest, F4OpensTheDoctorScreenWithTheDoctorTypedHere)
{
    Masters::RegisterScreens();
    Frm_Booking *form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    form->findChild<QLineEdit *>("DoctorCode")->setText("D0042");
    form->findChild<QLineEdit *>("Doctor")->setText("R. SHARMA");
    form->findChild<QLineEdit *>("Doctor")->setFocus();
    Key(Qt::Key_F4);
    auto *doctor = qobject_cast<Frm_Doctor *>(Forms::ScreenRegistry::Instance().Instance("Frm_Doctor"));
    ASSERT_NE(doctor, nullptr) << Boxes();
    EXPECT_EQ(doctor->findChild<QLineEdit *>("DoctorCode")->text(), "D0042");
    EXPECT_EQ(doctor->findChild<QLineEdit *>("Doctor")->text(), "R. SHARMA");
    EXPECT_EQ(Focused(), "Desgn");
}
