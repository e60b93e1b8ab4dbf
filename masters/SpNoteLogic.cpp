/*
 * Looks up, checks, stores and deletes special notes by their code. Codes are compared through
 * Key() against the trimmed upper-case column, so spelling differences in case do not make another
 * note. LoadByCode() fills the fields and records the loaded key; Write() later uses that key to
 * remove the old row, so a note has to be loaded before an edit is saved. ValidSave() is the gate
 * shared by Enter in the code field and by the save.
 */
#include "masters/SpNoteLogic.h"

#include <QRegularExpression>

#include "core/GlobelData.h"
#include "core/GlobelMessages.h"
#include "platform/db/Connection.h"

namespace SpNotes {

namespace {

using Entry::Mode;

// The three statements expect an argument already passed through Key(); a raw code such as ab1
// would never equal the upper-case side.
const char *const kByCode = "Select * From SpNote Where UCase(Trim(Code)) = ?";
const char *const kCodeOf = "Select Code From SpNote Where UCase(Trim(Code)) = ?";
const char *const kDelete = "Delete From SpNote Where UCase(Trim(Code)) = ?";

} // namespace

const char *const PickSql = "Select Code,Heading from SpNote order by Code";

const Entry::Bindings &Bindings()
{
    static const Entry::Bindings bindings = [] {
        Entry::Bindings b;
        b.table = QStringLiteral("SpNote");
        b.fields = {{QStringLiteral("Code")}, {QStringLiteral("Heading")},
                    {QStringLiteral("Detail"), Entry::Kind::RichText}};
        return b;
    }();
    return bindings;
}

QStringList FontNamesOfFile(const QString &text)
{
    QStringList names;
    // Both line endings are accepted, and blank lines fall out below: "Arial\r\n\r\nTahoma" gives
    // two names. A kept line is not trimmed.
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (!line.trimmed().isEmpty())
            names << line;
    }
    return names;
}

const QStringList &FontSizes()
{
    static const QStringList sizes = {"7", "8", "9", "10", "11", "12", "14", "16", "20", "24"};
    return sizes;
}

Logic::Logic() : Entry::Logic(Bindings()) {}

void Logic::Refresh()
{
    Entry::Logic::Refresh();
    // Stays set until TakeCleared() reads it, so several refreshes in between count as one.
    m_cleared = true;
    Focus(QStringLiteral("Code"));
}

bool Logic::TakeCleared()
{
    const bool cleared = m_cleared;
    m_cleared = false;
    return cleared;
}

bool Logic::ValidSave()
{
    if (Fields["Code"].trimmed().isEmpty()) {
        Globel::ShowMessage(QString::fromLatin1(Text::FillCode), 64);
        return Refused(QString::fromLatin1(Text::FillCode), Entry::Channel::Information);
    }
    // Outside Add mode a stored code is no conflict at this point; Validate() does the ownership
    // check for edits.
    if (EntryMode != Mode::Add)
        return true;
    return TakeStoredEntry(QStringLiteral("Code"), QString::fromLatin1(kByCode), [this] {
        LoadByCode();
        Focus(QStringLiteral("Detail"));
    });
}

bool Logic::LoadByCode()
{
    if (!FillFields(QString::fromLatin1(kByCode), {Key(Fields["Code"])}))
        return false;
    // Recorded after a successful fill, so a code that finds no note leaves the earlier loaded key
    // in place.
    SetLoadedKey(Key(Fields["Code"]));
    return true;
}

void Logic::LoadNote()
{
    if (ValidSave() && EntryMode == Mode::Edit)
        LoadByCode();
}

void Logic::LoadChosen(const QString &code)
{
    Fields["Code"] = code;
    // Edit mode has to be set before LoadNote(), which loads nothing in another mode.
    SetEditMode();
    LoadNote();
    Focus(QStringLiteral("Code"));
}

bool Logic::Validate()
{
    if (!ValidSave())
        return Refuse(QString::fromLatin1(Entry::CheckEntriesText), Entry::Channel::Box);
    if (EntryMode == Mode::Edit) {
        // An empty result means no note holds the typed code, as when it was changed to a new one;
        // the ownership check then gets an empty key.
        const QString owner = Globel::GetValue(QString::fromLatin1(kCodeOf), {Key(Fields["Code"])});
        return KeyIsOwn(owner.isEmpty() ? QString() : Key(owner), QStringLiteral("Code"));
    }
    return true;
}

// The delete goes by the loaded key, not by the Code field. If AB was loaded and the field now
// says CD, AB is removed and CD is stored.
Globel::SaveStatus Logic::Write(Db::Connection &)
{
    // The old note and the new one in one transaction: a failure keeps the
    // stored note as it was.
    return SaveFields({}, QString::fromLatin1(kDelete), {LoadedKey()});
}

bool Logic::CanDelete() const
{
    return !Fields["Code"].trimmed().isEmpty();
}

void Logic::Remove(Db::Connection &db)
{
    db.Execute(QString::fromLatin1(kDelete), {ActingKey(QStringLiteral("Code"))});
}

} // namespace SpNotes
