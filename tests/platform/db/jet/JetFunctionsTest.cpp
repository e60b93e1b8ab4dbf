/*
 * Checks the SQL functions that RegisterJetFunctions adds to an SQLite connection, by running
 * expressions through SQLite itself and comparing the outcome as text. The fixture opens a fresh
 * in-memory database for each test. Run() marks a result with its storage class, so a case fixes
 * the type as well as the value, and Check() walks a table of expressions and expected texts. The
 * later tests use the functions over stored rows and check that a wrong argument count and a null
 * database are refused. Dates go in and out as text such as '2024-05-09', with a time after it
 * where there is one, and may also be given as day numbers.
 */
#include "platform/db/jet/JetFunctions.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>

// Googletest finds this through the type of its argument, so it has to stand in QString's own
// namespace, the global one, and not in the unnamed namespace below.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// An in-memory database with the functions registered. Run() gives the first
// column of the first row as "i:5", "r:2.5", "t:text", "NULL", or
// "error: <description>".
class JetFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        QString error;
        // A fatal assertion in SetUp makes googletest skip the test body, so no case runs against
        // a database that lacks the functions.
        ASSERT_TRUE(RegisterJetFunctions(m_db, &error)) << error.toStdString();
    }
    // Runs even when SetUp failed, and sqlite3_close accepts a null handle. It refuses to close
    // while a prepared statement is left, which is why Run() finalizes its statement before
    // returning.
    void TearDown() override { sqlite3_close(m_db); }

    void Exec(const char *sql)
    {
        char *message = nullptr;
        ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    }

    QString Run(const QString &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        // When preparing fails SQLite leaves stmt null, so the early return has nothing to
        // finalize. Syntax errors, unknown functions and wrong argument counts end here.
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
            return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        // Stays as it is when the step ends with SQLITE_DONE at once, which keeps an empty result
        // apart from a row holding NULL.
        QString out = QStringLiteral("no row");
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            switch (sqlite3_column_type(stmt, 0)) {
            case SQLITE_INTEGER:
                out = QStringLiteral("i:") + QString::number(sqlite3_column_int64(stmt, 0));
                break;
            case SQLITE_FLOAT:
                // Seventeen significant digits tell any two doubles apart, so the expected texts
                // show the stored value exactly: 2.68 reads 2.6800000000000002. A whole real
                // prints without a point, and only the "r:" sets 5.0 apart from the integer 5.
                out = QStringLiteral("r:") + QString::number(sqlite3_column_double(stmt, 0), 'g', 17);
                break;
            case SQLITE_TEXT:
                // fromUtf8 copies the text, which it must, because SQLite's buffer is gone once
                // the statement is finalized.
                out = QStringLiteral("t:") + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
                break;
            case SQLITE_NULL:
                out = QStringLiteral("NULL");
                break;
            default:
                out = QStringLiteral("blob");
            }
        } else if (rc != SQLITE_DONE) {
            // An error that a function raises over its values arrives here, while the row is being
            // computed, and not at prepare.
            out = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        }
        sqlite3_finalize(stmt);
        return out;
    }

    struct Case {
        const char *expression;
        const char *result;
    };
    // Taking the array by reference lets the compiler supply N, so a table can grow without a
    // count to maintain. EXPECT_EQ does not stop at a failure, so one run reports every wrong
    // case, each with its expression.
    template <size_t N>
    void Check(const Case (&cases)[N])
    {
        for (const Case &c : cases)
            EXPECT_EQ(Run(QStringLiteral("SELECT ") + QString::fromUtf8(c.expression)), QString::fromUtf8(c.result))
                << c.expression;
    }

    sqlite3 *m_db = nullptr;
};

