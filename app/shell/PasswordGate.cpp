#include "app/shell/PasswordGate.h"

namespace {
std::function<bool(QWidget*)> g_testGate;
}

bool PasswordGate(QWidget* parent)
{
    if (g_testGate)
        return g_testGate(parent);
    // No password dialog yet: every gated command is allowed.
    return true;
}

std::function<bool(QWidget*)> SetPasswordGateForTest(std::function<bool(QWidget*)> gate)
{
    std::swap(g_testGate, gate);
    return gate;
}
