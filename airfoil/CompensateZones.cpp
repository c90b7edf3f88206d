// Steps 2 and 5 to 7 of the probe compensation: the section's raw measured
// profile, the side zones and the curves through the raw points of every zone,
// the edge-zone curves rebuilt from points slid onto the section plane, and
// the compensation pass that moves every point by the probe radius against the
// surface normal its zone curve gives.
#include <algorithm>
#include <cmath>

#include "airfoil/Compensate3D.h"
#include "airfoil/Section.h"
#include "datafiles/FlavorFile.h"
#include "geometry/BestFit.h"
#include "geometry/Curve.h"
#include "geometry/NurbCurve.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Settings.h"
#include "geometry/Transform.h"

namespace {

// A facing search that found no facing point returns its distance plus 10000.
constexpr double kFacingFailed = 2000.0;

// The flavor's compensation values; without a flavor, the settings it starts from.
int FlavorMethod(const CFlavorFile* flavor)
{
    return flavor ? flavor->m_compensationMethod : GetSettingInt("Sorvi", "CompensationMethod", 0);
}

int FlavorSpacing(const CFlavorFile* flavor)
{
    return flavor ? flavor->m_filterSpacing : GetSettingInt("Sorvi", "FilterSpacing", 3);
}

// An open curve through the points (x, y), or null when no valid curve could be
// fitted: a zone without a usable curve counts as missing.
std::unique_ptr<CCurve> FitOpenCurve(std::vector<double> x, std::vector<double> y, uint8_t units,
                                     std::vector<DumpRecord>* kept)
{
    if (x.size() < 2)
        return nullptr;
    auto curve = std::make_unique<CNurbCurve>(static_cast<int>(x.size()), x.data(), y.data(),
                                              nullptr, units, 0, 0, 1, 0.0, kept, -1, -1, 0.0, 0);
    if (!curve->IsValid())
        return nullptr;
    return curve;
}

double Acos(double c) { return std::acos(std::clamp(c, -1.0, 1.0)); }

}  // namespace

void CCompensate3D::FitRawProfile()
{
    if (m_noseType == CSection::kPartialEnd || m_tailType == CSection::kPartialEnd || !m_section ||
        !m_profile)
        return;
    int method = GetSettingInt("Sorvi", "CompensationMethod", 0);
    if (!m_hasVectors)
        method = 0;
    int spacing = GetSettingInt("Sorvi", "FilterSpacing", 3);
    if (spacing < 0 || spacing > 50 || method > 0)
        spacing = 1;
    std::vector<double> x, y;
    for (int j = 0; j < m_pointCount; ++j) {
        if (spacing <= 1 || j % spacing == 0) {
            x.push_back(m_points[j][0]);
            y.push_back(m_points[j][1]);
        }
    }
    if (x.size() < 3)
        return;
    const int removal = GetSettingInt("Sorvi", "MeasuredRemove", 1);
    auto curve = std::make_unique<CNurbCurve>(static_cast<int>(x.size()), x.data(), y.data(),
                                              nullptr, m_profile->GetUnits(), 1, 0, removal, 0.003,
                                              nullptr, -1, -1, 0.0, 0);
    // Its readers test only that the raw profile exists: store a usable one only.
    if (curve->IsValid())
        m_section->SetRawProfile(curve.release());
}

