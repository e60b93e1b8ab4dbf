// "Enter Period" and "Set System Date".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/widgets/Frm_Calendar.h"
#include "core/widgets/Frm_Date.h"
#include "core/SystemDate.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MaskedBox.h"
#include "platform/prompt/Prompter.h"
#include "platform/values/Dates.h"
#include "tests/core/RecordingDateSetter.h"

namespace {

// The period globals hold the month first, while the boxes show the day first: 01/05/2024 on the
// screen is #05/01/2024# here. The # signs are no format letters, so toString() copies them as
// they are.
QString Literal(const QDate &date) { return date.toString("#MM/dd/yyyy#"); }

class DateDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals outlive each test, so they are reset here. These dates are entered by no
        // test, which lets a test tell a period left untouched from one that was written or
        // emptied.
        Globel::RangeFromDate = "#01/01/2000#";
        Globel::RangeToDate = "#01/02/2000#";
        Globel::RangeChosen = false;
        dialog.show();
        dialog.activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks need this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    void Click(const char *button)
    {
        auto *b = Forms::FindControlAs<QPushButton>(&dialog, button);
        // A failed ASSERT leaves this helper and not the calling test, but it does keep the null
        // pointer from being clicked.
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Declared before the dialog, so it exists while the dialog is built and is destroyed after
    // it.
    Forms::ScriptedPrompter prompter;
    Frm_Date dialog;
};

} // namespace

