/*
 * Checks the menu table, the rights walk over it and the scrolling window title as plain function
 * calls, with no window built. Captions and ShownNames wrap the walk: one feeds it the table's own
 * captions, the other turns the resulting flags back into entry names, so an expectation reads as
 * a list of menu entries. The title tests feed each result back in as the next input, since the
 * caption itself is the only state of the scrolling.
 */
#include "core/MainMenu.h"
#include "core/MainWindowLogic.h"

#include <gtest/gtest.h>

namespace {

QStringList Captions()
{
    QStringList out;
    for (const MainMenu::Entry &e : MainMenu::Entries())
        out << QLatin1String(e.caption);
    return out;
}

// The walk's flags run parallel to the table, so flag i belongs to entry i and the names come out
// in menu order.
QStringList ShownNames(const QStringList &modules)
{
    const QVector<bool> shown = MainMenu::RightsWalk(Captions(), modules);
    QStringList out;
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i])
            out << QLatin1String(MainMenu::Entries()[i].name);
    return out;
}

} // namespace

TEST(MainMenu, EntriesInTheWindowsOrder)
{
    const auto &e = MainMenu::Entries();
    ASSERT_EQ(e.size(), 54);
    EXPECT_STREQ(e.first().name, "Mnu_Master");
    EXPECT_STREQ(e[19].caption, "R&eports");
    EXPECT_STREQ(e.last().name, "Mnu_Exit");
    EXPECT_STREQ(MainMenu::Find("BACKUP")->caption, "Create Backup");
    EXPECT_STREQ(MainMenu::Find("backup")->parent, "BackupOption");
    EXPECT_EQ(MainMenu::Find("NoSuchEntry"), nullptr);
}

// An entry shows when its caption is among the granted ones, whatever the case, and differs from
// that of the entry shown just before it. For A, a, B, A with A and B granted, "a" drops out as a
// repeat of the first A, while the last A stays because B stands between.
TEST(MainMenu, RightsWalkNeverShowsTwoEqualCaptionsInARow)
{
    struct Case {
        const char *name;
        QStringList modules;
        QStringList shown;
    };
    const Case cases[] = {
        {"master, separator, revise doctor", {"&Master", "-", "Revise Doctor"},
         {"Mnu_Master", "Bla1", "ReviseDoctor", "Bla2"}},
        {"caption in small letters", {"owner profile"}, {"OwnerProfile"}},
        {"captions keep their & marks", {"Reports", "R&eports", "About us"}, {"Mnu_Reports"}},
        {"no rows", {}, {}},
        {"backup sub-menu", {"&Options", "Backup Option", "Create Backup", "-"},
         {"Bla1", "Mnu_Option", "bal30", "BackupOption", "Backup"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownNames(c.modules), c.shown);
    }
    // Equal captions other than separators follow the same rule.
    EXPECT_EQ(MainMenu::RightsWalk({"A", "a", "B", "A"}, {"A", "B"}), QVector<bool>({true, false, true, true}));
}

TEST(MainMenu, ActionsByName)
{
    int ran = 0;
    MainMenu::SetAction("rptTodayBooking", [&] { ++ran; });
    ASSERT_TRUE(MainMenu::Action("RPTTODAYBOOKING"));
    MainMenu::Action("rpttodaybooking")();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(MainMenu::Action("LetterHead"));
    // The table outlives this test, so the action is emptied again; it also holds a reference to
    // the local counter.
    MainMenu::SetAction("rptTodayBooking", {});
}

TEST(MainWindowLogic, CaptionScrollsTheFirmAndBanner)
{
    const QString text = QString("AB") + MainWindowLogic::ProductBanner;
    ASSERT_TRUE(QString(MainWindowLogic::ProductBanner).startsWith("  "));
    QString caption;
    caption = MainWindowLogic::NextCaption(caption, "AB");
    EXPECT_EQ(caption, QString(80, ' ') + text);
    // 80 ticks bring the text to the left edge.
    for (int i = 0; i < 80; ++i)
        caption = MainWindowLogic::NextCaption(caption, "AB");
    EXPECT_EQ(caption, text);
    caption = MainWindowLogic::NextCaption(caption, "AB");
    // At the left edge the text is replaced by a longer one: the text twice, each followed by 30
    // blanks, then the firm name alone.
    const QString doubled = text + QString(30, ' ') + text + QString(30, ' ') + "AB";
    EXPECT_EQ(caption, doubled);
    // It then scrolls away character by character, and starts again.
    for (int i = 0; i < doubled.size(); ++i)
        caption = MainWindowLogic::NextCaption(caption, "AB");
    // One character goes per tick, so as many ticks as the text is long leave an empty caption,
    // which is also the starting state.
    EXPECT_EQ(caption, "");
    EXPECT_EQ(MainWindowLogic::NextCaption(caption, "AB"), QString(80, ' ') + text);

    // With no firm name the banner scrolls alone.
    EXPECT_EQ(MainWindowLogic::NextCaption("", ""), QString(80, ' ') + MainWindowLogic::ProductBanner);
    // Compared with case: "ab..." is not the text and just loses a character.
    EXPECT_EQ(MainWindowLogic::NextCaption(text.toLower(), "AB"), text.toLower().mid(1));
}

// The day of the month alone picks the picture, padded to two digits: the 1st gives 01.jpg, in any
// month.
TEST(MainWindowLogic, WallpaperOfTheDayHasTwoDigits)
{
    EXPECT_EQ(MainWindowLogic::WallpaperName(QDate(2024, 3, 1)), "Wallpaper\\01.jpg");
    EXPECT_EQ(MainWindowLogic::WallpaperName(QDate(2024, 3, 31)), "Wallpaper\\31.jpg");
}