TEST_F(JetFunctions, Texts)
{
    // NULL in gives NULL out, while a bad length or start is an error. Positions count from 1:
    // 'GLOB' starts at character 6 of 'Haemoglobin'. Numbers are turned into their display text
    // first, so 150.0 is "150" and has length 3. jet_instr ignores case unless its fourth argument
    // is 0: from 1 in 'abcABC', 'A' is found at 4 with 0 and at 1 with 1.
    const Case cases[] = {
        {"jet_ucase('abc Def')", "t:ABC DEF"}, {"jet_ucase(NULL)", "NULL"}, {"jet_lcase('ÄBC')", "t:äbc"},
        {"jet_ucase(0.1 + 0.2)", "t:0.3"}, {"jet_len('abcd')", "i:4"}, {"jet_len(NULL)", "NULL"},
        {"jet_len(150.0)", "i:3"}, {"jet_len('')", "i:0"},
        {"jet_left('abcdef', 2)", "t:ab"}, {"jet_left('ab', 5)", "t:ab"}, {"jet_left(NULL, 2)", "NULL"},
        {"jet_left('ab', NULL)", "NULL"}, {"jet_right('abcdef', 2)", "t:ef"}, {"jet_right('abc', 0)", "t:"},
        {"jet_left('abc', -1)", "error: Invalid argument to Left"},
        {"jet_left('abc', 'x')", "error: Data type mismatch in Left of 'x'"},
        {"jet_mid('abcdef', 3)", "t:cdef"}, {"jet_mid('abcdef', 3, 2)", "t:cd"}, {"jet_mid('abc', 5)", "t:"},
        {"jet_mid('abc', 2.5)", "t:bc"}, // a half to the even neighbour
        {"jet_mid('abc', 0)", "error: Invalid argument to Mid"}, {"jet_mid(NULL, 1)", "NULL"},
        {"jet_instr('Haemoglobin', 'GLOB')", "i:6"}, {"jet_instr('abc', 'x')", "i:0"},
        {"jet_instr(3, 'abcabc', 'a')", "i:4"}, {"jet_instr(1, 'abcABC', 'A', 0)", "i:4"},
        {"jet_instr(1, 'abcABC', 'A', 1)", "i:1"}, {"jet_instr('abc', '')", "i:1"},
        {"jet_instr(9, 'abc', 'a')", "i:0"}, {"jet_instr(NULL, 'a')", "NULL"}, {"jet_instr('a', NULL)", "NULL"},
        {"jet_trim('  a b  ')", "t:a b"}, {"jet_ltrim('  a ')", "t:a "}, {"jet_rtrim('  a ')", "t:  a"},
        {"jet_trim(char(9) || 'a')", "t:\ta"}, // only blanks are trimmed
        {"jet_trim(NULL)", "NULL"},
    };
    Check(cases);
}

TEST_F(JetFunctions, NullAndChoice)
{
    // A NULL condition counts as false in jet_iif and any number other than 0 as true, even 0.5; a
    // text must read as a truth value or a number. jet_concat treats NULL as empty and gives NULL
    // only when all its arguments are NULL, unlike jet_add further down, where one NULL is enough.
    const Case cases[] = {
        {"jet_isnull(NULL)", "i:1"}, {"jet_isnull('')", "i:0"}, {"jet_isnull(0)", "i:0"},
        {"jet_nz(NULL)", "t:"}, {"jet_nz(NULL, 0)", "i:0"}, {"jet_nz('x', 0)", "t:x"},
        {"jet_iif(1, 'YES', 'NO')", "t:YES"}, {"jet_iif(0, 'YES', 'NO')", "t:NO"},
        {"jet_iif(NULL, 'YES', 'NO')", "t:NO"}, {"jet_iif(-1, 'YES', 'NO')", "t:YES"},
        {"jet_iif(0.5, 'YES', 'NO')", "t:YES"}, {"jet_iif('True', 1, 2)", "i:1"}, {"jet_iif('0', 1, 2)", "i:2"},
        {"jet_iif(jet_isnull(NULL), 'empty', 'set')", "t:empty"},
        {"jet_iif('maybe', 1, 2)", "error: Data type mismatch in IIf of 'maybe'"},
        {"jet_concat('a', 'b')", "t:ab"}, {"jet_concat(NULL, 'b')", "t:b"}, {"jet_concat('a', NULL)", "t:a"},
        {"jet_concat(NULL, NULL)", "NULL"}, {"jet_concat('Rs ', 150.0)", "t:Rs 150"},
        {"jet_concat(0.1 + 0.2, '')", "t:0.3"}, {"jet_concat(7, '/', 24)", "t:7/24"},
    };
    Check(cases);
}

