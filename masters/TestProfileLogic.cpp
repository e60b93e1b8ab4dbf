/*
 * Loads, checks, saves and deletes a profile: one Test row plus the TestProfile rows of its
 * members. LoadProfile fills the shared Fields and Rows from a typed code, and MemberEntered then
 * changes one row at a time. Validate settles GroupID and TestID, which Write relies on. Rows ends
 * in a blank line for the next member, so the loops over members stop one short of its size, and
 * code that rebuilds Rows must append that line again.
 */
#include "masters/TestProfileLogic.h"

#include "core/GlobelData.h"
#include "core/GlobelMessages.h"
#include "masters/TestGroups.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/prompt/Prompter.h"
#include "platform/values/Values.h"

namespace TestProfile {

namespace {

Forms::Prompter &Box() { return Forms::CurrentPrompter(); }

const char *const kSeries = "TESTID";
const char *const kProfileByCode = "Select TestID From Test Where UCase(TestCode) = ? And TestType = 1";
const char *const kAnyByCode = "Select TestID From Test Where UCase(TestCode) = ?";

} // namespace

const Entry::Bindings &Bindings()
{
    static const Entry::Bindings bindings = [] {
        Entry::Bindings b;
        b.table = QStringLiteral("Test");
        for (const char *name : {"TestID", "TestCode", "TestInitial", "TestName", "Rate", "ReportDays", "GroupID"})
            b.fields.append({QString::fromLatin1(name)});
        b.fields.append({QStringLiteral("PrintSeprate"), Entry::Kind::Combo});
        b.fields.append({QStringLiteral("PrintProfileName"), Entry::Kind::Combo});
        b.fields.append({QStringLiteral("Testtype")});
        // The name is derived from GroupID: GetGroupNamefromID fills it on loading, and
        // GroupChosen turns it back into the id before a save.
        b.fields.append({QStringLiteral("GroupName"), Entry::Kind::Combo, false});
        // Only the first two grid columns name a TestProfile column; code and name have none, as
        // LoadProfile reads them from the member's own Test row.
        b.grid = Entry::Grid{QStringLiteral("Grd_Profile"),
                             QStringLiteral("Txt_GrdProfile"),
                             QStringLiteral("TestProfile"),
                             {QStringLiteral("ItemOrder"), QStringLiteral("TestProfileItemID"), QString(), QString()},
                             QStringLiteral("<SNo|<ID|<Test Code|<Test Name"),
                             QStringLiteral("2"),
                             true};
        return b;
    }();
    return bindings;
}

QString MemberBrowseSql()
{
    return QStringLiteral("Select TestCode, TestInitial, TestName From Test Where TestType <> 1 Order By TestName");
}

QString SearchBrowseSql()
{
    return QStringLiteral(
        "Select TestID,testCode,TestInitial,TestName from Test where  Testtype = 1 order by TestName asc  ");
}

Logic::Logic() : Entry::Logic(Bindings()) {}

void Logic::Refresh()
{
    Entry::Logic::Refresh();
    Focus(QStringLiteral("TestCode"));
}

bool Logic::ValidSave()
{
    if (EntryMode == Entry::Mode::None) {
        Box().Plain(QString::fromLatin1(Text::NoMode));
        return false;
    }
    if (Fields["TestCode"].trimmed().isEmpty()) {
        Globel::ShowMessage(QString::fromLatin1(Text::FillCode), 1);
        Focus(QStringLiteral("TestCode"));
        return false;
    }
    // A profile is kept only with members.
    bool members = false;
    // The hidden TestID in column 1 decides, not the visible code, so a code that was typed but
    // not accepted is no member. With just the blank line the size is 1, the loop does not run and
    // the save is refused.
    for (int r = 0; r + 1 < Rows.size(); ++r)
        members = members || !Rows[r].value(1).trimmed().isEmpty();
    if (!members) {
        Box().Inform(QString::fromLatin1(Text::FillOne), QString::fromLatin1(Text::ErrorTitle));
        return false;
    }
    // A stored profile would find its own row by the code, so only new ones are searched for. The
    // search takes in plain tests too, because both kinds share the table.
    if (EntryMode != Entry::Mode::Add)
        return true;
    if (!Globel::GetValue(QString::fromLatin1(kAnyByCode), {Key(Fields["TestCode"])}).isEmpty()) {
        Box().Inform(QString::fromLatin1(Text::CodeExists));
        return false;
    }
    return true;
}

void Logic::LoadProfile()
{
    const QString code = Key(Fields["TestCode"]);
    const QString profileId = Globel::GetValue(QString::fromLatin1(kProfileByCode), {code});
    if (!profileId.isEmpty()) {
        // A profile without members loads too, with an empty grid, so that
        // it can be completed or deleted.
        SetEditMode();
        if (!FillFields(QStringLiteral("Select * From Test Where TestID = ?"), {Values::Val(profileId)}))
            return;
        GetGroupNamefromID();
        Rows.clear();
        Db::Recordset rs = Globel::OpenRecordset(
            QStringLiteral("Select TestProfile.ItemOrder, TestProfile.TestProfileItemID, Test.TestCode, "
                           "Test.TestName From TestProfile Inner Join Test On TestProfile.TestProfileItemID = "
                           "Test.TestID Where TestProfile.TestID = ? Order By TestProfile.ItemOrder"),
            {Values::Val(profileId)});
        // The select lists its columns in grid order 0 to 3, so the values go into the line by
        // position.
        for (; !rs.Eof(); rs.MoveNext())
            Rows.append({Globel::NullToText(rs.Value(0)), Globel::NullToText(rs.Value(1)),
                         Globel::NullToText(rs.Value(2)), Globel::NullToText(rs.Value(3))});
        Rows.append(BlankLine());
        SetLoadedKey(profileId);
        GridChanged();
        Focus(QStringLiteral("Rate"));
        return;
    }
    if (!Globel::GetValue(QString::fromLatin1(kAnyByCode), {code}).isEmpty()) {
        Box().Inform(QString::fromLatin1(Text::TestCode));
        Refresh();
        return;
    }
    // The typed code is held across Refresh, then put back and offered as the initial too.
    const QString typed = Fields["TestCode"];
    Refresh();
    Fields["TestCode"] = typed;
    Fields["TestInitial"] = typed;
    Focus(QString());
}

void Logic::GetGroupNamefromID()
{
    try {
        // A failed lookup is reported here and goes no further, so LoadProfile still reads the
        // members.
        if (const auto name = TestGroups::NameOf(Fields["GroupID"]))
            Fields["GroupName"] = *name;
    } catch (const Db::Error &e) {
        Box().Plain(e.Description());
    }
}

void Logic::GroupChosen(const QString &name)
{
    const QString id = TestGroups::IdOf(name);
    // A name without an id leaves GroupID as it stands.
    if (!id.isEmpty())
        Fields["GroupID"] = id;
}

bool Logic::MemberEntered(int row, const QString &typed)
{
    // Row 1 is Rows[0]; a row below 1 or past the end is refused.
    const int at = row - 1;
    if (at < 0 || at >= Rows.size())
        return false;
    const QString code = Key(typed);
    // Enter on an empty code ends the entry: with only the blank line there is nothing to save,
    // otherwise the user is asked. The result is false either way, as the editor has no text to
    // store.
    if (code.isEmpty()) {
        if (Rows.size() <= 1) {
            Box().Inform(QString::fromLatin1(Text::FillOne), QString::fromLatin1(Text::ErrorTitle));
        } else if (Box().Confirm(QString::fromLatin1(Text::AskSave), QString::fromLatin1(Text::AskSaveTitle),
                                 Forms::Icon::Information)) {
            Renumber();
            Save();
        }
        return false;
    }
    // Entering the row's own code again skips the search for duplicates but still reads the test,
    // which renews its id and name.
    if (code != Key(Rows[at].value(2))) {
        for (int r = 0; r + 1 < Rows.size(); ++r) {
            if (r != at && Key(Rows[r].value(2)) == code) {
                Box().Inform(QString::fromLatin1(Text::AlreadyAdded));
                return false;
            }
        }
    }
    // TestType 0 keeps profiles out, so a profile cannot become a member of another.
    Db::Recordset rs = Globel::OpenRecordset(
        QStringLiteral("Select TestID, TestName From Test Where UCase(TestCode) = ? And TestType = 0"), {code});
    if (rs.Eof()) {
        Box().Inform(QString::fromLatin1(Text::NotFound), QString::fromLatin1(Text::ErrorTitle));
        return false;
    }
    Rows[at][1] = Globel::NullToText(rs.Value(0));
    Rows[at][3] = Globel::NullToText(rs.Value(1));
    GridChanged();
    return true;
}

void Logic::Print()
{
    Box().Inform(QString::fromLatin1(Text::Print));
}

bool Logic::Validate()
{
    Globel::ClearExtraFieldValues();
    // The group box is resolved again here, so that the name it now shows reaches GroupID before
    // the checks and the write.
    GroupChosen(Fields["GroupName"]);
    if (!ValidSave())
        return Refuse(QString::fromLatin1(Text::CheckEntries), Entry::Channel::Box);
    // A new profile's number is taken before anything is written: the
    // series advances even when the save then fails.
    if (EntryMode == Entry::Mode::Add)
        Fields["TestID"] = Globel::TakeCounter(QString::fromLatin1(kSeries));
    return true;
}

Globel::SaveStatus Logic::Write(Db::Connection &)
{
    // Rows left without a member are dropped and the members renumbered.
    QVector<Entry::Line> members;
    // Rows holding A, an empty line and B become A, B and the closing blank line; the gap has to
    // be closed before Renumber runs.
    for (int r = 0; r + 1 < Rows.size(); ++r) {
        if (!Rows[r].value(1).trimmed().isEmpty())
            members.append(Rows[r]);
    }
    members.append(BlankLine());
    Rows = members;
    Renumber();
    // This value makes the Test row a profile: LoadProfile searches for TestType 1.
    Fields["Testtype"] = QStringLiteral("1");
    const QVariant testId = Values::Val(Fields["TestID"]);
    const QString group = Fields["GroupID"].trimmed();
    // The lines go first; if they are not saved, the Test row is not written. An empty group is
    // passed as a null.
    const Globel::SaveStatus status =
        SaveLines({{QStringLiteral("TestID"), testId},
                   {QStringLiteral("GroupID"), group.isEmpty() ? QVariant() : QVariant(Values::Val(group))}},
                  QStringLiteral("Delete From TestProfile Where TestID = ?"), {testId});
    if (status != Globel::SaveStatus::Saved)
        return status;
    return SaveFields({}, QStringLiteral("Delete From Test Where TestID = ?"), {testId});
}

void Logic::Saved()
{
    Refresh();
}

bool Logic::CanDelete() const
{
    // Without a TestID there is no stored profile to delete.
    return !Fields["TestID"].trimmed().isEmpty() && Key(Fields["TestCode"]) != QLatin1String(HemogramCode);
}

void Logic::Remove(Db::Connection &db)
{
    const QVariant testId = Values::Val(Fields["TestID"]);
    // Both tables are cleared explicitly: a file connection runs with foreign keys off, so
    // deleting the Test row does not cascade to its members.
    db.Execute(QStringLiteral("Delete From Test Where TestID = ?"), {testId});
    db.Execute(QStringLiteral("Delete From TestProfile Where TestID = ?"), {testId});
}

} // namespace TestProfile
