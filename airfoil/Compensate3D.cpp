// The probe compensation object: its inputs, the fixed order of the steps and
// what it hands back.
#include "airfoil/Compensate3D.h"

#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "geometry/NurbCurve.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/PointSort.h"

namespace {

// Fewer points than this cannot make four zones (preparation never hands fewer).
constexpr int kMinPoints = 10;

}  // namespace

// Sizes all three matrices by pointCount once; SetPoints and every later step read exactly that
// many rows.
CCompensate3D::CCompensate3D(int pointCount, double probeRadius, double z, int noseType,
                             int tailType, bool hasVectors)
    : m_hasVectors(hasVectors),
      m_pointCount(pointCount),
      m_points(pointCount, 3),
      m_compensated(pointCount, 3),
      m_vectors(pointCount, 3),
      m_probeRadius(probeRadius),
      m_z(z),
      m_noseType(noseType),
      m_tailType(tailType)
{
}

CCompensate3D::~CCompensate3D() = default;

void CCompensate3D::SetInput(std::vector<CompRecord>* compRecords,
                             std::vector<MapRecord>* mapRecords,
                             std::vector<DumpRecord>* dumpRecords, CSection* section,
                             const CFlavorFile* flavor, const CCurve* profile,
                             const CCurve* nominalMcl)
{
    m_compRecords = compRecords;
    m_mapRecords = mapRecords;
    m_dumpRecords = dumpRecords;
    m_section = section;
    m_flavor = flavor;
    m_profile = profile;
    m_nomMcl = nominalMcl;
    // A null section, or a negative count from it, gives 0, so the nominal arrays below are empty
    // rather than sized from a negative number.
    m_nomPointCount = section ? section->GetNominalPointCount() : 0;
    if (m_nomPointCount < 0)
        m_nomPointCount = 0;
    // A parameter of -1 means not yet found; BuildCentreCurve writes one per nominal point, and k
    // stays 0 until then.
    m_nomParams.assign(static_cast<size_t>(m_nomPointCount), -1.0);
    m_nomK.assign(static_cast<size_t>(m_nomPointCount), 0.0);
}

void CCompensate3D::SetEdges(double leParam, double teParam, const double* lePoint,
                             const double* tePoint, double leSearchDistance,
                             double teSearchDistance, int leBreakIndex, int teBreakIndex)
{
    m_leParam = leParam;
    m_teParam = teParam;
    for (int c = 0; c < 2; ++c) {
        // Only x and y are copied; a null array leaves the -1e20 unset marker in both coordinates.
        m_lePoint[c] = lePoint ? lePoint[c] : -1e20;
        m_tePoint[c] = tePoint ? tePoint[c] : -1e20;
    }
    m_leSearchDistance = leSearchDistance;
    m_teSearchDistance = teSearchDistance;
    m_leBreakIndex = leBreakIndex;
    m_teBreakIndex = teBreakIndex;
}

void CCompensate3D::SetPoints(const double* x, const double* y, const double* z, const double* i,
                              const double* j)
{
    // Without x or y nothing is copied and every row keeps its zeros. Each non-null array must
    // hold m_pointCount values.
    if (!x || !y || !m_points.IsValid())
        return;
    for (int k = 0; k < m_pointCount; ++k) {
        m_points[k][0] = x[k];
        m_points[k][1] = y[k];
        m_points[k][2] = z ? z[k] : 0.0;
        m_vectors[k][0] = i ? i[k] : 0.0;
        m_vectors[k][1] = j ? j[k] : 0.0;
        m_vectors[k][2] = 0.0;
    }
}

bool CCompensate3D::EvaluateNominalEdges()
{
    // -1 is the unset marker SetEdges stores, so either edge left unset stops the run here.
    if (!m_profile || m_leParam == -1.0 || m_teParam == -1.0)
        return false;
    m_profile->Evaluate(m_nomLePoint, m_leParam, nullptr, nullptr);
    m_profile->Evaluate(m_nomTePoint, m_teParam, nullptr, nullptr);
    // Only the first two coordinates count, so this is the in-plane distance between the nominal
    // LE and TE points.
    m_edgeDistance = Distance(m_nomLePoint, m_nomTePoint, 2);
    return true;
}

int CCompensate3D::Calculate()
{
    const int result = RunSteps();
    // A failed run hands out neither a compensated profile nor a camber line.
    if (result == 0) {
        m_resultProfile.reset();
        m_meaMcl.reset();
    }
    return result;
}

int CCompensate3D::RunSteps()
{
    // With fewer than kMinPoints points the run stops at once; for example, 9 points gives 0.
    if (m_pointCount < kMinPoints || !m_points.IsValid())
        return 0;
    // The cut of a PARTIAL end must name a point handed in.
    const auto cutOutside = [this](int endType, int index) {
        // Only a PARTIAL end needs its cut to name a point. With 50 points, a break index of -1 or
        // of 50 fails.
        return endType == CSection::kPartialEnd && (index < 0 || index >= m_pointCount);
    };
    if (cutOutside(m_noseType, m_leBreakIndex) || cutOutside(m_tailType, m_teBreakIndex))
        return 0;
    if (!EvaluateNominalEdges())
        return 0;
    if (!BuildCentreCurve())  // step 1
        return 0;
    FitRawProfile();  // step 2
    FindEdgeZones();  // step 3
    // Step 4 fails only when the two edge zones overlap: the side fit would
    // have no room for its points.
    if (!FitEdgeZones())
        return 0;
    BuildZoneCurves();  // step 5
    // Step 6 runs only when step 1 found some nominal k with magnitude above 0.0001. The zones go
    // LE, TE, then the two sides, and their results are not checked.
    if (m_is3D) {       // step 6
        for (int zone : {kZoneLE, kZoneTE, kZoneSideA, kZoneSideB})
            RecompensateEdgeZone(zone);
    }
    if (!CompensateZones())  // step 7
        return 0;
    RemoveSquareCorners(kZoneLE);  // step 8
    RemoveSquareCorners(kZoneTE);
    if (!FitResultProfile())  // step 9
        return 0;
    if (!BuildMeasuredMcl())  // step 10
        return 0;
    // Success returns the point count given to the constructor, which is never 0 here because it
    // is at least kMinPoints.
    return m_pointCount;
}

void CCompensate3D::GetResults(double& leParam, double& teParam, double* lePoint,
                               double* tePoint) const
{
    // Until step 10 sets them, both parameters read -1.
    leParam = m_leResultParam;
    teParam = m_teResultParam;
    for (int c = 0; c < 2; ++c) {
        if (lePoint)
            lePoint[c] = m_lePoint[c];
        if (tePoint)
            tePoint[c] = m_tePoint[c];
    }
}

// Moving out leaves the member null, so a second call, or any call after a failed Calculate,
// returns null.
std::unique_ptr<CNurbCurve> CCompensate3D::GetMeasuredMcl() { return std::move(m_meaMcl); }

// Like GetMeasuredMcl, the profile can be taken only once; later calls return null.
std::unique_ptr<CCurve> CCompensate3D::TakeResultProfile() { return std::move(m_resultProfile); }

int CCompensate3D::SortAlongChord(double* x, double* y, int count)
{
    // Null arrays or fewer than 3 points return before the arrays are touched.
    if (!x || !y || count < 3)
        return 0;
    const double first[2] = {x[0], y[0]};
    // The direction runs from the first point to the last, unnormalised; the sort object works on
    // x and y over count points.
    const double direction[2] = {x[count - 1] - x[0], y[count - 1] - y[0]};
    CPointSort sort(count, x, y, first, direction);
    return 0;
}
