/*
 * Reads, checks and writes the stored password values. GetPasswordForm sorts a value into a form
 * by parsing it, and MatchPassword and NeedsRehash switch on that form. A hashed value is split by
 * ParseHashed into iterations, salt and key, with ParseIterations and FromHex checking each field.
 * DeriveKey runs OpenSSL's PBKDF2-HMAC-SHA256 both when HashPassword writes a value and when
 * MatchPassword checks one. Derived keys and decoded clear text are wiped with OPENSSL_cleanse
 * once compared, and the byte comparisons use CRYPTO_memcmp.
 */
#include "security/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "geometry/TextRoutines.h"

namespace {

// A value counts as hashed only when it starts with exactly these characters, case included.
constexpr std::string_view kPrefix = "pbkdf2-sha256$";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kKeyBytes = 32;
// A count beyond this is taken for a damaged value: it would hold the gate for minutes.
constexpr long kMaxIterations = 10000000;

using Salt = std::array<unsigned char, kSaltBytes>;
using Key = std::array<unsigned char, kKeyBytes>;

// The empty text passes, so callers check the length first.
bool AllHex(std::string_view text)
{
    for (char c : text)
        if (HexDigit(c) < 0)
            return false;
    return true;
}

// Two lower-case digits per byte, high half first: the byte 0x3A gives "3a", so N bytes give 2 * N
// digits.
std::string ToHex(const unsigned char* bytes, std::size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0xF]);
    }
    return out;
}

// Exactly 2 * N hexadecimal digits into N bytes.
template <std::size_t N>
bool FromHex(std::string_view text, std::array<unsigned char, N>& bytes)
{
    if (text.size() != 2 * N || !AllHex(text))
        return false;
    for (std::size_t i = 0; i < N; ++i)
        bytes[i] = static_cast<unsigned char>(HexDigit(text[2 * i]) * 16 + HexDigit(text[2 * i + 1]));
    return true;
}

// A plain decimal count from 1 to kMaxIterations (no sign, no leading zero).
bool ParseIterations(std::string_view text, int& iterations)
{
    // At most eight digits, since kMaxIterations (10000000) has eight. This keeps the accumulated
    // long far from overflow. A leading zero, and so the count 0, is refused, which leaves one
    // spelling per count.
    if (text.empty() || text.size() > 8 || text[0] == '0')
        return false;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    // Eight digits can still exceed the bound: "10000001" is refused here.
    if (value > kMaxIterations)
        return false;
    iterations = static_cast<int>(value);
    return true;
}

struct HashedValue {
    int iterations = 0;
    Salt salt{};
    Key key{};
};

// After the prefix come the count, '$', the salt and '$'. The key is everything after the second
// '$', so a third '$' ends up in the key text and fails FromHex.
bool ParseHashed(std::string_view stored, HashedValue& value)
{
    if (stored.substr(0, kPrefix.size()) != kPrefix)
        return false;
    std::string_view rest = stored.substr(kPrefix.size());
    const std::size_t a = rest.find('$');
    if (a == std::string_view::npos)
        return false;
    const std::size_t b = rest.find('$', a + 1);
    if (b == std::string_view::npos)
        return false;
    return ParseIterations(rest.substr(0, a), value.iterations) &&
           FromHex(rest.substr(a + 1, b - a - 1), value.salt) && FromHex(rest.substr(b + 1), value.key);
}

// Fills the whole 32-byte key. False when OpenSSL reports a failure.
bool DeriveKey(const std::string& text, const Salt& salt, int iterations, Key& key)
{
    return PKCS5_PBKDF2_HMAC(text.data(), static_cast<int>(text.size()), salt.data(), static_cast<int>(salt.size()),
                             iterations, EVP_sha256(), static_cast<int>(key.size()), key.data()) == 1;
}

}  // namespace

PasswordForm GetPasswordForm(const std::string& stored)
{
    if (stored.empty())
        return PasswordForm::Empty;
    HashedValue value;
    if (ParseHashed(stored, value))
        return PasswordForm::Hashed;
    // HexEncode writes two digits per character, so an odd count was never written by it.
    if (stored.size() % 2 == 0 && AllHex(stored))
        return PasswordForm::OlderHex;
    return PasswordForm::Malformed;
}

bool NeedsRehash(const std::string& stored)
{
    switch (GetPasswordForm(stored)) {
    case PasswordForm::OlderHex:
        return true;
    case PasswordForm::Hashed: {
        HashedValue value;
        // Parsed a second time because GetPasswordForm keeps only the form, not the count.
        return ParseHashed(stored, value) && value.iterations < kPasswordIterations;
    }
    case PasswordForm::Empty:
    case PasswordForm::Malformed:
        break;
    }
    return false;
}

bool HashPassword(const std::string& text, std::string& stored, int iterations)
{
    // Cleared first, so every false return leaves stored empty.
    stored.clear();
    // The empty text gives the empty value and succeeds without using the random source.
    if (text.empty())
        return true;
    // These are the bounds ParseIterations accepts, and std::to_string writes no leading zero, so
    // any value written here parses back.
    if (iterations < 1 || iterations > kMaxIterations)
        return false;
    Salt salt{};
    Key key{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1 || !DeriveKey(text, salt, iterations, key))
        return false;
    stored = std::string(kPrefix) + std::to_string(iterations) + "$" + ToHex(salt.data(), salt.size()) + "$" +
             ToHex(key.data(), key.size());
    // The raw key is wiped once its hexadecimal copy is in stored.
    OPENSSL_cleanse(key.data(), key.size());
    return true;
}

bool MatchPassword(const std::string& stored, const std::string& text)
{
    switch (GetPasswordForm(stored)) {
    case PasswordForm::Empty:
        return text.empty();
    case PasswordForm::Hashed: {
        HashedValue value;
        Key key{};
        // A parse or derivation failure counts as no match.
        if (!ParseHashed(stored, value) || !DeriveKey(text, value.salt, value.iterations, key))
            return false;
        const bool same = CRYPTO_memcmp(key.data(), value.key.data(), key.size()) == 0;
        OPENSSL_cleanse(key.data(), key.size());
        return same;
    }
    case PasswordForm::OlderHex: {
        std::string decoded;
        if (!HexDecode(stored, decoded))
            return false;
        // The lengths are compared first because CRYPTO_memcmp compares a fixed count of bytes.
        const bool same = decoded.size() == text.size() && CRYPTO_memcmp(decoded.data(), text.data(), text.size()) == 0;
        OPENSSL_cleanse(decoded.data(), decoded.size());
        return same;
    }
    case PasswordForm::Malformed:
        break;
    }
    return false;
}

bool MatchMasterPassword(const std::string& stored, const std::string& text)
{
    // Tested before MatchPassword, which would match an empty stored value against the empty text.
    return !stored.empty() && MatchPassword(stored, text);
}
