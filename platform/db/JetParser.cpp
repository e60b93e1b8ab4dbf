/*
 * Turns a token list into a statement tree by recursive descent, without backtracking. Parse runs
 * a Parser once; its statement() looks at the first token and hands over to the routine for that
 * kind of statement, and these share the routines for sources and expressions. A cursor, a nesting
 * depth and a count of parameters are the state they have in common. A text that cannot be read
 * ends in a thrown translation error with its position, so no half-built statement is returned.
 * The Clone functions, which stand apart from the parser, copy trees so that a copy can be changed
 * without touching the original.
 */
#include "platform/db/JetParser.h"

#include "platform/db/DbError.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace Db::Jet {

// The three Clone overloads call each other, since an expression may hold a select, a select holds
// sources, and a source holds expressions. A null pointer gives null, so callers need not test the
// optional branches first.
ExprPtr Clone(const ExprPtr &e)
{
    if (!e)
        return nullptr;
    // The copy constructor brings over the plain fields but shares the child nodes, so every
    // pointer has to be replaced below. A new pointer field in Expr needs its own line here, or
    // both trees would share that child.
    auto c = std::make_shared<Expr>(*e);
    for (ExprPtr &a : c->args)
        a = Clone(a);
    c->subquery = Clone(e->subquery);
    return c;
}

TableRefPtr Clone(const TableRefPtr &t)
{
    if (!t)
        return nullptr;
    // Name, alias, join type and kind arrive with this copy; only the subtrees need cloning.
    auto c = std::make_shared<TableRef>(*t);
    c->subquery = Clone(t->subquery);
    c->left = Clone(t->left);
    c->right = Clone(t->right);
    c->on = Clone(t->on);
    return c;
}

SelectPtr Clone(const SelectPtr &s)
{
    if (!s)
        return nullptr;
    auto c = std::make_shared<Select>(*s);
    for (SelectItem &i : c->items)
        i.expr = Clone(i.expr);
    for (TableRefPtr &f : c->from)
        f = Clone(f);
    c->where = Clone(s->where);
    for (ExprPtr &g : c->groupBy)
        g = Clone(g);
    c->having = Clone(s->having);
    // Each pair holds the set operator and its select; the operator text is already copied, so
    // just the select is cloned.
    for (auto &u : c->unions)
        u.second = Clone(u.second);
    for (OrderItem &o : c->orderBy)
        o.expr = Clone(o.expr);
    return c;
}

