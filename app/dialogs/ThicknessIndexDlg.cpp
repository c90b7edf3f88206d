/*
 * Lays out one index edit with OK and Cancel. DoDataExchange checks the whole number against 0 to
 * 10, and the base OnOK closes the dialog only when that check passes.
 */
#include "app/dialogs/ThicknessIndexDlg.h"

#include <QFormLayout>
#include <QLineEdit>

CThicknessIndexDlg::CThicknessIndexDlg(QWidget* parent) : CSorviDialog(parent)
{
    setWindowTitle(tr("Thickness Index"));
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Thickness index (0 to 10)"), NewControl<QLineEdit>(this, kIndexId));
    layout->addRow(CreateOkCancel());
}

void CThicknessIndexDlg::DoDataExchange(CDataExchange& dx) { dx.Int(kIndexId, m_index, 0, 10); }
