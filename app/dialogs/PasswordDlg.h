#pragma once
// CPasswordDlg: the prompt of the password gate: one password box (id 1241, shown as
// dots), OK and Cancel. OK takes the box's text into m_password; Cancel leaves it as
// it was at construction, empty.
//
// CheckPassword: the gate in front of the tool commands. With the setting
// UsePasswords 0 it lets everything through without asking; otherwise it asks with
// CPasswordDlg and lets the command run when the entered text opens the gate
// (AcceptPassword); else message 10304 and the command does nothing. The gate keeps
// nothing: every gated command asks again.
#include <string>

#include "app/dialogs/DialogGround.h"

class CPasswordDlg : public CSorviDialog {
public:
    explicit CPasswordDlg(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange& dx) override;

    std::string m_password;  // the entered text (UTF-8); empty until OK
};

bool CheckPassword(QWidget* parent);
