// Steps 3 and 4 of the probe compensation: the LE and TE regions among the
// measured points, found along the nominal camber line's end rays, and the fits
// that carry each edge region, and the two sides together, onto the
// probe-centre curve.
#include <algorithm>
#include <cmath>

#include "airfoil/Compensate3D.h"
#include "airfoil/Section.h"
#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"

namespace {

constexpr int kCoarseSamples = 800;

// Signed position of point p along the unit direction dir from o, and its
// distance from o.
void PositionOnRay(const double* o, const double* dir, const double* p, double& s, double& e)
{
    const double v[2] = {p[0] - o[0], p[1] - o[1]};
    s = v[0] * dir[0] + v[1] * dir[1];
    e = std::hypot(v[0], v[1]);
}

}  // namespace

bool CCompensate3D::FindEdgeZones()
{
    m_zoneFirst.fill(-1);
    m_zoneLast.fill(-1);
    m_zoneInnerFirst.fill(-1);
    m_zoneInnerLast.fill(-1);
    m_leExtreme = -1;
    m_teExtreme = -1;
    if (!m_hasLeRay || !m_hasTeRay || !m_points.IsValid())
        return true;  // no rays to search along: no edge zones

    const double a = Distance(m_leRayPoint, m_teRayPoint, 2);
    // A PARTIAL end leaves the other end's region far from where a whole
    // section would have it, so that search reaches over the whole chord.
    const double leRadius = m_tailType == CSection::kPartialEnd ? a * 2 : a * 0.4;
    const double teRadius = m_noseType == CSection::kPartialEnd ? a * 2 : a * 0.4;

    double bestLe = -1e20, bestTe = -1e20;
    for (int j = 0; j < m_pointCount; ++j) {
        double s, e;
        PositionOnRay(m_leRayPoint, m_leRayDir, m_points[j], s, e);
        if (s > bestLe && e < leRadius) {
            bestLe = s;
            m_leExtreme = j;
        }
        PositionOnRay(m_teRayPoint, m_teRayDir, m_points[j], s, e);
        if (s > bestTe && e < teRadius) {
            bestTe = s;
            m_teExtreme = j;
        }
    }

    // An end without a point within its search radius gets no zone.
    if (m_noseType != CSection::kPartialEnd && m_leExtreme >= 0)
        FindEdgeZone(kZoneLE, m_leRayPoint, m_leRayDir, bestLe, m_noseType, m_leSearchDistance, a,
                     m_leExtreme);
    if (m_tailType == CSection::kPartialEnd)
        return true;
    if (m_teExtreme >= 0)
        FindEdgeZone(kZoneTE, m_teRayPoint, m_teRayDir, bestTe, m_tailType, m_teSearchDistance, a,
                     m_teExtreme);
    return true;
}

void CCompensate3D::FindEdgeZone(int zone, const double* rayPoint, const double* rayDir,
                                 double bestS, int endType, double searchDistance, double a,
                                 int& extreme)
{
    const double h = std::max(0.1 * a, searchDistance);
    const double outer = bestS - h;
    const double inner = bestS - h / 2;
    for (int j = 0; j < m_pointCount; ++j) {
        double s, e;
        PositionOnRay(rayPoint, rayDir, m_points[j], s, e);
        if (s < outer || e > a / 2)
            continue;
        if (m_zoneFirst[zone] < 0)
            m_zoneFirst[zone] = j;
        m_zoneLast[zone] = j;
        if (s >= inner) {
            if (m_zoneInnerFirst[zone] < 0)
                m_zoneInnerFirst[zone] = j;
            m_zoneInnerLast[zone] = j;
        }
    }
    // The face of a squared end has no farthest point: take the zone point
    // nearest the zone's centre line instead.
    if (endType != CSection::kSquareEnd || m_zoneFirst[zone] < 0)
        return;
    const double* p1 = m_points[m_zoneFirst[zone]];
    const double* p2 = m_points[m_zoneLast[zone]];
    const double mid[2] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2};
    double best = 1000.0;
    for (int j = m_zoneFirst[zone]; j < m_zoneLast[zone]; ++j) {
        const double d = PointLineDistance(mid, rayDir, m_points[j]);
        if (j == m_zoneFirst[zone] || d < best) {
            best = d;
            extreme = j;
        }
    }
}