bool CCompensate3D::BuildZoneCurves()
{
    const int n = m_pointCount;
    if (n < 1 || !m_profile)
        return true;
    const uint8_t units = m_profile->GetUnits();
    int s = FlavorSpacing(m_flavor);
    if (FlavorMethod(m_flavor) == 1 && m_hasVectors)
        s = 1;
    if (s < 1 || s > 50)
        s = 1;

    // The sampling step of a zone [first, last]: at least six steps per zone.
    const auto stepOf = [s](int first, int last) {
        int step = s;
        if ((last - first) / s < 6)
            step = std::max(1, (last - first) / 6);
        return step;
    };
    // The curve through every step-th point from start to end (indices modulo n).
    const auto sampleZone = [&](int start, int end, int step, std::unique_ptr<CMatrix>* samples) {
        if (end < start)
            end += n;
        const int count = (end - start) / step + 1;
        std::vector<double> x, y;
        if (samples)
            *samples = std::make_unique<CMatrix>(count, 3);
        for (int i = 0; i < count; ++i) {
            const double* p = m_points[(start + i * step) % n];
            x.push_back(p[0]);
            y.push_back(p[1]);
            if (samples) {
                for (int c = 0; c < 3; ++c)
                    (**samples)[i][c] = p[c];
            }
            if (m_compRecords)
                m_compRecords->emplace_back(7, p[0], p[1], 0.0, 0.0, 0);
        }
        return FitOpenCurve(std::move(x), std::move(y), units, m_dumpRecords);
    };
    // The edge point of a zone curve nearest the seed carried back from the
    // probe-centre frame by the zone's fit.
    const auto seedEdgePoint = [](const CCurve* curve, const CBestFit* fit, const double* seed,
                                  double* point) {
        if (!curve || !fit)
            return;
        double q[2];
        fit->GetTransformObject()->InverseTransform(seed, 1, q);
        curve->ClosestPoint(q, point, nullptr, nullptr, 0.0, 0.0, 50);
    };

    m_leZoneCurve.reset();
    m_teZoneCurve.reset();
    m_zone0Curve.reset();
    m_zone1Curve.reset();
    const int f2 = m_zoneFirst[kZoneLE], l2 = m_zoneLast[kZoneLE];
    const int f3 = m_zoneFirst[kZoneTE], l3 = m_zoneLast[kZoneTE];
    if (m_noseType != CSection::kPartialEnd && f2 >= 0 && l2 - f2 > 5) {
        const int step = stepOf(f2, l2);
        m_leZoneCurve = sampleZone((f2 + n - 2 * step) % n, (l2 + 2 * step) % n, step, &m_leSamples);
        seedEdgePoint(m_leZoneCurve.get(), m_leFit.get(), m_lePoint, m_lePoint);
    }
    if (m_tailType != CSection::kPartialEnd && f3 >= 0 && l3 - f3 > 5) {
        const int step = stepOf(f3, l3);
        m_teZoneCurve = sampleZone((f3 + n - 2 * step) % n, (l3 + 2 * step) % n, step, &m_teSamples);
        // Seeded from the nominal TE point, not the one handed in.
        seedEdgePoint(m_teZoneCurve.get(), m_teFit.get(), m_nomTePoint, m_tePoint);
    }

    // The side zones between the edge regions, or between an edge region and a
    // PARTIAL cut. An index that is missing leaves the zone without points.
    int first[2] = {-1, -1}, last[2] = {-1, -1};
    const bool partialNose = m_noseType == CSection::kPartialEnd;
    const bool partialTail = m_tailType == CSection::kPartialEnd;
    {
        // With both ends PARTIAL the run has two gaps and starts on a side
        // (between them): the sides are split at both cuts, as one PARTIAL end
        // splits them at its cut, so that no zone curve bridges a gap.
        const bool haveLe = partialNose ? (m_leBreakIndex >= 0 && m_leBreakIndex < n) : f2 >= 0;
        const bool haveTe = partialTail ? (m_teBreakIndex >= 0 && m_teBreakIndex < n) : f3 >= 0;
        if (haveLe && haveTe) {
            // Zone 0 runs from the TE region (or cut) to the LE region (or cut),
            // zone 1 from the LE region to the TE region.
            first[0] = partialTail ? m_teBreakIndex + 1 : l3 + 1;
            last[0] = partialNose ? m_leBreakIndex : f2 - 1;
            first[1] = partialNose ? m_leBreakIndex + 1 : l2 + 1;
            last[1] = partialTail ? m_teBreakIndex : f3 - 1;
        }
        for (int z = 0; z < 2; ++z) {
            if (first[z] < 0 && last[z] < 0)
                continue;
            first[z] = ((first[z] % n) + n) % n;
            last[z] = ((last[z] % n) + n) % n;
            // Two regions that touch leave the zone between them no point; the
            // wrap rule would otherwise make it the whole loop.
            if ((last[z] + 1) % n == first[z]) {
                first[z] = last[z] = -1;
                continue;
            }
            if (last[z] < first[z])
                last[z] += n;
        }
    }
    for (int z = 0; z < 2; ++z) {
        m_zoneFirst[z] = first[z];
        m_zoneLast[z] = last[z];
        if (first[z] < 0)
            continue;
        // A side is extended by two steps into each edge region it borders,
        // never across a PARTIAL cut, nor into a SQUARE end, where the steps would
        // turn the corner onto the face and tilt the side's normals next to it.
        const bool squareNose = m_noseType == CSection::kSquareEnd;
        const bool squareTail = m_tailType == CSection::kSquareEnd;
        const bool startCut = z == 0 ? partialTail || squareTail : partialNose || squareNose;
        const bool endCut = z == 0 ? partialNose || squareNose : partialTail || squareTail;
        const int step = stepOf(first[z], last[z]);
        const int start = startCut ? first[z] : (first[z] + n - 2 * step) % n;
        const int end = endCut ? last[z] : (last[z] + 2 * step) % n;
        (z == 0 ? m_zone0Curve : m_zone1Curve) = sampleZone(start, end, step, nullptr);
    }
    return true;
}

