/*
 * Edits the hidden settings: the constructor loads four stored values into members, DoDataExchange
 * moves them and the two password boxes to and from the controls, and OnOK validates, stores a
 * hashed new password when asked, writes the four values and then updates the process-wide
 * CustomerID.
 */
#include "app/dialogs/HiddenDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "geometry/Settings.h"
#include "platform/SettingsStore.h"
#include "security/PasswordHash.h"

namespace {

constexpr int kIdDebugLevel = 1040;
constexpr int kIdSaveCompInfo = 1041;
constexpr int kIdCustomerID = 1042;
constexpr int kIdUsePasswords = 1043;
constexpr int kIdPassword = 1241;
constexpr int kIdConfirmation = 1242;

constexpr int kPasswordsDiffer = 10303;
constexpr int kNoPasswordHash = 11650;
constexpr int kSettingsNotWritten = 11651;

const char* const kSection = "Sorvi";

// Zeroing before clear leaves zeros, not the typed characters, in the buffer the string keeps.
void Forget(std::string& text)
{
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

}  // namespace

CHiddenDlg::CHiddenDlg(QWidget* parent) : CSorviDialog(parent)
{
    m_saveCompInfo = GetSettingInt(kSection, "SaveCompInfo", 1);
    m_debugLevel = GetSettingInt(kSection, "DebugLevel", 0);
    m_customerID = GetSettingString(kSection, "CustomerID", "");
    m_usePasswords = GetSettingInt(kSection, "UsePasswords", 0);

    setWindowTitle(tr("Hidden settings"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(NewControl<QCheckBox>(this, kIdSaveCompInfo, tr("Keep probe compensation records")));
    form->addRow(tr("Debug level (-1 to 20)"), NewControl<QLineEdit>(this, kIdDebugLevel));
    form->addRow(tr("Customer identifier"), NewControl<QLineEdit>(this, kIdCustomerID));
    form->addRow(NewControl<QCheckBox>(this, kIdUsePasswords, tr("Use passwords")));
    auto* password = NewControl<QLineEdit>(this, kIdPassword);
    auto* confirmation = NewControl<QLineEdit>(this, kIdConfirmation);
    password->setEchoMode(QLineEdit::Password);
    confirmation->setEchoMode(QLineEdit::Password);
    form->addRow(tr("New password"), password);
    form->addRow(tr("Confirm password"), confirmation);
    layout->addLayout(form);
    layout->addWidget(CreateOkCancel());
}

void CHiddenDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Check(kIdSaveCompInfo, m_saveCompInfo);
    // A value outside -1 to 20 fails the exchange, so UpdateData(true) in OnOK returns false and
    // the dialog stays open.
    dx.Int(kIdDebugLevel, m_debugLevel, -1, 20);
    dx.Text(kIdCustomerID, m_customerID);
    dx.Check(kIdUsePasswords, m_usePasswords);
    dx.Text(kIdPassword, m_password);
    dx.Text(kIdConfirmation, m_confirmation);
}

void CHiddenDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // The texts typed are not kept in the members once they are dealt with.
    struct ForgetTyped {
        CHiddenDlg& dlg;
        ~ForgetTyped()
        {
            Forget(dlg.m_password);
            Forget(dlg.m_confirmation);
        }
    } forget{*this};

    const std::string settingsPath = CSettingsStore::Instance().GetPath();
    if (m_usePasswords == 1 && !m_password.empty()) {
        if (m_password != m_confirmation) {
            SorviMessageBox(this, kPasswordsDiffer);
            // Focus returns to the confirmation box so it can be typed again.
            FocusRefusedControl(this, kIdConfirmation);
            return;
        }
        std::string hashed;
        // A failed hash stops before any setting is written, so the lock flag is not turned on
        // without a stored password.
        if (!HashPassword(m_password, hashed)) {
            SorviMessageBox(this, kNoPasswordHash);
            return;
        }
        // The password before the lock, so the lock never guards with a password not stored.
        if (!SetSettingString(kSection, "PassWord", hashed)) {
            SorviMessageBox(this, kSettingsNotWritten, {settingsPath});
            return;
        }
    }
    // Short-circuiting stops at the first failed write; earlier writes stay stored, and CustomerID
    // keeps its old value because it is set only after all four succeed.
    if (!SetSettingInt(kSection, "SaveCompInfo", m_saveCompInfo) ||
        !SetSettingInt(kSection, "DebugLevel", m_debugLevel) ||
        !SetSettingString(kSection, "CustomerID", m_customerID) ||
        !SetSettingInt(kSection, "UsePasswords", m_usePasswords)) {
        SorviMessageBox(this, kSettingsNotWritten, {settingsPath});
        return;
    }
    CustomerID = m_customerID;
    EndDialog(QDialog::Accepted);
}
