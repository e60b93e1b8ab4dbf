/*
 * Runs Jet SQL statements through Translate and checks either a piece of the SQL that comes back
 * or the Error that is thrown. The first two tests go through tables of cases, one for statements
 * that translate and one for statements that must be refused. The last two stress the translator
 * with very deep nesting and with thousands of randomly edited statements. No database is opened,
 * so only the produced text and the errors are judged, not whether the SQL runs.
 */
#include "platform/db/DbError.h"
#include "platform/db/JetTranslator.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

using Db::Error;
using Db::Jet::Translate;

namespace {

// Lets the case tables hold plain UTF-8 literals. An Error from Translate passes straight through
// to the test, which decides whether it was expected.
QString translated(const char *jet)
{
    return Translate(QString::fromUtf8(jet));
}

} // namespace

// The functions registered for the engine are found by these names; a
// change here breaks every statement that uses them.
TEST(JetTranslator, WritesTheRegisteredFunctionsAndLiterals)
{
    struct Case { const char *jet; const char *contains; };
    // Each row looks for one fragment, so a statement with several points of interest is listed
    // once for each. Date literals are read month first: #5/9/2024# becomes '2024-05-09', and
    // 1:05:00 PM becomes 13:05:00. A plain ? gets a number, and a double-quoted string turns into
    // a single-quoted one with its inner quote doubled.
    const Case cases[] = {
        {"SELECT * FROM Test WHERE TestName Like 'h*'", "jet_like(\"TestName\", 'h*')"},
        {"SELECT * FROM Test WHERE TestName Not Like ?", "(NOT jet_like(\"TestName\", ?1))"},
        {"SELECT Add1 & ' ' & Add2 AS A FROM Centre", "jet_concat(jet_concat(\"Add1\", ' '), \"Add2\")"},
        {"SELECT UCase(x), IIf(a=1,'YES','NO'), First(y) FROM t", "jet_ucase(\"x\")"},
        {"SELECT UCase(x), IIf(a=1,'YES','NO'), First(y) FROM t", "jet_iif((\"a\" = 1), 'YES', 'NO')"},
        {"SELECT UCase(x), IIf(a=1,'YES','NO'), First(y) FROM t", "jet_first(\"y\") AS \"FirstOfy\""},
        {"SELECT * FROM Booking WHERE Dated = #5/9/2024#", "'2024-05-09'"},
        {"SELECT * FROM Booking WHERE Dated = #12/31/2024 1:05:00 PM#", "'2024-12-31 13:05:00'"},
        {"SELECT * FROM Booking WHERE Patient = \"O'Hara\"", "'O''Hara'"},
        {"SELECT Count(*), Sum(Amount) FROM Booking", "count(*) AS \"Expr1000\", sum(\"Amount\") AS \"SumOfAmount\""},
        {"SELECT distinct(Centre.CentreCode) FROM Centre", "DISTINCT (\"Centre\".\"CentreCode\") AS \"CentreCode\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.jet);
        const QString out = translated(c.jet);
        // Looking for a fragment instead of the whole output leaves the rest of the translated
        // statement free to change without breaking the row.
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.contains))) << out.toStdString();
    }
}