bool CCompensate3D::RecompensateEdgeZone(int zone)
{
    if (zone != kZoneLE && zone != kZoneTE)
        return true;
    if (FlavorMethod(m_flavor) == 1 && m_hasVectors)
        return true;
    const bool le = zone == kZoneLE;
    std::unique_ptr<CCurve>& curve = le ? m_leZoneCurve : m_teZoneCurve;
    const CBestFit* fit = le ? m_leFit.get() : m_teFit.get();
    const CMatrix* samples = le ? m_leSamples.get() : m_teSamples.get();
    if (!curve || (le ? m_noseType : m_tailType) == CSection::kPartialEnd ||
        m_zoneLast[zone] - m_zoneFirst[zone] < 6 || !fit || !samples || !m_centreCurve || !m_profile)
        return true;

    const double r = m_probeRadius;
    const CTransform& T = *fit->GetTransformObject();
    const double Pc = m_centreCurve->GetPeriod();
    int c1 = 30, c2 = 800;
    double tz = 0.0, u = 0.0;
    std::vector<double> x, y;
    for (int i = 0; i < samples->GetRows(); ++i) {
        const double* v = (*samples)[i];
        double foot[2], tau[2];
        double e = curve->ClosestPoint(v, foot, &tz, tau, 0.0, 0.0, c1);
        if (e <= 0.25 * r) {
            c1 = -1;
        } else {
            c1 = 500;
            curve->ClosestPoint(v, foot, &tz, tau, 0.0, 0.0, c1);
        }
        Normalize(tau, tau, 2);
        const double nu[2] = {tau[1], -tau[0]};

        // Where the probe-centre curve, facing the same way, runs past the point
        // carried into its frame.
        double vT[2], f[2], tauC[2];
        T.Transform(v, 1, vT);
        e = m_centreCurve->ClosestPointFacing(vT, nu, f, &u, tauC, 0.0, 0.0, c2, 0);
        if (e < kFacingFailed) {
            c2 = -1;
        } else {
            c2 = 800;
            m_centreCurve->ClosestPoint(vT, f, &u, tauC, 0.0, 0.0, c2);
        }
        Normalize(tauC, tauC, 2);
        // A foot whose tangent is far from the zone's direction is replaced by
        // the point where the probe-centre curve runs that way.
        const double h = 0.2 * Pc;
        double u2 = 0.0, f2[2];
        if (m_centreCurve->MatchTan(tau, &u2, f2, u - h, u + h, false)) {
            double d2[2], p2[2];
            m_centreCurve->Evaluate(p2, u2, d2, nullptr);
            Normalize(d2, d2, 2);
            const double angle = Acos(DotProduct(tauC, d2, 2)) * 180 / 3.141592653589793;
            if (angle > 10) {
                f[0] = f2[0];
                f[1] = f2[1];
                u = u2;
            }
        }

        double V[3] = {nu[0], nu[1], GetKValue(u)};
        double g[3];
        CompensateProbe(4, r, m_z, v, V, g);
        // The slid point lies r / e out along the tilted normal's plane part;
        // the new sample lies r out in the plane.
        const double planar = V[0] * nu[0] + V[1] * nu[1];
        double w = 0.0;
        if (std::fabs(planar) > 1e-6)
            w = r - r / planar;
        x.push_back(g[0] + w * nu[0]);
        y.push_back(g[1] + w * nu[1]);
    }

    curve = FitOpenCurve(std::move(x), std::move(y), m_profile->GetUnits(), m_dumpRecords);
    if (curve) {
        double* point = le ? m_lePoint : m_tePoint;
        curve->ClosestPoint(point, point, nullptr, nullptr, 0.0, 0.0, 50);
    }
    return true;
}

bool CCompensate3D::CompensateZones()
{
    if (m_noseType != CSection::kPartialEnd && !CompensateZone(kZoneLE))
        return false;
    if (m_tailType != CSection::kPartialEnd && !CompensateZone(kZoneTE))
        return false;
    return CompensateZone(kZoneSideA) && CompensateZone(kZoneSideB);
}

