/*
 * Checks what Sheet::Load puts on a result sheet for different catalogues and bookings. Each test
 * inserts its rows, loads by RegNo and date or by BookingID, and compares the lines one column at
 * a time, so a wrong order shows as well as a wrong cell. Tests not yet done come from the
 * catalogue and done ones from TestResult; SaveLines turns the first kind into the second. Message
 * boxes raised during a load are read back from the fixture's prompter.
 */
#include "tests/results/SheetFixture.h"

using namespace Sheet;

namespace {

// The loaded lines as they would be saved back (one TestResult row each).
void SaveLines(int bookingId, const Data &data)
{
    for (const Line &line : data.lines) {
        // An empty profile cell is stored as a null, as AddResult does by default, and not as an
        // empty string.
        const QString profile = line.cells.at(ColProfile);
        Globel::Deredarion().Execute(
            "Insert Into TestResult (BookingID, ItemOrder, TestID, Item, TestValue, RefValue, IsFill, "
            "TestProfileTestID) Values (?, ?, ?, ?, ?, ?, ?, ?)",
            {bookingId, line.cells.at(ColItemOrder), line.cells.at(ColTestId), line.cells.at(ColItem),
             line.cells.at(ColResult), line.cells.at(ColRefValue), "1",
             profile.isEmpty() ? QVariant() : QVariant(profile)});
    }
    // Marks all the booking's tests as done, profiles included; with IsOk still 0 the next load
    // would build the sheet from the catalogue instead of the rows just written.
    Globel::Deredarion().Execute("Update BookingItem Set IsOk = 1 Where BookingID = ?", {bookingId});
}

} // namespace

class SheetLoaderTest : public SheetFixture {};

// The middle test is done and its neighbours are not, so one sheet mixes both sources while
// keeping the booking's order. The done test shows its saved rows and not its "Catalogue line".
TEST_F(SheetLoaderTest, SavedTestBetweenCatalogueTests)
{
    AddTest(9001, "FIRST");
    AddItem(9001, 1, "Haemoglobin", "", "12-16", "13-17");
    AddItem(9001, 2, "Packed cells", "", "36-46", "", "", "PCV");  // no men's range: the default
    AddTest(9002, "SECOND");
    AddItem(9002, 1, "Catalogue line");
    AddTest(9003, "THIRD");
    AddItem(9003, 1, "Last");
    AddBooking(1, 5, {{9001, 0}, {9002, 1}, {9003, 0}});
    // Inserted in reverse, so the expected "Saved 1", "Saved 2" holds only if the loader sorts by
    // ItemOrder.
    AddResult(1, 2, 9002, "*7");
    AddResult(1, 1, 9002, "4");

    const Data data = LoadByRegNo(5);
    EXPECT_EQ(Column(data, ColItem), QStringList({"Haemoglobin", "Packed cells", "Saved 1", "Saved 2", "Last"}));
    EXPECT_EQ(Column(data, ColResult), QStringList({"", "", "4", "*7", ""}));
    // The man gets 13-17 where a male range exists and falls back to 36-46 where it is empty. The
    // saved rows were written without a range and stay blank.
    EXPECT_EQ(Column(data, ColNormal), QStringList({"13-17", "36-46", "", "", ""}));
    EXPECT_EQ(Column(data, ColTestId), QStringList({"9001", "9001", "9002", "9002", "9003"}));
    EXPECT_EQ(Column(data, ColFill), QStringList({"", "", "1", "1", ""}));
    EXPECT_FALSE(data.lines[0].help);
    // Help is on for the line with a HelpCode, here PCV.
    EXPECT_TRUE(data.lines[1].help);
    // One done test is enough to put the whole sheet in edit mode.
    EXPECT_TRUE(data.editMode);
    EXPECT_EQ(data.header.Patient, "Ravi Kumar");
    EXPECT_EQ(data.header.Doctor, "Dr Sen");
    EXPECT_EQ(data.header.BookingID, "1");
    EXPECT_EQ(data.header.BookingCode, "701");
    EXPECT_EQ(data.header.Dated, "14/03/2026");
    EXPECT_EQ(data.header.Remark, "note");

    // The same booking by its BookingID.
    const Data byCode = LoadByCode(1);
    EXPECT_EQ(Column(byCode, ColItem), Column(data, ColItem));
    EXPECT_EQ(byCode.header.RegNo, "5");
    EXPECT_EQ(byCode.header.BookingCode, "701");
    EXPECT_EQ(GetBookingCode("1"), "701");
    EXPECT_EQ(GetBookingCode("999"), "");

    Data none;
    // No booking has RegNo 6. A miss is reported through the return value alone: the prompter must
    // still be empty after all the loads above.
    LoadRequest request;
    request.regNo = "6";
    request.dated = Day;
    EXPECT_EQ(Load(request, none), LoadEnd::NotFound);
    EXPECT_TRUE(prompter.Records().isEmpty());
}

