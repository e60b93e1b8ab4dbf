#include "platform/db/JetOutput.h"

#include "platform/db/DbError.h"

#include <QRegularExpression>

#include <algorithm>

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

// A column of a source compares with the column's own collation (every text
// column ignores case); anything else that may be a text needs telling.
bool isColumn(const Expr &e)
{
    const Expr &x = Unwrapped(e);
    return x.kind == Expr::Name && x.column;
}

bool isComparison(const QString &op)
{
    return op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") || op == QLatin1String(">")
        || op == QLatin1String("<=") || op == QLatin1String(">=");
}

bool hasAggregate(const ExprPtr &e)
{
    if (!e)
        return false;
    if (e->kind == Expr::Function && IsAggregateName(e->text.toLower()))
        return true;
    for (const ExprPtr &a : e->args)
        if (hasAggregate(a))
            return true;
    return false;
}

// A whole or decimal number written as a literal, other than 0.
bool isNonZeroLiteral(const Expr &e)
{
    const Expr &x = Unwrapped(e);
    return x.kind == Expr::Number && x.text.toDouble() != 0;
}

const QString kRank = QStringLiteral("tarvo_rank");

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
    explicit Writer(bool server, SchemaLookup *schema = nullptr) : m_server(server), m_schema(schema) {}

    Translation statement(const Statement &s)
    {
        m_parameters = s.parameters;
        switch (s.kind) {
        case Statement::SelectStatement:
            m_types = &m_out.resultTypes;
            m_out.sql = select(*s.select, true);
            break;
        case Statement::Insert:
            m_out.writtenTable = s.table;
            m_out.sql = insert(s);
            break;
        case Statement::Update:
            m_out.sql = update(s);
            break;
        case Statement::Delete:
            m_out.sql = deleteStatement(s);
            break;
        case Statement::Passthrough:
            m_out.sql = s.text;
            break;
        }
        return m_out;
    }

