#pragma once
// The editor's spelling check: an English dictionary (Hunspell) and a walk
// over the words of a rich text that asks about each unknown word and
// changes it in place, keeping its formatting.
#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

class Hunspell;
class QTextDocument;

class SpellChecker {
public:
    // Opens the dictionary whose files are base + ".aff" and base + ".dic";
    // an empty base takes DefaultDictionary().
    explicit SpellChecker(const QString &base = QString());
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // The installed English dictionary (en_US, else en_GB), as a base path;
    // "" when none is installed.
    static QString DefaultDictionary();

    bool IsOpen() const { return m_speller != nullptr; }
    QString Base() const { return m_base; }

    // True when the dictionary knows the word (or it was ignored). A closed
    // checker knows every word.
    bool Check(const QString &word) const;
    QStringList Suggest(const QString &word) const;
    // The word counts as known for the rest of this checker's life.
    void Ignore(const QString &word);

private:
    std::string Encode(const QString &text) const;
    QString Decode(const std::string &text) const;

    std::unique_ptr<Hunspell> m_speller;
    QString m_base;
    bool m_utf8 = true;
};

// What the user answers for an unknown word.
struct SpellDecision {
    enum Action {
        Ignore,     // leave this one
        IgnoreAll,  // leave it everywhere
        Change,     // replace this one by replacement
        ChangeAll,  // replace it everywhere by replacement
        Stop        // end the check (changes made so far stay)
    };
    Action action = Ignore;
    QString replacement;
};

using SpellAsk = std::function<SpellDecision(const QString &word, const QStringList &suggestions)>;

// Walks the words of the document from the start, asking about every word
// the checker does not know. A change replaces the word in the document in
// the word's own format. Returns the number of words changed.
int CheckDocument(QTextDocument *doc, SpellChecker &checker, const SpellAsk &ask);
