#include "platform/db/jet/JetFunctions.h"

#include "platform/db/jet/JetLike.h"
#include "platform/values/Dates.h"
#include "platform/values/Values.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>

#include <sqlite3.h>

#include <cmath>
#include <optional>

namespace {

// ------------------------------------------------------------ arguments

bool IsNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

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
        if (Values::IsNumeric(t))
            return Values::Val(t);
        if (const auto d = Values::ToDateTime(t))
            return Values::DateNumber(*d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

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
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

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
    const auto whole = Values::CInt(*n);
    if (!whole)
        Fail(ctx, QStringLiteral("Overflow in %1").arg(QLatin1String(function)));
    return whole;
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

void Len(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, AsText(argv[0]).size());
}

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
    if (*start > s.size())
        return ResultText(ctx, QString());
    ResultText(ctx, s.mid(int(*start - 1), int(std::min<qint64>(length, s.size()))));
}

// InStr([start,] text, sought[, compare]): 1-based position, 0 when absent;
// compare 0 matches case, anything else (and the default) ignores it.
void InStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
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
            caseSensitive = !isNull && *c == 0;
        }
    }
    if (IsNull(argv[first]) || IsNull(argv[first + 1]))
        return sqlite3_result_null(ctx);
    const QString text = AsText(argv[first]);
    const QString sought = AsText(argv[first + 1]);
    if (start > text.size())
        return sqlite3_result_int64(ctx, 0);
    if (sought.isEmpty())
        return sqlite3_result_int64(ctx, start);
    const int at = text.indexOf(sought, int(start - 1), caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at + 1);
}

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
    if (!pattern) {
        QString error;
        auto compiled = Db::Jet::LikePattern::Compile(AsText(argv[1]), &error);
        if (!compiled)
            return Fail(ctx, error);
        pattern = new Db::Jet::LikePattern(std::move(*compiled));
        sqlite3_set_auxdata(ctx, 1, pattern, [](void *p) { delete static_cast<Db::Jet::LikePattern *>(p); });
        // SQLite may have freed it at once when it cannot keep it.
        pattern = static_cast<Db::Jet::LikePattern *>(sqlite3_get_auxdata(ctx, 1));
        if (!pattern) {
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
    if (!IsNull(argv[0]))
        return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void IIf(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    bool truth = false;
    sqlite3_value *c = argv[0];
    switch (sqlite3_value_type(c)) {
    case SQLITE_NULL:
        truth = false;
        break;
    case SQLITE_INTEGER:
        truth = sqlite3_value_int64(c) != 0;
        break;
    case SQLITE_FLOAT:
        truth = sqlite3_value_double(c) != 0;
        break;
    default: {
        const QString t = AsText(c).trimmed();
        if (Values::IsNumeric(t)) {
            truth = Values::Val(t) != 0;
        } else if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                   t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0) {
            truth = true;
        } else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
                   t.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0) {
            truth = false;
        } else {
            return Mismatch(ctx, "IIf", c);
        }
    }
    }
    sqlite3_result_value(ctx, truth ? argv[1] : argv[2]);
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
        ResultNumber(ctx, Values::Val(AsText(argv[0])));
    }
}

void CStrFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    ResultText(ctx, AsText(argv[0]));
}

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
    case SQLITE_INTEGER:
        return sqlite3_result_value(ctx, v);
    case SQLITE_TEXT: {
        const QString t = Text(v);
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
    const double f = std::floor(*n);
    if (f >= -9223372036854775808.0 && f < 9223372036854775808.0)
        sqlite3_result_int64(ctx, qint64(f));
    else
        ResultNumber(ctx, f);
}

void RoundFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    qint64 decimals = 0;
    if (argc > 1) {
        bool isNull = false;
        const auto d = WholeArgument(ctx, "Round", argv[1], &isNull);
        if (!d && !isNull)
            return;
        if (isNull)
            return sqlite3_result_null(ctx);
        if (*d < 0 || *d > 22)
            return InvalidArgument(ctx, "Round");
        decimals = *d;
    }
    sqlite3_value *v = argv[0];
    if (IsNull(v))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_result_value(ctx, v);
    const auto n = AsNumber(v);
    if (!n)
        return Mismatch(ctx, "Round", v);
    ResultNumber(ctx, Values::Round(*n, int(decimals)));
}

// ------------------------------------------------------------ Format

void FormatFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString pattern = argc > 1 && !IsNull(argv[1]) ? AsText(argv[1]) : QString();
    if (pattern.isEmpty() && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // Stored dates are texts here: without a pattern they show as dates.
        if (const auto d = Values::ToDateTime(Text(argv[0])))
            return ResultText(ctx, Values::ShownDateText(*d));
    }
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
    ResultText(ctx, Values::StoredText(d->date()));
}

void CDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (IsNull(argv[0]))
        return sqlite3_result_null(ctx);
    const auto d = AsDate(argv[0]);
    if (!d)
        return Mismatch(ctx, "CDate", argv[0]);
    ResultDate(ctx, *d);
}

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
    if (!number)
        return;
    const auto date = AsDate(argv[2]);
    if (!date)
        return Mismatch(ctx, "DateAdd", argv[2]);
    const auto result = Values::DateAdd(interval, *number, *date);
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
        if (!f && !isNull)
            return;
        if (f)
            firstDay = *f;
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
    sqlite3_value *value;
    bool seen;
};

void FirstStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *k = static_cast<Kept *>(sqlite3_aggregate_context(ctx, sizeof(Kept)));
    if (!k)
        return sqlite3_result_error_nomem(ctx);
    if (k->seen)
        return;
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
    sqlite3_value_free(k->value);
    k->value = sqlite3_value_dup(argv[0]);
    k->seen = true;
    if (!k->value)
        sqlite3_result_error_nomem(ctx);
}

void KeptFinal(sqlite3_context *ctx)
{
    auto *k = static_cast<Kept *>(sqlite3_aggregate_context(ctx, 0));
    if (!k || !k->value)
        return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, k->value);
    sqlite3_value_free(k->value);
    k->value = nullptr;
}

// ------------------------------------------------------------ registration

using Scalar = void (*)(sqlite3_context *, int, sqlite3_value **);

struct Function {
    const char *name;
    int minArgs;
    int maxArgs; // -1: any number from minArgs on
    bool deterministic;
    Scalar scalar;
};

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
};

bool Check(sqlite3 *db, int rc, const char *name, QString *error)
{
    if (rc == SQLITE_OK)
        return true;
    if (error)
        *error = QStringLiteral("Registering %1 failed: %2").arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(db)));
    return false;
}

} // namespace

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
        for (int n = f.minArgs; n <= f.maxArgs; ++n)
            if (!Check(db, sqlite3_create_function_v2(db, f.name, n, flags, nullptr, f.scalar, nullptr, nullptr, nullptr),
                       f.name, error))
                return false;
    }
    const int aggregate = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return Check(db, sqlite3_create_function_v2(db, "jet_first", 1, aggregate, nullptr, nullptr, FirstStep, KeptFinal, nullptr),
                 "jet_first", error) &&
           Check(db, sqlite3_create_function_v2(db, "jet_last", 1, aggregate, nullptr, nullptr, LastStep, KeptFinal, nullptr),
                 "jet_last", error);
}
