/*
 * A form of two tolerance boxes and three whole-number boxes. The constructor takes only the
 * tolerances, so first, last and step keep 0, 0 and 1 unless the caller sets them before the
 * dialog is shown.
 */
#include "app/dialogs/PointTolDlg.h"

#include <QFormLayout>
#include <QLineEdit>

CPointTolDlg::CPointTolDlg(double plusTolerance, double minusTolerance, QWidget* parent)
    : CSorviDialog(parent), m_plus(plusTolerance), m_minus(minusTolerance)
{
    setWindowTitle(tr("Point Tolerance"));
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Plus tolerance"), NewControl<QLineEdit>(this, kPlusId));
    layout->addRow(tr("Minus tolerance"), NewControl<QLineEdit>(this, kMinusId));
    layout->addRow(tr("First point"), NewControl<QLineEdit>(this, kFirstId));
    layout->addRow(tr("Last point"), NewControl<QLineEdit>(this, kLastId));
    layout->addRow(tr("Step"), NewControl<QLineEdit>(this, kStepId));
    layout->addRow(CreateOkCancel());
}

void CPointTolDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Double(kPlusId, m_plus);
    dx.Double(kMinusId, m_minus);
    // No bounds are passed here: a step of 0 or a last point below the first reaches the caller as
    // typed.
    dx.Int(kFirstId, m_first);
    dx.Int(kLastId, m_last);
    dx.Int(kStepId, m_step);
}
