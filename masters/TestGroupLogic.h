#pragma once
// The rules of the report-group screen, apart from its widgets.
//
// The screen lists the TestGroup rows (column 0 GroupID, hidden; 1 the
// print order GroupSNo, the only edited column; 2 GroupName, then the blank
// entry row), adds a group from its two boxes, writes the edited print
// order back, deletes groups no test uses, and lists the tests of the
// current group. Whenever the current group changes, and it has tests, the
// catalogue's upkeep runs (the result lines take their test's code, the
// centre "LAB" is named after the firm).
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/EntryLogic.h"

namespace TestGroup {

const Entry::Bindings &Bindings();

// The columns of the group list.
enum Column { GroupIdColumn = 0, SNoColumn = 1, NameColumn = 2 };
// The columns of the tests list, in order.
inline const char *const TestColumns[] = {"TestName", "TestCode", "Rate", "TestInitial", "ReportDays"};
constexpr int TestColumnCount = 5;

class Logic : public Entry::Logic {
public:
    Logic();

    // The line of the group list that is current (0 = the first); the
    // screen sets it before every action.
    int CurrentLine = 0;
    // The tests of the current group, each TestName, TestCode, Rate,
    // TestInitial, ReportDays, by name.
    QVector<QStringList> Tests;

    // Opening: the groups by print order, the boxes emptied, the focus in
    // Txt_GroupSNo.
    void Open();
    // "&Refresh": the two boxes emptied, the focus in Txt_GroupSNo.
    void Refresh() override;

    // Enter in Txt_GroupSNo: a number the list shows is refused, else the
    // focus goes on to NewGroupName.
    void SerialEntered();
    // Enter in NewGroupName: the checks, then the new group is stored and
    // the list is shown again by name (Save()).
    void NameEntered() { Save(); }
    // Enter in the list's editor holding `typed`. True when the Enter ends
    // here (a number the list shows, or the blank entry row); false when it
    // goes on to the editor's usual Enter.
    bool EditorEntered(const QString &typed);
    // "&UpdateList": every listed group takes its row's print order and
    // name, the list is shown again by name, "Records Updated".
    void UpdateList();

    // The current group changed: its tests are listed, and when it has
    // any the catalogue's upkeep runs under the firm of the login. It runs
    // by itself after every step that fills the list again or takes a line
    // out of it. A database failure is shown (its description) and ends
    // this step only.
    void CurrentGroupChanged();
    // Whether the tests list needs showing again; reading clears it.
    bool TakeTestsChanged();
    // The code of test number `index` of the tests list ("" for none).
    QString TestCodeAt(int index) const;

protected:
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
    void Saved() override;
    bool CanDelete() const override;
    bool ConfirmDelete() override;
    void Remove(Db::Connection &db) override;
    void Deleted() override;

private:
    // The list filled again in that order ("GroupSNo" or "GroupName"), its
    // first line current.
    void FillList(const QString &order);
    void ClearBoxes();
    // Whether any line of the list, the blank entry row included, holds
    // the typed text in that column (both as keys are compared).
    bool Listed(const QString &typed, int column) const;
    QString CurrentGroupId() const;

    bool m_testsChanged = false;
};

namespace Text {
inline const char *const SNoExists = "GroupNo All ready Exist";
inline const char *const NameExists = "Group All ready Exist";
inline const char *const BlankField = "Blank Field Not Excepted";
inline const char *const Updated = "Records Updated";
// Followed by the group's name, CR-LF and UsedTail.
inline const char *const UsedHead = "You Can't Delete  ";
inline const char *const UsedTail = " First Delete all Test of this Group";
} // namespace Text

} // namespace TestGroup
