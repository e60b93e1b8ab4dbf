#pragma once
// The dialect's Like patterns, compiled once and matched without regard to
// case: "*" (or "%") any run of characters, "?" (or "_") one character,
// "#" one digit,
// "[abc]" one of the characters, "[a-z]" one in the range, "[!abc]" one not
// among them; "[*]", "[%]", "[?]", "[_]", "[#]" and "[[]" stand for the
// character itself.
#include <QString>

#include <optional>
#include <vector>

namespace Db::Jet {

class LikePattern {
public:
    // Nothing, with a description in *error, for an unclosed "[" or a range
    // written backwards ("[z-a]").
    static std::optional<LikePattern> Compile(const QString &pattern, QString *error = nullptr);

    bool Matches(const QString &text) const;

private:
    struct Range {
        QChar low, high;
    };
    struct Item {
        enum Kind { Literal, AnyRun, One, Digit, Set } kind;
        QChar ch;              // Literal: folded character
        bool negated = false;  // Set
        std::vector<Range> ranges;
    };
    bool MatchesOne(const Item &item, QChar c) const;

    std::vector<Item> m_items;
};

} // namespace Db::Jet