namespace {

// Words that end an expression or a name list and so are never taken as
// names when they stand unbracketed.
const char *const kReserved[] = {
    "SELECT", "FROM", "WHERE", "GROUP", "BY", "HAVING", "ORDER", "UNION", "AS", "ON", "INNER", "LEFT", "RIGHT",
    "OUTER", "JOIN", "AND", "OR", "NOT", "XOR", "EQV", "IMP", "LIKE", "IS", "IN", "BETWEEN", "SET", "INTO",
    "VALUES", "DISTINCT", "DISTINCTROW", "TOP", "ASC", "DESC", "MOD", "NULL", "EXISTS", "DELETE", "UPDATE",
    "INSERT", "ALL", "FULL", "CROSS", "TRANSFORM", "PIVOT", "PARAMETERS"};

bool isReserved(const Token &t)
{
    // A bracketed name is a different kind of token, so [Order] passes as a name while a bare
    // ORDER does not.
    if (t.kind != Token::Word)
        return false;
    for (const char *w : kReserved)
        if (t.isWord(w))
            return true;
    return false;
}

// A #date# literal as the stored date text: m/d/yyyy as the dialect writes
// it (the month first), yyyy-mm-dd, each with an optional time, or a time
// alone.
QString storedDate(const QString &literal, bool *ok)
{
    *ok = false;
    // Groups 1 to 3 are month, day and year, 4 to 6 are year, month and day, 7 to 9 are the time,
    // and 10 is AM or PM. The minutes are required in a time, so 5 PM alone does not match.
    static const QRegularExpression re(QStringLiteral(
        "^(?:(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})|(\\d{4})-(\\d{1,2})-(\\d{1,2}))?"
        "\\s*(?:(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?)?$"));
    const QRegularExpressionMatch m = re.match(literal.trimmed());
    // Date and time are both optional in the pattern, so an empty literal would match and has to
    // be refused separately.
    if (!m.hasMatch() || literal.trimmed().isEmpty())
        return {};
    QDate date;
    const bool hasDate = !m.captured(1).isEmpty() || !m.captured(4).isEmpty();
    if (!m.captured(1).isEmpty()) {
        int year = m.captured(3).toInt();
        // Two-digit years are split at 30: 29 becomes 2029 and 30 becomes 1930.
        if (m.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900;
        date = QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
    } else if (!m.captured(4).isEmpty()) {
        date = QDate(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    }
    // The pattern checks digits, not the calendar; 2/30/2024 matches it and is turned away here.
    if (hasDate && !date.isValid())
        return {};
    QTime time(0, 0);
    const bool hasTime = !m.captured(7).isEmpty();
    if (hasTime) {
        int hour = m.captured(7).toInt();
        const QString ampm = m.captured(10).toUpper();
        if (!ampm.isEmpty()) {
            if (hour < 1 || hour > 12)
                return {};
            // The remainder folds 12 to 0 before the afternoon is added: 12 AM gives 0, 12 PM
            // gives 12 and 1 PM gives 13.
            hour = (hour % 12) + (ampm == QLatin1String("PM") ? 12 : 0);
        }
        // Without seconds group 9 is empty and converts to 0. An hour such as 25 makes the time
        // invalid and is refused below.
        time = QTime(hour, m.captured(8).toInt(), m.captured(9).toInt());
        if (!time.isValid())
            return {};
    }
    *ok = true;
    // A time alone keeps its full form even at midnight, 00:00:00, as there is no date to stand
    // for it.
    if (!hasDate)
        return time.toString(QStringLiteral("HH:mm:ss"));
    // A date at midnight is stored without its time, so #1/2/2024# and #1/2/2024 0:00# both give
    // 2024-01-02.
    if (time == QTime(0, 0))
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + ' ' + time.toString(QStringLiteral("HH:mm:ss"));
}

// One instance reads one statement. It keeps a reference to the tokens, which must outlive it, and
// it needs at least one token, with End as the last, because the loops and error checks recognise
// the end of the text by that token.
class Parser {
public:
    explicit Parser(const QVector<Token> &tokens) : t(tokens) {}

    Statement statement()
    {
        Statement s;
        const Token &first = peek();
        if (first.isWord("SELECT") || first.isSymbol("(")) {
            s.kind = Statement::SelectStatement;
            s.select = selectWithUnions();
        } else if (first.isWord("INSERT")) {
            insert(s);
        } else if (first.isWord("UPDATE")) {
            update(s);
        } else if (first.isWord("DELETE")) {
            deleteStatement(s);
        } else if (first.isWord("CREATE") || first.isWord("DROP") || first.isWord("ALTER")) {
            // These statements are copied up to the End token, semicolons included, so the check
            // for trailing text below does not apply to them.
            passthrough(s);
            return s;
        } else if (first.kind == Token::End) {
            fail(QStringLiteral("The SQL text is empty"), first);
        } else {
            fail(QStringLiteral("A statement cannot begin with '%1'").arg(first.text), first);
        }
        // One closing semicolon is allowed; a second one, or another statement after it, is
        // reported as trailing text.
        if (peek().isSymbol(";"))
            next();
        if (peek().kind != Token::End)
            fail(QStringLiteral("Characters found after the end of the statement: '%1'").arg(peek().text), peek());
        return s;
    }

private:
    const QVector<Token> &t;
    // Index of the token to be read next; it stops at the last token and does not run past it.
    int i = 0;
    // Number of DepthGuard objects now alive, which follows the recursion of the parser.
    int depth = 0;

public:
    int params = 0; // the ? met so far, numbered in the order of the text

private:

    // Bounds the recursion so that deep nesting ends in an error and not in an exhausted stack.
    // Each routine that can lead back to itself passes through a guard. One parenthesis in an
    // expression costs three levels (notExpr, unary and primary), so a plain SELECT has room for
    // about 330 nested ones.
    struct DepthGuard {
        Parser *p;
        explicit DepthGuard(Parser *parser) : p(parser)
        {
            if (++p->depth > 1000)
                p->fail(QStringLiteral("The SQL text is nested too deeply"), p->peek());
        }
        ~DepthGuard() { --p->depth; }
    };

    // Token positions count from 0 and the message counts from 1. As it does not return, callers
    // such as primary() may end with it without giving back a value.
    [[noreturn]] void fail(const QString &what, const Token &at) const
    {
        throw Error(Error::Kind::Translation,
                    QStringLiteral("%1 at position %2 of the SQL text.").arg(what).arg(at.pos + 1));
    }

    // Looking beyond the end yields the last token again, so callers can test peek(1) or peek(2)
    // without checking the length.
    const Token &peek(int ahead = 0) const { return t[qMin(i + ahead, int(t.size()) - 1)]; }
    // Returns the current token and steps on, except at the last one, which is returned again on
    // every further call. The reference points into the token list and stays usable after later
    // steps.
    const Token &next()
    {
        const Token &tok = t[i];
        if (i < t.size() - 1)
            ++i;
        return tok;
    }
    // Consumes the word if it comes next and otherwise leaves the cursor alone. Optional words are
    // read this way, sometimes with the result ignored, as for ASC or OUTER.
    bool acceptWord(const char *w)
    {
        if (peek().isWord(w)) {
            next();
            return true;
        }
        return false;
    }
    bool acceptSymbol(const char *s)
    {
        if (peek().isSymbol(s)) {
            next();
            return true;
        }
        return false;
    }
    void expectWord(const char *w)
    {
        if (!acceptWord(w))
            fail(QStringLiteral("'%1' expected, found %2").arg(QLatin1String(w), describe(peek())), peek());
    }
    void expectSymbol(const char *s)
    {
        if (!acceptSymbol(s))
            fail(QStringLiteral("'%1' expected, found %2").arg(QLatin1String(s), describe(peek())), peek());
    }
    static QString describe(const Token &tok)
    {
        return tok.kind == Token::End ? QStringLiteral("the end of the text") : QStringLiteral("'%1'").arg(tok.text);
    }

    bool isNameToken(const Token &tok) const
    {
        return tok.kind == Token::Bracket || (tok.kind == Token::Word && !isReserved(tok));
    }

    QString name()
    {
        const Token &tok = peek();
        if (!isNameToken(tok))
            fail(QStringLiteral("A name expected, found %1").arg(describe(tok)), tok);
        next();
        return tok.text;
    }

    // --- SELECT -----------------------------------------------------------

    SelectPtr selectWithUnions()
    {
        // The first select of a chain carries the others in its unions, and also the ORDER BY,
        // which thus belongs to the whole result. SELECT a FROM t UNION SELECT a FROM u ORDER BY a
        // puts both the second select and the ordering on the first. selectCore leaves ORDER BY
        // unread for this reason.
        DepthGuard guard(this);
        SelectPtr s = selectCore();
        while (peek().isWord("UNION")) {
            next();
            QString op = QStringLiteral("UNION");
            if (acceptWord("ALL"))
                op = QStringLiteral("UNION ALL");
            s->unions.emplace_back(op, selectCore());
        }
        if (acceptWord("ORDER")) {
            expectWord("BY");
            do {
                OrderItem o;
                o.expr = expr();
                if (acceptWord("DESC"))
                    o.descending = true;
                else
                    acceptWord("ASC");
                s->orderBy.push_back(o);
            } while (acceptSymbol(","));
        }
        return s;
    }

    SelectPtr selectCore()
    {
        DepthGuard guard(this);
        // Parentheses around a select leave no node of their own: (A UNION B) UNION ALL C becomes
        // A with the two entries UNION B and UNION ALL C.
        if (acceptSymbol("(")) {
            SelectPtr inner = selectWithUnions();
            expectSymbol(")");
            return inner;
        }
        auto s = std::make_shared<Select>();
        expectWord("SELECT");
        // The words before the column list may come in any order, so DISTINCT TOP 5 and TOP 5
        // DISTINCT give the same tree. ALL is read without effect.
        for (;;) {
            if (acceptWord("DISTINCT"))
                s->distinct = true;
            else if (acceptWord("DISTINCTROW"))
                s->distinctRow = true;
            else if (acceptWord("ALL"))
                ;
            else if (peek().isWord("TOP")) {
                next();
                const Token &n = next();
                bool ok = false;
                // TOP 0 passes, while 2.5 fails the conversion to a whole number.
                const long long count = n.text.toLongLong(&ok);
                if (n.kind != Token::Number || !ok || count < 0)
                    fail(QStringLiteral("TOP needs a whole number"), n);
                if (peek().isWord("PERCENT"))
                    fail(QStringLiteral("TOP ... PERCENT is not supported"), peek());
                s->top = count;
            } else
                break;
        }
        do {
            SelectItem item;
            item.expr = expr();
            if (acceptWord("AS"))
                item.alias = name();
            else if (isNameToken(peek()) && !peek().isWord("INTO"))
                item.alias = name();
            s->items.push_back(item);
        } while (acceptSymbol(","));
        // Tested here to give a message that names the cause; INTO is reserved, so it was not
        // taken as an alias above.
        if (peek().isWord("INTO"))
            fail(QStringLiteral("SELECT ... INTO (a make-table query) is not supported"), peek());
        if (acceptWord("FROM")) {
            do
                s->from.push_back(tableRef());
            while (acceptSymbol(","));
        }
        if (acceptWord("WHERE"))
            s->where = expr();
        if (acceptWord("GROUP")) {
            expectWord("BY");
            do
                s->groupBy.push_back(expr());
            while (acceptSymbol(","));
        }
        if (acceptWord("HAVING"))
            s->having = expr();
        if (peek().isWord("PIVOT"))
            fail(QStringLiteral("Crosstab queries (PIVOT) are not supported"), peek());
        return s;
    }

    // A source with its joins: A [INNER|LEFT|RIGHT] JOIN B ON cond ...
    TableRefPtr tableRef()
    {
        // Joins group to the left: A INNER JOIN B ON x LEFT JOIN C ON y becomes a LEFT join whose
        // left side is the join of A and B. The right side is a single primary, so a join nested
        // there must stand in parentheses.
        DepthGuard guard(this);
        TableRefPtr left = tablePrimary();
        for (;;) {
            QString type;
            if (peek().isWord("INNER") || peek().isWord("LEFT") || peek().isWord("RIGHT")) {
                // OUTER is dropped, so LEFT JOIN and LEFT OUTER JOIN both store LEFT. After INNER
                // the word is not accepted and the JOIN check reports it.
                type = next().text.toUpper();
                if (type != QLatin1String("INNER"))
                    acceptWord("OUTER");
                expectWord("JOIN");
            } else if (peek().isWord("JOIN")) {
                next();
                type = QStringLiteral("INNER");
            } else if (peek().isWord("FULL") || peek().isWord("CROSS")) {
                fail(QStringLiteral("%1 JOIN is not supported").arg(peek().text.toUpper()), peek());
            } else {
                break;
            }
            auto join = std::make_shared<TableRef>();
            join->kind = TableRef::Join;
            join->joinType = type;
            join->left = left;
            join->right = tablePrimary();
            expectWord("ON");
            join->on = expr();
            left = join;
        }
        return left;
    }

    TableRefPtr tablePrimary()
    {
        DepthGuard guard(this);
        auto ref = std::make_shared<TableRef>();
        if (peek().isSymbol("(")) {
            // An opening parenthesis may start a subquery or a grouped source, and the tokens
            // behind it decide before anything is consumed.
            if (peek(1).isWord("SELECT") || (peek(1).isSymbol("(") && lookaheadSelect())) {
                next();
                ref->kind = TableRef::Subquery;
                ref->subquery = selectWithUnions();
                expectSymbol(")");
            } else {
                next();
                TableRefPtr inner = tableRef();
                expectSymbol(")");
                // The mark goes on the inner node, which replaces the empty one made above. A join
                // in parentheses returns at once and takes no alias, but a table may still get
                // one, as in (Orders) AS o.
                inner->parenthesised = true;
                ref = inner;
                if (ref->kind == TableRef::Join)
                    return ref;
            }
        } else {
            ref->kind = TableRef::Table;
            ref->name = name();
            if (peek().isSymbol(".")) // owner.table or database.table
                fail(QStringLiteral("Tables of other databases are not supported"), peek());
        }
        if (acceptWord("AS"))
            ref->alias = name();
        else if (isNameToken(peek()))
            ref->alias = name();
        return ref;
    }

    bool lookaheadSelect() const
    {
        // Skips a run of opening parentheses without moving the real cursor. For ((A INNER JOIN B
        // the walk stops at A, and the text is read as a grouped join.
        int k = i;
        while (k < t.size() && t[k].isSymbol("("))
            ++k;
        return k < t.size() && t[k].isWord("SELECT");
    }

    // --- INSERT, UPDATE, DELETE --------------------------------------------

    void insert(Statement &s)
    {
        s.kind = Statement::Insert;
        expectWord("INSERT");
        expectWord("INTO");
        s.table = name();
        // A parenthesis here opens the column list unless SELECT follows it, in which case it
        // belongs to the source query. With no list, columns stays empty.
        if (peek().isSymbol("(") && !peek(1).isWord("SELECT")) {
            next();
            do
                s.columns << qualifiedColumn();
            while (acceptSymbol(","));
            expectSymbol(")");
        }
        if (acceptWord("VALUES")) {
            // Several rows may follow, as in VALUES (1, 2), (3, 4); each becomes one entry of
            // values.
            do {
                expectSymbol("(");
                std::vector<ExprPtr> row;
                do
                    row.push_back(expr());
                while (acceptSymbol(","));
                expectSymbol(")");
                s.values.push_back(row);
            } while (acceptSymbol(","));
        } else if (peek().isWord("SELECT") || peek().isSymbol("(")) {
            s.select = selectWithUnions();
        } else {
            fail(QStringLiteral("VALUES or SELECT expected, found %1").arg(describe(peek())), peek());
        }
    }

    // A column of an INSERT list, with or without its table.
    QString qualifiedColumn()
    {
        // Only the last part is kept, so Orders.Id gives Id; the table is already named by the
        // statement.
        QString column = name();
        while (acceptSymbol("."))
            column = name();
        return column;
    }

    void update(Statement &s)
    {
        s.kind = Statement::Update;
        expectWord("UPDATE");
        // A full source is read, so the target of an UPDATE may be a join.
        s.target = tableRef();
        expectWord("SET");
        do {
            Assignment a;
            // primary() and not expr(), because expr() would take Price = 5 as a comparison and
            // leave no equals sign for the check below. The value after the sign does go through
            // expr(), so an equals sign inside it is a comparison.
            a.target = primary();
            if (a.target->kind != Expr::Name || a.target->star)
                fail(QStringLiteral("A column name expected after SET"), peek());
            expectSymbol("=");
            a.value = expr();
            s.assignments.push_back(a);
        } while (acceptSymbol(","));
        if (acceptWord("WHERE"))
            s.where = expr();
    }

    void deleteStatement(Statement &s)
    {
        s.kind = Statement::Delete;
        expectWord("DELETE");
        // DISTINCTROW deletes whole records, which every DELETE does.
        acceptWord("DISTINCTROW");
        // A bare star adds nothing to the tree. With Orders.* the table name is kept in
        // deleteTarget.
        if (acceptSymbol("*")) {
        } else if (isNameToken(peek()) && peek(1).isSymbol(".") && peek(2).isSymbol("*")) {
            s.deleteTarget = name();
            // Steps over the dot and the star, both already seen by the condition above.
            next();
            next();
        }
        expectWord("FROM");
        do
            s.from.push_back(tableRef());
        while (acceptSymbol(","));
        if (acceptWord("WHERE"))
            s.where = expr();
    }

    void passthrough(Statement &s)
    {
        // Rebuilds the text from the tokens with single spaces between them instead of building a
        // tree. Names, strings and dates need their quotes put back, since tokens hold the bare
        // content.
        s.kind = Statement::Passthrough;
        QStringList out;
        while (peek().kind != Token::End) {
            const Token &tok = next();
            switch (tok.kind) {
            case Token::Bracket:
                // Quotes inside the name are doubled so that they cannot end it early: [a"b]
                // becomes "a""b".
                out << '"' + QString(tok.text).replace('"', QLatin1String("\"\"")) + '"';
                break;
            case Token::String:
                // The same doubling for strings: O'Brien becomes 'O''Brien'.
                out << '\'' + QString(tok.text).replace('\'', QLatin1String("''")) + '\'';
                break;
            case Token::Date: {
                bool ok = false;
                const QString stored = storedDate(tok.text, &ok);
                if (!ok)
                    fail(QStringLiteral("#%1# is not a date").arg(tok.text), tok);
                out << '\'' + stored + '\'';
                break;
            }
            default:
                out << tok.text;
            }
        }
        s.text = out.join(' ');
    }

    // --- expressions --------------------------------------------------------

    ExprPtr make(Expr::Kind kind, const Token &at)
    {
        auto e = std::make_shared<Expr>();
        e->kind = kind;
        // The position of the token travels with the node, so a node can be traced back to its
        // place in the text.
        e->pos = at.pos;
        return e;
    }

    ExprPtr binary(const QString &op, ExprPtr l, ExprPtr r, const Token &at)
    {
        ExprPtr e = make(Expr::Binary, at);
        e->op = op;
        e->args = {std::move(l), std::move(r)};
        return e;
    }

    // Each level below calls the next tighter one for its operands, and this order alone sets the
    // precedence: OR, AND, NOT, comparisons, &, + and -, MOD, \, * and /, sign, ^. So 2 + 3 * 4
    // becomes 2 + (3 * 4). Moving a call between levels changes what existing queries mean.
    ExprPtr expr() { return orExpr(); }

    ExprPtr orExpr()
    {
        ExprPtr l = andExpr();
        for (;;) {
            const Token &tok = peek();
            if (tok.isWord("OR")) {
                next();
                l = binary(QStringLiteral("OR"), l, andExpr(), tok);
            } else if (tok.isWord("XOR") || tok.isWord("EQV") || tok.isWord("IMP")) {
                // Named explicitly, as otherwise the expression would just stop here and the
                // caller would complain about stray text.
                fail(QStringLiteral("The operator %1 is not supported").arg(tok.text.toUpper()), tok);
            } else {
                return l;
            }
        }
    }

    ExprPtr andExpr()
    {
        ExprPtr l = notExpr();
        while (peek().isWord("AND")) {
            const Token &tok = next();
            l = binary(QStringLiteral("AND"), l, notExpr(), tok);
        }
        return l;
    }

    ExprPtr notExpr()
    {
        // NOT is looser than a comparison, so NOT a = b negates the whole of a = b. The recursion
        // lets NOT NOT a through.
        DepthGuard guard(this);
        if (peek().isWord("NOT")) {
            const Token &tok = next();
            ExprPtr e = make(Expr::Unary, tok);
            e->op = QStringLiteral("NOT");
            e->args = {notExpr()};
            return e;
        }
        return comparison();
    }

    ExprPtr comparison()
    {
        // The loop feeds each result back as the left operand, so a = b = c is read as (a = b) =
        // c.
        ExprPtr l = concat();
        for (;;) {
            const Token &tok = peek();
            if (tok.kind == Token::Symbol
                && (tok.text == QLatin1String("=") || tok.text == QLatin1String("<>") || tok.text == QLatin1String("<")
                    || tok.text == QLatin1String(">") || tok.text == QLatin1String("<=") || tok.text == QLatin1String(">="))) {
                next();
                l = binary(tok.text, l, concat(), tok);
                continue;
            }
            bool negated = false;
            // NOT is consumed only when one of these three words follows; otherwise it stays for
            // the caller, which reports it.
            if (tok.isWord("NOT") && (peek(1).isWord("LIKE") || peek(1).isWord("IN") || peek(1).isWord("BETWEEN"))) {
                next();
                negated = true;
            }
            const Token &op = peek();
            if (op.isWord("LIKE")) {
                next();
                l = binary(QStringLiteral("LIKE"), l, concat(), op);
                l->negated = negated;
            } else if (op.isWord("BETWEEN")) {
                next();
                ExprPtr e = make(Expr::Between, op);
                // The bounds are read below the level of AND, so the first AND ends the lower
                // bound and a later one joins conditions: a BETWEEN 1 AND 5 AND b keeps b outside
                // the range.
                ExprPtr lo = concat();
                expectWord("AND");
                e->args = {l, lo, concat()};
                e->negated = negated;
                l = e;
            } else if (op.isWord("IN")) {
                next();
                ExprPtr e = make(Expr::In, op);
                e->negated = negated;
                // The tested value is the first argument and the list follows it. With a subquery
                // it stays the sole argument. An empty list fails, because expr() refuses the
                // closing parenthesis.
                e->args = {l};
                expectSymbol("(");
                if (peek().isWord("SELECT")) {
                    e->subquery = selectWithUnions();
                } else {
                    do
                        e->args.push_back(expr());
                    while (acceptSymbol(","));
                }
                expectSymbol(")");
                l = e;
            } else if (op.isWord("IS")) {
                next();
                ExprPtr e = make(Expr::IsNull, op);
                e->negated = acceptWord("NOT");
                expectWord("NULL");
                e->args = {l};
                l = e;
            } else {
                return l;
            }
        }
    }

    ExprPtr concat()
    {
        // Looser than the arithmetic, so 'n' & 1 + 2 joins 'n' with 3.
        ExprPtr l = additive();
        while (peek().isSymbol("&")) {
            const Token &tok = next();
            l = binary(QStringLiteral("&"), l, additive(), tok);
        }
        return l;
    }

    ExprPtr additive()
    {
        // Grouping to the left matters for minus: 10 - 3 - 2 is (10 - 3) - 2, which is 5.
        ExprPtr l = modulo();
        while (peek().isSymbol("+") || peek().isSymbol("-")) {
            const Token &tok = next();
            l = binary(tok.text, l, modulo(), tok);
        }
        return l;
    }

    ExprPtr modulo()
    {
        // MOD is looser than multiplication here: 7 MOD 2 * 3 is 7 MOD 6, which is 1.
        ExprPtr l = intDivision();
        while (peek().isWord("MOD")) {
            const Token &tok = next();
            l = binary(QStringLiteral("MOD"), l, intDivision(), tok);
        }
        return l;
    }

    ExprPtr intDivision()
    {
        ExprPtr l = multiplicative();
        while (peek().isSymbol("\\")) {
            const Token &tok = next();
            l = binary(QStringLiteral("\\"), l, multiplicative(), tok);
        }
        return l;
    }

    ExprPtr multiplicative()
    {
        ExprPtr l = unary();
        while (peek().isSymbol("*") || peek().isSymbol("/")) {
            const Token &tok = next();
            l = binary(tok.text, l, unary(), tok);
        }
        return l;
    }

    ExprPtr unary()
    {
        // The sign takes in the power to its right, so -2 ^ 2 is -(2 ^ 2), which is -4.
        DepthGuard guard(this);
        if (peek().isSymbol("-") || peek().isSymbol("+")) {
            const Token &tok = next();
            ExprPtr e = make(Expr::Unary, tok);
            e->op = tok.text;
            e->args = {unary()};
            return e;
        }
        return power();
    }

    ExprPtr power()
    {
        // Powers group to the left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2, which is 64.
        ExprPtr l = primary();
        while (peek().isSymbol("^")) {
            const Token &tok = next();
            ExprPtr r;
            // primary() does not accept a sign, so one directly after ^ is handled here, as in 2 ^
            // -1. It covers just the next primary; a further ^ applies to the result so far.
            if (peek().isSymbol("-") || peek().isSymbol("+")) {
                const Token &sign = next();
                r = make(Expr::Unary, sign);
                r->op = sign.text;
                r->args = {primary()};
            } else {
                r = primary();
            }
            l = binary(QStringLiteral("^"), l, r, tok);
        }
        return l;
    }

    ExprPtr primary()
    {
        // Reads one operand. Each case consumes its own tokens, and whatever cannot start an
        // operand falls through to the error at the end.
        DepthGuard guard(this);
        const Token &tok = peek();
        switch (tok.kind) {
        case Token::Number: {
            next();
            ExprPtr e = make(Expr::Number, tok);
            e->text = tok.text;
            return e;
        }
        case Token::String: {
            next();
            ExprPtr e = make(Expr::String, tok);
            e->text = tok.text;
            return e;
        }
        case Token::Date: {
            next();
            bool ok = false;
            ExprPtr e = make(Expr::Date, tok);
            e->text = storedDate(tok.text, &ok);
            if (!ok)
                fail(QStringLiteral("#%1# is not a date").arg(tok.text), tok);
            return e;
        }
        case Token::Param: {
            next();
            ExprPtr e = make(Expr::Param, tok);
            // The number is right because the text is read left to right and each ? is consumed
            // once; parsing a stretch twice would shift the numbers.
            e->text = QString::number(++params);
            return e;
        }
        case Token::Symbol:
            if (tok.isSymbol("(")) {
                next();
                ExprPtr e;
                // A select directly inside becomes a subquery; otherwise the parentheses are kept
                // as a node, so the grouping written in the text survives in the tree.
                if (peek().isWord("SELECT")) {
                    e = make(Expr::Subquery, tok);
                    e->subquery = selectWithUnions();
                } else {
                    e = make(Expr::Paren, tok);
                    e->args = {expr()};
                }
                expectSymbol(")");
                return e;
            }
            // A star counts as an operand only here, as in SELECT * or Count(*); after an operand,
            // multiplicative() has already taken it as a product.
            if (tok.isSymbol("*")) {
                next();
                return make(Expr::Star, tok);
            }
            break;
        case Token::Word:
            if (tok.isWord("NULL")) {
                next();
                return make(Expr::Null, tok);
            }
            // These words are not in the reserved list, so they must be caught before the name
            // case. A column of that name has to be bracketed, as in [Yes].
            if (tok.isWord("TRUE") || tok.isWord("YES") || tok.isWord("FALSE") || tok.isWord("NO")) {
                next();
                ExprPtr e = make(Expr::Boolean, tok);
                e->flag = tok.isWord("TRUE") || tok.isWord("YES");
                return e;
            }
            if (tok.isWord("EXISTS")) {
                next();
                ExprPtr e = make(Expr::Exists, tok);
                expectSymbol("(");
                e->subquery = selectWithUnions();
                expectSymbol(")");
                return e;
            }
            // Left and Right are functions as well as kinds of join.
            if (peek(1).isSymbol("(") && (!isReserved(tok) || tok.isWord("LEFT") || tok.isWord("RIGHT")))
                return function();
            if (isReserved(tok))
                fail(QStringLiteral("The word %1 cannot stand here").arg(tok.text.toUpper()), tok);
            return nameExpr();
        case Token::Bracket:
            return nameExpr();
        case Token::End:
            fail(QStringLiteral("The SQL text ends in the middle of an expression"), tok);
        }
        fail(QStringLiteral("Unexpected '%1'").arg(tok.text), tok);
    }

    ExprPtr function()
    {
        const Token &tok = next();
        ExprPtr e = make(Expr::Function, tok);
        e->text = tok.text;
        expectSymbol("(");
        // A call without arguments returns early, since the loop below expects at least one.
        if (acceptSymbol(")"))
            return e;
        if (acceptWord("DISTINCT"))
            e->distinct = true;
        do
            e->args.push_back(expr());
        while (acceptSymbol(","));
        expectSymbol(")");
        return e;
    }

    ExprPtr nameExpr()
    {
        const Token &tok = peek();
        ExprPtr e = make(Expr::Name, tok);
        e->parts << name();
        while (peek().isSymbol(".")) {
            next();
            if (acceptSymbol("*")) {
                // For Orders.* the parts hold Orders alone and the flag stands for the star, which
                // must come last.
                e->star = true;
                break;
            }
            e->parts << name();
        }
        if (e->parts.size() > 3)
            fail(QStringLiteral("The name %1 has too many parts").arg(e->parts.join('.')), tok);
        return e;
    }
};

} // namespace

// The entry point of the parser. The tokens are borrowed for the length of the call, and the
// parameter count is copied once the whole statement has been read, when it is final.
Statement Parse(const QVector<Token> &tokens)
{
    Parser parser(tokens);
    Statement s = parser.statement();
    s.parameters = parser.params;
    return s;
}

} // namespace Db::Jet