TEST_F(DateDialog, LoadsWithTodayAsTheToDate)
{
    // An empty masked box gives back its mask, not an empty string.
    EXPECT_EQ(dialog.Msk_FromDate()->Text(), "__/__/____");
    EXPECT_EQ(dialog.Msk_ToDate()->Text(), Values::ScreenDateText(QDate::currentDate()));
    EXPECT_EQ(dialog.width(), Forms::TwipsToPixels(3840, &dialog));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(DateDialog, OkAtOnceGivesTodayForBoth)
{
    // The from date is still blank here, so OK copies the to date into it.
    Click("Cmd_OK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Globel::RangeFromDate, Literal(QDate::currentDate()));
    EXPECT_EQ(Globel::RangeToDate, Literal(QDate::currentDate()));
    EXPECT_TRUE(Globel::RangeChosen);
}

TEST_F(DateDialog, EmptyToDateTakesTheFromDate)
{
    dialog.Msk_FromDate()->SetText("01/05/2024");
    dialog.Msk_ToDate()->Clear();
    Click("Cmd_OK");
    EXPECT_EQ(Globel::RangeFromDate, "#05/01/2024#");
    EXPECT_EQ(Globel::RangeToDate, "#05/01/2024#");
    // OK writes the filled-in date back into the box as well as into the global.
    EXPECT_EQ(dialog.Msk_ToDate()->Text(), "01/05/2024");
}

TEST_F(DateDialog, ImpossibleFromDateKeepsTheDialogOpen)
{
    // The 31st of February fits the mask but is no date, so it is OK that has to refuse it. The to
    // date is valid, yet neither global may change: a period is written whole or not at all.
    dialog.Msk_FromDate()->SetText("31/02/2024");
    Click("Cmd_OK");
    ASSERT_EQ(prompter.Boxes().size(), 1);
    EXPECT_EQ(prompter.Boxes().first().text, "Check your date !!  Your input is  \r");
    EXPECT_EQ(prompter.Boxes().first().icon, Forms::Icon::Information);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.Msk_FromDate());
    EXPECT_EQ(Globel::RangeFromDate, "#01/01/2000#");
    EXPECT_EQ(Globel::RangeToDate, "#01/02/2000#");
    EXPECT_FALSE(Globel::RangeChosen);
}

TEST_F(DateDialog, CancelAfterAnEarlierOkEmptiesThePeriod)
{
    // Stands for a period chosen earlier. Cancel must wipe it, or a caller reading the globals
    // would take the old period for a new choice.
    Globel::RangeChosen = true;
    Click("Cmd_Cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Globel::RangeFromDate, "");
    EXPECT_EQ(Globel::RangeToDate, "");
    EXPECT_FALSE(Globel::RangeChosen);
}

TEST_F(DateDialog, KeysTravelAndEscDoesNotClose)
{
    dialog.Msk_FromDate()->SetText("01/05/2024");
    dialog.Msk_FromDate()->setFocus();
    // Enter moves on and selects the whole text of the next box, so that typing replaces it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Msk_ToDate());
    EXPECT_EQ(dialog.Msk_ToDate()->selectedText(), Values::ScreenDateText(QDate::currentDate()));
    // QDialog closes on Esc by default; here the key goes back one box instead.
    QTest::keyClick(dialog.Msk_ToDate(), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.Msk_FromDate());
    EXPECT_EQ(dialog.Msk_FromDate()->selectedText(), "01/05/2024");

    // Other keys put the idle text on the status bar.
    prompter.Status("x", "NO");
    QTest::keyClick(dialog.Msk_FromDate(), Qt::Key_1);
    EXPECT_EQ(prompter.StatusText(), "Ready to use   ");
}

TEST_F(DateDialog, EnterThroughToOkChooses)
{
    dialog.Msk_FromDate()->setFocus();
    QTest::keyClick(dialog.Msk_FromDate(), Qt::Key_Return);
    QTest::keyClick(dialog.Msk_ToDate(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), Forms::FindControl(&dialog, "Cmd_OK"));
    // Enter on the focused button acts as a click. The empty from date was filled on the way, so
    // OK has two valid dates.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(Globel::RangeChosen);
}

TEST_F(DateDialog, LeavingTheToDateFillsAnEmptyFromDate)
{
    dialog.Msk_ToDate()->SetText("15/03/2024");
    dialog.Msk_ToDate()->setFocus();
    QTest::keyClick(dialog.Msk_ToDate(), Qt::Key_Return);
    EXPECT_EQ(dialog.Msk_FromDate()->Text(), "15/03/2024");
}

// Does without the fixture because its SetUp() shows the dialog, and here the boxes must be filled
// before show(). Showing must then not put today's date over them.
TEST(DateDialogPreset, CallerTextsReplaceTheDefaults)
{
    Forms::ScriptedPrompter prompter;
    Frm_Date dialog;
    dialog.Msk_FromDate()->SetText("01/03/2024");
    dialog.Msk_ToDate()->SetText("31/03/2024");
    dialog.show();
    EXPECT_EQ(dialog.Msk_ToDate()->Text(), "31/03/2024");
    QTest::mouseClick(Forms::FindControlAs<QPushButton>(&dialog, "Cmd_OK"), Qt::LeftButton);
    EXPECT_EQ(Globel::RangeFromDate, "#03/01/2024#");
    EXPECT_EQ(Globel::RangeToDate, "#03/31/2024#");
}

// ---- the calendar ---------------------------------------------------------------

namespace {

class Calendar : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.setCentralWidget(area);
        main.resize(900, 700);
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        // The callback counts how often the calendar reports that it has closed.
        calendar = Globel::ShowCalendar(area, [this] { ++refreshed; });
        ASSERT_NE(calendar, nullptr);
    }

    // Gives a day of the current month other than today: on 15 June the 16th, on any other day of
    // June the 15th.
    QDate Another() const
    {
        const QDate today = QDate::currentDate();
        return today.day() == 15 ? today.addDays(1) : QDate(today.year(), today.month(), 15);
    }

    // The prompter and the setter come before the main window, so both outlive it and the calendar
    // inside it. The setter records the days it is asked to set.
    Forms::ScriptedPrompter prompter;
    RecordingDateSetter setter;
    QMainWindow main;
    QMdiArea *area = new QMdiArea;
    // Turns null when the widget is deleted, which is how the first test sees that closing also
    // frees the calendar.
    QPointer<Frm_Calendar> calendar;
    int refreshed = 0;
};

} // namespace

