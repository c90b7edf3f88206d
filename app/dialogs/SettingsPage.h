#pragma once
// CSettingsPage: a property page that stores program-wide settings on OK. It keeps
// whether every write succeeded, so the sheet can tell the user once when the
// settings file could not be written (a value not stored never looks stored).
#include <string>

#include "app/dialogs/PropertySheet.h"

class CSettingsPage : public CSorviPropertyPage {
public:
    using CSorviPropertyPage::CSorviPropertyPage;

    // False once a write of this page's OK failed.
    bool AllWritten() const { return m_allWritten; }

protected:
    // Each write of OK goes through these: section "Sorvi".
    void WriteInt(const char* key, int value);
    void WriteDouble(const char* key, double value);
    void WriteString(const char* key, const std::string& value);

private:
    bool m_allWritten = true;
};
