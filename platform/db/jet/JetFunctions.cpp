/*
 * Gives an SQLite connection the scalar functions and the two aggregates that translated queries
 * call by names beginning with jet_. A call reads its arguments through the helpers at the top,
 * works on them as QString, double or QDateTime with the help of platform/values, and leaves a
 * result or an error in the sqlite3_context. Dates travel as stored text, so functions that take a
 * date parse it and those that give one write stored text again. RegisterJetFunctions walks the
 * kFunctions table and must run on a connection before its queries use the names.
 */
#include "platform/db/jet/JetFunctions.h"

#include "platform/db/jet/JetLike.h"
#include "platform/values/Dates.h"
#include "platform/values/Values.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// ------------------------------------------------------------ arguments

bool IsNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// The length comes from sqlite3_value_bytes, so a text with a zero character inside is read whole.
// An SQL Null reads as an empty QString, so callers that must tell the two apart test IsNull
// first.
QString Text(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// The argument as a value of platform/values.
QVariant Value(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(Text(v));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

// The argument as text: numbers as the system shows them.
QString AsText(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return Values::CStr(sqlite3_value_double(v));
    // Texts come back unchanged, the bytes of a blob are read as UTF-8, and Null becomes an empty
    // text.
    default:
        return Text(v);
    }
}

// The argument as a number: numbers, numeric texts and dates (their date
// number).
std::optional<double> AsNumber(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        const QString t = Text(v);
        // The numeric reading is tried before the date, so a text that would pass as both counts
        // as a number.
        if (Values::IsNumeric(t))
            return Values::Val(t);
        if (const auto d = Values::ToDateTime(t))
            return Values::DateNumber(*d);
        return std::nullopt;
    }
    // Null and blobs have no number. Callers test Null beforehand, because they report an empty
    // answer as a type mismatch.
    default:
        return std::nullopt;
    }
}

// Nothing comes back for Null, for a blob, or for a value ToDateTime cannot read. Callers test
// Null first and turn an empty answer into a type mismatch.
std::optional<QDateTime> AsDate(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
    case SQLITE_TEXT:
        return Values::ToDateTime(Value(v));
    default:
        return std::nullopt;
    }
}

// ------------------------------------------------------------ results

void Fail(sqlite3_context *ctx, const QString &message)
{
    const QByteArray m = message.toUtf8();
    // SQLite copies the message, so the local byte array may end with this function. The error
    // makes the statement fail, so callers return without setting another result.
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

// CDbl of the text abc, for example, fails with: Data type mismatch in CDbl of 'abc'.
void Mismatch(sqlite3_context *ctx, const char *function, sqlite3_value *v)
{
    Fail(ctx, QStringLiteral("Data type mismatch in %1 of '%2'").arg(QLatin1String(function), AsText(v)));
}

void InvalidArgument(sqlite3_context *ctx, const char *function)
{
    Fail(ctx, QStringLiteral("Invalid argument to %1").arg(QLatin1String(function)));
}

void ResultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray b = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy at once, which is needed because b is
    // destroyed on return. An empty QString still has a valid data pointer here, so it gives an
    // empty text and not Null.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void ResultNumber(sqlite3_context *ctx, double value)
{
    sqlite3_result_double(ctx, value);
}

void ResultDate(sqlite3_context *ctx, const QDateTime &value)
{
    ResultText(ctx, Values::StoredText(value));
}

// A whole-number argument (a count or position): Null gives nothing with
// *isNull set, anything that is not a number fails.
std::optional<qint64> WholeArgument(sqlite3_context *ctx, const char *function, sqlite3_value *v, bool *isNull)
{
    *isNull = IsNull(v);
    if (*isNull)
        return std::nullopt;
    const auto n = AsNumber(v);
    if (!n) {
        Mismatch(ctx, function, v);
        return std::nullopt;
    }
    // An empty return with *isNull false means that an error is already set, and the caller must
    // just return. With *isNull true no result is set yet, and the caller has to give Null itself.
    const auto whole = Values::CInt(*n);
    if (!whole)
        Fail(ctx, QStringLiteral("Overflow in %1").arg(QLatin1String(function)));
    return whole;
}

// An optional whole-number argument number `index` that must lie within
// [low, high]: false when the statement's result is settled already (a Null
// argument gives Null, anything else failed); *value keeps its default when
// the argument is not given.
bool OptionalWhole(sqlite3_context *ctx, const char *function, int argc, sqlite3_value **argv, int index, qint64 low,
                   qint64 high, qint64 *value)
{
    if (argc <= index)
        return true;
    bool isNull = false;
    const auto n = WholeArgument(ctx, function, argv[index], &isNull);
    if (isNull)
        sqlite3_result_null(ctx);
    // Empty for a Null as well as for a failure; the result or the error has been set in both
    // cases.
    if (!n)
        return false;
    if (*n < low || *n > high) {
        InvalidArgument(ctx, function);
        return false;
    }
    *value = *n;
    return true;
}

// ------------------------------------------------------------ texts

void UCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    ResultText(ctx, AsText(argv[0]).toUpper());
}

void LCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    ResultText(ctx, AsText(argv[0]).toLower());
}

// Counts the UTF-16 units of the value as AsText shows it: the integer 1234 has length 4, and a
// character outside the basic plane counts as 2.
void Len(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, AsText(argv[0]).size());
}

