/*
 * Drives the booking logic directly, with no window, and checks the outcome in the tables, the
 * message boxes and the fields. Type fills in a booking, Cmd_Save_Click stores or refuses it, and
 * RegNo_KeyDown loads a stored one back by its number. The tests share the fixture's logic,
 * prompter and database, together with the global settings, so a test changes the user or a switch
 * just before the step that depends on it. Refusals are proved by comparing a snapshot from before
 * the save with one from after it. Boxes pile up in the prompter until Clear is called.
 */
#include "BookingFixture.h"

#include <functional>

using namespace Booking;

namespace {
using SaveTest = BookingFixture;
}

TEST_F(SaveTest, NewBookingStoresItsRowsAndComesBackInEditMode)
{
    // The order of the codes matters below: it decides ItemOrder and the order inside the Tests
    // and TestsInitial texts.
    Type({"WBCHEMO", "RBCHEMO"});
    ASSERT_TRUE(logic.Cmd_Save_Click()) << prompter.BoxTexts().join('|').toStdString();
    EXPECT_EQ(logic.EntryMode, Mode::Edit);
    EXPECT_EQ(logic.SaveCaption(), "&Update");
    const QString id = logic.Fields["BookingID"];
    EXPECT_EQ(id, "1");
    // The counter row holds the next number to give out, not the last one used: the booking took
    // 1, so 2 is left there.
    EXPECT_EQ(Value("Select CounterValue From CounterProfile Where CounterName = 'BookingID'"), "2");
    EXPECT_EQ(Value("Select Amount & '|' & BookingCode & '|' & RegNo & '|' & Ccode & '|' & CentreCode & '|' & Sample "
                    "From Booking Where BookingID = 1"),
              "220|1|1|C01|LAB|BLOOD");
    // A new line starts with no result and not printed; later saves and the printed lock depend on
    // these two flags.
    EXPECT_EQ(Value("Select Count(*) From BookingItem Where BookingID = 1 And IsOk = 0 And IsPrinted = 0"), "2");
    EXPECT_EQ(Value("Select ItemOrder & TestCode From BookingItem Where BookingID = 1 And ItemOrder = 2"), "2RBCHEMO");
    // Both texts are joined by commas in line order, so the first initials, TLC/DLC, belong to
    // WBCHEMO and the second, HB/RBC, to RBCHEMO.
    EXPECT_EQ(Value("Select Tests & '|' & TestsInitial From PatientTest Where BookingID = 1"),
              "WBCHEMO,RBCHEMO|TLC/DLC,HB/RBC");
    EXPECT_EQ(Value("Select Count(*) From Work Where BookingID = 1 And Booking = 'Admin'"), "1");
    // The reloaded screen holds what was stored.
    EXPECT_EQ(logic.Grid.Codes(), (QStringList{"WBCHEMO", "RBCHEMO"}));
    EXPECT_EQ(logic.Fields["Patient"], "Ravi Kumar");
    EXPECT_TRUE(prompter.BoxTexts().isEmpty()) << prompter.BoxTexts().join('|').toStdString();
}

TEST_F(SaveTest, AdminResaveKeepsResultsAndClearsPrintingOtherUsersAreRefused)
{
    Type({"HEMO", "PLTHEMO"});
    ASSERT_TRUE(logic.Cmd_Save_Click());
    // Sets the flags straight in the table, as if HEMO had its result and was printed, while
    // PLTHEMO stays untouched for comparison.
    Run("Update BookingItem Set IsOk = 1, IsPrinted = 1 Where TestCode = 'HEMO'");
    logic.Fields["Patient"] = "Ravi K.";
    ASSERT_TRUE(logic.Cmd_Save_Click());
    // The two flags are read as one text: "10" means that the result mark survived the second save
    // and the printed mark was taken back.
    EXPECT_EQ(Value("Select IsOk & IsPrinted From BookingItem Where TestCode = 'HEMO'"), "10");
    EXPECT_EQ(Value("Select IsOk & IsPrinted From BookingItem Where TestCode = 'PLTHEMO'"), "00");
    EXPECT_EQ(Value("Select Patient From Booking"), "Ravi K.");
    // Saving again changes the existing rows; a second Work or Booking row would mean the update
    // had run as an insert.
    EXPECT_EQ(Count("Work"), 1);
    EXPECT_EQ(Count("Booking"), 1);

    Globel::Settings.UserCode = "ADMIN";  // not exactly "Admin"
    const QString before = Snapshot();
    logic.Fields["Patient"] = "Someone Else";
    prompter.Clear();
    EXPECT_FALSE(logic.Cmd_Save_Click());
    // The box with the particular reason comes first, the general one after it.
    EXPECT_EQ(prompter.BoxTexts(), (QStringList{Text::CantModify, Text::CheckEntries}));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Value("Select Patient From Booking"), "Ravi K.");
}

