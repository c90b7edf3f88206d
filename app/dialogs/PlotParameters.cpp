/*
 * Lays out four zone check boxes and five number boxes in one form. The constructor copies the
 * plot's values into members, and DoDataExchange moves them between members and controls, zones
 * first, then the numbers in form order.
 */
#include "app/dialogs/PlotParameters.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

CPlotParameters::CPlotParameters(double sideMagnification, double endMagnification, double lowerTolerance,
                                 double upperTolerance, double printScale, const PlotZoneSwitches& zones,
                                 QWidget* parent)
    : CSorviDialog(parent),
      m_sideMagnification(sideMagnification),
      m_endMagnification(endMagnification),
      m_lowerTolerance(lowerTolerance),
      m_upperTolerance(upperTolerance),
      m_printScale(printScale),
      m_zones(zones)
{
    setWindowTitle(tr("Plot Parameters"));
    auto* layout = new QFormLayout(this);
    for (int n = 0; n < 4; ++n)
        layout->addRow(NewControl<QCheckBox>(this, kZoneIds[n], tr("Zone %1").arg(n + 1)));
    layout->addRow(tr("Side magnification"), NewControl<QLineEdit>(this, kSideMagnificationId));
    layout->addRow(tr("End magnification"), NewControl<QLineEdit>(this, kEndMagnificationId));
    layout->addRow(tr("Lower tolerance"), NewControl<QLineEdit>(this, kLowerToleranceId));
    layout->addRow(tr("Upper tolerance"), NewControl<QLineEdit>(this, kUpperToleranceId));
    layout->addRow(tr("Print scale"), NewControl<QLineEdit>(this, kPrintScaleId));
    layout->addRow(CreateOkCancel());
}

void CPlotParameters::DoDataExchange(CDataExchange& dx)
{
    // Box n pairs with m_zones.zone[n] through kZoneIds[n], the same id it was made with, so
    // zone[0] is the box labelled Zone 1.
    for (int n = 0; n < 4; ++n)
        dx.Check(kZoneIds[n], m_zones.zone[n]);
    // Both magnifications pass the bounds 1 and 10000 to the exchange, while the two tolerances
    // below pass none.
    dx.Double(kSideMagnificationId, m_sideMagnification, 1.0, 10000.0);
    dx.Double(kEndMagnificationId, m_endMagnification, 1.0, 10000.0);
    dx.Double(kLowerToleranceId, m_lowerTolerance);
    dx.Double(kUpperToleranceId, m_upperTolerance);
    dx.Double(kPrintScaleId, m_printScale, -1.0, 100.0);
}