// The count is read before the text is looked at, so a count that is not a number fails even
// beside a Null text. A negative count is tested after the Nulls, so with a Null text it gives
// Null.
void LeftRight(sqlite3_context *ctx, sqlite3_value **argv, bool left)
{
    const char *name = left ? "Left" : "Right";
    bool isNull = false;
    const auto n = WholeArgument(ctx, name, argv[1], &isNull);
    if (!n && !isNull)
        return;
    if (isNull || IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (*n < 0)
        return InvalidArgument(ctx, name);
    const QString s = AsText(argv[0]);
    // Limited to the text's length while still 64 bits wide, so a count such as 5000000000 is not
    // cut down wrongly by the int conversion.
    const int count = int(std::min<qint64>(*n, s.size()));
    ResultText(ctx, left ? s.left(count) : s.right(count));
}

void Left(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    LeftRight(ctx, argv, true);
}

void Right(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    LeftRight(ctx, argv, false);
}

void Mid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    bool isNull = false;
    const auto start = WholeArgument(ctx, "Mid", argv[1], &isNull);
    if (!start && !isNull)
        return;
    if (isNull || IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // Tested before the length is read, so a start below 1 fails even when the length is Null.
    if (*start < 1)
        return InvalidArgument(ctx, "Mid");
    const QString s = AsText(argv[0]);
    qint64 length = s.size();
    if (argc > 2) {
        const auto l = WholeArgument(ctx, "Mid", argv[2], &isNull);
        if (!l && !isNull)
            return;
        if (isNull)
            return sqlite3_result_null(ctx);
        if (*l < 0)
            return InvalidArgument(ctx, "Mid");
        length = *l;
    }
    // A start past the end gives an empty text, not an error. It also keeps the start small enough
    // for the int conversion below.
    if (*start > s.size())
        return ResultText(ctx, QString());
    // Positions count from 1 and QString counts from 0: Mid of abcdef from 3 for 2 becomes mid(2,
    // 2) and gives cd. A length that runs past the end is cut off there.
    ResultText(ctx, s.mid(int(*start - 1), int(std::min<qint64>(length, s.size()))));
}

// InStr([start,] text, sought[, compare]): 1-based position, 0 when absent;
// compare 0 matches case, anything else (and the default) ignores it.
void InStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // With two arguments the texts are argv[0] and argv[1]. From three on, argv[0] is the start,
    // and first moves the pair of texts one place along.
    qint64 start = 1;
    int first = 0;
    bool caseSensitive = false;
    if (argc >= 3) {
        bool isNull = false;
        const auto s = WholeArgument(ctx, "InStr", argv[0], &isNull);
        if (!s && !isNull)
            return;
        if (isNull)
            return sqlite3_result_null(ctx);
        if (*s < 1)
            return InvalidArgument(ctx, "InStr");
        start = *s;
        first = 1;
        if (argc == 4) {
            const auto c = WholeArgument(ctx, "InStr", argv[3], &isNull);
            if (!c && !isNull)
                return;
            // A Null compare argument does not make the result Null; it keeps the default and
            // ignores case.
            caseSensitive = !isNull && *c == 0;
        }
    }
    if (IsNull(argv[first]) || IsNull(argv[first + 1]))
        return sqlite3_result_null(ctx);
    const QString text = AsText(argv[first]);
    const QString sought = AsText(argv[first + 1]);
    // Stands before the test for an empty sought text, so an empty text sought in an empty text
    // gives 0 and not 1.
    if (start > text.size())
        return sqlite3_result_int64(ctx, 0);
    if (sought.isEmpty())
        return sqlite3_result_int64(ctx, start);
    // Seeking AN in Banana from position 3 starts at index 2, finds index 3 and gives 4. When
    // nothing is found, indexOf gives -1 and the sum below is 0.
    const int at = text.indexOf(sought, int(start - 1), caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at + 1);
}

// Takes away the plain blank alone; tabs, line breaks and no-break spaces stay. In a text of
// nothing but blanks the first loop to run brings b and e together, which stops the other and
// gives an empty text.
QString TrimSpaces(const QString &s, bool leading, bool trailing)
{
    int b = 0, e = s.size();
    while (leading && b < e && s[b] == u' ')
        ++b;
    while (trailing && e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

void Trim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    ResultText(ctx, TrimSpaces(AsText(argv[0]), true, true));
}

void LTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    ResultText(ctx, TrimSpaces(AsText(argv[0]), true, false));
}

void RTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    ResultText(ctx, TrimSpaces(AsText(argv[0]), false, true));
}

// Space(n): n blanks.
void Space(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    bool isNull = false;
    const auto n = WholeArgument(ctx, "Space", argv[0], &isNull);
    if (isNull)
        return sqlite3_result_null(ctx);
    if (!n)
        return;
    // The upper limit keeps one call from building a huge text, and it makes the conversion to int
    // below exact.
    if (*n < 0 || *n > 1000000)
        return InvalidArgument(ctx, "Space");
    ResultText(ctx, QString(int(*n), u' '));
}

// String(n, character): n times the first character of a text, or the
// character of a character code.
void StringFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    bool isNull = false;
    const auto n = WholeArgument(ctx, "String", argv[0], &isNull);
    if (!n && !isNull)
        return;
    if (isNull || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    if (*n < 0 || *n > 1000000)
        return InvalidArgument(ctx, "String");
    QChar character;
    // The storage type decides, not what the text looks like: String(3, 65) gives AAA from the
    // character code, while String(3, '65') gives 666 from the first character.
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const QString t = Text(argv[1]);
        if (t.isEmpty())
            return InvalidArgument(ctx, "String");
        character = t[0];
    } else {
        const auto code = WholeArgument(ctx, "String", argv[1], &isNull);
        // argv[1] was found not Null above, so an empty code means WholeArgument has already
        // reported the failure.
        if (!code)
            return;
        if (*code < 0 || *code > 255)
            return InvalidArgument(ctx, "String");
        character = QChar(ushort(*code));
    }
    ResultText(ctx, QString(int(*n), character));
}

// Null parts are skipped, so 'a', Null and 5 give a5. The result is Null when no part has a value;
// a single empty text is enough to give an empty text instead.
void Concat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QString out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (IsNull(argv[i]))
            continue;
        any = true;
        out += AsText(argv[i]);
    }
    if (!any)
        return sqlite3_result_null(ctx);
    ResultText(ctx, out);
}

