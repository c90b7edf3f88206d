#pragma once
// CHiddenDlg: the hidden settings (main-frame command 140, behind the password gate):
// the compensation-record switch, the trace level, the customer identifier and the
// password lock with a new password typed twice.
//
// The constructor reads SaveCompInfo (default 1), DebugLevel (0), CustomerID (empty)
// and UsePasswords (0). The password boxes start empty: the stored password is never
// shown. OK (OnOK) checks the entries (debug level a whole number from -1 to 20), then,
// with the lock on and a new password typed, requires the confirmation to be the same
// (else message 10303, the dialog stays open and nothing is stored) and stores the
// password hashed in PassWord; an empty password box, or the lock off, keeps PassWord.
// Then SaveCompInfo, DebugLevel, CustomerID and UsePasswords are written in this order.
// The process-wide customer identifier changes at once; the trace level is read at the
// next start.
#include <string>

#include "app/dialogs/DialogGround.h"

class CHiddenDlg : public CSorviDialog {
public:
    explicit CHiddenDlg(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    int m_saveCompInfo = 1;
    int m_debugLevel = 0;
    std::string m_customerID;
    int m_usePasswords = 0;
    std::string m_password;      // new password; empty keeps the stored one
    std::string m_confirmation;  // the new password typed again
};

