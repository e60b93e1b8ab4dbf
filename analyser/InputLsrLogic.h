#pragma once
// What the rich-text value editor decides, apart from its widgets: the
// size list, the "#" fill-in places and what "&Ok" hands back.
#include <QString>
#include <QStringList>

class InputLsrLogic {
public:
    // The sizes of the size list, as shown.
    static QStringList FontSizes();

    // The fill-in place the editor selects next: the position of the first
    // "#" of the plain text, or -1 when none is left.
    static int NextPlaceholder(const QString &plainText);

    // What "&Ok" hands back. When the text was empty on opening and is
    // still empty, nothing is handed back: rich is "" and plain is left as
    // the caller had it (setPlain false). Otherwise the editor's full rich
    // text (an emptied text is an empty rich-text document, not "") and its
    // plain text.
    struct HandBack {
        QString rich;
        QString plain;
        bool setPlain = false;
    };
    static HandBack Ok(const QString &entryPlain, const QString &plain, const QString &rich);

    // The special-note pick list: its query, and the column it opens on
    // (the note's Detail, hidden).
    static QString SpecialNoteSql();
    static constexpr int SpecialNoteColumn = 2;
};