TEST_F(SaveTest, TestInitialsKeepTheirPlaces)
{
    // A test without initials leaves an empty place between two commas. If it were skipped, PLT
    // would move to second place and be read as the initials of RBCHEMO.
    Run("Update Test Set TestInitial = Null Where TestCode = 'RBCHEMO'");
    Type({"WBCHEMO", "RBCHEMO", "PLTHEMO"});
    ASSERT_TRUE(logic.Cmd_Save_Click());
    EXPECT_EQ(Value("Select TestsInitial From PatientTest"), "TLC/DLC,,PLT");
}

TEST_F(SaveTest, ReceiptIsHandedOverForNewBookingsOnly)
{
    Globel::Settings.MaintainReceipt = 1;
    QVector<ReceiptHandOver> handed;
    logic.Hook.receipt = [&handed](const ReceiptHandOver &r) { handed << r; };
    Type({"WBCHEMO", "PLTHEMO"});
    // Overwrites the rate of one line, to show that the balance comes from the grid and not from
    // the Test table: 100 for the other line plus 79.5 gives 179.5.
    logic.Grid.Rows[1][ColRate] = "79.5";
    ASSERT_TRUE(logic.Cmd_Save_Click());
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].balance, "179.5");
    EXPECT_EQ(handed[0].bookingId, "1");
    EXPECT_EQ(handed[0].patient, "Ravi Kumar");
    EXPECT_EQ(handed[0].bookingDate, "10/03/2026");
    ASSERT_TRUE(logic.Cmd_Save_Click());  // a stored booking saved again
    EXPECT_EQ(handed.size(), 1);
}