void Like(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    // The compiled pattern stays with the statement while the pattern
    // argument does not change.
    auto *pattern = static_cast<Db::Jet::LikePattern *>(sqlite3_get_auxdata(ctx, 1));
    // Empty on the first row, and on later rows when SQLite has kept no compiled pattern because
    // the argument may change.
    if (!pattern) {
        QString error;
        auto compiled = Db::Jet::LikePattern::Compile(AsText(argv[1]), &error);
        if (!compiled)
            return Fail(ctx, error);
        pattern = new Db::Jet::LikePattern(std::move(*compiled));
        // Ownership passes to SQLite here, and the lambda deletes the pattern when SQLite lets go
        // of it. The old pointer must not be used after this call, so it is fetched again below.
        sqlite3_set_auxdata(ctx, 1, pattern, [](void *p) { delete static_cast<Db::Jet::LikePattern *>(p); });
        // SQLite may have freed it at once when it cannot keep it.
        pattern = static_cast<Db::Jet::LikePattern *>(sqlite3_get_auxdata(ctx, 1));
        if (!pattern) {
            // Compiled for this row alone. The same text compiled a moment ago, so the result is
            // used without another test for failure.
            auto again = Db::Jet::LikePattern::Compile(AsText(argv[1]));
            return sqlite3_result_int(ctx, again->Matches(AsText(argv[0])) ? 1 : 0);
        }
    }
    sqlite3_result_int(ctx, pattern->Matches(AsText(argv[0])) ? 1 : 0);
}

// ------------------------------------------------------------ Null and choice

void IsNullFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int(ctx, IsNull(argv[0]) ? 1 : 0);
}

void Nz(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // The value is passed through with its own type, so a number stays a number.
    if (!IsNull(argv[0]))
        return sqlite3_result_value(ctx, argv[0]);
    // The substitute is handed on as it is, so a Null substitute still gives Null.
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    // The literal lives as long as the program, so SQLITE_STATIC lets SQLite use it without a
    // copy.
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// The truth of a condition: Null is false; numbers and numeric texts are
// true when not 0; "True"/"Yes" and "False"/"No"; anything else fails.
std::optional<bool> Truth(sqlite3_context *ctx, const char *function, sqlite3_value *c)
{
    switch (sqlite3_value_type(c)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(c) != 0;
    case SQLITE_FLOAT:
        return sqlite3_value_double(c) != 0;
    default: {
        const QString t = AsText(c).trimmed();
        // The text '0' is false and '0.5' is true. The words below are compared when the text is
        // not a number, without regard to case and after blanks at the ends are dropped.
        if (Values::IsNumeric(t))
            return Values::Val(t) != 0;
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
            return false;
        Mismatch(ctx, function, c);
        return std::nullopt;
    }
    }
}

// SQLite works out both values before the call, so an expression that fails in the branch not
// chosen still fails the statement. The chosen value keeps its type.
void IIf(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto truth = Truth(ctx, "IIf", argv[0]);
    if (truth)
        sqlite3_result_value(ctx, *truth ? argv[1] : argv[2]);
}

// Switch(condition, value, ...): the value of the first true condition;
// Null when none is true.
void Switch(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Conditions and values come in pairs, so an odd count means that one of them has no partner.
    if (argc % 2 != 0)
        return InvalidArgument(ctx, "Switch");
    for (int i = 0; i < argc; i += 2) {
        const auto truth = Truth(ctx, "Switch", argv[i]);
        if (!truth)
            return;
        // The search ends here, so a later condition that is neither true nor false raises no
        // error. With 0, 'a', 1, 'b' the second pair is the first true one and argv[3], b, is the
        // result.
        if (*truth)
            return sqlite3_result_value(ctx, argv[i + 1]);
    }
    sqlite3_result_null(ctx);
}

// Choose(index, first, second, ...): the choice the index (rounded) names;
// Null outside the choices.
void Choose(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    bool isNull = false;
    const auto index = WholeArgument(ctx, "Choose", argv[0], &isNull);
    if (!index && !isNull)
        return;
    // argc counts the index itself too, so the choices are argv[1] to argv[argc - 1]. With two
    // choices argc is 3: index 2 gives the second choice, index 3 gives Null.
    if (isNull || *index < 1 || *index >= argc)
        return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, argv[*index]);
}

// ------------------------------------------------------------ numbers

void ValFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_result_value(ctx, argv[0]);
    default:
        // A text gives a real number even when it holds a whole one, while the numbers above keep
        // their own type.
        ResultNumber(ctx, Values::Val(AsText(argv[0])));
    }
}

void CStrFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    ResultText(ctx, AsText(argv[0]));
}

// CInt and CLng share this and differ only in the name their errors show. When neither branch
// below sets a result, WholeArgument has already set an error.
void Whole(sqlite3_context *ctx, sqlite3_value **argv, const char *name)
{
    bool isNull = false;
    const auto n = WholeArgument(ctx, name, argv[0], &isNull);
    if (isNull)
        return sqlite3_result_null(ctx);
    if (n)
        sqlite3_result_int64(ctx, *n);
}

void CIntFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Whole(ctx, argv, "CInt");
}

void CLngFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Whole(ctx, argv, "CLng");
}

void CDbl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // A date text gives its date number here, since AsNumber accepts dates as well as numeric
    // texts.
    const auto n = AsNumber(argv[0]);
    if (!n)
        return Mismatch(ctx, "CDbl", argv[0]);
    ResultNumber(ctx, *n);
}

