/*
 * Checks how stored select texts, in which a value is spliced in as " & Name & ", become SQL with
 * ? parameters, and how a search condition is worked into a finished select. Parsing yields the
 * SQL and the placeholders in order of appearance; binding gives the same kind of SQL with one
 * value per placeholder, fetched by name through a callback. All of it is text work, so no
 * database is opened.
 */
#include "core/LookupQuery.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QMap>

namespace {

using Globel::LookupPlaceholder;

TEST(LookupQuery, PlaceholdersBecomeParametersSwallowingTheirQuotes)
{
    struct Case {
        const char *stored;
        const char *sql;
    };
    // The quotes or # signs around a placeholder vanish with it because a bound value needs no
    // delimiters. Blanks around the & are optional. In A='x''" & Doctor & "' the text before the
    // placeholder is x and an escaped quote, so it is closed as 'x''' and joined with & ?; the
    // empty rest after it adds nothing.
    const Case cases[] = {
        {"Select * From Doctor", "Select * From Doctor"},
        {"Select * From Doctor Where DoctorCode='\" & DoctorCode & \"'",
         "Select * From Doctor Where DoctorCode=?"},
        {"Select * From Doctor Where DoctorCode='\"&DoctorCode&\"'", "Select * From Doctor Where DoctorCode=?"},
        {"Select * From Booking Where Dated=#\" & Dated & \"# And CCode='\" & Ccode & \"'",
         "Select * From Booking Where Dated=? And CCode=?"},
        {"Select * From Test Where TestID=\" & TestID & \"", "Select * From Test Where TestID=?"},
        // A placeholder inside a longer text is joined to the rest of it.
        {"Select * From Doctor Where Doctor Like '\" & Doctor & \"*'",
         "Select * From Doctor Where Doctor Like ? & '*'"},
        {"Select * From Doctor Where Doctor Like '*\" & Doctor & \"*'",
         "Select * From Doctor Where Doctor Like '*' & ? & '*'"},
        // A doubled quote inside a text does not end it.
        {"Select 'it''s' & '\" & Doctor & \"' From T", "Select 'it''s' & ? From T"},
        {"Select * From T Where A='x''\" & Doctor & \"'", "Select * From T Where A='x''' & ?"},
        // Double quotes that are no placeholder stay as they are.
        {"Select * From T Where A=\"x\"", "Select * From T Where A=\"x\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Globel::ParseLookupQuery(QString::fromUtf8(c.stored)).sql, QString::fromUtf8(c.sql)) << c.stored;
}

TEST(LookupQuery, PlaceholderKindsAndOrder)
{
    // What surrounds a placeholder decides its kind: # signs make it Dated, quotes holding nothing
    // else Quoted, quotes with further text such as the % here InText, and no delimiters Bare.
    const auto st = Globel::ParseLookupQuery(
        "Select * From B Where Dated=#\" & Dated & \"# And Patient Like '\" & Patient & \"%' "
        "And RegNo=\" & RegNo & \" And CCode='\" & CCODE & \"'");
    ASSERT_EQ(st.placeholders.size(), 4);
    EXPECT_EQ(st.placeholders[0].name, "Dated");
    EXPECT_EQ(st.placeholders[0].kind, LookupPlaceholder::Dated);
    EXPECT_EQ(st.placeholders[1].kind, LookupPlaceholder::InText);
    EXPECT_EQ(st.placeholders[2].kind, LookupPlaceholder::Bare);
    EXPECT_EQ(st.placeholders[3].kind, LookupPlaceholder::Quoted);
    // The company code is recognised in any case: CCODE here, Ccode in other stored selects.
    EXPECT_TRUE(Globel::IsCompanyCodePlaceholder(st.placeholders[3].name));
}

TEST(LookupQuery, ValuesAreBoundNeverSpliced)
{
    // The keys are in capitals because the callback below raises each name before looking it up.
    // CCODE is not among them: its value comes from the last argument, "C01".
    const QMap<QString, QString> texts{{"DOCTORCODE", "O'NEIL"},
                                       {"DATED", "05/06/2024"},
                                       {"TODATE", "__/__/____"},
                                       {"REGNO", "12"}};
    const auto bound = Globel::BindLookupQuery(
        "Select * From B Where DoctorCode='\" & DoctorCode & \"' And Dated>=#\" & Dated & \"# "
        "And Dated<=#\" & ToDate & \"# And RegNo=\" & RegNo & \" And CCode='\" & Ccode & \"'",
        [&](const QString &name) { return texts.value(name.toUpper()); }, "C01");
    EXPECT_EQ(bound.sql, "Select * From B Where DoctorCode=? And Dated>=? And Dated<=? And RegNo=? And CCode=?");
    ASSERT_EQ(bound.params.size(), 5);
    // The apostrophe arrives single, since a bound value is not escaped as a literal in the SQL
    // would have to be.
    EXPECT_EQ(bound.params[0].toString(), "O'NEIL");
    EXPECT_EQ(bound.params[1].toDate(), QDate(2024, 6, 5));  // read day first
    EXPECT_FALSE(bound.params[2].isValid());                 // empty date mask: Null
    EXPECT_EQ(bound.params[3].toDouble(), 12.0);
    EXPECT_EQ(bound.params[4].toString(), "C01");
    EXPECT_FALSE(bound.sql.contains("NEIL"));
}

TEST(LookupQuery, ParameterValueRules)
{
    // The text counts as well as the kind: an empty mask is Null even between plain quotes, and a
    // full date there becomes a date. A day that does not exist, such as 31 February, is Null.
    // Inside a longer text a date stays text, as it is joined to its neighbours.
    EXPECT_FALSE(Globel::LookupParameterValue("__/__/____", LookupPlaceholder::Quoted).isValid());
    EXPECT_FALSE(Globel::LookupParameterValue("31/02/2024", LookupPlaceholder::Dated).isValid());
    EXPECT_EQ(Globel::LookupParameterValue("31/12/2024", LookupPlaceholder::Quoted).toDate(), QDate(2024, 12, 31));
    EXPECT_EQ(Globel::LookupParameterValue("12", LookupPlaceholder::Quoted).toString(), "12");  // a text stays a text
    EXPECT_EQ(Globel::LookupParameterValue("05/06/2024", LookupPlaceholder::InText).toString(), "05/06/2024");
}

} // namespace

TEST(LookupQuery, SearchConditionJoinsTheSelectsOwnWhere)
{
    const QString c = "[Doctor] Like ?";
    const struct {
        const char *select;
        const char *expected;
    } cases[] = {
        {"Select * From D", "Select * From D Where [Doctor] Like ?"},
        {"Select * From D Order By Doctor", "Select * From D Where [Doctor] Like ? Order By Doctor"},
        {"Select * From D Where Rate > 0", "Select * From D Where (Rate > 0) And [Doctor] Like ?"},
        // Its own Or stays inside its parentheses.
        {"Select * From D Where A = 1 Or B = 2 Order By Doctor",
         "Select * From D Where (A = 1 Or B = 2) And [Doctor] Like ? Order By Doctor"},
        {"Select G, Count(*) From D Group By G", "Select G, Count(*) From D Where [Doctor] Like ? Group By G"},
        // A Where of a subquery, a text or a bracketed name is not the select's.
        {"Select * From D Where ID In (Select ID From E Where X = 1) order by ID",
         "Select * From D Where (ID In (Select ID From E Where X = 1)) And [Doctor] Like ? order by ID"},
        {"Select ' Where ' As [Where] From (Select * From E Where Y = 2)",
         "Select ' Where ' As [Where] From (Select * From E Where Y = 2) Where [Doctor] Like ?"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(Globel::AddSearchCondition(k.select, c), QString(k.expected)) << k.select;
}
