/*
 * Compiles a Like pattern into a list of items, then tests texts against that list. Compile folds
 * literals but keeps set ranges as written, so MatchesOne folds the text's character for a literal
 * and tries its case forms for a set. Matches walks text and items together, handles runs itself
 * and leaves single characters to MatchesOne.
 */
#include "platform/db/jet/JetLike.h"

namespace Db::Jet {

std::optional<LikePattern> LikePattern::Compile(const QString &pattern, QString *error)
{
    LikePattern out;
    const int n = pattern.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        Item item{Item::Literal, {}, false, {}};
        // "%" and "_" are the same wildcards as "*" and "?": the program's
        // own search patterns are written with "%".
        if (c == u'*' || c == u'%') {
            // Adjacent runs match just what one run matches, so "a**b" compiles to three items.
            if (!out.m_items.empty() && out.m_items.back().kind == Item::AnyRun)
                continue;
            item.kind = Item::AnyRun;
        } else if (c == u'?' || c == u'_') {
            item.kind = Item::One;
        } else if (c == u'#') {
            item.kind = Item::Digit;
        } else if (c == u'[') {
            int j = i + 1;
            item.kind = Item::Set;
            // The "!" negates only when something other than "]" follows it: "[!]" is a set
            // holding "!" itself.
            if (j < n && pattern[j] == u'!' && j + 1 < n && pattern[j + 1] != u']') {
                item.negated = true;
                ++j;
            }
            bool closed = false;
            for (; j < n; ++j) {
                const QChar a = pattern[j];
                if (a == u']') {
                    closed = true;
                    break;
                }
                // A "-" makes a range only between two characters: "[a-c]" stores a to c, while
                // "[a-]" stores "a" and "-" separately.
                if (j + 2 < n && pattern[j + 1] == u'-' && pattern[j + 2] != u']') {
                    const QChar b = pattern[j + 2];
                    if (b < a) {
                        if (error)
                            *error = QStringLiteral("Invalid pattern in Like: '%1'").arg(pattern);
                        return std::nullopt;
                    }
                    item.ranges.push_back({a, b});
                    j += 2;
                } else {
                    item.ranges.push_back({a, a});
                }
            }
            if (!closed) {
                if (error)
                    *error = QStringLiteral("Invalid pattern in Like: '%1'").arg(pattern);
                return std::nullopt;
            }
            // Leaves i on the closing "]", which the loop's own ++i then steps past.
            i = j;
            if (item.ranges.empty() && !item.negated)
                continue; // "[]" stands for nothing
        } else {
            item.ch = c.toCaseFolded();
        }
        out.m_items.push_back(item);
    }
    return out;
}

bool LikePattern::MatchesOne(const Item &item, QChar c) const
{
    switch (item.kind) {
    case Item::Literal:
        return c.toCaseFolded() == item.ch;
    case Item::One:
        return true;
    case Item::Digit:
        return c.unicode() >= '0' && c.unicode() <= '9';
    case Item::Set: {
        // Ranges keep the pattern's case, so "[a-c]" takes "B" through its lower form. Negation
        // comes after all forms are tried, so "[!a-c]" refuses "B".
        const QChar forms[] = {c, c.toUpper(), c.toLower()};
        bool inSet = false;
        for (const Range &r : item.ranges)
            for (const QChar f : forms)
                inSet = inSet || (f >= r.low && f <= r.high);
        return inSet != item.negated;
    }
    case Item::AnyRun:
        break;
    }
    return false;
}

bool LikePattern::Matches(const QString &text) const
{
    // Wildcard matching that returns to the last "*" on a mismatch: at most
    // text length times pattern length steps.
    const size_t m = m_items.size();
    const int n = text.size();
    size_t p = 0;
    int t = 0;
    size_t starP = size_t(-1);
    int starT = 0;
    while (t < n) {
        if (p < m && m_items[p].kind == Item::AnyRun) {
            starP = p++;
            starT = t;
        } else if (p < m && MatchesOne(m_items[p], text[t])) {
            ++p;
            ++t;
        } else if (starP != size_t(-1)) {
            // The last run takes one more character and the items after it start afresh: "a*bc" on
            // "abbc" fails at the second "b", restarts there with the run holding the first "b",
            // and matches.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Runs left over may match nothing, so "a*" matches "a"; any other item left means the text
    // was too short.
    while (p < m && m_items[p].kind == Item::AnyRun)
        ++p;
    return p == m;
}

} // namespace Db::Jet