std::unique_ptr<CBestFit> CCompensate3D::FitZoneOnCentreCurve(const std::vector<int>& indices,
                                                              const double* shift,
                                                              double& q) const
{
    // The pre-shift only finds the partners; the fit itself maps the points as
    // measured.
    CTransform T;
    if (shift) {
        CBestFit pre(3);
        pre.ResetWeights();
        pre.Translate(shift);
        pre.GetTransform(&T);
    }
    BestFitRecord record;
    record.m_algorithm = 1;
    record.m_rotationMode = 0;
    record.m_translationMode = 0;
    record.m_iterations = 1;

    const int n = static_cast<int>(indices.size());
    auto fit = std::make_unique<CBestFit>(n);
    fit->ResetWeights();
    // While the partners stay close compared with the reference distance, a
    // coarse scan of 10 samples finds them; a far one is searched again finely.
    // Both scans sample the same parameters for every point: taken once.
    CurveSamples coarse, fine;
    int count = kCoarseSamples;
    for (int r = 0; r < n; ++r) {
        const double* p = m_points[indices[static_cast<size_t>(r)]];
        fit->SetMeasuredPoint(r, p[0], p[1]);
        double query[2] = {p[0], p[1]};
        if (shift)
            T.Transform(p, 1, query);
        double foot[2];
        const double e = m_centreCurve->ClosestPoint(query, foot, nullptr, nullptr, 0.0, 0.0, count,
                                                     count > 0 ? &fine : &coarse);
        if (e <= 0.33 * q) {
            count = -1;
        } else if (count > 0) {
            q = 3 * e;
        } else {
            count = kCoarseSamples;
            m_centreCurve->ClosestPoint(query, foot, nullptr, nullptr, 0.0, 0.0, count, &fine);
        }
        fit->SetNominalPoint(r, foot[0], foot[1]);
    }
    fit->Fit(record);
    return fit;
}

bool CCompensate3D::FitEdgeZones()
{
    m_leFit.reset();
    m_teFit.reset();
    m_sideFit.reset();
    if (!m_centreCurve || !m_points.IsValid())
        return false;

    double q = 0.0;  // reference distance shared by the three fits
    const auto zoneIndices = [this](int zone) {
        std::vector<int> indices;
        for (int j = m_zoneFirst[zone]; j <= m_zoneLast[zone]; ++j)
            indices.push_back(j);
        return indices;
    };
    const auto fitEdge = [&](int zone, int endType, int extreme, const double* centrePoint) {
        std::unique_ptr<CBestFit> fit;
        if (endType == CSection::kPartialEnd || m_zoneLast[zone] - m_zoneFirst[zone] <= 5 ||
            extreme < 0)
            return fit;
        const double shift[2] = {centrePoint[0] - m_points[extreme][0],
                                 centrePoint[1] - m_points[extreme][1]};
        return FitZoneOnCentreCurve(zoneIndices(zone), shift, q);
    };
    m_leFit = fitEdge(kZoneLE, m_noseType, m_leExtreme, m_leCentrePoint);
    m_teFit = fitEdge(kZoneTE, m_tailType, m_teExtreme, m_teCentrePoint);

    // Overlapping edge zones leave the sides no points of their own.
    if (m_leFit && m_teFit && m_zoneFirst[kZoneLE] <= m_zoneLast[kZoneTE] &&
        m_zoneFirst[kZoneTE] <= m_zoneLast[kZoneLE]) {
        DebugPrint(0, "Probe compensation, section %s: LE zone %d-%d and TE zone %d-%d overlap",
                   m_section ? m_section->GetName().c_str() : "", m_zoneFirst[kZoneLE], m_zoneLast[kZoneLE], m_zoneFirst[kZoneTE],
                   m_zoneLast[kZoneTE]);
        return false;
    }

    const auto inside = [this](int zone, int j) {
        return m_zoneFirst[zone] <= j && j <= m_zoneLast[zone];
    };
    std::vector<int> side;
    for (int j = 0; j < m_pointCount; ++j) {
        if ((m_leFit && inside(kZoneLE, j)) || (m_teFit && inside(kZoneTE, j)))
            continue;
        side.push_back(j);
    }
    // With no point left for the sides there is no side fit, and the
    // compensation pass fails for the side zones.
    if (!side.empty())
        m_sideFit = FitZoneOnCentreCurve(side, nullptr, q);
    return true;
}
