#include "app/dialogs/SorviDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include "app/dialogs/ModalSeam.h"

CSorviDialog::CSorviDialog(QWidget* parent) : QDialog(parent) {}

int CSorviDialog::DoModal()
{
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
    QDialog::done(result);
}

QDialogButtonBox* CSorviDialog::CreateOkCancel()
{
    auto* box = new QDialogButtonBox(this);
    QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    ok->setObjectName(ControlName(kIdOk));
    cancel->setObjectName(ControlName(kIdCancel));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    return box;
}

void CSorviDialog::showEvent(QShowEvent* event)
{
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}
