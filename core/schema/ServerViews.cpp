/*
 * Rewrites the SQL of SQLite views, INSTEAD OF triggers and index conditions as PostgreSQL
 * statements. The text is cut into tokens, and a Writer puts them out again one by one, looking
 * names up in a Catalogue of what the server holds and quoting them in the server's spelling. Each
 * result ends with a COMMENT ON statement that stores the file's own definition with the new
 * object. The catalogue is read afresh for each view or trigger, so whatever a definition refers
 * to must have been created before it is translated. What cannot be translated throws a Db::Error
 * instead of being passed through.
 */
#include "core/schema/ServerViews.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerConnection.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace Schema {

namespace {

// Does not return, so callers go on without a check after it, for instance using a pointer they
// have just tested for null.
[[noreturn]] void Fail(const QString &text)
{
    throw Db::Error(Db::Error::Kind::Translation, text);
}

// A quoted name is case-sensitive in PostgreSQL, so callers pass the catalogue's spelling wherever
// the object already exists.
QString Quoted(const QString &name)
{
    return '"' + QString(name).replace('"', QLatin1String("\"\"")) + '"';
}

// The tables and views of the server's schema, by name in small letters.
struct Catalogue {
    // The key in small letters lets SQL that ignores case find the column, while the value keeps
    // the spelling needed between quotes.
    struct Relation {
        QString name;
        QHash<QString, QString> columns; // in small letters -> as spelled
    };
    QHash<QString, Relation> relations;

    explicit Catalogue(Db::Connection &server)
    {
        // Takes ordinary tables, views and partitioned tables of the current schema. Positive
        // attnum values skip PostgreSQL's system columns, and columns already dropped are passed
        // over because they keep a row in pg_attribute.
        for (Db::Recordset rs = server.OpenRecordsetNative(QStringLiteral(
                 "SELECT c.relname, a.attname FROM pg_catalog.pg_class c "
                 "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                 "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                 "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v', 'p') ORDER BY c.relname, a.attnum"));
             !rs.Eof(); rs.MoveNext()) {
            // The first column of a relation creates its entry and the following ones find it
            // again.
            Relation &r = relations[rs.Value(0).toString().toLower()];
            r.name = rs.Value(0).toString();
            const QString column = rs.Value(1).toString();
            r.columns.insert(column.toLower(), column);
        }
    }

    // Gives nullptr for an unknown name. The pointer leads into the hash, which is filled only in
    // the constructor, and is good as long as the catalogue lives.
    const Relation *Find(const QString &name) const
    {
        const auto it = relations.constFind(name.toLower());
        return it == relations.cend() ? nullptr : &*it;
    }
};

// The text of a String or a quoted Word is held without its quotes and with doubled quotes undone;
// the Writer puts them back.
struct Token {
    enum Kind { Word, Number, String, Symbol } kind;
    QString text;

    bool Is(const char *word) const { return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
    bool IsSymbol(const char *symbol) const { return kind == Symbol && text == QLatin1String(symbol); }
};

// The file's SQL as tokens, without comments. A quoted name is a word.
QVector<Token> Tokens(const QString &sql)
{
    QVector<Token> out;
    const int n = sql.size();
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            while (i < n && sql[i] != '\n')
                ++i;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            // A block comment that is never closed runs to the end of the text, which SQLite
            // accepts as well.
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c.isLetter() || c == '_') {
            int j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_' || sql[j] == '$'))
                ++j;
            out.append({Token::Word, sql.mid(i, j - i)});
            i = j;
        } else if (c.isDigit() || (c == '.' && i + 1 < n && sql[i + 1].isDigit())) {
            // Letters are taken along, so 12.5 and 0x1F each stay one token.
            int j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '.'))
                ++j;
            out.append({Token::Number, sql.mid(i, j - i)});
            i = j;
        } else if (c == '\'' || c == '"' || c == '[' || c == '`') {
            const QChar close = c == '[' ? QChar(']') : c;
            QString text;
            int j = i + 1;
            for (;; ++j) {
                if (j >= n)
                    Fail(QStringLiteral("an unterminated quote in: %1").arg(sql));
                if (sql[j] == close) {
                    // A doubled closing quote stands for one character of the text: 'it''s' is
                    // read as it's. Square brackets have no such escape, so the first ] ends the
                    // name.
                    if (close != ']' && j + 1 < n && sql[j + 1] == close) {
                        text += close;
                        ++j;
                        continue;
                    }
                    break;
                }
                text += sql[j];
            }
            out.append({c == '\'' ? Token::String : Token::Word, text});
            i = j + 1;
        } else {
            // Two-character operators have to stay whole, because Text puts spaces between tokens
            // and "< =" would not be valid SQL.
            static const QStringList pairs = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                              QStringLiteral("!="), QStringLiteral("=="), QStringLiteral("||")};
            const QString two = sql.mid(i, 2);
            const int len = pairs.contains(two) ? 2 : 1;
            out.append({Token::Symbol, sql.mid(i, len)});
            i += len;
        }
    }
    return out;
}

