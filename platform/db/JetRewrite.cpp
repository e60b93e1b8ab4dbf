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
};

struct Scope {
    std::vector<Source> sources;
    const Scope *outer = nullptr;
};

void collectSources(const TableRefPtr &t, std::vector<Source> &out)
{
    if (!t)
        return;
    if (t->kind == TableRef::Join) {
        collectSources(t->left, out);
        collectSources(t->right, out);
    } else if (t->kind == TableRef::Table) {
        out.push_back({t->alias.isEmpty() ? t->name : t->alias, t->name});
    } else {
        out.push_back({t->alias, QString()});
    }
}

class NameMapper {
public:
    explicit NameMapper(SchemaLookup *schema) : m_schema(schema) {}

    void select(Select &s, const Scope *outer)
    {
        reuseAliases(s);
        Scope scope;
        scope.outer = outer;
        for (const TableRefPtr &t : s.from)
            collectSources(t, scope.sources);
        for (TableRefPtr &t : s.from)
            tableRef(t, &scope, outer);
        for (SelectItem &item : s.items)
            expr(item.expr, &scope);
        expr(s.where, &scope);
        for (ExprPtr &g : s.groupBy)
            expr(g, &scope);
        expr(s.having, &scope);
        for (auto &u : s.unions)
            select(*u.second, outer);
        for (OrderItem &o : s.orderBy)
            expr(o.expr, &scope);
    }

    void tableRef(TableRefPtr &t, const Scope *scope, const Scope *outer)
    {
        if (!t)
            return;
        if (t->kind == TableRef::Join) {
            tableRef(t->left, scope, outer);
            tableRef(t->right, scope, outer);
            expr(t->on, scope);
        } else if (t->kind == TableRef::Subquery) {
            select(*t->subquery, outer);
        }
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
    }

private:
    void name(Expr &e, const Scope *scope)
    {
        if (!m_schema || e.star)
            return;
        mapIntoView(e, scope);
        markDate(e, scope);
    }

    // Marks a column that holds dates, so that days added to it count as
    // days: the source its qualifier names, or the first source of the
    // nearest scope that has a column of its name.
    void markDate(Expr &e, const Scope *scope)
    {
        if (e.parts.size() == 2) {
            for (const Scope *s = scope; s; s = s->outer)
                for (const Source &src : s->sources)
                    if (src.refName.compare(e.parts[0], Qt::CaseInsensitive) == 0) {
                        if (!src.table.isEmpty())
                            e.date = m_schema->IsDateColumn(src.table, e.parts[1]).value_or(false);
                        return;
                    }
        } else if (e.parts.size() == 1) {
            for (const Scope *s = scope; s; s = s->outer)
                for (const Source &src : s->sources) {
                    if (src.table.isEmpty())
                        continue;
                    if (const auto isDate = m_schema->IsDateColumn(src.table, e.parts[0])) {
                        e.date = *isDate;
                        return;
                    }
                }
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
