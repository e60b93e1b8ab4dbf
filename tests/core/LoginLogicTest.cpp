/*
 * Checks the password test and the rights lookup straight against the database of a test program
 * folder, with no window involved. Each test starts from a user table emptied and refilled with
 * two users, one of them stored with an empty password. A refused user comes back as false and
 * missing rights as an empty list, while a database that cannot answer throws.
 */
#include "core/LoginLogic.h"

#include "core/schema/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

namespace {

class LoginLogicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid()) << folder.Error().toStdString();
        db.Open(folder.MainDb());
        db.Execute("Delete From UserInfo");
        // Both passwords are hashed as written here, so a typed " Secret " matches SECRET only
        // when case and outer blanks are levelled before the hashes meet.
        db.Execute("Insert Into UserInfo (UserCode, Pass) Values ('ADMIN', ?), ('Clerk', ?)",
                   {PasswordHash::Make("SECRET"), PasswordHash::Make("")});
    }
    TestProgramFolder folder;
    Db::Connection db;
};

} // namespace

TEST_F(LoginLogicTest, UserAndPasswordIgnoreCase)
{
    struct Case {
        const char *user, *password;
        bool ok;
    };
    const Case cases[] = {
        {"admin", "secret", true}, {"ADMIN", "SECRET", true}, {"Admin", " Secret ", true},
        {"admin", "wrong", false}, {"admin", "", false},      {"clerk", "", true},
        {"clerk", "x", false},     {"nobody", "", false},     {"admin' Or '1'='1", "x", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(LoginLogic::CheckUser(db, c.user, c.password), c.ok) << c.password;
    }
}

TEST_F(LoginLogicTest, DatabaseThatCannotAnswerIsAFailureNotARefusal)
{
    db.Execute("Drop Table UserInfo");
    db.Execute("Drop Table Authority");
    EXPECT_THROW(LoginLogic::CheckUser(db, "admin", "secret"), Db::Error);
    EXPECT_THROW(LoginLogic::GrantedModules(db, "admin", "TARVO"), Db::Error);
}

TEST_F(LoginLogicTest, RightsRowsOfTheUserAndFirm)
{
    db.Execute("Delete From Authority");
    // Firm and user match in any case, so the first two rows count; the third fails on the firm
    // and the fourth on the user.
    db.Execute("Insert Into Authority (FirmName, UserCode, ModuleName) Values "
               "('TARVO', 'ADMIN', '&Master'), ('tarvo', 'admin', 'Revise Doctor'), "
               "('OTHER', 'ADMIN', 'Booking'), ('TARVO', 'CLERK', 'Booking')");
    EXPECT_EQ(LoginLogic::GrantedModules(db, "Admin", "Tarvo"), QStringList({"&Master", "Revise Doctor"}));
    EXPECT_EQ(LoginLogic::GrantedModules(db, "ADMIN", "NOWHERE"), QStringList());
    EXPECT_EQ(LoginLogic::GrantedModules(db, "x' Or 1=1 Or '", "TARVO"), QStringList());
}
