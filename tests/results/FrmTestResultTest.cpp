#include "results/Frm_TestResult.h"

#include "analyser/AnalyserScreens.h"
#include "analyser/Frm_CellData.h"
#include "booking/Frm_Booking.h"
#include "core/Clock.h"
#include "core/GlobelStartup.h"
#include "core/widgets/Frm_Date.h"
#include "platform/forms/MaskedBox.h"
#include "platform/forms/StackedButton.h"
#include "platform/print/PrintBackend.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/Rtf.h"
#include "results/ResultSheet.h"
#include "tests/results/SaveAndPrint.h"
#include "tests/support/EntryScreenFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

namespace {

const QDate Today(2026, 3, 10);

class FrmTestResultTest : public EntryScreenFixture {
protected:
    void RegisterScreens() override
    {
        Results::RegisterScreens();
        Analyser::RegisterScreens();
        Booking::RegisterScreens();
    }

    Frm_TestResult *Open()
    {
        auto *form = OpenFromMenu<Frm_TestResult>("TestResult", "Frm_TestResult");
        QApplication::processEvents();
        return form;
    }

    static void Exec(const QString &sql, const QVariantList &params = {})
    {
        Globel::Deredarion().Execute(sql, params);
    }
    // A booking of the haemogram profile (test 4) whose three member lines
    // of BookingItem carry the given IsOk marks.
    static void AddBooking(int id, int regNo, const QDate &day, const QList<int> &isOk,
                           const QString &patient = "Ravi Kumar", const QVariant &due = {})
    {
        Exec("Insert Into Booking (BookingID, BookingCode, RegNo, Dated, Patient, Doctor, Sex, AgeYear, CentreCode) "
             "Values (?, ?, ?, ?, ?, 'Dr Sen', 'M', 30, 'LAB')",
             {id, 500 + id, regNo, day, patient});
        for (int order = 1; order <= isOk.size(); ++order) {
            const int testId = isOk.size() == 1 ? 4 : order;
            Exec("Insert Into BookingItem (BookingID, ItemOrder, TestID, IsOk, DelivaryDate) Values (?, ?, ?, ?, ?)",
                 {id, order, testId, isOk.at(order - 1), due});
        }
    }

    QLineEdit *Box(const char *name) const { return form->findChild<QLineEdit *>(name); }
    ResultSheet *Sheet() const { return form->Sheet(); }
    int SheetRows() const { return Sheet()->Grid()->Rows(); }

    // Once a pick list opens: the first cells of its rows into *listed and
    // the row whose first cell is `choose` chosen (none such: closed).
    static void ListWhenOpen(QStringList *listed, const QString &choose, int *column = nullptr)
    {
        PickWhenOpen(choose, nullptr, listed, column);
    }
    // The main window active again once a list or dialog has closed, as
    // the window manager makes it.
    void BackToMain() const
    {
        QApplication::setActiveWindow(main);
        QApplication::processEvents();
    }
    // Presses the key with the focus on `control` and reports the list.
    QStringList ListBy(int key, const char *control, const QString &choose = QString())
    {
        QStringList listed;
        Box(control)->setFocus();
        ListWhenOpen(&listed, choose);
        Key(key);
        BackToMain();
        return listed;
    }

    Globel::ScopedClock clock{QDateTime(Today, QTime(10, 0))};
    Frm_TestResult *form = nullptr;
};

} // namespace

