#pragma once
// The system's query dialect translated into the text the database engine
// runs. Three stages, kept apart so that another engine needs only another
// output stage: tokens (JetLexer.h), the statement tree and its rewrites
// (JetParser.h, JetRewrite.h), and the output for the engine (JetOutput.h).
//
// Whatever cannot be translated throws Db::Error(Translation) with a
// description naming what was not understood; nothing is dropped silently.
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace Db::Jet {

// The kind of value an expression gives, as far as the translator can tell
// before the statement runs.
enum class ValueType { Unknown, Text, Number, Date, Boolean };

// What the translator needs to know of the database: saved queries answer
// to qualified names of their base tables ("Booking.BookingID" on a query
// built on Booking).
class SchemaLookup {
public:
    virtual ~SchemaLookup() = default;
    virtual bool IsView(const QString &name) = 0;
    // The column of the view that shows column `column` of table `table`,
    // or an empty text.
    virtual QString ViewColumn(const QString &view, const QString &table, const QString &column) = 0;
    // The kind of values a column of a table or saved query holds: nothing
    // when there is no such column, Unknown for a saved query's computed
    // column.
    virtual std::optional<ValueType> ColumnKind(const QString &table, const QString &column)
    {
        Q_UNUSED(table);
        Q_UNUSED(column);
        return std::nullopt;
    }
    // A table's, column's or alias's name as the server's schema spells it
    // (names are told apart there by case; in the dialect they are not).
    virtual QString ServerName(const QString &name) { return name.toLower(); }
    // A column's name as the server's schema spells it in its table.
    virtual QString ServerColumnName(const QString &table, const QString &column)
    {
        Q_UNUSED(table);
        return ServerName(column);
    }
    // Whether a text column compares without regard to case by itself.
    virtual bool IgnoresCase(const QString &table, const QString &column)
    {
        Q_UNUSED(table);
        Q_UNUSED(column);
        return true;
    }
};

// A statement translated, with what the engine's answer does not tell.
struct Translation {
    QString sql;
    // The kinds of the computed result columns (by the name in small
    // letters), which the engine reports without a declared type.
    QHash<QString, ValueType> resultTypes;
    // The result columns' names as the statement writes them (by the name
    // in small letters), for an engine that answers in another case.
    QHash<QString, QString> resultNames;
    // Helper columns at the end of the result, not shown to the caller.
    int hiddenColumns = 0;
    // The table or saved query an INSERT, UPDATE or DELETE writes.
    QString writtenTable;
    // Values the statement takes after the caller's parameters, taken once
    // when it runs: Date(), Now() and Time() are the same for every row, and
    // as values the planner can use them like constants.
    enum class Clock { Today, Now, TimeOfDay };
    std::vector<Clock> clockParameters;
    // The caller's parameters (numbered from 1) that the server must be
    // told the type of, as the value's own; the others take the type their
    // place in the statement asks for.
    std::vector<int> typedParameters;
};

// The engine a translation is written for: the embedded one of the database
// files, or the database server.
enum class Engine { Embedded, Server };

Translation TranslateStatement(const QString &text, SchemaLookup *schema = nullptr, Engine engine = Engine::Embedded);
QString Translate(const QString &text, SchemaLookup *schema = nullptr);

// Translations remembered per text. Not shared between threads.
class TranslationCache {
public:
    const Translation &Lookup(const QString &text, SchemaLookup *schema = nullptr, Engine engine = Engine::Embedded);
    QString Translate(const QString &text, SchemaLookup *schema = nullptr) { return Lookup(text, schema).sql; }
    void Clear() { m_cache.clear(); }

private:
    QHash<QString, Translation> m_cache;
};

} // namespace Db::Jet
