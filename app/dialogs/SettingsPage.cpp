/*
 * Routes a settings page's writes into section "Sorvi" and folds each write's result into
 * m_allWritten. The call comes before the &&, so a failure never skips the later writes, and once
 * the flag is false it stays false.
 */
#include "app/dialogs/SettingsPage.h"

#include "geometry/Settings.h"

namespace {

const char* const kSection = "Sorvi";

}  // namespace

void CSettingsPage::WriteInt(const char* key, int value)
{
    m_allWritten = SetSettingInt(kSection, key, value) && m_allWritten;
}

void CSettingsPage::WriteDouble(const char* key, double value)
{
    m_allWritten = SetSettingDouble(kSection, key, value) && m_allWritten;
}

void CSettingsPage::WriteString(const char* key, const std::string& value)
{
    m_allWritten = SetSettingString(kSection, key, value) && m_allWritten;
}