TEST_F(FrmTestResultTest, OpensEmptyAndLoadsABookingByItsRegistrationNumber)
{
    AddBooking(11, 3, Today, {0});
    form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    EXPECT_EQ(form->windowTitle(), "Test Result Entry ");
    EXPECT_EQ(Focused(), "RegNo");
    EXPECT_EQ(Box("Dated")->text(), "10/03/2026");
    EXPECT_EQ(form->SaveButton()->text(), "&Save");
    EXPECT_EQ(form->findChild<QPushButton *>("Cmd_Cancel")->text(), "&Refresh");
    for (const char *name : {"BookingID", "Remark", "RtfRefValues", "Frame1", "Frame2", "Pic_Btn"})
        EXPECT_TRUE(form->findChild<QWidget *>(name)->isHidden()) << name;
    EXPECT_TRUE(form->findChild<QPushButton *>("Cmd_CellData")->isEnabled());
    EXPECT_EQ(SheetRows(), 2);

    // The tall narrow "Comment" button: every letter of its caption, one a
    // line, within the button.
    auto *help = form->findChild<StackedButton *>("Help");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), "Comment");
    const QFontMetrics letters(StackedButton::FittingFont(help->font(), help->text(), help->CaptionArea()));
    EXPECT_LE(letters.height() * 7, help->CaptionArea().height());
    EXPECT_LE(letters.horizontalAdvance(QLatin1Char('m')), help->CaptionArea().width());

    // Digits only in the two number boxes.
    Type("3x.");
    EXPECT_EQ(Box("RegNo")->text(), "3");
    Box("BookingCode")->setFocus();
    Type("5a1");
    EXPECT_EQ(Box("BookingCode")->text(), "51");
    Box("BookingCode")->clear();

    // Enter in RegNo loads the booking of the shown date.
    Box("RegNo")->setFocus();
    Enter();
    EXPECT_EQ(Box("BookingID")->text(), "11");
    EXPECT_EQ(Box("BookingCode")->text(), "511");
    EXPECT_EQ(Box("Patient")->text(), "Ravi Kumar");
    EXPECT_EQ(SheetRows(), 19 + 2);
    EXPECT_EQ(Focused(), "Txt_GrdTestResult");
    EXPECT_EQ(Sheet()->Grid()->Col(), 4);

    // Values typed by keyboard: the editor moves down the result column.
    Type("7.5");
    Enter();
    EXPECT_EQ(Sheet()->Grid()->TextMatrix(1, 4), "7.5");
    EXPECT_EQ(Sheet()->Grid()->Row(), 2);
    EXPECT_EQ(Focused(), "Txt_GrdTestResult");

    // A number that is no booking of the day refreshes the screen; the date stays.
    Box("RegNo")->setFocus();
    Box("RegNo")->setText("9");
    Enter();
    EXPECT_EQ(Box("Patient")->text(), "");
    EXPECT_EQ(Box("BookingID")->text(), "");
    EXPECT_EQ(SheetRows(), 2);
    EXPECT_EQ(Box("Dated")->text(), "10/03/2026");
    EXPECT_EQ(Focused(), "RegNo");

    // A date that is no date: leaving it says so, and a key in RegNo sends
    // the focus back to it.
    auto *dated = form->findChild<MaskedBox *>("Dated");
    dated->SetText("31/02/2026");
    dated->setFocus();
    Box("Patient")->setFocus();
    EXPECT_EQ(prompter.StatusText().toStdString(), "Check your date !!  Your input is  31/02/2026\r");
    Box("RegNo")->setFocus();
    Type("1");
    EXPECT_EQ(Focused(), "Dated");
}