TEST_F(SheetLoaderTest, ProfileMembersWithFootNotesSurviveASaveAndReload)
{
    Globel::Settings.PrintRefValues = true;
    AddTest(9101, "WBC", "WBC reference");
    AddItem(9101, 1, "Total count");
    AddItem(9101, 2, "Neutrophils");
    AddTest(9102, "RBC", "RBC reference");
    AddItem(9102, 1, "Red cells");
    AddProfile(9100, {9101, 9102});
    AddBooking(1, 5, {{9100, 0}});

    const Data loaded = LoadByRegNo(5);
    // A foot-note follows the lines of its member as a line with no item name. It carries the
    // member's test id and the next free ItemOrder (3 after two items, 2 after one) but no profile
    // id; its text sits in the reference column while the result reads "(Insert)".
    EXPECT_EQ(Column(loaded, ColItem), QStringList({"Total count", "Neutrophils", "", "Red cells", ""}));
    EXPECT_EQ(Column(loaded, ColProfile), QStringList({"9100", "9100", "", "9100", ""}));
    EXPECT_EQ(Column(loaded, ColTestId), QStringList({"9101", "9101", "9101", "9102", "9102"}));
    EXPECT_EQ(Column(loaded, ColItemOrder), QStringList({"1", "2", "3", "1", "2"}));
    EXPECT_EQ(Column(loaded, ColResult), QStringList({"", "", "(Insert)", "", "(Insert)"}));
    EXPECT_EQ(Column(loaded, ColRefValue), QStringList({"", "", "WBC reference", "", "RBC reference"}));
    EXPECT_FALSE(loaded.editMode);

    // Saved and loaded again, by either key: the foot-notes come back.
    SaveLines(1, loaded);
    // The foot-notes were saved without a profile id, so the loader has to bring them back under
    // the profile by the member's test id.
    for (const Data &again : {LoadByRegNo(5), LoadByCode(1)}) {
        EXPECT_EQ(Column(again, ColItem), Column(loaded, ColItem));
        EXPECT_EQ(Column(again, ColTestId), Column(loaded, ColTestId));
        EXPECT_EQ(Column(again, ColProfile), Column(loaded, ColProfile));
        EXPECT_EQ(Column(again, ColFill), QStringList({"1", "1", "1", "1", "1"}));
        EXPECT_TRUE(again.editMode);
    }

    // A member booked by itself beside the profile takes the member's rows
    // saved without a profile id, and the profile leaves them to it: no
    // line is loaded twice.
    AddBooking(2, 6, {{9100, 0}, {9101, 0}});
    const Data both = LoadByRegNo(6);
    // Five lines from the profile plus three from WBC booked by itself: two items and a foot-note.
    ASSERT_EQ(both.lines.size(), 8);
    SaveLines(2, both);
    const Data reloaded = LoadByRegNo(6);
    // The profile section has four lines: its three rows marked 9100 and the RBC foot-note. Both
    // WBC foot-notes were saved without a profile id, so they go to the WBC booked alone, which
    // ends with two items and two foot-notes.
    EXPECT_EQ(Column(reloaded, ColItem),
              QStringList({"Total count", "Neutrophils", "Red cells", "", "Total count", "Neutrophils", "", ""}));
    EXPECT_EQ(Column(reloaded, ColProfile).count("9100"), 3);
}