// Int: the whole number at or below the value; of a date, its date alone.
void Int(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    // Returned untouched, because a trip through double would lose digits of integers beyond 2 to
    // the power of 53.
    case SQLITE_INTEGER:
        return sqlite3_result_value(ctx, v);
    case SQLITE_TEXT: {
        const QString t = Text(v);
        // A numeric text leaves the switch and is rounded down like a number. Other text must be a
        // date, which keeps its day and loses its time.
        if (!Values::IsNumeric(t)) {
            if (const auto d = Values::ToDateTime(t))
                return ResultText(ctx, Values::StoredText(d->date()));
            return Mismatch(ctx, "Int", v);
        }
        break;
    }
    default:
        break;
    }
    const auto n = AsNumber(v);
    if (!n)
        return Mismatch(ctx, "Int", v);
    // Rounds down, not towards 0: 2.5 gives 2 and -2.5 gives -3. Fix differs in just this for
    // negative numbers.
    const double f = std::floor(*n);
    // The lower bound belongs to the 64-bit range and the upper one, 2 to the power of 63, lies
    // just outside it, hence >= and <. Converting a double outside the range is undefined, so
    // larger values stay real.
    if (f >= -9223372036854775808.0 && f < 9223372036854775808.0)
        sqlite3_result_int64(ctx, qint64(f));
    else
        ResultNumber(ctx, f);
}

void RoundFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    qint64 decimals = 0;
    // The decimals are settled before the value is looked at: Null decimals give Null, and
    // decimals outside 0 to 22 fail even when the value is Null.
    if (!OptionalWhole(ctx, "Round", argc, argv, 1, 0, 22, &decimals))
        return;
    sqlite3_value *v = argv[0];
    if (IsNull(v))
        return sqlite3_result_null(ctx);
    // An integer has no decimals to round, so it keeps its type and its full precision.
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_result_value(ctx, v);
    const auto n = AsNumber(v);
    if (!n)
        return Mismatch(ctx, "Round", v);
    ResultNumber(ctx, Values::Round(*n, int(decimals)));
}

// ------------------------------------------------------------ arithmetic

// An operand of + and - whose kind the translator could not tell: a number,
// a date (a stored date text, as dates arrive from parameters, aggregates,
// subqueries and functions), or another text.
struct Operand {
    // Picks the rule that Add or Subtract follows. For Number and Date the number field holds the
    // value, for Text the text field does.
    enum Kind { Number, Date, Text } kind;
    double number = 0;      // Number; Date as its date number
    QString text;           // Text
};

// Just the stored form counts as a date here, so a numeric text such as '5' is left as Text for
// the caller to convert or join. Callers have ruled out Null, which would otherwise pass as an
// empty text.
Operand ReadOperand(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return {Operand::Number, sqlite3_value_double(v), {}};
    default: {
        const QString t = Text(v);
        if (const auto d = Values::FromStoredText(t))
            return {Operand::Date, Values::DateNumber(*d), {}};
        return {Operand::Text, 0, t};
    }
    }
}

void ResultDateNumber(sqlite3_context *ctx, double number)
{
    const auto d = Values::FromDateNumber(number);
    // A sum or difference can lie outside the dates FromDateNumber accepts; the statement then
    // fails instead of giving Null.
    if (!d)
        return Fail(ctx, QStringLiteral("Date out of range"));
    ResultDate(ctx, *d);
}

// The number of a text operand that stands beside a number or a date.
std::optional<double> NumberOfText(sqlite3_context *ctx, const char *op, const Operand &o)
{
    // A numeric text alone passes. A date written in another form than the stored one was read as
    // Text and therefore fails here.
    if (Values::IsNumeric(o.text))
        return Values::Val(o.text);
    Fail(ctx, QStringLiteral("Data type mismatch in %1 of '%2'").arg(QLatin1String(op), o.text));
    return std::nullopt;
}

// a + b: numbers add, two texts join, a date and a number count in days;
// Null on either side gives Null.
void Add(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    Operand a = ReadOperand(argv[0]);
    Operand b = ReadOperand(argv[1]);
    // Tested first, so two texts join even when both look like numbers: '1' + '2' gives 12, while
    // '1' + 2 goes on to the number rule and gives 3.
    if (a.kind == Operand::Text && b.kind == Operand::Text)
        return ResultText(ctx, a.text + b.text);
    if (a.kind == Operand::Date && b.kind == Operand::Date)
        return Fail(ctx, QStringLiteral("A date can only have days added or taken away, or another date taken away"));
    if (a.kind == Operand::Text || b.kind == Operand::Text) {
        // Two texts were dealt with above, so exactly one operand is a text here and t refers to
        // it.
        Operand &t = a.kind == Operand::Text ? a : b;
        // A date beside a text is text joined to text.
        if ((a.kind == Operand::Date || b.kind == Operand::Date))
            return ResultText(ctx, AsText(argv[0]) + AsText(argv[1]));
        const auto n = NumberOfText(ctx, "+", t);
        if (!n)
            return;
        // From here on the operand counts as a number, so the tests below no longer have to think
        // of texts.
        t.number = *n;
        t.kind = Operand::Number;
    }
    // Two dates were refused above, so this is one date and one number of days: 31 Dec 2024 plus 1
    // is 1 Jan 2025.
    if (a.kind == Operand::Date || b.kind == Operand::Date)
        return ResultDateNumber(ctx, a.number + b.number);
    qint64 whole = 0;
    // Two integers give an integer as long as the sum fits 64 bits. On overflow, or when an
    // operand came as a real or a text, the sum of the doubles is the result.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER
        && !__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &whole))
        return sqlite3_result_int64(ctx, whole);
    ResultNumber(ctx, a.number + b.number);
}

