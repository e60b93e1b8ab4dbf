#include "BookingFixture.h"

#include "core/GlobelRecords.h"
#include "platform/db/Connection.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace Booking;

namespace {
using NumbersTest = BookingFixture;

QDate Day(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), "dd/MM/yyyy");
}
} // namespace

TEST_F(NumbersTest, RegNoIsTheNextOfTheDateAndFollowsTheDateBox)
{
    EXPECT_EQ(logic.Fields["RegNo"], "1");  // the first of 10/03/2026
    for (int n = 1; n <= 7; ++n)
        Store(n, "10/03/2026", n, n);
    Store(8, "09/03/2026", 30, 1);
    logic.DatedLeft();
    EXPECT_EQ(logic.Fields["RegNo"], "8");
    logic.Fields["Dated"] = "09/03/2026";
    logic.DatedLeft();
    EXPECT_EQ(logic.Fields["RegNo"], "31");

    // Not a date: said, nothing proposed.
    logic.Fields["Dated"] = "31/02/2026";
    logic.DatedLeft();
    EXPECT_EQ(prompter.BoxTexts(), QStringList{Text::CheckDate});
    EXPECT_EQ(logic.Fields["RegNo"], "31");
    // Edit mode proposes nothing.
    logic.Fields["Dated"] = "10/03/2026";
    logic.SetEditMode();
    logic.DatedLeft();
    EXPECT_EQ(logic.Fields["RegNo"], "31");
}

TEST_F(NumbersTest, CrNumberIsTheYearFollowedByFiveDigits)
{
    Globel::Settings.UseAutoCrNo = 1;
    Db::Connection &db = Globel::Deredarion();
    EXPECT_EQ(NextCrNo(db, Day("10/03/2026")), "202600001");
    Store(1, "02/01/2026", 1, 1, "LAB", 202600457);
    Store(2, "30/12/2025", 1, 1, "LAB", 202500999);
    EXPECT_EQ(NextCrNo(db, Day("10/03/2026")), "202600458");
    EXPECT_EQ(NextCrNo(db, Day("31/12/2025")), "202501000");
    EXPECT_EQ(NextCrNo(db, Day("01/01/2027")), "202700001");

    logic.Cmd_Cancel_Click();
    EXPECT_EQ(logic.Fields["CRNo"], "202600458");
    EXPECT_FALSE(logic.CrNoEnabled);
    Globel::Settings.UseAutoCrNo = 0;
    logic.Cmd_Cancel_Click();
    EXPECT_EQ(logic.Fields["CRNo"], "");
    EXPECT_TRUE(logic.CrNoEnabled);
}

TEST_F(NumbersTest, BookingCodeRestartsByTheCentresCounterType)
{
    Run("Insert Into Centre (CentreCode, CounterType) Values ('MON', 'Monthly'), ('YR', 'Yearly'), ('ODD', 'Weekly')");
    Db::Connection &db = Globel::Deredarion();
    const QDate today = Globel::Today();  // 10/03/2026
    // Daily: per booking date, the centre in any case.
    Store(1, "10/03/2026", 1, 4, "lab");
    Store(2, "09/03/2026", 2, 9, "LAB");
    EXPECT_EQ(NextBookingCode(db, "LAB", Day("10/03/2026"), today), 5);
    EXPECT_EQ(NextBookingCode(db, "Lab", Day("08/03/2026"), today), 1);
    // Monthly: the month of today, whatever the booking date.
    Store(3, "28/02/2026", 1, 6, "MON");
    EXPECT_EQ(NextBookingCode(db, "MON", Day("28/02/2026"), today), 1);
    Store(4, "01/03/2026", 1, 2, "MON");
    EXPECT_EQ(NextBookingCode(db, "MON", Day("28/02/2026"), today), 3);
    // Yearly: the year of today.
    Store(5, "31/12/2025", 1, 40, "YR");
    EXPECT_EQ(NextBookingCode(db, "YR", Day("10/03/2026"), today), 1);
    // Another letter: no code; no centre row: not found.
    bool found = false;
    EXPECT_FALSE(NextBookingCode(db, "ODD", Day("10/03/2026"), today, &found).has_value());
    EXPECT_TRUE(found);
    EXPECT_FALSE(NextBookingCode(db, "NOWHERE", Day("10/03/2026"), today, &found).has_value());
    EXPECT_FALSE(found);
}

// Two processes saving bookings of one date at the same time: each number
// is taken inside the save's immediate transaction.
TEST(BookingNumbersAtOnce, TwoProgramsNeverStoreTheSameNumbers)
{
    TestProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const int each = 12;
    auto saveMany = [&folder, each] {
        Globel::ScopedClock clock(QDate(2026, 3, 10));
        Forms::ScriptedPrompter prompter;
        Globel::OpenMainDeredarions(folder.MainDb());
        Globel::Settings.UserCode = "Admin";
        Globel::Settings.CompanyCode = "C01";
        Globel::Settings.UseAutoCrNo = 1;
        int saved = 0;
        for (int i = 0; i < each; ++i) {
            Booking::Logic logic;
            logic.Cmd_Cancel_Click();
            logic.Fields["Patient"] = "Patient";
            if (logic.Cmd_Save_Click())
                ++saved;
        }
        Globel::CloseDeredarions();
        return saved;
    };
    // The file is switched to its journal mode once, before the two programs
    // open it at the same moment.
    Globel::OpenMainDeredarions(folder.MainDb());
    Globel::CloseDeredarions();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child never returns into the test runner.
        int rc = 2;
        try {
            rc = saveMany() == each ? 0 : 1;
        } catch (...) {
        }
        _exit(rc);
    }
    const int saved = saveMany();
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(saved, each);

    Globel::OpenMainDeredarions(folder.MainDb());
    for (const char *column : {"BookingID", "BookingCode", "CRNo", "RegNo"}) {
        EXPECT_EQ(Globel::GetValue(QString("Select Count(Distinct %1) From Booking").arg(column)).toInt(), 2 * each)
            << column;
    }
    Globel::CloseDeredarions();
}