TEST_F(SheetLoaderTest, LongDefaultsByKeyAndPrintSetting)
{
    // One default of 35 characters sits on a test booked directly, one of 21 on a profile member,
    // so the cases cover both ways into the sheet.
    const QString thirtyFive(35, 'x');
    const QString twentyOne(21, 'y');
    AddTest(9201, "LONG");
    AddItem(9201, 1, "Long default", thirtyFive);
    AddTest(9211, "MEMBER");
    AddItem(9211, 1, "Member default", twentyOne);
    AddProfile(9210, {9211});
    AddBooking(1, 5, {{9201, 0}, {9210, 0}});

    struct Case { bool byRegNo; bool printRef; QStringList results; };
    // By RegNo with the setting off, both texts appear in full. By BookingID the 35 characters
    // give way to "(Insert)" under either setting, the 21 only while it is off.
    const Case cases[] = {
        {true, false, {thirtyFive, twentyOne}},
        {false, false, {"(Insert)", "(Insert)"}},
        {false, true, {"(Insert)", twentyOne}},
    };
    for (const Case &c : cases) {
        Globel::Settings.PrintRefValues = c.printRef;
        const Data data = c.byRegNo ? LoadByRegNo(5) : LoadByCode(1);
        EXPECT_EQ(Column(data, ColResult), c.results) << c.byRegNo << c.printRef;
        // The default column keeps the full text even where the result shows "(Insert)".
        EXPECT_EQ(Column(data, ColDefault), QStringList({thirtyFive, twentyOne}));
        if (data.lines[0].cells[ColResult] == "(Insert)") {
            EXPECT_EQ(data.lines[0].cells[ColLongText], thirtyFive);
        }
    }
}

TEST_F(SheetLoaderTest, FootNoteRules)
{
    AddTest(9301, "PASS", "Reference", "No");
    AddItem(9301, 1, "Line");
    AddTest(9302, "EMPTY", "", "Yes");
    AddItem(9302, 1, "Line");
    AddTest(9303, "YES", "Reference", "Yes");
    AddItem(9303, 1, "Line");
    AddBooking(1, 5, {{9301, 0}, {9302, 0}, {9303, 0}});

    Globel::Settings.PrintRefValues = true;
    // A foot-note repeats its test's id, so a doubled id means a foot-note was added. With the
    // setting on, any test with a reference text gets one; 9302 has none to show, despite its
    // "Yes".
    EXPECT_EQ(Column(LoadByRegNo(5), ColTestId), QStringList({"9301", "9301", "9302", "9303", "9303"}));
    Globel::Settings.PrintRefValues = false;
    // With the setting off, only the test's own "Yes" still brings the foot-note, so 9301 loses
    // its line.
    EXPECT_EQ(Column(LoadByRegNo(5), ColTestId), QStringList({"9301", "9302", "9303", "9303"}));
}

TEST_F(SheetLoaderTest, DiagnosesTwoOneAndThree)
{
    AddTest(9001, "FIRST");
    AddItem(9001, 1, "Line");
    AddBooking(1, 5, {{9001, 0}});
    AddBooking(2, 6, {{9001, 0}});
    AddBooking(3, 7, {{9001, 0}});
    const auto diagnose = [](int booking, const QString &code) {
        Exec("Insert Into PatientDiagnose (BookingID, DiagnoseCode, DiagnoseName) Values (?, ?, ?)",
             {booking, code, code + " name"});
    };
    diagnose(1, "D1");
    diagnose(1, "D2");
    diagnose(2, "E1");
    diagnose(3, "F1");
    diagnose(3, "F2");
    diagnose(3, "F3");

    // Up to two diagnoses fill the header's two places in order.
    const Header two = LoadByRegNo(5).header;
    EXPECT_EQ(QStringList({two.DiagnoseCode1, two.DiagnoseName1, two.DiagnoseCode2}),
              QStringList({"D1", "D1 name", "D2"}));
    const Header one = LoadByRegNo(6).header;
    EXPECT_EQ(QStringList({one.DiagnoseCode1, one.DiagnoseName1, one.DiagnoseCode2}),
              QStringList({"E1", "E1 name", ""}));
    // Three diagnoses leave the places blank; the first two are not picked out.
    const Header three = LoadByCode(3).header;
    EXPECT_EQ(QStringList({three.DiagnoseCode1, three.DiagnoseName1, three.DiagnoseCode2}),
              QStringList({"", "", ""}));
}

