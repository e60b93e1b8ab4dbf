/*
 * Finds a Hunspell dictionary, checks words against it and walks a QTextDocument, replacing
 * unknown words as a callback decides. Without a dictionary the checker accepts any word, so
 * CheckDocument then changes nothing. Replacements chosen for all occurrences last for one
 * CheckDocument call, while ignored words go into the speller and last as long as the
 * SpellChecker.
 */
#include "analyser/SpellCheck.h"

#include <hunspell.hxx>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A dictionary base path when both its files exist.
QString Existing(const QString &base)
{
    if (QFileInfo::exists(base + QStringLiteral(".aff")) && QFileInfo::exists(base + QStringLiteral(".dic")))
        return base;
    return QString();
}

} // namespace

QString SpellChecker::DefaultDictionary()
{
    // The language is the outer loop, so en_US in the last folder still wins over en_GB in the
    // first.
    for (const QString &name : {QStringLiteral("en_US"), QStringLiteral("en_GB")}) {
        QStringList folders;
        for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            folders << data + QStringLiteral("/hunspell");
        folders << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell");
        for (const QString &folder : folders) {
            const QString found = Existing(folder + QLatin1Char('/') + name);
            if (!found.isEmpty())
                return found;
        }
    }
    return QString();
}

SpellChecker::SpellChecker(const QString &base)
{
    // A given base that lacks either file is not replaced by the default; the checker then stays
    // without a speller.
    m_base = Existing(base.isEmpty() ? DefaultDictionary() : base);
    if (m_base.isEmpty())
        return;
    const QByteArray aff = QFile::encodeName(m_base + QStringLiteral(".aff"));
    const QByteArray dic = QFile::encodeName(m_base + QStringLiteral(".dic"));
    m_speller = std::make_unique<Hunspell>(aff.constData(), dic.constData());
    const QString encoding = QString::fromStdString(m_speller->get_dict_encoding()).toUpper();
    // Any other encoding is handled as Latin-1 by Encode and Decode.
    m_utf8 = encoding.isEmpty() || encoding == QLatin1String("UTF-8") || encoding == QLatin1String("UTF8");
}

SpellChecker::~SpellChecker() = default;

std::string SpellChecker::Encode(const QString &text) const
{
    return m_utf8 ? text.toStdString() : text.toLatin1().toStdString();
}

QString SpellChecker::Decode(const std::string &text) const
{
    return m_utf8 ? QString::fromStdString(text) : QString::fromLatin1(text.data(), int(text.size()));
}

bool SpellChecker::Check(const QString &word) const
{
    if (!m_speller)
        return true;
    return m_speller->spell(Encode(word));
}

QStringList SpellChecker::Suggest(const QString &word) const
{
    QStringList out;
    if (!m_speller)
        return out;
    for (const std::string &s : m_speller->suggest(Encode(word)))
        out << Decode(s);
    return out;
}

void SpellChecker::Ignore(const QString &word)
{
    // Adds to the dictionary in memory only; the .dic file is not changed.
    if (m_speller)
        m_speller->add(Encode(word));
}

int CheckDocument(QTextDocument *doc, SpellChecker &checker, const SpellAsk &ask)
{
    if (!doc || !ask)
        return 0;
    // Letters with inner apostrophes ("don't"); digits and signs end a word.
    static const QRegularExpression word(QStringLiteral("\\p{L}+(?:'\\p{L}+)*"));
    QHash<QString, QString> changeAll;
    int changed = 0;
    int from = 0;
    for (;;) {
        // The plain text keeps one character per document position (a
        // paragraph break reads as one character).
        const QString text = doc->toPlainText();
        const QRegularExpressionMatch m = word.match(text, from);
        if (!m.hasMatch())
            break;
        const QString found = m.captured();
        const int start = m.capturedStart();
        int end = m.capturedEnd();
        // Set before any continue below; otherwise an accepted word would be found again without
        // end.
        from = end;
        QString replacement;
        if (changeAll.contains(found)) {
            replacement = changeAll.value(found);
        } else {
            if (checker.Check(found))
                continue;
            const SpellDecision d = ask(found, checker.Suggest(found));
            // Changes made so far stay in the document and are counted.
            if (d.action == SpellDecision::Stop)
                break;
            if (d.action == SpellDecision::IgnoreAll)
                checker.Ignore(found);
            if (d.action == SpellDecision::Ignore || d.action == SpellDecision::IgnoreAll)
                continue;
            replacement = d.replacement;
            if (d.action == SpellDecision::ChangeAll)
                changeAll.insert(found, replacement);
        }
        if (replacement == found)
            continue;
        QTextCursor c(doc);
        // charFormat() describes the character before the cursor, hence one position past the
        // start.
        c.setPosition(start + 1);
        const QTextCharFormat format = c.charFormat();  // the word's first letter
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.insertText(replacement, format);
        // Continues after the new text, so a replacement is not checked again: a 5-letter one at
        // 10 resumes at 15, whatever the old word's length.
        from = start + int(replacement.size());
        ++changed;
    }
    return changed;
}
