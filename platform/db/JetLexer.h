#pragma once
// First stage of the dialect translator: the SQL text as tokens.
#include <QString>
#include <QVector>

namespace Db::Jet {

struct Token {
    enum Kind {
        Word,     // a plain name or key word: Select, Booking, ucase
        Bracket,  // a [bracketed] name, without its brackets
        String,   // a text literal in single or double quotes, unquoted
        Number,   // 12, 1.5, .5, 2E3
        Date,     // a #date# literal, without its # signs
        Param,    // ?
        Symbol,   // ( ) , . ; * + - / \ ^ & = <> < > <= >=
        End
    };
    Kind kind = End;
    QString text;
    int pos = 0; // offset of the token in the text, for messages

    bool isWord(const char *word) const
    {
        return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char *symbol) const { return kind == Symbol && text == QLatin1String(symbol); }
};

// Splits a text into tokens, the last one of kind End. Throws
// Db::Error(Translation) for an unterminated literal or a character the
// dialect does not know.
QVector<Token> Tokenize(const QString &text);

} // namespace Db::Jet