private:
    // A name as the engine knows it.
    QString ident(const QString &n) const
    {
        if (!m_server)
            return quoteName(n);
        return quoteName(m_schema ? m_schema->ServerName(n) : n.toLower());
    }
    // A column of a table as the engine knows it.
    QString columnIdent(const QString &table, const QString &column) const
    {
        if (!m_server || !m_schema || table.isEmpty())
            return ident(column);
        return quoteName(m_schema->ServerColumnName(table, column));
    }
    QString caseBlind() const { return m_server ? QStringLiteral(" COLLATE tarvo_nocase") : QStringLiteral(" COLLATE NOCASE"); }
    // Null sorts before every value, as it does in the file.
    QString direction(bool descending) const
    {
        if (!m_server)
            return descending ? QStringLiteral(" DESC") : QString();
        return descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST");
    }
    QString rowAddress() const { return m_server ? QStringLiteral("ctid") : QStringLiteral("rowid"); }

    const bool m_server;
    SchemaLookup *m_schema;
    Translation m_out;
    int m_parameters = 0;
    int m_derived = 0; // derived tables named so far
    // Where the kinds of the result columns go, while the outermost select
    // list is written.
    QHash<QString, ValueType> *m_types = nullptr;

    QString select(const Select &s, bool outermost = false)
    {
        if (s.top >= 0 && !s.orderBy.empty() && !m_server)
            return topWithTies(s, outermost);
        m_types = outermost ? &m_out.resultTypes : nullptr;
        QString out = core(s);
        for (const auto &u : s.unions) {
            if (u.second->top >= 0 || !u.second->orderBy.empty())
                fail(QStringLiteral("TOP or ORDER BY inside a UNION is not supported"), 0);
            out += ' ' + u.first + ' ' + core(*u.second);
        }
        if (!s.orderBy.empty()) {
            QStringList order;
            for (const OrderItem &o : s.orderBy)
                order << orderTerm(o.expr, s, false) + direction(o.descending);
            out += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        }
        if (s.top >= 0) {
            if (!s.unions.empty())
                fail(QStringLiteral("TOP in a UNION is not supported"), 0);
            if (m_server && !s.orderBy.empty())
                out += QStringLiteral(" FETCH FIRST ") + QString::number(s.top) + QStringLiteral(" ROWS WITH TIES");
            else
                out += QStringLiteral(" LIMIT ") + QString::number(s.top);
        }
        return out;
    }

    // TOP n under an ORDER BY keeps the rows tied with the n-th: the rows are
    // ranked by the order and those ranked n or better are kept. The rank is
    // a helper column at the end of the outermost result; inside another
    // statement the result columns are named one by one instead.
    QString topWithTies(const Select &s, bool outermost)
    {
        if (!s.unions.empty())
            fail(QStringLiteral("TOP in a UNION is not supported"), 0);
        Select inner = s;
        inner.top = -1;
        inner.orderBy.clear();
        if (s.distinct) {
            // Distinct rows are the groups of all shown values, ranked after
            // grouping.
            if (!s.groupBy.empty() || s.having)
                fail(QStringLiteral("TOP with DISTINCT and GROUP BY is not supported"), 0);
            inner.distinct = false;
            for (const SelectItem &item : s.items) {
                if (Unwrapped(*item.expr).star || Unwrapped(*item.expr).kind == Expr::Star)
                    fail(QStringLiteral("TOP with DISTINCT over * is not supported"), item.expr->pos);
                inner.groupBy.push_back(item.expr);
            }
        }
        QStringList order;
        for (const OrderItem &o : s.orderBy)
            order << orderTerm(o.expr, s, true) + direction(o.descending);
        const QString rank = QStringLiteral("rank() OVER (ORDER BY ") + order.join(QStringLiteral(", ")) + QStringLiteral(") AS ")
            + ident(kRank);
        const QString keep = QStringLiteral(" WHERE ") + ident(kRank) + QStringLiteral(" <= ") + QString::number(s.top)
            + QStringLiteral(" ORDER BY ") + ident(kRank);
        if (outermost) {
            m_types = &m_out.resultTypes;
            const QString text = core(inner, rank);
            m_out.hiddenColumns = 1;
            return QStringLiteral("SELECT * FROM (") + text + ')' + keep;
        }
        QStringList names;
        m_types = nullptr;
        const QString text = core(inner, rank, &names);
        QStringList shown;
        for (int k = 0; k < names.size(); ++k) {
            if (names[k].isEmpty())
                fail(QStringLiteral("TOP inside another statement needs named columns, not *"), 0);
            shown << ident(QStringLiteral("tarvo_c%1").arg(k + 1)) + QStringLiteral(" AS ") + ident(names[k]);
        }
        return QStringLiteral("SELECT ") + shown.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + text + ')' + keep;
    }

    // One item of an ORDER BY or GROUP BY. A text that is no column sorts
    // and groups without regard to case, as columns do. Inside a window the
    // position of a result column or its alias stands for its expression.
    QString orderTerm(const ExprPtr &e, const Select &s, bool inWindow)
    {
        const int k = itemNamed(*e, s);
        const SelectItem *item = k >= 0 ? &s.items[size_t(k)] : nullptr;
        const Expr &shown = item ? *item->expr : *e;
        QString text = item && inWindow ? expr(item->expr) : expr(e);
        // On the server the item named carries the collation itself.
        if (!isColumn(shown) && MayBeText(shown) && !(m_server && item && !inWindow))
            text += caseBlind();
        return text;
    }

    // The select item an ORDER BY or GROUP BY term names by its place or
    // its alias, or -1.
    static int itemNamed(const Expr &e, const Select &s)
    {
        const Expr &x = Unwrapped(e);
        int found = -1;
        if (x.kind == Expr::Number) {
            const int k = x.text.toInt();
            if (k >= 1 && k <= int(s.items.size()))
                found = k - 1;
        } else if (x.kind == Expr::Name && !x.column && x.parts.size() == 1) {
            for (size_t i = 0; i < s.items.size(); ++i)
                if (s.items[i].alias.compare(x.parts[0], Qt::CaseInsensitive) == 0)
                    found = int(i);
        }
        return found;
    }

    // The select items that sort or group without regard to case on the
    // server by a collation of their own: those an ORDER BY names by place
    // or alias, and those a GROUP BY or ORDER BY repeats (the server
    // matches such a term with an item only as written).
    std::vector<bool> caseBlindItems(const Select &s)
    {
        std::vector<bool> out(s.items.size(), false);
        if (!m_server)
            return out;
        const auto needs = [](const Expr &e) { return !isColumn(e) && MayBeText(e); };
        QStringList written;
        const auto mark = [&](const ExprPtr &term) {
            const int k = itemNamed(*term, s);
            if (k >= 0) {
                out[size_t(k)] = out[size_t(k)] || needs(*s.items[size_t(k)].expr);
                return;
            }
            if (!needs(*term))
                return;
            if (written.isEmpty())
                for (const SelectItem &item : s.items)
                    written << expr(item.expr);
            const QString text = expr(term);
            for (int i = 0; i < written.size(); ++i)
                out[size_t(i)] = out[size_t(i)] || written[i] == text;
        };
        for (const ExprPtr &g : s.groupBy)
            mark(g);
        if (s.unions.empty())
            for (const OrderItem &o : s.orderBy)
                mark(o.expr);
        return out;
    }

    // The tables whose records a DISTINCTROW makes distinct: those whose
    // fields the select list shows. Empty when it changes nothing; nothing
    // when the records cannot be told apart (a saved query), in which case
    // the shown values are made distinct.
    std::optional<QStringList> distinctRowKeys(const Select &s)
    {
        std::vector<TableRefPtr> leaves;
        for (const TableRefPtr &t : s.from)
            collectLeaves(t, leaves);
        if (leaves.size() < 2 || !s.groupBy.empty() || s.having)
            return QStringList();
        QStringList shown;
        bool all = false, unknown = false;
        for (const SelectItem &item : s.items) {
            if (hasAggregate(item.expr))
                return QStringList();
            shownSources(item.expr, &shown, &all, &unknown);
        }
        if (all)
            return QStringList();
        if (unknown)
            return std::nullopt;
        QStringList keys;
        for (const TableRefPtr &leaf : leaves) {
            const QString ref = refName(*leaf);
            if (!shown.contains(ref.toLower()))
                continue;
            if (leaf->kind != TableRef::Table || leaf->view)
                return std::nullopt;
            keys << ident(ref) + '.' + rowAddress();
        }
        if (keys.size() == int(leaves.size()))
            return QStringList();
        return keys;
    }

    static void shownSources(const ExprPtr &e, QStringList *shown, bool *all, bool *unknown)
    {
        if (!e)
            return;
        if (e->kind == Expr::Star) {
            *all = true;
        } else if (e->kind == Expr::Name) {
            QString source = e->star || e->parts.size() >= 2 ? e->parts[e->parts.size() - (e->star ? 1 : 2)] : e->source;
            if (source.isEmpty())
                *unknown = true;
            else if (!shown->contains(source.toLower()))
                *shown << source.toLower();
        } else if (e->subquery) {
            *unknown = true;
        }
        for (const ExprPtr &a : e->args)
            shownSources(a, shown, all, unknown);
    }

    // One select without its ORDER BY. `extra` is a further result column
    // at the end; with `names` given, the items are named tarvo_c1, ... and
    // their own names go there.
    QString core(const Select &s, const QString &extra = QString(), QStringList *names = nullptr)
    {
        // Only the outermost select list names the result.
        QHash<QString, ValueType> *types = m_types;
        m_types = nullptr;
        QString out = QStringLiteral("SELECT ");
        std::optional<QStringList> rowKeys;
        if (s.distinctRow && !s.distinct)
            rowKeys = distinctRowKeys(s);
        if (s.distinct || (s.distinctRow && !rowKeys))
            out += QStringLiteral("DISTINCT ");
        QStringList items;
        int exprNumber = 1000;
        const std::vector<bool> blind = caseBlindItems(s);
        for (const SelectItem &item : s.items) {
            QString text = expr(item.expr);
            if (blind[size_t(&item - s.items.data())])
                text += caseBlind();
            QString alias = item.alias;
            const Expr *inner = item.expr.get();
            while (inner->kind == Expr::Paren)
                inner = inner->args[0].get();
            if (alias.isEmpty() && inner != item.expr.get() && inner->kind == Expr::Name && !inner->star)
                alias = inner->parts.last(); // (Table.Column) keeps the column's name
            else if (alias.isEmpty() && inner->kind != Expr::Name && inner->kind != Expr::Star)
                alias = defaultName(*inner, &exprNumber);
            const QString name = !alias.isEmpty() ? alias
                : inner->kind == Expr::Name && !inner->star ? inner->parts.last() : QString();
            if (types && !name.isEmpty()) {
                types->insert(name.toLower(), item.expr->type);
                // A column shown as it is keeps the name its table gives it.
                if (!alias.isEmpty() || !inner->column || inner->table.isEmpty())
                    m_out.resultNames.insert(name.toLower(), name);
            }
            if (names) {
                *names << name;
                alias = QStringLiteral("tarvo_c%1").arg(names->size());
            }
            if (!alias.isEmpty())
                text += QStringLiteral(" AS ") + ident(alias);
            items << text;
        }
        if (!extra.isEmpty())
            items << extra;
        out += items.join(QStringLiteral(", "));
        if (!s.from.empty()) {
            QStringList from;
            for (const TableRefPtr &t : s.from)
                from << tableRef(*t);
            out += QStringLiteral(" FROM ") + from.join(QStringLiteral(", "));
        }
        if (s.where)
            out += QStringLiteral(" WHERE ") + cond(s.where);
        if (!s.groupBy.empty()) {
            QStringList group;
            for (const ExprPtr &g : s.groupBy)
                group << orderTerm(g, s, true);
            out += QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", "));
        } else if (rowKeys && !rowKeys->isEmpty()) {
            QStringList keys = *rowKeys;
            // The server groups only by what it is told; the shown values
            // follow from the rows anyway.
            if (m_server)
                for (const SelectItem &item : s.items)
                    keys << expr(item.expr);
            out += QStringLiteral(" GROUP BY ") + keys.join(QStringLiteral(", "));
        }
        if (s.having)
            out += QStringLiteral(" HAVING ") + cond(s.having);
        return out;
    }

    // The name the dialect gives a result column without an alias:
    // SumOfAmount for an aggregate of one column, else Expr1000, Expr1001, ...
    static QString defaultName(const Expr &e, int *number)
    {
        if (e.kind == Expr::Function && e.args.size() == 1 && e.args[0]->kind == Expr::Name && !e.args[0]->star) {
            const QString lower = e.text.toLower();
            if (IsAggregateName(lower)) {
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
            return ident(t.name) + (t.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + ident(t.alias));
        case TableRef::Subquery:
            // The server names every derived table.
            if (t.alias.isEmpty() && m_server)
                return '(' + select(*t.subquery) + QStringLiteral(") AS ") + ident(QStringLiteral("tarvo_from%1").arg(++m_derived));
            return '(' + select(*t.subquery) + ')'
                + (t.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + ident(t.alias));
        case TableRef::Join: {
            QString right = tableRef(*t.right);
            if (t.right->kind == TableRef::Join)
                right = '(' + right + ')';
            return tableRef(*t.left) + ' ' + t.joinType + QStringLiteral(" JOIN ") + right + QStringLiteral(" ON ")
                + cond(t.on);
        }
        }
        return {};
    }

    QString insert(const Statement &s)
    {
        QString out = QStringLiteral("INSERT INTO ") + ident(s.table);
        if (!s.columns.isEmpty()) {
            QStringList cols;
            for (const QString &c : s.columns)
                cols << columnIdent(s.table, c);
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

        m_out.writtenTable = written->name;
        QString out = QStringLiteral("UPDATE ") + tableRef(*written) + QStringLiteral(" SET ");
        QStringList sets;
        for (const Assignment &a : s.assignments)
            sets << columnIdent(written->name, a.target->parts.last()) + QStringLiteral(" = ") + expr(a.value);
        out += sets.join(QStringLiteral(", "));
        QStringList others;
        for (const TableRefPtr &leaf : leaves)
            if (leaf != written)
                others << tableRef(*leaf);
        if (!others.isEmpty())
            out += QStringLiteral(" FROM ") + others.join(QStringLiteral(", "));
        QStringList where;
        for (const ExprPtr &c : conditions)
            where << cond(c);
        if (s.where)
            where << cond(s.where);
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
            m_out.writtenTable = t.name;
            QString out = QStringLiteral("DELETE FROM ") + tableRef(t);
            if (s.where)
                out += QStringLiteral(" WHERE ") + cond(s.where);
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
        if (target->view)
            fail(QStringLiteral("DELETE %1.* over a join needs a table, not a saved query").arg(s.deleteTarget), 0);
        m_out.writtenTable = target->name;
        QStringList from;
        for (const TableRefPtr &t : s.from)
            from << tableRef(*t);
        QString inner = QStringLiteral("SELECT ") + ident(refName(*target)) + '.' + rowAddress() + QStringLiteral(" FROM ")
            + from.join(QStringLiteral(", "));
        if (s.where)
            inner += QStringLiteral(" WHERE ") + cond(s.where);
        return QStringLiteral("DELETE FROM ") + ident(target->name) + QStringLiteral(" WHERE ") + rowAddress() + QStringLiteral(" IN (") + inner + ')';
    }

    // What an expression gives on the server: a truth (a comparison, And,
    // Or, Not, Like, In, Between, Is Null, Exists, IsNull) or a value. The
    // file keeps truths as the numbers 1 and 0, and yes/no columns as
    // numbers too; the server keeps truths apart from numbers, so each is
    // turned into the other where the statement asks for the other.
    static bool isTruth(const Expr &e)
    {
        const Expr &x = Unwrapped(e);
        switch (x.kind) {
        case Expr::Binary:
            return isComparison(x.op) || x.op == QLatin1String("AND") || x.op == QLatin1String("OR")
                || x.op == QLatin1String("LIKE");
        case Expr::Unary:
            return x.op == QLatin1String("NOT");
        case Expr::IsNull:
        case Expr::Between:
        case Expr::In:
        case Expr::Exists:
            return true;
        case Expr::Function:
            return x.text.compare(QLatin1String("isnull"), Qt::CaseInsensitive) == 0
                || x.text.compare(QLatin1String("rangeisexact"), Qt::CaseInsensitive) == 0;
        default:
            return false;
        }
    }

    // An expression as a value: a truth as 1, 0 or Null.
    QString expr(const ExprPtr &e)
    {
        if (!m_server)
            return natural(e);
        if (Unwrapped(*e).kind == Expr::Boolean)
            return Unwrapped(*e).flag ? QStringLiteral("1") : QStringLiteral("0");
        if (isTruth(*e))
            return '(' + natural(e) + QStringLiteral(")::integer");
        return natural(e);
    }

    // An expression as a condition: a value holds when it is not 0.
    QString cond(const ExprPtr &e)
    {
        if (!m_server || isTruth(*e) || Unwrapped(*e).kind == Expr::Boolean)
            return natural(e);
        if (e->kind == Expr::Paren)
            return '(' + cond(e->args[0]) + ')';
        if (e->type == ValueType::Text)
            return QStringLiteral("(jet_cdbl(") + natural(e) + QStringLiteral(") <> 0)");
        return '(' + natural(e) + QStringLiteral(" <> 0)");
    }

    // An expression as the engine writes it by its own kind.
    QString natural(const ExprPtr &e)
    {
        switch (e->kind) {
        case Expr::Number:
            return e->text;
        case Expr::String:
            return quoteText(e->text);
        case Expr::Date:
            return (m_server ? QStringLiteral("TIMESTAMP ") : QString()) + quoteText(e->text);
        case Expr::Null:
            return QStringLiteral("NULL");
        case Expr::Boolean:
            if (m_server)
                return e->flag ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            return e->flag ? QStringLiteral("1") : QStringLiteral("0");
        case Expr::Param:
            return '?' + e->text;
        case Expr::Name: {
            QStringList parts;
            for (const QString &p : e->parts)
                parts << ident(p);
            if (!e->star)
                parts.last() = columnIdent(e->table, e->parts.last());
            return parts.join('.') + (e->star ? QStringLiteral(".*") : QString());
        }
        case Expr::Star:
            return QStringLiteral("*");
        case Expr::Unary:
            if (e->op == QLatin1String("NOT"))
                return QStringLiteral("(NOT ") + cond(e->args[0]) + ')';
            return '(' + e->op + expr(e->args[0]) + ')';
        case Expr::Binary:
            return binary(*e);
        case Expr::IsNull:
            return '(' + expr(e->args[0]) + (e->negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
        case Expr::Between: {
            const bool nocase = !isColumn(*e->args[0]) && MayBeText(*e->args[0])
                && (MayBeText(*e->args[1]) || MayBeText(*e->args[2]));
            return '(' + expr(e->args[0]) + (nocase ? caseBlind() : QString())
                + (e->negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) + expr(e->args[1])
                + QStringLiteral(" AND ") + expr(e->args[2]) + ')';
        }
        case Expr::In: {
            QString list;
            bool textItems = e->subquery != nullptr;
            if (e->subquery) {
                list = select(*e->subquery);
            } else {
                QStringList items;
                for (size_t k = 1; k < e->args.size(); ++k) {
                    items << expr(e->args[k]);
                    textItems = textItems || MayBeText(*e->args[k]);
                }
                list = items.join(QStringLiteral(", "));
            }
            const bool nocase = !isColumn(*e->args[0]) && MayBeText(*e->args[0]) && textItems;
            return '(' + expr(e->args[0]) + (nocase ? caseBlind() : QString())
                + (e->negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + list + QStringLiteral("))");
        }
        case Expr::Function:
            return function(*e);
        case Expr::Paren:
            return '(' + natural(e->args[0]) + ')';
        case Expr::Subquery:
            return '(' + select(*e->subquery) + ')';
        case Expr::Exists:
            return QStringLiteral("EXISTS (") + select(*e->subquery) + ')';
        }
        return {};
    }

    // An operand of & as text: the server joins texts only.
    QString asText(const Expr &e, const QString &written) const
    {
        if (!m_server || e.kind == Expr::String || e.type == ValueType::Text)
            return written;
        return QStringLiteral("jet_cstr(") + written + ')';
    }

    QString binary(const Expr &e)
    {
        const Expr &left = *e.args[0];
        const Expr &right = *e.args[1];
        if (e.op == QLatin1String("AND") || e.op == QLatin1String("OR"))
            return '(' + cond(e.args[0]) + ' ' + e.op + ' ' + cond(e.args[1]) + ')';
        const QString l = expr(e.args[0]);
        const QString r = expr(e.args[1]);
        if (e.op == QLatin1String("&"))
            return QStringLiteral("jet_concat(") + asText(left, l) + QStringLiteral(", ") + asText(right, r) + ')';
        if (e.op == QLatin1String("+") || e.op == QLatin1String("-"))
            return addition(e, l, r);
        if (e.op == QLatin1String("LIKE"))
            return (e.negated ? QStringLiteral("(NOT jet_like(") : QStringLiteral("(jet_like(")) + l + QStringLiteral(", ")
                + r + QStringLiteral("))");
        // Mod and \ round their operands first; they and / fail on a
        // division by zero.
        if (e.op == QLatin1String("MOD"))
            return QStringLiteral("jet_mod(") + l + QStringLiteral(", ") + r + ')';
        if (e.op == QLatin1String("\\"))
            return QStringLiteral("jet_intdiv(") + l + QStringLiteral(", ") + r + ')';
        if (e.op == QLatin1String("/")) {
            if (isNonZeroLiteral(right))
                return '(' + l + QStringLiteral(" * 1.0 / ") + r + ')';
            return QStringLiteral("jet_div(") + l + QStringLiteral(", ") + r + ')';
        }
        if (e.op == QLatin1String("^"))
            return QStringLiteral("pow(") + l + QStringLiteral(", ") + r + ')';
        if (m_server && isComparison(e.op)) {
            if (isNumberColumn(left) && Unwrapped(right).kind == Expr::String)
                return numberAgainstText(e.op, l, Unwrapped(right).text, false);
            if (isNumberColumn(right) && Unwrapped(left).kind == Expr::String)
                return numberAgainstText(e.op, r, Unwrapped(left).text, true);
        }
        // Texts compare without regard to case everywhere, as text columns do.
        if (isComparison(e.op) && !isColumn(left) && !isColumn(right) && MayBeText(left) && MayBeText(right))
            return '(' + l + caseBlind() + ' ' + e.op + ' ' + r + ')';
        return '(' + l + ' ' + e.op + ' ' + r + ')';
    }

    static bool isNumberColumn(const Expr &e) { return isColumn(e) && IsNumberLike(Unwrapped(e).type); }

    // A number column compared with a text written in the statement, as
    // the file compares them: a text that reads as a number is that
    // number; any other text (an empty one too) comes after every number,
    // where the server would refuse the statement. A Null column gives
    // Null either way. textFirst: the text is the left operand.
    static QString numberAgainstText(const QString &op, const QString &column, const QString &text, bool textFirst)
    {
        static const QRegularExpression number(
            QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
        if (number.match(text).hasMatch()) {
            const QString value = text.trimmed();
            return textFirst ? '(' + value + ' ' + op + ' ' + column + ')' : '(' + column + ' ' + op + ' ' + value + ')';
        }
        // Whether "number op text" holds; the text first turns it round.
        bool holds = op == QLatin1String("<>") || op == QLatin1String("<") || op == QLatin1String("<=");
        if (textFirst && op != QLatin1String("<>") && op != QLatin1String("="))
            holds = !holds;
        return holds ? '(' + column + QStringLiteral(" IS NOT NULL OR NULL)")
                     : '(' + column + QStringLiteral(" IS NULL AND NULL)");
    }

    // + and - by the kinds of their operands: numbers add, texts join (+
    // with a Null gives Null), a date and a number count in days, a date
    // taken from a date gives days. Dates are stored as texts, which the
    // engine's own + and - would read as their year. Where a kind is not
    // known before the statement runs, jet_add and jet_sub decide by the
    // values.
    QString addition(const Expr &e, const QString &l, const QString &r)
    {
        const ValueType lt = e.args[0]->type, rt = e.args[1]->type;
        const bool plus = e.op == QLatin1String("+");
        if (IsNumberLike(lt) && IsNumberLike(rt))
            return '(' + l + ' ' + e.op + ' ' + r + ')';
        const auto number = [](const QString &x) { return QStringLiteral("jet_cdbl(") + x + ')'; };
        const bool leftDate = lt == ValueType::Date, rightDate = rt == ValueType::Date;
        if (leftDate && rightDate) {
            if (plus)
                fail(QStringLiteral("A date can only have days added or taken away, or another date taken away"), e.pos);
            return '(' + number(l) + QStringLiteral(" - ") + number(r) + ')';
        }
        if ((leftDate && IsNumberLike(rt)) || (plus && rightDate && IsNumberLike(lt)))
            return QStringLiteral("jet_cdate(") + number(l) + ' ' + e.op + ' ' + number(r) + ')';
        if (plus && lt == ValueType::Text && rt == ValueType::Text)
            return '(' + l + QStringLiteral(" || ") + r + ')';
        // The server picks jet_add and jet_sub by the operands' types: a
        // value bound here goes with the type of the value itself.
        if (m_server)
            for (const ExprPtr &a : e.args)
                if (Unwrapped(*a).kind == Expr::Param)
                    m_out.typedParameters.push_back(Unwrapped(*a).text.toInt());
        return (plus ? QStringLiteral("jet_add(") : QStringLiteral("jet_sub(")) + l + QStringLiteral(", ") + r + ')';
    }

    // Switch(condition, value, ...) and Choose(index, value, ...) on the
    // server: the value of the first condition that holds, or the one the
    // index (rounded) names; Null when there is none.
    QString choice(const Expr &e, bool isSwitch)
    {
        if (e.args.size() < 2 || (isSwitch && e.args.size() % 2 != 0))
            fail(QStringLiteral("Invalid argument to %1").arg(e.text), e.pos);
        QString out = isSwitch ? QStringLiteral("(CASE") : QStringLiteral("(CASE jet_cint(") + expr(e.args[0]) + ')';
        std::vector<size_t> places;
        for (size_t k = 1; k < e.args.size(); k += isSwitch ? 2 : 1)
            places.push_back(k);
        const QStringList values = oneKind(e, places);
        for (size_t v = 0; v < places.size(); ++v)
            out += QStringLiteral(" WHEN ") + (isSwitch ? cond(e.args[places[v] - 1]) : QString::number(places[v]))
                + QStringLiteral(" THEN ") + values[int(v)];
        return out + QStringLiteral(" END)");
    }

    // The arguments at `places` that may each be the result (IIf, Nz,
    // Switch, Choose). The server gives them one type, so beside a text
    // the others give their text.
    QStringList oneKind(const Expr &e, const std::vector<size_t> &places)
    {
        bool text = false;
        for (size_t k : places)
            text = text || e.args[k]->type == ValueType::Text;
        QStringList out;
        for (size_t k : places) {
            const Expr &a = *e.args[k];
            const bool other = a.kind != Expr::Null && a.type != ValueType::Text && a.type != ValueType::Unknown;
            out << (text && other ? QStringLiteral("jet_cstr(") + expr(e.args[k]) + ')' : expr(e.args[k]));
        }
        return out;
    }

    // Date(), Now() and Time() as values bound when the statement runs,
    // numbered after the caller's parameters.
    QString clock(Translation::Clock kind)
    {
        auto &clocks = m_out.clockParameters;
        auto it = std::find(clocks.begin(), clocks.end(), kind);
        if (it == clocks.end())
            it = clocks.insert(clocks.end(), kind);
        return '?' + QString::number(m_parameters + 1 + int(it - clocks.begin()));
    }

    QString function(const Expr &e)
    {
        const QString lower = e.text.toLower();
        if (e.args.empty()) {
            if (lower == QLatin1String("date"))
                return clock(Translation::Clock::Today);
            if (lower == QLatin1String("now"))
                return clock(Translation::Clock::Now);
            if (lower == QLatin1String("time"))
                return clock(Translation::Clock::TimeOfDay);
        }
        if (m_server) {
            if (lower == QLatin1String("switch") || lower == QLatin1String("choose"))
                return choice(e, lower == QLatin1String("switch"));
        }
        QStringList args;
        for (const ExprPtr &a : e.args)
            args << expr(a);
        if (m_server) {
            // The condition of IIf is a truth; Format's first day of the
            // week and first week of the year change nothing it shows.
            if (lower == QLatin1String("iif") && e.args.size() == 3) {
                args[0] = cond(e.args[0]);
                const QStringList values = oneKind(e, {1, 2});
                args[1] = values[0];
                args[2] = values[1];
            }
            if (lower == QLatin1String("nz") && e.args.size() == 2)
                args = oneKind(e, {0, 1});
            if (lower == QLatin1String("format") && args.size() > 2 && args.size() <= 4)
                args = args.mid(0, 2);
        }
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

Translation WriteSqlite(const Statement &statement)
{
    return Writer(false).statement(statement);
}

Translation WriteServer(const Statement &statement, SchemaLookup *schema)
{
    return Writer(true, schema).statement(statement);
}

} // namespace Db::Jet
