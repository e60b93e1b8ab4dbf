#include "booking/Frm_Booking.h"

#include "analyser/Frm_InputLsr.h"
#include "core/Clock.h"
#include "masters/Frm_Doctor.h"
#include "masters/MasterScreens.h"
#include "platform/forms/MaskedBox.h"
#include "platform/rtf/RichTextBox.h"
#include "results/SheetRules.h"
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

namespace {

// The result sheet of the booking screen and its editor.
struct SheetOnScreen {
    explicit SheetOnScreen(Frm_Booking *form)
        : grid(form->findChild<FlexGrid *>("Grd_TestResult")), editor(form->findChild<QLineEdit *>("Txt_GrdTestResult"))
    {
    }
    QString Cell(int row, int col) const { return grid->TextMatrix(row, col); }
    int RowOf(const QString &item) const
    {
        for (int row = 1; row < grid->Rows() - 1; ++row)
            if (Cell(row, Sheet::ColItem) == item)
                return row;
        return 0;
    }
    FlexGrid *grid;
    QLineEdit *editor;
};

} // namespace

TEST_F(FrmBookingTest, SavedHaemogramShowsItsSheetAndTakesResultsThroughTheKeyboard)
{
    Frm_Booking *form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    Globel::Settings.HighlightAbnormal = true;
    SheetOnScreen sheet(form);
    ASSERT_TRUE(sheet.grid && sheet.editor);
    EXPECT_EQ(sheet.grid->Rows(), 2);
    EXPECT_FALSE(form->findChild<QCheckBox *>("Chk_Moveinall")->isEnabled());

    // A man of 30 with the haemogram the screen ticks, saved by Enter in Sample.
    form->findChild<QLineEdit *>("Patient")->setText("Ravi Kumar");
    form->findChild<QLineEdit *>("Sex")->setText("M");
    form->findChild<QLineEdit *>("AgeYear")->setText("30");
    form->findChild<QWidget *>("Sample")->setFocus();
    Enter();
    ASSERT_EQ(ReadBack("Select Count(*) From Booking"), "1") << Boxes();
    EXPECT_EQ(form->SaveButton()->text(), "&Update");

    // Its 19 lines with the men's ranges, the editor on row 1, column 4.
    ASSERT_EQ(sheet.grid->Rows(), 19 + 2) << Boxes();
    const int haemoglobin = sheet.RowOf("Haemoglobin");
    ASSERT_GT(haemoglobin, 1);
    EXPECT_EQ(sheet.Cell(haemoglobin, Sheet::ColNormal), "13.0 - 17.0");
    EXPECT_EQ(Focused(), "Txt_GrdTestResult");
    EXPECT_EQ(sheet.grid->Row(), 1);
    EXPECT_EQ(sheet.grid->Col(), Sheet::ColResult);

    // Enter stores the value and moves down; Esc moves back up; the focus
    // stays in the editor all along.
    sheet.editor->selectAll();
    Type("7");
    Enter();
    EXPECT_EQ(sheet.Cell(1, Sheet::ColResult), "7");
    EXPECT_EQ(sheet.grid->Row(), 2);
    EXPECT_EQ(Focused(), "Txt_GrdTestResult");
    Key(Qt::Key_Escape);
    EXPECT_EQ(sheet.grid->Row(), 1);
    EXPECT_EQ(Focused(), "Txt_GrdTestResult");

    // A haemoglobin of 18 is above the men's range: "*18" in red.
    while (sheet.grid->Row() < haemoglobin)
        Key(Qt::Key_Down);
    Type("18");
    Enter();
    EXPECT_EQ(sheet.Cell(haemoglobin, Sheet::ColResult), "*18");
    EXPECT_EQ(sheet.grid->CellForeColor(haemoglobin, Sheet::ColResult), QColor(255, 0, 0));
    EXPECT_EQ(sheet.grid->Row(), haemoglobin + 1);

    // A comment row (Shift+Ctrl+Insert) has no normal range: Insert there
    // opens the value editor, whose text goes into the line, which shows
    // "(Insert)" and counts as filled.
    Key(Qt::Key_Insert, Qt::ShiftModifier | Qt::ControlModifier);
    const int plain = haemoglobin + 2;
    ASSERT_EQ(sheet.grid->Row(), plain);
    EXPECT_EQ(sheet.grid->Rows(), 19 + 3);
    EXPECT_EQ(sheet.Cell(plain, Sheet::ColNormal), "");
    QTimer::singleShot(0, [] {
        if (auto *value = qobject_cast<Frm_InputLsr *>(QApplication::activeModalWidget())) {
            value->Txt_input()->SetText("Normocytic normochromic picture");
            value->Cmd_Ok_Click();
        }
    });
    Key(Qt::Key_Insert);
    EXPECT_EQ(sheet.Cell(plain, Sheet::ColResult), "(Insert)");
    EXPECT_EQ(sheet.Cell(plain, Sheet::ColFill), "1");
    const int textCol = sheet.Cell(plain, Sheet::ColRefValue).isEmpty() ? Sheet::ColLongText : Sheet::ColRefValue;
    EXPECT_TRUE(sheet.Cell(plain, textCol).contains("Normocytic")) << sheet.Cell(plain, textCol).toStdString();
    QApplication::setActiveWindow(main);  // the offscreen platform leaves no window active after a modal one
    EXPECT_EQ(Focused(), "Txt_GrdTestResult");

    // Refresh empties the sheet. Loading the booking by its RegNo builds it
    // again after the booking's checks, which leave a stored booking to the
    // user "Admin" alone.
    QLineEdit *regNo = form->findChild<QLineEdit *>("RegNo");
    for (const char *user : {"ADMIN", "Admin"}) {
        SCOPED_TRACE(user);
        Globel::Settings.UserCode = user;
        form->findChild<QPushButton *>("Cmd_Cancel")->click();
        EXPECT_EQ(sheet.grid->Rows(), 2);
        prompter.Clear();
        regNo->setFocus();
        regNo->setText("1");
        prompter.Answer(Forms::Answer::Ok);
        Enter();
        EXPECT_EQ(form->Logic().EntryMode, Booking::Mode::Edit);
        EXPECT_EQ(form->findChild<QLineEdit *>("Patient")->text(), "Ravi Kumar");
        if (QString(user) == "ADMIN") {
            EXPECT_EQ(prompter.BoxTexts().value(1), Booking::Text::CantModify);
            EXPECT_EQ(sheet.grid->Rows(), 2);
        }
    }
    EXPECT_EQ(sheet.grid->Rows(), 19 + 2) << Boxes();
    EXPECT_EQ(sheet.Cell(sheet.RowOf("Haemoglobin"), Sheet::ColResult), "");
    EXPECT_EQ(Focused(), "Txt_GrdTestResult");

    // A loading that does not build the sheet (GetBooking, F1 on the date)
    // leaves no lines of the booking shown before under its header.
    form->GetBooking();
    EXPECT_EQ(sheet.grid->Rows(), 2);
}
