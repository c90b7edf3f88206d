/*
 * Shows the password prompt only when passwords are in use and lets AcceptPassword judge whatever
 * text comes back.
 */
#include "app/dialogs/PasswordDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "security/PasswordGate.h"

namespace {
constexpr int kIdPassword = 1241;
constexpr int kWrongPassword = 10304;
}  // namespace

CPasswordDlg::CPasswordDlg(QWidget* parent) : CSorviDialog(parent)
{
    setWindowTitle(tr("Password"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Password"), this));
    auto* edit = NewControl<QLineEdit>(this, kIdPassword);
    edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(edit);
    layout->addWidget(CreateOkCancel());
}

// On OK the box's text goes into m_password through this one exchange.
void CPasswordDlg::DoDataExchange(CDataExchange& dx) { dx.Text(kIdPassword, m_password); }

bool CheckPassword(QWidget* parent)
{
    if (!PasswordsInUse())
        return true;
    CPasswordDlg dlg(parent);
    // The result of DoModal is not read: m_password alone decides, whichever button ended the
    // prompt.
    dlg.DoModal();
    // After Cancel the text is the empty one the dialog started with.
    if (AcceptPassword(dlg.m_password))
        return true;
    SorviMessageBox(parent, kWrongPassword);
    return false;
}
