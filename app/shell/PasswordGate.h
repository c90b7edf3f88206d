#pragma once
// The password gate that the gated tool commands pass before they run. Until the
// password dialog exists every command is allowed; its issue replaces the body of
// PasswordGate (PasswordGate.cpp). Tests put their own gate in place.
#include <functional>

class QWidget;

// True when the command may run; a refusal has shown its message already.
bool PasswordGate(QWidget* parent);
// A gate of the tests' own (empty: the real one); returns the previous one.
std::function<bool(QWidget*)> SetPasswordGateForTest(std::function<bool(QWidget*)> gate);