TEST_F(JetFunctions, Numbers)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. jet_round does this on the
    // decimal digits, not on the binary value: 2.675 becomes 2.68 although the stored double lies
    // just below the half, and 12.25 becomes 12.2. jet_int goes down, so -2.5 gives -3. A date
    // converts to a count of days in which 1900-01-01 is 2, and jet_int of a date with a time
    // drops the time. jet_val reads the leading number and skips blanks, so ' 1 2' is 12.
    const Case cases[] = {
        {"jet_val('12.5 mg')", "r:12.5"}, {"jet_val('abc')", "r:0"}, {"jet_val(NULL)", "NULL"}, {"jet_val(7)", "i:7"},
        {"jet_val(' 1 2')", "r:12"},
        {"jet_cstr(0.1 + 0.2)", "t:0.3"}, {"jet_cstr(5)", "t:5"}, {"jet_cstr(NULL)", "NULL"},
        {"jet_cint(2.5)", "i:2"}, {"jet_cint(3.5)", "i:4"}, {"jet_cint(-2.5)", "i:-2"}, {"jet_cint('7.5')", "i:8"},
        {"jet_clng(70000.5)", "i:70000"}, {"jet_clng(5e15)", "i:5000000000000000"}, {"jet_cint(NULL)", "NULL"},
        {"jet_cint(1e19)", "error: Overflow in CInt"},
        {"jet_cint('abc')", "error: Data type mismatch in CInt of 'abc'"},
        {"jet_cdbl('2.5')", "r:2.5"}, {"jet_cdbl(3)", "r:3"}, {"jet_cdbl('1900-01-01')", "r:2"},
        {"jet_cdbl('x')", "error: Data type mismatch in CDbl of 'x'"},
        {"jet_int(2.7)", "i:2"}, {"jet_int(-2.5)", "i:-3"}, {"jet_int(-2)", "i:-2"}, {"jet_int('9.9')", "i:9"},
        {"jet_int(NULL)", "NULL"}, {"jet_int('2024-05-09 14:30:00')", "t:2024-05-09"},
        {"jet_int('x')", "error: Data type mismatch in Int of 'x'"},
        {"jet_round(2.5)", "r:2"}, {"jet_round(3.5)", "r:4"}, {"jet_round(2.675, 2)", "r:2.6800000000000002"},
        {"jet_round(12.25, 1)", "r:12.199999999999999"}, {"jet_round(7)", "i:7"}, {"jet_round(NULL, 2)", "NULL"},
        {"jet_round(1.5, NULL)", "NULL"}, {"jet_round(1.5, -1)", "error: Invalid argument to Round"},
    };
    Check(cases);
}

TEST_F(JetFunctions, Format)
{
    // In a date pattern mm is the month and nn the minutes, so 'HH:nn' of 14:05:09 gives 14:05. A
    // number under a date pattern is taken as a day count: 45000 is 15 March 2023. A text that is
    // no number passes through a number pattern unchanged, and a NULL pattern gives the plain
    // display text.
    const Case cases[] = {
        {"jet_format(5.5, '00.00')", "t:05.50"}, {"jet_format(7, '000')", "t:007"},
        {"jet_format(1500, '0.00')", "t:1500.00"}, {"jet_format('12.5', '#0.00')", "t:12.50"},
        {"jet_format(1234.5, 'Standard')", "t:1,234.50"},
        {"jet_format('2024-12-05 14:05:09', 'dd/mm/yy')", "t:05/12/24"},
        {"jet_format('2024-12-05 14:05:09', 'HH:nn')", "t:14:05"},
        {"jet_format('2024-12-05', 'dd/MMM/yyyy')", "t:05/Dec/2024"},
        {"jet_format(45000, 'dd/mm/yyyy')", "t:15/03/2023"},
        {"jet_format('2024-12-05')", "t:12/5/2024"}, {"jet_format(0.1 + 0.2)", "t:0.3"},
        {"jet_format(NULL, '0.00')", "NULL"}, {"jet_format(5, NULL)", "t:5"},
        {"jet_format('abc', '0.00')", "t:abc"},
    };
    Check(cases);
}

