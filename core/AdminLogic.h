#pragma once
// The logic of the administrative windows: the program settings, the users
// and their rights.
#include "core/EntryLogic.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Admin {

// ------------------------------------------------------ program settings

// One switch of MasterList listed by the settings window.
struct Switch {
    QString name;
    bool on = false;
};

// "&Save Settings": the marked rows of MasterList rewritten in list order
// inside one transaction, then the switch flags read again.
class SettingsLogic : public Entry::Logic {
public:
    SettingsLogic();
    // The marked rows, in the order read.
    void Load();
    QVector<Switch> Switches;
    bool Closing = false;  // the save asks the window to close

protected:
    bool Validate() override { return true; }
    Globel::SaveStatus Write(Db::Connection &db) override;
    void Saved() override;
};

// ------------------------------------------------------------ users

// The modes of the password window, set as its tag.
inline const char *const AddUserTag = "ADDUSER";
inline const char *const EditUserTag = "EDITUSER";
inline const char *const DeleteUserTag = "DELETEUSER";

// Its title for a mode ("Add User", "Edit User", "Delete User").
QString UserModeTitle(const QString &tag);

// The password window's "Ok": add, change the password of, or delete a
// user, as the tag says. Passwords are kept only as PasswordHash texts.
class UsersLogic : public Entry::Logic {
public:
    UsersLogic();
    QString Tag;
    // The user codes of the list, "Select UserCode from userinfo  order By UserCode ".
    QStringList Users() const;

protected:
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
    void Saved() override;
};

// ------------------------------------------------------------ rights

// One node of the rights tree as saved: its text and whether it is a
// group (a child of the root).
struct RightsNode {
    QString text;
    bool group = false;
};

// "&Save" of the rights window: the chosen user's rows of the current firm
// replaced by the ticked nodes, in one transaction; only ADMIN saves.
class RightsLogic : public Entry::Logic {
public:
    RightsLogic();
    // The ticked nodes except the root, in tree order, with their place in
    // the tree (the root is 1).
    QVector<std::pair<RightsNode, int>> Ticked;

protected:
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
    void Saved() override;
};

// One row of Authority as the tree is built from it.
struct RightsRow {
    QString key;   // "K" and SNo
    QString text;  // ModuleName
    bool group = false;
};
// The rows of a query over Authority, in its order.
QVector<RightsRow> ReadRightsRows(const QString &sql, const QVariantList &params = {});
// The chosen user's module names in the current firm.
QStringList UserModules(const QString &userCode);
// The statement of the full list: ADMIN's rows in the firm of the
// installation ("FirmName" of TarvoLab.ini, else the delivered firm).
QVector<RightsRow> AdminRightsRows();

// ------------------------------------------------------ small windows

// The logic of a window that only shows (about, status): nothing to save.
class ViewLogic : public Entry::Logic {
public:
    explicit ViewLogic(const QString &table) : Logic(Entry::Bindings{table, {}, std::nullopt}) {}

protected:
    bool Validate() override { return false; }
    Globel::SaveStatus Write(Db::Connection &) override { return Globel::SaveStatus::Refused; }
};

// "Version " and the program's major, minor and revision numbers.
QString VersionText();

// The status window's caption for a day: "Today Status  05/Jan/2025"
// (English month names whatever the locale).
QString StatusCaption(const QDate &day);
// Today's bookings that still have a booked test neither resulted nor
// printed, one row per booking (the day is the statement's parameter).
extern const char *const StatusSql;

// The reminder window's "&Save": a row of reminder from the logged-in user.
class ReminderLogic : public Entry::Logic {
public:
    ReminderLogic();
    QDate Dated;
    int Hour = 0;

protected:
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
};

} // namespace Admin