TEST_F(Calendar, OpensOnTodayCentredAndClosingOnTodaySetsNothing)
{
    EXPECT_EQ(calendar->MonthView1()->selectedDate(), QDate::currentDate());
    auto *sub = qobject_cast<QMdiSubWindow *>(calendar->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->x(), area->viewport()->width() / 2 - sub->width() / 2);
    EXPECT_FALSE(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    EXPECT_EQ(calendar->width(), Forms::TwipsToPixels(3795, calendar));
    EXPECT_EQ(Globel::ShowCalendar(area), calendar.data());  // one at a time

    // Closing with today still selected must leave the clock alone, but the callback runs all the
    // same.
    QTest::keyClick(calendar->MonthView1(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(setter.days.isEmpty());
    EXPECT_EQ(refreshed, 1);
    QTest::qWait(0);
    // processEvents() does not deliver the event behind deleteLater(), so it is sent by hand
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(calendar.isNull());
}

TEST_F(Calendar, AnotherDaySetsTheDateOnClosing)
{
    calendar->MonthView1()->setSelectedDate(Another());
    QTest::keyClick(calendar->MonthView1(), Qt::Key_Return);
    EXPECT_EQ(setter.days, QList<QDate>{Another()});
    EXPECT_EQ(refreshed, 1);
}

TEST_F(Calendar, TagDateChangeSetsBeforeClosing)
{
    // Without the tag the same keys set the date once, as the test before this one shows.
    Forms::SetTag(calendar, "DateChange");
    calendar->MonthView1()->setSelectedDate(Another());
    QTest::keyClick(calendar->MonthView1(), Qt::Key_Return);
    // Set by Enter, and again when the window closes (the double keeps the
    // clock, so the day is still another than today).
    EXPECT_EQ(setter.days, (QList<QDate>{Another(), Another()}));
}

TEST_F(Calendar, DoubleClickOnADayCloses)
{
    // The 15th (or the 16th when today is the 15th) appears once in the
    // month view's six weeks.
    const QDate day = Another();
    // QCalendarWidget offers no access to its day cells, so the table view inside it is looked up
    // by type.
    auto *view = calendar->MonthView1()->findChild<QTableView *>();
    ASSERT_NE(view, nullptr);
    QModelIndex cell;
    // The break below leaves just the inner loop; the isValid() test here is what ends the search
    // over the rows.
    for (int r = 0; r < view->model()->rowCount() && !cell.isValid(); ++r)
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QModelIndex index = view->model()->index(r, c);
            if (index.data().toString() == QString::number(day.day())) {
                cell = index;
                break;
            }
        }
    ASSERT_TRUE(cell.isValid());
    const QPoint at = view->visualRect(cell).center();
    // Item views take mouse events on their viewport, and visualRect() is in the same coordinates.
    // A single click selects the day and sets nothing; the double click closes and sets it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(calendar->MonthView1()->selectedDate(), day);
    EXPECT_TRUE(setter.days.isEmpty());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(setter.days, QList<QDate>{day});
    EXPECT_EQ(refreshed, 1);
}

TEST_F(Calendar, RefusalGoesToTheStatusBar)
{
    // A refused change must not hold up the closing: it is told on the status bar without a box to
    // answer, and the callback still runs.
    setter.refuse = true;
    calendar->MonthView1()->setSelectedDate(Another());
    QTest::keyClick(calendar->MonthView1(), Qt::Key_Escape);
    EXPECT_EQ(prompter.StatusText(), "The computer's date was not changed: Access denied\r");
    EXPECT_EQ(prompter.StatusImage(), "NO");
    EXPECT_TRUE(prompter.Boxes().isEmpty());
    EXPECT_EQ(refreshed, 1);
}

TEST(SystemDate, TimedatectlArgumentsKeepTheTimeOfDay)
{
    // Date and time form one argument with a space inside, and each part is padded to two digits,
    // so 9:05:07 becomes 09:05:07.
    EXPECT_EQ(Globel::TimedatectlSetter::Arguments(QDate(2024, 3, 15), QTime(9, 5, 7)),
              (QStringList{"--no-ask-password", "set-time", "2024-03-15 09:05:07"}));
}
