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

namespace Db::Jet {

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
    // Whether the table or saved query has the column: nothing when it has
    // not, else whether the column holds dates.
    virtual std::optional<bool> IsDateColumn(const QString &table, const QString &column)
    {
        Q_UNUSED(table);
        Q_UNUSED(column);
        return std::nullopt;
    }
};

QString Translate(const QString &text, SchemaLookup *schema = nullptr);

// Translations remembered per text. Not shared between threads.
class TranslationCache {
public:
    QString Translate(const QString &text, SchemaLookup *schema = nullptr);
    void Clear() { m_cache.clear(); }

private:
    QHash<QString, QString> m_cache;
};

} // namespace Db::Jet
