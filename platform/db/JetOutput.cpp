#include "platform/db/JetOutput.h"

#include "platform/db/DbError.h"

namespace Db::Jet {

namespace {

[[noreturn]] void fail(const QString &what, int pos)
{
    throw Error(Error::Kind::Translation, QStringLiteral("%1 at position %2 of the SQL text.").arg(what).arg(pos + 1));
}

QString quoteName(const QString &name)
{
    return '"' + QString(name).replace('"', QLatin1String("\"\"")) + '"';
}

QString quoteText(const QString &text)
{
    return '\'' + QString(text).replace('\'', QLatin1String("''")) + '\'';
}

bool isNativeAggregate(const QString &lowerName)
{
    return lowerName == QLatin1String("count") || lowerName == QLatin1String("sum") || lowerName == QLatin1String("avg")
        || lowerName == QLatin1String("min") || lowerName == QLatin1String("max");
}

// Whether an expression is a date: a #date# literal, a column that holds
// dates, a function that gives a date, or such a date with days added or
// taken away.
bool isDateExpr(const Expr &e)
{
    switch (e.kind) {
    case Expr::Date:
        return true;
    case Expr::Name:
        return e.date;
    case Expr::Paren:
        return isDateExpr(*e.args[0]);
    case Expr::Function: {
        static const char *const dateFunctions[] = {"date", "now", "time", "datevalue", "cdate", "dateadd"};
        const QString lower = e.text.toLower();
        for (const char *f : dateFunctions)
            if (lower == QLatin1String(f))
                return true;
        return false;
    }
    case Expr::Binary:
        if (e.op == QLatin1String("+"))
            return isDateExpr(*e.args[0]) != isDateExpr(*e.args[1]);
        if (e.op == QLatin1String("-"))
            return isDateExpr(*e.args[0]) && !isDateExpr(*e.args[1]);
        return false;
    default:
        return false;
    }
}

void collectLeaves(const TableRefPtr &t, std::vector<TableRefPtr> &out)
{
    if (t->kind == TableRef::Join) {
        collectLeaves(t->left, out);
        collectLeaves(t->right, out);
    } else {
        out.push_back(t);
    }
}

QString refName(const TableRef &t) { return t.alias.isEmpty() ? t.name : t.alias; }

class Writer {
public:
    QString statement(const Statement &s)
    {
        switch (s.kind) {
        case Statement::SelectStatement:
            return select(*s.select);
        case Statement::Insert:
            return insert(s);
        case Statement::Update:
            return update(s);
        case Statement::Delete:
            return deleteStatement(s);
        case Statement::Passthrough:
            return s.text;
        }
        return {};
    }

private:
    QString select(const Select &s)
    {
        QString out = core(s, true);
        for (const auto &u : s.unions) {
            if (u.second->top >= 0 || !u.second->orderBy.empty())
                fail(QStringLiteral("TOP or ORDER BY inside a UNION is not supported"), 0);
            out += ' ' + u.first + ' ' + core(*u.second, false);
        }
        if (!s.orderBy.empty()) {
            QStringList order;
            for (const OrderItem &o : s.orderBy)
                order << expr(o.expr) + (o.descending ? QStringLiteral(" DESC") : QString());
            out += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        }
        if (s.top >= 0) {
            if (!s.unions.empty())
                fail(QStringLiteral("TOP in a UNION is not supported"), 0);
            out += QStringLiteral(" LIMIT ") + QString::number(s.top);
        }
        return out;
    }

    QString core(const Select &s, bool first)
    {
        Q_UNUSED(first);
        QString out = QStringLiteral("SELECT ");
        // DISTINCTROW has no effect on a query of one table; over a join the
        // rows shown are made distinct.
        const bool oneTable = s.from.size() == 1 && s.from[0]->kind == TableRef::Table;
        if (s.distinct || (s.distinctRow && !oneTable))
            out += QStringLiteral("DISTINCT ");
        QStringList items;
        int exprNumber = 1000;
        for (const SelectItem &item : s.items) {
            QString text = expr(item.expr);
            QString alias = item.alias;
            const Expr *inner = item.expr.get();
            while (inner->kind == Expr::Paren)
                inner = inner->args[0].get();
            if (alias.isEmpty() && inner != item.expr.get() && inner->kind == Expr::Name && !inner->star)
                alias = inner->parts.last(); // (Table.Column) keeps the column's name
            else if (alias.isEmpty() && inner->kind != Expr::Name && inner->kind != Expr::Star)
                alias = defaultName(*inner, &exprNumber);
            if (!alias.isEmpty())
                text += QStringLiteral(" AS ") + quoteName(alias);
            items << text;
        }
        out += items.join(QStringLiteral(", "));
        if (!s.from.empty()) {
            QStringList from;
            for (const TableRefPtr &t : s.from)
                from << tableRef(*t);
            out += QStringLiteral(" FROM ") + from.join(QStringLiteral(", "));
        }
        if (s.where)
            out += QStringLiteral(" WHERE ") + expr(s.where);
        if (!s.groupBy.empty()) {
            QStringList group;
            for (const ExprPtr &g : s.groupBy)
                group << expr(g);
            out += QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", "));
        }
        if (s.having)
            out += QStringLiteral(" HAVING ") + expr(s.having);
        return out;
    }

