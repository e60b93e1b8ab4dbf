#include "platform/db/JetRewrite.h"

#include <QHash>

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
    const Expr *e = item.expr.get();
    while (e->kind == Expr::Paren)
        e = e->args[0].get();
    return e->kind == Expr::Name && !e->star ? e->parts.last() : QString();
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

bool isNumberLike(ValueType t) { return t == ValueType::Number || t == ValueType::Boolean; }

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
            if (isNumberLike(l) && isNumberLike(r))
                return ValueType::Number;
            if ((l == ValueType::Date && isNumberLike(r)) || (isNumberLike(l) && r == ValueType::Date))
                return ValueType::Date;
            if (l == ValueType::Text && r == ValueType::Text)
                return ValueType::Text;
            return ValueType::Unknown;
        }
        if (e.op == QLatin1String("-")) {
            if (l == ValueType::Date && isNumberLike(r))
                return ValueType::Date;
            if ((isNumberLike(l) || l == ValueType::Date) && (isNumberLike(r) || r == ValueType::Date))
                return ValueType::Number;
            return ValueType::Unknown;
        }
        return ValueType::Number; // * / \ Mod ^, comparisons, And, Or, Like
    }
    default:
        return ValueType::Unknown;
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
        for (ExprPtr &g : s.groupBy)
            orderExpr(g, s, &scope);
        expr(s.having, &scope);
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
            // A saved query's computed column has no collation of its own.
            e.column = *type != ValueType::Unknown;
        }
        e.source = src.refName;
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
        break;
    case Statement::Delete:
        for (const TableRefPtr &t : statement.from)
            collectSources(t, scope.sources);
        for (TableRefPtr &t : statement.from)
            mapper.tableRef(t, &scope, nullptr);
        mapper.expr(statement.where, &scope);
        break;
    case Statement::Passthrough:
        break;
    }
}

} // namespace Db::Jet
