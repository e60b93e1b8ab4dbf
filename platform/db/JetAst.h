#pragma once
// The statement tree of the dialect translator: what the parser builds, the
// rewrites change and the output stage writes for the engine.
#include "platform/db/JetTranslator.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace Db::Jet {

struct Select;
struct Expr;
using ExprPtr = std::shared_ptr<Expr>;
using SelectPtr = std::shared_ptr<Select>;

struct Expr {
    enum Kind {
        Number,   // text: the number as written
        String,   // text: the value
        Date,     // text: the stored date text (yyyy-mm-dd[ hh:mm:ss] or hh:mm:ss)
        Null,
        Boolean,  // flag: true or false
        Param,    // text: its number, in the order of the text (1, 2, ...)
        Name,     // parts: qualifiers and name; star: "t.*"
        Star,     // a bare * (select list, Count(*))
        Unary,    // op: "-", "+", "NOT"; args[0]
        Binary,   // op: + - * / \ MOD ^ & = <> < > <= >= AND OR LIKE; args[0], args[1]
        IsNull,   // args[0]; negated for Is Not Null
        Between,  // args[0] between args[1] and args[2]; negated
        In,       // args[0] in (args[1..]) or in (subquery); negated
        Function, // text: the name as written; args; distinct
        Paren,    // args[0]
        Subquery, // subquery
        Exists    // subquery
    };
    Kind kind = Null;
    QString text;
    QString op;
    QStringList parts;
    bool star = false;
    bool flag = false;
    bool negated = false;
    bool distinct = false;
    // What the rewrite learnt: the kind of value, and whether a Name is a
    // column of a source (so a comparison with it takes the column's own
    // collation) and which source that is.
    ValueType type = ValueType::Unknown;
    bool column = false;
    QString source;
    QString table; // the table or saved query of that source; empty for a subquery
    std::vector<ExprPtr> args;
    SelectPtr subquery;
    int pos = 0;
};

struct TableRef;
using TableRefPtr = std::shared_ptr<TableRef>;

struct TableRef {
    enum Kind { Table, Subquery, Join };
    Kind kind = Table;
    QString name;          // Table
    QString alias;         // Table, Subquery
    SelectPtr subquery;    // Subquery
    QString joinType;      // Join: "INNER", "LEFT", "RIGHT"
    TableRefPtr left, right;
    ExprPtr on;
    bool parenthesised = false;
    bool view = false;     // Table: a saved query (it has no row numbers)
};

struct SelectItem {
    ExprPtr expr;
    QString alias;
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
};

struct Select {
    bool distinct = false;
    bool distinctRow = false;
    long long top = -1;
    std::vector<SelectItem> items;
    std::vector<TableRefPtr> from; // comma-separated sources
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    // The further selects of a UNION, each with its operator ("UNION" or
    // "UNION ALL"); ORDER BY belongs to the whole.
    std::vector<std::pair<QString, SelectPtr>> unions;
    std::vector<OrderItem> orderBy;
};

struct Assignment {
    ExprPtr target; // a Name
    ExprPtr value;
};

struct Statement {
    enum Kind { SelectStatement, Insert, Update, Delete, Passthrough };
    Kind kind = SelectStatement;
    SelectPtr select;                 // SelectStatement; Insert ... SELECT
    // Insert
    QString table;
    QStringList columns;
    std::vector<std::vector<ExprPtr>> values;
    // Update
    TableRefPtr target;
    std::vector<Assignment> assignments;
    // Delete: the table whose rows go ("t" of "t.*", empty for "*" or none)
    QString deleteTarget;
    std::vector<TableRefPtr> from;
    ExprPtr where;
    // Passthrough (schema statements): the output text
    QString text;
    // The number of ? in the text.
    int parameters = 0;
};

ExprPtr Clone(const ExprPtr &e);

// The expression inside any parentheses.
inline const Expr &Unwrapped(const Expr &e)
{
    const Expr *x = &e;
    while (x->kind == Expr::Paren)
        x = x->args[0].get();
    return *x;
}

inline bool IsNumberLike(ValueType t) { return t == ValueType::Number || t == ValueType::Boolean; }

// Whether the value may be a text: a text, or of a kind not known before
// the statement runs.
inline bool MayBeText(const Expr &e) { return e.type == ValueType::Text || e.type == ValueType::Unknown; }

// The aggregates of the dialect, by their names in small letters.
inline bool IsAggregateName(const QString &lower)
{
    for (const char *name : {"count", "sum", "avg", "min", "max", "first", "last"})
        if (lower == QLatin1String(name))
            return true;
    return false;
}
SelectPtr Clone(const SelectPtr &s);
TableRefPtr Clone(const TableRefPtr &t);

} // namespace Db::Jet
