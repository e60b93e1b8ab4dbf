/*
 * Checks the cell-data screen's logic for date conversion, listing, timer, clicks, deletion and
 * the fill switch. Apart from the date table, the tests store rows through the link's side of a
 * fresh database, call Load to set the date and the first list, and then drive the logic as the
 * screen would. Scripted prompters record the message boxes, so a test can also prove that none
 * appeared. Results are read from the logic's rows, from the database and from the global fill
 * setting.
 */
#include "analyser/CellDataLogic.h"

#include "CellDataFixture.h"
#include "core/GlobelStartup.h"
#include "platform/prompt/Prompter.h"

namespace {

class CellDataLogicTest : public CellDataFixture {
protected:
    void SetUp() override
    {
        // The base opens the databases. The fill setting is global to the process, so it is zeroed
        // here to keep one test's value from reaching the next.
        CellDataFixture::SetUp();
        Globel::Settings.FillHistoGraph = 0;
    }
    QStringList Samples() const
    {
        QStringList out;
        for (const CellDataLogic::Row &r : logic->Rows())
            out << r.cells.value(0);
        return out;
    }

    const QDate today = QDate::currentDate();
    Forms::ScriptedPrompter prompter;
    // Built with the fixture object, which is before SetUp opens the databases, so the constructor
    // must not need a connection.
    std::unique_ptr<CellDataLogic> logic = std::make_unique<CellDataLogic>();
};

// A prompter whose boxes stay open for a number of timer ticks, as Qt's
// nested event loop keeps the screen's timer running under a box.
class TickingPrompter : public Forms::ScriptedPrompter {
public:
    // Must be set before ticks goes above 0, because Message calls through it without a check.
    CellDataLogic *logic = nullptr;
    int ticks = 0;
    Forms::Answer Message(const Forms::MessageRequest &request) override
    {
        // The box is recorded and its answer fixed before the ticks run, so a box raised by a tick
        // would appear as a further entry after this one.
        const Forms::Answer answer = ScriptedPrompter::Message(request);
        for (int i = 0; i < ticks; ++i)
            logic->Tick();
        return answer;
    }
};

} // namespace