TEST_F(SaveTest, RefusedSavesWriteNothingTakeNoNumberAndKeepWhatWasTyped)
{
    // A counter type of 'Weekly' gives no booking code, which the "other counter letter" case
    // needs.
    Run("Insert Into Centre (CentreCode, CounterType) Values ('ODD', 'Weekly')");
    Run("Insert Into Test (TestID, TestCode, TestName, Rate) Values (90, 'GONE', 'Gone', 10)");
    struct Case {
        const char *what;
        std::function<void(Logic &)> change;
        QStringList boxes;
        QString status;
    };
    // The boxes are compared as a whole list, so an empty list means that no box may appear. The
    // two number cases report in the status text instead, with the typed text and a carriage
    // return at its end. 99999999999 consists of digits alone but is beyond a 32-bit integer.
    const Case cases[] = {
        {"no line", [](Logic &l) { l.Grid.Clear(); }, {Text::NoTestLine}, ""},
        {"date", [](Logic &l) { l.Fields["Dated"] = "32/01/2026"; }, {Text::CheckDate}, ""},
        {"no RegNo", [](Logic &l) { l.Fields["RegNo"] = " "; }, {Text::FillRegNo, Text::CheckEntries}, ""},
        {"RegNo too big", [](Logic &l) { l.Fields["RegNo"] = "99999999999"; }, {},
         QString(Text::FillNumber) + "99999999999\r"},
        {"age", [](Logic &l) { l.Fields["AgeYear"] = "1.2.3"; }, {}, QString(Text::FillNumber) + "1.2.3\r"},
        {"no patient", [](Logic &l) { l.Fields["Patient"].clear(); }, {Text::FillPatient, Text::CheckEntries}, ""},
        {"no mode", [](Logic &l) { l.EntryMode = Mode::None; }, {Text::NoMode, Text::CheckEntries}, ""},
        {"other counter letter", [](Logic &l) { l.Fields["CentreCode"] = "ODD"; },
         {Text::FillBookingCode, Text::CheckEntries}, ""},
        {"test gone", [](Logic &l) {
             // The code has to exist while it is entered in the grid; deleting its row afterwards
             // leaves a line whose test can't be found at save time.
             l.Grid.EnterCode("GONE");
             Globel::Deredarion().Execute("Delete From Test Where TestID = 90");
         }, {Text::TestInitialNull}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the screen back to a new booking, since the case before may have left a bad field
        // or no mode at all.
        logic.Cmd_Cancel_Click();
        Type();
        c.change(logic);
        const Entry::Values typed = logic.Fields;
        // Taken after the change, because the "test gone" case deletes a row itself and that must
        // not count as written by the save.
        const QString before = Snapshot();
        prompter.Clear();
        EXPECT_FALSE(logic.Cmd_Save_Click());
        EXPECT_EQ(prompter.BoxTexts(), c.boxes);
        if (!c.status.isEmpty())
            EXPECT_EQ(prompter.StatusText(), c.status);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(logic.Fields["Patient"], typed["Patient"]);
        EXPECT_EQ(logic.Fields["RegNo"], typed["RegNo"]);
        // Still empty: the refused save left no BookingID on the screen.
        EXPECT_EQ(logic.Fields["BookingID"], "");
        if (QString(c.what) == "test gone")
            Run("Insert Into Test (TestID, TestCode, TestName, Rate) Values (90, 'GONE', 'Gone', 10)");
    }
}

TEST_F(SaveTest, UnknownCentreRepairsTheLabsCounterTypeAndSavesNothing)
{
    // 'X' stands for a damaged counter type in LAB. The booking below names a different centre,
    // yet it is LAB's row that gets repaired.
    Run("Update Centre Set CounterType = 'X' Where CentreCode = 'LAB'");
    Type();
    logic.Fields["CentreCode"] = "NOWHERE";
    const QString before = Snapshot();
    EXPECT_FALSE(logic.Cmd_Save_Click());
    EXPECT_EQ(prompter.BoxTexts(), QStringList{Text::CounterTypeNotFound});
    EXPECT_EQ(prompter.Boxes().at(0).icon, Forms::Icon::Information);
    EXPECT_EQ(Snapshot(), before);
    // The snapshots are equal although the save did write this value, so the repair needs a query
    // of its own.
    EXPECT_EQ(Value("Select CounterType From Centre Where CentreCode = 'LAB'"), "D");
}

TEST_F(SaveTest, ClashesTakeFreshNumbersAndLeaveTheOlderBookingAlone)
{
    // A monthly centre: a booking of last month already holds code 1 of
    // its date, and this month's series starts at 1 again.
    Run("Insert Into Centre (CentreCode, CounterType) Values ('MON', 'Monthly')");
    Store(7, "28/02/2026", 3, 1, "MON");
    // Moves the series past the stored booking 7, so that this first part clashes on the booking
    // code alone.
    Run("Update CounterProfile Set CounterValue = 8 Where CounterName = 'BookingID'");
    Type();
    logic.Fields["CentreCode"] = "MON";
    logic.Fields["Dated"] = "28/02/2026";
    logic.DatedLeft();
    ASSERT_TRUE(logic.Cmd_Save_Click()) << prompter.BoxTexts().join('|').toStdString();
    // The March series is empty and would begin at 1, but booking 7 holds code 1 on 28/02/2026, so
    // the save goes on to 2.
    EXPECT_EQ(logic.Fields["BookingCode"], "2");
    EXPECT_EQ(logic.Fields["BookingID"], "8");
    EXPECT_EQ(Value("Select Patient & '|' & BookingCode & '|' & RegNo From Booking Where BookingID = 7"), "Stored|1|3");
    EXPECT_EQ(Value("Select RegNo From Booking Where BookingID = 8"), "4");

    // A BookingID the series hands out again: nothing written, the series
    // moves on, the screen stays in add mode.
    logic.Cmd_Cancel_Click();
    Type();
    // Sets the series back to 8, the BookingID that the first part has just stored.
    Run("Update CounterProfile Set CounterValue = 8 Where CounterName = 'BookingID'");
    const int bookings = Count("Booking");
    prompter.Clear();
    EXPECT_FALSE(logic.Cmd_Save_Click());
    EXPECT_EQ(prompter.BoxTexts(), QStringList{Text::BookingNotStored});
    EXPECT_EQ(Count("Booking"), bookings);
    EXPECT_EQ(logic.EntryMode, Mode::Add);
    // From 8 the refused save leaves the counter at 10, and the next save takes 10; 9 is passed
    // over.
    EXPECT_EQ(Value("Select CounterValue From CounterProfile Where CounterName = 'BookingID'"), "10");
    EXPECT_TRUE(logic.Cmd_Save_Click());
    EXPECT_EQ(logic.Fields["BookingID"], "10");
}

TEST_F(SaveTest, TypedRegNoIsKeptTextsAreStoredAsTheSaverStoresThem)
{
    // The name has 8 characters before the 120 x's, 128 together. It is cut to 100, and its
    // apostrophe is stored as a backquote.
    Type({"HEMO"}, "D'Souza " + QString(120, 'x'));
    logic.Fields["RegNo"] = "77";
    ASSERT_TRUE(logic.Cmd_Save_Click());
    EXPECT_EQ(Value("Select RegNo From Booking"), "77");
    const QString patient = Value("Select Patient From Booking");
    EXPECT_EQ(patient.size(), 100);
    EXPECT_TRUE(patient.startsWith("D`Souza x"));
}

TEST_F(SaveTest, LoadingByRegNoAsksLocksPrintedBookingsAndChecksReceipts)
{
    Type({"HEMO"});
    ASSERT_TRUE(logic.Cmd_Save_Click());
    Run("Update BookingItem Set IsPrinted = 1");
    logic.Cmd_Cancel_Click();
    EXPECT_EQ(logic.Fields["RegNo"], "2");

    // No booking under that RegNo: nothing happens.
    logic.Fields["RegNo"] = "5";
    prompter.Clear();
    EXPECT_FALSE(logic.RegNo_KeyDown());
    EXPECT_TRUE(prompter.BoxTexts().isEmpty());

    // Cancel at the question clears the screen.
    logic.Fields["RegNo"] = "1";
    logic.Fields["Patient"] = "Typed";
    // The answer is queued before the call, because the question is asked and answered inside
    // RegNo_KeyDown.
    prompter.Answer(Forms::Answer::Cancel);
    EXPECT_FALSE(logic.RegNo_KeyDown());
    EXPECT_EQ(prompter.BoxTexts(), QStringList{Text::EntryFound});
    EXPECT_EQ(prompter.Boxes().at(0).title, Text::EntryFoundTitle);
    EXPECT_EQ(logic.Fields["Patient"], "");
    EXPECT_EQ(logic.EntryMode, Mode::Add);

    // Another user: loaded, locked until Refresh.
    Globel::Settings.UserCode = "clerk";
    logic.Fields["RegNo"] = "1";
    EXPECT_TRUE(logic.RegNo_KeyDown());
    EXPECT_EQ(logic.EntryMode, Mode::Edit);
    EXPECT_EQ(logic.Fields["Patient"], "Ravi Kumar");
    EXPECT_TRUE(logic.Locked);
    EXPECT_TRUE(logic.LockRows);
    EXPECT_FALSE(logic.SaveEnabled);
    // The lock belongs to the loaded booking, so clearing the screen lifts it although the user is
    // still "clerk".
    logic.Cmd_Cancel_Click();
    EXPECT_FALSE(logic.Locked);
    EXPECT_TRUE(logic.SaveEnabled);
    // Admin is not locked.
    Globel::Settings.UserCode = "Admin";
    logic.Fields["RegNo"] = "1";
    EXPECT_TRUE(logic.RegNo_KeyDown());
    EXPECT_FALSE(logic.Locked);

    // With receipt controlling on, a receipt not cancelled refuses it.
    Run("Insert Into Receipt (BookingID, ReceiptCode, IsCancel) Values (1, 'R1', 0)");
    // Set after the earlier loads, which had to pass; the refusal needs both this switch and a
    // receipt with IsCancel 0.
    Globel::Settings.ReceiptControlling = 1;
    logic.Cmd_Cancel_Click();
    logic.Fields["RegNo"] = "1";
    prompter.Clear();
    EXPECT_FALSE(logic.RegNo_KeyDown());
    EXPECT_EQ(prompter.BoxTexts(), (QStringList{Text::EntryFound, Text::CancelReceipt}));
    EXPECT_EQ(logic.EntryMode, Mode::Add);
    EXPECT_EQ(logic.Fields["Patient"], "");
}

TEST_F(SaveTest, DoctorIdFollowsTheCode)
{
    Run("Insert Into doctor (DoctorID, DoctorCode, Doctor) Values (12, 'D0012', 'Dr. Mehta')");
    // Typed in lower case: the lookup ignores case, and the field then takes the spelling stored
    // in the table.
    logic.Fields["DoctorCode"] = "d0012";
    logic.DoctorCodeLeft();
    EXPECT_EQ(logic.Fields["Doctor"], "Dr. Mehta");
    EXPECT_EQ(logic.Fields["DoctorID"], "12");
    EXPECT_EQ(logic.Fields["DoctorCode"], "D0012");
    EXPECT_EQ(logic.TakeFocus(), "Sample");

    logic.Fields["DoctorCode"] = "NOPE";
    logic.DoctorCodeLeft();
    EXPECT_EQ(logic.Fields["Doctor"], "");
    EXPECT_EQ(logic.Fields["DoctorID"], "");

    // Fills the doctor's fields again first; they are already empty after the unknown code, so the
    // check below would prove nothing.
    logic.GetDoctorName("D0012");
    logic.Fields["DoctorCode"].clear();
    logic.DoctorCodeLeft();
    EXPECT_EQ(prompter.StatusText(), QString(Text::NoDoctor) + "\r");
    EXPECT_EQ(logic.Fields["DoctorID"], "");
}
