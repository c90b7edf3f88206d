#pragma once
// The password gate in front of the tool commands, without its prompt: whether the
// gate asks at all, and whether an entered text opens it. The application's gate
// (CheckPassword) shows the prompt and the refusal message around these.
#include <string>

// True when the setting UsePasswords (default 0) is on: gated commands ask.
bool PasswordsInUse();

// Whether entered opens the gate: it matches the setting PassWord (empty matches the
// empty text) or the setting MasterPassWord (empty matches nothing). A matched value
// weaker than a new hash (NeedsRehash) is rewritten as a new hash in the same setting:
// the clear text of the older hexadecimal form leaves the settings file at its first
// use, and a hash of fewer iterations gets today's count.
bool AcceptPassword(const std::string& entered);
