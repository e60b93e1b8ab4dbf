#pragma once
// The rules of the profile screen, apart from its widgets.
//
// A profile is a Test row with TestType 1 and one TestProfile row per
// member test (TestType 0). The screen keeps the row's boxes and a member
// grid: column 0 the member's order, 1 its TestID (hidden), 2 its code
// (the only edited column), 3 its name.
#include <QString>

#include "core/EntryLogic.h"

namespace TestProfile {

const Entry::Bindings &Bindings();

// The member pick list (F1 in the grid): codes, initials and names of the
// tests that are no profile.
QString MemberBrowseSql();
// "Searc&h": the profiles.
QString SearchBrowseSql();

class Logic : public Entry::Logic {
public:
    Logic();

    void Refresh() override;
    bool ValidSave();
    // Enter in TestCode: loads the profile of the code, refuses a plain
    // test's code, or starts a new profile with the code.
    void LoadProfile();
    // The group name of GroupID into GroupName (unchanged when none).
    void GetGroupNamefromID();
    // A group name chosen or typed in the group box.
    void GroupChosen(const QString &name);

    // Enter in the member editor on grid row `row` (1 = the first member)
    // holding `typed`. True when the member was taken: the editor then
    // stores the text and moves on; false when nothing moves.
    bool MemberEntered(int row, const QString &typed);

    // "&Print": not built for profiles.
    static void Print();

protected:
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
    void Saved() override;
    bool CanDelete() const override;
    void Remove(Db::Connection &db) override;
};

namespace Text {
inline const char *const NoMode = "Please select entry option new/modify/delete ";
inline const char *const FillCode = "Please fill profile code ";
inline const char *const CodeExists = "Profile Code exist in test Profile try another Profile Code";
inline const char *const CheckEntries = "Please check your entries ";
inline const char *const TestCode = "Code Already Exist As Test Code \r\n Please Take Another Profile Code";
inline const char *const AlreadyAdded = "Test all ready Added";
inline const char *const NotFound = "Testcode not found  ";
inline const char *const FillOne = "Fill atleast one Testcode ";
inline const char *const AskSave = "Do you want to save";
inline const char *const AskSaveTitle = "Save Entries";
inline const char *const ErrorTitle = "Error";
inline const char *const Print = "Print Function in updation process";
} // namespace Text

// The profile the booking screen's quick-test box enters: never deleted.
inline const char *const HemogramCode = "HEMO";

} // namespace TestProfile