// Used for two decisions: a keyword after a table name is not its alias, as with WHERE in FROM T
// WHERE, and a bare keyword is written out instead of being looked up as a column.
bool IsKeyword(const Token &t)
{
    static const QSet<QString> words = [] {
        const QStringList list = QStringLiteral(
            "select from as join left right inner outer cross on and or not is null case when then else end where group by "
            "order having asc desc distinct in between like exists union all limit update set insert into values delete "
            "create view new old true false").split(' ');
        return QSet<QString>(list.begin(), list.end());
    }();
    return t.kind == Token::Word && words.contains(t.text.toLower());
}

// One SELECT, UPDATE, INSERT or DELETE of the file written for the server.
class Writer {
public:
    // trigger: the view whose NEW and OLD rows the statement reads; table:
    // the table whose columns a condition of an index names.
    Writer(const Catalogue &catalogue, const QVector<Token> &tokens, const QString &trigger = QString(),
           const Catalogue::Relation *table = nullptr)
        : m_catalogue(catalogue), m_t(tokens)
    {
        // NEW and OLD have the columns of the trigger's view, so as aliases of it they resolve
        // like any other qualifier.
        if (!trigger.isEmpty()) {
            m_aliases.insert(QStringLiteral("new"), trigger.toLower());
            m_aliases.insert(QStringLiteral("old"), trigger.toLower());
        }
        if (table)
            m_scope.append(table);
        // The tables and views read or written, and their aliases.
        for (int i = 1; i < m_t.size(); ++i) {
            // A relation is recognised by the word before it. After FROM with a subquery comes a
            // parenthesis, which is no word, and the FROM inside the subquery is met later in the
            // same pass.
            const Token &prev = m_t[i - 1];
            if (m_t[i].kind != Token::Word || !(prev.Is("from") || prev.Is("join") || prev.Is("update") || prev.Is("into")))
                continue;
            const Catalogue::Relation *r = m_catalogue.Find(m_t[i].text);
            if (!r)
                Fail(QStringLiteral("no table or view %1 on the server").arg(m_t[i].text));
            m_scope.append(r);
            m_relationAt.insert(i);
            int a = i + 1;
            if (a < m_t.size() && m_t[a].Is("as"))
                ++a;
            if (a < m_t.size() && m_t[a].kind == Token::Word && !IsKeyword(m_t[a])) {
                const QString alias = m_t[a].text.toLower();
                // Aliases of the whole statement, subqueries included, share one map. The same
                // alias may return for the same relation, as in the halves of a UNION, but not for
                // another one.
                if (m_aliases.contains(alias) && m_aliases.value(alias) != r->name.toLower())
                    Fail(QStringLiteral("the alias %1 stands for two tables").arg(m_t[a].text));
                m_aliases.insert(alias, r->name.toLower());
                m_aliasAt.insert(a);
            }
        }
    }

    QString Text()
    {
        QStringList out;
        for (int i = 0; i < m_t.size(); ++i) {
            // Written may move i forward when it uses up a second token, so the dot test below
            // looks at the position after that.
            const QString written = Written(i);
            // A qualified name is written without spaces around its dot.
            if (!out.isEmpty() && (m_t[i].IsSymbol(".") || m_t[i - 1].IsSymbol(".")))
                out.last() += written;
            else
                out << written;
        }
        return out.join(' ');
    }

private:
    // The server's text of token i (and of the tokens it takes with it).
    QString Written(int &i)
    {
        const Token &t = m_t[i];
        const Token *next = i + 1 < m_t.size() ? &m_t[i + 1] : nullptr;
        switch (t.kind) {
        case Token::String:
            // The token holds the bare text, so its single quotes are doubled again here.
            return '\'' + QString(t.text).replace('\'', QLatin1String("''")) + '\'';
        case Token::Number:
            return t.text;
        case Token::Symbol:
            return t.IsSymbol("==") ? QStringLiteral("=") : t.text;
        case Token::Word:
            break;
        }
        // SQLite's IS compares any two values and treats two nulls as equal, while PostgreSQL
        // wants IS [NOT] DISTINCT FROM for that. So a IS b becomes a IS NOT DISTINCT FROM b, and a
        // IS NOT b becomes a IS DISTINCT FROM b with the NOT used up. For IS NOT NULL just IS is
        // written, and the loop in Text adds the other two words.
        if (t.Is("is") && next && !next->Is("null")) {
            if (!next->Is("not"))
                return QStringLiteral("IS NOT DISTINCT FROM");
            if (i + 2 < m_t.size() && m_t[i + 2].Is("null"))
                return QStringLiteral("IS");
            ++i;
            return QStringLiteral("IS DISTINCT FROM");
        }
        return Word(i);
    }