TEST_F(JetFunctions, Dates)
{
    // Slashed dates are read month first, so '5/9/2024' is 9 May and '31/12/2024' is an error.
    // Adding months keeps within the target month: 31 January plus one month is 29 February 2024.
    // jet_datediff counts the boundaries crossed, not the time elapsed, so 23:59 to 00:01 is one
    // day. 'ww' counts week starts, Sunday unless a fourth argument says otherwise, while 'w'
    // counts spans of seven days; in jet_dateadd 'w' adds single days.
    const Case cases[] = {
        {"jet_year('2024-05-09')", "i:2024"}, {"jet_month('2024-05-09 10:00:00')", "i:5"},
        {"jet_day('5/9/2024')", "i:9"}, {"jet_year(45000)", "i:2023"}, {"jet_year(NULL)", "NULL"},
        {"jet_month('09/05/2024x')", "error: Data type mismatch in Month of '09/05/2024x'"},
        {"jet_day('31/12/2024')", "error: Data type mismatch in Day of '31/12/2024'"},
        {"jet_datevalue('2024-05-09 14:30:00')", "t:2024-05-09"}, {"jet_datevalue('5/9/2024')", "t:2024-05-09"},
        {"jet_cdate('5/9/2024 2:30 PM')", "t:2024-05-09 14:30:00"}, {"jet_cdate(45000.25)", "t:2023-03-15 06:00:00"},
        {"jet_cdate('10:30')", "t:10:30:00"}, {"jet_cdate(NULL)", "NULL"},
        {"jet_cdate('soon')", "error: Data type mismatch in CDate of 'soon'"},
        {"jet_dateadd('m', 1, '2024-01-31')", "t:2024-02-29"}, {"jet_dateadd('yyyy', -1, '2024-02-29')", "t:2023-02-28"},
        {"jet_dateadd('d', 30, '2024-05-09')", "t:2024-06-08"}, {"jet_dateadd('ww', 1, '2024-05-09')", "t:2024-05-16"},
        {"jet_dateadd('h', 36, '2024-05-09')", "t:2024-05-10 12:00:00"},
        {"jet_dateadd('n', 90, '2024-05-09 23:00:00')", "t:2024-05-10 00:30:00"},
        {"jet_dateadd('s', -1, '2024-05-09')", "t:2024-05-08 23:59:59"},
        {"jet_dateadd('q', 1, '2024-11-30')", "t:2025-02-28"}, {"jet_dateadd('Y', 1, '2024-12-31')", "t:2025-01-01"},
        {"jet_dateadd('w', 2, '2024-05-09')", "t:2024-05-11"}, {"jet_dateadd('d', NULL, '2024-05-09')", "NULL"},
        {"jet_dateadd('x', 1, '2024-05-09')", "error: Invalid interval 'x' in DateAdd"},
        {"jet_dateadd('yyyy', 9000, '2024-05-09')", "error: Date out of range in DateAdd"},
        {"jet_datediff('d', '2024-05-09 23:59:00', '2024-05-10 00:01:00')", "i:1"},
        {"jet_datediff('yyyy', '2024-12-31', '2025-01-01')", "i:1"},
        {"jet_datediff('m', '2024-05-31', '2024-03-01')", "i:-2"},
        {"jet_datediff('q', '2024-03-31', '2024-04-01')", "i:1"},
        {"jet_datediff('h', '2024-05-09 10:59:00', '2024-05-09 11:00:00')", "i:1"},
        {"jet_datediff('n', '10:00:00', '11:30:00')", "i:90"}, {"jet_datediff('s', '10:00:00', '10:00:05')", "i:5"},
        {"jet_datediff('ww', '2024-01-06', '2024-01-07')", "i:1"},
        {"jet_datediff('ww', '2024-01-07', '2024-01-08', 2)", "i:1"},
        {"jet_datediff('w', '2024-01-06', '2024-01-13')", "i:1"}, {"jet_datediff('y', '2024-01-01', '2024-12-31')", "i:365"},
        {"jet_datediff('d', NULL, '2024-01-01')", "NULL"},
        {"jet_datediff('d', '2024-01-01', '2024-01-01', 9)", "error: Invalid argument to DateDiff"},
    };
    Check(cases);
}