// a - b: numbers and numeric texts subtract, a date less a number is a date,
// a date less a date is days; Null on either side gives Null.
void Subtract(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    Operand a = ReadOperand(argv[0]);
    Operand b = ReadOperand(argv[1]);
    // Texts do not join in a subtraction, so each must turn into a number or fail: '5' - '2' gives
    // 3. After the loop both operands are numbers or dates.
    for (Operand *o : {&a, &b}) {
        if (o->kind != Operand::Text)
            continue;
        const auto n = NumberOfText(ctx, "-", *o);
        if (!n)
            return;
        o->number = *n;
        o->kind = Operand::Number;
    }
    if (a.kind == Operand::Date && b.kind == Operand::Number)
        return ResultDateNumber(ctx, a.number - b.number);
    // A number less a date has no meaning as a date or as a count of days, so it fails.
    if (b.kind == Operand::Date && a.kind == Operand::Number)
        return Fail(ctx, QStringLiteral("A date can only have days added or taken away, or another date taken away"));
    qint64 whole = 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER
        && !__builtin_sub_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &whole))
        return sqlite3_result_int64(ctx, whole);
    // Two dates end here as well: their date numbers subtract to days, so 3 Jan less 1 Jan of the
    // same year gives 2.
    ResultNumber(ctx, a.number - b.number);
}

// The two operands of an operator as numbers; false (the statement's result
// is settled) when one is Null or is not a number.
bool NumberOperands(sqlite3_context *ctx, const char *op, sqlite3_value **argv, double *a, double *b)
{
    // Tested for both operands before either is converted, so Null beside a text that is not a
    // number gives Null and no error.
    if (IsNull(argv[0]) || IsNull(argv[1])) {
        sqlite3_result_null(ctx);
        return false;
    }
    // Lets one loop fill both results. The first operand that cannot be read is the one the error
    // names.
    double *out[] = {a, b};
    for (int i = 0; i < 2; ++i) {
        const auto n = AsNumber(argv[i]);
        if (!n) {
            Mismatch(ctx, op, argv[i]);
            return false;
        }
        *out[i] = *n;
    }
    return true;
}

bool DivisionOperands(sqlite3_context *ctx, const char *op, sqlite3_value **argv, double *a, double *b)
{
    if (!NumberOperands(ctx, op, argv, a, b))
        return false;
    // Tested here because in C++ a floating division by 0 would quietly give infinity or a NaN.
    if (*b == 0) {
        Fail(ctx, QStringLiteral("Division by zero"));
        return false;
    }
    return true;
}

// The same for \ and Mod, which round their operands to whole numbers
// first.
bool WholeDivisionOperands(sqlite3_context *ctx, const char *op, sqlite3_value **argv, qint64 *a, qint64 *b)
{
    double x, y;
    if (!NumberOperands(ctx, op, argv, &x, &y))
        return false;
    // No answer from CInt means that the operand does not fit a whole number.
    const auto wa = Values::CInt(x), wb = Values::CInt(y);
    if (!wa || !wb) {
        Fail(ctx, QStringLiteral("Overflow in %1").arg(QLatin1String(op)));
        return false;
    }
    // Must follow the rounding: a divisor of 0.4 is not 0 itself but becomes 0, and dividing by it
    // as an integer would be undefined.
    if (*wb == 0) {
        Fail(ctx, QStringLiteral("Division by zero"));
        return false;
    }
    *a = *wa;
    *b = *wb;
    return true;
}

void Divide(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double a, b;
    // The operands are doubles, so / gives 3.5 for 7 and 2 even when both came as integers.
    if (DivisionOperands(ctx, "/", argv, &a, &b))
        ResultNumber(ctx, a / b);
}

void IntDivide(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    qint64 a, b;
    if (!WholeDivisionOperands(ctx, "\\", argv, &a, &b))
        return;
    // The smallest 64-bit number divided by -1 has no 64-bit result, and the C++ division would be
    // undefined.
    if (b == -1 && a == std::numeric_limits<qint64>::min())
        return Fail(ctx, QStringLiteral("Overflow in \\"));
    sqlite3_result_int64(ctx, a / b);
}

void Modulo(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    qint64 a, b;
    // A division by -1 leaves no remainder, and the special case avoids the undefined remainder of
    // the smallest 64-bit number. Otherwise the sign follows the first operand: -7 Mod 3 gives -1.
    if (WholeDivisionOperands(ctx, "Mod", argv, &a, &b))
        sqlite3_result_int64(ctx, b == -1 ? 0 : a % b);
}

// Fix: the whole number towards 0 (Fix(-2.5) is -2); of a date, its date.
void Fix(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    // Int deals with dates and refuses other texts, so that rule stands in one place.
    if (sqlite3_value_type(v) == SQLITE_TEXT && !Values::IsNumeric(Text(v)))
        return Int(ctx, argc, argv);
    // Null passes through as Null, and an integer is already whole.
    if (IsNull(v) || sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_result_value(ctx, v);
    const auto n = AsNumber(v);
    if (!n)
        return Mismatch(ctx, "Fix", v);
    const double f = std::trunc(*n);
    // The same 64-bit limits as in Int guard the conversion; values beyond them stay real.
    if (f >= -9223372036854775808.0 && f < 9223372036854775808.0)
        sqlite3_result_int64(ctx, qint64(f));
    else
        ResultNumber(ctx, f);
}

// ------------------------------------------------------------ Format

void FormatFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    // A Null pattern counts as a pattern that was not given.
    const QString pattern = argc > 1 && !IsNull(argv[1]) ? AsText(argv[1]) : QString();
    if (pattern.isEmpty() && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // Stored dates are texts here: without a pattern they show as dates.
        if (const auto d = Values::ToDateTime(Text(argv[0])))
            return ResultText(ctx, Values::ShownDateText(*d));
    }
    // Value keeps the argument's type, so Values::Format can tell a number from a text. A text
    // without a pattern that is not a date also comes here.
    ResultText(ctx, Values::Format(Value(argv[0]), pattern));
}

// ------------------------------------------------------------ dates

void DateFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    ResultText(ctx, Values::StoredText(QDate::currentDate()));
}

void Now(sqlite3_context *ctx, int, sqlite3_value **)
{
    ResultDate(ctx, QDateTime::currentDateTime());
}

void TimeFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    ResultText(ctx, Values::StoredText(QTime::currentTime()));
}

// One template serves Year, Month and Day: Part picks both the piece of the date and the name in
// the error, so names must keep the order 0 year, 1 month, 2 day.
template <int Part>
void DatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    static const char *const names[] = {"Year", "Month", "Day"};
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const auto d = AsDate(argv[0]);
    if (!d)
        return Mismatch(ctx, names[Part], argv[0]);
    const QDate date = d->date();
    sqlite3_result_int(ctx, Part == 0 ? date.year() : Part == 1 ? date.month() : date.day());
}

void DateValue(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const auto d = AsDate(argv[0]);
    if (!d)
        return Mismatch(ctx, "DateValue", argv[0]);
    // Storing the QDate instead of the date-time is what drops the time of day.
    ResultText(ctx, Values::StoredText(d->date()));
}

// ------------------------------------------------------------ date ranges
//
// The bounds of the stored dates a condition on a function of a date column
// holds, for the range the translator asks instead ("Year(Dated) = ?" reads
// Dated >= jet_yearfrom(?) And Dated < jet_yearto(?)). A value the
// condition never equals gives an empty range; one whose dates do not sort
// together in stored form (the year 1899, where a time alone is kept) gives
// the bounds of every stored value; Null gives Null.

const char kEveryFrom[] = "0";
// The colon directly follows 9 in character order, so a text that begins with a digit sorts at or
// after "0" and before ":".
const char kEveryTo[] = ":";
// Given as both the lower and the upper bound: no text is at or after ":" and at the same time
// before it, so the range is empty.
const char kNone[] = ":";

void ResultNone(sqlite3_context *ctx)
{
    sqlite3_result_text(ctx, kNone, 1, SQLITE_STATIC);
}

// A whole number given as a number (a text never equals the number a date
// function gives).
std::optional<qint64> WholeNumber(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    if (sqlite3_value_type(v) != SQLITE_FLOAT)
        return std::nullopt;
    const double d = sqlite3_value_double(v);
    // 2024.0 passes as 2024 and 2024.5 gives nothing. The limit shuts out infinity and keeps the
    // conversion to qint64 exact.
    if (d != std::floor(d) || std::fabs(d) > 1e15)
        return std::nullopt;
    return qint64(d);
}

template <bool To>
void YearBound(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const auto year = WholeNumber(argv[0]);
    if (!year)
        return ResultNone(ctx);
    // Text order matches date order just while years have four digits, and the upper bound needs
    // year + 1, which is 9999 at most. In 1899 a time such as '10:30:00' belongs to 30 December
    // but sorts far from the dates of that year.
    if (*year < 1000 || *year > 9998 || *year == 1899)
        return sqlite3_result_text(ctx, To ? kEveryTo : kEveryFrom, 1, SQLITE_STATIC);
    // Year 2024 gives 2024-01-01 as the lower bound and 2025-01-01 as the upper one, which itself
    // is outside the range.
    ResultText(ctx, Values::StoredText(QDate(int(*year) + (To ? 1 : 0), 1, 1)));
}

template <bool To>
void MonthBound(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    const auto year = WholeNumber(argv[0]);
    const auto month = WholeNumber(argv[1]);
    // Tested before the year, so a month that does not exist gives an empty range in every year,
    // 1899 included.
    if (!year || !month || *month < 1 || *month > 12)
        return ResultNone(ctx);
    if (*year < 1000 || *year > 9998 || *year == 1899)
        return sqlite3_result_text(ctx, To ? kEveryTo : kEveryFrom, 1, SQLITE_STATIC);
    const QDate first(int(*year), int(*month), 1);
    // Starting from the first of the month keeps addMonths exact and carries over the year:
    // December 2024 runs from 2024-12-01 to before 2025-01-01.
    ResultText(ctx, Values::StoredText(To ? first.addMonths(1) : first));
}

template <bool To>
void DayBound(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return ResultNone(ctx);
    const QString text = Text(argv[0]);
    const auto day = Values::FromStoredDate(text);
    // The text must be the very one StoredText writes. A date in another spelling would not equal
    // the stored result of the date function, so its range is empty.
    if (!day || Values::StoredText(*day) != text)
        return ResultNone(ctx);
    if (day->year() == 1899)
        return sqlite3_result_text(ctx, To ? kEveryTo : kEveryFrom, 1, SQLITE_STATIC);
    // For 2024-12-31 the bounds are 2024-12-31 and 2025-01-01. A value with a time, such as
    // '2024-12-31 10:30:00', sorts between them.
    ResultText(ctx, Values::StoredText(To ? day->addDays(1) : *day));
}

// Whether a range of stored dates holds nothing but dates: no time alone
// ("hh:mm:ss") sorts between bounds that begin with the same two digits.
void RangeIsExact(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]))
        return sqlite3_result_null(ctx);
    const QString from = AsText(argv[0]), to = AsText(argv[1]);
    // From 2024-01-01 to 2025-01-01 both begin with 20, and '20:15:00' sorts after them because a
    // colon follows the digits. From 1999-01-01 to 2000-01-01 the beginnings differ, and
    // '19:30:00' does fall between. The one-character bounds fail the size test and give 0.
    sqlite3_result_int(ctx, from.size() >= 2 && from.left(2) == to.left(2) ? 1 : 0);
}

