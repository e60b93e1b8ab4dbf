/*
 * Holds the rules and SQL behind the administrative windows for settings, users, rights and
 * reminders, plus the texts of the small windows. Input arrives in Fields or in public members
 * such as Switches, Ticked and Tag. The overrides of Entry::Logic share the work: Validate refuses
 * bad input, Write runs the statements on the connection it is given, and Saved does the
 * follow-up. Write does not repeat the checks, so it relies on Validate having passed.
 */
#include "core/AdminLogic.h"

#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "core/LoginLogic.h"
#include "core/schema/PasswordHash.h"
#include "platform/prompt/Prompter.h"
#include "platform/values/Dates.h"
#include "platform/values/Values.h"

namespace Admin {

namespace {

Entry::Bindings SettingsBindings()
{
    Entry::Bindings b;
    b.table = QStringLiteral("MasterList");
    return b;
}

// These names are the keys that Validate and Write read from Fields, so a rename has to reach them
// too. txt_newPwd has two roles: the repeated password when adding a user, the new password when
// editing one.
Entry::Bindings UserBindings()
{
    Entry::Bindings b;
    b.table = QStringLiteral("UserInfo");
    b.fields = {{QStringLiteral("Cmb_UserCode"), Entry::Kind::Combo, false},
                {QStringLiteral("Txt_Password"), Entry::Kind::Text, false},
                {QStringLiteral("txt_newPwd"), Entry::Kind::Text, false}};
    return b;
}

Entry::Bindings RightsBindings()
{
    Entry::Bindings b;
    b.table = QStringLiteral("Authority");
    b.fields = {{QStringLiteral("UserCode"), Entry::Kind::Combo, false}};
    return b;
}

const char *const NotValidUserText = "Not a valid UserCode or Password.Check your Entries ";

} // namespace

// ------------------------------------------------------ program settings

SettingsLogic::SettingsLogic() : Logic(SettingsBindings()) {}

// A switch is on only when its trimmed value is exactly 1; anything else counts as off. A
// recordset that is not open leaves the list empty.
void SettingsLogic::Load()
{
    Switches.clear();
    Db::Recordset rs = Globel::OpenRecordset(QStringLiteral("Select * From Masterlist where Authority=1"));
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
        Switches.append({Values::ValueText(rs.Value(QStringLiteral("FldName"))),
                         Values::ValueText(rs.Value(QStringLiteral("Fldvalue"))).trimmed() == QLatin1String("1")});
}

// Deletes everything with Authority 1 and puts back only the contents of Switches. The list must
// therefore be loaded before a save, and a switch taken out of it is gone from the table too.
Globel::SaveStatus SettingsLogic::Write(Db::Connection &db)
{
    db.Execute(QStringLiteral("Delete * from  masterlist where authority =1 "));
    for (const Switch &s : std::as_const(Switches))
        db.Execute(QStringLiteral("Insert Into MasterList (FldName, Fldvalue, Authority) Values (?, ?, 1)"),
                   {s.name, s.on ? QStringLiteral("1") : QStringLiteral("0")});
    return Globel::SaveStatus::Saved;
}

// Reads the flags in memory again from the new rows. If that fails, the error is shown and Closing
// is not set, so the window is not asked to close.
void SettingsLogic::Saved()
{
    QString error;
    if (!Globel::ReadSwitches(Globel::SwitchReading::SettingsWindow, &error)) {
        Forms::CurrentPrompter().Plain(error);
        return;
    }
    Closing = true;
}

// ------------------------------------------------------------ users

QString UserModeTitle(const QString &tag)
{
    if (tag == QLatin1String(AddUserTag))
        return QStringLiteral("Add User");
    if (tag == QLatin1String(EditUserTag))
        return QStringLiteral("Edit User");
    if (tag == QLatin1String(DeleteUserTag))
        return QStringLiteral("Delete User");
    return QString();
}

UsersLogic::UsersLogic() : Logic(UserBindings()) {}

QStringList UsersLogic::Users() const
{
    QStringList users;
    Db::Recordset rs = Globel::OpenRecordset(QStringLiteral("Select UserCode from userinfo  order By UserCode "));
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
        users << Values::ValueText(rs.Value(0));
    return users;
}

// Tag decides the checks. Adding needs a free code and two equal passwords; editing and deleting
// need the present password of the user named in the box.
bool UsersLogic::Validate()
{
    const QString code = Fields[QStringLiteral("Cmb_UserCode")].trimmed();
    // A blank code is turned down with an empty text on no channel.
    if (code.isEmpty())
        return Refused(QString(), Entry::Channel::None);
    const QString password = Fields[QStringLiteral("Txt_Password")];
    if (Tag == QLatin1String(AddUserTag)) {
        if (Globel::RecordExists(QStringLiteral("Select UserCode From UserInfo Where UCase(UserCode) = UCase(?)"), {code}))
            return Refuse(QStringLiteral("User Already Exist ,Check your Entries"), Entry::Channel::Information,
                          QStringLiteral("Cmb_UserCode"));
        if (password != Fields[QStringLiteral("txt_newPwd")])
            return Refuse(QStringLiteral("Please confirm Password"), Entry::Channel::Box);
        return true;
    }
    // The code is already trimmed, so admin in any case or with blanks around it is caught here,
    // before the password is looked at.
    if (Tag == QLatin1String(DeleteUserTag) && code.toUpper() == QLatin1String("ADMIN"))
        return Refuse(QStringLiteral("you can't Delete Admin"), Entry::Channel::Box);
    // This stop matters to Write, whose last branch deletes: a tag that is neither add nor edit
    // would otherwise end up there.
    if (Tag != QLatin1String(EditUserTag) && Tag != QLatin1String(DeleteUserTag))
        return Refused(QString(), Entry::Channel::None);
    if (!LoginLogic::CheckUser(Globel::Deredarion(), code, password))
        return Refuse(QLatin1String(NotValidUserText), Entry::Channel::Information);
    return true;
}

Globel::SaveStatus UsersLogic::Write(Db::Connection &db)
{
    const QString code = Fields[QStringLiteral("Cmb_UserCode")].trimmed();
    if (Tag == QLatin1String(AddUserTag)) {
        db.Execute(QStringLiteral("Insert Into UserInfo (UserCode, Pass) Values (?, ?)"),
                   {code, PasswordHash::Make(Fields[QStringLiteral("Txt_Password")])});
    } else if (Tag == QLatin1String(EditUserTag)) {
        db.Execute(QStringLiteral("Update UserInfo Set Pass = ? Where UCase(UserCode) = UCase(?)"),
                   {PasswordHash::Make(Fields[QStringLiteral("txt_newPwd")]), code});
    } else {
        // The rights go with the user, and in every firm, since there is no FirmName condition.
        // Rows left behind would pass to a later user given the same code.
        db.Execute(QStringLiteral("Delete From UserInfo Where UCase(UserCode) = UCase(?)"), {code});
        db.Execute(QStringLiteral("Delete From Authority Where UCase(UserCode) = UCase(?)"), {code});
    }
    return Globel::SaveStatus::Saved;
}

void UsersLogic::Saved()
{
    Refresh();
    Focus(QStringLiteral("Cmb_UserCode"));
}

// ------------------------------------------------------------ rights

RightsLogic::RightsLogic() : Logic(RightsBindings()) {}

bool RightsLogic::Validate()
{
    if (Fields[QStringLiteral("UserCode")].trimmed().isEmpty())
        return Refuse(QStringLiteral("Please Check User Code"), Entry::Channel::Information);
    // An empty list is refused, so a user's rights in a firm cannot be cleared completely through
    // this save.
    if (Ticked.isEmpty())
        return Refuse(QStringLiteral("Atleast One Authority Must Be Assign"), Entry::Channel::Information);
    // Write does not look at who is logged in, so the rule that only the administrator saves rests
    // on this check.
    if (!Globel::IsAdmin())
        return Refuse(QStringLiteral("Only Admin Can Save Rights"), Entry::Channel::Information);
    return true;
}

// Clears the user's rows for the current firm only, then inserts one row per ticked node. SNo
// takes the node's place in the whole tree, not a running count: places 2, 3 and 5 are saved as 2,
// 3 and 5, so ordering by SNo gives back the tree order.
Globel::SaveStatus RightsLogic::Write(Db::Connection &db)
{
    const QString user = Fields[QStringLiteral("UserCode")];
    const QString firm = Globel::Settings.FirmName;
    db.Execute(QStringLiteral("Delete From Authority Where UCase(UserCode) = UCase(?) And UCase(FirmName) = UCase(?)"),
               {user, firm});
    for (const auto &[node, place] : std::as_const(Ticked))
        db.Execute(QStringLiteral("Insert Into Authority (FirmName, UserCode, ModuleName, SNo, MnuType) "
                                  "Values (?, ?, ?, ?, ?)"),
                   {firm, user, node.text, place, node.group ? 1 : 0});
    return Globel::SaveStatus::Saved;
}

void RightsLogic::Saved()
{
    Forms::CurrentPrompter().Plain(QStringLiteral("Module Saved For Firm /User  ") + Globel::Settings.FirmName
                                   + QStringLiteral(" ... ") + Fields[QStringLiteral("UserCode")]);
    Focus(QStringLiteral("UserCode"));
}

// The statement must return SNo, ModuleName and MnuType. An SNo of 12 gives the key K12, and the
// MnuType 1 that RightsLogic::Write stores for a group sets the group flag again.
QVector<RightsRow> ReadRightsRows(const QString &sql, const QVariantList &params)
{
    QVector<RightsRow> rows;
    Db::Recordset rs = Globel::OpenRecordset(sql, params);
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
        rows.append({QStringLiteral("K") + Values::ValueText(rs.Value(QStringLiteral("SNo"))),
                     Values::ValueText(rs.Value(QStringLiteral("ModuleName"))),
                     Values::ValueText(rs.Value(QStringLiteral("MnuType"))).trimmed() == QLatin1String("1")});
    return rows;
}

QStringList UserModules(const QString &userCode)
{
    QStringList modules;
    for (const RightsRow &row :
         ReadRightsRows(QStringLiteral("Select * From Authority Where UCase(UserCode) = UCase(?) "
                                       "And UCase(FirmName) = UCase(?) Order By SNo"),
                        {userCode, Globel::Settings.FirmName}))
        modules << row.text;
    return modules;
}

// Takes the firm from DefaultFirmName, not from Settings.FirmName as UserModules does, so the full
// list does not follow the current firm.
QVector<RightsRow> AdminRightsRows()
{
    return ReadRightsRows(QStringLiteral("Select * From Authority where ucase(usercode) ='ADMIN'and "
                                         "ucase(FirmName) = UCase(?) Order By SNo "),
                          {LoginLogic::DefaultFirmName()});
}

// ------------------------------------------------------ small windows

QString VersionText()
{
    return QStringLiteral("Version %1.%2.%3").arg(TARVO_VERSION_MAJOR).arg(TARVO_VERSION_MINOR).arg(TARVO_VERSION_PATCH);
}

QString StatusCaption(const QDate &day)
{
    return QStringLiteral("Today Status  ") + QStringLiteral("%1/%2/%3")
                                                  .arg(day.day(), 2, 10, QLatin1Char('0'))
                                                  .arg(Values::MonthAbbreviation(day.month()))
                                                  .arg(day.year(), 4, 10, QLatin1Char('0'));
}

// The joins give one row per open test; three such tests of one booking yield three equal rows,
// which Distinct folds into one. Selecting a column that differs between tests would undo that.
// The inner joins also leave out a booking without a PatientTest row.
const char *const StatusSql =
    "Select Distinct Booking.BookingID, Booking.RegNo, Booking.CentreCode, Booking.BookingCode, Booking.Patient, "
    "PatientTest.Tests, IIf(BookingItem.IsOk = 0, 'Not Completed', 'Completed') As Result, "
    "IIf(BookingItem.IsPrinted = 0, 'Not Printed', 'Printed') As Printing "
    "From ((Booking Inner Join BookingItem On Booking.BookingID = BookingItem.BookingID) "
    "Inner Join Test On BookingItem.TestID = Test.TestID) "
    "Inner Join PatientTest On Booking.BookingID = PatientTest.BookingID "
    "Where Booking.Dated = ? And BookingItem.IsOk = 0 And BookingItem.IsPrinted = 0 "
    "Order By Booking.BookingCode, Booking.Dated";

namespace {
Entry::Bindings ReminderBindings()
{
    Entry::Bindings b;
    b.table = QStringLiteral("reminder");
    b.fields = {{QStringLiteral("MsgTo"), Entry::Kind::Text, false},
                {QStringLiteral("Subject"), Entry::Kind::Text, false},
                {QStringLiteral("Reminder"), Entry::Kind::Text, false},
                {QStringLiteral("MsgFrom"), Entry::Kind::Text, false}};
    return b;
}
} // namespace

ReminderLogic::ReminderLogic() : Logic(ReminderBindings()) {}

// Only the subject is required, and blanks alone do not count as one; recipient and text may stay
// empty.
bool ReminderLogic::Validate()
{
    if (Fields[QStringLiteral("Subject")].trimmed().isEmpty())
        return Refuse(QStringLiteral("Please fill subject "), Entry::Channel::Box, QStringLiteral("Subject"));
    return true;
}

// The sender is the logged-in user from Settings, not the MsgFrom field. Dated and Hour have to be
// set by the caller before saving, as they start as a null date and 0.
Globel::SaveStatus ReminderLogic::Write(Db::Connection &db)
{
    db.Execute(QStringLiteral("Insert Into reminder (Dated, Timed, MsgFrom, MsgTo, Subject, Reminder) "
                              "Values (?, ?, ?, ?, ?, ?)"),
               {Dated, Hour, Globel::Settings.UserCode, Fields[QStringLiteral("MsgTo")],
                Fields[QStringLiteral("Subject")], Fields[QStringLiteral("Reminder")]});
    return Globel::SaveStatus::Saved;
}

} // namespace Admin
