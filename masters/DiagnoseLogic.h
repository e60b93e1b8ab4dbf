#pragma once
// The diagnosis screen's rules, apart from its widgets.
//
// One coded diagnosis: a row of Diagnose (DiagnoseID given by the
// database). The code is the key the users type; edit saves act on the
// code of the diagnosis that was loaded.
#include <QString>

#include "core/EntryLogic.h"

namespace Diagnoses {

const Entry::Bindings &Bindings();

// "Searc&h" (and F1 in the code after its look-up): DiagnoseID (hidden),
// code, name and group, by code.
extern const char *const SearchSql;
// F3: the same columns, for the matching rows.
extern const char *const F3Sql;
// F1 in GroupName: the groups in use.
extern const char *const GroupSql;

class Logic : public Entry::Logic {
public:
    Logic();

    void Refresh() override;
    bool ValidSave();
    // Enter in DiagnoseCode: ValidSave, then in edit mode the diagnosis of
    // the typed code.
    void LoadDiagnose();
    // A diagnosis chosen by its number (the search list).
    void LoadChosenId(const QString &diagnoseId);
    // A diagnosis chosen by its code and name (look-up, F3).
    void LoadChosen(const QString &code, const QString &name);

protected:
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
    bool CanDelete() const override;
    void Remove(Db::Connection &db) override;

private:
    bool LoadByCode();
};

namespace Text {
inline const char *const FillCode = "fill Diagnose Code/SNo. ";
} // namespace Text

} // namespace Diagnoses