TEST_F(FrmTestResultTest, ListsOfTheDayByTheStateOfTheirTests)
{
    AddBooking(21, 1, Today, {1, 1, 1});               // complete
    AddBooking(22, 2, Today, {1, 0, 1});               // mixed
    AddBooking(23, 3, Today, {0, 0, 0});               // nothing entered
    AddBooking(24, 1, Today.addDays(-1), {0, 0, 0});   // another day
    form = Open();
    ASSERT_NE(form, nullptr) << Boxes();

    EXPECT_EQ(ListBy(Qt::Key_F1, "RegNo", "23"), QStringList({"22", "23"}));
    EXPECT_EQ(Box("RegNo")->text(), "3");
    EXPECT_EQ(Box("BookingID")->text(), "23");
    EXPECT_EQ(SheetRows(), 19 + 2);
    EXPECT_EQ(form->SaveButton()->text(), "&Save");

    // F2 from the cell editor: the completed one, in edit mode.
    EXPECT_EQ(Focused(), "Txt_GrdTestResult");
    QStringList listed;
    ListWhenOpen(&listed, "21");
    Key(Qt::Key_F2);
    BackToMain();
    EXPECT_EQ(listed, QStringList({"21"}));
    EXPECT_EQ(Box("RegNo")->text(), "1");
    EXPECT_EQ(form->SaveButton()->text(), "&Update");

    // "Searc&h": every booking of the date, in add mode (the mixed one
    // loads in edit mode: it has entered results).
    listed.clear();
    ListWhenOpen(&listed, "23");
    form->findChild<QPushButton *>("Cmd_Search")->click();
    BackToMain();
    EXPECT_EQ(listed, QStringList({"21", "22", "23"}));
    EXPECT_EQ(Box("BookingID")->text(), "23");
    EXPECT_EQ(form->SaveButton()->text(), "&Save");
    EXPECT_EQ(ListBy(Qt::Key_F1, "RegNo", "22"), QStringList({"22", "23"}));
    EXPECT_EQ(form->SaveButton()->text(), "&Update");

    // Closing a list without a choice loads nothing; with modifiers F1 is no list.
    EXPECT_EQ(ListBy(Qt::Key_F1, "RegNo"), QStringList({"22", "23"}));
    EXPECT_EQ(Box("BookingID")->text(), "22");
    listed.clear();
    ListWhenOpen(&listed, QString());
    Key(Qt::Key_F1, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_TRUE(listed.isEmpty());
}

TEST_F(FrmTestResultTest, F3SearchesTheFocusedBoxOverTheLastSevenDays)
{
    AddBooking(31, 1, Today.addDays(-7), {0, 0, 0}, "Ramesh Lal");
    AddBooking(32, 2, Today.addDays(-8), {0, 0, 0}, "Ram Lal");
    AddBooking(33, 3, Today, {0, 0, 0}, "Lal Ram");
    form = Open();
    ASSERT_NE(form, nullptr) << Boxes();

    // The date dialog confirmed as it was preset (seven days back to
    // today), cancelled, or shut by its window's close box.
    enum class Close { Ok, Cancel, Box };
    auto confirmDates = [](Close how, QString *from) {
        QTimer::singleShot(0, [how, from] {
            auto *dialog = qobject_cast<Frm_Date *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            *from = dialog->Msk_FromDate()->text();
            if (how == Close::Ok)
                dialog->Cmd_OK_Click();
            else if (how == Close::Cancel)
                dialog->Cmd_Cancel_Click();
            else
                dialog->close();
        });
    };
    Box("Patient")->setFocus();
    Type("ram*lal");
    QString from;
    QStringList listed;
    int column = -1;
    confirmDates(Close::Ok, &from);
    QTimer::singleShot(0, [&] { ListWhenOpen(&listed, "31", &column); });
    Key(Qt::Key_F3);
    BackToMain();
    EXPECT_EQ(from, "03/03/2026");
    EXPECT_EQ(listed, QStringList({"31"}));
    EXPECT_EQ(column, 2);
    EXPECT_EQ(Box("BookingID")->text(), "31");
    EXPECT_EQ(Box("Dated")->text(), "03/03/2026");
    EXPECT_EQ(Focused(), "RegNo");

    // A dialog closed without OK searches nothing, also after an earlier OK.
    for (const Close how : {Close::Box, Close::Cancel}) {
        Box("Patient")->setText("ram*lal");
        Box("Patient")->setFocus();
        listed.clear();
        from.clear();
        confirmDates(how, &from);
        QTimer::singleShot(0, [&] { ListWhenOpen(&listed, "31"); });
        Key(Qt::Key_F3);
        BackToMain();
        QApplication::processEvents();
        EXPECT_EQ(from, "03/03/2026");
        EXPECT_TRUE(listed.isEmpty()) << int(how);
    }

    // Boxes other than the four, and the cell editor, ask for no period.
    form->findChild<QWidget *>("Dated")->setFocus();
    from.clear();
    confirmDates(Close::Cancel, &from);
    Key(Qt::Key_F3);
    QApplication::processEvents();
    EXPECT_TRUE(from.isEmpty());
}

TEST_F(FrmTestResultTest, F4ListsEarlierBookingsDueTodayAndKeepsTheMode)
{
    AddBooking(41, 6, Today.addDays(-2), {0}, "Due Today", Today);
    AddBooking(42, 7, Today.addDays(-2), {1}, "Done Already", Today);
    AddBooking(43, 8, Today.addDays(-2), {0}, "Due Tomorrow", Today.addDays(1));
    AddBooking(44, 9, Today, {0}, "Booked Today", Today);
    form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    form->SetEditMode();
    EXPECT_EQ(ListBy(Qt::Key_F4, "Patient", "41"), QStringList({"41"}));
    EXPECT_EQ(Box("Dated")->text(), "08/03/2026");
    EXPECT_EQ(Box("RegNo")->text(), "6");
    EXPECT_EQ(Box("Patient")->text(), "Due Today");
    EXPECT_EQ(form->SaveButton()->text(), "&Update");
}

TEST_F(FrmTestResultTest, ViewdocEntersEachValueIntoTheFirstLineOfItsName)
{
    // The RDW-CV line also names HGB: only the upper line takes it.
    Exec("Update TestItem Set Formula = 'HGB' Where TestID = 2 And ItemOrder = 7");
    AddBooking(51, 4, Today, {0});
    form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    const AnalyserHandOver values({{"WBC", "7.2"}, {"HGB", "13.5"}, {"NOSUCH", "1"}, {"PLT", "250"}}, QImage(),
                                  QImage(), QImage());
    form->Viewdoc(values, "4");
    FlexGrid *grid = Sheet()->Grid();
    EXPECT_EQ(Box("BookingID")->text(), "51");
    EXPECT_EQ(grid->TextMatrix(1, 4), "7.2");
    EXPECT_EQ(grid->TextMatrix(8, 4), "13.5");
    EXPECT_EQ(grid->TextMatrix(14, 4), "");
    EXPECT_EQ(grid->TextMatrix(16, 4), "250");
    ASSERT_TRUE(form->Logic().HandedOver());
    EXPECT_EQ(form->Logic().HandedOver()->Values().size(), 4);
    EXPECT_TRUE(prompter.Boxes().isEmpty()) << Boxes();

    // Refresh drops them; a number without a booking takes none.
    form->Cmd_Cancel_Click();
    EXPECT_FALSE(form->Logic().HandedOver());
    form->Viewdoc(values, "99");
    EXPECT_EQ(SheetRows(), 2);
    EXPECT_FALSE(form->Logic().HandedOver());
}

TEST_F(FrmTestResultTest, CommentAppendsASpecialNoteToTheRemarkAsRichText)
{
    QTextDocument note;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCursor(&note).insertText("Fasting sample", bold);
    Exec("Insert Into SpNote (Code, Heading, Detail) Values ('FAST', 'Fasting', ?)", {Rtf::WriteRtf(&note)});
    form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    auto *remark = form->findChild<RichTextBox *>("Txt_input");
    remark->SetText("Remark: ");
    bool opened = false;
    PickWhenOpen("FAST", &opened);
    form->findChild<QPushButton *>("Help")->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(remark->Text(), "Remark: Fasting sample");
    remark->SetSelStart(8);
    remark->SetSelLength(7);
    EXPECT_TRUE(remark->SelBold());
}

TEST_F(FrmTestResultTest, F12TakesTheBookingToTheBookingScreenOrClosesWhenEmpty)
{
    AddBooking(61, 5, Today, {0});
    form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    Box("RegNo")->setText("5");
    Box("RegNo")->setFocus();
    Enter();
    Key(Qt::Key_F12);
    auto &registry = Forms::ScreenRegistry::Instance();
    auto *booking = qobject_cast<Frm_Booking *>(registry.Instance("Frm_Booking"));
    ASSERT_NE(booking, nullptr);
    EXPECT_EQ(booking->findChild<QLineEdit *>("RegNo")->text(), "5");
    EXPECT_EQ(booking->findChild<QLineEdit *>("BookingID")->text(), "61");
    EXPECT_EQ(registry.Instance("Frm_TestResult"), form);

    // The booking screen's F2 (ADMIN) brings this screen back; F12 on an
    // empty screen closes it.
    booking->findChild<QLineEdit *>("RegNo")->setFocus();
    Key(Qt::Key_F2);
    EXPECT_EQ(registry.SubWindow("Frm_TestResult"), main->findChild<QMdiArea *>()->activeSubWindow());
    form->Cmd_Cancel_Click();
    Box("RegNo")->clear();
    Key(Qt::Key_F12);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(registry.Instance("Frm_TestResult"), nullptr);
}

TEST_F(FrmTestResultTest, F10OpensTheCellCounterDataWithTheRegistrationNumber)
{
    form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    Box("RegNo")->setText("12");
    Key(Qt::Key_F10);
    auto *cellData = qobject_cast<Frm_CellData *>(Forms::ScreenRegistry::Instance().Instance("Frm_CellData"));
    ASSERT_NE(cellData, nullptr);
    EXPECT_EQ(cellData->findChild<QLineEdit *>("RegNo")->text(), "12");
    EXPECT_EQ(Focused(), "Lst_Data");
    EXPECT_TRUE(cellData->findChild<QPushButton *>("Cmd_ResultEntry")->isEnabled());
}

TEST_F(FrmTestResultTest, GetNewRegNoProposesTheNextNumberOfTheSameDate)
{
    AddBooking(71, 1, Today, {0});
    AddBooking(72, 2, Today, {0});
    AddBooking(73, 3, Today.addDays(-1), {0});
    form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    const std::pair<const char *, std::pair<const char *, const char *>> cases[] = {
        {"1", {"2", "72"}}, {"2", {"", ""}}, {"", {"", ""}}, {"x", {"", ""}}};
    for (const auto &[given, expected] : cases) {
        form->GetNewRegNo(given);
        EXPECT_EQ(Box("RegNo")->text(), expected.first) << given;
        EXPECT_EQ(Box("BookingID")->text(), expected.second) << given;
    }
}

TEST_F(FrmTestResultTest, ValuesTypedAndSavedWithYesAndYesPrintIntoThePdfAndMarkTheBooking)
{
    AddBooking(81, 1, Today, {0});
    const QString pdf = folder.FilePath("laser.pdf");
    QFile ini(folder.FilePath("TarvoLab.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(("\n[Printer]\nLaserPdf=" + pdf + "\n").toUtf8());
    ini.close();
    Print::SetBackend(nullptr);

    form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    EXPECT_EQ(ListBy(Qt::Key_F1, "RegNo", "81"), QStringList({"81"}));
    ASSERT_EQ(Focused(), "Txt_GrdTestResult");
    Type("7.5");
    Enter();
    Type("30");
    Enter();
    Enter(17);  // the other lines stay empty: on to the blank row
    ASSERT_EQ(Sheet()->Grid()->Row(), SheetRows() - 1);
    SaveAndPrintWithYesYes(prompter, pdf);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(ReadBack("Select IsOk & '|' & IsPrinted From BookingItem Where BookingID = 81"), "1|1");
    EXPECT_EQ(ReadBack("Select Count(*) From TestResult Where BookingID = 81 And IsFill = 1"), "2");
    EXPECT_EQ(ReadBack("Select TestResult & '|' & Printing From Work Where BookingID = 81 And Printing Is Not Null"),
              "|ADMIN");
    // The screen is ready for the next booking of the day (there is none).
    EXPECT_EQ(Box("BookingID")->text(), "");
    EXPECT_EQ(Box("RegNo")->text(), "");
    EXPECT_EQ(SheetRows(), 2);
}

TEST_F(FrmTestResultTest, DeleteRemovesTheResultsAndF1ListsTheBookingAgain)
{
    AddBooking(91, 1, Today, {1});
    Exec("Insert Into TestResult (BookingID, RegNo, Dated, ItemOrder, TestID, Item, TestValue, IsFill, "
         "TestProfileTestID) Values (91, 1, ?, 1, 1, 'Total Leucocyte Count', '7.5', 1, 4)",
         {Today});
    Exec("Insert Into PatientDiagnose (BookingID, DiagnoseCode, DiagnoseName) Values (91, 'A01', 'Fever')");
    Exec("Update BookingItem Set IsPrinted = 1 Where BookingID = 91");
    form = Open();
    ASSERT_NE(form, nullptr) << Boxes();

    // Without a booking.
    form->findChild<QPushButton *>("Cmd_Delete")->click();
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Please fill Booking SNo/BookingCode"}));
    EXPECT_EQ(Focused(), "BookingCode");
    prompter.Clear();

    EXPECT_TRUE(ListBy(Qt::Key_F1, "RegNo").isEmpty());
    EXPECT_EQ(ListBy(Qt::Key_F2, "RegNo", "91"), QStringList({"91"}));
    EXPECT_EQ(SheetRows(), 1 + 2);
    auto results = [this] { return ReadBack("Select Count(*) From TestResult Where BookingID = 91"); };

    // Cancel at the question; then OK, refused for a printed report (the
    // user is ADMIN, not Admin); then OK on a report not printed.
    prompter.Answer(Forms::Answer::Cancel);
    form->findChild<QPushButton *>("Cmd_Delete")->click();
    EXPECT_EQ(results(), "1");
    prompter.Answer(Forms::Answer::Ok);
    form->findChild<QPushButton *>("Cmd_Delete")->click();
    EXPECT_EQ(results(), "1");
    EXPECT_EQ(prompter.BoxTexts().last(), "Sorry.... Entry Can`t Delete");
    EXPECT_EQ(Box("BookingID")->text(), "91");

    Exec("Update BookingItem Set IsPrinted = 0 Where BookingID = 91");
    prompter.Answer(Forms::Answer::Ok);
    form->findChild<QPushButton *>("Cmd_Delete")->click();
    EXPECT_EQ(prompter.BoxTexts().last(), "\rDelete/Remove This Entry");
    EXPECT_EQ(results(), "0");
    EXPECT_EQ(ReadBack("Select Count(*) From PatientDiagnose Where BookingID = 91"), "0");
    EXPECT_EQ(ReadBack("Select IsOk & '|' & IsPrinted From BookingItem Where BookingID = 91"), "0|0");
    EXPECT_EQ(Box("BookingID")->text(), "");
    EXPECT_EQ(Focused(), "RegNo");
    EXPECT_EQ(ListBy(Qt::Key_F1, "RegNo"), QStringList({"91"}));
}

TEST_F(FrmTestResultTest, F11StoresThePicturesHandedOverWithTheValuesUntilRefresh)
{
    AddBooking(95, 2, Today, {0});
    form = Open();
    ASSERT_NE(form, nullptr) << Boxes();
    auto picture = [](QRgb colour) {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    form->Viewdoc(AnalyserHandOver({{"WBC", "7.2"}}, picture(qRgb(255, 0, 0)), picture(qRgb(0, 255, 0)),
                                   picture(qRgb(0, 0, 255))),
                  "2");
    prompter.Answer(Forms::Answer::Yes);     // " Do you want to save this entry "
    prompter.Answer(Forms::Answer::Cancel);  // the print question
    Key(Qt::Key_F11);
    EXPECT_EQ(ReadBack("Select Count(*) From GRPHisto Where BookingID = 95 And WBC Is Not Null And RBC Is Not Null "
                       "And PLT Is Not Null"),
              "1")
        << Boxes();
    EXPECT_EQ(ReadBack("Select TestValue From TestResult Where BookingID = 95 And ItemOrder = 1"), "7.2");
    EXPECT_EQ(SheetRows(), 2);  // Cancel refreshed: the values are gone with the screen's booking
    EXPECT_FALSE(form->Logic().HandedOver());

    // Values entered into one booking give no pictures to the next one loaded.
    AddBooking(96, 3, Today, {0});
    form->Viewdoc(AnalyserHandOver({{"WBC", "6.1"}}, picture(qRgb(255, 0, 0)), QImage(), QImage()), "2");
    Box("RegNo")->setText("3");
    Box("RegNo")->setFocus();
    Enter();
    ASSERT_EQ(Box("BookingID")->text(), "96");
    Type("6.1");
    Enter();
    prompter.Answer(Forms::Answer::Yes);
    prompter.Answer(Forms::Answer::Cancel);
    Key(Qt::Key_F11);
    EXPECT_EQ(ReadBack("Select TestValue From TestResult Where BookingID = 96 And ItemOrder = 1"), "6.1") << Boxes();
    EXPECT_EQ(ReadBack("Select Count(*) From GRPHisto Where BookingID = 96"), "0");

    // Without handed-over values the histogram print stores no pictures.
    Exec("Delete From GRPHisto");
    Box("RegNo")->setText("2");
    Box("RegNo")->setFocus();
    Enter();
    prompter.Answer(Forms::Answer::Yes);
    prompter.Answer(Forms::Answer::Cancel);
    Key(Qt::Key_F11);
    EXPECT_EQ(ReadBack("Select Count(*) From GRPHisto"), "0") << Boxes();
}