TEST(JetTranslator, WhatCannotBeTranslatedFailsWithADescription)
{
    struct Case { const char *jet; const char *says; };
    // The second column is a piece of the expected description, so a statement refused for a
    // different reason still fails its row. #31/12/2024# must be refused because 31 is taken as
    // the month, with no second try as day first. #2/30/2024# has a valid month but a day that
    // February lacks.
    const Case cases[] = {
        {"", "empty"},
        {"SELECT * FROM Booking WHERE Patient = 'Ali", "not closed"},
        {"SELECT [Patient FROM Booking", "not closed"},
        {"SELECT * FROM Booking WHERE Dated = #12/31/2024", "not closed"},
        {"SELECT * FROM Booking WHERE Dated = #31/12/2024#", "not a date"},
        {"SELECT * FROM Booking WHERE Dated = #2/30/2024#", "not a date"},
        {"SELECT TOP 10 PERCENT * FROM Booking", "PERCENT"},
        {"SELECT * INTO Copy FROM Booking", "INTO"},
        {"TRANSFORM Sum(Rate) SELECT TestCode FROM BookingItem GROUP BY TestCode PIVOT Dated", "TRANSFORM"},
        {"SELECT * FROM Booking WHERE a = 1 XOR b = 2", "XOR"},
        {"SELECT * FROM a FULL JOIN b ON a.x = b.x", "FULL"},
        {"SELECT * FROM Booking WHERE", "ends in the middle"},
        {"SELECT * FROM Booking; DELETE * FROM Booking", "after the end"},
        {"SELECT Patient FROM Booking WHERE Patient @ 1", "'@'"},
        {"UPDATE a LEFT JOIN b ON a.x = b.x SET a.y = b.y", "LEFT JOIN"},
        {"UPDATE a INNER JOIN b ON a.x = b.x SET c.y = 1", "does not name"},
        {"UPDATE a INNER JOIN b ON a.x = b.x SET a.y = 1, b.y = 2", "one table"},
        {"DELETE * FROM a INNER JOIN b ON a.x = b.x", "must name the table"},
        {"DELETE c.* FROM a", "does not read"},
        {"SELECT Sum(*) FROM a", "* is not an argument"},
        {"SELECT UCase(*) FROM a", "* is not an argument"},
        {"SELECT FROM Booking", "FROM cannot stand here"},
        {"GRANT ALL ON Booking", "cannot begin"},
        {"SELECT Date() + #12/31/2024# FROM Booking", "days added"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.jet);
        try {
            const QString out = translated(c.jet);
            // Reached only when Translate returned normally. The failure is not fatal, so the
            // remaining rows still run, and the unexpected output is shown.
            ADD_FAILURE() << "translated as " << out.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), Error::Kind::Translation);
            EXPECT_TRUE(e.Description().contains(QString::fromUtf8(c.says), Qt::CaseInsensitive))
                << e.Description().toStdString();
        }
    }
}

// A stack overflow would end the whole test process, so the depth has to be refused with an Error
// that can be caught.
TEST(JetTranslator, DeepNestingFailsInsteadOfOverflowing)
{
    // The parentheses balance around a single 1, which leaves the depth of 20000 as the only
    // unusual thing about the text.
    const QString deep = QStringLiteral("SELECT ") + QString(20000, '(') + '1' + QString(20000, ')');
    EXPECT_THROW(Translate(deep), Error);
    // Nested calls are tried as well as bare parentheses, so a depth check that covers just one of
    // the two forms is noticed.
    const QString calls = QStringLiteral("SELECT ") + QStringLiteral("UCase(").repeated(5000) + 'x'
        + QString(5000, ')') + QStringLiteral(" FROM t");
    EXPECT_THROW(Translate(calls), Error);
    // Nesting as deep as a query designer writes it is fine.
    const QString nested = QStringLiteral("SELECT * FROM t WHERE ") + QString(100, '(') + QStringLiteral("a = 1")
        + QString(100, ')');
    EXPECT_NO_THROW(Translate(nested));
}

