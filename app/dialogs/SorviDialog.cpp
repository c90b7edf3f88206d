/*
 * Gives each dialog its run cycle. DoModal goes through the modal seam. The first showEvent calls
 * OnInitDialog once to put the members into the controls. OK and Cancel, or accept and reject,
 * reach OnOK and OnCancel, which close the dialog through QDialog::done.
 */
#include "app/dialogs/SorviDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "app/dialogs/ModalSeam.h"

CSorviDialog::CSorviDialog(QWidget* parent) : QDialog(parent) {}

int CSorviDialog::DoModal()
{
    // Runs through the global modal seam, so a test seam can answer the dialog.
    return ::DoModal(*this);
}

bool CSorviDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CSorviDialog::OnOK()
{
    if (!UpdateData(true))
        return;
    EndDialog(QDialog::Accepted);
}

void CSorviDialog::OnCancel()
{
    EndDialog(QDialog::Rejected);
}

void CSorviDialog::EndDialog(int result)
{
    // done, not accept or reject: those are overridden to call OnOK and OnCancel and would loop
    // back here.
    QDialog::done(result);
}

QDialogButtonBox* MakeOkCancelBox(QWidget* owner, std::function<void()> onOk, std::function<void()> onCancel)
{
    auto* box = new QDialogButtonBox(owner);
    QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    ok->setObjectName(ControlName(kIdOk));
    cancel->setObjectName(ControlName(kIdCancel));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, owner, std::move(onOk));
    QObject::connect(cancel, &QPushButton::clicked, owner, std::move(onCancel));
    return box;
}

QDialogButtonBox* CSorviDialog::CreateOkCancel()
{
    return MakeOkCancelBox(this, [this] { OnOK(); }, [this] { OnCancel(); });
}

void CSorviDialog::showEvent(QShowEvent* event)
{
    // The flag stops a dialog that is hidden and shown again from loading the members over the
    // user's edits.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}
