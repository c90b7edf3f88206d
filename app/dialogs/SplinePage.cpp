/*
 * Reads the spline and mean camber line settings into members in the constructor and lays out the
 * two control groups in CreateControls. DoDataExchange moves the members to and from the controls
 * with range checks, and OnOK writes every member back through the page's Write calls. The four
 * back-offs are read as fractions and multiplied by 100, so they are shown and range-checked in
 * percent. OnOK divides them by 100 again before writing.
 */
#include "app/dialogs/SplinePage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "geometry/SettingDefaults.h"
#include "geometry/Settings.h"

namespace {

// This is the same section the base page's Write calls use, so the keys read here are the ones OK
// writes.
const char* const kSection = "Sorvi";

// Control ids, shared by CreateControls and DoDataExchange.
constexpr int kMeasuredRemoveId = 1040;
constexpr int kMeasuredTensionId = 1042;
constexpr int kNominalRemoveId = 1039;
constexpr int kNominalTensionId = 1041;
constexpr int kSegmentsPerCurveId = 1037;
constexpr int kNominalMclPointsId = 1250;
constexpr int kMeasuredMclPointsId = 1251;
constexpr int kMeaMclLEBackoffId = 1046;
constexpr int kMeaMclTEBackoffId = 1048;
constexpr int kNomMclLEBackoffId = 1045;
constexpr int kNomMclTEBackoffId = 1047;

}  // namespace

CSplinePage::CSplinePage() : CSettingsPage(QObject::tr("Spline").toStdString())
{
    // The third argument is used when the key is missing: measured remove on, 2000 segments. The
    // camber line defaults come from SettingDefaults.h.
    m_measuredRemove = GetSettingInt(kSection, "MeasuredRemove", 1);
    m_measuredTension = GetSettingInt(kSection, "MeasuredTension", 0);
    m_nominalRemove = GetSettingInt(kSection, "NominalRemove", 0);
    m_nominalTension = GetSettingInt(kSection, "NominalTension", 0);
    m_segmentsPerCurve = GetSettingInt(kSection, "SegmentsPerCurve", 2000);
    m_nominalMclPoints = GetSettingInt(kSection, "NominalMCLPoints", kNominalMclPointsDefault);
    m_measuredMclPoints = GetSettingInt(kSection, "MeasuredMCLPoints", kMeasuredMclPointsDefault);
    // A stored 0.004 becomes 0.4 here. The 0 to 5 check in DoDataExchange applies to this percent
    // value, which allows a stored fraction of up to 0.05.
    m_meaMclLEBackoff = GetSettingDouble(kSection, "MeaMclLEBackoff", kMeaMclBackoffDefault) * 100;
    m_meaMclTEBackoff = GetSettingDouble(kSection, "MeaMclTEBackoff", kMeaMclBackoffDefault) * 100;
    m_nomMclLEBackoff = GetSettingDouble(kSection, "NomMclLEBackoff", kNomMclBackoffDefault) * 100;
    m_nomMclTEBackoff = GetSettingDouble(kSection, "NomMclTEBackoff", kNomMclBackoffDefault) * 100;
}

void CSplinePage::CreateControls()
{
    auto* layout = new QHBoxLayout(this);
    auto* fits = new QGroupBox(tr("Curve fitting"), this);
    auto* fitLayout = new QVBoxLayout(fits);
    fitLayout->addWidget(NewControl<QCheckBox>(fits, kMeasuredRemoveId, tr("Measured: remove points")));
    fitLayout->addWidget(NewControl<QCheckBox>(fits, kMeasuredTensionId, tr("Measured: tension")));
    fitLayout->addWidget(NewControl<QCheckBox>(fits, kNominalRemoveId, tr("Nominal: remove points")));
    fitLayout->addWidget(NewControl<QCheckBox>(fits, kNominalTensionId, tr("Nominal: tension")));
    auto* segments = new QFormLayout;
    // The range given in each label is the one DoDataExchange checks for that control.
    segments->addRow(tr("Segments per curve (50 to 2000)"), NewControl<QLineEdit>(fits, kSegmentsPerCurveId));
    fitLayout->addLayout(segments);
    layout->addWidget(fits);

    auto* mcl = new QGroupBox(tr("Mean camber line"), this);
    auto* form = new QFormLayout(mcl);
    form->addRow(tr("Nominal points (65 to 400)"), NewControl<QLineEdit>(mcl, kNominalMclPointsId));
    form->addRow(tr("Measured points (65 to 400)"), NewControl<QLineEdit>(mcl, kMeasuredMclPointsId));
    form->addRow(tr("Measured LE back-off, % (0 to 5)"), NewControl<QLineEdit>(mcl, kMeaMclLEBackoffId));
    form->addRow(tr("Measured TE back-off, % (0 to 5)"), NewControl<QLineEdit>(mcl, kMeaMclTEBackoffId));
    form->addRow(tr("Nominal LE back-off, % (0 to 5)"), NewControl<QLineEdit>(mcl, kNomMclLEBackoffId));
    form->addRow(tr("Nominal TE back-off, % (0 to 5)"), NewControl<QLineEdit>(mcl, kNomMclTEBackoffId));
    layout->addWidget(mcl);
}

void CSplinePage::DoDataExchange(CDataExchange& dx)
{
    // The checkboxes exchange with int members, and OK writes those members as ints.
    dx.Check(kMeasuredRemoveId, m_measuredRemove);
    dx.Check(kMeasuredTensionId, m_measuredTension);
    dx.Check(kNominalRemoveId, m_nominalRemove);
    dx.Check(kNominalTensionId, m_nominalTension);
    // These ranges apply to the text the user typed when it is read back: segments 50 to 2000,
    // camber line points 65 to 400, back-offs 0 to 5 percent.
    dx.Int(kSegmentsPerCurveId, m_segmentsPerCurve, 50, 2000);
    dx.Int(kNominalMclPointsId, m_nominalMclPoints, 65, 400);
    dx.Int(kMeasuredMclPointsId, m_measuredMclPoints, 65, 400);
    dx.Double(kMeaMclLEBackoffId, m_meaMclLEBackoff, 0.0, 5.0);
    dx.Double(kMeaMclTEBackoffId, m_meaMclTEBackoff, 0.0, 5.0);
    dx.Double(kNomMclLEBackoffId, m_nomMclLEBackoff, 0.0, 5.0);
    dx.Double(kNomMclTEBackoffId, m_nomMclTEBackoff, 0.0, 5.0);
}

void CSplinePage::OnOK()
{
    // Every key is written, changed or not, and each write's result goes into the page's
    // all-written flag.
    WriteInt("MeasuredRemove", m_measuredRemove);
    WriteInt("MeasuredTension", m_measuredTension);
    WriteInt("NominalRemove", m_nominalRemove);
    WriteInt("NominalTension", m_nominalTension);
    WriteInt("SegmentsPerCurve", m_segmentsPerCurve);
    WriteInt("NominalMCLPoints", m_nominalMclPoints);
    WriteInt("MeasuredMCLPoints", m_measuredMclPoints);
    // Back to a fraction: 0.4 percent is written as 0.004.
    WriteDouble("MeaMclLEBackoff", m_meaMclLEBackoff / 100);
    WriteDouble("MeaMclTEBackoff", m_meaMclTEBackoff / 100);
    WriteDouble("NomMclLEBackoff", m_nomMclLEBackoff / 100);
    WriteDouble("NomMclTEBackoff", m_nomMclTEBackoff / 100);
}