// Weekday(date[, first day]): 1 for the first day of the week, Sunday
// unless the first day (1 Sunday ... 7 Saturday; 0 the same as 1) says
// otherwise.
void Weekday(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    qint64 firstDay = 1;
    if (!OptionalWhole(ctx, "Weekday", argc, argv, 1, 0, 7, &firstDay))
        return;
    // OptionalWhole lets 0 through, and the formula below needs 1 to 7.
    if (firstDay == 0)
        firstDay = 1;
    const auto d = AsDate(argv[0]);
    if (!d)
        return Mismatch(ctx, "Weekday", argv[0]);
    const int sundayBased = d->date().dayOfWeek() % 7 + 1; // Sunday 1 ... Saturday 7
    // Adding 7 keeps the remainder from going negative: with Monday (2) as first day, a Sunday
    // gives (1 - 2 + 7) % 7 + 1, which is 7, and a Monday gives 1.
    sqlite3_result_int(ctx, int((sundayBased - firstDay + 7) % 7 + 1));
}

// TimeValue: the time of day of a date or time, as a time alone.
void TimeValue(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const auto d = AsDate(argv[0]);
    if (!d)
        return Mismatch(ctx, "TimeValue", argv[0]);
    ResultText(ctx, Values::StoredText(d->time()));
}

// Brings a number or a text that AsDate can read into stored form, which is the form ReadOperand
// recognises as a date in + and -.
void CDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const auto d = AsDate(argv[0]);
    if (!d)
        return Mismatch(ctx, "CDate", argv[0]);
    ResultDate(ctx, *d);
}

// False means the error is already set and the caller just returns. *interval is filled in either
// case.
bool IntervalArgument(sqlite3_context *ctx, const char *function, sqlite3_value *v, QString *interval)
{
    *interval = AsText(v);
    if (Values::IsInterval(*interval))
        return true;
    Fail(ctx, QStringLiteral("Invalid interval '%1' in %2").arg(*interval, QLatin1String(function)));
    return false;
}

void DateAddFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2]))
        return sqlite3_result_null(ctx);
    QString interval;
    if (!IntervalArgument(ctx, "DateAdd", argv[0], &interval))
        return;
    bool isNull = false;
    const auto number = WholeArgument(ctx, "DateAdd", argv[1], &isNull);
    // Null was ruled out at the top, so an empty number means an error has been reported already.
    if (!number)
        return;
    const auto date = AsDate(argv[2]);
    if (!date)
        return Mismatch(ctx, "DateAdd", argv[2]);
    const auto result = Values::DateAdd(interval, *number, *date);
    // The arguments were fine by themselves, but the shifted date can still fall outside the range
    // DateAdd supports.
    if (!result)
        return Fail(ctx, QStringLiteral("Date out of range in DateAdd"));
    ResultDate(ctx, *result);
}

void DateDiffFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (IsNull(argv[0]) || IsNull(argv[1]) || IsNull(argv[2]))
        return sqlite3_result_null(ctx);
    QString interval;
    if (!IntervalArgument(ctx, "DateDiff", argv[0], &interval))
        return;
    const auto from = AsDate(argv[1]);
    if (!from)
        return Mismatch(ctx, "DateDiff", argv[1]);
    const auto to = AsDate(argv[2]);
    if (!to)
        return Mismatch(ctx, "DateDiff", argv[2]);
    qint64 firstDay = 1;
    if (argc > 3) {
        bool isNull = false;
        const auto f = WholeArgument(ctx, "DateDiff", argv[3], &isNull);
        // Unlike Null dates, a Null first day does not make the result Null; firstDay then stays
        // 1, Sunday.
        if (!f && !isNull)
            return;
        if (f)
            firstDay = *f;
        // 0 is accepted and passed on as it is; here it is not changed to 1 as Weekday does.
        if (firstDay < 0 || firstDay > 7)
            return InvalidArgument(ctx, "DateDiff");
    }
    const auto diff = Values::DateDiff(interval, *from, *to, int(firstDay));
    if (!diff)
        return InvalidArgument(ctx, "DateDiff");
    sqlite3_result_int64(ctx, *diff);
}

// ------------------------------------------------------------ First, Last

struct Kept {
    // Owned by this struct: a copy made with sqlite3_value_dup, which must be freed exactly once.
    sqlite3_value *value;
    // Marks that FirstStep has taken its row. It is needed beside value because a failed copy
    // leaves value null, and a later row must not then pass as the first.
    bool seen;
};

void FirstStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // SQLite gives zeroed memory on the first call for a group and the same memory afterwards, so
    // value starts null and seen starts false.
    auto *k = static_cast<Kept *>(sqlite3_aggregate_context(ctx, sizeof(Kept)));
    if (!k)
        return sqlite3_result_error_nomem(ctx);
    if (k->seen)
        return;
    // The argument is valid just during this call, so it has to be copied. A Null is copied like
    // other values, so First gives Null when the first row holds Null.
    k->value = sqlite3_value_dup(argv[0]);
    k->seen = true;
    if (!k->value)
        sqlite3_result_error_nomem(ctx);
}

void LastStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *k = static_cast<Kept *>(sqlite3_aggregate_context(ctx, sizeof(Kept)));
    if (!k)
        return sqlite3_result_error_nomem(ctx);
    // Drops the copy from the row before; on the first row value is null, which sqlite3_value_free
    // accepts. The copy left after the final row is the result.
    sqlite3_value_free(k->value);
    k->value = sqlite3_value_dup(argv[0]);
    k->seen = true;
    if (!k->value)
        sqlite3_result_error_nomem(ctx);
}

void KeptFinal(sqlite3_context *ctx)
{
    // A size of 0 asks for the existing memory without making new memory, so a group without rows
    // comes back as null and gives Null.
    auto *k = static_cast<Kept *>(sqlite3_aggregate_context(ctx, 0));
    if (!k || !k->value)
        return sqlite3_result_null(ctx);
    // SQLite takes its own copy of the result, so the kept value can be freed straight after.
    sqlite3_result_value(ctx, k->value);
    sqlite3_value_free(k->value);
    k->value = nullptr;
}

