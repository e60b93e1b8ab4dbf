/*
 * Cuts the SQL text into tokens in one pass from left to right. The first character at the current
 * offset decides the kind of token; the branch for it finds the end, stores the text without its
 * delimiters and moves the offset past it. Literals are not interpreted here: numbers and dates
 * stay text. A text that cannot be cut stops the pass with a Translation error, so no partial list
 * is returned.
 */
#include "platform/db/JetLexer.h"

#include "platform/db/DbError.h"

namespace Db::Jet {

namespace {

[[noreturn]] void fail(const QString &what, int pos)
{
    // Offsets count from 0 inside the lexer, positions in messages from 1.
    throw Error(Error::Kind::Translation, QStringLiteral("%1 at position %2 of the SQL text.").arg(what).arg(pos + 1));
}

bool isWordStart(QChar c) { return c.isLetter() || c == '_'; }
// A $ may continue a word but not start one, so Left$ is a single word.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; }

} // namespace

QVector<Token> Tokenize(const QString &text)
{
    QVector<Token> tokens;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (isWordStart(c)) {
            int j = i + 1;
            while (j < n && isWordChar(text[j]))
                ++j;
            t.kind = Token::Word;
            t.text = text.mid(i, j - i);
            // A leading dot starts a number only at the beginning or after a symbol, as in (.5; in
            // t.5 it stays a symbol of its own. A sign is never part of the number: -5 gives two
            // tokens.
            i = j;
        } else if (c.isDigit() || (c == '.' && i + 1 < n && text[i + 1].isDigit()
                                   && (tokens.isEmpty() || tokens.last().kind == Token::Symbol))) {
            int j = i;
            while (j < n && text[j].isDigit())
                ++j;
            if (j < n && text[j] == '.') {
                ++j;
                while (j < n && text[j].isDigit())
                    ++j;
            }
            if (j < n && (text[j] == 'e' || text[j] == 'E')) {
                // The exponent is taken only when a digit follows the optional sign. In 2E+3 the
                // number runs to the 3; in 2E it ends at the 2, and the E left over fails the
                // check below.
                int k = j + 1;
                if (k < n && (text[k] == '+' || text[k] == '-'))
                    ++k;
                if (k < n && text[k].isDigit()) {
                    j = k;
                    while (j < n && text[j].isDigit())
                        ++j;
                }
            }
            if (j < n && isWordStart(text[j]))
                fail(QStringLiteral("A number runs into the word after it"), j);
            t.kind = Token::Number;
            t.text = text.mid(i, j - i);
            i = j;
        } else if (c == '\'' || c == '"') {
            int j = i + 1;
            QString value;
            for (;;) {
                if (j >= n)
                    fail(QStringLiteral("A text literal is not closed"), i);
                if (text[j] == c) {
                    // A doubled delimiter stands for one such character: 'O''Brien' gives O'Brien.
                    // The other kind of quote needs no doubling.
                    if (j + 1 < n && text[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text[j++];
            }
            t.kind = Token::String;
            t.text = value;
            i = j;
        } else if (c == '[') {
            // The name ends at the first closing bracket, since there is no escape for one. Spaces
            // inside are kept, even at the ends; only a name of nothing but spaces is refused.
            const int close = text.indexOf(']', i + 1);
            if (close < 0)
                fail(QStringLiteral("A bracketed name is not closed"), i);
            t.kind = Token::Bracket;
            t.text = text.mid(i + 1, close - i - 1);
            if (t.text.trimmed().isEmpty())
                fail(QStringLiteral("A bracketed name is empty"), i);
            i = close + 1;
        } else if (c == '#') {
            const int close = text.indexOf('#', i + 1);
            if (close < 0)
                fail(QStringLiteral("A date literal is not closed by #"), i);
            t.kind = Token::Date;
            t.text = text.mid(i + 1, close - i - 1).trimmed();
            i = close + 1;
        } else if (c == '?') {
            t.kind = Token::Param;
            t.text = QStringLiteral("?");
            ++i;
        } else {
            static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                              QStringLiteral("!=")};
            t.kind = Token::Symbol;
            bool matched = false;
            // Pairs are tried before single characters, or <= would come out as < and =. Since !=
            // is stored as <>, later stages meet one spelling of the operator.
            for (const QString &s : twoChar) {
                if (text.mid(i, 2) == s) {
                    t.text = s == QLatin1String("!=") ? QStringLiteral("<>") : s;
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                if (!QStringLiteral("(),.;*+-/\\^&=<>").contains(c))
                    fail(QStringLiteral("The character '%1' is not part of the query language").arg(c), i);
                t.text = QString(c);
                ++i;
            }
        }
        tokens.append(t);
    }
    Token end;
    end.kind = Token::End;
    // The end token sits just behind the text, so an error reported on it points there; an empty
    // text gives this token alone.
    end.pos = n;
    tokens.append(end);
    return tokens;
}

} // namespace Db::Jet
