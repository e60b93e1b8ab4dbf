/*
 * Moves one diagnosis between the screen's fields and its row of Diagnose. LoadByCode fills the
 * fields from the typed code and records that code as the loaded key, which Write hands to its
 * delete statement. Choosing from a list sets edit mode first, because LoadDiagnose passes through
 * ValidSave and loads only in that mode.
 */
#include "masters/DiagnoseLogic.h"

#include "core/GlobelData.h"
#include "core/GlobelMessages.h"
#include "platform/db/Connection.h"
#include "platform/values/Values.h"

namespace Diagnoses {

namespace {

using Entry::Mode;

// Stored codes are compared trimmed and in capitals, so the key passed in has to have the same
// form.
const char *const kByCode = "Select * From Diagnose Where UCase(Trim(DiagnoseCode)) = ?";
const char *const kCodeOf = "Select DiagnoseCode From Diagnose Where UCase(Trim(DiagnoseCode)) = ?";
const char *const kDelete = "Delete From Diagnose Where UCase(Trim(DiagnoseCode)) = ?";

} // namespace

const char *const SearchSql =
    "Select DiagnoseID,DiagnoseCode,DiagnoseName,GroupName  from Diagnose  order by DiagnoseCode ";
const char *const F3Sql = "Select DiagnoseID, DiagnoseCode, DiagnoseName, GroupName From Diagnose";
const char *const GroupSql = " Select Distinct GroupName as Diagnose from Diagnose ";

const Entry::Bindings &Bindings()
{
    static const Entry::Bindings bindings = [] {
        Entry::Bindings b;
        b.table = QStringLiteral("Diagnose");
        for (const char *name : {"DiagnoseCode", "DiagnoseName", "GroupName", "DiagnoseDetail"})
            b.fields.append({QString::fromLatin1(name)});
        return b;
    }();
    return bindings;
}

Logic::Logic() : Entry::Logic(Bindings()) {}

void Logic::Refresh()
{
    Entry::Logic::Refresh();
    Focus(QStringLiteral("DiagnoseCode"));
}

bool Logic::ValidSave()
{
    if (EntryMode == Mode::None)
        return Refuse(QString::fromLatin1(Entry::NoModeText), Entry::Channel::Box);
    if (Fields["DiagnoseCode"].trimmed().isEmpty()) {
        Globel::ShowMessage(QString::fromLatin1(Text::FillCode), 64);
        return Refused(QString::fromLatin1(Text::FillCode), Entry::Channel::Information);
    }
    if (EntryMode == Mode::Edit)
        return true;
    return TakeStoredEntry(QStringLiteral("DiagnoseCode"), QString::fromLatin1(kByCode), [this] { LoadByCode(); });
}

bool Logic::LoadByCode()
{
    if (!FillFields(QString::fromLatin1(kByCode), {Key(Fields["DiagnoseCode"])}))
        return false;
    // Reached only when a row was found: after a failed look-up the earlier loaded key still
    // stands.
    SetLoadedKey(Key(Fields["DiagnoseCode"]));
    return true;
}

void Logic::LoadDiagnose()
{
    if (ValidSave() && EntryMode == Mode::Edit)
        LoadByCode();
}

void Logic::LoadChosenId(const QString &diagnoseId)
{
    if (!FillFields(QStringLiteral("Select * From Diagnose Where DiagnoseID = ?"), {Values::Val(diagnoseId)}))
        return;
    // The row found by its number has put its code in the box; LoadDiagnose reads the row again by
    // that code, which sets the loaded key.
    SetEditMode();
    LoadDiagnose();
    Focus(QStringLiteral("DiagnoseCode"));
}

void Logic::LoadChosen(const QString &code, const QString &name)
{
    Fields["DiagnoseCode"] = code;
    Fields["DiagnoseName"] = name;
    SetEditMode();
    LoadDiagnose();
}

bool Logic::Validate()
{
    if (!ValidSave())
        return Refuse(QString::fromLatin1(Entry::CheckEntriesText), Entry::Channel::Box);
    if (EntryMode == Mode::Edit) {
        // The stored code of the row that holds the typed code, empty when the code is free. With
        // "A1" loaded and "B2" typed, an existing row "B2" makes "B2" the owner that KeyIsOwn is
        // given to judge.
        const QString owner = Globel::GetValue(QString::fromLatin1(kCodeOf), {Key(Fields["DiagnoseCode"])});
        if (!KeyIsOwn(owner.isEmpty() ? QString() : Key(owner), QStringLiteral("DiagnoseCode")))
            return false;
    }
    return true;
}

Globel::SaveStatus Logic::Write(Db::Connection &)
{
    // In edit mode the loaded diagnosis is replaced, whatever code the box
    // holds now.
    return SaveFields({}, QString::fromLatin1(kDelete), {LoadedKey()});
}

bool Logic::CanDelete() const
{
    // A loaded diagnosis can be deleted even when its code box has been emptied.
    return !Fields["DiagnoseCode"].trimmed().isEmpty() || !LoadedKey().isEmpty();
}

void Logic::Remove(Db::Connection &db)
{
    // A loaded diagnosis goes by its own code, else the typed one.
    db.Execute(QString::fromLatin1(kDelete), {ActingKey(QStringLiteral("DiagnoseCode"))});
}

} // namespace Diagnoses
