#pragma once
// The special-note screen's rules, apart from its widgets.
//
// Standard paragraphs of formatted text under short codes: a row of SpNote
// with its heading and its body as the editor's whole RTF text. Edit saves
// replace the note that was loaded.
#include <QString>
#include <QStringList>

#include "core/EntryLogic.h"

namespace SpNotes {

const Entry::Bindings &Bindings();

// F1 in the code and "Searc&h": the notes by code.
extern const char *const PickSql;

// The font names of a font list file (one per line): every line that is not
// empty, in file order, the last one too when no line break ends it.
QStringList FontNamesOfFile(const QString &text);
// The sizes offered: 7 to 24.
const QStringList &FontSizes();

class Logic : public Entry::Logic {
public:
    Logic();

    void Refresh() override;
    bool ValidSave();
    // Enter in Code: ValidSave, then in edit mode the note of the typed code.
    void LoadNote();
    // A note chosen from the pick list.
    void LoadChosen(const QString &code);
    // Whether the screen was emptied since the last call (the font boxes
    // are emptied with it).
    bool TakeCleared();

protected:
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
    bool CanDelete() const override;
    void Remove(Db::Connection &db) override;

private:
    bool LoadByCode();
    bool m_cleared = false;
};

namespace Text {
inline const char *const FillCode = "fill Code/SNo. ";
} // namespace Text

} // namespace SpNotes
