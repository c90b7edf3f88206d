#include "security/PasswordGate.h"

#include "geometry/Settings.h"
#include "security/PasswordHash.h"

namespace {

// Replaces a matched value of key that is weaker than a new hash (the older form, or
// fewer iterations) by a new hash. A failure leaves the old value, which still
// matches; the gate's answer does not depend on it.
void UpgradeWeakerValue(const char* key, const std::string& stored, const std::string& entered)
{
    if (!NeedsRehash(stored))
        return;
    std::string hashed;
    if (!HashPassword(entered, hashed) || hashed.empty() || !SetSettingString("Sorvi", key, hashed))
        DebugPrint(1, "The stored %s could not be rewritten in the hashed form\n", key);
}

}  // namespace

bool PasswordsInUse() { return GetSettingInt("Sorvi", "UsePasswords", 0) != 0; }

bool AcceptPassword(const std::string& entered)
{
    const std::string stored = GetSettingString("Sorvi", "PassWord", "");
    if (MatchPassword(stored, entered)) {
        UpgradeWeakerValue("PassWord", stored, entered);
        return true;
    }
    const std::string master = GetSettingString("Sorvi", "MasterPassWord", "");
    if (MatchMasterPassword(master, entered)) {
        UpgradeWeakerValue("MasterPassWord", master, entered);
        return true;
    }
    return false;
}
