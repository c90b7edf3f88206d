/*
 * Edits one section end's FORCE flag, end type and two point numbers in a modal form. The
 * constructor builds the controls, and DoDataExchange moves the four members to and from them.
 * OnOK accepts only a round end, or a square or partial end with both numbers set. A refused OK
 * puts back the members as they were before the controls were read, so the caller only ever reads
 * accepted values.
 */
#include "app/nominaleditor/EndDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialogs/ModalSeam.h"

namespace {

// Message: a SQUARE or PARTIAL end without both point numbers.
constexpr int kMsgEndNeedsTwoPoints = 10172;

} // namespace

CEndDialog::CEndDialog(int force, int endType, int firstPoint, int secondPoint, int pointCount,
                       const std::string& title, QWidget* parent)
    : CSorviDialog(parent),
      m_force(force),
      m_endType(endType),
      m_firstPoint(firstPoint),
      m_secondPoint(secondPoint),
      m_pointCount(std::max(0, pointCount))
{
    setWindowTitle(QString::fromStdString(title));
    auto* layout = new QFormLayout(this);
    layout->addRow(QString(), NewControl<QCheckBox>(this, kForceId, tr("Force")));
    auto* types = new QVBoxLayout;
    types->addWidget(NewControl<QRadioButton>(this, kRoundId, tr("Round")));
    types->addWidget(NewControl<QRadioButton>(this, kSquareId, tr("Square")));
    types->addWidget(NewControl<QRadioButton>(this, kPartialId, tr("Partial")));
    layout->addRow(tr("End type"), types);
    layout->addRow(tr("First point"), NewControl<QLineEdit>(this, kFirstId));
    layout->addRow(tr("Second point"), NewControl<QLineEdit>(this, kSecondId));
    layout->addRow(CreateOkCancel());
}

void CEndDialog::DoDataExchange(CDataExchange& dx)
{
    dx.Check(kForceId, m_force);
    // The radio index is the end type, in the order of the ids: 0 round, 1 square, 2 partial.
    dx.Radio({kRoundId, kSquareId, kPartialId}, m_endType);
    // The range 0..m_pointCount fits 1-based numbers with 0 for none; with 12 points, 13 is
    // refused.
    dx.Int(kFirstId, m_firstPoint, 0, m_pointCount);
    dx.Int(kSecondId, m_secondPoint, 0, m_pointCount);
}

void CEndDialog::OnOK()
{
    // Saved first because UpdateData(true) writes the members even when the check below then
    // refuses them.
    const int force = m_force, endType = m_endType, first = m_firstPoint, second = m_secondPoint;
    if (!UpdateData(true))
        return;
    if (m_endType != 0 && (m_firstPoint == 0 || m_secondPoint == 0)) {
        // Focus goes to the first empty field; when both are 0, the first one is named.
        const int missing = m_firstPoint == 0 ? kFirstId : kSecondId;
        // Nothing is kept from a refused OK.
        m_force = force, m_endType = endType, m_firstPoint = first, m_secondPoint = second;
        SorviMessageBox(this, kMsgEndNeedsTwoPoints);
        FocusRefusedControl(this, missing);
        return;
    }
    EndDialog(QDialog::Accepted);
}