    // The name the dialect gives a result column without an alias:
    // SumOfAmount for an aggregate of one column, else Expr1000, Expr1001, ...
    static QString defaultName(const Expr &e, int *number)
    {
        if (e.kind == Expr::Function && e.args.size() == 1 && e.args[0]->kind == Expr::Name && !e.args[0]->star) {
            const QString lower = e.text.toLower();
            if (isNativeAggregate(lower) || lower == QLatin1String("first") || lower == QLatin1String("last")) {
                QString fn = e.text.toLower();
                fn[0] = fn[0].toUpper();
                return fn + QStringLiteral("Of") + e.args[0]->parts.last();
            }
        }
        return QStringLiteral("Expr%1").arg((*number)++);
    }

    QString tableRef(const TableRef &t)
    {
        switch (t.kind) {
        case TableRef::Table:
            return quoteName(t.name) + (t.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + quoteName(t.alias));
        case TableRef::Subquery:
            return '(' + select(*t.subquery) + ')'
                + (t.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + quoteName(t.alias));
        case TableRef::Join: {
            QString right = tableRef(*t.right);
            if (t.right->kind == TableRef::Join)
                right = '(' + right + ')';
            return tableRef(*t.left) + ' ' + t.joinType + QStringLiteral(" JOIN ") + right + QStringLiteral(" ON ")
                + expr(t.on);
        }
        }
        return {};
    }

    QString insert(const Statement &s)
    {
        QString out = QStringLiteral("INSERT INTO ") + quoteName(s.table);
        if (!s.columns.isEmpty()) {
            QStringList cols;
            for (const QString &c : s.columns)
                cols << quoteName(c);
            out += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + ')';
        }
        if (s.select)
            return out + ' ' + select(*s.select);
        QStringList rows;
        for (const auto &row : s.values) {
            QStringList values;
            for (const ExprPtr &v : row)
                values << expr(v);
            rows << '(' + values.join(QStringLiteral(", ")) + ')';
        }
        return out + QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
    }

    QString update(const Statement &s)
    {
        std::vector<TableRefPtr> leaves;
        collectLeaves(s.target, leaves);
        std::vector<ExprPtr> conditions;
        if (s.target->kind == TableRef::Join)
            joinConditions(s.target, conditions);

        // The table written is the one the SET columns name (the first
        // table when they name none).
        TableRefPtr written;
        for (const Assignment &a : s.assignments) {
            if (a.target->parts.size() < 2)
                continue;
            const QString qualifier = a.target->parts[a.target->parts.size() - 2];
            TableRefPtr match;
            for (const TableRefPtr &leaf : leaves)
                if (leaf->kind == TableRef::Table && refName(*leaf).compare(qualifier, Qt::CaseInsensitive) == 0)
                    match = leaf;
            if (!match)
                fail(QStringLiteral("SET names the column %1 of a table the UPDATE does not name").arg(a.target->parts.join('.')),
                     a.target->pos);
            if (written && written != match)
                fail(QStringLiteral("An UPDATE can set the columns of one table only"), a.target->pos);
            written = match;
        }
        if (!written)
            written = leaves.front();
        if (written->kind != TableRef::Table)
            fail(QStringLiteral("An UPDATE must write a table"), 0);

        QString out = QStringLiteral("UPDATE ") + tableRef(*written) + QStringLiteral(" SET ");
        QStringList sets;
        for (const Assignment &a : s.assignments)
            sets << quoteName(a.target->parts.last()) + QStringLiteral(" = ") + expr(a.value);
        out += sets.join(QStringLiteral(", "));
        QStringList others;
        for (const TableRefPtr &leaf : leaves)
            if (leaf != written)
                others << tableRef(*leaf);
        if (!others.isEmpty())
            out += QStringLiteral(" FROM ") + others.join(QStringLiteral(", "));
        QStringList where;
        for (const ExprPtr &c : conditions)
            where << expr(c);
        if (s.where)
            where << expr(s.where);
        if (where.size() == 1)
            out += QStringLiteral(" WHERE ") + where.front();
        else if (!where.isEmpty())
            out += QStringLiteral(" WHERE (") + where.join(QStringLiteral(") AND (")) + ')';
        return out;
    }

