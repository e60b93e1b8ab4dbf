/*
 * Maintains the report groups and shows the tests belonging to the current one. Rows holds the
 * groups with a blank entry row last, CurrentLine selects one of them, and Tests follows that
 * selection. Adding a group and updating the list both end in FillList(), which reads the groups
 * again, makes the first line current and calls CurrentGroupChanged(). A deletion instead drops
 * the line from Rows and then makes the same call. CurrentGroupChanged() may also run the
 * catalogue upkeep, so refilling the list can write to the database.
 */
#include "masters/TestGroupLogic.h"

#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "masters/CatalogueUpkeep.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/prompt/Prompter.h"

#include <utility>

namespace TestGroup {

namespace {

// Ends open: FillList() appends a column name. Its callers pass fixed literals, and typed text
// must not be passed there because it would become part of the statement.
const char *const kListSql = "Select GroupID, GroupSNo, GroupName From TestGroup Order By ";
// The column order must match TestColumns and TestColumnCount, since the values are read by number
// and TestCodeAt() takes the second one as the code.
const char *const kTestsSql =
    "Select TestName, TestCode, Rate, TestInitial, ReportDays From Test Where GroupID = ? Order By TestName";

// A print order as stored: a whole number, Null when none was typed.
QVariant SerialValue(const QString &text)
{
    // The flag tells a typed 0 from text that is no number: " 12 " gives 12 and "0" gives 0, while
    // "" and "12a" give Null.
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(number) : QVariant();
}

} // namespace

const Entry::Bindings &Bindings()
{
    static const Entry::Bindings bindings = [] {
        Entry::Bindings b;
        b.table = QStringLiteral("TestGroup");
        b.fields = {{QStringLiteral("Txt_GroupSNo"), Entry::Kind::Text, false},
                    {QStringLiteral("NewGroupName"), Entry::Kind::Text, false}};
        b.grid = Entry::Grid{QStringLiteral("Grd_TestGroup"),
                             QStringLiteral("Txt_GrdTestGroup"),
                             QStringLiteral("TestGroup"),
                             {QStringLiteral("GroupID"), QStringLiteral("GroupSNo"), QStringLiteral("GroupName")},
                             QStringLiteral("GroupID|Group SNo|<Group Name"),
                             QStringLiteral("1"),
                             false};
        return b;
    }();
    return bindings;
}

Logic::Logic() : Entry::Logic(Bindings()) {}

void Logic::Open()
{
    FillList(QStringLiteral("GroupSNo"));
    ClearBoxes();
}

void Logic::Refresh()
{
    ClearBoxes();
}

void Logic::ClearBoxes()
{
    Fields["Txt_GroupSNo"].clear();
    Fields["NewGroupName"].clear();
    Focus(QStringLiteral("Txt_GroupSNo"));
}

void Logic::FillList(const QString &order)
{
    Rows = FillLines(QString::fromLatin1(kListSql) + order, {});
    // Must be set before CurrentGroupChanged(), which reads it to find the group; an index kept
    // from the old order would point at another group.
    CurrentLine = 0;
    GridChanged();
    CurrentGroupChanged();
}

bool Logic::Listed(const QString &typed, int column) const
{
    // The blank entry row takes part in the search, so an empty text counts as listed.
    const QString key = Key(typed);
    for (const Entry::Line &line : Rows) {
        if (Key(line.value(column)) == key)
            return true;
    }
    return false;
}

QString Logic::CurrentGroupId() const
{
    // An empty result stands for no stored group: an index outside the list, the entry row, or an
    // inserted line that has no GroupID yet.
    if (CurrentLine < 0 || CurrentLine >= Rows.size())
        return QString();
    return Rows.at(CurrentLine).value(GroupIdColumn).trimmed();
}

void Logic::SerialEntered()
{
    if (Listed(Fields["Txt_GroupSNo"], SNoColumn)) {
        Refuse(QString::fromLatin1(Text::SNoExists), Entry::Channel::Box);
        return;
    }
    Focus(QStringLiteral("NewGroupName"));
}

bool Logic::EditorEntered(const QString &typed)
{
    if (Listed(typed, SNoColumn)) {
        Refuse(QString::fromLatin1(Text::SNoExists), Entry::Channel::Box);
        return true;
    }
    // The entry row is the last line, so with four lines Enter ends here at index 3 and goes on at
    // 0 to 2.
    return CurrentLine >= Rows.size() - 1;
}

// ------------------------------------------------------------ adding

bool Logic::Validate()
{
    // A name already listed leaves both boxes as typed for correction, whereas the blank-field
    // refusal below empties them.
    if (Listed(Fields["NewGroupName"], NameColumn))
        return Refuse(QString::fromLatin1(Text::NameExists), Entry::Channel::Box);
    if (Fields["Txt_GroupSNo"].trimmed().isEmpty() || Fields["NewGroupName"].trimmed().isEmpty()) {
        Refuse(QString::fromLatin1(Text::BlankField), Entry::Channel::Box);
        ClearBoxes();
        return false;
    }
    return true;
}

Globel::SaveStatus Logic::Write(Db::Connection &db)
{
    // GroupID is left to the database, and a print order that is not a whole number is stored as
    // Null.
    db.Execute(QStringLiteral("Insert Into TestGroup (GroupSNo, GroupName) Values (?, ?)"),
               {SerialValue(Fields["Txt_GroupSNo"]), Globel::StoredText(Fields["NewGroupName"].trimmed())});
    return Globel::SaveStatus::Saved;
}

void Logic::Saved()
{
    // The list is read again because the new group's GroupID is known only to the database until
    // then. Ordering by name also moves the first line back to being current.
    FillList(QStringLiteral("GroupName"));
    ClearBoxes();
}

void Logic::UpdateList()
{
    Db::Connection &db = Globel::Deredarion();
    {
        // The inner block closes the transaction before FillList() runs, so the reading and any
        // upkeep started there are not part of it. The updates take effect together at Commit().
        Db::Transaction transaction(db);
        // Leaves out the blank entry row; with three lines, indexes 0 and 1 are written.
        for (int i = 0; i + 1 < Rows.size(); ++i) {
            const Entry::Line &line = Rows.at(i);
            const QString id = line.value(GroupIdColumn).trimmed();
            if (id.isEmpty())
                continue;  // a line inserted into the list, no group yet
            db.Execute(QStringLiteral("Update TestGroup Set GroupSNo = ?, GroupName = ? Where GroupID = ?"),
                       {SerialValue(line.value(SNoColumn)), line.value(NameColumn), id.toLongLong()});
        }
        transaction.Commit();
    }
    FillList(QStringLiteral("GroupName"));
    Forms::CurrentPrompter().Plain(QString::fromLatin1(Text::Updated));
}

// ---------------------------------------------------------- deleting

bool Logic::CanDelete() const
{
    // The last line is the entry row and must stay: with three lines, indexes 0 and 1 can be
    // deleted, provided the line has a GroupID.
    return CurrentLine >= 0 && CurrentLine < Rows.size() - 1 && !CurrentGroupId().isEmpty();
}

bool Logic::ConfirmDelete()
{
    // Needs a line that CanDelete() accepts: an empty GroupID would convert to 0 and the count
    // would be for the wrong group. Remove() depends on the same condition.
    const QString used =
        Globel::GetValue(QStringLiteral("Select Count(*) From Test Where GroupID = ?"), {CurrentGroupId().toLongLong()});
    if (used.toLongLong() == 0)
        return true;  // at once, without a question
    return Refuse(QString::fromLatin1(Text::UsedHead) + Rows.at(CurrentLine).value(NameColumn) + QStringLiteral("\r\n")
                      + QString::fromLatin1(Text::UsedTail),
                  Entry::Channel::Box);
}

void Logic::Remove(Db::Connection &db)
{
    db.Execute(QStringLiteral("Delete From TestGroup Where GroupID = ?"), {CurrentGroupId().toLongLong()});
}

// CurrentLine keeps its number, which after the removal means the next line. CanDelete() ruled out
// the last line, so there is one: deleting index 1 of three lines makes the entry row current, and
// the tests list becomes empty.
void Logic::Deleted()
{
    // The line goes; the one below it becomes current.
    Rows.remove(CurrentLine);
    GridChanged();
    CurrentGroupChanged();
}

// ------------------------------------------------- the current group

void Logic::CurrentGroupChanged()
{
    // Emptied and flagged before the early return and the query, so the old group's tests
    // disappear even when the new line has no group or the query fails.
    Tests.clear();
    m_testsChanged = true;
    const QString id = CurrentGroupId();
    if (id.isEmpty())
        return;
    // A database failure here is shown and ends this step only: the add,
    // the update or the deletion that led here goes on to its end.
    Forms::RunGuarded([&] {
        Db::Recordset rs = Globel::OpenRecordset(QString::fromLatin1(kTestsSql), {id.toLongLong()});
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList test;
            for (int c = 0; c < TestColumnCount; ++c)
                test << Globel::NullToText(rs.Value(c));
            Tests.append(test);
        }
        // Inside the same guard as the query, so a failing upkeep is shown too, and the tests
        // already read stay in the list.
        if (!Tests.isEmpty())
            Masters::UpkeepCatalogue(Globel::Deredarion(), Globel::Settings.FirmName);
    });
}

bool Logic::TakeTestsChanged()
{
    // Returns the old flag and clears it in one step, so a second call without a change in between
    // gives false.
    return std::exchange(m_testsChanged, false);
}

QString Logic::TestCodeAt(int index) const
{
    return index >= 0 && index < Tests.size() ? Tests.at(index).value(1) : QString();
}

} // namespace TestGroup
