/*
 * Checks how analyser results are rounded and formatted by parameter, first on a local rule set,
 * then on the shared one filled from CounterProfile rows. A rule has a decimals count and a
 * format, and names match by exact case.
 */
#include "core/GlobelAnalyserRules.h"

#include "platform/db/Connection.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

using Globel::AnalyserParameterRules;

TEST(AnalyserRules, RoundingAndFormat)
{
    Globel::AnalyserParameterRuleSet rules;
    EXPECT_EQ(rules.Rules().size(), 24);
    rules.Set("HGB", 1, "");
    rules.Set("MCV", -1, "");
    rules.Set("RBC", 0, "0.00");
    rules.Set("MONO%", 1, "");
    rules.Set("PCV", -3, "");
    rules.Set("WBC", 2, "");  // no rule for WBC: ignored
    struct Case {
        const char *name, *value, *expected;
    };
    // Ties go to the even digit: at one decimal 12.25 gives 12.2 and 12.75 gives 12.8. MCV at -1
    // rounds to a whole number, PCV at -3 stays as it is, and the MONO% rule also serves MID% but
    // not MID#.
    const Case cases[] = {
        {"HGB", "12.25", "12.2"}, {"HGB", "12.75", "12.8"}, {"MCV", "7.5", "8"},   {"MCV", "6.5", "6"},
        {"RBC", "5", "5.00"},     {"MID%", "3.45", "3.4"},  {"MID#", "3.45", "3.45"}, {"WBC", "7.123", "7.123"},
        {"HGB", "", ""},          {"HGB", "n/a", "n/a"},    {"PCV", "40.55", "40.55"}, {"hgb", "12.25", "12.25"},
        {"HCT", "41.27", "41.27"},  // loaded rules start at 0 decimals, no format
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.name, c.value).toStdString());
        EXPECT_EQ(rules.Apply(c.name, c.value), c.expected);
    }
}

TEST(AnalyserRules, LoadedFromTheInfCodeRows)
{
    TestProgramFolder folder;
    ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
    Db::Connection db;
    db.Open(folder.MainDb());
    db.Execute("Delete From CounterProfile Where Prefix = 'INFCode'");
    // Null reads as 0 decimals and an empty format, XYZ is no known parameter, and the MCV row has
    // another prefix.
    db.Execute("Insert Into CounterProfile (CounterName, CounterValue, Prefix, formatStr) Values "
               "('HGB', 1, 'INFCode', ''), ('HGB', 2, 'INFCode', '0.00'), ('hgb', 3, 'INFCode', ''), "
               "('RDW', Null, 'INFCode', Null), ('XYZ', 4, 'INFCode', ''), ('MCV', 5, 'Other', '')");
    // A leftover value, so that the load has something to clear.
    AnalyserParameterRules.Set("MCV", 7, "x");
    ASSERT_TRUE(Globel::LoadAnalyserParameterRules(db));
    const auto *hgb = AnalyserParameterRules.Find("HGB");
    ASSERT_NE(hgb, nullptr);
    EXPECT_EQ(hgb->decimals, 2);  // the later row wins; "hgb" is another name
    EXPECT_EQ(hgb->format, "0.00");
    EXPECT_EQ(AnalyserParameterRules.Find("RDW")->decimals, 0);
    EXPECT_EQ(AnalyserParameterRules.Find("RDW")->format, "");
    EXPECT_EQ(AnalyserParameterRules.Find("MCV")->decimals, 0);  // reset before loading
    EXPECT_EQ(AnalyserParameterRules.Find("XYZ"), nullptr);
    // The rule set is shared by the whole process, so later tests must not inherit these rows.
    AnalyserParameterRules.Reset();
}
