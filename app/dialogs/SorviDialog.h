#pragma once
// CSorviDialog: the base of the application's modal dialogs. A dialog reads its
// settings in its constructor into members, builds its controls (named by id, see
// DataExchange.h), shows the members on initialisation (OnInitDialog, once, when the
// dialog first shows) and checks and stores them on OK (OnOK: UpdateData(true), then
// the dialog closes; a failed check keeps it open and stores nothing). A dialog that
// writes settings does so in its own OnOK after the base check succeeded.
// Run it with DoModal(), which goes through the modal seam.
#include <QDialog>
#include <QDialogButtonBox>
#include <functional>

#include "app/dialogs/DataExchange.h"


class CSorviDialog : public QDialog, public CDataExchangeHost {
public:
    explicit CSorviDialog(QWidget* parent = nullptr);

    // QDialog::Accepted or QDialog::Rejected.
    int DoModal();

    // Once, when the dialog first shows: the members into the controls.
    virtual bool OnInitDialog();
    // OK: checks and stores the members, then closes with Accepted. An override that
    // writes more calls it first: `if (!UpdateData(true)) return; ... EndDialog(Accepted);`
    virtual void OnOK();
    virtual void OnCancel();
    // Closes the dialog with the result.
    void EndDialog(int result);

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

    // The OK and Cancel buttons (ids kIdOk, kIdCancel) in a button box.
    QDialogButtonBox* CreateOkCancel();

protected:
    void showEvent(QShowEvent* event) override;
    QWidget* ExchangeRoot() const override { return const_cast<CSorviDialog*>(this); }

private:
    bool m_initialised = false;
};

// OK and Cancel (ids kIdOk, kIdCancel, OK the default) in a button box of owner, calling
// onOk and onCancel: the one button row of our dialogs and property sheets.
QDialogButtonBox* MakeOkCancelBox(QWidget* owner, std::function<void()> onOk, std::function<void()> onCancel);