    const Catalogue::Relation *Qualifier(const QString &name) const
    {
        // An alias goes before a relation of the same name, as it does in SQL.
        const auto alias = m_aliases.constFind(name.toLower());
        const Catalogue::Relation *r = m_catalogue.Find(alias != m_aliases.cend() ? *alias : name);
        if (!r)
            Fail(QStringLiteral("no table, view or alias %1").arg(name));
        return r;
    }

    // Checks the column now, so that a wrong name is reported with its relation, and returns the
    // server's spelling: orderno in the file becomes "OrderNo" if that is how the server has it.
    QString Column(int i, const Catalogue::Relation &r)
    {
        const auto c = r.columns.constFind(m_t[i].text.toLower());
        if (c == r.columns.cend())
            Fail(QStringLiteral("no column %1 in %2 on the server").arg(m_t[i].text, r.name));
        return Quoted(*c);
    }

    // The order of the tests decides the meaning, since one word can be a column, an alias, a
    // function or a keyword. Its position is judged first, and the search through the tables read
    // comes last.
    QString Word(int i)
    {
        const Token &t = m_t[i];
        const bool afterDot = i > 0 && m_t[i - 1].IsSymbol(".");
        const bool beforeDot = i + 1 < m_t.size() && m_t[i + 1].IsSymbol(".");
        if (afterDot)
            return Column(i, *Qualifier(m_t[i - 2].text));
        if (beforeDot || m_aliasAt.contains(i)) {
            // These are row variables of PL/pgSQL, known to it in small letters; "NEW" in quotes
            // would not find them.
            if (t.Is("new") || t.Is("old"))
                return t.text.toUpper();
            // Aliases are written in small letters both where they are declared and where they are
            // used, so the quoted forms match however the file spells them.
            if (m_aliases.contains(t.text.toLower()))
                return Quoted(t.text.toLower());
            return Quoted(Qualifier(t.text)->name);
        }
        if (m_relationAt.contains(i))
            return Quoted(m_catalogue.Find(t.text)->name);
        // A result column's name, as written.
        if (i > 0 && m_t[i - 1].Is("as"))
            return Quoted(t.text);
        // Function names stay unquoted so that PostgreSQL folds their case. A keyword before a
        // parenthesis, such as IN, also ends here and comes out the same as below.
        if (i + 1 < m_t.size() && m_t[i + 1].IsSymbol("(")) {
            if (t.Is("ifnull"))
                return QStringLiteral("COALESCE");
            return t.text.toUpper();
        }
        if (IsKeyword(t))
            return t.text.toUpper();
        // A column of one of the tables read.
        QString found;
        // A bare column may occur in several relations as long as they spell it alike, because the
        // text written is then the same. Spellings such as Id and ID would give two different
        // quoted names, so they fail.
        for (const Catalogue::Relation *r : m_scope) {
            if (!r->columns.contains(t.text.toLower()))
                continue;
            const QString spelled = Column(i, *r);
            if (!found.isEmpty() && found != spelled)
                Fail(QStringLiteral("the column %1 is in more than one table").arg(t.text));
            found = spelled;
        }
        if (found.isEmpty())
            Fail(QStringLiteral("no column %1 in the tables read").arg(t.text));
        return found;
    }

    // Held by reference, and m_scope points into it, so the catalogue must outlive the Writer.
    const Catalogue &m_catalogue;
    QVector<Token> m_t;
    QHash<QString, QString> m_aliases; // alias -> relation, in small letters
    QVector<const Catalogue::Relation *> m_scope;
    // Positions in m_t, not names: a word that names a table in one place can then still be read
    // as a column in another.
    QSet<int> m_relationAt, m_aliasAt;
};

// Keeps the file's definition with the object made from it.
QString Comment(const QString &object, const QString &fileSql)
{
    // Both texts go in by a single arg call, which does not look for markers inside what it
    // inserts, so a %1 within the file's SQL stays untouched.
    return QStringLiteral("COMMENT ON %1 IS '%2'").arg(object, QString(fileSql).replace('\'', QLatin1String("''")));
}

