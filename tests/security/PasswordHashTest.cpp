// Stored password forms: empty, salted PBKDF2 hash, and the older hexadecimal text.
#include <gtest/gtest.h>

#include <string>

#include "security/PasswordHash.h"

namespace password_hash_test {

namespace {

// Hashes in tests use a small count: the count is read back from the value.
std::string Hashed(const std::string& text)
{
    std::string stored;
    EXPECT_TRUE(HashPassword(text, stored, 1000));
    return stored;
}

TEST(PasswordHash, MatchTable)
{
    const std::string secret = Hashed("s3cret");
    const std::string accented = Hashed("pässwörd");
    // In the derived cases, index 13 holds the first '$' of "pbkdf2-sha256$", so find('$', 14)
    // lands on the '$' after the count, and the substring keeps only salt and key. substr(14)
    // keeps count, salt and key, to which the other function's prefix is added.
    const struct {
        std::string stored, text;
        bool master, matches;
        const char* why;
    } cases[] = {
        {"", "", false, true, "no password: the empty text opens"},
        {"", "x", false, false, "no password: any other text does not"},
        {secret, "s3cret", false, true, "hashed, right text"},
        {secret, "s3cret ", false, false, "hashed, one character more"},
        {secret, "S3cret", false, false, "hashed, other case"},
        {secret, "", false, false, "hashed, empty text"},
        {accented, "pässwörd", false, true, "hashed as UTF-8"},
        {"616263", "abc", false, true, "older form, the encoded text"},
        {"616263", "ABC", false, false, "older form compares case-sensitively"},
        {"616263", "ab", false, false, "older form, a shorter text"},
        {"6162", "abc", false, false, "older form, a longer text"},
        {"70e4", "pä", false, true, "older form, a character up to U+00FF"},
        {"6162636", "abc", false, false, "odd digit count: never written by the encoder"},
        {"6162636", std::string("abc\x06"), false, false, "odd digit count matches nothing"},
        {"61626g", "ab", false, false, "not only digits"},
        {"pbkdf2-sha256$1000$00112233445566778899aabbccddeeff$00", "", false, false, "key too short"},
        {"pbkdf2-sha256$0$" + secret.substr(secret.find('$', 14) + 1), "s3cret", false, false, "no iterations"},
        {"pbkdf2-sha256$99999999999$" + secret.substr(secret.find('$', 14) + 1), "s3cret", false, false,
         "iterations beyond any sensible count"},
        {"pbkdf2-sha1$" + secret.substr(14), "s3cret", false, false, "another function"},
        {secret + "$", "s3cret", false, false, "trailing field"},
        {"", "", true, false, "an empty master password matches nothing"},
        {"", "x", true, false, "an empty master password matches nothing"},
        {secret, "s3cret", true, true, "hashed master"},
        {"616263", "abc", true, true, "older-form master"},
    };
    // The master flag picks which matcher a case runs through. The two differ on an empty stored
    // value: MatchPassword lets the empty text through, and MatchMasterPassword lets nothing
    // through.
    for (const auto& c : cases) {
        const bool got = c.master ? MatchMasterPassword(c.stored, c.text) : MatchPassword(c.stored, c.text);
        // The message names the case and both texts, so one failing row can be told from the
        // others.
        EXPECT_EQ(got, c.matches) << c.why << ": \"" << c.stored << "\" against \"" << c.text << "\"";
    }
}

// HashPassword without a count uses the default one, which the prefix expects to be 600000.
TEST(PasswordHash, LayoutAndSalt)
{
    std::string first, second;
    ASSERT_TRUE(HashPassword("same text", first));
    ASSERT_TRUE(HashPassword("same text", second));
    // pbkdf2-sha256$<iterations>$<32 hex digits of salt>$<64 hex digits of key>
    const std::string prefix = "pbkdf2-sha256$600000$";
    ASSERT_EQ(first.substr(0, prefix.size()), prefix);
    // The prefix is 21 characters, so a full value is 21 + 32 + 1 + 64 = 118 characters.
    ASSERT_EQ(first.size(), prefix.size() + 32 + 1 + 64);
    EXPECT_EQ(first[prefix.size() + 32], '$');
    // After the prefix only lowercase hexadecimal digits and the one separating '$' appear.
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef$", prefix.size()), std::string::npos);
    // Two hashes of the same text differ only through their random salts, and both still match
    // that text.
    EXPECT_NE(first, second) << "each hash has a salt of its own";
    EXPECT_NE(first.substr(prefix.size(), 32), second.substr(prefix.size(), 32));
    EXPECT_TRUE(MatchPassword(first, "same text"));
    EXPECT_TRUE(MatchPassword(second, "same text"));
    EXPECT_EQ(GetPasswordForm(first), PasswordForm::Hashed);
}

// Each form is told apart by layout alone: empty text, an even run of hexadecimal digits, or the
// full hashed layout with salt and key of the right lengths.
TEST(PasswordHash, Forms)
{
    std::string empty = "x";
    // Hashing the empty text succeeds and overwrites the earlier content with empty text, so an
    // empty password is stored without a hash.
    EXPECT_TRUE(HashPassword("", empty));
    EXPECT_EQ(empty, "") << "the empty password is stored as the empty text";
    EXPECT_EQ(GetPasswordForm(""), PasswordForm::Empty);
    EXPECT_EQ(GetPasswordForm("616263"), PasswordForm::OlderHex);
    EXPECT_EQ(GetPasswordForm("61626"), PasswordForm::Malformed);
    // Salt and key here are too short for the hashed layout, so the prefix alone does not make a
    // value Hashed.
    EXPECT_EQ(GetPasswordForm("pbkdf2-sha256$1$00$00"), PasswordForm::Malformed);
    std::string stored;
    // A count of zero is refused, and the output is not filled.
    EXPECT_FALSE(HashPassword("x", stored, 0));
    EXPECT_TRUE(stored.empty());
}

// Weaker than a new hash: the older form and any count below today's; never the
// values that match nothing or only the empty text.
TEST(PasswordHash, WhichValuesNeedANewHash)
{
    // The tail gives salt and key the lengths of a well-formed value, so in these cases only the
    // count decides whether a value is weaker.
    const std::string tail = "$" + std::string(32, 'a') + "$" + std::string(64, '0');
    const struct {
        std::string stored;
        bool weaker;
    } cases[] = {
        {"", false},
        {"616263", true},
        {"pbkdf2-sha256$1" + tail, true},
        {"pbkdf2-sha256$1000" + tail, true},
        {"pbkdf2-sha256$" + std::to_string(kPasswordIterations - 1) + tail, true},
        {"pbkdf2-sha256$" + std::to_string(kPasswordIterations) + tail, false},
        {"pbkdf2-sha256$10000000" + tail, false},
        {"pbkdf2-sha256$1000$00$00", false},  // malformed
        {"61626", false},                     // malformed
    };
    // The message prints the stored value, since several rows share the same tail.
    for (const auto& c : cases)
        EXPECT_EQ(NeedsRehash(c.stored), c.weaker) << c.stored;
}

}  // namespace

}  // namespace password_hash_test