TEST(CellDataConvtDMY, TakesOnlyRealDays)
{
    // An impossible day, month 13, a missing part, the blank mask and a separator that does not
    // match the text all give "". The day is read first and padded: "5-1-2026" becomes
    // 05/Jan/2026.
    const struct {
        const char *text, *separator, *shown;
    } cases[] = {
        {"05/12/2026", "/", "05/Dec/2026"}, {"5-1-2026", "-", "05/Jan/2026"}, {"29/02/2024", "/", "29/Feb/2024"},
        {"31/02/2024", "/", ""},            {"01/13/2026", "/", ""},          {"12/2026", "/", ""},
        {"__/__/____", "/", ""},            {"05/12/2026", "-", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CellDataLogic::ConvtDMY(c.text, c.separator), QLatin1String(c.shown)) << c.text;
}

TEST_F(CellDataLogicTest, ListsTheDaysRowsByTheCapturedBoxAndKeepsTheListOnABadDate)
{
    const qint64 id = Store("00077", QDateTime(today, QTime(10, 30)));
    Store("00078", QDateTime(today.addDays(-1), QTime(10, 30)));
    logic->Load(today);
    EXPECT_EQ(logic->DateText, today.toString("dd/MM/yyyy"));
    ASSERT_EQ(logic->Rows().size(), 1);
    EXPECT_EQ(logic->Rows()[0].key, QString::number(id) + "ID");
    // Sample "00077" is listed without its leading zeros, and yesterday's 00078 is left out by the
    // date.
    EXPECT_EQ(logic->Rows()[0].cells, QStringList({"77", today.toString("dd/MM/yy"), "10:30"}));
    ASSERT_EQ(logic->Columns().size(), 3);
    EXPECT_EQ(logic->Columns()[0].caption, "SampleNo");
    EXPECT_EQ(logic->Columns()[1].caption, "Cap Date");
    EXPECT_EQ(logic->Columns()[1].key, "Cap_Date");
    EXPECT_EQ(logic->Columns()[0].twips, 1440);
    EXPECT_EQ(logic->Columns()[2].twips, 1100);

    // An empty list is not a failure: with the box on, the same day lists nothing and Show still
    // returns true.
    logic->Captured = true;
    EXPECT_TRUE(logic->Show());
    EXPECT_TRUE(logic->Rows().isEmpty());
    logic->Captured = false;
    logic->Show();

    // Read day first, this has month 13. Show must refuse it, send the focus to the date box and
    // leave sample 77 listed.
    logic->DateText = "05/13/2026";
    EXPECT_FALSE(logic->Show());
    EXPECT_EQ(prompter.BoxTexts(), QStringList({"Please Fill Dated in dd/mm/yy."}));
    EXPECT_EQ(prompter.Boxes()[0].buttons, Forms::Buttons::Ok);
    EXPECT_EQ(logic->TakeFocus(), CellDataLogic::Focus::DateBox);
    EXPECT_EQ(Samples(), QStringList({"77"}));

    // A failing query: its description, the list as it was.
    prompter.Clear();
    Globel::CellDeredarion().Execute("Drop table CellData");
    // The date is valid again, so the refusal below comes from the dropped table and not from the
    // date check.
    logic->DateText = today.toString("dd/MM/yyyy");
    EXPECT_FALSE(logic->Show());
    ASSERT_EQ(prompter.BoxTexts().size(), 1);
    EXPECT_TRUE(prompter.BoxTexts()[0].contains("CellData", Qt::CaseInsensitive)) << prompter.BoxTexts()[0].toStdString();
    EXPECT_EQ(Samples(), QStringList({"77"}));
}

TEST_F(CellDataLogicTest, TheTimerListsEveryHundredthTickSilentlyAndLosesTicks)
{
    Store("1", QDateTime(today, QTime(9, 0)));
    logic->Load(today);
    logic->SetTicked(0, true);
    Store("2", QDateTime(today, QTime(9, 1)));
    for (int i = 0; i < 99; ++i)
        logic->Tick();
    EXPECT_EQ(Samples(), QStringList({"1"}));
    EXPECT_TRUE(logic->Rows()[0].ticked);
    // The 100th tick lists again: sample 2 appears, the tick mark on row 0 is lost with the old
    // rows, and the counter starts over at 0.
    logic->Tick();
    EXPECT_EQ(Samples(), QStringList({"1", "2"}));
    EXPECT_FALSE(logic->Rows()[0].ticked);
    EXPECT_EQ(logic->TickCount(), 0);

    // 300 ticks reach the listing three times with a blank date. Show would answer such a date
    // with a box; the timer must stay silent and keep the list.
    logic->DateText = "__/__/____";
    for (int i = 0; i < 300; ++i)
        logic->Tick();
    EXPECT_TRUE(prompter.Boxes().isEmpty());
    EXPECT_EQ(Samples(), QStringList({"1", "2"}));
}

TEST_F(CellDataLogicTest, TicksWhileItsBoxIsOpenStackNoBoxAndListNothing)
{
    Store("1", QDateTime(today, QTime(9, 0)));
    TickingPrompter ticking;
    logic->Load(today);
    ticking.logic = logic.get();
    // At one listing per 100 ticks, 200 ticks under an open box would reach the listing twice if
    // they counted.
    ticking.ticks = 200;
    Store("2", QDateTime(today, QTime(9, 1)));
    logic->DateText = "31/02/2024";
    logic->Show();
    EXPECT_EQ(ticking.BoxTexts(), QStringList({"Please Fill Dated in dd/mm/yy."}));
    EXPECT_EQ(logic->TickCount(), 0);
    EXPECT_EQ(Samples(), QStringList({"1"}));
    // "Data not found" holds the timer off the same way.
    ticking.Clear();
    logic->ResultEntry();
    EXPECT_EQ(ticking.BoxTexts(), QStringList({"Data not found"}));
    EXPECT_EQ(ticking.Boxes()[0].icon, Forms::Icon::Information);
    EXPECT_EQ(logic->TickCount(), 0);
}

TEST_F(CellDataLogicTest, AClickShowsThePrintableValuesAndTheRowsOwnPictures)
{
    Store("00042", QDateTime(today, QTime(8, 0)));
    Store("00043", QDateTime(today, QTime(8, 1)));
    logic->Load(today);
    // No row has been clicked yet, so there are no values to hand over and the entry is refused.
    EXPECT_FALSE(logic->ResultEntry());
    // Set before the click, because Click is what passes the box on to the cell module, as the
    // FillGraph check below shows.
    logic->Fill = true;
    logic->Click(0);
    EXPECT_EQ(logic->SampleId(), "42");
    ASSERT_EQ(logic->Values().size(), 19);
    EXPECT_EQ(logic->Values()[0], qMakePair(QString("SEQ"), QString("42")));
    EXPECT_EQ(logic->Values()[1], qMakePair(QString("HGB"), QString("13.5")));
    EXPECT_EQ(CellModule::FillGraph(), 1);
    const QImage first = logic->Graph(1);
    EXPECT_EQ(first.size(), QSize(171, 151));
    EXPECT_EQ(first, logic->Current()->WbcGraph());
    EXPECT_TRUE(logic->ResultEntry());

    // The picture shown stays the row's own when another message is decoded.
    Cls_TestValues other{"M60"};
    other.LoadValues(QString(), false);
    EXPECT_EQ(logic->Graph(1), first);
}

TEST_F(CellDataLogicTest, DeleteRemovesTheTickedRowsWithoutAQuestion)
{
    Store("1", QDateTime(today, QTime(9, 0)));
    Store("2", QDateTime(today, QTime(9, 1)));
    Store("3", QDateTime(today, QTime(9, 2)));
    logic->Load(today);
    // Rows 0 and 2 are ticked around an unticked one, so a deletion that lost its place after the
    // first removal would leave the wrong sample.
    logic->SetTicked(0, true);
    logic->SetTicked(2, true);
    logic->DeleteTicked();
    EXPECT_EQ(Samples(), QStringList({"2"}));
    // Counted in the database as well, since the shown list alone would not prove that the records
    // are gone.
    EXPECT_EQ(CellRows(), 1);
    EXPECT_TRUE(prompter.Boxes().isEmpty());
    logic->SelectAll();
    logic->DeleteTicked();
    EXPECT_TRUE(logic->Rows().isEmpty());
    EXPECT_EQ(CellRows(), 0);
}

TEST_F(CellDataLogicTest, TheFillBoxIsStoredOnlyOnceARowWasClicked)
{
    Store("1", QDateTime(today, QTime(9, 0)));
    logic->Load(today);
    const QString before = MasterFill();
    // Chosen to differ from the stored switch, so an unwanted write would show as a changed value.
    logic->Fill = before != "1";
    logic->FillClicked();
    EXPECT_EQ(MasterFill(), before);

    logic->Click(0);
    // Both values are tried, so at least one pass has to change the stored switch, whatever it
    // held before. The database, the global setting and the cell module must agree after each.
    for (bool fill : {true, false}) {
        logic->Fill = fill;
        logic->FillClicked();
        EXPECT_EQ(MasterFill(), fill ? "1" : "0");
        EXPECT_EQ(Globel::Settings.FillHistoGraph, fill ? 1 : 0);
        EXPECT_EQ(CellModule::FillGraph(), fill ? 1 : 0);
    }
    // The next load takes the box from the setting.
    Globel::Settings.FillHistoGraph = 1;
    // The loop left the setting at 0, so a ticked box here can only come from the 1 just set. A
    // new object is used because it carries no Fill value from the earlier clicks.
    CellDataLogic again;
    again.Load(today);
    EXPECT_TRUE(again.Fill);
    EXPECT_TRUE(CellModule::FillSwitch());
}