TEST_F(SheetLoaderTest, TestWithoutLinesIsPassedOver)
{
    AddTest(9401, "BLANK");
    AddTest(9001, "FIRST");
    AddItem(9001, 1, "Loaded");
    AddProfile(9400, {9401, 9001});
    AddBooking(1, 5, {{9401, 0}, {9001, 0}});
    AddBooking(2, 6, {{9400, 0}});

    struct Case { bool byRegNo; bool printRef; QStringList boxes; };
    // For a blank test booked directly, the key and the setting together decide whether a box
    // appears and which one. In all four cases the next test must still load.
    const Case cases[] = {
        {true, true, {"Test is blank "}},
        {true, false, {}},
        {false, true, {}},
        {false, false, {"Test is not copmlete"}},
    };
    for (const Case &c : cases) {
        // The prompter collects boxes across loads, so without this a case would also see those of
        // the case before.
        prompter.Clear();
        Globel::Settings.PrintRefValues = c.printRef;
        const Data data = c.byRegNo ? LoadByRegNo(5) : LoadByCode(1);
        EXPECT_EQ(prompter.BoxTexts(), c.boxes) << c.byRegNo << c.printRef;
        EXPECT_EQ(Column(data, ColItem), QStringList({"Loaded"})) << c.byRegNo << c.printRef;
    }
    // A profile member without lines: said, and the next member loads.
    for (bool byRegNo : {true, false}) {
        // PrintRefValues is still off from the last case above, yet the box is "Test is blank "
        // under either key, unlike for a test booked directly.
        prompter.Clear();
        const Data data = byRegNo ? LoadByRegNo(6) : LoadByCode(2);
        EXPECT_EQ(prompter.BoxTexts(), QStringList({"Test is blank "}));
        EXPECT_EQ(Column(data, ColItem), QStringList({"Loaded"}));
    }
}

TEST_F(SheetLoaderTest, BookingScreenAgeBandsForProfileMembers)
{
    Globel::Settings.TestAgeCaption = 1;
    AddTest(9501, "BANDED");
    // Written out because AddItem has no argument for Normal6.
    Exec("Insert Into TestItem (TestID, ItemOrder, Item, NormalDefault, Normal6, NormalMale) "
         "Values (9501, 1, 'Line', 'default', 'adult band', 'men')");
    Exec("Insert Into TestAgeCaption (TestID, Normal6) Values (9501, '18-40 Year')");
    AddProfile(9500, {9501});
    AddBooking(1, 5, {{9500, 0}});
    AddBooking(2, 6, {{9500, 0}}, "M", 50);

    // Thirty years are 10950 days, inside 18-40 Year (6570 to 14600), so Normal6 is used. Fifty
    // years are 18250, outside the band, and the men's range is shown.
    EXPECT_EQ(Column(LoadByCode(1, Screen::Booking, true, "M"), ColNormal), QStringList({"adult band"}));
    EXPECT_EQ(Column(LoadByCode(2, Screen::Booking, true, "M"), ColNormal), QStringList({"men"}));
    // The same 30-year-old on the result-entry screen, with age bands off, gets the men's range.
    EXPECT_EQ(Column(LoadByCode(1, Screen::ResultEntry, false), ColNormal), QStringList({"men"}));
}