// Generated and damaged statements: each one translates or fails with a
// description; none crashes or hangs.
TEST(JetTranslator, SurvivesGeneratedAndMutatedTexts)
{
    // Starting from complete statements with joins, subqueries, unions and date literals lets a
    // few edits damage clauses far into the text. Purely random text would mostly be refused at
    // its first word.
    const QStringList seeds = {
        "SELECT DISTINCTROW Booking.BookingID, [Booking].[Dated], Sum(Receipt.paid) AS Tpaid, [Amount]-[Tpaid] AS Bal "
        "FROM (Booking INNER JOIN BookingItem ON Booking.BookingID = BookingItem.BookingID) LEFT JOIN Receipt ON "
        "Receipt.BookingID = Booking.BookingID WHERE Booking.Dated Between #1/1/2024# And #12/31/2024# AND "
        "UCase(Patient) Like 'A*' GROUP BY Booking.BookingID, Booking.Dated, Amount HAVING Sum(paid) > 0 ORDER BY 1 DESC",
        "SELECT TOP 5 Patient & ' ' & Doctor AS Who, IIf(IsNull(Amount), 0, Amount) FROM Booking WHERE IsOk = True",
        "DELETE * FROM BookingItem WHERE BookingID In (1, 2, 3) Or TestCode Not Like \"W?C[!a-c]#\"",
        "DELETE BookingItem.* FROM BookingItem INNER JOIN Booking ON Booking.BookingID = BookingItem.BookingID",
        "UPDATE Kit INNER JOIN Test ON Kit.TestID = Test.TestID SET Kit.TestCode = Test.TestCode WHERE Kit.KitID > ?",
        "INSERT INTO T1 (a, b, c) VALUES (?, 'x', #5/9/2024 10:30:00#)",
        "SELECT Format(Dated, 'dd/mm/yyyy'), Year(Dated), Month(Dated) FROM Booking WHERE NOT EXISTS "
        "(SELECT * FROM Receipt WHERE Receipt.BookingID = Booking.BookingID) UNION ALL SELECT 1, 2, 3 FROM T1",
        "SELECT a.x, (SELECT Max(y) FROM b WHERE b.k = a.k) AS m FROM a WHERE a.z Is Not Null AND -a.q ^ 2 Mod 3 \\ 2 <> 0",
    };
    // Many of these are half of a pair, such as a lone quote, bracket or #, or a keyword that
    // needs something after it. Inserted at random, they leave strings open and clauses
    // unfinished.
    const QStringList fragments = {"(", ")", ",", "'", "\"", "[", "]", "#", "?", "*", ".", "&", "SELECT", "FROM",
                                   "WHERE", "AND", "OR", "NOT", "IN", "LIKE", "BETWEEN", "AS", "ON", "INNER JOIN",
                                   "UNION", "Null", "True", "#1/2/2024#", "UCase(", "Count(*)", "GROUP BY", "ORDER BY",
                                   "=", "<>", "-", "^", "\\", ";", "TOP", "DISTINCT", "SET", "DELETE", "x.*"};
    // The fixed seed gives the same texts on every run, so a failure can be reproduced. Adding a
    // statement or fragment, or changing the order of the draws, produces a different set of
    // texts.
    QRandomGenerator rng(20241231);
    int translatedCount = 0, failedCount = 0;
    for (int n = 0; n < 4000; ++n) {
        QString text = seeds[rng.bounded(seeds.size())];
        const int edits = 1 + rng.bounded(4);
        for (int e = 0; e < edits; ++e) {
            // bounded excludes its upper limit, so the added 1 allows a position just past the
            // last character. An earlier edit may have emptied the text, in which case 0 is the
            // only position.
            const int pos = text.isEmpty() ? 0 : rng.bounded(text.size() + 1);
            switch (rng.bounded(5)) {
            case 0: // cut a piece out
                // Removes up to 11 characters. Near the end of the text QString removes just what
                // is left.
                text.remove(pos, rng.bounded(12));
                break;
            case 1: // put a fragment in
                // The spaces keep the fragment from joining the words next to it, so SELECT put
                // beside FROM stays a separate word.
                text.insert(pos, ' ' + fragments[rng.bounded(fragments.size())] + ' ');
                break;
            case 2: // break off the text
                text.truncate(pos);
                break;
            case 3: // a random character
                // Draws codes 1 to 0x2FF, which takes in control characters and letters beyond
                // ASCII but leaves out the null character.
                text.insert(pos, QChar(ushort(1 + rng.bounded(0x2FF))));
                break;
            default: // repeat a piece
                // Copies up to 19 characters and puts them in front of themselves. Four characters
                // taken at "AND x" give "AND AND x".
                text.insert(pos, text.mid(pos, rng.bounded(20)));
            }
        }
        try {
            const QString out = Translate(text);
            // An empty result would be a silent failure, since the caller would receive neither a
            // statement nor an error.
            EXPECT_FALSE(out.isEmpty()) << text.toStdString();
            ++translatedCount;
        } catch (const Error &e) {
            EXPECT_EQ(e.kind(), Error::Kind::Translation) << text.toStdString();
            EXPECT_FALSE(e.Description().isEmpty()) << text.toStdString();
            ++failedCount;
        }
    }
    // Both outcomes occur, or the mutations are not testing anything.
    EXPECT_GT(translatedCount, 0);
    EXPECT_GT(failedCount, 0);
}
