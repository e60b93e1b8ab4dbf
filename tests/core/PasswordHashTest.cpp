/*
 * Checks the stored form of passwords: what Make writes, what Verify accepts and what it must turn
 * down. The stored text carries the method, the rounds and the salt in front of the key, so Verify
 * needs nothing but the password and that text.
 */
#include "core/schema/PasswordHash.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A fixed salt makes the hashes repeatable, and the tests that use it pass 1000 rounds to stay
// quick.
const QByteArray Salt("0123456789abcdef");

// Case and outer blanks are ignored, but a blank inside counts: "Secret7" is not "Secret 7".
TEST(PasswordHash, MatchesThePasswordWhateverItsCaseAndSurroundingBlanks)
{
    const QString stored = PasswordHash::Make(QStringLiteral("Secret 7"), Salt, 1000);
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("Secret 7"), stored));
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("secret 7"), stored));
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("  SECRET 7 "), stored));
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("Secret7"), stored));
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("Secret 8"), stored));
    EXPECT_FALSE(PasswordHash::Verify(QString(), stored));
}

TEST(PasswordHash, StoresASaltedSelfDescribingTextThatFitsTheColumn)
{
    const QString a = PasswordHash::Make(QStringLiteral("ADMIN"));
    const QString b = PasswordHash::Make(QStringLiteral("ADMIN"));
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$100000$")));
    EXPECT_FALSE(a.contains(QStringLiteral("ADMIN")));
    EXPECT_LE(a.size(), 128);
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("admin"), a));
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("admin"), b));
}

// Blanks are trimmed away, so three of them equal the empty password.
TEST(PasswordHash, EmptyPasswordMatchesOnlyItsOwnHash)
{
    const QString empty = PasswordHash::Make(QString(), Salt, 1000);
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("   "), empty));
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("x"), empty));
}

TEST(PasswordHash, NeverMatchesADamagedOrClearTextStoredValue)
{
    // The text starts with "pbkdf2-sha256$1000$", whose second $ is at position 18. Searching from
    // 20 therefore finds the one after the salt, and the last case below spoils the first two
    // characters of the key.
    const QString good = PasswordHash::Make(QStringLiteral("PW"), Salt, 1000);
    const QStringList bad = {
        QString(),
        QStringLiteral("PW"),                                   // a clear-text password
        QString(good).replace(QStringLiteral("sha256"), QStringLiteral("sha1")),
        QString(good).replace(QStringLiteral("$1000$"), QStringLiteral("$0$")),
        QString(good).replace(QStringLiteral("$1000$"), QStringLiteral("$99999999999$")),
        good.left(good.size() - 4),                             // key cut short
        good + QStringLiteral("$extra"),
        QString(good).replace(good.indexOf(QLatin1Char('$'), 20) + 1, 2, QStringLiteral("!!")),
    };
    for (const QString &stored : bad)
        EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("PW"), stored)) << stored.toStdString();
}

} // namespace
