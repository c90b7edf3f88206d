// The gate's answer from the settings PassWord, MasterPassWord and UsePasswords, and
// the rewriting of an older hexadecimal value or a weaker hash once it has matched.
#include <gtest/gtest.h>

#include <string>

#include "geometry/Settings.h"
#include "security/PasswordGate.h"
#include "security/PasswordHash.h"

namespace password_gate_test {

namespace {

// Sets both stored passwords for the length of a scope; the destructor writes empty text to both
// rather than restoring earlier values, so each test ends with no password set.
struct StoredPasswords {
    StoredPasswords(const std::string& password, const std::string& master)
    {
        SetSettingString("Sorvi", "PassWord", password);
        SetSettingString("Sorvi", "MasterPassWord", master);
    }
    ~StoredPasswords()
    {
        SetSettingString("Sorvi", "PassWord", "");
        SetSettingString("Sorvi", "MasterPassWord", "");
    }
};

// The count of 1000 matters in the rehash test, which expects a matched value hashed with it to be
// rewritten at kPasswordIterations. A failed hash is recorded by the test, but the helper still
// returns whatever it holds.
std::string Hashed(const std::string& text)
{
    std::string stored;
    EXPECT_TRUE(HashPassword(text, stored, 1000));
    return stored;
}

// An absent setting reads as empty text, the same as no password.
std::string Stored(const char* key) { return GetSettingString("Sorvi", key, ""); }

TEST(PasswordGate, UsePasswordsSwitch)
{
    SetSettingInt("Sorvi", "UsePasswords", 0);
    EXPECT_FALSE(PasswordsInUse());
    SetSettingInt("Sorvi", "UsePasswords", 1);
    EXPECT_TRUE(PasswordsInUse());
    // Switched back off so later tests do not inherit passwords being in use.
    SetSettingInt("Sorvi", "UsePasswords", 0);
}

// Each inner block is its own scope, so the destructor clears both settings before the next case.
TEST(PasswordGate, PasswordOrMaster)
{
    {
        // With both empty, only the empty text opens.
        StoredPasswords stored("", "");
        EXPECT_TRUE(AcceptPassword(""));
        EXPECT_FALSE(AcceptPassword("anything")) << "no built-in master password";
    }
    {
        StoredPasswords stored(Hashed("user"), Hashed("master"));
        EXPECT_TRUE(AcceptPassword("user"));
        EXPECT_TRUE(AcceptPassword("master"));
        EXPECT_FALSE(AcceptPassword(""));
        EXPECT_FALSE(AcceptPassword("other"));
    }
    {
        // An empty PassWord still opens with the empty text even when a master is set.
        StoredPasswords stored("", Hashed("master"));
        EXPECT_TRUE(AcceptPassword(""));
        EXPECT_TRUE(AcceptPassword("master"));
    }
}

TEST(PasswordGate, OlderFormIsRewrittenHashedOnFirstUse)
{
    StoredPasswords stored("616263", "6d6173746572");  // "abc", "master"
    // Refused because the older form compares case-sensitively.
    EXPECT_FALSE(AcceptPassword("ABC"));
    EXPECT_EQ(Stored("PassWord"), "616263") << "a refused text rewrites nothing";

    EXPECT_TRUE(AcceptPassword("abc"));
    const std::string rewritten = Stored("PassWord");
    EXPECT_EQ(GetPasswordForm(rewritten), PasswordForm::Hashed);
    // Only the setting that matched is rewritten, so the master keeps its older form until it is
    // matched itself.
    EXPECT_EQ(Stored("MasterPassWord"), "6d6173746572") << "only the setting that matched";
    EXPECT_TRUE(AcceptPassword("abc"));
    EXPECT_EQ(Stored("PassWord"), rewritten) << "a hashed value stays as it is";

    EXPECT_TRUE(AcceptPassword("master"));
    EXPECT_EQ(GetPasswordForm(Stored("MasterPassWord")), PasswordForm::Hashed);
    EXPECT_TRUE(AcceptPassword("master"));
    // The stored text is not itself a password: only the text it encodes opens.
    EXPECT_FALSE(AcceptPassword("6d6173746572"));
}

// A hash of fewer iterations than today's is rehashed with today's count once it has
// matched, in the setting that matched only; a refused text rewrites nothing.
TEST(PasswordGate, WeakerHashIsRehashedAfterAGoodCheck)
{
    const std::string user = Hashed("user"), master = Hashed("master");
    StoredPasswords stored(user, master);
    // Every value written today starts with this prefix; rfind(today, 0) == 0 tests for that
    // prefix.
    const std::string today = "pbkdf2-sha256$" + std::to_string(kPasswordIterations) + "$";

    // A text differing only in case matches neither setting, so neither is rewritten.
    EXPECT_FALSE(AcceptPassword("User"));
    EXPECT_EQ(Stored("PassWord"), user);
    EXPECT_EQ(Stored("MasterPassWord"), master);

    EXPECT_TRUE(AcceptPassword("user"));
    const std::string rehashed = Stored("PassWord");
    EXPECT_EQ(rehashed.rfind(today, 0), 0u) << rehashed;
    EXPECT_EQ(Stored("MasterPassWord"), master) << "only the setting that matched";
    EXPECT_TRUE(AcceptPassword("user"));
    EXPECT_EQ(Stored("PassWord"), rehashed) << "a hash of today's count stays as it is";

    EXPECT_TRUE(AcceptPassword("master"));
    EXPECT_EQ(Stored("MasterPassWord").rfind(today, 0), 0u);
    // The rehashed master still opens with the same text.
    EXPECT_TRUE(MatchMasterPassword(Stored("MasterPassWord"), "master"));
    EXPECT_EQ(Stored("PassWord"), rehashed);
}

}  // namespace

}  // namespace password_gate_test
