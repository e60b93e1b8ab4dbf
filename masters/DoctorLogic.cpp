/*
 * Keeps one doctor's record, which is looked up by its code but replaced and deleted by its
 * number. SetAddMode shows a code and a number from two separate series; Write takes the number
 * afresh when a new doctor is stored and moves the code's series only after a successful save.
 * LoadByCode records the number as the loaded key, which the delete statements of Write and Remove
 * use.
 */
#include "masters/DoctorLogic.h"

#include "core/GlobelData.h"
#include "core/GlobelMessages.h"
#include "core/widgets/GlobelKeys.h"
#include "platform/db/Connection.h"
#include "platform/values/Dates.h"
#include "platform/values/Values.h"

namespace Doctors {

namespace {

using Entry::Mode;

const char *const kIdSeries = "DoctorID";
const char *const kCodeSeries = "DoctorCode";
const char *const kByCode = "Select * From Doctor Where UCase(Trim(DoctorCode)) = ?";
const char *const kIdOfCode = "Select DoctorID From Doctor Where UCase(Trim(DoctorCode)) = ?";

// A date box that holds no digit is empty (stored as Null).
bool DateTyped(const QString &text)
{
    // A mask holding only blanks and slashes gives false, while a half-filled one with a single
    // "1" gives true and so still has to pass CheckDate.
    for (const QChar ch : text) {
        if (ch.isDigit())
            return true;
    }
    return false;
}

} // namespace

const Entry::Bindings &Bindings()
{
    static const Entry::Bindings bindings = [] {
        Entry::Bindings b;
        b.table = QStringLiteral("Doctor");
        for (const char *name : {"DoctorID", "Initial", "DoctorCode", "Doctor", "Desgn", "Add1", "Add2", "Location",
                                 "Phone1", "Phone2", "Mobile"})
            b.fields.append({QString::fromLatin1(name)});
        b.fields.append({QStringLiteral("BirthDay"), Entry::Kind::Masked});
        b.fields.append({QStringLiteral("Anniversary"), Entry::Kind::Masked});
        b.fields.append({QStringLiteral("Compliment")});
        b.fields.append({QStringLiteral("Notes")});
        return b;
    }();
    return bindings;
}

QString SearchSql()
{
    return QStringLiteral("Select DoctorID, DoctorCode, Doctor, Add1 & ' ' & Add2 As Address From Doctor");
}

const char *const ReportSql = "Select Doctor.*, Doctor.DoctorID From Doctor Where DoctorID = ?";

Logic::Logic() : Entry::Logic(Bindings()) {}

void Logic::SetAddMode()
{
    Entry::Logic::SetAddMode();
    // Both values are proposals for the screen; Write settles the number.
    Fields["DoctorCode"] = Globel::GetCounter(QString::fromLatin1(kCodeSeries));
    Fields["DoctorID"] = Globel::GetCounter(QString::fromLatin1(kIdSeries));
}

void Logic::Refresh()
{
    Entry::Logic::Refresh();
    Fields["Initial"] = QStringLiteral("Dr.");
    Focus(QStringLiteral("DoctorCode"));
}

bool Logic::ValidSave()
{
    if (EntryMode == Mode::None)
        return Refuse(QString::fromLatin1(Entry::NoModeText), Entry::Channel::Box);
    if (Fields["DoctorCode"].trimmed().isEmpty()) {
        Globel::ShowMessage(QString::fromLatin1(Text::FillCode), 64);
        return Refused(QString::fromLatin1(Text::FillCode), Entry::Channel::Information);
    }
    if (EntryMode == Mode::Edit)
        return true;
    // The stored doctor replaces the typed one, so a save rewrites it.
    return TakeStoredEntry(QStringLiteral("DoctorCode"), QString::fromLatin1(kByCode), [this] { LoadByCode(); });
}

bool Logic::LoadByCode()
{
    if (!FillFields(QString::fromLatin1(kByCode), {Key(Fields["DoctorCode"])}))
        return false;
    // The key is the number, so an edit may change the code and still replace the same row.
    SetLoadedKey(Fields["DoctorID"].trimmed());
    return true;
}

void Logic::LoadDoctor()
{
    if (ValidSave() && EntryMode == Mode::Edit)
        LoadByCode();
}

void Logic::LoadChosen(const QString &doctorId, const QString &code, const QString &name)
{
    Fields["DoctorID"] = doctorId;
    Fields["DoctorCode"] = code;
    Fields["Doctor"] = name;
    // Set before LoadDoctor, whose ValidSave refuses a screen without a mode.
    SetEditMode();
    LoadDoctor();
    Focus(QStringLiteral("DoctorCode"));
}

void Logic::PreFill(const QString &code, const QString &name)
{
    // Without a code the user still has to supply one, so the focus goes to its box, which keeps
    // what it held; with a code, entry goes on at Desgn. Neither the mode nor the loaded key is
    // set here.
    if (code.trimmed().isEmpty()) {
        Fields["Doctor"] = name;
        Focus(QStringLiteral("DoctorCode"));
        return;
    }
    Fields["DoctorCode"] = code;
    Fields["Doctor"] = name;
    Focus(QStringLiteral("Desgn"));
}

bool Logic::Validate()
{
    if (!ValidSave())
        return Refuse(QString::fromLatin1(Entry::CheckEntriesText), Entry::Channel::Box);
    // The look-up returns the number of the doctor who holds the typed code. With doctor 7 loaded
    // and the code of doctor 9 typed, KeyIsOwn is given "9" to judge.
    if (EntryMode == Mode::Edit
        && !KeyIsOwn(Globel::GetValue(QString::fromLatin1(kIdOfCode), {Key(Fields["DoctorCode"])}), "DoctorCode"))
        return false;
    for (const char *name : {"BirthDay", "Anniversary"}) {
        const QString text = Fields[QString::fromLatin1(name)];
        // A date without a digit skips the check, so both boxes may stay empty.
        if (DateTyped(text) && !Globel::CheckDate(text))
            return Refused(QStringLiteral("Check your date !!  Your input is  ") + text, Entry::Channel::Status);
    }
    return true;
}

Globel::SaveStatus Logic::Write(Db::Connection &db)
{
    if (EntryMode == Mode::Add) {
        // The number stored is the series' own at this moment, perhaps
        // above the one shown since another window saved a doctor.
        Fields["DoctorID"] = Globel::TakeCounter(db, QString::fromLatin1(kIdSeries));
    }
    // The delete is bound to the loaded number, as a numeric value, and not to what the number box
    // holds.
    const Globel::SaveStatus status = SaveFields({}, QStringLiteral("Delete From Doctor Where DoctorID = ?"),
                                                 {Values::Val(LoadedKey())});
    // The code's series moves after every new doctor, kept code or not.
    if (status == Globel::SaveStatus::Saved && EntryMode == Mode::Add)
        Globel::IncrementCounter(QString::fromLatin1(kCodeSeries));
    return status;
}

void Logic::Saved()
{
    // Refresh puts the focus on DoctorCode, so the move to Doctor must come after it.
    Refresh();
    Focus(QStringLiteral("Doctor"));
}

bool Logic::CanDelete() const
{
    // Only a loaded doctor: after Refresh the number box holds the next
    // number of the series, perhaps another computer's new doctor.
    return EntryMode == Mode::Edit && !LoadedKey().isEmpty();
}

void Logic::Remove(Db::Connection &db)
{
    // Goes by the loaded number, so retyping the code alone does not change which doctor is
    // deleted.
    db.Execute(QStringLiteral("Delete From Doctor Where DoctorID = ?"), {Values::Val(LoadedKey())});
}

} // namespace Doctors
