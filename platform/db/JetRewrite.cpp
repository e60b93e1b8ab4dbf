#include "platform/db/JetRewrite.h"

#include "platform/values/Dates.h"
#include "platform/values/Values.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

namespace Db::Jet {

namespace {

// Replaces, inside one expression of a select list, the bare names that are
// aliases of earlier items by their expressions. Subqueries have their own
// select lists and are left alone.
void substituteAliases(ExprPtr &e, const QHash<QString, ExprPtr> &aliases)
{
    if (!e)
        return;
    if (e->kind == Expr::Name && !e->star && e->parts.size() == 1) {
        auto it = aliases.constFind(e->parts[0].toLower());
        if (it != aliases.constEnd()) {
            auto paren = std::make_shared<Expr>();
            paren->kind = Expr::Paren;
            paren->pos = e->pos;
            paren->args = {Clone(*it)};
            e = paren;
        }
        return;
    }
    for (ExprPtr &a : e->args)
        substituteAliases(a, aliases);
}

void reuseAliases(Select &s)
{
    QHash<QString, ExprPtr> aliases;
    for (SelectItem &item : s.items) {
        substituteAliases(item.expr, aliases);
        if (item.alias.isEmpty())
            continue;
        const bool selfName = item.expr->kind == Expr::Name && item.expr->parts.size() == 1
            && item.expr->parts[0].compare(item.alias, Qt::CaseInsensitive) == 0;
        if (!selfName)
            aliases.insert(item.alias.toLower(), item.expr);
    }
}

struct Source {
    QString refName; // the alias, or the table's name
    QString table;   // empty for a subquery
    // A subquery's result columns (name in small letters) with their kinds
    // and whether each is a column of its own sources.
    QHash<QString, std::pair<ValueType, bool>> columns;
};

struct Scope {
    std::vector<Source> sources;
    const Scope *outer = nullptr;
};

QString resultName(const SelectItem &item)
{
    if (!item.alias.isEmpty())
        return item.alias;
    const Expr &e = Unwrapped(*item.expr);
    return e.kind == Expr::Name && !e.star ? e.parts.last() : QString();
}

void collectSources(const TableRefPtr &t, std::vector<Source> &out)
{
    if (!t)
        return;
    if (t->kind == TableRef::Join) {
        collectSources(t->left, out);
        collectSources(t->right, out);
    } else if (t->kind == TableRef::Table) {
        out.push_back({t->alias.isEmpty() ? t->name : t->alias, t->name, {}});
    } else {
        Source s{t->alias, QString(), {}};
        for (const SelectItem &item : t->subquery->items) {
            const QString name = resultName(item);
            if (!name.isEmpty())
                s.columns.insert(name.toLower(), {item.expr->type, item.expr->column});
        }
        out.push_back(std::move(s));
    }
}

bool isWord(const QString &text, const char *word) { return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

bool oneOf(const QString &lower, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (lower == QLatin1String(n))
            return true;
    return false;
}

// One kind for several values that may each be the result (IIf, Nz, Switch,
// Choose): their common kind, a Null counting as any.
ValueType common(const std::vector<const Expr *> &values)
{
    ValueType out = ValueType::Unknown;
    bool any = false;
    for (const Expr *v : values) {
        if (v->kind == Expr::Null)
            continue;
        if (!any)
            out = v->type;
        else if (out != v->type)
            return ValueType::Unknown;
        any = true;
    }
    return out;
}

ValueType functionType(const Expr &e)
{
    const QString f = e.text.toLower();
    if (oneOf(f, {"ucase", "lcase", "left", "right", "mid", "trim", "ltrim", "rtrim", "cstr", "format", "space", "string"}))
        return ValueType::Text;
    if (oneOf(f, {"len", "instr", "val", "cint", "clng", "cdbl", "round", "year", "month", "day", "weekday", "datediff", "count",
                  "sum", "avg", "isnull"}))
        return ValueType::Number;
    if (oneOf(f, {"date", "now", "time", "cdate", "dateadd", "datevalue", "timevalue"}))
        return ValueType::Date;
    if (oneOf(f, {"int", "fix"}))
        return !e.args.empty() && e.args[0]->type == ValueType::Date ? ValueType::Date : ValueType::Number;
    if (oneOf(f, {"max", "min", "first", "last"}))
        return e.args.size() == 1 ? e.args[0]->type : ValueType::Unknown;
    std::vector<const Expr *> values;
    if (f == QLatin1String("iif") && e.args.size() == 3)
        values = {e.args[1].get(), e.args[2].get()};
    else if (f == QLatin1String("nz") && !e.args.empty())
        for (const ExprPtr &a : e.args)
            values.push_back(a.get());
    else if (f == QLatin1String("switch"))
        for (size_t k = 1; k < e.args.size(); k += 2)
            values.push_back(e.args[k].get());
    else if (f == QLatin1String("choose"))
        for (size_t k = 1; k < e.args.size(); ++k)
            values.push_back(e.args[k].get());
    return values.empty() ? ValueType::Unknown : common(values);
}

// The kind of an expression from the kinds of its parts.
ValueType typeOf(const Expr &e)
{
    switch (e.kind) {
    case Expr::Number:
    case Expr::Boolean:
        return ValueType::Number;
    case Expr::String:
        return ValueType::Text;
    case Expr::Date:
        return ValueType::Date;
    case Expr::Name:
        return e.type;
    case Expr::Paren:
        return e.args[0]->type;
    case Expr::Unary:
        return ValueType::Number;
    case Expr::IsNull:
    case Expr::Between:
    case Expr::In:
    case Expr::Exists:
        return ValueType::Number;
    case Expr::Subquery:
        return e.subquery && !e.subquery->items.empty() ? e.subquery->items[0].expr->type : ValueType::Unknown;
    case Expr::Function:
        return functionType(e);
    case Expr::Binary: {
        const ValueType l = e.args[0]->type, r = e.args[1]->type;
        if (e.op == QLatin1String("&"))
            return ValueType::Text;
        if (e.op == QLatin1String("+")) {
            if (IsNumberLike(l) && IsNumberLike(r))
                return ValueType::Number;
            if ((l == ValueType::Date && IsNumberLike(r)) || (IsNumberLike(l) && r == ValueType::Date))
                return ValueType::Date;
            if (l == ValueType::Text && r == ValueType::Text)
                return ValueType::Text;
            return ValueType::Unknown;
        }
        if (e.op == QLatin1String("-")) {
            if (l == ValueType::Date && IsNumberLike(r))
                return ValueType::Date;
            if ((IsNumberLike(l) || l == ValueType::Date) && (IsNumberLike(r) || r == ValueType::Date))
                return ValueType::Number;
            return ValueType::Unknown;
        }
        return ValueType::Number; // * / \ Mod ^, comparisons, And, Or, Like
    }
    default:
        return ValueType::Unknown;
    }
}


// ------------------------------------------------ conditions an index serves

ExprPtr makeExpr(Expr::Kind kind, int pos, ValueType type)
{
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->pos = pos;
    e->type = type;
    return e;
}

ExprPtr makeBinary(const QString &op, ExprPtr l, ExprPtr r)
{
    ExprPtr e = makeExpr(Expr::Binary, l->pos, ValueType::Number);
    e->op = op;
    e->args = {std::move(l), std::move(r)};
    return e;
}

ExprPtr makeText(const QString &text, int pos)
{
    ExprPtr e = makeExpr(Expr::String, pos, ValueType::Date);
    e->text = text;
    return e;
}

ExprPtr makeFunction(const char *name, std::vector<ExprPtr> args, int pos)
{
    ExprPtr e = makeExpr(Expr::Function, pos, ValueType::Date);
    e->text = QLatin1String(name);
    e->args = std::move(args);
    return e;
}

bool isFunction(const Expr &e, const char *name, size_t args)
{
    return e.kind == Expr::Function && e.args.size() == args && isWord(e.text, name);
}

bool isTextColumn(const Expr &e)
{
    const Expr &x = Unwrapped(e);
    return x.kind == Expr::Name && !x.star && x.column && x.type == ValueType::Text;
}

bool isDateColumn(const Expr &e)
{
    return e.kind == Expr::Name && !e.star && e.column && e.type == ValueType::Date;
}

bool isCaseFolding(const Expr &e) { return isFunction(e, "ucase", 1) || isFunction(e, "lcase", 1); }

// UCase or LCase of a column that ignores case, compared for (in)equality
// with a text, compares as the column itself: the fold is dropped, on the
// other side too, so that an index on the column serves. (Both ignore the
// case of the letters A to Z; the engine folds no others.)
void dropCaseFolding(Expr &e)
{
    if (e.kind == Expr::Binary && (e.op == QLatin1String("=") || e.op == QLatin1String("<>"))) {
        for (int side = 0; side < 2; ++side) {
            ExprPtr &folded = e.args[size_t(side)];
            ExprPtr &other = e.args[size_t(1 - side)];
            if (!isCaseFolding(*folded) || !isTextColumn(*folded->args[0]) || !MayBeText(*other))
                continue;
            folded = folded->args[0];
            if (isCaseFolding(*other) && MayBeText(*other->args[0]))
                other = other->args[0];
            return;
        }
    } else if (e.kind == Expr::In && !e.subquery && isCaseFolding(*e.args[0]) && isTextColumn(*e.args[0]->args[0])) {
        for (size_t k = 1; k < e.args.size(); ++k)
            if (!MayBeText(*e.args[k]))
                return;
        e.args[0] = e.args[0]->args[0];
    }
}

// A value that stays the same for every row of one run: literals,
// parameters, Date() and Now(), and functions of them.
bool isConstant(const Expr &e)
{
    if (e.kind == Expr::Name || e.kind == Expr::Star || e.kind == Expr::Subquery || e.kind == Expr::Exists || e.subquery)
        return false;
    if (e.kind == Expr::Function && IsAggregateName(e.text.toLower()))
        return false;
    for (const ExprPtr &a : e.args)
        if (!isConstant(*a))
            return false;
    return true;
}

// The date column D of F(D), F one of the functions named.
const ExprPtr *dateArgument(const Expr &e, const char *function)
{
    const Expr &x = Unwrapped(e);
    if (!isFunction(x, function, 1) || !isDateColumn(Unwrapped(*x.args[0])))
        return nullptr;
    return &x.args[0];
}

bool sameColumn(const Expr &a, const Expr &b)
{
    const Expr &x = Unwrapped(a), &y = Unwrapped(b);
    return x.source.compare(y.source, Qt::CaseInsensitive) == 0 && x.parts.last().compare(y.parts.last(), Qt::CaseInsensitive) == 0;
}

// A comparison "F(D) = value" with D a date column, either way round.
struct DateTerm {
    const ExprPtr *column = nullptr;
    const ExprPtr *value = nullptr;
};

DateTerm dateTerm(const Expr &e, const char *function)
{
    if (e.kind != Expr::Binary || e.op != QLatin1String("="))
        return {};
    for (int side = 0; side < 2; ++side)
        if (const ExprPtr *column = dateArgument(*e.args[size_t(side)], function))
            if (isConstant(*e.args[size_t(1 - side)]))
                return {column, &e.args[size_t(1 - side)]};
    return {};
}

// A whole number written in the text.
std::optional<int> literalWhole(const Expr &e)
{
    const Expr &x = Unwrapped(e);
    bool ok = false;
    const int n = x.text.toInt(&ok);
    if (x.kind != Expr::Number || !ok)
        return std::nullopt;
    return n;
}

QString storedDay(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The dates whose Format with a pattern gives a text: a year, a month or a
// day, when the pattern shows nothing but its year, month and day (and the
// names of these) and the text is what the pattern gives for them.
std::optional<std::pair<QDate, QDate>> formatPeriod(const QString &pattern, const QString &text)
{
    QString regex = QStringLiteral("^");
    enum Field { Year, Month, MonthName, Day, Ignored };
    std::vector<Field> fields;
    bool hasYear = false, hasMonth = false, hasDay = false, hasWeekday = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        const auto field = [&](const char *part, Field f, bool *seen) {
            regex += QLatin1String(part);
            fields.push_back(f);
            *seen = true;
        };
        const bool number = run <= 2;
        if (c == u'y' && run == 4)
            field("(\\d{4})", Year, &hasYear);
        else if (c == u'm' && run <= 4)
            field(run == 1 ? "(\\d{1,2})" : number ? "(\\d{2})" : "([a-z]+)", number ? Month : MonthName, &hasMonth);
        else if (c == u'd' && run <= 4)
            field(run == 1 ? "(\\d{1,2})" : number ? "(\\d{2})" : "([a-z]+)", number ? Day : Ignored,
                  number ? &hasDay : &hasWeekday);
        else if (QStringLiteral(" /-.,").contains(c))
            regex += QRegularExpression::escape(pattern.mid(i, run));
        else
            return std::nullopt;
        i += run;
    }
    if (!hasYear || (hasDay && !hasMonth) || (hasWeekday && !hasDay))
        return std::nullopt;
    const QRegularExpressionMatch m =
        QRegularExpression(regex + '$', QRegularExpression::CaseInsensitiveOption).match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int year = 0, month = 1, day = 1;
    for (size_t k = 0; k < fields.size(); ++k) {
        const QString piece = m.captured(int(k + 1));
        switch (fields[k]) {
        case Year:
            year = piece.toInt();
            break;
        case Month:
            month = piece.toInt();
            break;
        case MonthName:
            month = 0;
            for (int n = 1; n <= 12 && !month; ++n)
                if (piece.compare(Values::MonthName(n), Qt::CaseInsensitive) == 0
                    || piece.compare(Values::MonthAbbreviation(n), Qt::CaseInsensitive) == 0)
                    month = n;
            break;
        case Day:
            day = piece.toInt();
            break;
        case Ignored:
            break;
        }
    }
    const QDate from(year, month, day);
    if (!from.isValid() || year < 1000 || year > 9998 || year == 1899)
        return std::nullopt;
    // The text must be exactly what the pattern gives for those dates.
    if (Values::Format(QVariant(storedDay(from)), pattern).compare(text, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QDate to = hasDay ? from.addDays(1) : hasMonth ? from.addMonths(1) : from.addYears(1);
    return std::make_pair(from, to);
}

// The terms of a condition joined by And (through parentheses).
void conjuncts(ExprPtr &e, std::vector<ExprPtr *> &out)
{
    if (e->kind == Expr::Binary && e->op == QLatin1String("AND")) {
        conjuncts(e->args[0], out);
        conjuncts(e->args[1], out);
    } else if (e->kind == Expr::Paren) {
        conjuncts(e->args[0], out);
    } else {
        out.push_back(&e);
    }
}

// A condition on a function of a date column is asked as the range of the
// stored dates it holds, which an index on the column serves:
// "Year(Dated) = 2026" reads "Dated >= '2026-01-01' And Dated < '2027-01-01'".
// Dates are stored as "yyyy-mm-dd[ hh:mm:ss]", which sort as the dates do;
// a time alone is stored as "hh:mm:ss" (on 30/12/1899), which sorts among
// the dates of the years whose first two digits are its hour, so a range
// that runs from one such pair of digits into the next ("1999-12-31" to
// "2000-01-01") keeps the condition beside it, and 1899 is not written as a
// range. A year, month or day known only when the statement runs takes its
// range from the YearFrom ... DayTo functions, and the condition stays
// beside it unless RangeIsExact says, once per run, that it may go.
void dateRanges(ExprPtr &condition)
{
    if (!condition)
        return;
    std::vector<ExprPtr *> terms;
    conjuncts(condition, terms);
    for (ExprPtr *slot : terms) {
        Expr &term = **slot;
        if (term.kind == Expr::Binary && term.op == QLatin1String("OR")) {
            dateRanges(term.args[0]);
            dateRanges(term.args[1]);
            continue;
        }
        const int pos = term.pos;
        ExprPtr column, from, to;
        ExprPtr *monthSlot = nullptr;
        if (const DateTerm year = dateTerm(term, "year"); year.column) {
            column = *year.column;
            // With the month of the same column in the same And, a month:
            // the two conditions go together.
            const ExprPtr *monthValue = nullptr;
            for (ExprPtr *other : terms) {
                const DateTerm month = dateTerm(**other, "month");
                if (month.column && sameColumn(**month.column, *column)) {
                    monthValue = month.value;
                    monthSlot = other;
                }
            }
            const auto y = literalWhole(**year.value);
            const auto m = monthValue ? literalWhole(**monthValue) : std::nullopt;
            if (y && (!monthValue || m)) {
                const QDate first(*y, m ? *m : 1, 1);
                if (*y < 1000 || *y > 9998 || *y == 1899 || !first.isValid())
                    continue;
                from = makeText(storedDay(first), pos);
                to = makeText(storedDay(m ? first.addMonths(1) : first.addYears(1)), pos);
            } else if (monthValue) {
                from = makeFunction("MonthFrom", {Clone(*year.value), Clone(*monthValue)}, pos);
                to = makeFunction("MonthTo", {Clone(*year.value), Clone(*monthValue)}, pos);
            } else {
                from = makeFunction("YearFrom", {Clone(*year.value)}, pos);
                to = makeFunction("YearTo", {Clone(*year.value)}, pos);
            }
        } else if (const DateTerm day = dateTerm(term, "datevalue"); day.column) {
            column = *day.column;
            const Expr &value = Unwrapped(**day.value);
            if (value.kind == Expr::Date || value.kind == Expr::String) {
                const QDate d = QDate::fromString(value.text, QStringLiteral("yyyy-MM-dd"));
                if (!d.isValid() || d.year() == 1899 || storedDay(d) != value.text)
                    continue;
                from = makeText(value.text, pos);
                to = makeText(storedDay(d.addDays(1)), pos);
            } else {
                from = makeFunction("DayFrom", {Clone(*day.value)}, pos);
                to = makeFunction("DayTo", {Clone(*day.value)}, pos);
            }
        } else if (term.kind == Expr::Binary && term.op == QLatin1String("=")) {
            // Format(D, "pattern") = "text", both written in the statement.
            for (int side = 0; side < 2 && !column; ++side) {
                const Expr &f = Unwrapped(*term.args[size_t(side)]);
                const Expr &text = Unwrapped(*term.args[size_t(1 - side)]);
                if (!isFunction(f, "format", 2) || !isDateColumn(Unwrapped(*f.args[0]))
                    || Unwrapped(*f.args[1]).kind != Expr::String || text.kind != Expr::String)
                    continue;
                const auto period = formatPeriod(Unwrapped(*f.args[1]).text, text.text);
                if (!period)
                    continue;
                column = f.args[0];
                from = makeText(storedDay(period->first), pos);
                to = makeText(storedDay(period->second), pos);
            }
        }
        if (!column)
            continue;
        ExprPtr condition = *slot;
        if (monthSlot) {
            condition = makeBinary(QStringLiteral("AND"), condition, *monthSlot);
            ExprPtr always = makeExpr(Expr::Boolean, pos, ValueType::Number);
            always->flag = true;
            *monthSlot = always;
        }
        ExprPtr range = makeBinary(QStringLiteral("AND"), makeBinary(QStringLiteral(">="), Clone(column), Clone(from)),
                                   makeBinary(QStringLiteral("<"), Clone(column), Clone(to)));
        ExprPtr both = makeExpr(Expr::Paren, pos, ValueType::Number);
        if (from->kind == Expr::String) {
            if (from->text.left(2) == to->text.left(2))
                both->args = {range};
            else
                both->args = {makeBinary(QStringLiteral("AND"), range, condition)};
        } else {
            ExprPtr exact = makeFunction("RangeIsExact", {from, to}, pos);
            exact->type = ValueType::Number;
            ExprPtr either = makeExpr(Expr::Paren, pos, ValueType::Number);
            either->args = {makeBinary(QStringLiteral("OR"), exact, condition)};
            both->args = {makeBinary(QStringLiteral("AND"), range, either)};
        }
        *slot = both;
    }
}

class NameMapper {
public:
    explicit NameMapper(SchemaLookup *schema) : m_schema(schema) {}

    void select(Select &s, const Scope *outer)
    {
        reuseAliases(s);
        // The subqueries of FROM first: their columns are names of this
        // select.
        for (TableRefPtr &t : s.from)
            subqueries(t, outer);
        Scope scope;
        scope.outer = outer;
        for (const TableRefPtr &t : s.from)
            collectSources(t, scope.sources);
        for (TableRefPtr &t : s.from) {
            markViews(t);
            joinConditions(t, &scope);
        }
        for (SelectItem &item : s.items)
            expr(item.expr, &scope);
        expr(s.where, &scope);
        conditions(s.where);
        for (ExprPtr &g : s.groupBy)
            orderExpr(g, s, &scope);
        expr(s.having, &scope);
        conditions(s.having);
        for (auto &u : s.unions)
            select(*u.second, outer);
        for (OrderItem &o : s.orderBy)
            orderExpr(o.expr, s, &scope);
    }

    void tableRef(TableRefPtr &t, const Scope *scope, const Scope *outer)
    {
        subqueries(t, outer);
        joinConditions(t, scope);
    }

    void expr(ExprPtr &e, const Scope *scope)
    {
        if (!e)
            return;
        if (e->kind == Expr::Name) {
            name(*e, scope);
            return;
        }
        for (ExprPtr &a : e->args)
            expr(a, scope);
        if (e->subquery)
            select(*e->subquery, scope);
        e->type = typeOf(*e);
        if (m_schema)
            dropCaseFolding(*e);
    }

    // The conditions of a statement, once their names are known.
    void conditions(ExprPtr &e)
    {
        if (m_schema)
            dateRanges(e);
    }

private:
    void subqueries(TableRefPtr &t, const Scope *outer)
    {
        if (!t)
            return;
        if (t->kind == TableRef::Join) {
            subqueries(t->left, outer);
            subqueries(t->right, outer);
        } else if (t->kind == TableRef::Subquery) {
            select(*t->subquery, outer);
        }
    }

    void markViews(const TableRefPtr &t)
    {
        if (t->kind == TableRef::Join) {
            markViews(t->left);
            markViews(t->right);
        } else if (t->kind == TableRef::Table) {
            t->view = m_schema && m_schema->IsView(t->name);
        }
    }

    void joinConditions(TableRefPtr &t, const Scope *scope)
    {
        if (!t || t->kind != TableRef::Join)
            return;
        joinConditions(t->left, scope);
        joinConditions(t->right, scope);
        expr(t->on, scope);
        conditions(t->on);
    }

    // An ORDER BY or GROUP BY item may name a result column by its alias.
    void orderExpr(ExprPtr &e, const Select &s, const Scope *scope)
    {
        expr(e, scope);
        if (e->kind != Expr::Name || e->star || e->parts.size() != 1 || !e->source.isEmpty())
            return;
        for (const SelectItem &item : s.items)
            if (!item.alias.isEmpty() && item.alias.compare(e->parts[0], Qt::CaseInsensitive) == 0
                && item.expr->kind != Expr::Name) {
                e->type = item.expr->type;
                e->column = false;
                return;
            }
    }

    void name(Expr &e, const Scope *scope)
    {
        // Without a schema every name is taken for a column.
        e.column = true;
        if (!m_schema || e.star)
            return;
        mapIntoView(e, scope);
        resolve(e, scope);
    }

    bool take(Expr &e, const Source &src, const QString &column)
    {
        if (src.table.isEmpty()) {
            auto it = src.columns.constFind(column.toLower());
            if (it == src.columns.constEnd())
                return false;
            e.type = it->first;
            e.column = it->second;
        } else {
            const auto type = m_schema->ColumnKind(src.table, column);
            if (!type)
                return false;
            e.type = *type;
            // A saved query's computed column has no collation of its own,
            // and a text column counts only when it ignores case itself.
            e.column = *type != ValueType::Unknown
                && (*type != ValueType::Text || m_schema->IgnoresCase(src.table, column));
        }
        e.source = src.refName;
        e.table = src.table;
        return true;
    }

    // The kind of a column: the source its qualifier names, or the first
    // source of the nearest scope that has a column of its name.
    void resolve(Expr &e, const Scope *scope)
    {
        if (e.parts.size() == 2) {
            for (const Scope *s = scope; s; s = s->outer)
                for (const Source &src : s->sources)
                    if (src.refName.compare(e.parts[0], Qt::CaseInsensitive) == 0) {
                        take(e, src, e.parts[1]);
                        return;
                    }
        } else if (e.parts.size() == 1) {
            for (const Scope *s = scope; s; s = s->outer)
                for (const Source &src : s->sources)
                    if (take(e, src, e.parts[0]))
                        return;
        }
    }

    void mapIntoView(Expr &e, const Scope *scope)
    {
        if (e.parts.size() != 2)
            return;
        const QString &qualifier = e.parts[0];
        for (const Scope *s = scope; s; s = s->outer)
            for (const Source &src : s->sources)
                if (src.refName.compare(qualifier, Qt::CaseInsensitive) == 0)
                    return;
        for (const Scope *s = scope; s; s = s->outer) {
            for (const Source &src : s->sources) {
                if (src.table.isEmpty() || !m_schema->IsView(src.table))
                    continue;
                const QString column = m_schema->ViewColumn(src.table, qualifier, e.parts[1]);
                if (!column.isEmpty()) {
                    e.parts = QStringList{src.refName, column};
                    return;
                }
            }
        }
    }

    SchemaLookup *m_schema;
};

} // namespace

void Rewrite(Statement &statement, SchemaLookup *schema)
{
    NameMapper mapper(schema);
    Scope scope;
    switch (statement.kind) {
    case Statement::SelectStatement:
        mapper.select(*statement.select, nullptr);
        break;
    case Statement::Insert:
        if (statement.select)
            mapper.select(*statement.select, nullptr);
        for (auto &row : statement.values)
            for (ExprPtr &v : row)
                mapper.expr(v, &scope);
        break;
    case Statement::Update:
        collectSources(statement.target, scope.sources);
        mapper.tableRef(statement.target, &scope, nullptr);
        for (Assignment &a : statement.assignments)
            mapper.expr(a.value, &scope);
        mapper.expr(statement.where, &scope);
        mapper.conditions(statement.where);
        break;
    case Statement::Delete:
        for (const TableRefPtr &t : statement.from)
            collectSources(t, scope.sources);
        for (TableRefPtr &t : statement.from)
            mapper.tableRef(t, &scope, nullptr);
        mapper.expr(statement.where, &scope);
        mapper.conditions(statement.where);
        break;
    case Statement::Passthrough:
        break;
    }
}

} // namespace Db::Jet