// The operators whose kinds are known only from the values: + and - of
// numbers, texts and stored dates; the divisions that fail on 0.
TEST_F(JetFunctions, OperatorsDecidedByTheirValues)
{
    // Two texts are joined by jet_add but subtracted as numbers by jet_sub: '1' and '2' give "12",
    // '7' and '2' give 5. A text that reads as a date moves by days when the other side is a
    // number. jet_intdiv and jet_mod round both sides to whole numbers first, halves to even: 7.5
    // and 2.5 become 8 and 2, giving 4, and a divisor of 0.4 becomes 0 and fails. NULL is looked
    // at before the zero, so NULL over 0 is NULL.
    const Case cases[] = {
        {"jet_add('a', 'b')", "t:ab"}, {"jet_add('1', '2')", "t:12"}, {"jet_add('a', NULL)", "NULL"},
        {"jet_add(NULL, NULL)", "NULL"}, {"jet_add(2, 3)", "i:5"}, {"jet_add(2.5, '1')", "r:3.5"},
        {"jet_add('2024-12-31', 1)", "t:2025-01-01"}, {"jet_add(1, '2024-12-31 10:00:00')", "t:2025-01-01 10:00:00"},
        {"jet_add('2024-12-31', 'x')", "t:2024-12-31x"},
        {"jet_add('abc', 1)", "error: Data type mismatch in + of 'abc'"},
        {"jet_add('2024-12-31', '2024-12-31')", "error: A date can only have days added or taken away, or another date taken away"},
        {"jet_sub('2025-01-01', 1)", "t:2024-12-31"}, {"jet_sub('2025-01-01', '2024-12-01')", "r:31"},
        {"jet_sub(7, '2')", "r:5"}, {"jet_sub('7', '2')", "r:5"}, {"jet_sub(NULL, 1)", "NULL"},
        {"jet_sub('a', 1)", "error: Data type mismatch in - of 'a'"},
        {"jet_div(10, 4)", "r:2.5"}, {"jet_div(10, 0)", "error: Division by zero"}, {"jet_div(NULL, 0)", "NULL"},
        {"jet_div('x', 2)", "error: Data type mismatch in / of 'x'"},
        {"jet_intdiv(7, 2)", "i:3"}, {"jet_intdiv(-7, 2)", "i:-3"}, {"jet_intdiv(7.5, 2.5)", "i:4"},
        {"jet_intdiv(1, 0.4)", "error: Division by zero"}, {"jet_mod(7, 3)", "i:1"}, {"jet_mod(-7, 3)", "i:-1"},
        {"jet_mod(7.5, 2)", "i:0"}, {"jet_mod(5, 0)", "error: Division by zero"},
        // Past the 64-bit whole numbers: a real sum, or a failure.
        {"jet_add(9223372036854775807, 1)", "r:9.2233720368547758e+18"},
        {"jet_sub(-9223372036854775807, 2)", "r:-9.2233720368547758e+18"},
        {"jet_intdiv(-9223372036854775807 - 1, -1)", "error: Overflow in \\"}, {"jet_mod(-9223372036854775807 - 1, -1)", "i:0"},
    };
    Check(cases);
}

TEST_F(JetFunctions, FurtherFunctionsOfTheDialect)
{
    // jet_weekday counts from Sunday as 1 unless told otherwise, so the same Thursday is 5, or 4
    // when the week starts on Monday (2). jet_fix cuts towards zero where jet_int goes down: -2.5
    // gives -2. jet_string repeats the first character of a text, or the character with the given
    // code: 42 is '*'. jet_switch needs its arguments in pairs, and jet_choose gives NULL for an
    // index outside its list.
    const Case cases[] = {
        // 9 May 2024 was a Thursday.
        {"jet_weekday('2024-05-09')", "i:5"}, {"jet_weekday('2024-05-12')", "i:1"}, {"jet_weekday('2024-05-09', 2)", "i:4"},
        {"jet_weekday('2024-05-09', 0)", "i:5"}, {"jet_weekday(NULL)", "NULL"},
        {"jet_weekday('2024-05-09', 8)", "error: Invalid argument to Weekday"},
        {"jet_space(3) || '|'", "t:   |"}, {"jet_space(0)", "t:"}, {"jet_space(-1)", "error: Invalid argument to Space"},
        {"jet_string(3, 'xy')", "t:xxx"}, {"jet_string(2, 42)", "t:**"}, {"jet_string(2, NULL)", "NULL"},
        {"jet_string(2, '')", "error: Invalid argument to String"},
        {"jet_fix(-2.5)", "i:-2"}, {"jet_fix(2.7)", "i:2"}, {"jet_fix(NULL)", "NULL"}, {"jet_fix('2024-05-09 14:30:00')", "t:2024-05-09"},
        {"jet_switch(0, 'a', 1, 'b')", "t:b"}, {"jet_switch(0, 'a', NULL, 'b')", "NULL"},
        {"jet_switch(1, 'a', 0)", "error: Invalid argument to Switch"},
        {"jet_choose(2, 'a', 'b', 'c')", "t:b"}, {"jet_choose(2.5, 'a', 'b', 'c')", "t:b"}, {"jet_choose(4, 'a', 'b')", "NULL"},
        {"jet_choose(0, 'a')", "NULL"},
        {"jet_timevalue('2024-05-09 14:30:00')", "t:14:30:00"}, {"jet_timevalue('5/9/2024 2:30 PM')", "t:14:30:00"},
        {"jet_timevalue('2024-05-09')", "t:00:00:00"}, {"jet_timevalue('soon')", "error: Data type mismatch in TimeValue of 'soon'"},
    };
    Check(cases);
}