    // The ON conditions of a tree of inner joins, which a joined UPDATE
    // applies as conditions of its rows.
    void joinConditions(const TableRefPtr &t, std::vector<ExprPtr> &out)
    {
        if (t->kind != TableRef::Join)
            return;
        if (t->joinType != QLatin1String("INNER"))
            fail(QStringLiteral("An UPDATE over a %1 JOIN is not supported").arg(t->joinType), t->on ? t->on->pos : 0);
        joinConditions(t->left, out);
        joinConditions(t->right, out);
        out.push_back(t->on);
    }

    QString deleteStatement(const Statement &s)
    {
        std::vector<TableRefPtr> leaves;
        for (const TableRefPtr &t : s.from)
            collectLeaves(t, leaves);
        const bool single = s.from.size() == 1 && s.from[0]->kind == TableRef::Table;
        if (single) {
            const TableRef &t = *s.from[0];
            if (!s.deleteTarget.isEmpty() && refName(t).compare(s.deleteTarget, Qt::CaseInsensitive) != 0
                && t.name.compare(s.deleteTarget, Qt::CaseInsensitive) != 0)
                fail(QStringLiteral("DELETE %1.* names a table the statement does not read").arg(s.deleteTarget), 0);
            QString out = QStringLiteral("DELETE FROM ") + tableRef(t);
            if (s.where)
                out += QStringLiteral(" WHERE ") + expr(s.where);
            return out;
        }
        if (s.deleteTarget.isEmpty())
            fail(QStringLiteral("A DELETE over several tables must name the table whose rows go (DELETE t.* FROM ...)"), 0);
        TableRefPtr target;
        for (const TableRefPtr &leaf : leaves)
            if (leaf->kind == TableRef::Table && refName(*leaf).compare(s.deleteTarget, Qt::CaseInsensitive) == 0)
                target = leaf;
        if (!target)
            fail(QStringLiteral("DELETE %1.* names a table the statement does not read").arg(s.deleteTarget), 0);
        QStringList from;
        for (const TableRefPtr &t : s.from)
            from << tableRef(*t);
        QString inner = QStringLiteral("SELECT ") + quoteName(refName(*target)) + QStringLiteral(".rowid FROM ")
            + from.join(QStringLiteral(", "));
        if (s.where)
            inner += QStringLiteral(" WHERE ") + expr(s.where);
        return QStringLiteral("DELETE FROM ") + quoteName(target->name) + QStringLiteral(" WHERE rowid IN (") + inner + ')';
    }