// The token at from is included and the one at to is not: 2 and 5 give tokens 2, 3 and 4.
QVector<Token> Slice(const QVector<Token> &t, int from, int to)
{
    return t.mid(from, to - from);
}

// CREATE TRIGGER name INSTEAD OF event ON view [FOR EACH ROW] BEGIN
// statements END, as a trigger function and its trigger.
QStringList Trigger(const Catalogue &catalogue, const QVector<Token> &t, const QString &sql)
{
    int i = 2;
    if (i + 2 < t.size() && t[i].Is("if") && t[i + 1].Is("not") && t[i + 2].Is("exists"))
        i += 3;
    // The size test covers the name and the five tokens after it, up to the view's name, so the
    // reads down to t[i + 1] need no further check.
    if (i + 5 >= t.size() || !t[i + 1].Is("instead") || !t[i + 2].Is("of"))
        Fail(QStringLiteral("only INSTEAD OF triggers can be made on the server: %1").arg(sql));
    const QString name = t[i].text;
    const QString event = t[i + 3].text.toUpper();
    if (event != QLatin1String("UPDATE") && event != QLatin1String("INSERT") && event != QLatin1String("DELETE"))
        Fail(QStringLiteral("a trigger on %1: %2").arg(t[i + 3].text, sql));
    i += 4;
    // PostgreSQL does not allow a column list on an INSTEAD OF trigger.
    if (t[i].Is("of"))
        Fail(QStringLiteral("a trigger on named columns cannot be made on the server: %1").arg(sql));
    if (!t[i].Is("on"))
        Fail(QStringLiteral("a trigger without its view: %1").arg(sql));
    const Catalogue::Relation *view = catalogue.Find(t[i + 1].text);
    if (!view)
        Fail(QStringLiteral("no view %1 on the server").arg(t[i + 1].text));
    i += 2;
    if (i + 2 < t.size() && t[i].Is("for") && t[i + 1].Is("each") && t[i + 2].Is("row"))
        i += 3;
    // END can be expected as the very last token because ServerDefinition has already removed
    // trailing semicolons.
    if (i >= t.size() || !t[i].Is("begin") || !t.last().Is("end"))
        Fail(QStringLiteral("a trigger without BEGIN … END: %1").arg(sql));

    QStringList body;
    // Splits the body at semicolons, leaving out the final END. Semicolons inside strings are part
    // of a String token and do not split, and the END of a CASE is harmless because only the last
    // token closes the body.
    for (int from = i + 1, to = from; to < t.size() - 1; from = ++to) {
        while (to < t.size() - 1 && !t[to].IsSymbol(";"))
            ++to;
        if (to == from)
            continue;
        // Each statement gets its own Writer, so an alias may mean another table in the next one.
        // ROW_COUNT tells only of the latest statement and must be fetched directly after it.
        body << Writer(catalogue, Slice(t, from, to), view->name).Text()
                    + QStringLiteral(";\n  GET DIAGNOSTICS tarvo_rows = ROW_COUNT;\n  tarvo_changed := tarvo_changed + tarvo_rows;");
    }
    const QString function = Quoted(name);
    // The rows changed are added to a session setting, where unset or empty counts as 0: with 4
    // stored, statements changing 1 and 2 rows leave 7. Returning NULL tells PostgreSQL that the
    // row was not handled, so it is not counted as affected. A DELETE has no NEW row and returns
    // OLD. The arguments are filled in together, so a percent sign in a LIKE pattern of the body
    // is not taken for a marker.
    return {QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $tarvo$\n"
                           "DECLARE tarvo_rows bigint; tarvo_changed bigint := 0;\nBEGIN\n  %2\n"
                           "  PERFORM set_config('%4', (coalesce(nullif(current_setting('%4', true), ''), '0')::bigint\n"
                           "                           + tarvo_changed)::text, false);\n"
                           "  IF tarvo_changed = 0 THEN RETURN NULL; END IF;\n  RETURN %3;\nEND $tarvo$")
                .arg(function, body.join(QStringLiteral("\n  ")),
                     event == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW"),
                     QLatin1String(Db::ServerConnection::kTriggerRowsSetting)),
            QStringLiteral("CREATE TRIGGER %1 INSTEAD OF %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                .arg(function, event, Quoted(view->name)),
            Comment(QStringLiteral("TRIGGER %1 ON %2").arg(function, Quoted(view->name)), sql)};
}

} // namespace