// ------------------------------------------------------------ registration

using Scalar = void (*)(sqlite3_context *, int, sqlite3_value **);

// One row of the registration table. For rows with a fixed upper limit the counts are what lets a
// function read its first minArgs arguments without looking at argc.
struct Function {
    const char *name;
    int minArgs;
    int maxArgs; // -1: any number from minArgs on
    // Allows SQLite to reuse a result for the same arguments within a statement, so it must be
    // false for a function that reads the clock, as the date, now and time rows do.
    bool deterministic;
    Scalar scalar;
};

// A scalar function can be called from SQL when it has a row here. A function that reads optional
// arguments must test argc against the counts given in its row.
const Function kFunctions[] = {
    {"jet_ucase", 1, 1, true, UCase},
    {"jet_lcase", 1, 1, true, LCase},
    {"jet_iif", 3, 3, true, IIf},
    {"jet_isnull", 1, 1, true, IsNullFunction},
    {"jet_nz", 1, 2, true, Nz},
    {"jet_len", 1, 1, true, Len},
    {"jet_left", 2, 2, true, Left},
    {"jet_right", 2, 2, true, Right},
    {"jet_mid", 2, 3, true, Mid},
    {"jet_instr", 2, 4, true, InStr},
    {"jet_trim", 1, 1, true, Trim},
    {"jet_ltrim", 1, 1, true, LTrim},
    {"jet_rtrim", 1, 1, true, RTrim},
    {"jet_val", 1, 1, true, ValFunction},
    {"jet_cstr", 1, 1, true, CStrFunction},
    {"jet_cint", 1, 1, true, CIntFunction},
    {"jet_clng", 1, 1, true, CLngFunction},
    {"jet_cdbl", 1, 1, true, CDbl},
    {"jet_cdate", 1, 1, true, CDate},
    {"jet_format", 1, 4, true, FormatFunction},
    {"jet_date", 0, 0, false, DateFunction},
    {"jet_now", 0, 0, false, Now},
    {"jet_time", 0, 0, false, TimeFunction},
    {"jet_year", 1, 1, true, DatePart<0>},
    {"jet_month", 1, 1, true, DatePart<1>},
    {"jet_day", 1, 1, true, DatePart<2>},
    {"jet_dateadd", 3, 3, true, DateAddFunction},
    {"jet_datediff", 3, 5, true, DateDiffFunction},
    {"jet_datevalue", 1, 1, true, DateValue},
    {"jet_int", 1, 1, true, Int},
    {"jet_round", 1, 2, true, RoundFunction},
    {"jet_like", 2, 2, true, Like},
    {"jet_concat", 1, -1, true, Concat},
    {"jet_add", 2, 2, true, Add},
    {"jet_sub", 2, 2, true, Subtract},
    {"jet_div", 2, 2, true, Divide},
    {"jet_intdiv", 2, 2, true, IntDivide},
    {"jet_mod", 2, 2, true, Modulo},
    {"jet_fix", 1, 1, true, Fix},
    {"jet_space", 1, 1, true, Space},
    {"jet_string", 2, 2, true, StringFunction},
    {"jet_switch", 2, -1, true, Switch},
    {"jet_choose", 2, -1, true, Choose},
    {"jet_weekday", 1, 2, true, Weekday},
    {"jet_timevalue", 1, 1, true, TimeValue},
    {"jet_yearfrom", 1, 1, true, YearBound<false>},
    {"jet_yearto", 1, 1, true, YearBound<true>},
    {"jet_monthfrom", 2, 2, true, MonthBound<false>},
    {"jet_monthto", 2, 2, true, MonthBound<true>},
    {"jet_dayfrom", 1, 1, true, DayBound<false>},
    {"jet_dayto", 1, 1, true, DayBound<true>},
    {"jet_rangeisexact", 2, 2, true, RangeIsExact},
};

bool Check(sqlite3 *db, int rc, const char *name, QString *error)
{
    if (rc == SQLITE_OK)
        return true;
    // The message is fetched at once, because the next SQLite call on this connection may replace
    // it.
    if (error)
        *error = QStringLiteral("Registering %1 failed: %2").arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(db)));
    return false;
}

} // namespace

// SQLite keeps functions per connection, so this has to run for each one that is opened. It stops
// at the first failure, and the functions registered before that stay in place.
bool RegisterJetFunctions(sqlite3 *db, QString *error)
{
    if (!db) {
        if (error)
            *error = QStringLiteral("Registering the query functions failed: no open database");
        return false;
    }
    for (const Function &f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (f.maxArgs < 0) {
            if (!Check(db, sqlite3_create_function_v2(db, f.name, -1, flags, nullptr, f.scalar, nullptr, nullptr, nullptr),
                       f.name, error))
                return false;
            continue;
        }
        // One registration for each permitted count: jet_instr is entered for 2, 3 and 4
        // arguments. A call with another count is refused when the statement is prepared, before
        // the function runs.
        for (int n = f.minArgs; n <= f.maxArgs; ++n)
            if (!Check(db, sqlite3_create_function_v2(db, f.name, n, flags, nullptr, f.scalar, nullptr, nullptr, nullptr),
                       f.name, error))
                return false;
    }
    const int aggregate = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Aggregates pass no scalar function but a step and a final one. Both share KeptFinal and
    // differ in which row their step keeps, in the order SQLite delivers the rows.
    return Check(db, sqlite3_create_function_v2(db, "jet_first", 1, aggregate, nullptr, nullptr, FirstStep, KeptFinal, nullptr),
                 "jet_first", error) &&
           Check(db, sqlite3_create_function_v2(db, "jet_last", 1, aggregate, nullptr, nullptr, LastStep, KeptFinal, nullptr),
                 "jet_last", error);
}
