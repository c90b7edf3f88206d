/*
 * Asks a test's gate when one is set, otherwise the password dialog's CheckPassword.
 */
#include "app/shell/PasswordGate.h"

#include "app/dialogs/PasswordDlg.h"

namespace {
std::function<bool(QWidget*)> g_testGate;
}

bool PasswordGate(QWidget* parent)
{
    if (g_testGate)
        return g_testGate(parent);
    return CheckPassword(parent);
}

std::function<bool(QWidget*)> SetPasswordGateForTest(std::function<bool(QWidget*)> gate)
{
    // The swap hands back the previous gate so a test can restore it.
    std::swap(g_testGate, gate);
    return gate;
}