    QString expr(const ExprPtr &e)
    {
        switch (e->kind) {
        case Expr::Number:
            return e->text;
        case Expr::String:
        case Expr::Date:
            return quoteText(e->text);
        case Expr::Null:
            return QStringLiteral("NULL");
        case Expr::Boolean:
            return e->flag ? QStringLiteral("1") : QStringLiteral("0");
        case Expr::Param:
            return QStringLiteral("?");
        case Expr::Name: {
            QStringList parts;
            for (const QString &p : e->parts)
                parts << quoteName(p);
            return parts.join('.') + (e->star ? QStringLiteral(".*") : QString());
        }
        case Expr::Star:
            return QStringLiteral("*");
        case Expr::Unary:
            if (e->op == QLatin1String("NOT"))
                return QStringLiteral("(NOT ") + expr(e->args[0]) + ')';
            return '(' + e->op + expr(e->args[0]) + ')';
        case Expr::Binary:
            return binary(*e);
        case Expr::IsNull:
            return '(' + expr(e->args[0]) + (e->negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
        case Expr::Between:
            return '(' + expr(e->args[0]) + (e->negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN "))
                + expr(e->args[1]) + QStringLiteral(" AND ") + expr(e->args[2]) + ')';
        case Expr::In: {
            QString list;
            if (e->subquery) {
                list = select(*e->subquery);
            } else {
                QStringList items;
                for (size_t k = 1; k < e->args.size(); ++k)
                    items << expr(e->args[k]);
                list = items.join(QStringLiteral(", "));
            }
            return '(' + expr(e->args[0]) + (e->negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + list
                + QStringLiteral("))");
        }
        case Expr::Function:
            return function(*e);
        case Expr::Paren:
            return '(' + expr(e->args[0]) + ')';
        case Expr::Subquery:
            return '(' + select(*e->subquery) + ')';
        case Expr::Exists:
            return QStringLiteral("EXISTS (") + select(*e->subquery) + ')';
        }
        return {};
    }

    QString binary(const Expr &e)
    {
        const QString l = expr(e.args[0]);
        const QString r = expr(e.args[1]);
        if (e.op == QLatin1String("&"))
            return QStringLiteral("jet_concat(") + l + QStringLiteral(", ") + r + ')';
        // Dates are stored as texts, which the engine's + and - would read as
        // their year. A date known as such (a #date# literal, a date column,
        // Date(), Now(), a date function) counts in days, as the dialect does.
        if (e.op == QLatin1String("+") || e.op == QLatin1String("-")) {
            const bool leftDate = isDateExpr(*e.args[0]);
            const bool rightDate = isDateExpr(*e.args[1]);
            const auto number = [](const QString &x) { return QStringLiteral("jet_cdbl(") + x + ')'; };
            if (leftDate && rightDate && e.op == QLatin1String("-"))
                return '(' + number(l) + QStringLiteral(" - ") + number(r) + ')';
            if (leftDate && !rightDate)
                return QStringLiteral("jet_cdate(") + number(l) + ' ' + e.op + ' ' + number(r) + ')';
            if (rightDate && !leftDate && e.op == QLatin1String("+"))
                return QStringLiteral("jet_cdate(") + number(l) + QStringLiteral(" + ") + number(r) + ')';
            if (leftDate || rightDate)
                fail(QStringLiteral("A date can only have days added or taken away, or another date taken away"), e.pos);
        }
        if (e.op == QLatin1String("LIKE"))
            return (e.negated ? QStringLiteral("(NOT jet_like(") : QStringLiteral("(jet_like(")) + l + QStringLiteral(", ")
                + r + QStringLiteral("))");
        if (e.op == QLatin1String("MOD"))
            return '(' + l + QStringLiteral(" % ") + r + ')';
        if (e.op == QLatin1String("^"))
            return QStringLiteral("pow(") + l + QStringLiteral(", ") + r + ')';
        // Division of the dialect is always in floating point; \ divides
        // whole numbers, rounding the operands first.
        if (e.op == QLatin1String("/"))
            return '(' + l + QStringLiteral(" * 1.0 / ") + r + ')';
        if (e.op == QLatin1String("\\"))
            return QStringLiteral("(CAST(round(") + l + QStringLiteral(") AS INTEGER) / CAST(round(") + r
                + QStringLiteral(") AS INTEGER))");
        return '(' + l + ' ' + e.op + ' ' + r + ')';
    }

    QString function(const Expr &e)
    {
        const QString lower = e.text.toLower();
        QStringList args;
        for (const ExprPtr &a : e.args)
            args << expr(a);
        const QString distinct = e.distinct ? QStringLiteral("DISTINCT ") : QString();
        if (isNativeAggregate(lower)) {
            if (e.args.size() != 1)
                fail(QStringLiteral("%1 takes one argument").arg(e.text), e.pos);
            if (e.args[0]->kind == Expr::Star && lower != QLatin1String("count"))
                fail(QStringLiteral("* is not an argument of %1").arg(e.text), e.args[0]->pos);
            return lower + '(' + distinct + args.join(QStringLiteral(", ")) + ')';
        }
        for (const ExprPtr &a : e.args)
            if (a->kind == Expr::Star)
                fail(QStringLiteral("* is not an argument of %1").arg(e.text), a->pos);
        if (e.distinct)
            fail(QStringLiteral("DISTINCT is not allowed in %1").arg(e.text), e.pos);
        return QStringLiteral("jet_") + lower + '(' + args.join(QStringLiteral(", ")) + ')';
    }
};

} // namespace

QString WriteSqlite(const Statement &statement)
{
    return Writer().statement(statement);
}

} // namespace Db::Jet
