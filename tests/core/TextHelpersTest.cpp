#include "core/GlobelText.h"

#include <gtest/gtest.h>

namespace {

TEST(LikePattern, StarsSplitIntoPiecesOtherTextsMatchAnywhere)
{
    struct Case { const char *text; const char *pattern; };
    const Case cases[] = {
        {"AB*CD", "AB%CD%"},
        {"*CD", "%CD%"},
        {"AB*", "AB%%"},
        {"a*b*c", "a%b%c%"},      // pieces keep their case
        {" ab * cd ", "ab%cd%"},  // trimmed, each piece trimmed
        {" ab ", "%AB%"},
        {"hb", "%HB%"},
        {"", "%%"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Globel::LikePattern(QString::fromUtf8(c.text)), QString::fromUtf8(c.pattern)) << c.text;
}

TEST(TextPieces, BeforeAfterPieceBetween)
{
    EXPECT_EQ(Globel::TextBefore("Name : value", ":"), "Name");
    EXPECT_EQ(Globel::TextAfter("Name : value", ":"), "value");
    EXPECT_EQ(Globel::TextBefore("Name : value", ";"), "");
    EXPECT_EQ(Globel::TextAfter("Name : value", ";"), "");
    // The separator is found without regard to case, the first one counts.
    EXPECT_EQ(Globel::TextBefore("Hb AND Pcv and Mcv", "and"), "Hb");
    EXPECT_EQ(Globel::TextAfter("Hb AND Pcv and Mcv", "and"), "Pcv and Mcv");

    EXPECT_EQ(Globel::GetPiece("a,b,c", 2, ","), "b");
    EXPECT_EQ(Globel::GetPiece("a,b,c", 4, ","), "");
    EXPECT_EQ(Globel::GetPiece("a,b,c", 0, ","), "");
    EXPECT_EQ(Globel::GetPiece("a,,c", 2, ","), "");
    EXPECT_EQ(Globel::GetPiece("aXbxc", 2, "x"), "c");  // with case: splits only at "x"
    EXPECT_EQ(Globel::GetPiece("aXbxc", 1, "x"), "aXb");

    EXPECT_EQ(Globel::TextBetween("x[abc]y", "[", "]"), "abc");
    EXPECT_EQ(Globel::TextBetween("x[abc]y", "{", "]"), "");
    EXPECT_EQ(Globel::TextBetween("x[ abc", "[", "]"), " abc");   // to the end, nothing trimmed
    EXPECT_EQ(Globel::TextBetween("]x[a]b]", "[", "]"), "a");     // the closing marker after the opening one
}

} // namespace