TEST_F(JetFunctions, TodayAndNow)
{
    EXPECT_EQ(Run("SELECT jet_date()"), "t:" + QDate::currentDate().toString("yyyy-MM-dd"));
    // The time part is optional because a moment at exactly midnight is written as a date alone,
    // as the results of jet_dateadd above show.
    const QRegularExpression now(R"(^t:\d{4}-\d\d-\d\d( \d\d:\d\d:\d\d)?$)");
    EXPECT_TRUE(now.match(Run("SELECT jet_now()")).hasMatch());
    EXPECT_TRUE(QRegularExpression(R"(^t:\d\d:\d\d:\d\d$)").match(Run("SELECT jet_time()")).hasMatch());
    EXPECT_EQ(Run("SELECT jet_year(jet_now()) = jet_year(jet_date())"), "i:1");
}

TEST_F(JetFunctions, LikePatterns)
{
    // Matching ignores case, also inside bracket ranges, and has to cover the whole text. Brackets
    // make a wildcard literal: 'a[*]b' matches only 'a*b'. The long run of a's has no match for
    // '*a*a*a*a*a*a*c' but a great many ways to be split, so a matcher that tried them all would
    // be slow to answer 0. An unclosed bracket is an error, not a literal.
    const Case cases[] = {
        {"jet_like('Haemoglobin', 'haem*')", "i:1"}, {"jet_like('Haemoglobin', '*GLOB*')", "i:1"},
        {"jet_like('Haemoglobin', 'glob*')", "i:0"}, {"jet_like('B007', 'B##7')", "i:1"},
        {"jet_like('B0A7', 'B##7')", "i:0"}, {"jet_like('cat', 'c?t')", "i:1"}, {"jet_like('ct', 'c?t')", "i:0"},
        {"jet_like('bat', '[bc]at')", "i:1"}, {"jet_like('Cat', '[bc]at')", "i:1"}, {"jet_like('rat', '[bc]at')", "i:0"},
        {"jet_like('rat', '[!bc]at')", "i:1"}, {"jet_like('M', '[a-m]')", "i:1"}, {"jet_like('n', '[A-M]')", "i:0"},
        {"jet_like('a*b', 'a[*]b')", "i:1"}, {"jet_like('axb', 'a[*]b')", "i:0"},
        // "%" and "_" are wildcards too: the search patterns of the screens use them
        {"jet_like('Haemoglobin', '%GLOB%')", "i:1"}, {"jet_like('Haemoglobin', 'ha%gl%')", "i:1"},
        {"jet_like('Haemoglobin', 'gl%')", "i:0"}, {"jet_like('5x', '5_')", "i:1"}, {"jet_like('5', '5_')", "i:0"},
        {"jet_like('5_', '5[_]')", "i:1"}, {"jet_like('5x', '5[_]')", "i:0"}, {"jet_like('50%', '50[%]')", "i:1"},
        {"jet_like('500', '50[%]')", "i:0"},
        {"jet_like('', '*')", "i:1"}, {"jet_like('', '')", "i:1"}, {"jet_like('a', '')", "i:0"},
        {"jet_like('abcabd', '*ab?')", "i:1"}, {"jet_like('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab', '*a*a*a*a*a*a*c')", "i:0"},
        {"jet_like(NULL, '*')", "NULL"}, {"jet_like('a', NULL)", "NULL"}, {"jet_like(150, '1#0')", "i:1"},
        {"jet_like('a', '[a')", "error: Invalid pattern in Like: '[a'"},
    };
    Check(cases);
}