bool CCompensate3D::CompensateZone(int zone)
{
    if (zone < 0 || zone > 3)
        return false;
    const CCurve* curve = nullptr;
    const CBestFit* fit = nullptr;
    switch (zone) {
    case kZoneSideA:
        curve = m_zone0Curve.get();
        fit = m_sideFit.get();
        break;
    case kZoneSideB:
        curve = m_zone1Curve.get();
        fit = m_sideFit.get();
        break;
    case kZoneLE:
        curve = m_leZoneCurve.get();
        fit = m_leFit.get();
        break;
    default:
        curve = m_teZoneCurve.get();
        fit = m_teFit.get();
        break;
    }
    int first = m_zoneFirst[zone], last = m_zoneLast[zone];
    const int n = m_pointCount;
    if (first < 0 || last < 0 || !fit || !curve || n < 1)
        return false;
    if (m_is3D && !m_centreCurve)
        return false;

    const double r = m_probeRadius;
    const bool edge = zone == kZoneLE || zone == kZoneTE;
    const bool squareEnd = (zone == kZoneLE && m_noseType == CSection::kSquareEnd) ||
                           (zone == kZoneTE && m_tailType == CSection::kSquareEnd);
    const CTransform& T = *fit->GetTransformObject();
    if (last < first)
        last += n;
    int c1 = 300, c2 = 800;
    double tz = 0.0, u = 0.0;
    for (int j = first; j <= last; ++j) {
        const int p = j % n;
        const double* point = m_points[p];
        double foot[2], tau[2];
        const double e = curve->ClosestPoint(point, foot, &tz, tau, 0.0, 0.0, c1);
        if (e <= 0.25 * r) {
            c1 = -1;
        } else if (edge) {
            c1 = 300;
            curve->ClosestPoint(point, foot, &tz, tau, 0.0, 0.0, c1);
        } else {
            c1 = -1;
        }
        Normalize(tau, tau, 2);
        const double nu[2] = {tau[1], -tau[0]};

        double k = 0.0;
        if (m_is3D) {
            double vT[2], f[2], tauC[2];
            T.Transform(point, 1, vT);
            const double d = m_centreCurve->ClosestPointFacing(vT, nu, f, &u, tauC, 0.0, 0.0, c2, 0);
            if (d < kFacingFailed) {
                c2 = -1;
            } else {
                c2 = 800;
                m_centreCurve->ClosestPoint(vT, f, &u, tauC, 0.0, 0.0, c2);
            }
            Normalize(tauC, tauC, 2);
            if (edge) {
                const double h = 0.1 * m_centreCurve->GetPeriod();
                double u2 = 0.0, f2[2];
                if (m_centreCurve->MatchTan(tau, &u2, f2, u - h, u + h, false)) {
                    double d2[2], p2[2];
                    m_centreCurve->Evaluate(p2, u2, d2, nullptr);
                    Normalize(d2, d2, 2);
                    if (Acos(DotProduct(tauC, d2, 2)) * 180 / 3.141592 > 10)
                        u = u2;
                }
            }
            k = GetKValue(u);
        }

        double* V = m_vectors[p];
        // Around a SQUARE end's corners the curve through the probe centres rounds
        // off what the probe rolled around: its normal is not the direction of contact
        // there, the measured vector is (turned outward like the curve's normal).
        double given[2] = {V[0], V[1]};
        const double length = Normalize(given, given, 2);
        if (squareEnd && m_hasVectors && length > 0.5) {
            const double sense = DotProduct(given, nu, 2) < 0.0 ? -1.0 : 1.0;
            V[0] = sense * given[0];
            V[1] = sense * given[1];
        } else {
            V[0] = nu[0];
            V[1] = nu[1];
        }
        V[2] = k;
        double* out = m_compensated[p];
        CompensateProbe(7, r, m_z, point, V, out);
        if (m_mapRecords)
            m_mapRecords->push_back(MapRecord{point[0], point[1], point[2], out[0], out[1], out[2]});
        if (m_compRecords) {
            m_compRecords->emplace_back(9, point[0], point[1], out[0], out[1], 0);
            m_compRecords->emplace_back(7, point[0] - r * V[0], point[1] - r * V[1], 0.0, 0.0, 0);
        }
    }
    return true;
}
