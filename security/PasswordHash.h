#pragma once
// Stored passwords: the settings PassWord and MasterPassWord hold one of three forms.
// - Empty: no password. It matches only the empty text (an empty master password
//   matches nothing; see MatchMasterPassword).
// - Hashed: "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>", PBKDF2-HMAC-SHA256 of
//   the text's UTF-8 bytes with a 16-byte random salt and a 32-byte key, both written as
//   lower-case hexadecimal. The iteration count is read from the value, so a value made
//   with another count (an older default, tests' small ones) still matches.
// - Older form: only hexadecimal digits, an even number of them, the text itself in
//   HexEncode's form. It is no protection; it stays readable so that an existing setting
//   still opens the gate, which then rewrites it hashed.
// Any other value is malformed and matches nothing.
#include <string>

enum class PasswordForm { Empty, Hashed, OlderHex, Malformed };

// Iterations of a new hash.
constexpr int kPasswordIterations = 600000;

PasswordForm GetPasswordForm(const std::string& stored);

// stored = the hashed form of text with a fresh salt; the empty text gives the empty
// value. False (stored empty) when the system gives no random salt or the hash fails.
bool HashPassword(const std::string& text, std::string& stored, int iterations = kPasswordIterations);

// Whether stored is weaker than a new hash: the older form, or a hash of fewer than
// kPasswordIterations iterations. Once it has matched, the gate rewrites it.
bool NeedsRehash(const std::string& stored);

// Whether text (UTF-8) is the password that stored holds.
bool MatchPassword(const std::string& stored, const std::string& text);
// As MatchPassword, except that an empty stored value matches nothing.
bool MatchMasterPassword(const std::string& stored, const std::string& text);