TEST_F(JetFunctions, InQueriesOverRows)
{
    Exec("CREATE TABLE Booking (BookingID INTEGER, Dated DATETIME, Patient VARCHAR(50), Amount DOUBLE);"
         "INSERT INTO Booking VALUES (1, '2024-05-09', 'Asha Rao', 150.5), (2, '2024-05-09 10:30:00', 'amit', NULL),"
         " (3, '2024-05-10', 'Bina', 80), (4, '2024-06-01', NULL, 20);");
    // A pattern per row is compiled per value; one constant pattern once per statement.
    EXPECT_EQ(Run("SELECT count(*) FROM Booking WHERE jet_like(Patient, 'a*')"), "i:2");
    // The pattern is built from each row's own first letter. Row 4 has no patient, so both pattern
    // and result are NULL and WHERE drops it.
    EXPECT_EQ(Run("SELECT group_concat(BookingID) FROM Booking WHERE jet_like(Patient, jet_left(Patient, 1) || '*')"),
              "t:1,2,3");
    // May holds rows 1 to 3. sum() skips the NULL amount of row 2, leaving 150.5 + 80 = 230.5.
    EXPECT_EQ(Run("SELECT sum(Amount) FROM Booking WHERE jet_month(Dated) = 5 AND jet_year(Dated) = 2024"), "r:230.5");
    EXPECT_EQ(Run("SELECT group_concat(jet_format(Dated, 'dd/mm/yy'), ';') FROM Booking"),
              "t:09/05/24;09/05/24;10/05/24;01/06/24");
    // Row 4 has no patient, so its text is just the blank and the amount, " 20", and follows the
    // separator directly.
    EXPECT_EQ(Run("SELECT group_concat(jet_concat(Patient, ' ', jet_nz(Amount, 0)), ';') FROM Booking"),
              "t:Asha Rao 150.5;amit 0;Bina 80; 20");
    // Dates compared by their date alone.
    EXPECT_EQ(Run("SELECT count(*) FROM Booking WHERE jet_datevalue(Dated) = '2024-05-09'"), "i:2");

    EXPECT_EQ(Run("SELECT jet_first(Patient) FROM (SELECT * FROM Booking ORDER BY BookingID)"), "t:Asha Rao");
    // Row 4 comes last and its patient is NULL; jet_last returns that NULL and does not go back to
    // 'Bina'.
    EXPECT_EQ(Run("SELECT jet_last(Patient) FROM (SELECT * FROM Booking ORDER BY BookingID)"), "NULL");
    // Grouping by the date alone puts rows 1 and 2 together, hence 1-2; the other two days have
    // one row each, so first and last are the same. The ordered subquery supplies the rows by
    // BookingID.
    EXPECT_EQ(Run("SELECT group_concat(f || '-' || l, ';') FROM (SELECT jet_first(BookingID) AS f, "
                  "jet_last(BookingID) AS l FROM (SELECT * FROM Booking ORDER BY BookingID) "
                  "GROUP BY jet_datevalue(Dated))"),
              "t:1-2;3-3;4-4");
    // With no rows at all the aggregate still yields one row, holding NULL.
    EXPECT_EQ(Run("SELECT jet_first(BookingID) FROM Booking WHERE 0"), "NULL");
}

TEST_F(JetFunctions, WrongNumberOfArgumentsFailsAtPrepare)
{
    // SQLite checks the argument count itself while preparing, so the message is SQLite's own and
    // the function is never called. jet_mid takes two or three arguments, which is why one is
    // refused.
    EXPECT_EQ(Run("SELECT jet_ucase('a', 'b')"), "error: wrong number of arguments to function jet_ucase()");
    EXPECT_EQ(Run("SELECT jet_mid('a')"), "error: wrong number of arguments to function jet_mid()");
    EXPECT_EQ(Run("SELECT jet_date(1)"), "error: wrong number of arguments to function jet_date()");
}

// A plain TEST, since the fixture would open a database first. Refusal means returning false with
// a reason in error.
TEST(JetFunctionsRegistration, NoDatabaseIsRefused)
{
    QString error;
    EXPECT_FALSE(RegisterJetFunctions(nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