QStringList ServerDefinition(const QString &fileSql, Db::Connection &server)
{
    // Read on each call, so that a view created by the previous call can be used by this
    // definition.
    const Catalogue catalogue(server);
    QVector<Token> t = Tokens(fileSql);
    while (!t.isEmpty() && t.last().IsSymbol(";"))
        t.removeLast();
    // Four tokens are the least a view needs, CREATE VIEW name AS, and the test also makes the
    // reads of the next words valid.
    if (t.size() < 4 || !t[0].Is("create"))
        Fail(QStringLiteral("not a view or trigger: %1").arg(fileSql));
    int i = 1;
    if (t[i].Is("temp") || t[i].Is("temporary"))
        Fail(QStringLiteral("a temporary view or trigger: %1").arg(fileSql));
    if (t[i].Is("trigger"))
        return Trigger(catalogue, t, fileSql);
    if (!t[i].Is("view"))
        Fail(QStringLiteral("not a view or trigger: %1").arg(fileSql));
    ++i;
    if (i + 2 < t.size() && t[i].Is("if") && t[i + 1].Is("not") && t[i + 2].Is("exists"))
        i += 3;
    // Without a column list AS follows the name directly; anything else there is refused.
    if (i + 1 >= t.size() || !t[i + 1].Is("as"))
        Fail(QStringLiteral("a view with a column list cannot be made on the server: %1").arg(fileSql));
    // The statements must run in this order, since the comment needs the view to exist.
    return {QStringLiteral("CREATE VIEW %1 AS %2").arg(Quoted(t[i].text), Writer(catalogue, Slice(t, i + 2, t.size())).Text()),
            Comment(QStringLiteral("VIEW ") + Quoted(t[i].text), fileSql)};
}

// Columns and uniqueness come from the caller; fileSql is read only for the condition and kept for
// the comment.
QStringList ServerIndex(const QString &name, const QString &table, bool unique, const QStringList &columns,
                        const QString &fileSql, Db::Connection &server)
{
    QStringList on;
    for (const QString &c : columns)
        on << Quoted(c);
    // An index of some rows only keeps its condition.
    QString where;
    const QVector<Token> t = Tokens(fileSql);
    for (int i = 0, depth = 0; i < t.size(); ++i) {
        // Only a WHERE outside parentheses belongs to the index. For CREATE INDEX X ON T (A) WHERE
        // A > 0 the depth is back at 0 after the column list, and the result ends in WHERE "A" >
        // 0.
        depth += t[i].IsSymbol("(") ? 1 : t[i].IsSymbol(")") ? -1 : 0;
        if (depth == 0 && t[i].Is("where")) {
            const Catalogue catalogue(server);
            const Catalogue::Relation *r = catalogue.Find(table);
            if (!r)
                Fail(QStringLiteral("no table %1 on the server").arg(table));
            // A condition has no FROM of its own, so the table is handed to the Writer as the
            // place to look for its columns.
            QVector<Token> condition = Slice(t, i + 1, t.size());
            while (!condition.isEmpty() && condition.last().IsSymbol(";"))
                condition.removeLast();
            where = QStringLiteral(" WHERE ") + Writer(catalogue, condition, QString(), r).Text();
            break;
        }
    }
    // Without a condition the fifth argument is empty and the statement ends after the column
    // list.
    return {QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)%5")
                .arg(unique ? QStringLiteral("UNIQUE ") : QString(), Quoted(name), Quoted(table), on.join(QStringLiteral(", ")),
                     where),
            Comment(QStringLiteral("INDEX ") + Quoted(name), fileSql)};
}

// The rowid order follows creation, so a view built on another comes after it.
QStringList FileViews(Db::Connection &file)
{
    QStringList views;
    for (Db::Recordset rs = file.OpenRecordsetNative(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY rowid"));
         !rs.Eof(); rs.MoveNext())
        views << rs.Value(0).toString();
    return views;
}

void CopyViewsToServer(Db::Connection &file, Db::Connection &server)
{
    // Views and triggers are taken in one pass in the order they were created, so a trigger meets
    // its view already made. Each statement is run before the next definition is translated, which
    // the fresh catalogue in ServerDefinition relies on.
    for (Db::Recordset rs = file.OpenRecordsetNative(QStringLiteral(
             "SELECT sql FROM sqlite_master WHERE type IN ('view', 'trigger') AND sql IS NOT NULL ORDER BY rowid"));
         !rs.Eof(); rs.MoveNext())
        for (const QString &statement : ServerDefinition(rs.Value(0).toString(), server))
            server.ExecuteNative(statement);
}

} // namespace Schema
