#pragma once
// The doctor screen's rules, apart from its widgets.
//
// One referring doctor: a row of Doctor, numbered by the series "DoctorID"
// and proposed a code from the series "DoctorCode". The number is taken
// from its series when a new doctor is saved, so two windows never store
// one number; edit saves and deletes act on the doctor that was loaded.
#include <QString>

#include "core/EntryLogic.h"

namespace Doctors {

const Entry::Bindings &Bindings();

// The F3 list: the doctors with DoctorID (hidden), DoctorCode, Doctor and
// the two address lines under the name Address.
QString SearchSql();
// The report "Doctor": the row of one DoctorID (all columns, and DoctorID
// once more).
extern const char *const ReportSql;

class Logic : public Entry::Logic {
public:
    Logic();

    void SetAddMode() override;
    void Refresh() override;
    bool ValidSave();
    // Enter in DoctorCode: ValidSave, then in edit mode the doctor of the
    // typed code.
    void LoadDoctor();
    // A doctor chosen from the look-up: its number, code and name, then
    // loaded as Enter loads it.
    void LoadChosen(const QString &doctorId, const QString &code, const QString &name);
    // Another screen's doctor, written over the proposed code and the empty
    // name (the code may be empty: then only the name).
    void PreFill(const QString &code, const QString &name);

protected:
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
    void Saved() override;
    bool CanDelete() const override;
    void Remove(Db::Connection &db) override;

private:
    bool LoadByCode();
};

namespace Text {
inline const char *const FillCode = "fill Doctor Code/SNo. ";
} // namespace Text

} // namespace Doctors
